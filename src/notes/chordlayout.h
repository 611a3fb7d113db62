#pragma once
// Where the heads, accidentals and dots of notes struck together on one stave go, so that
// none is drawn over another: the heads of a second on both sides of the stem, accidentals in
// columns to the left of every head, dots in a column to the right of every head, each dot in
// a space of its own. Page units, y growing downwards; `space` is the stave spacing.

#include <vector>

namespace notes {

// Which heads of one stem direction stand on the far side of the stem. Of each run of
// seconds the head at the stem's foot (the lowest with the stem up, the highest with it down)
// keeps the near side, the next one goes across, the next comes back, and so on; so the lower
// head of a second always stands on the left. Unisons share a side.
[[nodiscard]] std::vector<bool> FarSideHeads(const std::vector<int>& ys, bool up, int space);

// One shown accidental: its head's y and its sign (a written AccidentalKind; a double sharp is
// drawn as two sharps unless `doubleSharpSign`).
struct AccidentalSign {
    int y = 0;
    int kind = 0;
};

// The ink of a sign around the x it is placed at and its head's y, in hundredths of a stave
// spacing, as the music font draws it.
struct SignInk {
    int left;
    int right;
    int above;
    int below;
};
[[nodiscard]] SignInk AccidentalInk(int kind, bool doubleSharpSign);

// How far left of the nearest column each sign stands (0 or negative). The highest sign takes
// the column next to the heads, then the lowest, then the next highest and the next lowest,
// each in the nearest column where it meets no other sign; signs a seventh apart share one.
[[nodiscard]] std::vector<int> AccidentalShifts(const std::vector<AccidentalSign>& signs, int space,
                                                bool doubleSharpSign);

// The y of each head's dot: a head in a space keeps its dot at its own height, a head on a
// line has it in the space above, or in the space below when another dot of the chord holds
// the one above. `top` is the y of the stave's top line.
[[nodiscard]] std::vector<int> DotHeights(const std::vector<int>& ys, int top, int space);

// The head lies on a stave line (or a ledger line) rather than in a space.
[[nodiscard]] bool IsOnLine(int y, int top, int space);

// How far right of an upward stem the ink of its tail reaches (page units): a dot of the chord
// is placed there, and its glyph keeps the same white from the tail as from a head.
[[nodiscard]] int TailInkRight(int space);
// Where the ink of an upward tail ends, above the middle of the head it is drawn for (page
// units; below it when negative): the tails of the 32nd and the 64th hang down to their head.
[[nodiscard]] int TailInkAbove(int value, int space);

// Ledger lines between close notes give way to each other, as engravers shorten them: each
// reaches this far past its head at the least (page units), and this much white parts it from
// a neighbouring head or ledger line on the same side of the stave.
[[nodiscard]] constexpr int LeastLedgerOverhang(int space) { return space / 16; }
[[nodiscard]] constexpr int LedgerAir(int space) { return space / 8; }

// How far a semibreve's or a breve's head reaches past a black head on either side: it
// is drawn that much further left and is twice that much wider. 0 for other values.
[[nodiscard]] int WholeHeadSpread(int value, int space);

}  // namespace notes
