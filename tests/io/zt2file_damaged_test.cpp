// Song files with bytes flipped that still read as songs: the load tells what it left out or
// mended, kind by kind and reason by reason, and a sound file tells nothing.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/resourceids.h"
#include "fuzz/songfile_check.h"
#include "io/loadcounts.h"
#include "support/source_tree.h"

namespace zt2file_damaged_test {

struct DamagedSong {
    const char* file;    // under tests/io/data/damaged-songs
    const char* report;  // what the user is told was left out or mended
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DamagedSongFile : public testing::TestWithParam<DamagedSong> {};

TEST_P(DamagedSongFile, LoadsAndTellsWhatItLeftOut) {
    const auto bytes = ReadBytes(zt::test::SourceTree() / "tests/io/data/damaged-songs" / GetParam().file);
    ASSERT_FALSE(bytes.empty()) << GetParam().file;
    auto context = zt::fuzz::MakeCheckContext();
    zt::io::ZT2File file(context.get(), "Zentavo");
    const auto result = file.LoadBytes(bytes, 0, 0, false, false, nullptr);
    ASSERT_TRUE(result.success) << result.error;
    EXPECT_EQ(zt::io::DescribeLosses(result.losses), GetParam().report);
    // Saved as it was read, the song reads back with nothing more left out.
    const auto written = file.SaveBytes(0, zt::io::ZT2File::kSaveRevision, true, nullptr);
    ASSERT_TRUE(written.has_value());
    auto again = zt::fuzz::MakeCheckContext();
    zt::io::ZT2File reader(again.get(), "Zentavo");
    EXPECT_EQ(zt::io::DescribeLosses(reader.LoadBytes(*written, 0, 0, false, false, nullptr).losses), "");
    // And it keeps every object the damaged file made, read back again and again.
    EXPECT_EQ(zt::fuzz::CheckSongFile(bytes).failure, "");
}

INSTANTIATE_TEST_SUITE_P(
    Flipped, DamagedSongFile,
    testing::Values(
        // The example songs as shipped: nothing to tell.
        DamagedSong{"little-waltz.ztw", ""}, DamagedSong{"evening-song.ztw", ""},
        // A global record whose time signature reads as 0 beats.
        DamagedSong{"time-signature-of-0.ztw", "1 time signature left out: out of range"},
        DamagedSong{"key-of-too-many-accidentals.ztw", "1 key signature left out: out of range"},
        // A stave's kind beyond the known ones: the stave is kept as the first kind.
        DamagedSong{"stave-of-unknown-kind.ztw", "1 stave mended: kind unknown"},
        DamagedSong{"record-of-unknown-kind.ztw", "1 record left out: kind unknown"},
        // A note's count of after-touch points made two more than it holds: the note keeps its
        // points and the records after it are read as they are.
        DamagedSong{"aftertouch-count-wrong.ztw", "1 note mended: after-touch count does not fit the record"},
        // Pitches beyond the limits, and link numbers of connectors the file does not hold:
        // each missing connector is told once, however many notes name it.
        DamagedSong{"notes-out-of-range.ztw",
                    "2 notes left out: out of range; 1 beam left out: named by a note but not in the file; 1 tuplet "
                    "left out: named by a note but not in the file"},
        // A stave record's number damaged: what stood on that stave has none.
        DamagedSong{"stave-number-lost.ztw",
                    "32 notes left out: stave missing; 6 beams left out: a note missing; 1 tie left out: named by a "
                    "note but not in the file; 26 lyrics left out: stave missing; 1 time mended: before the start of "
                    "the song"},
        DamagedSong{"waltz-notes-on-no-stave.ztw",
                    "55 notes left out: stave missing; 1 tie left out: a note missing; 1 tie left out: named by a "
                    "note but not in the file; 2 slurs left out: named by a note but not in the file; 1 time "
                    "mended: before the start of the song"},
        DamagedSong{"beam-of-one-note.ztw",
                    "1 beam left out: a note missing; 2 beams left out: named by a note but not in the file; 1 tie "
                    "left out: named by a note but not in the file"},
        DamagedSong{"lyric-on-no-stave.ztw",
                    "1 slur left out: named by a note but not in the file; 1 tuplet left out: named by a note but not "
                    "in the file; 1 lyric left out: stave missing"},
        // Found outside: the waltz with bytes flipped all through its notes and connectors.
        DamagedSong{"songfile-roundtrip-1.ztw",
                    "1 note left out: out of range; 9 beams left out: a note missing; 1 tie left out: a note missing; "
                    "1 tie left out: named by a note but not in the file; 1 tie left out: number used twice; 1 slur "
                    "left out: named by a note but not in the file; 78 records left out: kind unknown"}),
    [](const testing::TestParamInfo<DamagedSong>& info) {
        std::string name;
        for (const char c : std::string(info.param.file)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(LoadLosses, AreToldOnePhraseAKindAndReasonWithTheCountsNoun) {
    zt::io::LoadLosses losses;
    EXPECT_EQ(zt::io::DescribeLosses(losses), "");
    losses[{zt::ids::kLostBeamString, zt::ids::kNoteMissingReasonString}] = 6;
    losses[{zt::ids::kLostNoteString, zt::ids::kOutOfRangeReasonString}] = 23;
    losses[{zt::ids::kLostSlurString, zt::ids::kNoteMissingReasonString}] = 1;
    losses[{zt::ids::kLostStaveString, zt::ids::kUnknownKindReasonString, true}] = 1;
    EXPECT_EQ(zt::io::DescribeLosses(losses),
              "23 notes left out: out of range; 6 beams left out: a note missing; 1 slur left out: a note missing; "
              "1 stave mended: kind unknown");
}

}  // namespace zt2file_damaged_test
