// The selection and the plain object lists: marks, toggling, time queries, deletion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/idisplayupdater.h"
#include "song/selectlist.h"
#include "song/simpleselectlist.h"
#include "support/model_fakes.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// A selectable that is not a notation object, as a track is.
class PlainSelectable : public zt::ISelectable {
public:
    bool IsSelected() const override { return selected; }
    // Reports whether the mark changed: exchange hands back the old value, so a second call in a
    // row returns false.
    bool MarkSelected() override { return !std::exchange(selected, true); }
    bool MarkDeselected() override { return std::exchange(selected, false); }
    // True only when the stored mark differs from the one before, whichever way it is set.
    bool StoreSelected(bool mark) override { return std::exchange(selected, mark) != mark; }
    int GetObjectType() const override { return 13; }
    int GetKind() const override { return 341; }
    bool IsInSongList() const override { return false; }
    void AddToSongList(int) override {}
    // Keeps the mode instead of removing anything, so a test can see that deletion reached this
    // entry and with which argument.
    void RemoveFromSongList(int mode) override { removedWith.push_back(mode); }
    void SetFlagBits() override {}
    void AddToSelectionSummary(zt::SelectionValues&) const override {}

    bool selected = false;
    std::vector<int> removedWith;
};

class RecordingUpdater : public zt::IDisplayUpdater {
public:
    void RebuildPage() override { ++rebuilds; }
    // Stores the address alone and takes no ownership; the tests hold the objects while they
    // compare.
    void ClearObjectFromDisplay(const MusicObjectImpl& object) override { cleared.push_back(&object); }

    int rebuilds = 0;
    std::vector<const MusicObjectImpl*> cleared;
};

class SelectListTest : public ::testing::Test {
protected:
    // Makes an object and places it in its song list, so that a later deletion has something to
    // detach. Objects straight from world.Make are used where only the selection matters.
    std::shared_ptr<TestObject> Listed(const TestObject::Fields& fields) {
        auto object = world.Make(fields);
        object->AddToSongList(0);
        return object;
    }

    // Declared before the lists because the selection takes the address of its manager on
    // construction; it is also destroyed after them.
    ModelWorld world;
    SelectList selection{nullptr, &world.manager};
    zt::SimpleSelectList simple{nullptr};
};

TEST_F(SelectListTest, AddingASelectedObjectTogglesItUnlessKept) {
    auto note = world.Make({});
    selection.Add(note, false);
    EXPECT_TRUE(note->IsSelected());
    EXPECT_EQ(selection.size(), 1);

    // With the second argument true an object that is already selected stays selected and is not
    // entered again; with false, as below, it is unmarked and dropped.
    selection.Add(note, true);
    EXPECT_TRUE(note->IsSelected());
    EXPECT_EQ(selection.size(), 1);

    selection.Add(note, false);
    EXPECT_FALSE(note->IsSelected());
    EXPECT_TRUE(selection.empty());
}

TEST_F(SelectListTest, SimpleListHoldsEachObjectOnceThroughAddButAppendsFreely) {
    auto note = world.Make({});
    simple.Add(note, false);
    // The plain list ignores the repeat whatever the flag says and leaves the mark alone. Append
    // makes no such check, which is how duplicates can get in.
    simple.Add(note, true);
    EXPECT_EQ(simple.size(), 1);
    EXPECT_FALSE(note->IsSelected());
    simple.Append(note);
    EXPECT_EQ(simple.size(), 2);
}

TEST_F(SelectListTest, RemoveDropsEveryEntryOfTheObjectAndKeepsTheOrder) {
    auto a = world.Make({}), b = world.Make({}), c = world.Make({});
    for (zt::ISelectList* list : {static_cast<zt::ISelectList*>(&selection), static_cast<zt::ISelectList*>(&simple)}) {
        // Append lets the same object in twice, so a, b, a, c must shrink to b, c after a single
        // Remove.
        list->Append(a);
        list->Append(b);
        list->Append(a);
        list->Append(c);
        list->Remove(std::shared_ptr<zt::ISelectable>(a));
        std::vector<zt::ISelectable*> left;
        for (const auto& entry : *list) left.push_back(entry.get());
        EXPECT_THAT(left, ElementsAre(b.get(), c.get()));
        list->Discard();
    }
}

TEST_F(SelectListTest, ClearDeselectsOnlyForTheSelection) {
    auto a = world.Make({}), b = world.Make({});
    selection.Add(a, false);
    selection.Add(b, false);
    simple.Add(a, false);
    // Both lists hold a at this point. Clearing the plain one must not touch the mark that the
    // selection set.
    simple.Clear();
    EXPECT_TRUE(a->IsSelected());
    selection.Clear();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(selection.empty());
}

// A few objects announce their own change, for the page to refresh them one by one; more are
// marked without a notice each, and the page is rebuilt once for all of them.
TEST_F(SelectListTest, SelectingOrClearingManyRebuildsThePageOnceInsteadOfANoticeEach) {
    RecordingUpdater updater;
    selection.SetDisplayUpdater(&updater);
    // The limit itself still counts as few; one more switches to a single rebuild.
    for (const std::size_t count : {zt::kMaxSingleDisplayChanges, zt::kMaxSingleDisplayChanges + 1}) {
        SCOPED_TRACE(count);
        const bool many = count > zt::kMaxSingleDisplayChanges;
        std::vector<std::shared_ptr<TestObject>> objects;
        for (std::size_t i = 0; i < count; ++i) objects.push_back(world.Make({.tick = static_cast<int>(i)}));
        // Resets both records after the objects are made, so that the counts below belong to this
        // round alone.
        world.notifier.actions.clear();
        updater.rebuilds = 0;

        selection.AddAll(std::vector<zt::ISelectList::Entry>(objects.begin(), objects.end()));
        EXPECT_EQ(selection.size(), static_cast<int>(count));
        EXPECT_TRUE(std::all_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsSelected(); }));
        EXPECT_TRUE(MusicObjectImpl::AnySelected());
        EXPECT_EQ(world.notifier.actions.size(), many ? 0u : count);
        EXPECT_EQ(updater.rebuilds, many ? 1 : 0);

        selection.Clear();
        EXPECT_TRUE(selection.empty());
        EXPECT_TRUE(std::none_of(objects.begin(), objects.end(), [](const auto& o) { return o->IsSelected(); }));
        // The notices are not reset between the two steps, so a small batch shows one per object
        // for selecting and one more for clearing. In the same way a large batch stands at two
        // rebuilds.
        EXPECT_EQ(world.notifier.actions.size(), many ? 0u : 2 * count);
        EXPECT_EQ(updater.rebuilds, many ? 2 : 0);
    }
}

TEST_F(SelectListTest, SelectingManyKeepsWhatIsSelectedAndTakesAnObjectGivenTwiceOnce) {
    RecordingUpdater updater;
    selection.SetDisplayUpdater(&updater);
    auto first = world.Make({});
    selection.Add(first, false);
    // Holds an entry that is already selected and a null one, which has to be skipped. The loop
    // below adds the same object as often as the limit allows, which brings the batch above it.
    std::vector<zt::ISelectList::Entry> entries{first, nullptr};
    auto twice = world.Make({});
    for (std::size_t i = 0; i < zt::kMaxSingleDisplayChanges; ++i) entries.push_back(twice);
    selection.AddAll(entries);
    EXPECT_TRUE(first->IsSelected()) << "AddAll never toggles";
    EXPECT_TRUE(twice->IsSelected());
    std::vector<zt::ISelectable*> listed;
    for (const auto& entry : selection) listed.push_back(entry.get());
    EXPECT_THAT(listed, ElementsAre(first.get(), twice.get()));
    // Only one object's mark changes, yet the page is rebuilt: the choice goes by the entries
    // given, repeats included, and not by how many marks change.
    EXPECT_EQ(updater.rebuilds, 1);

    selection.AddAll(entries);
    EXPECT_EQ(selection.size(), 2);
    EXPECT_EQ(updater.rebuilds, 1) << "nothing changed, nothing to show";

    simple.Add(first, false);
    simple.AddAll(entries);
    std::vector<zt::ISelectable*> held;
    for (const auto& entry : simple) held.push_back(entry.get());
    EXPECT_THAT(held, ElementsAre(first.get(), twice.get())) << "the plain list holds each object once";
}

TEST_F(SelectListTest, DiscardLeavesTheMarks) {
    auto a = world.Make({});
    selection.Add(a, false);
    // Empties the list as Clear does but without deselecting, so whoever discards a selection
    // leaves its objects marked.
    selection.Discard();
    EXPECT_TRUE(selection.empty());
    EXPECT_TRUE(a->IsSelected());
}

TEST_F(SelectListTest, TimeQueriesTakeFirstOfEqualEarliestAndLastOfEqualLatest) {
    auto first20 = world.Make({.tick = 20}), early = world.Make({.tick = 5}), second5 = world.Make({.tick = 5});
    auto last20 = world.Make({.tick = 20}), connector = world.Make({.tick = -1});
    auto track = std::make_shared<PlainSelectable>();
    // The track has no place in time and the connector's tick is -1, so neither takes part. That
    // leaves the ticks 20, 5, 5, 20 in list order.
    for (const auto& entry : std::vector<zt::ISelectList::Entry>{track, first20, connector, early, second5, last20}) {
        simple.Append(entry);
    }
    EXPECT_EQ(simple.GetEarliest(), early);
    // The latest comes first in the pair. Of the two objects at tick 5 the one listed first wins,
    // and of the two at 20 the one listed last.
    auto [latest, earliest] = simple.GetLatestAndEarliest();
    EXPECT_EQ(latest, last20);
    EXPECT_EQ(earliest, early);
    // Latest before earliest here too, so the range reads 20, 5.
    EXPECT_EQ(simple.GetTickRange(), std::make_pair(20, 5));
}

TEST_F(SelectListTest, TickRangeIsZeroWithoutPlacedObjects) {
    EXPECT_EQ(simple.GetTickRange(), std::make_pair(0, 0));
    simple.Append(world.Make({.tick = -1}));
    simple.Append(std::make_shared<PlainSelectable>());
    // The list is not empty now, but a tick of -1 and an entry that is no notation object both
    // count as unplaced. The result stays 0, 0, the same as for an empty list.
    EXPECT_EQ(simple.GetTickRange(), std::make_pair(0, 0));
    EXPECT_EQ(simple.GetEarliest(), nullptr);
    auto single = world.Make({.tick = 7});
    simple.Append(single);
    // A single placed object is both latest and earliest; the two unplaced entries before it make
    // no difference.
    EXPECT_EQ(simple.GetLatestAndEarliest(),
              std::make_pair(std::shared_ptr<MusicObjectImpl>(single), std::shared_ptr<MusicObjectImpl>(single)));
}

TEST_F(SelectListTest, EarliestOnStaveLeavesOutObjectsWithoutAStave) {
    auto stave = MakeStaveToken();
    auto free = world.Make({.tick = 1});
    auto later = world.Make({.tick = 9, .stave = stave});
    auto onStave = world.Make({.tick = 3, .stave = stave});
    simple.Append(free);
    simple.Append(later);
    simple.Append(onStave);
    // The object at tick 1 is earlier but has no stave, so the one at tick 3 is taken here, while
    // GetEarliest still returns the one at 1.
    EXPECT_EQ(simple.GetEarliestOnStave(), onStave);
    EXPECT_EQ(simple.GetEarliest(), free);
}

TEST_F(SelectListTest, SelectionValuesGatherEachEntryInTurn) {
    simple.Append(world.Make({.value = 480}));
    simple.Append(world.Make({.value = 240}));
    simple.Append(world.Make({.value = 480}));
    // The value 480 was given twice but appears once, and the result is in ascending order instead
    // of list order.
    EXPECT_THAT(simple.GetSelectionValues().durations, ElementsAre(240, 480));
}

TEST_F(SelectListTest, DeletingAKeySignatureRebuildsThePage) {
    RecordingUpdater updater;
    selection.SetDisplayUpdater(&updater);
    auto note = Listed({.tick = 0, .tone = 35});
    // List type 3 puts the object in the key signature list, and it is this entry that makes the
    // deletion rebuild the page.
    auto keySig = Listed({.tick = 0, .objectType = 1, .listType = 3});
    selection.Add(note, false);
    selection.Add(keySig, false);
    world.song->StartNewOperation("Clear");

    selection.DeleteObjects();
    // One rebuild stands in for clearing objects one at a time, so even the ordinary note in the
    // same selection is not reported as cleared.
    EXPECT_EQ(updater.rebuilds, 1);
    EXPECT_TRUE(updater.cleared.empty());
    EXPECT_TRUE(selection.empty());
    EXPECT_FALSE(note->IsSelected());
    EXPECT_FALSE(world.song->GetNoteList()->Contains(note));
    EXPECT_FALSE(world.song->GetKeySigList()->Contains(keySig));
    // Deleted through the undoable detach: one Removed record each.
    const auto records = ViewRecords(world.Store().GetUndoList());
    // Looks at the last four records only, since listing the objects may have left others before
    // them. The two markers come first, then one Removed record for each object.
    EXPECT_THAT(std::vector<RecordView>(records.end() - 4, records.end()),
                ElementsAre(std::make_pair(UndoKind::Marker, "Can't Undo"), std::make_pair(UndoKind::Marker, "Clear"),
                            std::make_pair(UndoKind::Removed, ""), std::make_pair(UndoKind::Removed, "")));
}

TEST_F(SelectListTest, DeletingOrdinaryObjectsClearsTheirDisplayObjectsOneByOne) {
    RecordingUpdater updater;
    auto a = Listed({.tick = 0}), b = Listed({.tick = 10});
    auto track = std::make_shared<PlainSelectable>();
    // The same three entries go into both lists, the selection first. It sets the marks, and the
    // plain list's Add then leaves them as they are.
    for (zt::ISelectList* list : {static_cast<zt::ISelectList*>(&selection), static_cast<zt::ISelectList*>(&simple)}) {
        list->SetDisplayUpdater(&updater);
        list->Add(a, false);
        list->Add(track, false);
        list->Add(b, false);
    }
    // The plain list goes first so that the marks can be checked before the selection's own
    // deletion takes them off.
    simple.DeleteObjects();
    EXPECT_TRUE(a->IsSelected()) << "the plain list leaves the marks";
    EXPECT_THAT(updater.cleared, ElementsAre(a.get(), b.get()));
    // The track is told to remove itself with mode 2, but is not among the cleared objects,
    // because it is no notation object with something on the page.
    EXPECT_THAT(track->removedWith, ElementsAre(2));

    selection.DeleteObjects();
    EXPECT_FALSE(a->IsSelected());
    EXPECT_FALSE(track->selected);
    EXPECT_EQ(updater.rebuilds, 0);
}

TEST_F(SelectListTest, CloneSharesTheEntriesAndKeepsTheKind) {
    auto a = world.Make({});
    selection.Add(a, false);
    auto copy = selection.Clone();
    EXPECT_EQ(copy->size(), 1);
    copy->Add(a, false);  // a selection: toggles the shared object off
    EXPECT_FALSE(a->IsSelected());
    // The copy has its own list of entries but shares the objects. Toggling through it unmarks the
    // object, while the original still lists it.
    EXPECT_EQ(selection.size(), 1);

    // True asks for the plain kind and false for the marking one. The object was unmarked just
    // above, so its mark shows which kind was made.
    auto plain = zt::CreateSelectList(true, nullptr, nullptr);
    plain->Add(a, false);
    EXPECT_FALSE(a->IsSelected());
    auto marking = zt::CreateSelectList(false, nullptr, nullptr);
    marking->Add(a, false);
    EXPECT_TRUE(a->IsSelected());
}

}  // namespace
