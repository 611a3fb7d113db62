// Auto Layout's duplets: in a bar counted in dotted crotchets (6/8, 9/8, 12/8), a beat that a
// line divides in two even halves is written as a duplet, two quavers in the time of three, as
// engravers write it; the quantising writes each half as the dotted quaver it sounds. Heard as
// before.

#include <algorithm>
#include <limits>
#include <memory>

#include "notes/note.h"
#include "notes/triplet.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note a duplet may hold: struck, not tied on or over, of no tuplet or grace note already.
bool MayHalveABeat(const Note& note, int half) {
    return note.GetDuration() == half && note.IsGraceNote() == 0 && !note.GetTieLeft() && !note.GetTieRight() &&
           note.GetTripletNote() == 0 && !note.GetTripletLeft() && !note.GetTripletRight();
}

}  // namespace

bool AutoLayout::WriteDuplets() {
    const auto song = LockSong(zt::ThisLine());
    if (!song || !m_meter || m_crotchet % 4 != 0) return false;
    const int quaver = m_crotchet / 2;
    const int beat = 3 * quaver;
    const int half = beat / 2;
    bool wrote = false;
    ForEachEditableWalk(*song, [&](Walk notes) {
        // Where the notes before the beat still sound up to.
        int reach = std::numeric_limits<int>::min();
        for (std::size_t i = 0; i < notes.size();) {
            const int tick = notes[i]->GetTick();
            const int end = BeamGroupEndAt(tick);
            const int start = end - BeamGroupAt(tick);
            std::size_t next = i;
            for (; next < notes.size() && notes[next]->GetTick() < end; ++next) {}
            const auto held = notes.subspan(i, next - i);
            const int before = reach;
            for (const Note* note : held) reach = std::max(reach, note->GetTick() + note->GetDuration());
            i = next;
            if (end - start != beat || before > start || tick != start) continue;
            // Each half struck once, with notes that sound through it and no further.
            Note* first = nullptr;
            Note* second = nullptr;
            bool even = true;
            for (Note* note : held) {
                const int at = note->GetTick() - start;
                even = even && (at == 0 || at == half) && MayHalveABeat(*note, half);
                if (at == 0 && !first) first = note;
                if (at == half && !second) second = note;
            }
            if (!even || !first || !second) continue;
            for (Note* note : held) {
                const int offset = note->GetDurationOffset();
                note->SetDuration(quaver, m_allowDoubleDots ? 1 : 0);
                note->SetDurationOffset(offset + half - quaver);
            }
            first->TupletTo(second->GetSelf(), 2);
            if (auto tuplet = std::dynamic_pointer_cast<Triplet>(first->GetTripletRight())) {
                tuplet->SetSpan(3);
                tuplet->SetFlagBits();
                tuplet->MarkSelected();
                tuplet->SetMarkWord(1);
            }
            m_tupletSpans[{first->GetStave().get(), first->GetTrack().get()}][start] = {second->GetTick(), end};
            wrote = true;
        }
    });
    return wrote;
}

}  // namespace zt
