// What the song's note list does with the notes in it: counting their after-touch points,
// mapping their patches through the record patch table, and finding a stave's chords in time.
#include <gtest/gtest.h>

#include <vector>

#include "support/note_world.h"

namespace zt::test {
namespace {

class NoteListNotesTest : public ::testing::Test {
protected:
    NoteListNotesTest() {
        otherStave = MakeStave(world.Services(), {}, "Bass", 1);
        world.song->GetStaveList()->AddStave(otherStave);
    }
    NoteList& Notes() { return *world.song->GetNoteList(); }

    NoteWorld world;
    std::shared_ptr<Stave> otherStave;
};

TEST_F(NoteListNotesTest, TypeTwentyCountsTheAfterTouchPointsOfTheNotes) {
    auto a = world.Listed({.tick = 0});
    auto b = world.Listed({.tick = 240});
    a->SetAfterTouches({AfterTouch(0, 1), AfterTouch(10, 2)});
    b->SetAfterTouches({AfterTouch(5, 3)});
    b->SetStave(otherStave);
    world.Listed({.tick = 480});  // none
    EXPECT_EQ(Notes().CountOfType(20, nullptr, nullptr), 3);
    EXPECT_EQ(Notes().CountOfType(20, world.stave, nullptr), 2);
    EXPECT_EQ(Notes().CountOfType(20, otherStave, world.track), 1);
    EXPECT_EQ(Notes().CountOfType(20, nullptr, MakeTrackToken()), 0);
    EXPECT_EQ(Notes().CountOfType(15, nullptr, nullptr), 3) << "other types count objects";
}

TEST_F(NoteListNotesTest, TranslateNotePatchesMapsThroughTheRecordTableUndoably) {
    world.context.GetSupportLists().recordPatchTable[5] = 0x10007;  // only the low 16 bits count
    world.context.GetSupportLists().recordPatchTable[128] = 40;
    auto mapped = world.Listed({.tick = 0});
    auto last = world.Listed({.tick = 10});
    auto ownPatch = world.Listed({.tick = 20});  // plays the track's patch
    mapped->SetPatch(5);
    last->SetPatch(128);
    world.NextOperation();
    Notes().TranslateNotePatches();
    EXPECT_EQ(mapped->GetPatch(), 7);
    EXPECT_EQ(last->GetPatch(), 40);
    EXPECT_EQ(ownPatch->GetPatch(), Note::kTrackPatch) << "0xFFFF lies outside the table";
    world.song->Undo();
    EXPECT_EQ(mapped->GetPatch(), 5);
    EXPECT_EQ(last->GetPatch(), 128);
}

// The ticks that hold a stave's notes, in time order from either end: what a walk of the list
// finds, without the other staves' notes, and kept as notes come, go and change stave.
TEST_F(NoteListNotesTest, ATicksChordsOfAStaveComeInTimeOrderEitherWay) {
    for (const int tick : {480, 0, 240}) world.Listed({.tick = tick});
    auto chordNote = world.Listed({.tick = 240, .tone = 37});
    world.Listed({.tick = 120})->SetStave(otherStave);
    const auto ticks = [this](const Stave& stave, int first, int last, bool backward, int most = 10) {
        std::vector<int> seen;
        Notes().ForEachNoteTick(stave, first, last, backward, [&](int tick) {
            seen.push_back(tick);
            return static_cast<int>(seen.size()) < most;
        });
        return seen;
    };
    const struct {
        const char* name;
        int first, last;
        bool backward;
        int most;
        std::vector<int> wanted;
    } cases[] = {
        {"all, rising", 0, 480, false, 10, {0, 240, 480}},
        {"all, falling", 0, 480, true, 10, {480, 240, 0}},
        {"inside both ends", 1, 479, false, 10, {240}},
        {"inside both ends, falling", 1, 479, true, 10, {240}},
        {"until the visit stops", 0, 480, false, 2, {0, 240}},
        {"the first from the end", 0, 480, true, 1, {480}},
        {"none between", 241, 479, false, 10, {}},
        {"an empty range", 480, 0, true, 10, {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ticks(*world.stave, each.first, each.last, each.backward, each.most), each.wanted) << each.name;
    }
    EXPECT_EQ(ticks(*otherStave, 0, 480, false), (std::vector<int>{120}));

    // The note listed at the tick, on the stave (keys of near ticks interleave).
    const auto noteAt = [this](int tick) {
        return std::dynamic_pointer_cast<Note>(Notes().FindAtTick(tick, [&](const NoteList::Entry& entry) {
            const auto note = std::dynamic_pointer_cast<Note>(entry);
            return note && note->GetTick() == tick && note->GetStave() == world.stave;
        }));
    };
    world.NextOperation();
    ASSERT_EQ(Notes().Detach(chordNote, 1), 1);
    EXPECT_EQ(ticks(*world.stave, 0, 480, false), (std::vector<int>{0, 240, 480})) << "one of the chord's notes left";
    chordNote = noteAt(240);
    ASSERT_NE(chordNote, nullptr);
    ASSERT_EQ(Notes().Detach(chordNote, 1), 1);
    EXPECT_EQ(ticks(*world.stave, 0, 480, false), (std::vector<int>{0, 480})) << "the chord gone";
    ASSERT_NE(noteAt(0), nullptr);
    noteAt(0)->SetStave(otherStave);
    EXPECT_EQ(ticks(*world.stave, 0, 480, false), (std::vector<int>{480}));
    EXPECT_EQ(ticks(*otherStave, 0, 480, false), (std::vector<int>{0, 120})) << "moved to the other stave";
}

}  // namespace
}  // namespace zt::test
