// Inputs that once crashed, hung or broke the round trip of the song-file reader under the
// fuzzer (scripts/fuzz-songfile); each must now pass the fuzzer's own check.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/font.h"
#include "core/ipagesize.h"
#include "fuzz/songfile_check.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "notation/symbol.h"
#include "notation/symboldefinition.h"
#include "support/song_file.h"
#include "support/source_tree.h"

namespace {

struct FuzzCase {
    const char* file;  // under tests/io/data/songfile-cases
    bool loads;        // whether the reader takes it as a song
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SongFileFuzzCase : public testing::TestWithParam<FuzzCase> {};

TEST_P(SongFileFuzzCase, PassesTheFuzzersCheck) {
    const auto bytes = ReadBytes(zt::test::SourceTree() / "tests/io/data/songfile-cases" / GetParam().file);
    ASSERT_FALSE(bytes.empty()) << GetParam().file;
    const auto check = zt::fuzz::CheckSongFile(bytes);
    EXPECT_EQ(check.failure, "");
    EXPECT_EQ(check.loaded, GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(Found, SongFileFuzzCase,
                         testing::Values(
                             // A note left out for its pitch still took a slur's end, so the slur kept a missing
                             // start note and was written without it.
                             FuzzCase{"slur-end-on-a-note-out-of-range.ztw", true},
                             // A slur whose start note lies after its end note is listed by the note read first,
                             // so the first file orders the connectors otherwise than one written after reading
                             // it back; nothing is lost.
                             FuzzCase{"backwards-slur.ztw", true},
                             // A second connector record under an id whose slur had one note already dropped the
                             // first from the table but left it in the song with its missing end.
                             FuzzCase{"duplicate-slur-id-after-one-end.ztw", true},
                             // A tie named backwards (its left note later than its right one), the earlier note on
                             // a track the file marks as not editable: that note refused to be turned round, so the
                             // tie was left half turned and written without its notes.
                             FuzzCase{"tie-lost-when-read-back.ztw", true},
                             // A beam keeps the list key of its first note read; read back, its record moves.
                             FuzzCase{"beam-record-moves-when-read-back.ztw", true},
                             // Bar lines of one kind at one tick in a track's object list were all kept, and
                             // merged into one when the written file was read.
                             FuzzCase{"bar-lines-twice-at-one-tick-in-an-object-list.ztw", true},
                             FuzzCase{"end-marks-and-bar-lines-twice-in-an-object-list.ztw", true},
                             FuzzCase{"repeat-marks-twice-in-an-object-list.ztw", true},
                             FuzzCase{"many-bar-lines-at-one-tick-in-object-lists.ztw", true},
                             // Track names of 80 characters without a terminating zero that differ only after
                             // the 78th made tracks of their own, which the written file, holding 78 characters
                             // of a name, joined into one.
                             FuzzCase{"track-names-alike-in-their-first-78-characters.ztw", true},
                             // A beam record took over the id of a tie that had one of its notes so far; the tie
                             // stayed in the song with its missing end, was written so, and dropped when read back.
                             FuzzCase{"tie-id-taken-over-by-a-beam.ztw", true},
                             // Further finds of the faults above, from the long run.
                             FuzzCase{"found-0516ff43.ztw", true}, FuzzCase{"found-0a9078f9.ztw", true},
                             FuzzCase{"found-25794772.ztw", true}, FuzzCase{"found-30ddf81a.ztw", true},
                             FuzzCase{"found-435aae61.ztw", true}, FuzzCase{"found-4443d23c.ztw", true},
                             FuzzCase{"found-6c65427e.ztw", true}, FuzzCase{"found-7718a703.ztw", true},
                             FuzzCase{"found-884d6724.ztw", true}, FuzzCase{"found-b5227d33.ztw", true},
                             FuzzCase{"found-be90bad1.ztw", true}, FuzzCase{"found-cdcfdf78.ztw", true},
                             FuzzCase{"found-d3de7718.ztw", true}, FuzzCase{"found-d853c6fe.ztw", true},
                             FuzzCase{"found-ddb33a00.ztw", true}, FuzzCase{"found-ee9c6106.ztw", true},
                             // An example song, saved and read back by a user, that did not come back as it was.
                             FuzzCase{"little-waltz-round-trip.ztw", true},
                             // A tempo of 0 is reported as left out; the file written without it reads back alike.
                             FuzzCase{"tempo-of-0-left-out.ztw", true},
                             // A second tempo and time signature at one tick replace the first: counted once.
                             FuzzCase{"tempo-and-time-twice-at-one-tick.ztw", true},
                             // The oldest files keep the song's tempo in their header: it is counted as a tempo.
                             FuzzCase{"old-header-tempo.ztw", true},
                             // Regions stored at times before the start, each at its own, were written at the
                             // start and merged into one when read back.
                             FuzzCase{"regions-before-the-start.ztw", true}),
                         [](const testing::TestParamInfo<FuzzCase>& info) {
                             std::string name;
                             for (const char* c = info.param.file; *c && *c != '.'; ++c)
                                 name += std::isalnum(*c) ? *c : '_';
                             return name;
                         });

// A song that leaves in its context all a song can: texts, layout values, a page and fonts
// other than a new context's, and the definitions of the chord and the symbol it holds.
std::vector<std::uint8_t> SongThatLeavesItsMark(const std::string& symbolName) {
    zt::test::SongFileWorld world;
    zt::Context& context = world.context;
    context.GetGuitarTabDefinitionList()->push_back(
        std::make_shared<zt::GuitarTabDefinition>("G7", "x32010", "x  o o", ""));
    context.GetSymbolDefinitions()->push_back(std::make_shared<SymbolDefinition>(symbolName, "Music", 20, "%", 3, -2));
    CreateGuitarTab(world.Services(), world.track, world.stave, 0, 12, "G7", true, true)->AddToSongList(0);
    CreateSymbol(world.Services(), world.track, world.stave, 480, 3, symbolName, -7)->AddToSongList(0);
    context.SetSongTitle("Left Behind");
    context.SetComposer("Someone");
    context.SetWidth(150);
    context.SetStaveSize(80);
    context.SetStaveTitlePosition(2);
    context.SetPageCount(3);
    context.GetPageSize()->SetPaperSize({8000, 12000});
    context.GetPageSize()->SetMargins({500, 600, 700, 800});
    LOGFONTA face{};
    face.lfHeight = -30;
    std::snprintf(face.lfFaceName, LF_FACESIZE, "Serif");
    const zt::Font titleFont(face);
    context.SetStaveTitleFont(&titleFont);
    context.SetGuitarTabFont(face);
    return world.Save();
}

// The fuzzer checks every input in one context. Each check that follows others must find it
// as a new one is, or a finding would not fail again when run alone: what a song leaves in
// the context must be gone.
TEST(SongFileFuzzCheck, AContextUsedBeforeChecksAsANewOne) {
    std::vector<std::vector<std::uint8_t>> songs;
    for (const char* folder : {"tests/io/data/songfile-cases", "tests/io/data/damaged-songs"})
        for (const auto& entry : std::filesystem::directory_iterator(zt::test::SourceTree() / folder))
            songs.push_back(ReadBytes(entry.path()));
    // Its symbol's name is the one before in other letters: a known name would be taken.
    songs.push_back(SongThatLeavesItsMark("CODA"));
    const auto before = SongThatLeavesItsMark("Coda");
    zt::fuzz::CheckContext used;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        ASSERT_EQ(zt::fuzz::CheckSongFile(before, used).failure, "");
        const auto again = zt::fuzz::CheckSongFile(songs[i], used);
        const auto alone = zt::fuzz::CheckSongFile(songs[i]);
        EXPECT_EQ(again.failure, alone.failure) << "song " << i;
        EXPECT_EQ(again.loaded, alone.loaded) << "song " << i;
        EXPECT_TRUE(again.written == alone.written && again.rewritten == alone.rewritten &&
                    again.writtenThird == alone.writtenThird)
            << "song " << i << " was written otherwise after another";
        // The fast run's quick check, in the used context, reads and writes as the full check
        // alone, and what it finds the full check finds too.
        ASSERT_EQ(zt::fuzz::CheckSongFile(before, used).failure, "");
        const auto quick = zt::fuzz::CheckSongFile(songs[i], used, zt::fuzz::CheckDepth::Quick);
        EXPECT_EQ(quick.loaded, alone.loaded) << "song " << i;
        EXPECT_TRUE(quick.written == alone.written) << "song " << i << " was written otherwise by the quick check";
        EXPECT_TRUE(quick.failure.empty() || quick.failure == alone.failure) << "song " << i;
    }
}

}  // namespace
