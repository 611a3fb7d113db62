// Tuplets: the count and the span, and the timing offsets they give the notes.
#include <gtest/gtest.h>

#include "notes/triplet.h"
#include "tests/notes/connector_world.h"

using namespace zt::test;

namespace {

// Checks the arithmetic that fits n notes into the time of fewer, and that a tuplet's count and
// span survive undo. The static helpers are fed single notes with a chosen tick, length and
// duration offset, while the undo tests use a whole tuplet from MakeTuplet. A span is either
// explicit or absent, and undo has to bring back the absent state too.
class TripletTest : public ::testing::Test {
protected:
    std::shared_ptr<zt::ITieable> NoteOf(int tick, int duration, int durationOffset = 0) {
        auto note = world.Note({.tick = tick, .duration = duration});
        note->SetDurationOffset(durationOffset);
        return note;
    }
    std::shared_ptr<Triplet> MakeTuplet() {
        auto a = world.Note({.tick = 0}), b = world.Note({.tick = 480});
        auto tuplet = CreateTriplet(world.Services(), world.track, world.stave, a, b, 1, 15, 15, 20);
        tuplet->AddToSongList(0);
        world.Forget();
        return tuplet;
    }

    ConnectorWorld world;
};

TEST_F(TripletTest, ScaleTupletLengthRecoversTheSpan) {
    // The span is n times the sounding length over the written length, rounded: 3 * (240 - 80) /
    // 240 = 2. A note with no offset gives 2 for three and 4 for five, and a zero length gives 0.
    struct Case {
        int n, duration, offset, span;
    } cases[] = {
        {3, 240, 0, 2},                       // three in the time of two
        {5, 240, 0, 4},    {3, 240, -80, 2},  // already compressed
        {3, 240, -60, 2},                     // 180 × 3 / 240 = 2.25
        {5, 240, -120, 3},                    // 2.5 rounds away from zero
        {3, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Triplet::ScaleTupletLength(c.n, NoteOf(0, c.duration, c.offset)), c.span)
            << c.n << " notes of " << c.duration << c.offset;
    }
    EXPECT_EQ(Triplet::ScaleTupletLength(3, nullptr), 2);
}

TEST_F(TripletTest, TimingOffsetsCompressTheNotesTowardTheStart) {
    // Three crotchets in the time of two sound at 0, 160 and 320 for 160 ticks each.
    for (const auto& [tick, start] : {std::pair{0, 0}, {240, -80}, {480, -160}}) {
        auto note = NoteOf(tick, 240);
        // 240 * 2 / 3 = 160, which is 80 short of the written length. The start shrinks the same
        // way, measured from the tuplet's start: 480 becomes 320, hence -160.
        EXPECT_EQ(Triplet::TupletDurationOffset(3, 2, note), -80) << tick;
        EXPECT_EQ(Triplet::TupletStartOffset(3, 2, 0, note), start) << tick;
    }
    // The tuplet itself starts at 480 here, so its first note does not move.
    EXPECT_EQ(Triplet::TupletStartOffset(3, 2, 480, NoteOf(480, 240)), 0);
    EXPECT_EQ(Triplet::TupletDurationOffset(0, 2, NoteOf(0, 240)), 0) << "no count, no offset";
    EXPECT_EQ(Triplet::TupletStartOffset(0, 2, 0, NoteOf(480, 240)), 0);
    EXPECT_EQ(Triplet::TupletDurationOffset(3, 2, nullptr), 0);
    EXPECT_EQ(Triplet::TupletDurationOffset(5, 4, NoteOf(0, 100)), -20);
}

TEST_F(TripletTest, CountTupletNotesCountsByTheFirstNotesLength) {
    // From the first start to the last end is 320 + 160 = 480 ticks, and 480 / 160 = 3.
    EXPECT_EQ(Triplet::CountTupletNotes(NoteOf(0, 160), NoteOf(320, 160)), 3);
    EXPECT_EQ(Triplet::CountTupletNotes(NoteOf(0, 160), nullptr), 0);
    EXPECT_EQ(Triplet::CountTupletNotes(NoteOf(0, 0), NoteOf(320, 160)), 1) << "no division by a zero length";
}

TEST_F(TripletTest, ANewTupletCountsThreeWithoutASpan) {
    auto tuplet = MakeTuplet();
    EXPECT_EQ(tuplet->GetCount(), 3);
    EXPECT_FALSE(tuplet->GetSpan().has_value());
}

// An undone edit leaves nothing of itself: the span it made explicit follows the notes again.
TEST_F(TripletTest, UndoRestoresTheCountAndTheSpan) {
    auto tuplet = MakeTuplet();
    world.song->StartNewOperation("Tripletise Selected Notes");
    tuplet->SetCount(5);
    tuplet->SetSpan(4);
    EXPECT_FALSE(world.notifier.actions.empty()) << "the change is announced";
    world.song->Undo();
    EXPECT_EQ(tuplet->GetCount(), 3);
    EXPECT_FALSE(tuplet->GetSpan().has_value());

    world.song->StartNewOperation("Tripletise Selected Notes");
    tuplet->SetSpan(2);
    world.song->StartNewOperation("Tripletise Selected Notes");
    // Undo must stop at 2, the value set by the operation before, and not fall back to no span.
    tuplet->SetSpan(6);  // the span alone takes its own snapshot
    world.song->Undo();
    EXPECT_EQ(tuplet->GetSpan(), 2);
}

}  // namespace
