// A track: its setters and their undo snapshots, restoring, copying, drawing colour and
// visibility, the dump, and selecting the objects on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/appsettings.h"
#include "core/iselectlist.h"
#include "support/log_capture.h"
#include "support/track_world.h"

using namespace zt::test;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

namespace {

// Every field a track keeps, for comparing whole states.
std::string View(const Track& t) {
    // The flag value and the three booleans are written without a gap, so "flags 1111" reads as
    // value 1, visible, printable, editable. Selection, mark, flag word and undo operation are not
    // part of the text; tests that care about them must check them separately.
    std::ostringstream out;
    out << "id " << t.GetId() << " name " << t.GetName() << " instr " << t.GetInstrumentName() << " ch "
        << t.GetChannel() << " patch " << t.GetPatch() << " vol " << t.GetVolume() << " cur " << t.GetCurrentVolume()
        << " off " << t.GetPitchOffset() << " col " << t.GetColor() << " res " << int(t.GetReserved()) << " flags "
        << t.GetFlags().value << t.IsVisible() << t.IsPrintable() << t.IsEditable();
    return out.str();
}

class TrackTest : public ::testing::Test {
protected:
    // Declared before the notifier reference, which is bound to a member of this world.
    TrackWorld world;
    RecordingNotifier& notifier = world.model.notifier;
};

TEST_F(TrackTest, MakeTrackKeepsTheCreatorsValuesAndStartsOutsideTheSong) {
    // The song is left empty in the services, so the track is built without one. The single 127
    // fills both the volume and the current volume.
    auto track = MakeTrack(zt::ModelServices{&world.context, {}, &notifier, &world.model.manager}, "Bass", 255, 0,
                           "Fretless", 0, 0, 127, 0, TrackFlags(1, 1, 1, 1));
    EXPECT_EQ(View(*track),
              "id 0 name Bass instr Fretless ch 255 patch 0 vol 127 cur 127 off 0 col 0 res 0 flags 1111");
    // -1 means that no operation has taken a snapshot of this track yet.
    EXPECT_EQ(track->GetUndoOperation(), -1);
    EXPECT_FALSE(track->IsSelected());
    EXPECT_FALSE(track->IsMarked());
    EXPECT_FALSE(track->IsInSongList());
    EXPECT_EQ(track->GetKind(), 341);
    EXPECT_EQ(track->GetObjectType(), 13);
    EXPECT_EQ(track->GetListType(), 7);
    EXPECT_EQ(track->GetClassName(), "track");
    EXPECT_EQ(track->GetSortKey(), 1u);
    EXPECT_TRUE(world.Tracks().empty()) << "making a track does not list it";
}

// One setter of the table: a change from the world's default track, and the same value again.
struct SetterCase {
    const char* name;
    // Must give a value that differs from the default track's in a field that View prints, or the
    // test cannot see the change.
    std::function<void(Track&)> change;
    // Must repeat the value that world.Listed gives a track, for example channel 2 or patch 5. If
    // those defaults change, these values have to change with them.
    std::function<void(Track&)> same;
};

// SetEditable is not in the table because the test for locked tracks expects each entry to be
// refused, and SetEditable is the one setter that still works there.
const SetterCase kSetters[] = {
    {"SetHidden", [](Track& t) { t.SetHidden(true); }, [](Track& t) { t.SetHidden(false); }},
    {"SetPrintable", [](Track& t) { t.SetPrintable(false); }, [](Track& t) { t.SetPrintable(true); }},
    // Exact comparison: another letter case is a change.
    {"SetName", [](Track& t) { t.SetName("PIANO"); }, [](Track& t) { t.SetName("Piano"); }},
    {"SetInstrumentName", [](Track& t) { t.SetInstrumentName("grand piano"); },
     [](Track& t) { t.SetInstrumentName("Grand Piano"); }},
    {"SetChannel", [](Track& t) { t.SetChannel(9); }, [](Track& t) { t.SetChannel(2); }},
    {"SetPatch", [](Track& t) { t.SetPatch(0); }, [](Track& t) { t.SetPatch(5); }},
    {"SetVolume", [](Track& t) { t.SetVolume(64); }, [](Track& t) { t.SetVolume(100); }},
    {"SetCurrentVolume", [](Track& t) { t.SetCurrentVolume(1); }, [](Track& t) { t.SetCurrentVolume(100); }},
    {"SetPitchOffset", [](Track& t) { t.SetPitchOffset(12); }, [](Track& t) { t.SetPitchOffset(-3); }},
    {"SetColor", [](Track& t) { t.SetColor(RGB(255, 0, 0)); }, [](Track& t) { t.SetColor(RGB(10, 20, 30)); }},
};

TEST_F(TrackTest, EverySetterTakesOneSnapshotStoresAndAnnouncesOnlyARealChange) {
    for (const auto& setter : kSetters) {
        SCOPED_TRACE(setter.name);
        auto track = world.Listed("Piano");
        const std::string before = View(*track);
        world.model.manager.NextOperationNumber();

        // This has to run before the change, while the track still holds its default values. An
        // equal value must leave neither an undo record nor a notice.
        setter.same(*track);
        EXPECT_EQ(View(*track), before);
        EXPECT_TRUE(world.Store().IsUndoEmpty());
        EXPECT_TRUE(notifier.actions.empty());

        setter.change(*track);
        EXPECT_NE(View(*track), before);
        // Asserted, not just expected, because back() on an empty list would be undefined.
        ASSERT_EQ(world.Store().GetUndoCount(), 1);
        const auto& record = world.Store().GetUndoList().back();
        EXPECT_EQ(record.GetKind(), UndoKind::Changed);
        EXPECT_EQ(record.GetObject(), track);
        // The saved copy shows the old state, so the snapshot has to be taken before the new value
        // is stored.
        EXPECT_EQ(View(dynamic_cast<const Track&>(*record.GetSavedCopy())), before);
        ASSERT_EQ(notifier.actions.size(), 1u);
        EXPECT_EQ(notifier.actions[0].action, zt::ActionType::Changed);
        EXPECT_EQ(notifier.actions[0].object, track);
        // Drops the records and notices of this round; otherwise the next setter would fail the
        // check that the undo list is empty.
        world.Forget();
    }
}

TEST_F(TrackTest, ALockedTrackRefusesEverySetterButSetEditable) {
    for (const auto& setter : kSetters) {
        SCOPED_TRACE(setter.name);
        // The last flag is the editable one, so this track is listed already locked.
        auto track = world.Listed("Piano", TrackFlags(1, true, true, false));
        const std::string before = View(*track);
        setter.change(*track);
        EXPECT_EQ(View(*track), before);
        EXPECT_TRUE(world.Store().IsUndoEmpty());
        EXPECT_TRUE(notifier.actions.empty());

        // Unlocking is itself an edit: it leaves one snapshot and one notice, and undo can bring
        // the lock back.
        track->SetEditable(true);
        EXPECT_TRUE(track->IsEditable());
        EXPECT_EQ(world.Store().GetUndoCount(), 1);
        EXPECT_EQ(notifier.actions.size(), 1u);
        // The same call now succeeds, which shows that the lock caused the refusal above and not
        // the value.
        setter.change(*track);
        EXPECT_NE(View(*track), before);
        world.Forget();
    }
}

TEST_F(TrackTest, SetEditableLocksAndUnlocksLikeAnyOtherSetter) {
    auto track = world.Listed("Piano");
    // The track is already editable, so this is no change and stays silent.
    track->SetEditable(true);
    EXPECT_TRUE(notifier.actions.empty());
    track->SetEditable(false);
    EXPECT_FALSE(track->IsEditable());
    EXPECT_EQ(world.Store().GetUndoCount(), 1);
    EXPECT_EQ(notifier.actions.size(), 1u);
}

TEST_F(TrackTest, ATrackOutsideTheSongOrWithRecordingOffChangesWithoutASnapshot) {
    auto loose = world.Make("Loose");
    // The value is stored and announced all the same; only the undo record depends on the track
    // having an id.
    loose->SetChannel(3);
    EXPECT_EQ(loose->GetChannel(), 3);
    EXPECT_TRUE(world.Store().IsUndoEmpty()) << "no id: not in a song";
    EXPECT_EQ(notifier.actions.size(), 1u);

    auto listed = world.Listed("Piano");
    // Recording is off just for this one change and is switched on again before the checks.
    world.model.manager.Enable(false);
    listed->SetChannel(3);
    world.model.manager.Enable(true);
    EXPECT_EQ(listed->GetChannel(), 3);
    EXPECT_TRUE(world.Store().IsUndoEmpty());
}

TEST_F(TrackTest, OneSnapshotPerOperationAndAFreshOneAfterARestore) {
    auto track = world.Listed("Piano");
    world.model.manager.NextOperationNumber();
    // The first setter saves the state with channel 2 and volume 100. The second finds that this
    // operation already has a snapshot and adds none, so one record covers both edits.
    track->SetChannel(9);
    track->SetVolume(1);
    ASSERT_EQ(world.Store().GetUndoCount(), 1);
    EXPECT_EQ(track->GetUndoOperation(), world.model.manager.GetOperationNumber());

    auto snapshot = world.Store().GetUndoList().back().GetSavedCopy();
    track->RestoreUndoData(*snapshot);
    EXPECT_EQ(track->GetChannel(), 2);
    EXPECT_EQ(track->GetVolume(), 100);
    // With the current operation n, the track had noted n; restoring sets it to n - 1. The next
    // setter then sees an older number and saves again. If n were kept, an edit made after a
    // restore in the same operation would be missing from undo.
    EXPECT_EQ(track->GetUndoOperation(), world.model.manager.GetOperationNumber() - 1);
    track->SetPatch(0);
    EXPECT_EQ(world.Store().GetUndoCount(), 2);
}

TEST_F(TrackTest, UndoAndRedoRestoreEveryFieldAndAnnounceTheTrackList) {
    auto track = world.Listed("Piano");
    const std::string before = View(*track);
    // All edits below belong to this one operation, so a single Undo takes them back together.
    world.model.song->StartNewOperation("Edit Track");
    track->SetName("Organ");
    track->SetInstrumentName("Church Organ");
    track->SetChannel(10);
    track->SetPatch(19);
    track->SetVolume(90);
    track->SetCurrentVolume(80);
    track->SetPitchOffset(-12);
    track->SetColor(RGB(0, 0, 255));
    track->SetHidden(true);
    track->SetPrintable(false);
    // Locking has to come last, since a locked track would refuse the setters after it.
    track->SetEditable(false);
    const std::string after = View(*track);
    // Clears only the setters' notices, so that the last action checked below comes from the undo.
    notifier.actions.clear();

    // The track is locked at this point, so restoring must not go through the lock check that the
    // setters make.
    world.model.song->Undo();
    EXPECT_EQ(View(*track), before);
    // The events were not cleared above, so this also shows that the setters send actions but no
    // track list event.
    EXPECT_THAT(notifier.events, ElementsAre(zt::TrackListChanged));
    ASSERT_FALSE(notifier.actions.empty());
    EXPECT_EQ(notifier.actions.back().action, zt::ActionType::Changed);
    EXPECT_EQ(notifier.actions.back().object, track);

    world.model.song->Redo();
    EXPECT_EQ(View(*track), after) << "redo also restores a track that the undone edit had locked";
    world.model.song->Undo();
    EXPECT_EQ(View(*track), before);
}

TEST_F(TrackTest, CopiesStartWithoutSelectionMarkOrSnapshot) {
    auto track = world.Listed("Piano");
    world.model.manager.NextOperationNumber();
    // Takes a snapshot, so the track's own undo operation is no longer -1 and the copy's -1 below
    // is a real reset.
    track->SetVolume(1);
    track->MarkSelected();
    track->SetMarked(true);
    track->SetFlagBits();

    auto copy = std::dynamic_pointer_cast<Track>(track->CreateUndoCopy());
    EXPECT_EQ(View(*copy), View(*track));
    // The copy has the same id and counts as the same object, although it is a separate instance.
    EXPECT_TRUE(copy->IsSameObject(*track));
    EXPECT_EQ(copy->GetUndoOperation(), -1);
    EXPECT_FALSE(copy->IsSelected());
    EXPECT_FALSE(copy->IsMarked());
    // The flag word is copied, while selection and mark are not.
    EXPECT_EQ(copy->GetFlagWord(), 1);

    // Restoring keeps the track's own mark and flag word.
    auto other = world.Make("Other");
    other->RestoreBaseUndoData(*track);
    EXPECT_EQ(View(*other), View(*track));
    // Restoring does take over the selection, unlike CreateUndoCopy, which starts its copy
    // deselected.
    EXPECT_TRUE(other->IsSelected());
    EXPECT_FALSE(other->IsMarked());
    EXPECT_EQ(other->GetFlagWord(), 0);
}

TEST_F(TrackTest, RestoringFromSomethingThatIsNotATrackChangesNothing) {
    auto track = world.Listed("Piano");
    const std::string before = View(*track);
    auto note = world.model.Make({.value = 5});
    // Both restore methods get an object of another class and must leave the fields alone and
    // announce nothing.
    track->RestoreBaseUndoData(*note);
    track->RestoreUndoData(*note);
    EXPECT_EQ(View(*track), before);
    EXPECT_TRUE(notifier.events.empty());
    EXPECT_TRUE(notifier.actions.empty());
    // The operation number is stepped back even though nothing was restored, so the next edit
    // takes a snapshot as after a real restore.
    EXPECT_EQ(track->GetUndoOperation(), world.model.manager.GetOperationNumber() - 1);
}

TEST_F(TrackTest, MarksAndFlagBitsAnnounceNothing) {
    auto track = world.Listed("Piano");
    // The result tells whether the state changed: true for the first call, false for the repeat.
    EXPECT_TRUE(track->MarkSelected());
    EXPECT_FALSE(track->MarkSelected());
    EXPECT_TRUE(track->IsSelected());
    EXPECT_TRUE(track->MarkDeselected());
    EXPECT_FALSE(track->MarkDeselected());
    track->SetFlagBits();
    EXPECT_EQ(track->GetFlagWord(), 1);
    EXPECT_TRUE(notifier.actions.empty());
    EXPECT_TRUE(world.Store().IsUndoEmpty());

    track->NotifyRemoved();
    // The list was empty until here, so the entry at 0 can only come from NotifyRemoved.
    ASSERT_EQ(notifier.actions.size(), 1u);
    EXPECT_EQ(notifier.actions[0].action, zt::ActionType::Removed);
}

TEST_F(TrackTest, PrintingAndMetafilesDrawEveryColourBlackOnlyWhenThePreferenceIsOn) {
    const COLORREF red = RGB(255, 0, 0);
    // 1 is the screen, 2 the printer and 4 a metafile. Black needs both a target other than 1 and
    // the preference, so {4, false} still gives red.
    struct Case {
        int target;
        bool allBlack;
        COLORREF expected;
    } cases[] = {
        {1, true, red}, {2, true, 0}, {4, true, 0}, {1, false, red}, {2, false, red}, {4, false, red},
    };
    auto track = world.Make("Lead");
    track->SetColor(red);
    for (const auto& c : cases) {
        world.context.SetDrawTarget(c.target);
        world.context.GetAppSettings()->printAllColorsBlack = c.allBlack;
        EXPECT_EQ(track->GetDisplayColor(), c.expected) << "target " << c.target << " black " << c.allBlack;
    }
    // Black is only chosen when the colour is asked for display; the stored colour stays red.
    EXPECT_EQ(track->GetColor(), red);
}

TEST_F(TrackTest, TheScreenAndMetafilesShowVisibleTracksAndThePrinterPrintableOnes) {
    // A metafile follows the visible flag like the screen, although for black colours it is
    // treated like the printer. For example, a visible track that is not printable is shown on
    // target 4 but not on target 2.
    struct Case {
        bool visible, printable;
        int target;
        bool shown;
    } cases[] = {
        {true, false, 1, true},  {true, false, 4, true},  {true, false, 2, false},
        {false, true, 1, false}, {false, true, 4, false}, {false, true, 2, true},
    };
    for (const auto& c : cases) {
        auto track = world.Make("T", TrackFlags(1, c.visible, c.printable, true));
        world.context.SetDrawTarget(c.target);
        EXPECT_EQ(track->IsShownInOutput(), c.shown) << c.visible << c.printable << " target " << c.target;
    }
}

TEST_F(TrackTest, DumpWritesNameInstrumentChannelAndPatch) {
    auto track = world.Make("Lead Vox");
    track->SetChannel(11);
    track->SetPatch(52);
    std::ostringstream out;
    // In hex the length 11 would come out as b and the patch 52 as 34.
    out << std::hex;  // numbers are decimal whatever the stream was set to
    track->Dump(out);
    EXPECT_EQ(out.str(),
              "==================== Track #? ====================\n"
              "     0\tlen\t8\ttext\tLead Vox\n"
              "     0\tinstrname\tlen\t11\tGrand Piano\n"
              "     0\tchannel\t11\n"
              "     0\tprogchange\tchan\t11\tpatch\t52\n"
              "\n");
}

TEST_F(TrackTest, TheTrackEntersAndLeavesItsSongsListThroughTheContext) {
    auto track = world.Make("Piano");
    track->AddToSongList(0);
    EXPECT_TRUE(track->IsInSongList());
    // Entering the list gives the track its id; until then it is 0.
    EXPECT_NE(track->GetId(), 0);
    track->RemoveFromSongList(0);
    EXPECT_FALSE(track->IsInSongList());

    // Without a song in the context the track cannot reach a list: adding leaves it out and logs a
    // message instead of failing.
    world.context.song.reset();
    LogCapture log;
    track->AddToSongList(0);
    EXPECT_FALSE(track->IsInSongList());
    const auto lines = log.Lines();
    // AddToSongList and IsInSongList, the two calls since the capture began, leave two lines in
    // all.
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_THAT(line, MatchesRegex("track\\.cpp [0-9]+ attempting to lock song"));
    EXPECT_TRUE(world.Tracks().empty());
}

class TrackSelectionTest : public TrackTest {
protected:
    // The members are initialised in the order written, so the tracks must stand before the
    // objects that refer to them.
    std::shared_ptr<Track> piano = world.Listed("Piano");
    std::shared_ptr<Track> bass = world.Listed("Bass");
    std::shared_ptr<TestObject> note = Add({.tick = 0, .track = piano});
    // List type 2 puts this object in the extras list, while the other two go to the note list.
    std::shared_ptr<TestObject> tie = Add({.tick = 5, .listType = 2, .track = piano});
    std::shared_ptr<TestObject> bassNote = Add({.tick = 3, .track = bass});

    std::shared_ptr<TestObject> Add(TestObject::Fields fields) {
        auto object = world.model.Make(fields);
        object->AddToSongList(0);
        return object;
    }
    std::vector<std::shared_ptr<zt::ISelectable>> Selection() const {
        const auto& selection = *world.model.song->GetSelectList();
        return {selection.begin(), selection.end()};
    }
};

TEST_F(TrackSelectionTest, SelectAllObjectsTakesTheObjectsOfBothListsOnThisTrackOnly) {
    piano->SelectAllObjects();
    // The note comes first because the note list is walked before the extras list.
    EXPECT_THAT(Selection(), ElementsAre(std::static_pointer_cast<zt::ISelectable>(note),
                                         std::static_pointer_cast<zt::ISelectable>(tie)));
    EXPECT_TRUE(note->IsSelected());
    EXPECT_FALSE(bassNote->IsSelected());

    bass->SelectAllObjects();
    // Only piano's objects are deselected; the bass note stays in the selection.
    piano->DeselectAllObjects();
    EXPECT_THAT(Selection(), ElementsAre(std::static_pointer_cast<zt::ISelectable>(bassNote)));
    EXPECT_FALSE(note->IsSelected());
    EXPECT_FALSE(tie->IsSelected());
}

TEST_F(TrackSelectionTest, ForEachObjectVisitsEveryEntryAndSelectingSkipsWhatIsNotANotationObject) {
    // A track can be stored in the note list but is not a MusicObjectImpl, so it serves as the
    // entry that selecting cannot handle.
    world.model.song->GetNoteList()->Attach(world.Make("Stray"));
    std::vector<std::string> visited;
    // The visit is not limited to piano: the two TestObjects of the note list are its note and the
    // bass note. Filtering by track is therefore left to the callers, such as SelectAllObjects.
    piano->ForEachObject([&](const std::shared_ptr<zt::IPersistable>& entry, NoteList&, const std::string& list) {
        visited.push_back(list + " " + entry->GetClassName());
    });
    EXPECT_THAT(visited,
                ElementsAre("notelist track", "notelist TestObject", "notelist TestObject", "extraslist TestObject"));

    LogCapture log;
    piano->SelectAllObjects();
    piano->DeselectAllObjects();
    const auto records = log.Records();
    // One record for each of the two calls, both for the stray track. The bass note is passed over
    // without a message.
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        EXPECT_EQ(record.severity, "info");
        // The line number and the text around Track are left open, so moving code in track.cpp
        // does not break the match.
        EXPECT_THAT(record.message, MatchesRegex("track\\.cpp [0-9]+ operator \\(\\) error casting object of "
                                                 ".*Track.* to MusicObjectImpl in notelist"));
    }
    EXPECT_NE(records[0].message, records[1].message) << "selecting and deselecting log their own lines";
    EXPECT_TRUE(Selection().empty());
}

}  // namespace
