// Auto Layout's beats: a reader counts a bar by its beats, and a note of one value that starts
// off a beat and runs over the next hides it (a quaver from the last semiquaver of a beat of
// 2/4, a dotted crotchet from the second quaver of 6/8). The quantising writes each note as one
// value where one fits, so that the voices and the held notes are decided on whole values; here,
// afterwards, such a note is written up to the beat and tied on, as a ragtime player or a
// siciliano's reader expects it. Syncopations that show their beats stay one note: a quaver
// between two quavers, a crotchet between two quavers of 2/4, crotchets across 6/8 in a hemiola.

#include <memory>
#include <vector>

#include "core/isong.h"
#include "core/logsource.h"
#include "core/quantiserequest.h"
#include "dlg/autolayoutdlg.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/musicobjectimpl.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

// A note in a rhythm of its own (a tuplet's, a grace note), a drum stroke or one only heard
// keeps its value.
bool HasBeatValue(const Note& note) {
    return note.IsVisible() && note.IsGraceNote() == 0 && note.GetTripletNote() == 0 && !note.GetTripletLeft() &&
           !note.GetTripletRight() && note.GetHeadKind() == Note::kNormalHead;
}

}  // namespace

bool AutoLayout::WriteNotesAtTheBeats() {
    const auto song = LockSong(zt::ThisLine());
    const GlobalList* globals = song ? song->GetGlobalList() : nullptr;
    if (!globals || !m_options) return false;
    const bool dotted = m_options->DotsOrTiesIndex == 0;
    std::vector<Note*> hiding;
    ForEachEditableWalk(*song, [&](Walk notes) {
        for (Note* note : notes) {
            if (!HasBeatValue(*note)) continue;
            const int barStart = globals->BarToTime(globals->TimeToBar(note->GetTick(), m_crotchet), m_crotchet);
            const int barLength = globals->GetBarLengthAt(note->GetTick(), m_crotchet);
            const int beat = globals->GetBeatLengthAt(note->GetTick(), m_crotchet);
            if (note->GetTick() + note->GetDuration() <= barStart + barLength &&
                !ShowsTheBeats(note->GetTick() - barStart, note->GetDuration(), barLength, beat, m_crotchet))
                hiding.push_back(note);
        }
    });
    bool split = false;
    for (Note* note : hiding) {
        const int barStart = globals->BarToTime(globals->TimeToBar(note->GetTick(), m_crotchet), m_crotchet);
        const int barLength = globals->GetBarLengthAt(note->GetTick(), m_crotchet);
        const int beat = globals->GetBeatLengthAt(note->GetTick(), m_crotchet);
        const auto cuts = TiesAtTheBeats(note->GetTick() - barStart, note->GetDuration(), barLength, beat, m_crotchet,
                                         dotted);
        if (cuts.empty()) continue;
        Note* piece = note;
        for (const int cut : cuts) {
            const auto second = piece ? piece->SplitAt(barStart + cut, m_allowDoubleDots) : nullptr;
            split = split || second;
            piece = second.get();
        }
        // From the beat on, the last piece takes in a piece tied on after it in its bar where one
        // value that shows the beats writes both (a crotchet and a quaver from the second beat of
        // 4/4 are a dotted crotchet).
        for (Note* next = piece ? TiedPieceAfter(*piece) : nullptr; next; next = TiedPieceAfter(*piece)) {
            const int length = piece->GetDuration() + next->GetDuration();
            if (next->GetTick() != piece->GetTick() + piece->GetDuration() || !HasBeatValue(*next) ||
                piece->GetTick() + length > barStart + barLength || !IsOneNoteValue(length, m_crotchet, dotted) ||
                !ShowsTheBeats(piece->GetTick() - barStart, length, barLength, beat, m_crotchet))
                break;
            const int heardEnd = HeardEndOf(*next);
            AbsorbTiedNote(*piece, *std::dynamic_pointer_cast<MusicObjectImpl>(piece->GetTieRight()), *next);
            Rewrite({{piece, length, heardEnd}});
        }
    }
    return split;
}

}  // namespace zt
