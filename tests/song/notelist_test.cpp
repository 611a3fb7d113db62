// The song's object lists: keys and order, ids, attach, merge, detach, search, count,
// notices and undo records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "song/iglyphobject.h"
#include "song/objectids.h"
#include "support/log_capture.h"
#include "support/model_fakes.h"
#include "support/user_dialogs.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// Checks the song's ordered object lists from the outside. Attach files an object by a key made of
// tick and tone, gives it an id if it has none, sends a notice and then writes an undo record;
// Detach and the merging Add are checked for the same effects. Results are read from the list, the
// notifier and the undo store of a ModelWorld. Several tests compare a quick path with a plain
// one, such as a stable sort or a walk of the list. The last tests undo and redo whole operations
// and compare dumps of the lists after each.
class NoteListTest : public ::testing::Test {
protected:
    NoteList& Notes() { return *world.song->GetNoteList(); }
    // Ticks of the list in order.
    std::vector<int> Ticks(const NoteList& list) {
        // The ticks are asked of the objects, not worked out from the keys, so an object whose
        // tick changed without being refiled shows its new tick at its old place.
        std::vector<int> ticks;
        for (const auto& [key, entry] : list)
            ticks.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(entry)->GetTick());
        return ticks;
    }

    ModelWorld world;
};

// The key is tick * 200 + tone + 300, in 64 bits. Tick 1 with tone -1 gives 200 - 1 + 300 = 499,
// and tick -1 gives 99, still above zero. Tick -2 would give -101, which wraps to the top of the
// unsigned range. Tick 21474834 gives 4294967100, just under what 32 bits can hold, and the row
// after it lies far beyond.
TEST(SortKeyTest, KeysFollowTickStepAndTheWrapOfNegativeTicks) {
    struct Case {
        int tick, tone;
        zt::SortKey key;
    } cases[] = {
        {0, 5, 305},
        {1, -1, 499},
        {-1, -1, 99},
        {20'000'000, -1, 4'000'000'299ull},
        {21'474'834, 0, 4'294'967'100ull},
        {100'000'000, 35, 20'000'000'335ull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zt::MakeSortKey(c.tick, c.tone), c.key) << c.tick << "," << c.tone;
    }
    // Tick -2 wraps past every key of a non-negative tick, however long the song.
    EXPECT_GT(zt::MakeSortKey(-2, -1), zt::MakeSortKey(100'000'000, 75));
}

TEST_F(NoteListTest, OrderFollowsTheKeyAndNegativeTicksSortAsWrapped) {
    // Tick 21474840 has a key above 32 bits. Cut to 32 bits it would fall to about 1000 and sort
    // between ticks 0 and 5, where here it must follow 20000000. Tick -1 comes first and -2 last,
    // because the wrap starts between them.
    for (int tick : {20'000'000, 5, -2, 0, -1, 21'474'840, 19'999'999}) Notes().Attach(world.Make({.tick = tick}));
    EXPECT_THAT(Ticks(Notes()), ElementsAre(-1, 0, 5, 19'999'999, 20'000'000, 21'474'840, -2));
}

// An object goes in behind those that already have its key, so the list shows the order of the
// Attach calls, 2, 3, 1, and not the order in which the objects were made.
TEST_F(NoteListTest, EqualKeysKeepTheOrderOfAttaching) {
    auto a = world.Make({.tick = 4, .value = 1}), b = world.Make({.tick = 4, .value = 2});
    auto c = world.Make({.tick = 4, .value = 3});
    Notes().Attach(b);
    Notes().Attach(c);
    Notes().Attach(a);
    std::vector<int> values;
    for (const auto& [key, entry] : Notes()) values.push_back(std::dynamic_pointer_cast<TestObject>(entry)->GetValue());
    EXPECT_THAT(values, ElementsAre(2, 3, 1));
}

// Auto Layout files every beam under one key: the ranks of such a long run, which undo records
// and restores, follow the list as its entries go, come back at a rank and come anew.
TEST_F(NoteListTest, RanksOfALongRunOfOneKeyFollowTheList) {
    // Each object's value is also its index here, so a value names the object for as long as the
    // test runs. The expected vector is a plain model of the run and gets every change the list
    // gets.
    std::vector<std::shared_ptr<TestObject>> objects;
    std::vector<int> expected;
    // Entries of other keys on both sides: a rank counts only the run's own.
    Notes().Attach(world.Make({.tick = 6, .value = 1001}));
    for (int value = 0; value < 100; ++value) {
        objects.push_back(world.Make({.tick = 7, .value = value}));
        Notes().Attach(objects.back());
        expected.push_back(value);
    }
    Notes().Attach(world.Make({.tick = 8, .value = 1000}));
    // The number of values collected so far is the rank the next entry must have. Entries valued
    // 1000 or more belong to the neighbouring keys and are passed over without being counted.
    const auto expectRanks = [&] {
        std::vector<int> values;
        for (const auto& [key, entry] : Notes()) {
            const int value = std::dynamic_pointer_cast<TestObject>(entry)->GetValue();
            if (value >= 1000) continue;
            EXPECT_EQ(Notes().RankOf(entry), static_cast<int>(values.size())) << value;
            values.push_back(value);
        }
        EXPECT_EQ(values, expected);
    };
    expectRanks();
    // Takes one from the front, one from the middle and one from the end of the run.
    for (const int gone : {0, 50, 99}) {
        ASSERT_EQ(Notes().Detach(objects[static_cast<std::size_t>(gone)], 1), 1);
        std::erase(expected, gone);
    }
    expectRanks();
    // To the front, into the middle, and past the end (to the end).
    for (const auto& [value, rank] : {std::pair{10, 0}, std::pair{20, 60}, std::pair{30, 500}}) {
        // The rank counts places with the moved object already taken out, which is why the model
        // erases first and inserts after. A rank past the end means the end: with 96 others left,
        // 500 becomes 96.
        Notes().MoveToRank(objects[static_cast<std::size_t>(value)], rank);
        std::erase(expected, value);
        expected.insert(expected.begin() + std::min<std::ptrdiff_t>(rank, std::ssize(expected)), value);
    }
    expectRanks();
    // Attaching again does not bring back the old place. The object goes to the end of its run,
    // still ahead of the entry at tick 8.
    Notes().Attach(objects[50]);
    expected.push_back(50);
    expectRanks();
    // This object was detached above and not put back, and -1 is the answer for an object the list
    // does not hold.
    EXPECT_EQ(Notes().RankOf(objects[0]), -1);
}

// Loads attach each track in rising order over the tracks before it; the list must come out
// as if every object were filed by key alone, equal keys in the order of attaching, also
// when the object attached last is detached or the walk from it is long.
TEST_F(NoteListTest, InterleavedRunsOfAttachingKeepKeyAndAttachOrder) {
    std::vector<std::shared_ptr<TestObject>> attached;
    std::uint32_t state = 7;
    // A fixed seed makes each run of the test use the same sequence, so a failure can be repeated.
    // The multiplication is meant to wrap at 32 bits, and the shift drops the low bits, which vary
    // least in such a generator.
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    int value = 0;
    for (int track = 0; track < 6; ++track) {
        // A step can be 0, which puts several objects at one tick and so makes equal keys.
        for (int tick = next(3); tick < 400; tick += next(4)) {
            // The last track squeezes 400 ticks into 0 to 7. Its objects pile up on a few keys and
            // land far in front of the objects the earlier tracks left at the end of the list.
            auto object = world.Make({.tick = track == 5 ? tick / 50 : tick, .value = value++});
            Notes().Attach(object);
            attached.push_back(object);
            // A note ends after the events inside it, so it is attached out of order.
            if (next(5) == 0) {
                auto earlier = world.Make({.tick = std::max(0, tick - next(20)), .value = value++});
                Notes().Attach(earlier);
                attached.push_back(earlier);
            }
            // Now and then the object attached last is taken out again, so the next Attach cannot
            // start from it.
            if (next(40) == 0) {
                ASSERT_EQ(Notes().Detach(attached.back(), 1), 1);
                attached.pop_back();
            }
        }
    }
    // The model is sorted by the same key as the list. The sort has to be stable, because equal
    // keys must stay in the order of attaching; a plain sort could swap them and fail a correct
    // list.
    std::stable_sort(attached.begin(), attached.end(),
                     [](const auto& a, const auto& b) { return a->GetSortKey() < b->GetSortKey(); });
    std::vector<int> expected, listed;
    for (const auto& object : attached) expected.push_back(object->GetValue());
    for (const auto& [key, entry] : Notes()) listed.push_back(std::dynamic_pointer_cast<TestObject>(entry)->GetValue());
    EXPECT_EQ(listed, expected);
}

// A load prepares each track's objects as it makes them and files the tracks together; the
// list, the ids and the notices must come out as attaching each object at once leaves them,
// also over objects listed before, equal keys, long walks and a run far out of order.
TEST(NoteListRunsTest, PreparedRunsFileAsAttachingOneByOne) {
    // The same objects go into two worlds, one by one in the first and as prepared runs in the
    // second. Each world needs objects of its own, so the data is kept as plain tick and value
    // pairs and the objects are made from it twice.
    struct Made {
        int tick, value;
    };
    std::uint32_t state = 11;
    auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    std::vector<Made> listed, made;
    std::vector<std::size_t> runStarts;
    int value = 0;
    // The step is at least 1, so the objects listed beforehand stand at different ticks, with room
    // between them for the runs.
    for (int tick = 0; tick < 300; tick += 1 + next(60)) listed.push_back({tick, value++});
    for (int track = 0; track < 7; ++track) {
        runStarts.push_back(made.size());
        for (int tick = next(3); tick < 400; tick += next(3)) {
            // The last track comes backwards; the others now and then attach a note late.
            const int at = track == 6 ? 400 - tick : next(6) == 0 ? std::max(0, tick - next(30)) : tick;
            made.push_back({at, value++});
        }
    }
    // The closing entry lets a run be read as the stretch from one start to the next, without a
    // special case for the last track.
    runStarts.push_back(made.size());

    ModelWorld one, runs;
    for (const auto& m : listed) {
        one.song->GetNoteList()->Attach(one.Make({.tick = m.tick, .value = m.value}));
        runs.song->GetNoteList()->Attach(runs.Make({.tick = m.tick, .value = m.value}));
    }
    // Ids come from one counter for all lists of both worlds, so the two sides cannot get equal
    // numbers. The counter is noted right before each batch, and ids are compared by their
    // distance from it.
    const int firstOne = zt::CurrentObjectId();
    for (const auto& m : made) one.song->GetNoteList()->Attach(one.Make({.tick = m.tick, .value = m.value}));
    const int firstRuns = zt::CurrentObjectId();
    // One run for each track. The starts hold one entry more than there are tracks, hence the
    // subtraction.
    std::vector<NoteList::Run> prepared(runStarts.size() - 1);
    for (std::size_t r = 0; r + 1 < runStarts.size(); ++r)
        for (std::size_t i = runStarts[r]; i < runStarts[r + 1]; ++i)
            prepared[r].push_back(
                runs.song->GetNoteList()->Prepare(runs.Make({.tick = made[i].tick, .value = made[i].value})));
    runs.song->GetNoteList()->AttachRuns(prepared);

    // Value and id (counted from the first new one) of each entry, in list order.
    auto listing = [](const NoteList& list, int firstId) {
        // Objects listed before the batch have ids up to the noted one and are entered as 0. Had
        // the batch started at 500, the entry with id 503 would count as 3 in either world.
        std::vector<std::pair<int, int>> entries;
        for (const auto& [key, entry] : list)
            entries.emplace_back(std::dynamic_pointer_cast<TestObject>(entry)->GetValue(),
                                 entry->GetId() > firstId ? entry->GetId() - firstId : 0);
        return entries;
    };
    EXPECT_EQ(listing(*runs.song->GetNoteList(), firstRuns), listing(*one.song->GetNoteList(), firstOne));
    // The loop indexes both records together, so unequal lengths have to stop the test first.
    ASSERT_EQ(runs.notifier.actions.size(), one.notifier.actions.size());
    for (std::size_t i = 0; i < one.notifier.actions.size(); ++i) {
        EXPECT_EQ(runs.notifier.actions[i].action, zt::ActionType::Added);
        // Notices are compared by position, so filing the runs together must announce the objects
        // in the order of attaching one by one, not in list order.
        EXPECT_EQ(std::dynamic_pointer_cast<const TestObject>(runs.notifier.actions[i].object)->GetValue(),
                  std::dynamic_pointer_cast<const TestObject>(one.notifier.actions[i].object)->GetValue());
    }
}

// The return value tells whether an id was given out: the new id for an object without one, 0 for
// an object that keeps its own. Keeping it matters when an object returns to the list, since
// look-ups by id must still reach it.
TEST_F(NoteListTest, AttachGivesTheNextIdOnlyToObjectsWithout) {
    auto fresh = world.Make({});
    auto known = world.Make({});
    known->SetId(12345);
    const int before = zt::CurrentObjectId();
    EXPECT_EQ(Notes().Attach(fresh), before + 1);
    EXPECT_EQ(fresh->GetId(), before + 1);
    EXPECT_EQ(Notes().Attach(known), 0);
    EXPECT_EQ(known->GetId(), 12345);
    // One counter for every list.
    EXPECT_EQ(world.song->GetGlobalList()->Attach(world.Make({.listType = 4})), before + 2);
}

TEST_F(NoteListTest, AttachAnnouncesBeforeRecording) {
    auto note = world.Make({});
    std::vector<int> recordsAtNotice;
    // The listener notes how many undo records exist when a notice arrives. It sees 0 at the Added
    // notice and 1 at the Removed one, the one being the record of the Attach, so in both calls
    // the notice goes out before the record is written.
    world.notifier.ConnectAction([&](zt::ActionType, std::shared_ptr<const zt::IPersistable>) {
        recordsAtNotice.push_back(world.Store().GetUndoCount());
    });
    Notes().Attach(note);
    Notes().Detach(note, 2);
    ASSERT_EQ(world.notifier.actions.size(), 2u);
    EXPECT_EQ(world.notifier.actions[0].action, zt::ActionType::Added);
    EXPECT_EQ(world.notifier.actions[1].action, zt::ActionType::Removed);
    EXPECT_EQ(world.notifier.actions[1].object, note);
    EXPECT_THAT(recordsAtNotice, ElementsAre(0, 1));
    EXPECT_THAT(ViewRecords(world.Store().GetUndoList()),
                ElementsAre(std::make_pair(UndoKind::Added, ""), std::make_pair(UndoKind::Removed, "")));
}

TEST_F(NoteListTest, AttachRecordsNothingForAnObjectAlreadyInTheOperationOrWithRecordingOff) {
    auto changed = world.Make({});
    // The id has to be set before the value changes, since an object without one takes no snapshot
    // and would not enter the operation.
    changed->SetId(500);
    world.manager.NextOperationNumber();
    changed->SetValue(3);  // its snapshot puts it in the current operation
    const int records = world.Store().GetUndoCount();
    Notes().Attach(changed);
    world.manager.Enable(false);
    Notes().Attach(world.Make({}));
    world.manager.Enable(true);
    // This switch belongs to the one list, while the manager's Enable above turns recording off
    // for all who use that manager. Either is enough to keep Attach from recording, and the
    // objects are listed all the same.
    Notes().SetUndoFlag(false);
    Notes().Attach(world.Make({}));
    EXPECT_EQ(world.Store().GetUndoCount(), records);
    EXPECT_EQ(Notes().size(), 3);
}

TEST_F(NoteListTest, MergeChangesTheListedObjectInPlaceWithOneSnapshot) {
    auto stave = MakeStaveToken();
    auto& globals = *world.song->GetGlobalList();
    auto listed = world.Make({.tick = 0, .objectType = 2, .listType = 4, .value = 4, .stave = stave});
    // A global of another type stands at the same tick and was attached first, so a match by tick
    // alone would pick the wrong object.
    globals.Attach(world.Make({.tick = 0, .objectType = 5, .listType = 4}));
    globals.Attach(listed);
    // The merge gets an operation of its own. The listed object can then take a snapshot, and the
    // Undo at the end takes back the merge without touching the attaching.
    world.song->StartNewOperation("Merge");
    world.notifier.actions.clear();
    const int records = world.Store().GetUndoCount();

    auto incoming = world.Make({.tick = 0, .objectType = 2, .listType = 4, .value = 8, .stave = stave});
    incoming->SetOffset(30);
    // Add answers with the object that is in the list afterwards, which after a merge is the
    // listed one. Callers must go on with the result: the incoming object has lent its values and
    // taken over the id, but it is not listed.
    EXPECT_EQ(globals.Add(incoming, 2), listed);
    EXPECT_EQ(globals.size(), 2);
    EXPECT_EQ(listed->GetValue(), 8);
    EXPECT_EQ(listed->GetXOffset(), 30);
    EXPECT_EQ(incoming->GetId(), listed->GetId());
    EXPECT_EQ(world.Store().GetUndoCount(), records + 1);
    EXPECT_EQ(world.Store().GetUndoList().back().GetKind(), UndoKind::Changed);
    for (const auto& record : world.notifier.actions) EXPECT_NE(record.action, zt::ActionType::Added);

    world.song->Undo();
    EXPECT_EQ(listed->GetValue(), 4);
    EXPECT_EQ(listed->GetXOffset(), 0);
}

TEST_F(NoteListTest, MergeAttachesWhenTickTypeOrStaveDiffer) {
    auto stave = MakeStaveToken();
    auto otherStave = MakeStaveToken();
    auto& globals = *world.song->GetGlobalList();
    globals.Attach(world.Make({.tick = 0, .objectType = 2, .listType = 4, .stave = stave}));
    // Each row differs from the listed object in one thing: the tick, the type, the stave, or
    // having no stave at all. One such difference is enough to attach, so 1 + 4 objects are listed
    // at the end.
    const TestObject::Fields others[] = {
        {.tick = 1, .objectType = 2, .listType = 4, .stave = stave},
        {.tick = 0, .objectType = 5, .listType = 4, .stave = stave},
        {.tick = 0, .objectType = 2, .listType = 4, .stave = otherStave},
        {.tick = 0, .objectType = 2, .listType = 4},
    };
    for (const auto& fields : others) {
        auto object = world.Make(fields);
        EXPECT_EQ(globals.Add(object, 2), object);
    }
    EXPECT_EQ(globals.size(), 5);
}

TEST_F(NoteListTest, AddOfAnObjectThatIsNotANotationObjectDoesNothing) {
    class Bare : public zt::IPersistable {
    public:
        // List type 1 is the one the kinds table gives to Note, so the object is turned away for
        // its class and not for its list type. Add answers nullptr in both modes and leaves the
        // list empty.
        int GetListType() const override { return 1; }
        int GetKind() const override { return 0; }
        int GetObjectType() const override { return 0; }
        std::string GetClassName() const override { return "Bare"; }
        zt::SortKey GetSortKey() const override { return 0; }
        bool IsSameObject(const IPersistable&) const override { return false; }
        int GetId() const override { return 0; }
        void SetId(int) override {}
        int GetUndoOperation() const override { return -1; }
        void NotifyRemoved() override {}
        void Dump(std::ostream&) const override {}
        bool IsInUndoOperation(int) const override { return false; }
    };
    for (int mode : {0, 2}) EXPECT_EQ(Notes().Add(std::make_shared<Bare>(), mode), nullptr);
    EXPECT_TRUE(Notes().empty());
}

TEST_F(NoteListTest, DetachFindsAnObjectWhoseKeyOrIdChangedAndReportsAbsentOnes) {
    auto moved = world.Make({.tick = 10});
    auto renamed = world.Make({.tick = 40});
    Notes().Attach(world.Make({.tick = 0}));
    Notes().Attach(moved);
    Notes().Attach(world.Make({.tick = 30}));
    Notes().Attach(renamed);
    // The tick changes without refiling, so the list still holds the object under the key of tick
    // 10 while the object itself now answers with the key of tick 20. The id of the other object
    // is changed behind the list's back in the same way.
    moved->ChangeTickInPlace(20);
    renamed->SetId(renamed->GetId() + 1000);

    // Has the tick the moved object now claims, but was never attached. Contains and Detach must
    // go by the object itself, not by a matching key, and 0 reports that nothing was taken out.
    auto stray = world.Make({.tick = 20});
    EXPECT_FALSE(Notes().Contains(stray));
    EXPECT_EQ(Notes().Detach(stray, 2), 0);

    for (const auto& object : {moved, renamed}) {
        EXPECT_TRUE(Notes().Contains(object));
        EXPECT_EQ(Notes().Detach(object, 2), 1);
        EXPECT_FALSE(Notes().Contains(object));
    }
    EXPECT_THAT(Ticks(Notes()), ElementsAre(0, 30));
}

// Beams all share one key: each is found among the others, which keep their order.
TEST_F(NoteListTest, DetachAmongEqualKeysTakesOutThatOneAlone) {
    std::vector<std::shared_ptr<TestObject>> objects;
    for (int value = 1; value <= 5; ++value) {
        objects.push_back(world.Make({.tick = 4, .value = value}));
        Notes().Attach(objects.back());
    }
    // Indexes 1 and 3 hold the values 2 and 4. The second try at index 3 finds its key still in
    // use by others but must answer 0 and take none of them.
    EXPECT_EQ(Notes().Detach(objects[1], 2), 1);
    EXPECT_EQ(Notes().Detach(objects[3], 2), 1);
    EXPECT_EQ(Notes().Detach(objects[3], 2), 0);
    std::vector<int> values;
    for (const auto& [key, entry] : Notes()) values.push_back(std::dynamic_pointer_cast<TestObject>(entry)->GetValue());
    EXPECT_THAT(values, ElementsAre(1, 3, 5));
}

TEST_F(NoteListTest, DetachWithoutDeleteWhileRecordingWarnsAndStillRecords) {
    // Has to exist before the Detach below, as it collects the message that would otherwise be
    // shown to the user.
    RecordingUserDialogs boxes;
    auto note = world.Make({});
    Notes().Attach(note);
    // Mode 0 with recording on shows a message but does not refuse: the object leaves the list, 1
    // is returned and a Removed record is written.
    EXPECT_EQ(Notes().Detach(note, 0), 1);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].kind, UserRequest::Kind::Message);
    EXPECT_EQ(boxes.Requests()[0].text, "Attempt to detach - noDelete with undo on.");
    EXPECT_EQ(boxes.Requests()[0].style, static_cast<UINT>(MB_OK));
    EXPECT_FALSE(Notes().Contains(note));
    EXPECT_EQ(world.Store().GetUndoList().back().GetKind(), UndoKind::Removed);

    // The undoable mode, and any detach with recording off, is silent.
    Notes().Attach(note);
    EXPECT_EQ(Notes().Detach(note, 2), 1);
    Notes().Attach(note);
    world.manager.Enable(false);
    EXPECT_EQ(Notes().Detach(note, 0), 1);
    world.manager.Enable(true);
    // The collector has run since the start of the test, so a count still at 1 means the two later
    // detaches added no message.
    EXPECT_EQ(boxes.Requests().size(), 1u);
}

TEST_F(NoteListTest, SearchesWalkInKeyOrderFromEitherEnd) {
    // Ticks 10 to 40 get the values 1, 0, 1, 0. The same condition therefore matches at 10 from
    // the front and at 30 from the back.
    for (int value : {1, 2, 3, 4}) Notes().Attach(world.Make({.tick = value * 10, .value = value % 2}));
    auto isOdd = [](const NoteList::Entry& entry) {
        return std::dynamic_pointer_cast<TestObject>(entry)->GetValue() == 1;
    };
    auto tickOf = [](const NoteList::Entry& entry) {
        return std::dynamic_pointer_cast<MusicObjectImpl>(entry)->GetTick();
    };
    EXPECT_EQ(tickOf(Notes().FindIf(isOdd)), 10);
    EXPECT_EQ(tickOf(Notes().FindLastIf(isOdd)), 30);
    EXPECT_EQ(Notes().FindIf([](const NoteList::Entry&) { return false; }), nullptr);
    EXPECT_EQ(Notes().FindLastIf([](const NoteList::Entry&) { return false; }), nullptr);
}

// The look-ups by key must answer what a walk of the whole list answers: the first entry in
// list order, over every stave step a tick's objects can have, also where keys wrap past zero.
TEST_F(NoteListTest, LookupsAtATickAnswerAsAWalkOfTheList) {
    // The lowest and highest 16-bit tones move a key by far more than the 200 that lie between
    // ticks, so the keys of different ticks interleave. Tone 32767 at tick 0 gives 33067, while
    // tone -32768 at tick 164 gives 332. Tick 163 with the lowest tone gives 132, but tick 1 gives
    // a negative sum and wraps. A search at one tick has to allow for all of this.
    constexpr int low = std::numeric_limits<std::int16_t>::min();
    constexpr int high = std::numeric_limits<std::int16_t>::max();
    const struct {
        int tick, tone;
    } placed[] = {{0, -1},     {0, low},  {0, high},      {1, low},         {-1, high},
                  {-1, 0},     {-2, low}, {-2, high},     {163, low},       {164, low},
                  {164, high}, {165, 0},  {2'000'000, 7}, {2'000'000, low}, {1'999'999, high}};
    int value = 0;
    for (const auto& at : placed) {
        Notes().Attach(world.Make({.tick = at.tick, .tone = at.tone, .value = value++}));
        // A second object at the same place, of type 2, makes the condition choose between equal
        // keys.
        Notes().Attach(world.Make({.tick = at.tick, .tone = at.tone, .objectType = 2, .value = value++}));
    }
    const auto tickOf = [](const NoteList::Entry& entry) {
        return std::dynamic_pointer_cast<MusicObjectImpl>(entry)->GetTick();
    };
    for (const auto& at : placed) {
        for (const int type : {15, 2}) {
            // The condition tests the tick itself, because it is also handed to FindIf, which is
            // given no tick.
            const auto wanted = [&](const NoteList::Entry& entry) {
                return tickOf(entry) == at.tick && entry->GetObjectType() == type;
            };
            const auto found = Notes().FindAtTick(at.tick, wanted);
            // Without this check two empty results would compare equal below and pass as
            // agreement.
            ASSERT_NE(found, nullptr) << at.tick << "," << at.tone;
            EXPECT_EQ(found, Notes().FindIf(wanted)) << at.tick << "," << at.tone;
        }
    }
    EXPECT_EQ(Notes().FindAtTick(7, [&](const NoteList::Entry& entry) { return tickOf(entry) == 7; }), nullptr);
}

TEST_F(NoteListTest, FindByIdAnswersTheListedObjectUntilItGoes) {
    std::vector<std::shared_ptr<TestObject>> objects;
    for (int tick : {30, 10, 20, 10}) {
        objects.push_back(world.Make({.tick = tick}));
        Notes().Attach(objects.back());
    }
    for (const auto& object : objects) EXPECT_EQ(Notes().FindById(object->GetId()), object);
    EXPECT_EQ(Notes().FindById(0), nullptr);
    EXPECT_EQ(Notes().FindById(objects.back()->GetId() + 1000), nullptr);

    // Another object stands at the same tick 10. It must still be found by its id after this one
    // has gone.
    Notes().Detach(objects[1], 2);
    EXPECT_EQ(Notes().FindById(objects[1]->GetId()), nullptr);
    EXPECT_EQ(Notes().FindById(objects[3]->GetId()), objects[3]);

    // Objects sharing an id (a damaged file): the first in list order, as a walk finds it.
    auto later = world.Make({.tick = 10});
    auto earlier = world.Make({.tick = 5});
    // Three objects now share one id, at ticks 30, 10 and 5. The one at 5 is found first, although
    // it was attached last. When it goes, the one at 10 takes its place, still ahead of the one at
    // 30.
    later->SetId(objects[0]->GetId());
    earlier->SetId(objects[0]->GetId());
    Notes().Attach(later);
    Notes().Attach(earlier);
    EXPECT_EQ(Notes().FindById(objects[0]->GetId()), earlier);
    Notes().Detach(earlier, 2);
    EXPECT_EQ(Notes().FindById(objects[0]->GetId()), later);
}

TEST_F(NoteListTest, CountOfTypeFiltersByTheVeryStaveAndTrack) {
    auto stave = MakeStaveToken();
    auto track = MakeTrackToken();
    Notes().Attach(world.Make({.objectType = 15, .stave = stave, .track = track}));
    Notes().Attach(world.Make({.objectType = 15, .stave = stave}));
    Notes().Attach(world.Make({.objectType = 15, .track = track}));
    Notes().Attach(world.Make({.objectType = 6, .stave = stave, .track = track}));
    // A null stave or track means no filter, so the first row counts all three objects of type 15.
    // The last row asks for a new stave that no object stands on, which is a filter that matches
    // none, and gives 0.
    struct Case {
        std::shared_ptr<Stave> stave;
        std::shared_ptr<Track> track;
        int count;
    } cases[] = {{nullptr, nullptr, 3},
                 {stave, nullptr, 2},
                 {nullptr, track, 2},
                 {stave, track, 1},
                 {MakeStaveToken(), nullptr, 0}};
    for (const auto& c : cases) EXPECT_EQ(Notes().CountOfType(15, c.stave, c.track), c.count);
}

// An ornament as the list sees it: object type 14 with a glyph code.
class GlyphObject : public TestObject, public zt::IGlyphObject {
public:
    // The stave is a weak reference, so an object made with an empty one stands on no stave.
    GlyphObject(ModelWorld& world, int glyph, std::weak_ptr<Stave> stave)
        : TestObject(world.song, &world.notifier, &world.manager, {.objectType = 14, .stave = stave}), m_glyph(glyph) {}
    int GetGlyphCode() const override { return m_glyph; }

private:
    int m_glyph;
};

TEST_F(NoteListTest, RestsAndOtherOrnamentsAreCountedApartByGlyph) {
    auto stave = MakeStaveToken();
    for (const int glyph : {112, 113, 126, 127, 160})
        Notes().Attach(std::make_shared<GlyphObject>(world, glyph, stave));
    Notes().Attach(std::make_shared<GlyphObject>(world, 120, std::weak_ptr<Stave>{}));
    Notes().Attach(world.Make({.objectType = 14}));  // tells no glyph: not a rest
    Notes().Attach(world.Make({.objectType = 15}));
    // Type 74 counts the glyphs 113, 126 and 120. Type 75 takes the remaining ornaments: 112, 127,
    // 160 and the object without a glyph. Each ornament falls under one of the two, so 3 + 4 gives
    // the 7 of type 14. With the stave given, the last two ornaments attached drop out, one from
    // each count.
    EXPECT_EQ(Notes().CountOfType(74, nullptr, nullptr), 3) << "113 to 126, both ends included";
    EXPECT_EQ(Notes().CountOfType(75, nullptr, nullptr), 4);
    EXPECT_EQ(Notes().CountOfType(74, stave, nullptr), 2);
    EXPECT_EQ(Notes().CountOfType(75, stave, nullptr), 3);
    EXPECT_EQ(Notes().CountOfType(14, nullptr, nullptr), 7) << "type 14 itself counts every ornament";
}

// An empty list answers 0 for both times, which a caller cannot tell from an object at tick 0. The
// objects here have no duration, so the last end time is simply the highest tick, 99.
TEST_F(NoteListTest, TimesOfTheList) {
    EXPECT_EQ(Notes().GetLastEndTime(), 0);
    EXPECT_EQ(Notes().GetFirstTime(), 0);
    for (int tick : {40, 12, 99}) Notes().Attach(world.Make({.tick = tick}));
    EXPECT_EQ(Notes().GetLastEndTime(), 99);
    EXPECT_EQ(Notes().GetFirstTime(), 12);
}

// The list skips its walk when no object is selected anywhere, so every way an object
// comes to be selected must count: here it is the only selected object when its list goes.
TEST_F(NoteListTest, DestroyingAListDeselectsItsSelectedObjects) {
    using Object = std::shared_ptr<TestObject>;
    // Each entry makes an object that comes back selected while nothing else is. Helper objects
    // are deselected before the function returns; otherwise their marks would keep the count up
    // and the list would walk for their sake.
    const std::pair<const char*, std::function<Object()>> ways[] = {
        {"marked",
         [&] {
             auto object = world.Make({});
             object->MarkSelected();
             return object;
         }},
        {"copied from a selected one",
         [&] {
             auto original = world.Make({});
             original->MarkSelected();
             // The copy takes the mark over without MarkSelected being called, so copying has to
             // count it too.
             auto copy = std::make_shared<TestObject>(*original);
             original->MarkDeselected();
             return copy;
         }},
        {"restored from a selected snapshot",
         [&] {
             auto snapshot = world.Make({});
             snapshot->MarkSelected();
             auto object = world.Make({});
             // Restoring sets the mark along with the other base data, again without a call to
             // MarkSelected.
             object->RestoreBaseUndoData(*snapshot);
             snapshot->MarkDeselected();
             return object;
         }},
    };
    for (const auto& [way, make] : ways) {
        // A mark left over from the case before would make the list walk in any case, and this way
        // of becoming selected would go untested.
        ASSERT_FALSE(MusicObjectImpl::AnySelected()) << "a selected object outlived its case";
        Object selected = make();
        ASSERT_TRUE(selected->IsSelected()) << way;
        {
            // The list ends with this scope while the test still holds the object, so its mark can
            // be read after the list has gone.
            auto list = CreateNoteList(zt::ModelServices{nullptr, {}, &world.notifier, &world.manager});
            list->Attach(selected);
        }
        EXPECT_FALSE(selected->IsSelected()) << way;
    }
}

// Operations made one by one, with the song's lists after each: undoing and then redoing them
// all must pass through those very lists again.
class UndoWalk {
public:
    // The lists are dumped at once, so state 0 is how they stood before the first step. Edits made
    // between this and a Step outside the walk would not be in any state.
    explicit UndoWalk(ModelWorld& world) : m_world(world), m_states{world.song->DumpLists()} {}
    void Step(const std::string& name, const std::function<void()>& edit) {
        // A new operation for each step makes one Undo take back the whole edit and nothing of the
        // step before.
        m_world.song->StartNewOperation(name);
        edit();
        m_states.push_back(m_world.song->DumpLists());
    }
    void ExpectUndoAndRedoToEveryState() {
        // With three steps there are states 0 to 3. The lists already stand at 3, so undoing is
        // compared with 2, 1 and 0, and redoing with 1, 2 and 3. The index is signed because the
        // loop ends when it falls below 0.
        for (int i = static_cast<int>(m_states.size()) - 2; i >= 0; --i) {
            m_world.song->Undo();
            EXPECT_EQ(m_world.song->DumpLists(), m_states[i]) << "after undoing to state " << i;
        }
        for (std::size_t i = 1; i < m_states.size(); ++i) {
            m_world.song->Redo();
            EXPECT_EQ(m_world.song->DumpLists(), m_states[i]) << "after redoing to state " << i;
        }
    }

private:
    // The world is referred to, not owned, and must outlive the walk.
    ModelWorld& m_world;
    std::vector<std::string> m_states;
};

// Objects of one key (one tick, one stave step) taken out or moved together in one operation
// come back in the order they stood in, however the steps interleave: undo reverts the newest
// record first, so without their places each would come back behind the others.
TEST_F(NoteListTest, UndoAndRedoKeepTheOrderOfObjectsThatShareAKey) {
    std::vector<std::shared_ptr<TestObject>> same;
    for (int i = 0; i < 4; ++i) same.push_back(world.Make({.tick = 240, .tone = 30, .value = i}));
    auto other = world.Make({.tick = 480, .tone = 30, .value = 9});
    world.song->StartNewOperation("Add Notes");
    for (auto& note : same) note->AddToSongList(0);
    other->AddToSongList(0);
    world.song->StartNewOperation("Can't Undo");

    UndoWalk walk(world);
    auto step = [&](const std::string& name, const std::function<void()>& edit) { walk.Step(name, edit); };
    // Leaves 1, 3 under the key. Undo brings 2 back first and then 0; at their recorded ranks the
    // list becomes 1, 2, 3 and then 0, 1, 2, 3. Put behind the others instead, they would give 1,
    // 3, 2, 0.
    step("Delete", [&] {
        same[0]->RemoveFromSongList(2);
        same[2]->RemoveFromSongList(2);
    });
    step("Quantise", [&] {  // both move onto a key that holds another object already
        same[1]->SetTick(480);
        same[3]->SetTick(480);
    });
    // The notes return in the opposite order from the one they left in, and the note from tick 480
    // joins them. The key now holds an order it never had before, which redo has to reproduce as
    // well.
    step("Back", [&] {
        same[3]->SetTick(240);
        same[1]->SetTick(240);
        other->SetTick(240);
    });
    walk.ExpectUndoAndRedoToEveryState();
}

// Mixed operations over two lists, each undone and redone back to the very same state.
TEST_F(NoteListTest, UndoAndRedoOfMixedOperationsRestoreTheListsExactly) {
    auto stave = MakeStaveToken();
    auto& globals = *world.song->GetGlobalList();
    std::vector<std::shared_ptr<TestObject>> notes;
    for (int i = 0; i < 5; ++i)
        notes.push_back(world.Make({.tick = i * 120, .tone = 30 + i, .value = i, .stave = stave}));
    auto tempo = world.Make({.tick = 0, .objectType = 5, .listType = 4, .value = 120});
    // Nothing is listed yet, so unlike in the test above the adding of the objects is itself a
    // step that is undone and redone.
    world.song->StartNewOperation("Can't Undo");

    UndoWalk walk(world);
    auto step = [&](const std::string& name, const std::function<void()>& edit) { walk.Step(name, edit); };
    step("Add Notes", [&] {
        for (auto& note : notes) note->AddToSongList(0);
        tempo->AddToSongList(0);
    });
    // One note changes its value, its place in the list and its value again within one operation.
    // Undo must bring back value 1 at tick 120, not the 50 in between.
    step("Edit", [&] {
        notes[1]->SetValue(50);
        notes[1]->SetTick(600);  // moves it past the others
        notes[1]->SetValue(51);
        tempo->SetValue(90);
    });
    step("Delete", [&] {
        notes[2]->RemoveFromSongList(2);
        notes[0]->SetOffset(-7);
    });
    step("Merge Tempo", [&] {
        // Same tick and type as the listed tempo and likewise without a stave, so it merges and
        // adds no entry.
        auto incoming = world.Make({.tick = 0, .objectType = 5, .listType = 4, .value = 60});
        globals.Add(incoming, 2);
        world.Make({.tick = 240, .objectType = 5, .listType = 4, .value = 200})->AddToSongList(2);
    });
    step("Move And Remove", [&] {
        // Tick -1 is the lowest that does not wrap: with tone 33 the key is -200 + 33 + 300 = 133,
        // ahead of the other notes.
        notes[3]->SetTick(-1);
        // Changed and then removed in one operation, so undo has to list the note again and also
        // give it back the value 4.
        notes[4]->SetValue(99);
        notes[4]->RemoveFromSongList(2);
        // This note was deleted two steps earlier and is now listed again as the same object, id
        // included, so its history runs over several operations.
        notes[2]->AddToSongList(0);
    });
    // Two globals mean that one tempo was merged and one added. It is checked before the walk,
    // because undoing changes the count.
    ASSERT_EQ(globals.size(), 2);

    walk.ExpectUndoAndRedoToEveryState();
}

}  // namespace
