/*
 * Checks a whole-file read against files written on the spot, a system file and two paths that
 * cannot be read, looking at the result code and the caller's byte vector together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "core/filecontents.h"
#include "support/temp_dir.h"

namespace {

using zt::FileReadResult;
using zt::ReadFileContents;

TEST(ReadFileContents, ReadsEveryByteOfFilesOfAnySize) {
    zt::test::TempDir dir;
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{300001}}) {
        SCOPED_TRACE(size);
        std::vector<std::uint8_t> written(size);
        // The i / 251 term shifts the pattern, which would otherwise repeat every 256 bytes, so a
        // block read twice or out of place shows up.
        for (std::size_t i = 0; i < size; ++i) written[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
        const auto path = dir / "song.ztw";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(size));
        // Starts non-empty, so old bytes kept in front, or left over for the empty file, would
        // fail the comparison.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadFileContents(path, bytes), FileReadResult::Read);
        EXPECT_EQ(bytes, written);
    }
}

// A file that tells no size, as the system's own files do, is read to its end all the same.
TEST(ReadFileContents, AFileThatTellsNoSizeIsReadToItsEnd) {
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(ReadFileContents("/proc/self/status", bytes), FileReadResult::Read);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Name:"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ReadFileContents, AMissingFileOrAFolderIsToldApartAndLeavesNoBytes) {
    zt::test::TempDir dir;
    std::vector<std::uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(ReadFileContents(dir / "gone.ztw", bytes), FileReadResult::CannotOpen);
    EXPECT_TRUE(bytes.empty());
    bytes = {1, 2, 3};
    // On Linux a folder can be opened for reading and only the read itself fails, hence the other
    // result code.
    EXPECT_EQ(ReadFileContents(dir.Path(), bytes), FileReadResult::CannotRead);
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
