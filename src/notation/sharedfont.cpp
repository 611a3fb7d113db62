/*
 * Converts font descriptions to and from a fixed record of words and compares two of them. Reading
 * and writing share one word order: five numbers, eight byte fields, then the face characters, one
 * word for each. Both check the room for the whole record first, so a failure leaves position and
 * buffer unchanged. Each read makes a fresh block, so handles come to share one only by copying.
 */
#include "notation/sharedfont.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/kit/textcompare.h"

namespace {

constexpr std::size_t kWordCount = SharedFont::kStoredSize / 2;
// Words 0 to 4 hold the numbers and 5 to 12 the byte fields, so the face starts at 13.
constexpr std::size_t kFaceWord = 13;

// Low byte first: 0x90, 0x01 gives 0x0190, or 400. The caller checks the range.
std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void PutWord(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t word) {
    bytes[at] = static_cast<std::uint8_t>(word & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

// Keeps negative numbers negative: 0xFFF4 becomes -12, where plain widening would give 65524.
LONG SignExtended(std::uint16_t word) {
    return static_cast<std::int16_t>(word);
}

std::string FaceName(const LOGFONTA& font) {
    // The length is bounded because a face that fills the array has no NUL to stop at.
    return {font.lfFaceName, strnlen(font.lfFaceName, sizeof(font.lfFaceName))};
}

}  // namespace

SharedFont::SharedFont(const LOGFONTA& font) : m_block(std::make_shared<FontBlock>(FontBlock{font})) {}

SharedFont SharedFont::ReadLogFont(std::span<const std::uint8_t> bytes, std::size_t& position) {
    // The position is tested first because the subtraction is unsigned and would wrap. With 100
    // bytes, position 10 passes and 11 throws.
    if (position > bytes.size() || bytes.size() - position < kStoredSize) {
        throw std::out_of_range("stored font runs past the end of its record");
    }
    const auto at = [&](std::size_t word) { return WordAt(bytes, position + 2 * word); };
    LOGFONTA font;
    font.lfHeight = SignExtended(at(0));
    font.lfWidth = SignExtended(at(1));
    font.lfEscapement = SignExtended(at(2));
    font.lfOrientation = SignExtended(at(3));
    font.lfWeight = SignExtended(at(4));
    // The pointers stand in stored order, so entry i takes word 5 + i; the word's high byte is
    // ignored.
    BYTE* const flags[] = {&font.lfItalic,       &font.lfUnderline,     &font.lfStrikeOut, &font.lfCharSet,
                           &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality,   &font.lfPitchAndFamily};
    for (std::size_t i = 0; i < 8; ++i) *flags[i] = static_cast<BYTE>(at(5 + i) & 0xFF);
    for (std::size_t i = 0; i < LF_FACESIZE; ++i) font.lfFaceName[i] = static_cast<char>(at(kFaceWord + i) & 0xFF);
    position += kStoredSize;
    return SharedFont(font);
}

std::size_t SharedFont::WriteLogFont(std::span<std::uint8_t> bytes, std::size_t position) const {
    if (position > bytes.size() || bytes.size() - position < kStoredSize) {
        throw std::out_of_range("stored font does not fit its record");
    }
    // A handle without a block writes 90 zero bytes.
    const LOGFONTA font = GetLogFont();
    const auto put = [&](std::size_t word, std::uint16_t value) { PutWord(bytes, position + 2 * word, value); };
    const LONG numbers[] = {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight};
    // Only the low 16 bits are kept, so numbers from -32768 to 32767 survive a round trip.
    for (std::size_t i = 0; i < 5; ++i) put(i, static_cast<std::uint16_t>(numbers[i] & 0xFFFF));
    const BYTE flags[] = {font.lfItalic,       font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                          font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
    for (std::size_t i = 0; i < 8; ++i) put(5 + i, flags[i]);
    // Every character of the array, the NUL and what follows it included, sign-extended.
    for (std::size_t i = 0; i < LF_FACESIZE; ++i) {
        // A character byte 0xE9 is stored as 0xFFE9; reading masks the high byte off and gets 0xE9
        // back.
        put(kFaceWord + i,
            static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(font.lfFaceName[i]))));
    }
    static_assert(kFaceWord + LF_FACESIZE == kWordCount);
    return position + kStoredSize;
}

// Comparing field by field leaves out whatever follows the NUL in the face arrays, which a
// comparison of raw memory would count.
bool SameLogFont(const LOGFONTA& a, const LOGFONTA& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           owl::EqualIgnoringCase(FaceName(a), FaceName(b));
}
