// Auto Layout's let-ring arpeggios, as a harp or a pedalled piano plays them and a notation
// program exports them: each note held on while the next ones start, each heard a little less
// than its written length (the export plays 80 % of it). Quantised, the held notes end where
// the grid rounds them, not in the order they were heard to end, so that the notes left to ring
// look like a chord held under moving notes and are cut into tied pieces. Judged by where they
// are heard to end, each note that every later one outlasts is written up to the next onset.
// A key struck again while it rings is heard to end its strokes in the order they were struck:
// the file's note-offs do not say which stroke each ends, and the import may end the later one
// first (a note-off of the later stroke's velocity), so that the earlier seems to ring on over
// the arpeggio's next notes.

#include <algorithm>
#include <iterator>
#include <map>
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

// A note and the pieces tied on from it: where it is written to end, and heard to end.
struct Sounding {
    Note* note;
    int writtenEnd;
    int heardEnd;
    // Heard to end where another stroke of its key was paired to end: the length the import
    // gave it is no value the file wrote.
    bool reordered = false;
};

Sounding SoundingOf(Note* note) {
    const Note* last = note;
    // A chain is a few pieces; the bound guards against a tie that leads back.
    for (int pieces = 0; pieces < 64; ++pieces) {
        const Note* next = TiedPieceAfter(*last);
        if (!next || next->GetTick() <= last->GetTick()) break;
        last = next;
    }
    return {note, last->GetTick() + last->GetDuration(), HeardEndOf(*last)};
}

// The heard ends of the strokes of each key that overlap, given out again in the order the
// strokes were struck. Each still ends after its start: no more strokes end by any time than
// were struck before it.
void EndStrokesInOrder(std::vector<Sounding>& struck) {
    std::map<int, std::vector<Sounding*>> byKey;
    for (Sounding& sounding : struck) byKey[sounding.note->GetPitch()].push_back(&sounding);
    for (auto& [key, strokes] : byKey) {
        for (std::size_t first = 0, next = 0; first < strokes.size(); first = next) {
            int reach = strokes[first]->heardEnd;
            std::vector<int> ends{reach};
            for (next = first + 1; next < strokes.size() && strokes[next]->note->GetTick() < reach; ++next) {
                reach = std::max(reach, strokes[next]->heardEnd);
                ends.push_back(strokes[next]->heardEnd);
            }
            std::ranges::sort(ends);
            for (std::size_t k = first; k < next; ++k) {
                strokes[k]->reordered = strokes[k]->heardEnd != ends[k - first];
                strokes[k]->heardEnd = ends[k - first];
            }
        }
    }
}

bool StrikesAlone(const Note& note) {
    return note.IsGraceNote() == 0 && !note.GetTieLeft() && !note.GetTripletLeft() && !note.GetTripletRight() &&
           note.GetTripletNote() == 0;
}

}  // namespace

std::vector<AutoLayout::Ringing> AutoLayout::FindLetRingNotes(Walk notes) const {
    std::vector<Ringing> ringing;
    if (!m_meter || !m_options) return ringing;
    const bool dotted = m_options->DotsOrTiesIndex == 0;
    std::vector<Sounding> struck;
    for (Note* note : notes) {
        if (StrikesAlone(*note)) struck.push_back(SoundingOf(note));
    }
    EndStrokesInOrder(struck);
    // Where the note before was heard to end: a note it rings into belongs to the run.
    int heardBefore = -1;
    for (std::size_t i = 0; i < struck.size(); ++i) {
        const Sounding& held = struck[i];
        const int tick = held.note->GetTick();
        std::size_t next = i + 1;
        // A chord of one note only: the held notes of a chord are the voices' and splitting's.
        const bool alone = (i == 0 || struck[i - 1].note->GetTick() != tick) &&
                           (next == struck.size() || struck[next].note->GetTick() != tick);
        const bool rungInto = heardBefore > tick;
        heardBefore = std::max(heardBefore, held.heardEnd);
        // A note the file writes as one value is held as written, over the notes of another line.
        if (!alone || next == struck.size() || (m_written.contains(held.note) && !held.reordered)) continue;
        // An arpeggio strikes one note at a time, each outlasting the note held over it.
        int onsets = 0;
        bool outlasted = true;
        for (std::size_t j = next; j < struck.size() && struck[j].note->GetTick() < held.writtenEnd; ++j) {
            outlasted = outlasted && struck[j].heardEnd >= held.heardEnd &&
                        (j == next || struck[j].note->GetTick() != struck[j - 1].note->GetTick());
            ++onsets;
        }
        if (!outlasted || onsets == 0 || (onsets < 2 && !rungInto)) continue;
        const int written = struck[next].note->GetTick() - tick;
        if (!IsOneNoteValue(written, m_crotchet, dotted) || BarAt(tick + written - 1) != BarAt(tick)) continue;
        ringing.push_back({held.note, written});
    }
    return ringing;
}

bool AutoLayout::WriteLetRingNotes() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    // Decided walk by walk first: the pieces that leave the song are notes of the walks.
    std::vector<Ringing> ringing;
    ForEachEditableWalk(*song, [this, &ringing](Walk notes) {
        std::ranges::move(FindLetRingNotes(notes), std::back_inserter(ringing));
    });
    for (const auto& [note, written] : ringing) Rewrite({{note, written, AbsorbTiedPieces(*note)}});
    return !ringing.empty();
}

}  // namespace zt
