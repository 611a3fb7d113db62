#pragma once
// How far off its stave a head stands, counted as a reader counts it: in ledger lines. Auto
// Layout's clef changes and octave lines and the layout's own count of passages beyond three
// ledger lines all weigh a run of far heads by these, so that what the count calls a passage is
// what the layout writes under another clef or an octave line.

#include <span>

namespace zt {

// Steps from the middle line to the stave's outer lines.
inline constexpr int kStepsToOuterLine = 4;
// A head this many steps or more from the middle line stands on a fourth ledger line or beyond it.
inline constexpr int kStepsBeyondThreeLedgerLines = 12;
// A run of chords of one voice whose far heads weigh this much in all (FarHeadWeight) is a
// passage beyond three ledger lines: it reads better under the other clef or an octave line.
inline constexpr int kFarWeightOfAPassage = 4;

// The ledger lines a head needs this many steps above (or below) the middle line: one for each
// line between the stave and the head.
[[nodiscard]] constexpr int LedgerLinesAt(int stepsFromMiddle) {
    const int steps = stepsFromMiddle < 0 ? -stepsFromMiddle : stepsFromMiddle;
    return steps > kStepsToOuterLine ? (steps - kStepsToOuterLine) / 2 : 0;
}

// What a head this many steps from the middle line weighs toward a passage: its ledger lines
// beyond the third. A head on the fourth weighs one, so four of them in a row are a passage; each
// line further out is harder to read off, so two heads on the fifth are one too, a head on the
// sixth needs one more far head beside it, and a head on the seventh is a passage alone.
[[nodiscard]] constexpr int FarHeadWeight(int stepsFromMiddle) {
    const int lines = LedgerLinesAt(stepsFromMiddle);
    return lines > 3 ? lines - 3 : 0;
}

// What a chord's heads beyond three ledger lines weigh toward a passage, given each head's steps
// from the middle line: FarHeadWeight of each, but a head that doubles another head of the chord
// an octave nearer the stave adds nothing. A reader takes an octave by its shape from its nearer
// head (a pianist's low octaves, its upper note on the stave, read on their ledger lines), so
// octaves weigh what their nearer heads weigh.
[[nodiscard]] int FarChordWeight(std::span<const int> stepsFromMiddle);

// One onset of a line (a note or a chord) as the passage rules weigh it: its highest and lowest
// heads' steps.
struct FarOnset {
    int tick = 0;
    int highest = 0;
    int lowest = 0;
    // What its heads beyond three ledger lines weigh (FarHeadWeight of each).
    int weight = 0;
};

// A sweep: four or more onsets in a row, each higher than the one before (or each lower), over an
// octave or more, each within a quaver of the one before. A reader takes such a run at a glance
// as far as the ledger lines let: the quicker it goes, the less time each far head has. So the
// far heads of a sweep weigh their ledger lines beyond the third times the sweep's notes per
// crotchet at its slowest step (four at most, so that a head on the fourth line alone weighs a
// passage from semiquavers on): a run of quavers climbing onto the fifth ledger line is a
// passage, as is a sweep of 32nds to the fourth, while an arpeggio of quavers that touches the
// fourth once keeps its ledger lines. The onsets come in time order, one per tick; those of a
// sweep get their weight raised.
void WeighSweeps(std::span<FarOnset> onsets, int crotchet);

}  // namespace zt
