// Compress/expand of the selection through the song's compress operation.
#include <gtest/gtest.h>

#include <vector>

#include "core/compressargs.h"
#include "support/note_world.h"
#include "support/song_state.h"
#include "support/written_notes.h"
#include "tools/compressor.h"

namespace zt::test {
namespace {

class CompressorTest : public ::testing::Test {
protected:
    CompressorTest() { InstallCompressor(); }
    ~CompressorTest() override { InstallCompressorMaker({}); }

    // Selected in the order given.
    std::shared_ptr<Note> Selected(const NoteSpec& spec) { return world.Selected(spec); }
    void Compress(int beat, int pitch, bool start, bool length, bool adjustPitch) {
        world.song->StartNewOperation("Compress");
        world.song->CompressSelection({beat, pitch, start, length, adjustPitch}, false);
    }

    NoteWorld world;
};

TEST_F(CompressorTest, HalvingTheBeatPullsStartsTowardTheFirstAndHalvesLengths) {
    std::vector<std::shared_ptr<Note>> notes;
    for (int tick : {0, 240, 480}) notes.push_back(Selected({.tick = tick, .duration = 240}));
    Compress(50, 100, true, true, false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(notes[i]->GetTick(), i * 120);
        EXPECT_EQ(notes[i]->GetDuration(), 120);
    }
}

TEST_F(CompressorTest, IntervalsFromTheFirstSelectedNoteAreScaled) {
    // C (60) first; the other note's interval from it times the percentage, to the nearest
    // semitone with halves away from the anchor.
    struct Case {
        int percent, tone, want;
    };
    const Case cases[] = {
        {200, 36, 64},  // a whole tone doubled is a major third
        {200, 34, 58},  // a semitone below doubled
        {150, 36, 63},  // a whole tone and a half
        {50, 37, 62},   // a major third halved
        {50, 34, 59},   // half a semitone rounds away from the anchor
        {300, 35, 60},  // the anchor's own pitch stays
    };
    for (const Case& c : cases) {
        NoteWorld fresh;
        auto first = fresh.Listed({.tick = 0, .tone = 35});
        auto other = fresh.Listed({.tick = 240, .tone = c.tone});
        fresh.song->GetSelectList()->Add(first, true);
        fresh.song->GetSelectList()->Add(other, true);
        ASSERT_EQ(first->GetPitch(), 60);
        fresh.song->CompressSelection({100, c.percent, false, false, true}, false);
        EXPECT_EQ(first->GetPitch(), 60);
        EXPECT_EQ(other->GetPitch(), c.want) << c.percent << " % of tone " << c.tone;
    }
}

TEST_F(CompressorTest, TheAnchorIsTheFirstSelectedNotTheEarliest) {
    auto later = Selected({.tick = 960});
    auto earlier = Selected({.tick = 0});
    Compress(50, 100, true, false, false);
    EXPECT_EQ(later->GetTick(), 960);
    EXPECT_EQ(earlier->GetTick(), 480);
}

// Doubled, a crotchet on the bar's last beat lasts past the bar line (4/4, 960 a bar): it is
// written tied over it, and the command's one undo step takes the piece and the tie away.
TEST_F(CompressorTest, ANoteStretchedPastTheBarLineIsTiedOverIt) {
    Selected({.tick = 720});
    world.song->StartNewOperation("Before");
    const std::string before = DumpSongState(*world.song);
    Compress(200, 100, false, true, false);
    const std::vector<Written> written{{720, 240, true}, {960, 240, false}};
    EXPECT_EQ(WrittenNotes(*world.song), written);

    world.song->Undo();
    EXPECT_EQ(DumpSongState(*world.song), before);
}

TEST_F(CompressorTest, NothingToDoLeavesTheSongAlone) {
    Selected({.tick = 0});
    Selected({.tick = 240, .tone = 37});
    const std::string before = DumpSongState(*world.song);
    Compress(100, 100, true, true, true);
    Compress(50, 200, false, false, false);
    EXPECT_EQ(DumpSongState(*world.song), before);
}

TEST_F(CompressorTest, OneUndoGivesEverythingBack) {
    for (int tick : {0, 240, 480}) Selected({.tick = tick, .tone = 35 + tick / 240});
    world.song->StartNewOperation("Before");
    const std::string before = DumpSongState(*world.song);
    Compress(50, 200, true, true, true);
    EXPECT_NE(DumpSongState(*world.song), before);
    world.song->Undo();
    EXPECT_EQ(DumpSongState(*world.song), before);
}

// A tie is one sounding note: the unselected notes tied to a note whose pitch is scaled take
// its new pitch, so the tie never joins two pitches; Undo gives them back with the rest.
TEST_F(CompressorTest, TiedNotesFollowAScaledPitch) {
    Selected({.tick = 0, .tone = 35});
    auto scaled = Selected({.tick = 240, .tone = 36});
    auto left = world.Listed({.tick = 0, .tone = 36});
    auto right = world.Listed({.tick = 480, .tone = 36});
    ASSERT_EQ(left->TieTo(scaled), 0);
    ASSERT_EQ(scaled->TieTo(right), 0);
    world.song->StartNewOperation("Before");
    const std::string before = DumpSongState(*world.song);

    Compress(100, 200, false, false, true);

    EXPECT_EQ(scaled->GetPitch(), 64);
    EXPECT_EQ(left->GetPitch(), 64);
    EXPECT_EQ(right->GetPitch(), 64);
    EXPECT_NE(scaled->GetTieLeft(), nullptr);
    EXPECT_NE(scaled->GetTieRight(), nullptr);
    world.song->Undo();
    EXPECT_EQ(DumpSongState(*world.song), before);
}

}  // namespace
}  // namespace zt::test
