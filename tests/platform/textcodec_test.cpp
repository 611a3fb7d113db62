// Texts of older songs and other programs' files in the Windows code page 1252 beside our own
// UTF-8: how they read, and how a text is cut to a stored field without breaking a letter.
#include <gtest/gtest.h>

#include "platform/kit/textcodec.h"

namespace owl {
namespace {

TEST(TextCodec, BytesThatAreNotUtf8ReadInCodePage1252) {
    struct Case {
        const char* bytes;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},   // curly quotes
        {"it\x92s", "it\xE2\x80\x99s"},                          // apostrophe
        {"A \x96 B \x97 C", "A \xE2\x80\x93 B \xE2\x80\x94 C"},  // en and em dash
        {"\x80 5", "\xE2\x82\xAC 5"},                            // euro sign
        {"\x85\x99\x8A\x9F", "\xE2\x80\xA6\xE2\x84\xA2\xC5\xA0\xC5\xB8"},
        {"caf\xE9 \xA9", "caf\xC3\xA9 \xC2\xA9"},  // the upper half as in Latin-1
        {"\x81", "\xC2\x81"},                      // a byte the code page leaves free
        {"H\xC3\xB6rner \xE2\x82\xAC", "H\xC3\xB6rner \xE2\x82\xAC"},  // UTF-8 stays as it is
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Utf8FromBytes(c.bytes), c.utf8);
        EXPECT_TRUE(IsUtf8(Utf8FromBytes(c.bytes)));
    }
}

TEST(TextCodec, OnlyWellFormedUtf8CountsAsUtf8) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"\xC3\xA9", true},
        {"\xF0\x9D\x84\x9E", true},   // a letter past the first plane (the G clef)
        {"\xC3", false},              // cut short
        {"\xC0\x80", false},          // overlong
        {"\xE0\x80\x80", false},      // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE9t\xE9", false},         // code page 1252
    };
    for (const auto& [bytes, valid] : cases) EXPECT_EQ(IsUtf8(bytes), valid) << bytes;
}

// A field cut inside a letter would leave bytes that are no UTF-8, and the whole name would
// read back in code page 1252: "H\xC3" would show as "HÃ".
TEST(TextCodec, ACutNeverSplitsALetterOfAUtf8Text) {
    struct Case {
        const char* bytes;
        std::size_t most;
        const char* kept;
    };
    const Case cases[] = {
        {"Gitarr\xC3\xA9", 7, "Gitarr"},
        {"Gitarr\xC3\xA9", 8, "Gitarr\xC3\xA9"},
        {"ab\xE2\x82\xAC", 4, "ab"},
        {"ab\xE2\x82\xAC", 3, "ab"},
        {"\xF0\x9D\x84\x9Ex", 3, ""},
        {"caf\xE9s", 4, "caf\xE9"},  // code page 1252: one byte a letter
        {"short", 7, "short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(CutText(c.bytes, c.most), c.kept);
    }
}

}  // namespace
}  // namespace owl
