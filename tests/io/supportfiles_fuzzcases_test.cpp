// What the support-file readers must hold to (fuzz/supportfiles_check.h), for the files we
// ship and for inputs near the limits of the packed forms a song file stores.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/supportfiles_check.h"
#include "support/message_boxes.h"
#include "support/source_tree.h"

namespace zt::test {
namespace {

std::vector<std::uint8_t> Input(fuzz::SupportFileKind kind, const std::string& text) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(kind)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

TEST(SupportFileCheck, TheShippedFilesPass) {
    MessageBoxRecorder boxes;
    for (const auto& [name, kind] : fuzz::kSupportFileNames) {
        std::ifstream in(SourceTree() / "resources/support" / name, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(fuzz::CheckSupportFile(Input(kind, text)), "") << name;
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// Inputs the fuzzer found, each a reader-picking byte and the file.
TEST(SupportFileCheck, TheFoundInputsPass) {
    MessageBoxRecorder boxes;
    const struct {
        const char* file;  // under tests/io/data/supportfiles-cases
        const char* fault;
    } found[] = {
        // Every line after a chord's nut was a grid row: 130 of them made a row count that
        // the packed form's signed byte read back as none, and rows past the 16th drew the
        // first rows' cells again.
        {"guitar-tab-chord-of-130-grid-rows", "row count past a signed byte"},
    };
    for (const auto& c : found) {
        std::ifstream in(SourceTree() / "tests/io/data/supportfiles-cases" / c.file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty()) << c.file;
        EXPECT_EQ(fuzz::CheckSupportFile(bytes), "") << c.fault;
    }
}

struct LimitCase {
    const char* what;
    fuzz::SupportFileKind kind;
    std::string text;
};

class SupportFileLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(SupportFileLimits, PassTheCheck) {
    MessageBoxRecorder boxes;
    EXPECT_EQ(fuzz::CheckSupportFile(Input(GetParam().kind, GetParam().text)), "");
}

const std::string kNut = std::string(1, '\xD5') + "\xD1\xD1\xD1\xD1\xB8";

INSTANTIATE_TEST_SUITE_P(
    Edges, SupportFileLimits,
    testing::Values(LimitCase{"SymbolNamesLongerThanThePackedForm", fuzz::SupportFileKind::Symbol,
                              "Zentavo Symbol File\n" + std::string(300, 'n') + "," + std::string(200, 'f') + ",22," +
                                  std::string(140, 't') + ",0,0\n"},
                    LimitCase{"SymbolSizesAndOffsetsPastAByte", fuzz::SupportFileKind::Symbol,
                              "Zentavo Symbol File\nA,B,300,x,-1000,70000\nC,D,-129,y,2147483647,-2147483648\n"},
                    LimitCase{"GuitarTabNamesPastALengthByteAndRowsPastASignedOne", fuzz::SupportFileKind::GuitarTab,
                              "Zentavo Guitar Tab File\n[" + std::string(300, 'C') + "]\n" + std::string(300, 'C') +
                                  "\nx..o.o\n" + kNut + "\n" +
                                  [] {
                                      std::string rows;
                                      for (int i = 0; i < 130; ++i) rows += "\xB3\xFE\xB3\xB3\xB3\xB3\n";
                                      return rows;
                                  }()},
                    LimitCase{"GuitarTabWithoutMarksOrGlyph", fuzz::SupportFileKind::GuitarTab,
                              "Zentavo Guitar Tab File\n[]\n" + kNut + "\n"},
                    LimitCase{
                        "RecordPatchLinesNamingNoPatch", fuzz::SupportFileKind::RecordPatch,
                        "Zentavo Record Patch File\ncomment\n127\n\n200\n-1\n" + std::string(255, 'x') + "\n5\n"}),
    [](const testing::TestParamInfo<LimitCase>& info) { return info.param.what; });

}  // namespace
}  // namespace zt::test
