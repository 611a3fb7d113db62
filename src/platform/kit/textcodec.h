#pragma once
// The bytes of a text, as the program keeps them. Our own texts are UTF-8; names and words read
// from older song files and other programs' MIDI files are often in the Windows code page 1252
// (curly quotes, dashes, the euro sign, accented letters). A text that is not valid UTF-8 is
// read in that code page, everywhere alike.

#include <cstddef>
#include <string>
#include <string_view>

namespace owl {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF); plain ASCII is.
[[nodiscard]] bool IsUtf8(std::string_view bytes);

// The text as UTF-8: valid UTF-8 unchanged, anything else read as code page 1252.
[[nodiscard]] std::string Utf8FromBytes(std::string_view bytes);

// How many of the text's first bytes to keep so that at most `most` remain: a UTF-8 text is
// never cut inside a letter, since half a letter would turn the whole text into code page 1252
// when it is read back.
[[nodiscard]] std::size_t TextCutLength(std::string_view bytes, std::size_t most);

// The text cut to at most `most` bytes by TextCutLength.
[[nodiscard]] std::string CutText(std::string_view bytes, std::size_t most);

}  // namespace owl
