#pragma once
// The arguments of the quantise operations of the notation objects: the Quantise command's
// grid snapping, and the audio and visual quantising steps of the automatic layout.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Duration modes of QuantiseRequest, as the "Note Lengths" choice of the Quantise dialog.
inline constexpr int kQuantiseLeaveLength = 0;
inline constexpr int kQuantiseToNearestNote = 1;
inline constexpr int kQuantiseToGrid = 2;

struct QuantiseRequest {
    std::int32_t grid = 0;   // ticks; 0 or less: no grid
    bool moveStart = false;  // snap the start to the grid
    std::int32_t durationMode = kQuantiseLeaveLength;
};

struct SmartQuantiseRequest {
    bool automatic = false;       // the grid is chosen per note from its length
    std::int32_t grid = 0;        // ticks, used when automatic is clear
    std::int32_t dotsOrTies = 0;  // 0 prefer dotted notes, 1 prefer tied notes
    std::int32_t staccato = 0;    // 0 none, 1 mild, 2 heavy (the two operations read it differently)
};

// snap(x, g): the nearest multiple of g, halves rounding up, in truncating integer arithmetic.
[[nodiscard]] constexpr int SnapToGrid(int value, int grid) {
    return ((value + grid / 2) / grid) * grid;
}

// Whether one note value writes the length in ticks: a halving of the breve down to the
// hemidemisemiquaver, or (dotted) one and a half of such a halving down to a dotted
// demisemiquaver.
[[nodiscard]] constexpr bool IsOneNoteValue(int length, int crotchet, bool dotted) {
    const int smallest = crotchet / 16;
    if (smallest <= 0) return false;
    for (int value = 8 * crotchet; value >= smallest; value /= 2) {
        if (length == value || (dotted && value >= 2 * smallest && length == 3 * value / 2)) return true;
    }
    return false;
}

// Whether a bar is counted in dotted beats: in threes of a beat shorter than a crotchet.
[[nodiscard]] constexpr bool IsCompound(int barLength, int beat, int crotchet) {
    return beat > 0 && beat < crotchet && barLength % (3 * beat) == 0;
}

// The beat a reader counts in a bar: the dotted beat of a bar counted in threes of quavers or
// smaller values (6/8, 9/8, 12/8, 3/8), else the time signature's beat, a crotchet at most.
[[nodiscard]] constexpr int CountedBeat(int barLength, int beat, int crotchet) {
    if (beat <= 0) return 0;
    return IsCompound(barLength, beat, crotchet) ? 3 * beat : std::min(beat, crotchet);
}

// Whether one note value at that place in its bar shows the beats a reader counts: it stays
// within a beat, or starts on one (in simple time), or holds whole dotted beats (in compound
// time); a value of a beat or more may start half a beat in (a quaver, crotchet, quaver); in
// compound time crotchets on their own grid divide the bar across its beats (a hemiola).
// Elsewhere the beat it crosses is hidden: a quaver from the fourth semiquaver of 2/4, or a
// minim at the start of 6/8, is written tied at the beat. A bar of four beats shows its middle
// too: a crotchet may cross it from off the beat (quaver, crotchet, crotchet, crotchet,
// quaver), a longer value only from a beat (crotchet, dotted crotchet, quaver).
[[nodiscard]] constexpr bool ShowsTheBeats(int position, int length, int barLength, int beat, int crotchet) {
    const int counted = CountedBeat(barLength, beat, crotchet);
    if (counted <= 0 || length <= 0) return true;
    const int end = position + length;
    if (position / counted == (end - 1) / counted) return true;
    if (IsCompound(barLength, beat, crotchet))
        return (position % counted == 0 && end % counted == 0) ||
               (length == 2 * beat && position % length == 0 && barLength % length == 0);
    if (position % counted == 0) return true;
    const int middle = barLength / 2;
    if (barLength == 4 * counted && length > counted && position < middle && end > middle) return false;
    return length >= counted && position % (counted / 2) == 0;
}

// Where a note of that length at that place in its bar is tied so that each piece shows its
// beats: at the beat it crosses from off it, and in compound time at each further beat until
// the rest holds whole dotted beats, a piece from a beat holding as many as one value writes. Empty where it needs no tie, or where a piece would be no
// one value (plain, or dotted where dots are written).
[[nodiscard]] inline std::vector<int> TiesAtTheBeats(int position, int length, int barLength, int beat, int crotchet,
                                                     bool dotted) {
    std::vector<int> cuts;
    const int counted = CountedBeat(barLength, beat, crotchet);
    const int end = position + length;
    const bool compound = IsCompound(barLength, beat, crotchet);
    for (int at = position; counted > 0;) {
        int next = (at / counted + 1) * counted;
        if (next >= end || (at % counted == 0 && (!compound || end % counted == 0))) break;
        // From a dotted beat, as many whole beats as one value holds: a dotted minim tied to a
        // crotchet in 12/8, not two dotted crotchets.
        for (int beats = (end - at) / counted; compound && at % counted == 0 && beats > 1; --beats) {
            if (IsOneNoteValue(beats * counted, crotchet, dotted)) {
                next = at + beats * counted;
                break;
            }
        }
        cuts.push_back(next);
        at = next;
    }
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const int from = i == 0 ? position : cuts[i - 1];
        const int to = i + 1 < cuts.size() ? cuts[i + 1] : end;
        if (!IsOneNoteValue(cuts[i] - from, crotchet, dotted) || !IsOneNoteValue(to - cuts[i], crotchet, dotted))
            return {};
    }
    return cuts;
}

// Staccato slack of the visual quantising: not the audio step's reading of the same index.
[[nodiscard]] constexpr int VisualQuantiseSlack(int staccato, int crotchet) {
    if (staccato == 0) return crotchet / 16;
    if (staccato == 1) return crotchet / 8;
    return 0;
}

// The automatic grid of the written notes, for starts and lengths alike: the largest
// halving from a hemidemisemiquaver that the note (with slack) still fills, so that a
// semiquaver keeps its place between two beats and a dotted quaver its dot, at most a
// semiquaver; from a crotchet on, half a crotchet, where a note a little early or late still
// lands on its beat.
[[nodiscard]] constexpr int WrittenGrid(int length, int crotchet) {
    if (length >= crotchet) return crotchet / 2;
    int grid = crotchet / 16;
    while (grid > 0 && 2 * grid <= length && grid < crotchet / 4) grid *= 2;
    return grid;
}

// Whether a note already stands as music is written: its length one note value and its start
// exactly on a line of that value's own grid (a semiquaver's at most), where played notes land
// only by chance. Without the played notes' slack: a written run of hemidemisemiquavers has
// every other note between the demisemiquavers' lines.
[[nodiscard]] constexpr bool IsWrittenOnGrid(int start, int length, int crotchet, bool dotted) {
    const int grid = std::min(WrittenGrid(length, crotchet), crotchet / 4);
    return grid > 0 && start % grid == 0 && IsOneNoteValue(length, crotchet, dotted);
}

// Whether a note stands as music written with a tie is: its start and its length both whole
// steps of that grid (a semiquaver tied to a crotchet), which played notes hit only by chance.
// Its length is kept: rounded to the quaver grid of long notes it would run on into the next
// note or over the bar line.
[[nodiscard]] constexpr bool IsWrittenTiedOnGrid(int start, int length, int crotchet, int staccato) {
    const int grid = std::min(WrittenGrid(length + VisualQuantiseSlack(staccato, crotchet), crotchet), crotchet / 4);
    return grid > 0 && length > grid && start % grid == 0 && length % grid == 0;
}
