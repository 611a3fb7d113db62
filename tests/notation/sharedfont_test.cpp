// The song file's form of a font, word by word, and the sharing of one font block between
// copies.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "notation/sharedfont.h"

namespace {

// Index counts 16-bit words, not bytes, with the low byte first: bytes F4 FF at index 0 give
// 0xFFF4. The caller must keep 2 * index + 1 inside the vector, as nothing checks it here.
std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t index) {
    return static_cast<std::uint16_t>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

LOGFONTA Font(LONG height, const char* face) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfCharSet = 0xEE;
    font.lfPitchAndFamily = 0x22;
    SetFaceName(font, face);
    return font;
}

std::vector<std::uint8_t> Written(const LOGFONTA& font) {
    // The buffer is exactly one record long, so a write at offset 0 has no room to spare.
    std::vector<std::uint8_t> bytes(SharedFont::kStoredSize);
    EXPECT_EQ(SharedFont(font).WriteLogFont(bytes, 0), SharedFont::kStoredSize);
    return bytes;
}

// Thirteen numeric words come first, then one word for each of the 32 face characters: 45 words,
// 90 bytes. Face character i is therefore word 13 + i.
TEST(SharedFontStoredForm, WritesFortyFiveWordsAndReadsThemBack) {
    LOGFONTA font = Font(-12, "Times New Roman");
    font.lfFaceName[20] = 'x';  // left behind after the name's NUL; written as stored
    const auto bytes = Written(font);
    // -12 keeps its low sixteen bits: 65536 - 12 = 65524, or 0xFFF4. Reading must extend the sign
    // to get -12 back.
    EXPECT_EQ(Word(bytes, 0), 0xFFF4);
    EXPECT_EQ(Word(bytes, 4), 700);
    EXPECT_EQ(Word(bytes, 5), 1);
    EXPECT_EQ(Word(bytes, 8), 0xEE) << "bytes are zero-extended";
    EXPECT_EQ(Word(bytes, 12), 0x22);
    EXPECT_EQ(Word(bytes, 13), 'T');
    // The name has 15 characters, so its last letter is at index 14 and its NUL at 15.
    EXPECT_EQ(Word(bytes, 13 + 14), 'n');
    EXPECT_EQ(Word(bytes, 13 + 15), 0);
    EXPECT_EQ(Word(bytes, 13 + 20), 'x');

    std::size_t position = 0;
    const auto read = SharedFont::ReadLogFont(bytes, position).GetLogFont();
    EXPECT_EQ(position, 90u);
    EXPECT_EQ(read.lfHeight, -12);
    EXPECT_EQ(read.lfWeight, 700);
    EXPECT_EQ(read.lfCharSet, 0xEE);
    // memcmp goes past the NUL, so the 'x' at index 20 must survive too; a string compare would
    // miss it.
    EXPECT_EQ(std::memcmp(read.lfFaceName, font.lfFaceName, LF_FACESIZE), 0);
}

TEST(SharedFontStoredForm, HighFaceCharactersAreSignExtendedAndReadBackUnchanged) {
    LOGFONTA font = Font(10, "Caf");
    font.lfFaceName[3] = static_cast<char>(0xE9);
    const auto bytes = Written(font);
    EXPECT_EQ(Word(bytes, 13 + 3), 0xFFE9);
    std::size_t position = 0;
    // Where plain char is signed, 0xE9 would compare as -23 without the cast.
    EXPECT_EQ(static_cast<unsigned char>(SharedFont::ReadLogFont(bytes, position).GetLogFont().lfFaceName[3]), 0xE9);
}

TEST(SharedFontStoredForm, KeepsOnlyTheLowSixteenBitsOfLargeNumbers) {
    const auto bytes = Written(Font(70000, "A"));
    EXPECT_EQ(Word(bytes, 0), 70000 & 0xFFFF);
    std::size_t position = 0;
    // 70000 - 65536 = 4464, which is below 32768 and so reads back positive.
    EXPECT_EQ(SharedFont::ReadLogFont(bytes, position).GetLogFont().lfHeight, 4464);
}

TEST(SharedFontStoredForm, RefusesARecordTooShortWithoutMoving) {
    const std::vector<std::uint8_t> bytes(100);
    // From 11, only 89 of the 100 bytes remain, one short of a record.
    std::size_t position = 11;
    EXPECT_THROW((void)SharedFont::ReadLogFont(bytes, position), std::out_of_range);
    EXPECT_EQ(position, 11u);
    std::vector<std::uint8_t> small(89);
    EXPECT_THROW((void)SharedFont(Font(1, "A")).WriteLogFont(small, 0), std::out_of_range);
}

TEST(SharedFont, CopiesShareOneBlockThatOutlivesEachHandle) {
    SharedFont first(Font(-12, "Arial"));
    // Held by pointer so that the copy can be destroyed mid-test, while the first handle lives on.
    auto second = std::make_unique<SharedFont>(first);
    EXPECT_TRUE(second->SharesBlockWith(first));
    EXPECT_EQ(first.GetCount(), 2);
    second.reset();
    EXPECT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.GetLogFont().lfHeight, -12);
    EXPECT_FALSE(SharedFont().HasBlock());
}

TEST(SharedFont, SameLogFontIgnoresOnlyTheLetterCaseOfTheFace) {
    EXPECT_TRUE(SameLogFont(Font(-12, "Times New Roman"), Font(-12, "TIMES new roman")));
    EXPECT_FALSE(SameLogFont(Font(-12, "Times New Roman"), Font(-13, "Times New Roman")));
    // A face that is merely the start of the other does not match.
    EXPECT_FALSE(SameLogFont(Font(-12, "Times"), Font(-12, "Times New Roman")));
}

}  // namespace
