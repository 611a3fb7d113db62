// The MIDI-file fuzzer's check (scripts/fuzz midifile): the seeds pass it, and in the one context
// a fuzz run keeps, after another input, each is checked as it would be alone and the fast run's
// quick check exports what the full check does, so that a finding fails again by itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/midifile_check.h"
#include "support/smf_bytes.h"
#include "support/source_tree.h"

namespace {

using zt::test::SmfBytes;
using zt::test::SmfTrackBytes;

SmfBytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file that sets in its context what an import sets there: a title and composer, a copyright,
// and with many staves the stave width and title place of a score fitted to the page.
SmfBytes FileThatLeavesItsMark() {
    SmfTrackBytes conductor;
    conductor.Text(0, 0x03, "Left Behind; Someone").Text(0, 0x02, "(c) Someone").Tempo(0, 400000);
    conductor.Meta(0, 0x58, {6, 3, 24, 8}).Meta(0, 0x59, {0xFD, 1}).End();
    std::vector<SmfTrackBytes> tracks{conductor};
    for (int n = 0; n < 12; ++n) {
        SmfTrackBytes track;
        track.Text(0, 0x03, "Voice " + std::to_string(n));
        track.NoteOn(0, n, 40 + 3 * n, 90).NoteOff(480, n, 40 + 3 * n).NoteOn(0, n, 90 - n, 90).NoteOff(240, n, 90 - n);
        tracks.push_back(track.End());
    }
    return zt::test::SmfFileBytes(1, 480, tracks);
}

TEST(MidiFileFuzzCheck, SeedsPassAloneAndAfterAnotherAtBothDepths) {
    std::vector<SmfBytes> files;
    for (const char* folder : {"fuzz/seeds/midifile", "tests/tools/data"})
        for (const auto& entry : std::filesystem::directory_iterator(zt::test::SourceTree() / folder))
            if (entry.path().extension() == ".mid") files.push_back(ReadBytes(entry.path()));
    ASSERT_GE(files.size(), 4u);
    const auto before = FileThatLeavesItsMark();
    zt::fuzz::CheckContext used;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto alone = zt::fuzz::CheckMidiFile(files[i]);
        EXPECT_EQ(alone.failure, "") << "file " << i;
        EXPECT_TRUE(alone.imported) << "file " << i;
        ASSERT_EQ(zt::fuzz::CheckMidiFile(before, used).failure, "");
        const auto again = zt::fuzz::CheckMidiFile(files[i], used);
        EXPECT_EQ(again.failure, alone.failure) << "file " << i;
        EXPECT_TRUE(again.written == alone.written) << "file " << i << " was exported otherwise after another";
        // The fast run's quick check finds what the full one finds and exports the same.
        ASSERT_EQ(zt::fuzz::CheckMidiFile(before, used).failure, "");
        const auto quick = zt::fuzz::CheckMidiFile(files[i], used, zt::fuzz::CheckDepth::Quick);
        EXPECT_EQ(quick.failure, alone.failure) << "file " << i;
        EXPECT_TRUE(quick.written == alone.written) << "file " << i << " was exported otherwise by the quick check";
    }
}

}  // namespace
