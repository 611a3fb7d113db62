// The notation object base: identity, order, snapshots, marks, the kinds table and the
// song lock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <sstream>

#include "song/objectkinds.h"
#include "support/log_capture.h"
#include "support/model_fakes.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// Checks how a notation object behaves by itself and towards its song. Objects come from a
// ModelWorld, get changed, and the effects are read back from the object, from the undo store and
// from the notifier's record of actions. An object without an id takes no snapshots, so the
// snapshot test attaches its note first and then moves on to a new operation number. Whether
// anything is selected is asked of the class, not of one song, so marks must be counted off when
// objects go. The kinds table at the end is plain data and is checked without a world.
class MusicObjectImplTest : public ::testing::Test {
protected:
    ModelWorld world;
};

// Identity goes by id. Two objects without one both answer 0 and pass as the same, until Attach
// gives the first an id of its own. The undo copy carries the id along, so a snapshot still counts
// as the same object. An undo operation of -1 stands for no snapshot taken.
TEST_F(MusicObjectImplTest, ANewObjectHasNoIdAndNoSnapshot) {
    auto a = world.Make({}), b = world.Make({});
    EXPECT_EQ(a->GetId(), 0);
    EXPECT_EQ(a->GetUndoOperation(), -1);
    EXPECT_TRUE(a->IsInUndoOperation(-1));
    EXPECT_TRUE(a->IsSameObject(*b)) << "unattached objects share id 0";
    world.song->GetNoteList()->Attach(a);
    EXPECT_FALSE(a->IsSameObject(*b));
    EXPECT_TRUE(a->IsSameObject(*std::dynamic_pointer_cast<zt::IPersistable>(a->CreateUndoCopy())));
}

// The position compared is tick plus play offset: 10 with -4 and 6 with 0 both give 6, and the
// type decides. With position and type equal the answer is false in both directions, as a strict
// order needs.
TEST_F(MusicObjectImplTest, IsBeforeComparesSoundingPositionThenStoredType) {
    struct Case {
        int tick, offset, type;
        int otherTick, otherOffset, otherType;
        bool before;
    } cases[] = {
        {10, -5, 15, 6, 0, 15, true},                                // sounds at 5, before 6
        {6, 0, 15, 10, -5, 15, false}, {10, -4, 2, 6, 0, 15, true},  // same sounding position: the lower type first
        {0, 0, 1, 0, 0, 15, true},                                   // key signature before note
        {0, 0, 15, 0, 0, 1, false},    {0, 0, 15, 0, 0, 15, false},  // notes at one position are not ordered
        {0, 0, 2, 0, 0, 5, true},                                    // time signature before tempo
    };
    for (const auto& c : cases) {
        auto a = world.Make({.tick = c.tick, .objectType = c.type, .playStartOffset = c.offset});
        auto b = world.Make({.tick = c.otherTick, .objectType = c.otherType, .playStartOffset = c.otherOffset});
        EXPECT_EQ(a->IsBefore(*b), c.before)
            << c.tick << "+" << c.offset << " vs " << c.otherTick << "+" << c.otherOffset;
    }
}

// The last check is where null meets null: a plain pointer comparison would say yes, but the
// answer is no, so passing nullptr does not find the objects without a stave.
TEST_F(MusicObjectImplTest, IsOnStaveAnswersAsComparingItsStaveDoes) {
    const auto stave = MakeStaveToken(), other = MakeStaveToken();
    auto placed = world.Make({.stave = stave}), loose = world.Make({});
    EXPECT_TRUE(placed->IsOnStave(stave));
    EXPECT_FALSE(placed->IsOnStave(other));
    EXPECT_FALSE(placed->IsOnStave(nullptr));
    EXPECT_FALSE(loose->IsOnStave(stave));
    EXPECT_FALSE(loose->IsOnStave(nullptr)) << "no stave is none to stand on";
}

// Both objects are attached to give them different ids. Left at id 0 they would pass as the same
// object, and the second check could not tell "same" from "equal position".
TEST_F(MusicObjectImplTest, IsBeforeOrSameHoldsForTheObjectItself) {
    auto a = world.Make({.tick = 5}), b = world.Make({.tick = 5});
    world.song->GetNoteList()->Attach(a);
    world.song->GetNoteList()->Attach(b);
    EXPECT_TRUE(a->IsBeforeOrSame(*a));
    EXPECT_FALSE(a->IsBeforeOrSame(*b));
}

// The first change in an operation stores the state before it, and later changes in that operation
// add nothing. Here the snapshot holds value 2, though the note then goes to value 3 and offset 4.
TEST_F(MusicObjectImplTest, OneSnapshotPerOperationAndOnlyForListedObjectsWhileRecording) {
    auto note = world.Make({.value = 1});
    note->SetValue(2);  // not in the song yet: no snapshot
    EXPECT_TRUE(world.Store().IsUndoEmpty());

    // Attaching writes an undo record of its own, so the store is emptied before the changes are
    // counted.
    world.song->GetNoteList()->Attach(note);
    world.Store().ClearUndoList();
    note->MarkSelected();
    // A new number is needed here: an object that already belongs to the current operation records
    // nothing more.
    world.manager.NextOperationNumber();
    note->SetValue(3);
    note->SetOffset(4);
    ASSERT_EQ(world.Store().GetUndoCount(), 1);
    const auto& record = world.Store().GetUndoList().back();
    auto snapshot = std::dynamic_pointer_cast<TestObject>(record.GetSavedCopy());
    EXPECT_EQ(snapshot->GetValue(), 2);
    EXPECT_FALSE(snapshot->IsSelected()) << "snapshots are stored deselected";
    EXPECT_TRUE(note->IsSelected());
    EXPECT_EQ(note->GetUndoOperation(), world.manager.GetOperationNumber());

    // The change to 9 is made with recording off and leaves the count at 1. It does not use up the
    // operation either: the change to 10, under the same number, still gets its snapshot and
    // brings the count to 2.
    world.manager.NextOperationNumber();
    world.manager.Enable(false);
    note->SetValue(9);
    world.manager.Enable(true);
    EXPECT_EQ(world.Store().GetUndoCount(), 1);
    note->SetValue(10);
    EXPECT_EQ(world.Store().GetUndoCount(), 2);
}

// Four calls give two notices, since a call that leaves the mark as it was answers false and stays
// silent. The notice is Changed for selecting and deselecting alike.
TEST_F(MusicObjectImplTest, MarksAnswerWhetherTheyChangedAndAnnounceOnlyThen) {
    auto note = world.Make({});
    EXPECT_TRUE(note->MarkSelected());
    EXPECT_FALSE(note->MarkSelected());
    EXPECT_TRUE(note->MarkDeselected());
    EXPECT_FALSE(note->MarkDeselected());
    ASSERT_EQ(world.notifier.actions.size(), 2u);
    for (const auto& record : world.notifier.actions) {
        EXPECT_EQ(record.action, zt::ActionType::Changed);
        EXPECT_EQ(record.object, note);
    }
}

// The object stands on no track and no stave, so both restrictions drop it. They answer with
// different codes, 8 for the track and 4 for the stave, and each sends a Removed notice as
// NotifyRemoved does, which makes three.
TEST_F(MusicObjectImplTest, RemovalNoticesAndRestrictions) {
    auto note = world.Make({});
    note->NotifyRemoved();
    EXPECT_EQ(note->RestrictToTrack(MakeTrackToken(), true), 8);
    EXPECT_EQ(note->RestrictToStave(MakeStaveToken(), true), 4);
    ASSERT_EQ(world.notifier.actions.size(), 3u);
    for (const auto& record : world.notifier.actions) EXPECT_EQ(record.action, zt::ActionType::Removed);
}

TEST_F(MusicObjectImplTest, BaseAnswersOfAnObjectWithoutOverrides) {
    auto object = world.Make({.tick = 96, .tone = 12});
    EXPECT_EQ(object->GetEndTick(), 96);
    EXPECT_EQ(object->GetEndTick2(), 96);
    EXPECT_EQ(object->GetDuration(), 0);
    EXPECT_EQ(object->GetClefTick(96), -1);
    EXPECT_EQ(object->GetDisplayObjectType(), 0);
    // A tick spans 200 keys and everything is shifted up by 300, so tick 96 with tone 12 gives
    // 19200 + 12 + 300 = 19512. The unsigned factor keeps the sum in the key's own signedness.
    EXPECT_EQ(object->GetSortKey(), 96u * 200 + 12 + 300);
    EXPECT_EQ(object->GetFirstNote(), nullptr);
    EXPECT_FALSE(object->IsAnnotation());
    EXPECT_FALSE(object->AffectsLayout());
    EXPECT_TRUE(object->IsOnOneStave());
    std::ostringstream out;
    object->DumpTypeAndTick(out);
    EXPECT_EQ(out.str(), "object type 15 Tick 96\n");
    object->SetFlagBits();
    EXPECT_EQ(object->GetMarkWord() & 1, 1);
}

TEST_F(MusicObjectImplTest, DestructionAfterTheSongIsGoneOnlyLogs) {
    auto note = world.Make({});
    note->MarkSelected();
    world.notifier.actions.clear();  // the notices hold the object too
    // The object does not keep its song alive, so the song can go first. The log capture starts
    // after this, so the one record it holds comes from the note's destructor.
    world.song.reset();
    LogCapture log;
    note.reset();
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].severity, "debug");
    EXPECT_EQ(log.Records()[0].message, "musicobjectimpl 160 attempting to lock song");
}

// The worlds take turns, so the third object is made right after one for the other song. Anything
// kept from the object made last would show as a wrong song, manager or notifier on it. Dropping
// one song must orphan its own object alone.
TEST_F(MusicObjectImplTest, ObjectsMadeForTwoSongsInTurnEachKeepTheirOwnSongAndServices) {
    ModelWorld other;
    const auto a = world.Make({}), b = other.Make({}), c = world.Make({});
    EXPECT_EQ(a->GetOwnerSong(), world.song);
    EXPECT_EQ(b->GetOwnerSong(), other.song);
    EXPECT_EQ(c->GetOwnerSong(), world.song);
    EXPECT_EQ(b->GetUndoManager(), &other.manager);
    EXPECT_EQ(c->GetUndoManager(), &world.manager);
    EXPECT_EQ(b->GetNotifier(), &other.notifier);
    other.song.reset();
    EXPECT_TRUE(b->IsOrphaned());
    EXPECT_FALSE(c->IsOrphaned());
}

TEST_F(MusicObjectImplTest, DestructionWithTheSongAliveLogsNothing) {
    auto note = world.Make({});
    LogCapture log;
    note.reset();
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(MusicObjectImplTest, ASelectedObjectDroppedWithItsSongAliveCountsItsMarkOffOnce) {
    {
        auto dropped = world.Make({});
        dropped->MarkSelected();
        world.notifier.actions.clear();  // the notices hold the object too
    }
    // A second selected object shows a mark counted off twice: one on, two off and one on again
    // would leave zero, and AnySelected would answer no although this object is marked.
    auto selected = world.Make({});
    selected->MarkSelected();
    EXPECT_TRUE(MusicObjectImpl::AnySelected());
    selected->MarkDeselected();
}

// What must be unique is the kind number, not the class name: RepeatRegion stands under both 294
// and 315, with object types 72 and 46.
TEST(ObjectKindsTest, TheTableNamesEachClassOnce) {
    // Each kind once; that each is whole (file record, names, filter) is checked with the song file.
    std::set<int> kinds;
    for (const auto& info : zt::kObjectKinds) kinds.insert(info.kind);
    EXPECT_EQ(kinds.size(), std::size(zt::kObjectKinds));

    struct Case {
        int kind;
        std::string_view name;
        int display, list, type;
    } cases[] = {
        {294, "RepeatRegion", 110, 1, 72}, {315, "RepeatRegion", 110, 1, 46}, {299, "Note", 10, 1, 15},
        {286, "KeySig", 61, 3, 1},         {340, "TimeSig", 60, 4, 2},        {343, "Triplet", 20, 2, 22},
        {336, "Text", 51, 5, 11},          {329, "Stave", 0, 6, 0},           {271, "CClef", 131, 3, 71},
    };
    for (const auto& c : cases) {
        auto info = zt::FindObjectKind(c.kind);
        // The rows below read through the result, so a kind that is not found has to end the test
        // here.
        ASSERT_TRUE(info) << c.kind;
        EXPECT_EQ(info->className, c.name);
        EXPECT_EQ(info->displayKind, c.display);
        EXPECT_EQ(info->listType, c.list);
        EXPECT_EQ(info->objectType, c.type);
    }
    EXPECT_FALSE(zt::FindObjectKind(zt::kTrackKind));
    // Every kind of the table finds its own row; numbers beside and between them find none.
    for (const auto& info : zt::kObjectKinds) {
        EXPECT_TRUE(zt::IsNotationKind(info.kind)) << info.kind;
        EXPECT_EQ(zt::FindObjectKind(info.kind)->className, info.className);
    }
    // The element type is spelled out so that the named constants and the plain numbers form one
    // list of int.
    for (const int other : std::initializer_list<int>{-1, 0, 261, zt::kAfterTouchKind, zt::kBaseEndNoteKind,
                                                      zt::kTrackKind, 344, 100000}) {
        EXPECT_FALSE(zt::IsNotationKind(other)) << other;
        EXPECT_FALSE(zt::FindObjectKind(other)) << other;
    }

    // The sets sort by name and drop repeats, so the expected lists below are alphabetical and do
    // not depend on the order of the table's rows. A class that gains or loses a flag has to be
    // changed here as well.
    std::set<std::string_view> layout, midi, annotation, pitched, note, text;
    for (const auto& info : zt::kObjectKinds) {
        if (info.affectsLayout) layout.insert(info.className);
        if (info.isMidiNoteOrEvent) midi.insert(info.className);
        if (info.isAnnotation) annotation.insert(info.className);
        if (info.isPitched) pitched.insert(info.className);
        if (info.isNote) note.insert(info.className);
        if (info.isText) text.insert(info.className);
    }
    EXPECT_THAT(layout, ElementsAre("CClef", "EndOfSong", "KeySig", "Pad", "ScaleRegion", "Stave", "TimeSig"));
    EXPECT_THAT(midi, ElementsAre("ChannelPressure", "Event", "Note", "PitchWheel", "SysEx"));
    EXPECT_THAT(annotation, ElementsAre("GuitarTab", "Lyric", "Ornament", "Symbol"));
    EXPECT_THAT(pitched, ElementsAre("Note", "Ornament", "Symbol"));
    EXPECT_THAT(note, ElementsAre("Note"));
    EXPECT_THAT(text, ElementsAre("Text"));
}

}  // namespace
