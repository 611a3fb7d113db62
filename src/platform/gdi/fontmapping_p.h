#pragma once
// How a logical font description becomes a toolkit font, and how the bytes of a text become
// characters.

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRectF>
#include <QString>

#include <memory>
#include <span>
#include <vector>

#include "platform/wintypes.h"

namespace owl::gdi {

// The font of a description, sized in logical units: a negative height is the em (character)
// height, a positive one the cell height (ascent + descent), 0 a default size.
QFont MakeFont(const LOGFONTA& description);

// A font and its metrics, kept for the descriptions drawn most recently: a page draws
// thousands of glyphs in a handful of fonts.
struct ResolvedFont {
    QFont font;
    QFontMetricsF metrics;
};
std::shared_ptr<const ResolvedFont> ResolveFont(const LOGFONTA& description);

// A text measured in a font: the characters, their natural advances and the box its glyphs
// ink, all in logical units from the start of its baseline. Kept for the (font, text) pairs
// drawn most recently: a page draws the same few glyphs thousands of times, and shaping and
// measuring them again each time costs more than drawing them.
struct ShapedText {
    std::shared_ptr<const ResolvedFont> resolved;
    QString text;
    std::vector<double> advances;  // one per character
    double width = 0;
    QRectF ink;  // of a symbol font's whole text drawn evenly spaced
    // The glyphs of a symbol font's text, placed from the origin; drawn as they are, with no
    // shaping. Other texts are drawn through the text engine (fallback fonts, decorations).
    std::vector<QGlyphRun> glyphs;
};
std::shared_ptr<const ShapedText> ShapeText(const LOGFONTA& description, const char* text, int length);

// The Windows faces the program and its stored songs name, and their free stand-ins.
struct FaceSubstitute {
    const char* face;
    const char* family;
};
std::span<const FaceSubstitute> FaceSubstitutes();

// The family a face name resolves to: the metric-compatible free fonts stand in for the
// Windows faces the program names.
QString ResolveFamily(const LOGFONTA& description);

// A symbol-charset font maps each byte to its own glyph (U+F000 + byte), and so does one of the
// program's music fonts named with another charset (U+0000 + byte: each code is its glyph, none
// a letter of a code page); other fonts read the bytes as UTF-8 when they are valid UTF-8, else
// in code page 1252.
QString DecodeText(const char* text, int length, bool symbolFont, bool musicFont = false);

inline bool IsSymbolFont(const LOGFONTA& description) {
    return description.lfCharSet == SYMBOL_CHARSET;
}

// "ZTW Symbols" or "ZTW Guitar Tabs", whatever the charset asked for.
bool IsMusicFace(const LOGFONTA& description);

}  // namespace owl::gdi
