// Auto Layout's notes quantised past the next onset of their line. A line played one note after
// another, each let go as the next comes (a brass part's swung quavers, long then short), is
// heard without an overlap; but the grid rounds the long note's end up and the short note's
// onset down, so that as written the first is held into the second, and the splitting made of
// the two a chord of tied pieces. Judged by where the notes are heard, a note let go by the
// next onset of its line, or held over it no longer than legato playing does, is written up to
// that onset and heard as played; so is one held over another voice's onsets and let go by a
// later one (a mordent's held note, rounded up to a dotted minim past the next note of its line).

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

#include "core/isong.h"
#include "core/logsource.h"
#include "notes/note.h"
#include "song/track.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note of a tied chain keeps the rhythm it was written in, as does a tuplet (whose inner
// notes only its spans know); a grace note takes no time of the bar.
bool StandsAloneInItsLine(const Note& note) {
    return note.IsGraceNote() == 0 && note.GetTripletNote() == 0 && !note.GetTripletLeft() &&
           !note.GetTripletRight() && !note.GetTieLeft() && !note.GetTieRight();
}

}  // namespace

std::vector<AutoLayout::Repaired> AutoLayout::FindNotesHeldIntoTheNext(Walk notes) const {
    std::vector<Repaired> found;
    // Legato playing overlaps the next note by a few milliseconds: up to a demisemiquaver.
    const int legato = m_crotchet / 8;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Note* note = notes[i];
        if (!StandsAloneInItsLine(*note) || m_written.contains(note) || IsInTuplet(*note)) continue;
        const int tick = note->GetTick();
        const int heardEnd = HeardEndOf(*note);
        // The onsets within it, in order: the first it is let go by. Held over some (another
        // voice's notes struck under or over it), it may still be let go by a later onset of its
        // own line, a note on its side of those, the quantising having rounded its end past it.
        int overLow = std::numeric_limits<int>::max();
        int overHigh = std::numeric_limits<int>::min();
        for (std::size_t next = i + 1; next < notes.size();) {
            const int onset = notes[next]->GetTick();
            if (onset == tick) {
                ++next;
                continue;
            }
            if (onset >= tick + note->GetDuration()) break;
            // Heard where the next chord's first note is heard to start.
            const std::size_t group = next;
            int heardOnset = onset + notes[next]->GetPlayStartOffset();
            for (; next < notes.size() && notes[next]->GetTick() == onset; ++next)
                heardOnset = std::min(heardOnset, onset + notes[next]->GetPlayStartOffset());
            // Strokes closer than a demisemiquaver are a roll's or a fast run's, which the grid
            // gathers in pairs: cut to the next, they would be written as shorter values still.
            // A stroke itself heard for less than a demisemiquaver (a glissando's, faster than
            // any grid) is written no shorter than it sounds.
            if (onset - tick < m_crotchet / 8 && heardEnd - HeardStartOf(*note) >= m_crotchet / 8) break;
            const auto struck = notes.subspan(group, next - group);
            const bool ownLine = overLow > overHigh || std::ranges::any_of(struck, [&](const Note* other) {
                                     return (note->GetTone() > overHigh && other->GetTone() > overHigh) ||
                                            (note->GetTone() < overLow && other->GetTone() < overLow);
                                 });
            if (!ownLine) break;
            if (heardEnd <= heardOnset + legato) {
                found.push_back({note, onset - tick, heardEnd});
                break;
            }
            for (const Note* other : struck) {
                overLow = std::min<int>(overLow, other->GetTone());
                overHigh = std::max<int>(overHigh, other->GetTone());
            }
            if (note->GetTone() >= overLow && note->GetTone() <= overHigh) break;
        }
    }
    return found;
}

void AutoLayout::CutNotesHeldIntoTheNext() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    ForEachEditableWalk(*song, [this](Walk notes) { Rewrite(FindNotesHeldIntoTheNext(notes)); });
}

}  // namespace zt
