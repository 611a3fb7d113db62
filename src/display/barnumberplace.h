#pragma once
// Where a bar number stands over the first stave of a line: on a baseline a spacing and a half
// over the top line, or higher where the stave's music reaches up near its bar line (high
// notes with their ledger lines, stems and beams, slurs, signs over the stave), so that the
// number keeps a gap of clear paper over whatever stands under it. A stave title over the
// stave at the start of the song's first line rises the same way over the ink under its span.

#include <memory>
#include <span>
#include <vector>

class ISong;
class Ruler;
class Stave;

namespace zt {
class IContext;
}

namespace notation {
struct InkBox;
}

// A bar of the line that carries its number: the tick of its opening bar line and the number
// shown.
struct NumberedBar {
    int tick = 0;
    int number = 0;
};

// The line's numbered bars in order; the bar line that ends the line is never numbered.
[[nodiscard]] std::vector<NumberedBar> NumberedBars(const zt::IContext& context, const ISong& song, const Ruler& line);

// The number's baseline over the bar line at barX, page units, y growing downwards. The ink is
// that of the stave's music on the line, topLine the y of the stave's top line, textHeight the
// height of the number's font. The signs (notation::SignInk) stand free of the music: the
// number rises over one only where it reaches into the number's place.
[[nodiscard]] int BarNumberBaseline(std::span<const notation::InkBox> ink, int barX, int number, int textHeight,
                                    int topLine, int spacing, std::span<const notation::InkBox> signs = {});

// The y of the centre of a stave title over its stave that spans left..right: the centre its
// own place gives, or higher where the stave's music under that span reaches up (notes, signs
// over the stave, marks along it), clear of it as a mark over the stave is. Never lower than
// its own place.
[[nodiscard]] int TitleCentreAbove(const ISong& song, const Ruler& line, const std::shared_ptr<Stave>& stave, int left,
                                   int right, int centre, int textHeight, int spacing);
