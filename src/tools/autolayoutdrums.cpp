// Auto Layout's drum strokes: how long a drum sounds means nothing to its reader, so a stroke is
// written up to the next stroke of its part, or to the end of its beat where the next one comes
// later, as one value and never tied. Strokes struck together become one chord of one value,
// and a stroke held over the next one ends where that one starts; each is heard as played.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/logsource.h"
#include "core/quantiserequest.h"
#include "dlg/autolayoutdlg.h"
#include "notes/note.h"
#include "song/iconnector.h"
#include "song/musicobjectimpl.h"
#include "song/track.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

bool IsStroke(const Note& note) {
    return note.GetHeadKind() == Note::kDrumHead && note.IsVisible() && note.IsGraceNote() == 0;
}

// A tuplet's notes keep the values of their tuplet.
bool InTuplet(const Note& note) {
    return note.GetTripletLeft() || note.GetTripletRight() || note.GetTripletNote() != 0;
}

// The largest value (dotted where dots are written) that fits the room; 0 where none does.
int LargestValueWithin(int room, int crotchet, bool dotted) {
    const int smallest = crotchet / 16;
    for (int value = 8 * crotchet; value >= smallest && value > 0; value /= 2) {
        if (dotted && value >= 2 * smallest && 3 * value / 2 <= room) return 3 * value / 2;
        if (value <= room) return value;
    }
    return 0;
}

}  // namespace

std::vector<AutoLayout::Stroke> AutoLayout::FindDrumStrokes(Walk notes) {
    std::vector<Stroke> strokes;
    if (!m_meter || !m_options) return strokes;
    const bool dotted = m_options->DotsOrTiesIndex == 0;
    // Where each stroke of the walk is struck, in order: the pieces of a tied note strike nothing.
    std::vector<int> onsets;
    for (const Note* note : notes) {
        if (note->IsGraceNote() == 0 && !note->GetTieLeft() && (onsets.empty() || onsets.back() != note->GetTick()))
            onsets.push_back(note->GetTick());
    }
    for (Note* note : notes) {
        if (!IsStroke(*note) || InTuplet(*note) || note->GetTieLeft()) continue;
        const int tick = note->GetTick();
        const int bar = BarAt(tick);
        const int barEnd = BarStartTime(bar + 1);
        const int beat = BeamGroupAt(tick);
        const int beatEnd = beat > 0 ? std::min(barEnd, BeamGroupEndAt(tick)) : barEnd;
        const auto next = std::upper_bound(onsets.begin(), onsets.end(), tick);
        const int nextOnset = next == onsets.end() ? barEnd : std::min(*next, barEnd);
        int written = LargestValueWithin(std::min(nextOnset, beatEnd) - tick, m_crotchet, dotted);
        // A value longer than the beat, written so and clear of the next stroke, stays: a
        // semibreve on the last bar's bass drum is as the composer wrote it.
        const int duration = note->GetDuration();
        if (!TiedPieceAfter(*note) && duration > written && tick + duration <= nextOnset &&
            IsOneNoteValue(duration, m_crotchet, dotted))
            written = duration;
        if (written <= 0 || (written == duration && !TiedPieceAfter(*note))) continue;
        strokes.push_back({note, written});
    }
    return strokes;
}

bool AutoLayout::WriteDrumStrokes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    // Decided walk by walk first: the tied pieces that leave the song are notes of the walks.
    std::vector<Stroke> strokes;
    ForEachEditableWalk(*song, [this, &strokes](Walk notes) {
        std::ranges::move(FindDrumStrokes(notes), std::back_inserter(strokes));
    });
    bool absorbed = false;
    for (const auto& [note, written] : strokes) {
        absorbed = absorbed || TiedPieceAfter(*note);
        Rewrite({{note, written, AbsorbTiedPieces(*note)}});
    }
    return absorbed;
}

}  // namespace zt
