// Auto Layout's bar lines: a note heard to its end before a bar line is written to end there. A
// played note that the quantising lengthened over the bar line would be written with a tied piece
// in the next bar that sounds nothing, or next to nothing (the last stroke of a roll, a note
// released just short of the bar line or just after it): the piece and its tie go, and the note
// ends at the bar line, heard as played. The same holds for a piece cut off inside a bar at
// another voice's onset: a piece that starts where the sound has ended would be heard for a
// negative length.

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "core/logsource.h"
#include "notes/note.h"
#include "song/iconnector.h"
#include "song/musicobjectimpl.h"
#include "song/track.h"
#include "tools/autolayout.h"

namespace zt {

namespace {

}  // namespace

std::vector<AutoLayout::SilentTail> AutoLayout::FindSilentTails(Walk notes) const {
    std::vector<SilentTail> tails;
    if (!m_meter) return tails;
    for (Note* note : notes) {
        if (note->GetTieLeft() || !note->GetTieRight()) continue;
        std::vector<Note*> chain{note};
        // A chain is a few pieces; the bound guards against a tie that leads back.
        for (Note* next = TiedPieceAfter(*note); next && chain.size() < 64 && next->GetTick() > chain.back()->GetTick();
             next = TiedPieceAfter(*next))
            chain.push_back(next);
        // The pieces sound as one note, to where the last one is heard to end.
        const int heardEnd = HeardEndOf(*chain.back());
        // A piece that starts where the sound has ended would be heard for no time, or less; one
        // heard for less than a 24th of a crotchet, for a few milliseconds no reader counts (a
        // 32nd let go just after the next note of its key is struck on the bar line).
        const int barely = m_crotchet / 24;
        const auto silent = std::find_if(chain.begin() + 1, chain.end(), [heardEnd, barely](const Note* piece) {
            return piece->GetTick() > heardEnd - barely;
        });
        if (silent == chain.end()) continue;
        tails.push_back({*(silent - 1), heardEnd});
    }
    return tails;
}

void AutoLayout::ForEachEditableWalk(ISong& song, const std::function<void(Walk notes)>& walk) {
    ForEachWalk(song, [&walk](Walk notes) {
        if (notes.empty()) return;
        if (const auto track = notes.front()->GetTrack(); track && track->IsEditable()) walk(notes);
    });
}

int AutoLayout::AbsorbTiedPieces(Note& note) {
    int heardEnd = HeardEndOf(note);
    while (Note* piece = TiedPieceAfter(note)) {
        heardEnd = HeardEndOf(*piece);
        AbsorbTiedNote(note, *std::dynamic_pointer_cast<MusicObjectImpl>(note.GetTieRight()), *piece);
    }
    return heardEnd;
}

bool AutoLayout::DropSilentTails() {
    const auto song = LockSong(zt::ThisLine());
    if (!song) return false;
    // Decided walk by walk first: the pieces that leave the song are notes of the walks.
    std::vector<SilentTail> tails;
    ForEachEditableWalk(
        *song, [this, &tails](Walk notes) { std::ranges::move(FindSilentTails(notes), std::back_inserter(tails)); });
    for (const auto& [last, heardEnd] : tails) {
        AbsorbTiedPieces(*last);
        Rewrite({{last, last->GetDuration(), heardEnd}});
    }
    return !tails.empty();
}

}  // namespace zt
