/*
 * Decides whether bytes are UTF-8 or code page 1252 and converts or cuts them accordingly. IsUtf8
 * walks the text one sequence at a time, and a single malformed one makes the whole text count as
 * code page 1252. Both conversions and the cutting rest on that same decision, so they agree on
 * how a text is read.
 */
#include "platform/kit/textcodec.h"

#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {

// Code page 1252 at 0x80 to 0x9F; the five bytes it leaves free keep their control characters.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80 takes entry 0 of the table, U+20AC; 0xE9 lies outside it and maps to U+00E9 directly.
char16_t FromCodePage(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t{byte};
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of the bytes, 0 when there is none.
std::size_t SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Needs at least one byte; IsUtf8 calls it only while some are left.
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The size test must come first: it keeps at(1) and the loop below from reading past a
    // sequence cut off by the end of the text.
    if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(at(i))) return 0;
    return length;
}

void AppendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+20AC becomes E2 82 AC. Three bytes are enough, since the code page holds no character
        // past U+FFFF.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = SequenceLength(bytes);
        if (length == 0) return false;
        bytes.remove_prefix(length);
    }
    return true;
}

std::string Utf8FromBytes(std::string_view bytes) {
    if (IsUtf8(bytes)) return std::string(bytes);
    std::string out;
    // A code page byte grows to three bytes at most, so the string does not reallocate.
    out.reserve(bytes.size() * 3);
    for (char byte : bytes) AppendUtf8(out, FromCodePage(static_cast<unsigned char>(byte)));
    return out;
}

std::size_t TextCutLength(std::string_view bytes, std::size_t most) {
    if (bytes.size() <= most) return bytes.size();
    // Here every letter is one byte, so any cut is clean.
    if (!IsUtf8(bytes)) return most;
    // bytes[length] is the first byte dropped; while it is a continuation byte, the cut lies
    // inside a letter. For 61 C3 A9 and a limit of 2, A9 moves the cut back to 1, where C3 starts
    // a letter.
    std::size_t length = most;
    while (length > 0 && IsContinuation(static_cast<unsigned char>(bytes[length]))) --length;
    return length;
}

std::string CutText(std::string_view bytes, std::size_t most) {
    return std::string(bytes.substr(0, TextCutLength(bytes, most)));
}

QString TextFromBytes(std::string_view bytes) {
    if (bytes.empty()) return {};
    if (IsUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // One character per byte; the loop must write each position, as the string starts
    // uninitialised.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[static_cast<qsizetype>(i)] = QChar(FromCodePage(static_cast<unsigned char>(bytes[i])));
    return text;
}

}  // namespace owl
