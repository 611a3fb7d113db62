// Notes joined by ties, tuplets and beams: undo gives both notes back exactly the links they
// had, and a beam rules its notes' stems.
#include <gtest/gtest.h>

#include <sstream>

#include "notes/beam.h"
#include "notes/triplet.h"
#include "song/notelist.h"
#include "song/selectlist.h"
#include "song/connectorfactory.h"
#include "support/note_world.h"

using namespace zt::test;

namespace {

// Joins notes by ties, tuplets and beams through the song's own calls, then undoes or breaks the
// join and compares the notes with their state beforehand. The first fixture compares text dumps
// of fields and links, so a link left behind by undo shows as a changed id. The second builds two
// neighbouring tuplets from six notes and reads their duration offsets after a deletion or a move.
// Its tests open an operation before they change anything, and those that call Undo expect both
// tuplets back whole.
class NoteLinksTest : public ::testing::Test {
protected:
    // Each note's dump line followed by the ids its seven links hold.
    std::string Dump(const std::vector<std::shared_ptr<Note>>& notes) {
        std::ostringstream out;
        for (const auto& note : notes) {
            note->Dump(out);
            for (const auto& link : {note->GetTieLeft(), note->GetTieRight(), note->GetSlurLeft(), note->GetSlurRight(),
                                     note->GetTripletLeft(), note->GetTripletRight(), note->GetBeam()}) {
                // An empty link casts to null and prints 0, so each note yields seven ids whether
                // or not it is joined.
                const auto* object = dynamic_cast<const MusicObjectImpl*>(link.get());
                out << (object ? object->GetId() : 0) << " ";
            }
            out << note->GetTripletNote() << "\n";
        }
        return out.str();
    }

    NoteWorld world;
};

TEST_F(NoteLinksTest, UndoingAJoinRestoresBothNotesExactly) {
    const auto joins = {
        +[](Note& a, const std::shared_ptr<Note>& b) { return a.TieTo(b); },
        +[](Note& a, const std::shared_ptr<Note>& b) { return a.TupletTo(b, 3); },
        +[](Note& a, const std::shared_ptr<Note>& b) { return a.BeamTo(b, true); },
    };
    int tick = 0;
    for (const auto& join : joins) {
        // The second note starts where the first ends. A pair covers 240 ticks and the next starts
        // 480 later, so the joins never share notes or ticks.
        auto a = world.Listed({.tick = tick, .duration = 120}), b = world.Listed({.tick = tick + 120, .duration = 120});
        tick += 480;
        const auto before = Dump({a, b});
        world.song->StartNewOperation("Join");
        ASSERT_EQ(join(*a, b), 0);
        // Without this check a join that did nothing would pass the comparison after the undo.
        ASSERT_NE(Dump({a, b}), before);
        world.song->Undo();
        EXPECT_EQ(Dump({a, b}), before);
    }
}

TEST_F(NoteLinksTest, ABeamSetsItsNotesStemsAndTheirStemEnds) {
    // Both notes start with stems down, so the upward stems seen later can only come from the
    // beam.
    auto a = world.Listed({.tick = 0, .tone = 30, .duration = 120, .stemDirection = Note::kStemDown});
    auto b = world.Listed({.tick = 120, .tone = 34, .duration = 120, .stemDirection = Note::kStemDown});
    ASSERT_EQ(a->BeamTo(b, true), 0);
    auto beam = std::dynamic_pointer_cast<Beam>(a->GetBeam());
    ASSERT_TRUE(beam);
    beam->Activate(0, 0, 30);
    EXPECT_EQ(a->GetStemDirection(), Note::kStemUp);
    EXPECT_EQ(b->GetStemDirection(), Note::kStemUp);
    EXPECT_TRUE(a->HasTail());
    EXPECT_EQ(a->GetStemEndY(true), beam->GetYAtTick(0));
    world.song->Undo();
    EXPECT_EQ(a->GetStemDirection(), Note::kStemDown);
    EXPECT_EQ(beam->GetStemDirection(), 0);
}

// A note that leaves its tuplet sounds at its written length again; a neighbouring tuplet's
// notes keep theirs.
class TupletLeavingTest : public ::testing::Test {
protected:
    TupletLeavingTest() {
        // Notes of 240 ticks stand end to end, so the second group starts at 720, where the first
        // one's written length ends.
        for (int tick : {0, 240, 480, 720, 960, 1200}) notes.push_back(world.Listed({.tick = tick, .duration = 240}));
        Fit(0, 3);
        Fit(3, 6);
        world.song->ClearUndoHistory();
    }
    void Fit(int first, int end) {
        auto list = CreateSelectList(true, &world.context, &world.Manager());
        for (int i = first; i < end; ++i) list->Append(notes[i]);
        // Three in the time of two makes each 240 sound as 160, hence the offset of -80. The
        // assertion sits in a void helper because a fatal one cannot be used in a constructor;
        // failing leaves only Fit.
        ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    }
    // Reads the right link, so the index must be that of a tuplet's first note, 0 or 3 here. The
    // result is null once that link is gone.
    std::shared_ptr<Triplet> TupletOf(int first) const {
        return std::dynamic_pointer_cast<Triplet>(notes[first]->GetTripletRight());
    }
    std::vector<int> Offsets() const {
        std::vector<int> offsets;
        for (const auto& note : notes) offsets.push_back(note->GetDurationOffset());
        return offsets;
    }

    NoteWorld world;
    std::vector<std::shared_ptr<Note>> notes;
};

TEST_F(TupletLeavingTest, DeletingTheMarkGivesItsNotesTheirWrittenLength) {
    ASSERT_NE(TupletOf(0), nullptr);
    world.song->StartNewOperation("Delete");
    TupletOf(0)->RemoveFromSongList(2);
    EXPECT_EQ(Offsets(), (std::vector<int>{0, 0, 0, -80, -80, -80}));
    world.song->Undo();
    EXPECT_EQ(Offsets(), std::vector<int>(6, -80));
    EXPECT_NE(TupletOf(0), nullptr);
}

TEST_F(TupletLeavingTest, DeletingANoteReleasesTheOthersOfItsTuplet) {
    world.song->StartNewOperation("Delete");
    notes[2]->RemoveFromSongList(2);
    EXPECT_EQ(notes[0]->GetDurationOffset(), 0);
    EXPECT_EQ(notes[1]->GetDurationOffset(), 0);
    EXPECT_EQ(notes[3]->GetDurationOffset(), -80) << "the next tuplet starts on the next beat";
}

// The tuplet's notes stand at 0, 160 and 320; its start moved past its end breaks it.
TEST_F(TupletLeavingTest, AnEndMovedPastTheOtherReleasesEveryNoteItHeld) {
    world.song->StartNewOperation("Move");
    notes[0]->MoveToTick(400);
    EXPECT_EQ(TupletOf(0), nullptr);
    EXPECT_EQ(notes[2]->GetTripletLeft(), nullptr);
    EXPECT_EQ(Offsets(), (std::vector<int>{0, 0, 0, -80, -80, -80}));
    world.song->Undo();
    EXPECT_EQ(Offsets(), std::vector<int>(6, -80));
}

TEST_F(TupletLeavingTest, AMoveWithinTheTupletKeepsIt) {
    world.song->StartNewOperation("Move");
    // The starts go from 0, 160, 320 to 0, 200, 320 and then 0, 200, 300, so the end stays past
    // the start after each move.
    notes[1]->MoveToTick(200);
    notes[2]->MoveToTick(300);
    EXPECT_NE(TupletOf(0), nullptr);
    EXPECT_EQ(Offsets(), std::vector<int>(6, -80));
}

}  // namespace
