// Auto Layout's unisons of one voice: a key struck twice at once in one voice (two players of a
// stave in unison, as a notation program exports them on one track) is one head to its reader.
// The two strokes become one note, struck where the earlier was, as loud as the louder and heard
// as long as the longer. A key struck twice and let go clearly apart is two lines, which the
// voices step writes; a key struck again a little later is a repeated note, left as it is.

#include <algorithm>
#include <vector>

#include "core/logsource.h"
#include "notes/note.h"
#include "song/musicobjectimpl.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note that is one stroke alone: no tie, slur or tuplet joins it to others, and no grace.
bool IsLoneStroke(const Note& note) {
    return note.IsGraceNote() == 0 && !note.GetTieLeft() && !note.GetTieRight() && !note.GetSlurLeft() &&
           !note.GetSlurRight() && !note.GetTripletLeft() && !note.GetTripletRight() && note.GetTripletNote() == 0;
}

}  // namespace

std::vector<AutoLayout::Unison> AutoLayout::FindUnisonStrokes(Walk notes) const {
    std::vector<Unison> unisons;
    // Struck together as a chord's notes are: within a 192nd of a crotchet. Let go together:
    // within a 64th, so that a held unison (a minim beside a crotchet) stays two lines.
    const int together = m_crotchet / 48;
    const int endsTogether = m_crotchet / 16;
    std::vector<bool> gone(notes.size(), false);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        Note& kept = *notes[i];
        if (gone[i] || !IsLoneStroke(kept)) continue;
        // The walk is in written order; the play offsets move an onset by less than a quaver.
        for (std::size_t j = i + 1; j < notes.size() && notes[j]->GetTick() <= kept.GetTick() + m_crotchet / 2; ++j) {
            const Note& other = *notes[j];
            if (gone[j] || other.GetPitch() != kept.GetPitch() || !IsLoneStroke(other)) continue;
            if (std::abs(HeardStartOf(other) - HeardStartOf(kept)) > together) continue;
            if (std::abs(HeardEndOf(other) - HeardEndOf(kept)) > endsTogether) continue;
            gone[j] = true;
            unisons.push_back({&kept, notes[j]});
        }
    }
    return unisons;
}

bool AutoLayout::MergeUnisonStrokes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    // Decided walk by walk first: the notes that leave the song are notes of the walks.
    std::vector<Unison> unisons;
    ForEachEditableWalk(*song, [this, &unisons](Walk notes) {
        const auto found = FindUnisonStrokes(notes);
        unisons.insert(unisons.end(), found.begin(), found.end());
    });
    if (unisons.empty()) return false;
    for (const auto& [kept, gone] : unisons) {
        const int start = std::min(HeardStartOf(*kept), HeardStartOf(*gone));
        const int end = std::max(HeardEndOf(*kept), HeardEndOf(*gone));
        kept->SetVelocity(std::max(kept->GetVelocity(), gone->GetVelocity()));
        kept->SetPlayStartOffset(start - kept->GetTick());
        kept->SetDurationOffset(end - start - kept->GetDuration());
        RemoveObject(*gone);
    }
    DropLeavingFromSelection();
    m_walks.reset();
    return true;
}

}  // namespace zt
