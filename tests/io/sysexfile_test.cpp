// System exclusive files: one message's raw bytes; anything else is refused and a failed
// save leaves the old file whole.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "io/sysexfile.h"
#include "support/temp_dir.h"

namespace sysexfile_test {

using Bytes = std::vector<std::uint8_t>;

// Tests saving and loading of system exclusive files against the bytes on disk. WriteRaw and
// ReadRaw bypass the code under test, so a mistake that the saving and loading functions share
// can't cancel itself out. Both functions report by text, where an empty string means success.
// Each test works in a temporary folder of its own.
void WriteRaw(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators skip no whitespace, and the empty braces stand for the end of the
    // stream.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(SysExFile, SavedMessageLoadsBackByteForByte) {
    zt::test::TempDir dir;
    const auto path = dir / "patch.syx";
    // Zero bytes stand inside the message, so handling it as a zero-terminated string would cut it
    // short.
    const Bytes message{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    ASSERT_EQ(zt::io::WriteSysExFile(path, message), "");
    EXPECT_EQ(ReadRaw(path), message) << "no header, length or framing added";
    const auto loaded = zt::io::ReadSysExFile(path);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.bytes, message);

    const Bytes withoutStatus{0x43, 0x10, 0x4C, 0xF7};
    ASSERT_EQ(zt::io::WriteSysExFile(path, withoutStatus), "") << "an event's data leave out F0";
    // The message comes back without F0, so neither side adds the status byte.
    EXPECT_EQ(zt::io::ReadSysExFile(path).bytes, withoutStatus);
    // Both saves went to the same path, so one entry is the right count after two saves.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    EXPECT_EQ(files, 1) << "no scratch file left beside the saved one";
}

TEST(SysExFile, FilesThatAreNotOneMessageAreRefusedWithAReason) {
    zt::test::TempDir dir;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;
    };
    // two.syx joins two messages that are each whole, and status.syx has 0x90, a byte with its
    // high bit set, among the data. huge.syx has no F0 or F7 either, yet the reason expected for
    // it is its size.
    const Case cases[] = {
        {"empty.syx", {}, "is empty"},
        {"noend.syx", {0xF0, 0x7E, 0x00}, "does not hold one system exclusive message"},
        {"two.syx", {0xF0, 0x7E, 0xF7, 0xF0, 0x7E, 0xF7}, "does not hold one system exclusive message"},
        {"status.syx", {0xF0, 0x90, 0x40, 0xF7}, "does not hold one system exclusive message"},
        {"endonly.syx", {0xF7}, "does not hold one system exclusive message"},
        {"huge.syx", Bytes(zt::io::kLargestSysExFile + 1, 0x00), "is larger than 64 KB"},
    };
    for (const Case& c : cases) {
        WriteRaw(dir / c.name, c.bytes);
        const auto loaded = zt::io::ReadSysExFile(dir / c.name);
        // Looks for the quoted file name followed by the reason, such as "empty.syx" is empty, and
        // leaves the rest of the wording free.
        EXPECT_NE(loaded.error.find(std::string("\"") + c.name + "\" " + c.reason), std::string::npos)
            << c.name << ": " << loaded.error;
        EXPECT_TRUE(loaded.bytes.empty()) << c.name;
    }
    // A folder exists but can't be read as a file; it must give the same reason as a path that
    // leads nowhere.
    std::filesystem::create_directory(dir / "folder.syx");
    EXPECT_NE(zt::io::ReadSysExFile(dir / "folder.syx").error.find("is not a file"), std::string::npos);
    EXPECT_NE(zt::io::ReadSysExFile(dir / "missing.syx").error.find("is not a file"), std::string::npos);

    Bytes largest(zt::io::kLargestSysExFile, 0x01);
    largest.front() = 0xF0;
    largest.back() = 0xF7;
    WriteRaw(dir / "largest.syx", largest);
    EXPECT_EQ(zt::io::ReadSysExFile(dir / "largest.syx").bytes.size(), largest.size()) << "the limit itself loads";
}

TEST(SysExFile, RefusedOrFailedSaveKeepsTheOldFile) {
    zt::test::TempDir dir;
    const auto path = dir / "old.syx";
    const Bytes old{0xF0, 0x7E, 0xF7};
    WriteRaw(path, old);
    EXPECT_NE(zt::io::WriteSysExFile(path, Bytes{0xF0, 0x7E}), "") << "no end byte";
    EXPECT_NE(zt::io::WriteSysExFile(path, Bytes{}), "");
    // Opening the target for writing would already have emptied it, so unchanged bytes show that
    // the refusals left it alone.
    EXPECT_EQ(ReadRaw(path), old);

    const auto blocked = dir / "blocked.syx";
    // A folder under the target's name makes a sound message fail to save, without relying on file
    // permissions.
    std::filesystem::create_directory(blocked);
    const auto error = zt::io::WriteSysExFile(blocked, old);
    // Compared in full: the text names the file alone, not its path.
    EXPECT_EQ(error, "\"blocked.syx\" could not be written.");
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

}  // namespace sysexfile_test
