// The room an import gives its staves: the spaces each stave's music needs on most of its
// lines, three spacings between staves at least, and a smaller stave spacing for a score
// whose staves would not fit one page. Spaces and spacings the user chose stay theirs.

#include <gtest/gtest.h>

#include <vector>

#include "core/addstaveargs.h"
#include "io/midifile.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/smf_bytes.h"
#include "support/song_world.h"

namespace {

using zt::test::SmfFileBytes;
using zt::test::SmfTrackBytes;

struct StaveSpaceWorld : zt::test::SongWorld {
    StaveSpaceWorld() : file(&context, "Zentavo") {}

    bool Load(const std::vector<SmfTrackBytes>& tracks, bool merge = false) {
        return file.LoadBytes(SmfFileBytes(1, 96, tracks), "song.mid", 0, merge, nullptr).success;
    }
    std::vector<std::shared_ptr<Stave>> Staves() const { return context.GetSong()->GetStaveList()->GetStaves(); }

    zt::io::MidiFile file;
};

// A bar of crotchets on each key, sixteen bars over.
SmfTrackBytes Tune(std::vector<int> keys) {
    SmfTrackBytes track;
    for (int bar = 0; bar < 16; ++bar) {
        for (int key : keys) track.NoteOn(0, 0, key, 100).NoteOff(96, 0, key);
    }
    track.End();
    return track;
}

// Forty bars of crotchets on the key, and one of them on the high key instead.
SmfTrackBytes TuneWithOneHighBar(int key, int high) {
    SmfTrackBytes track;
    for (int bar = 0; bar < 40; ++bar) {
        const int played = bar == 20 ? high : key;
        for (int beat = 0; beat < 4; ++beat) track.NoteOn(0, 0, played, 100).NoteOff(96, 0, played);
    }
    track.End();
    return track;
}

TEST(ImportedStaveSpaces, StavesGetTheRoomTheirMusicReachesInto) {
    StaveSpaceWorld world;
    // Within the treble stave, stems up; then two of its notes high over the stave on each line.
    ASSERT_TRUE(world.Load({Tune({64, 65, 67, 69}), Tune({64, 65, 96, 98})}));
    const auto staves = world.Staves();
    ASSERT_EQ(staves.size(), 2u);
    EXPECT_EQ(staves[0]->GetSpaceAbove(), 2);
    EXPECT_EQ(staves[0]->GetSpaceBelow(), 1) << "three spacings between two staves at the least";
    EXPECT_GT(staves[1]->GetSpaceAbove(), 2) << "room over the stave for its high notes";
    EXPECT_LE(staves[1]->GetSpaceAbove(), 4);
    EXPECT_EQ(world.context.GetWidth(), 100) << "two staves fit a page at File New's spacing";
    EXPECT_EQ(world.context.GetStaveTitlePosition(), 0) << "titles over the staves, as File New sets them";
}

TEST(ImportedStaveSpaces, SpacesChosenForNewStavesStay) {
    StaveSpaceWorld world;
    world.context.GetAddStaveArgs()->spaceAbove = 3;
    world.context.GetAddStaveArgs()->spaceBelow = 5;
    ASSERT_TRUE(world.Load({Tune({67, 69, 96, 98})}));
    ASSERT_EQ(world.Staves().size(), 1u);
    EXPECT_EQ(world.Staves()[0]->GetSpaceAbove(), 3);
    EXPECT_EQ(world.Staves()[0]->GetSpaceBelow(), 5);
}

// Twenty staves fit no page at a spacing of 100, all of them at 75, named left of the first
// line as in a full score; a merge keeps the song's spacing.
TEST(ImportedStaveSpaces, AScoreOfManyStavesIsSetSmallerToFitAPage) {
    StaveSpaceWorld world;
    const std::vector<SmfTrackBytes> score(20, Tune({67, 69, 71, 72}));
    ASSERT_TRUE(world.Load(score));
    EXPECT_EQ(world.Staves().size(), 20u);
    EXPECT_EQ(world.context.GetWidth(), 75);
    EXPECT_EQ(world.context.GetSong()->GetStaveList()->ComputeStaveBlocks().blockCount, 1);
    EXPECT_EQ(world.context.GetStaveTitlePosition(), 2) << "instruments named left of the first line";

    world.context.SetWidth(100);
    ASSERT_TRUE(world.Load({Tune({67})}, true));
    EXPECT_EQ(world.context.GetWidth(), 100);
}

// Twelve staves fit a page at File New's spacing on the spaces most of their bars need; the
// staves of a bar whose notes all stand high over them, stems up, need more room than a page
// has at 100 or at 75, and would be squeezed until one stave's stems run into the next's notes.
TEST(ImportedStaveSpaces, AScoreWhoseTallestLinesWouldNotFitIsSetSmaller) {
    struct Case {
        int high;
        int width;
    };
    for (const Case c : {Case{69, 100}, Case{84, 75}, Case{96, 50}}) {
        SCOPED_TRACE(c.high);
        StaveSpaceWorld world;
        const std::vector<SmfTrackBytes> score(12, TuneWithOneHighBar(67, c.high));
        ASSERT_TRUE(world.Load(score));
        EXPECT_EQ(world.context.GetWidth(), c.width);
        EXPECT_EQ(world.context.GetSong()->GetStaveList()->ComputeStaveBlocks().blockCount, 1);
    }
}

}  // namespace
