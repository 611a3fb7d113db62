// Auto Layout's sweeps: a harp's run up or down its strings, as a notation program exports it,
// is a note for each string, a 64th or a 32nd apart, each heard a little short of its value,
// and the run's last note leads to the note it sweeps into. The quantising writes that last note
// as the grid rounds its heard length, so that a rest too small to count stands between the run
// and the note it leads to. A harpist reads the run up to that note: the last note is written up
// to it where one value does so within the beat, and otherwise at the run's value, a rest of
// the run's grid after it. Heard as played either way.

#include <vector>

#include "core/quantiserequest.h"
#include "dlg/autolayoutdlg.h"
#include "notes/note.h"
#include "song/track.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note a sweep may hold: struck alone (one per string), of a plain written value, untied.
bool StrikesOneString(const AutoLayout::Walk notes, std::size_t i) {
    const Note& note = *notes[i];
    const int tick = note.GetTick();
    return note.IsGraceNote() == 0 && !note.GetTieLeft() && !note.GetTieRight() && note.GetTripletNote() == 0 &&
           !note.GetTripletLeft() && !note.GetTripletRight() && (i == 0 || notes[i - 1]->GetTick() != tick) &&
           (i + 1 == notes.size() || notes[i + 1]->GetTick() != tick);
}

int Direction(const Note& from, const Note& to) {
    return to.GetPitch() > from.GetPitch() ? 1 : to.GetPitch() < from.GetPitch() ? -1 : 0;
}

}  // namespace

std::vector<AutoLayout::Repaired> AutoLayout::FindSweepEnds(Walk notes) const {
    std::vector<Repaired> found;
    if (!m_meter || !m_options) return found;
    const bool dotted = m_options->DotsOrTiesIndex == 0;
    const auto fixed = FixedNotesOf(notes);
    // The notes of the run so far, each written at `value` up to the next; which way it goes (its
    // first step up or down) and how many of its steps go that way. A string struck again, as a
    // sweep's top string is, takes no step.
    std::size_t run = 0;
    int value = 0;
    int direction = 0;
    int moves = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const Note& note = *notes[i];
        const int tick = note.GetTick();
        const bool free = StrikesOneString(notes, i) && !fixed.contains(&note) && !IsInTuplet(note);
        const int step = run > 0 ? Direction(*notes[i - 1], note) : 0;
        const bool continues = free && run > 0 && notes[i - 1]->GetTick() + value == tick &&
                               (step == 0 || direction == 0 || step == direction);
        const int movesWith = moves + (step != 0 ? 1 : 0);
        // The sweep's last note, three steps one way at least before it: the next onset lies
        // further on than one value of the run. Heard short of that onset, it leads to it.
        if (continues && movesWith >= 3 && i + 1 < notes.size() && !m_written.contains(&note)) {
            const Note& next = *notes[i + 1];
            const int span = next.GetTick() - tick;
            const bool leads = span > value && note.GetDuration() >= value && HeardEndOf(note) <= HeardStartOf(next);
            const bool inBeat = tick + span <= BeamGroupEndAt(tick) && BarAt(tick + span - 1) == BarAt(tick);
            const int written = inBeat && IsOneNoteValue(span, m_crotchet, dotted) ? span : value;
            if (leads && written != note.GetDuration()) found.push_back({notes[i], written, HeardEndOf(note)});
        }
        const int length = note.GetDuration();
        const bool member = free && length <= m_crotchet / 8 && IsOneNoteValue(length, m_crotchet, false);
        if (continues && member && length == value) {
            if (step != 0) direction = step;
            moves = movesWith;
            ++run;
        } else if (member) {
            run = 1;
            value = length;
            direction = 0;
            moves = 0;
        } else {
            run = 0;
        }
    }
    return found;
}

void AutoLayout::WriteSweepEnds() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return;
    ForEachEditableWalk(*song, [this](Walk notes) { Rewrite(FindSweepEnds(notes)); });
}

}  // namespace zt
