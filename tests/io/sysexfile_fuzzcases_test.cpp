// What the system exclusive file reader and the dialog's text must hold to
// (fuzz/sysex_check.h), for files of the forms that matter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/sysex_check.h"
#include "support/temp_dir.h"

namespace zt::test {
namespace {

// Runs the fuzzer's two system exclusive checks over a fixed set of byte sequences, one test for
// each case. Both checks answer with text, and an empty string means nothing was found, so a
// finding appears in the test's output. The file check also works in a temporary folder that each
// test has to itself.
struct SysExCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* what;
    std::vector<std::uint8_t> bytes;
};

class SysExFileCheck : public testing::TestWithParam<SysExCase> {
protected:
    TempDir folder;
};

TEST_P(SysExFileCheck, PassesTheCheck) {
    EXPECT_EQ(fuzz::CheckSysExFile(GetParam().bytes, folder.Path()), "");
    EXPECT_EQ(fuzz::CheckSysExText(GetParam().bytes), "");
}

// Needs a size of at least 2: with 1 the end byte would overwrite the start byte, and with 0
// front() is undefined.
std::vector<std::uint8_t> Largest(std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0x11);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SysExFileCheck,
    testing::Values(SysExCase{"WithStatusByte", {0xF0, 0x43, 0x10, 0x4C, 0xF7}},
                    SysExCase{"WithoutStatusByte", {0x43, 0xF7}}, SysExCase{"OnlyTheEnd", {0xF7}},
                    SysExCase{"Empty", {}}, SysExCase{"StatusByteInside", {0xF0, 0x43, 0xF0, 0xF7}},
                    SysExCase{"NoEnd", {0xF0, 0x43}}, SysExCase{"TheLargest", Largest(io::kLargestSysExFile)},
                    SysExCase{"OneByteTooLarge", Largest(io::kLargestSysExFile + 1)},
                    SysExCase{"TextOfBytes", {'0', 'x', 'f', '0', ';', ' ', '4', '3', ':', 'F', '7'}}),
    [](const testing::TestParamInfo<SysExCase>& info) { return info.param.what; });

}  // namespace
}  // namespace zt::test
