// The undo store and manager: record kinds, the operation protocol, the step, trimming.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "core/context.h"
#include "support/config_text.h"
#include "support/model_fakes.h"
#include "support/user_dialogs.h"

using namespace zt::test;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

constexpr auto kM = UndoKind::Marker;
constexpr auto kA = UndoKind::Added;
constexpr auto kR = UndoKind::Removed;
constexpr auto kC = UndoKind::Changed;

class UndoTest : public ::testing::Test {
protected:
    ModelWorld world;
    Undo& store = world.Store();
};

TEST_F(UndoTest, OneChangeMakesThreeRecordsAndUndoMirrorsThemIntoRedo) {
    auto note = world.Make({.tick = 10, .tone = 35, .value = 1});
    world.song->GetNoteList()->Attach(note);
    store.ClearUndoList();  // a new song holding the note

    world.song->StartNewOperation("Edit Note");
    note->SetValue(5);
    note->SetValue(6);  // a second change in the same operation takes no second snapshot
    EXPECT_THAT(ViewRecords(store.GetUndoList()),
                ElementsAre(Pair(kM, "Can't Undo"), Pair(kM, "Edit Note"), Pair(kC, "")));
    EXPECT_EQ(store.GetUndoDescription(), "Edit Note");

    world.song->Undo();
    EXPECT_EQ(note->GetValue(), 1);
    EXPECT_THAT(ViewRecords(store.GetUndoList()), ElementsAre(Pair(kM, "Can't Undo")));
    EXPECT_THAT(ViewRecords(store.GetRedoList()),
                ElementsAre(Pair(kM, "Edit Note"), Pair(kC, ""), Pair(kM, "Edit Note")));
    EXPECT_EQ(store.GetRedoDescription(), "Edit Note");

    world.song->Redo();
    EXPECT_EQ(note->GetValue(), 6);
    EXPECT_THAT(ViewRecords(store.GetUndoList()),
                ElementsAre(Pair(kM, "Can't Undo"), Pair(kM, "Edit Note"), Pair(kC, ""), Pair(kM, "Edit Note")));
    EXPECT_TRUE(store.IsRedoEmpty());
}

TEST_F(UndoTest, CantUndoInAnyCaseEmptiesTheHistoryAndResetsTheGroup) {
    world.song->StartNewOperation("Add Clef");
    world.song->StartNewOperation("Add Note");
    ASSERT_TRUE(world.manager.IsInGroup());
    world.song->StartNewOperation("CAN'T UNDO");
    EXPECT_FALSE(world.manager.IsInGroup());
    EXPECT_THAT(ViewRecords(store.GetUndoList()), ElementsAre(Pair(kM, "Add Note"), Pair(kM, "CAN'T UNDO")));
}

TEST_F(UndoTest, OpeningAnOperationWithoutUndoEmptiesTheHistoryUnderString300) {
    world.song->StartNewOperation("Add Clef");
    world.song->StartNewOperation("Add Note");
    world.song->StartOperationWithoutUndo();
    EXPECT_FALSE(world.manager.IsInGroup());
    EXPECT_THAT(ViewRecords(store.GetUndoList()), ElementsAre(Pair(kM, "Add Note"), Pair(kM, "Can't undo")));
    EXPECT_EQ(world.song->GetLastOperationText(), "Can't undo");
}

TEST_F(UndoTest, NamedAddsRecordTheirKindWithTheSnapshotAsTheSavedCopy) {
    auto object = world.Make({});
    auto copy = world.Make({});
    IUndo& undo = store;
    undo.AddChanged(object, SavedCopy{copy});
    EXPECT_EQ(store.GetUndoList().back().GetKind(), kC);
    EXPECT_EQ(store.GetUndoList().back().GetObject(), object);
    EXPECT_EQ(store.GetUndoList().back().GetSavedCopy(), copy);
    undo.AddAdded(object);
    EXPECT_EQ(store.GetUndoList().back().GetKind(), kA);
    undo.AddRemoved(copy);
    EXPECT_EQ(store.GetUndoList().back().GetKind(), kR);
    EXPECT_EQ(store.GetUndoList().back().GetObject(), copy);
    undo.AddMarker("Move Tempo");
    EXPECT_EQ(store.GetUndoList().back().GetDescription(), "Move Tempo");
}

TEST_F(UndoTest, AddDerivesTheKindFromTheReferencesGiven) {
    auto object = world.Make({});
    auto copy = world.Make({});
    struct Case {
        std::shared_ptr<zt::IUndoable> object, copy;
        UndoKind kind;
        zt::IUndoable* stored;
        std::string description;
    } cases[] = {
        {object, copy, kC, object.get(), ""},
        {object, nullptr, kA, object.get(), ""},
        {nullptr, copy, kR, copy.get(), ""},
        {nullptr, nullptr, kM, nullptr, "Move Tempo"},
    };
    for (const auto& c : cases) {
        store.Add(c.object, c.copy, "Move Tempo");
        const auto& record = store.GetUndoList().back();
        EXPECT_EQ(record.GetKind(), c.kind);
        EXPECT_EQ(record.GetObject().get(), c.stored);
        EXPECT_EQ(record.GetDescription(), c.description);
        EXPECT_EQ(record.GetSavedCopy() != nullptr, c.kind == kC);
    }
    EXPECT_EQ(store.GetMarkerCount(), 1);
}

TEST_F(UndoTest, NothingIsRecordedWhileRecordingIsOff) {
    world.manager.Enable(false);
    store.Add(nullptr, nullptr, "Add Clef");
    EXPECT_TRUE(store.IsUndoEmpty());
    EXPECT_EQ(store.GetMarkerCount(), 0);
}

TEST_F(UndoTest, UndoPassesOverAnOperationThatRecordedNothing) {
    auto note = world.Make({.value = 1});
    world.song->GetNoteList()->Attach(note);
    store.ClearUndoList();
    world.song->StartNewOperation("Edit Note");
    note->SetValue(2);
    world.song->StartNewOperation("Flip Note Stem");  // records nothing

    world.song->Undo();
    EXPECT_EQ(note->GetValue(), 1);
    // The operation that recorded nothing leaves no step of its own to redo.
    EXPECT_THAT(ViewRecords(store.GetRedoList()), ElementsAre(Pair(kM, "Edit Note"), Pair(kC, ""), Pair(kM, "Edit Note")));
    EXPECT_THAT(ViewRecords(store.GetUndoList()), ElementsAre(Pair(kM, "Can't Undo")));
}

TEST_F(UndoTest, StepDescriptionsNameWhatTheNextStepTakesBack) {
    EXPECT_EQ(store.GetUndoStepDescription(), "");
    world.song->StartNewOperation("Add Clef");  // records nothing
    EXPECT_EQ(store.GetUndoStepDescription(), "") << "only markers: no step changes anything";

    auto note = world.Make({.value = 1});
    world.song->GetNoteList()->Attach(note);
    store.ClearUndoList();
    world.song->StartNewOperation("Edit Note");
    note->SetValue(2);
    world.song->StartNewOperation("Flip Note Stem");  // records nothing
    EXPECT_EQ(store.GetUndoDescription(), "Flip Note Stem");
    EXPECT_EQ(store.GetUndoStepDescription(), "Edit Note");

    world.song->Undo();
    EXPECT_EQ(store.GetRedoStepDescription(), "Edit Note");
    world.song->Redo();
    EXPECT_EQ(store.GetRedoStepDescription(), "") << "the empty operation's markers change nothing";
    EXPECT_EQ(store.GetUndoStepDescription(), "Edit Note");
}

TEST_F(UndoTest, StepReturnsTheOpeningDescription) {
    auto note = world.Make({.value = 1});
    world.song->GetNoteList()->Attach(note);
    store.ClearUndoList();
    world.song->StartNewOperation("Edit Note");
    note->SetValue(2);
    store.Add(nullptr, nullptr, "Edit Note");
    world.manager.Enable(false);
    EXPECT_EQ(store.UndoLast(), "Edit Note");
    EXPECT_EQ(store.RedoLast(), "Edit Note");
    world.manager.Enable(true);
    EXPECT_EQ(note->GetValue(), 2);
}

TEST_F(UndoTest, UndoingARemovalPutsTheObjectBackAndRedoTakesItOut) {
    auto note = world.Make({.tick = 5});
    auto* list = world.song->GetNoteList();
    list->Attach(note);
    store.ClearUndoList();
    world.song->StartNewOperation("Delete");
    note->MarkSelected();  // flagged, as an operation may leave an object it takes out
    note->RemoveFromSongList(2);
    ASSERT_FALSE(list->Contains(note));

    // Back in the song, and deselected like every object the step restores: the step starts
    // from an empty selection, and a flag without the selection would draw it as chosen.
    world.song->Undo();
    EXPECT_TRUE(list->Contains(note));
    EXPECT_FALSE(note->IsSelected());
    EXPECT_EQ(world.song->GetSelectionCount(), 0);
    EXPECT_THAT(ViewRecords(store.GetRedoList()), ElementsAre(Pair(kM, "Delete"), Pair(kA, ""), Pair(kM, "Delete")));

    world.song->Redo();
    EXPECT_FALSE(list->Contains(note));
    EXPECT_EQ(store.GetUndoList()[2].GetKind(), kR);
}

TEST_F(UndoTest, AStepCannotFeedTheListItWalksEvenWithRecordingOn) {
    auto note = world.Make({.tick = 5});
    auto* list = world.song->GetNoteList();
    list->Attach(note);
    store.ClearUndoList();
    store.Add(nullptr, nullptr, "Delete");
    list->Detach(note, 2);
    ASSERT_EQ(store.GetUndoCount(), 2);

    EXPECT_EQ(store.UndoLast(), "Delete");  // the store itself is driven, recording left on
    EXPECT_TRUE(list->Contains(note));
    EXPECT_EQ(store.GetUndoCount(), 0);
    EXPECT_THAT(ViewRecords(store.GetRedoList()), ElementsAre(Pair(kA, ""), Pair(kM, "Delete")));
    EXPECT_TRUE(world.manager.IsEnabled());
}

TEST_F(UndoTest, StepsOnEmptyListsChangeNothingAndRunOutWithoutAMarker) {
    EXPECT_EQ(store.UndoLast(), "");
    EXPECT_EQ(store.RedoLast(), "");
    EXPECT_EQ(store.GetUndoDescription(), "");
    // Records added to a cleared list before any marker: the step runs out and answers "".
    auto note = world.Make({});
    note->SetId(77);
    store.Add(note, nullptr, "");
    EXPECT_EQ(store.UndoLast(), "");
    EXPECT_EQ(store.GetRedoCount(), 1);
}

// Fills the list with operations of one marker and `changes` changed records each.
void FillOperations(Undo& store, const std::shared_ptr<zt::IUndoable>& object, int operations, int changes) {
    for (int op = 0; op < operations; ++op) {
        store.Add(nullptr, nullptr, std::to_string(op).insert(0, "Op "));
        for (int i = 0; i < changes; ++i) store.Add(object, object, "");
    }
}

TEST_F(UndoTest, TrimmingStartsPastTwiceTheLimitAndStopsAtAMarker) {
    auto object = world.Make({});
    Undo& undo = store;
    undo.SetLimit(10);
    for (int i = 0; i < 6; ++i) undo.Add(nullptr, nullptr, "Op");  // 6 markers counted
    for (int i = 0; i < 14; ++i) undo.Add(object, object, "");
    ASSERT_EQ(undo.GetUndoCount(), 20);  // no trimming at 20
    undo.Add(object, object, "");        // 21: the oldest go, but never the open operation
    ASSERT_EQ(undo.GetUndoCount(), 16);  // its marker and its 15 changes
    EXPECT_EQ(undo.GetUndoList().front().GetKind(), kM);
    EXPECT_EQ(undo.GetMarkerCount(), 6);  // trimming leaves the count alone
}

TEST_F(UndoTest, AnOperationLongerThanTwiceTheLimitStaysOneWholeStep) {
    auto object = world.Make({});
    store.SetLimit(10);
    FillOperations(store, object, 6, 1);
    FillOperations(store, object, 1, 100);
    // Everything before the open operation went; all of it is still there.
    ASSERT_EQ(store.GetUndoCount(), 101);
    EXPECT_EQ(store.GetUndoList().front().GetDescription(), "Op 0");
    EXPECT_EQ(store.UndoLast(), "Op 0");
    EXPECT_EQ(store.GetRedoCount(), 101);
}

TEST_F(UndoTest, TheClosingMarkerOfUndoDoesNotTrimTheOperationItCloses) {
    auto object = world.Make({});
    store.SetLimit(10);
    FillOperations(store, object, 4, 1);
    FillOperations(store, object, 1, 100);  // the fifth marker: no trimming yet
    store.Add(nullptr, nullptr, "Op 0");    // the sixth, written by Undo: trims all before
    ASSERT_EQ(store.GetUndoCount(), 102);
    EXPECT_EQ(store.UndoLast(), "Op 0");
    EXPECT_EQ(store.GetRedoCount(), 102);
}

TEST_F(UndoTest, TrimmingKeepsWholeOperations) {
    auto object = world.Make({});
    store.SetLimit(10);
    FillOperations(store, object, 7, 2);  // 21 records: M C C x7
    // Excess 11 removes M C C x3, M C; then C goes so the list starts at the marker of Op 4.
    EXPECT_EQ(store.GetUndoCount(), 9);
    EXPECT_EQ(store.GetUndoList().front().GetKind(), kM);
    EXPECT_EQ(store.GetUndoList().front().GetDescription(), "Op 4");
}

// A failed command is taken back to a position inside the open operation; trimming the oldest
// records in between must not move that position.
TEST_F(UndoTest, RevertToTakesBackExactlyTheRecordsAfterThePositionAcrossTrimming) {
    auto* list = world.song->GetNoteList();
    auto changed = world.Make({.tick = 10, .value = 1});
    auto removed = world.Make({.tick = 20});
    auto added = world.Make({.tick = 30});
    list->Attach(changed);
    list->Attach(removed);
    // A song holding the three, its history cleared as the program clears it: in a new operation.
    store.ClearUndoList();
    world.manager.NextOperationNumber();
    store.SetLimit(10);
    FillOperations(store, world.Make({}), 6, 2);  // 18 records, no trimming yet
    const UndoPosition position = store.GetPosition();

    changed->SetValue(5);
    list->Detach(removed, 2);
    list->Attach(added);  // the 21st record trims the oldest operations
    ASSERT_LT(store.GetUndoCount(), 18);

    store.RevertTo(position);
    EXPECT_EQ(changed->GetValue(), 1);
    EXPECT_TRUE(list->Contains(removed));
    EXPECT_FALSE(list->Contains(added));
    EXPECT_EQ(store.GetPosition(), position);
    EXPECT_THAT(ViewRecords(store.GetUndoList()).back(), Pair(kC, ""));  // the open operation's own
    EXPECT_TRUE(store.IsRedoEmpty());
}

TEST_F(UndoTest, NoTrimmingWithoutLimitOrWithFewMarkers) {
    auto object = world.Make({});
    store.SetLimit(-1);
    FillOperations(store, object, 10, 5);
    EXPECT_EQ(store.GetUndoCount(), 60);

    ModelWorld fresh;
    fresh.Store().SetLimit(10);
    FillOperations(fresh.Store(), object, 5, 10);  // 55 records, 5 markers
    EXPECT_EQ(fresh.Store().GetUndoCount(), 55);
}

TEST_F(UndoTest, AnyNegativeLimitKeepsTheHistory) {
    auto object = world.Make({});
    store.SetLimit(-7);
    FillOperations(store, object, 10, 2);
    EXPECT_EQ(store.GetUndoCount(), 30);
}

class FakeProgressWindow : public zt::IProgressWindow {
public:
    struct Log {
        std::vector<std::string> texts;
        int pumps = 0;
        int made = 0;
        int destroyed = 0;
    };
    explicit FakeProgressWindow(Log& log) : m_log(log) { ++m_log.made; }
    ~FakeProgressWindow() override { ++m_log.destroyed; }
    void SetText(const std::string& text) override { m_log.texts.push_back(text); }
    void PumpMessages() override { ++m_log.pumps; }

private:
    Log& m_log;
};

TEST(UndoTrimmingWindowTest, ShownOnlyWhenThePreferenceIsOn) {
    ModelWorld world;
    auto object = world.Make({});
    struct Case {
        const char* settings;
        int windows;
    } cases[] = {
        {"Preferences\n{\n    ShowUndoTrim true\n}\n", 1},
        {"Preferences\n{\n    ShowUndoTrim false\n}\n", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        zt::Context context(nullptr, ConfigFromText(c.settings));
        zt::UndoManager manager(&context);
        FakeProgressWindow::Log log;
        manager.GetStore().SetProgressWindowMaker([&log] { return std::make_unique<FakeProgressWindow>(log); });
        manager.GetStore().SetLimit(10);
        FillOperations(manager.GetStore(), object, 7, 2);
        EXPECT_EQ(manager.GetUndo().GetUndoCount(), 9);
        EXPECT_EQ(log.made, c.windows) << c.settings;
        EXPECT_EQ(log.destroyed, log.made);
        if (c.windows) {
            EXPECT_THAT(log.texts, ElementsAre("Trimming undo list..."));
            EXPECT_EQ(log.pumps, 12);  // one per removal
        }
    }
}

TEST(UndoTrimmingWindowTest, TrimmingOnAnotherThreadShowsNoWindow) {
    ModelWorld world;
    auto object = world.Make({});
    zt::Context context(nullptr, ConfigFromText("Preferences\n{\n    ShowUndoTrim true\n}\n"));
    zt::UndoManager manager(&context);
    FakeProgressWindow::Log log;
    manager.GetStore().SetProgressWindowMaker([&log] { return std::make_unique<FakeProgressWindow>(log); });
    manager.GetStore().SetLimit(10);
    // A worker that edits the song writes undo records off the interface thread.
    std::thread worker([&] { FillOperations(manager.GetStore(), object, 7, 2); });
    worker.join();
    EXPECT_EQ(manager.GetUndo().GetUndoCount(), 9);  // trimmed all the same
    EXPECT_EQ(log.made, 0);

    FillOperations(manager.GetStore(), object, 4, 2);  // and here the window shows again
    EXPECT_EQ(log.made, 1);
}

TEST(UndoTrimmingWindowTest, TheStandardWindowComesFromTheUserDialogs) {
    ModelWorld world;
    auto object = world.Make({});
    zt::Context context(nullptr, ConfigFromText("Preferences\n{\n    ShowUndoTrim true\n}\n"));
    zt::UndoManager manager(&context);
    RecordingUserDialogs dialogs;
    manager.GetStore().SetLimit(10);
    FillOperations(manager.GetStore(), object, 7, 2);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, UserRequest::Kind::Progress);
    EXPECT_EQ(manager.GetUndo().GetUndoCount(), 9) << "trimmed without a window";
}

TEST(UndoTrimmingWindowTest, ARecordAddedWhileMessagesArePumpedStartsNoSecondTrimming) {
    ModelWorld world;
    auto object = world.Make({});
    zt::Context context(nullptr, ConfigFromText("Preferences\n{\n    ShowUndoTrim true\n}\n"));
    zt::UndoManager manager(&context);
    Undo& store = manager.GetStore();
    FakeProgressWindow::Log log;
    bool added = false;
    // A handler that runs during the first pump records an operation of its own.
    class AddingWindow : public FakeProgressWindow {
    public:
        AddingWindow(Log& log, Undo& store, const std::shared_ptr<zt::IUndoable>& object, bool& added)
            : FakeProgressWindow(log), m_store(store), m_object(object), m_added(added) {}
        void PumpMessages() override {
            FakeProgressWindow::PumpMessages();
            if (m_added) return;
            m_added = true;
            FillOperations(m_store, m_object, 1, 2);
        }

    private:
        Undo& m_store;
        std::shared_ptr<zt::IUndoable> m_object;
        bool& m_added;
    };
    store.SetProgressWindowMaker([&] { return std::make_unique<AddingWindow>(log, store, object, added); });
    store.SetLimit(10);
    FillOperations(store, object, 7, 2);  // trims at the 21st record; 3 more arrive meanwhile
    EXPECT_EQ(log.made, 1);
    // The 11 oldest go, then one more change so that the list starts at "Op 4"; the late
    // operation is kept whole at the end.
    EXPECT_EQ(store.GetUndoCount(), 12);
    EXPECT_EQ(store.GetUndoList().front().GetDescription(), "Op 4");
    EXPECT_THAT(ViewRecords(store.GetUndoList()).back(), Pair(kC, ""));
    EXPECT_EQ(store.GetUndoList()[9].GetDescription(), "Op 0");

    // With the pumping over, the next record past twice the limit trims again.
    FillOperations(store, object, 3, 2);
    EXPECT_EQ(log.made, 2);
    EXPECT_EQ(store.GetUndoCount(), 9);
    EXPECT_EQ(store.GetUndoList().front().GetDescription(), "Op 0");
}

TEST_F(UndoTest, ClearingDropsOneListAndKeepsTheMarkerCount) {
    auto object = world.Make({});
    FillOperations(store, object, 2, 1);
    world.manager.Enable(false);
    store.UndoLast();
    world.manager.Enable(true);
    store.ClearRedoList();
    EXPECT_TRUE(store.IsRedoEmpty());
    EXPECT_EQ(store.GetUndoCount(), 2);
    store.Clear();
    EXPECT_TRUE(store.IsUndoEmpty());
    EXPECT_EQ(store.GetMarkerCount(), 1);
}

TEST(UndoObjectTest, ReleaseDropsTheCopyAndTheObjectOfARemovedRecordOnly) {
    ModelWorld world;
    auto object = world.Make({});
    auto changed = UndoObject::Changed(object, SavedCopy{object}, -1);
    auto removed = UndoObject::Removed(object, -1);
    changed.Release();
    removed.Release();
    EXPECT_EQ(changed.GetSavedCopy(), nullptr);
    EXPECT_NE(changed.GetObject(), nullptr);
    EXPECT_EQ(removed.GetObject(), nullptr);
    EXPECT_EQ(removed.GetKind(), kR);
}

// A marker keeps its text where a change keeps its saved copy: copies, moves and assignments
// across the kinds keep each record's own, and a copy shares the references.
TEST(UndoObjectTest, CopiesMovesAndAssignmentsKeepEachKindsReferences) {
    ModelWorld world;
    auto object = world.Make({});
    auto copy = world.Make({});
    const auto changed = UndoObject::Changed(object, SavedCopy{copy}, -1);
    const auto marker = UndoObject::Marker("Auto Layout");
    UndoObject record(changed);
    EXPECT_EQ(record.GetSavedCopy(), copy);
    EXPECT_EQ(copy.use_count(), 3);
    record = marker;
    EXPECT_EQ(record.GetKind(), kM);
    EXPECT_EQ(record.GetDescription(), "Auto Layout");
    EXPECT_EQ(record.GetSavedCopy(), nullptr);
    EXPECT_EQ(copy.use_count(), 2);
    UndoObject moved(std::move(record));
    EXPECT_EQ(moved.GetDescription(), "Auto Layout");
    moved = UndoObject(changed);
    EXPECT_EQ(moved.GetSavedCopy(), copy);
    EXPECT_EQ(moved.GetObject(), object);
    EXPECT_EQ(moved.GetDescription(), "");
    moved.Release();
    EXPECT_EQ(moved.GetSavedCopy(), nullptr);
    EXPECT_EQ(copy.use_count(), 2);
    EXPECT_EQ(marker.GetDescription(), "Auto Layout");
}

TEST(UndoManagerTest, GroupDepthAndEnableCountNest) {
    zt::UndoManager manager(nullptr);
    // Below 0 is an undo past the saved state: changed as much as an edit after it.
    EXPECT_EQ(manager.EndGroup(), -1);
    EXPECT_TRUE(manager.IsInGroup());
    manager.BeginGroup();
    EXPECT_FALSE(manager.IsInGroup());
    manager.BeginGroup();
    manager.BeginGroup();
    EXPECT_EQ(manager.EndGroup(), 1);
    EXPECT_TRUE(manager.IsInGroup());
    manager.ResetGroup();
    EXPECT_FALSE(manager.IsInGroup());
    manager.LoseSavedState();
    EXPECT_TRUE(manager.IsInGroup()) << "until the next save";
    manager.ResetGroup();
    EXPECT_FALSE(manager.IsInGroup());

    EXPECT_TRUE(manager.IsEnabled());
    manager.Enable(false);
    manager.Enable(false);
    manager.Enable(true);
    EXPECT_FALSE(manager.IsEnabled());
    manager.Enable(true);
    EXPECT_TRUE(manager.IsEnabled());

    EXPECT_EQ(manager.GetOperationNumber(), 0);
    manager.NextOperationNumber();
    EXPECT_EQ(manager.GetOperationNumber(), 1);
    EXPECT_EQ(&manager.GetUndo(), &manager.GetStore());
    EXPECT_EQ(manager.GetUndo().GetLimit(), 50000);
}

}  // namespace
