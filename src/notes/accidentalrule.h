#pragma once
// The one rule for the signs a reader needs, as engravers write them: a note shows a sign only
// where the key and the signs shown before it in its bar on its stave step do not already give
// its pitch, and never when it is tied from the note before (the tie carries the pitch). The
// pitch a note sounds is the model's: its own accidental kind, else the kind written last before
// it on its step in the bar, else the key's.

#include <functional>
#include <span>

#include "core/keyrecord.h"

class Note;

namespace notes {

struct StaveSigns {
    // The key in force at a tick (a signature at the note's own tick included).
    std::function<KeyRecord(int tick)> keyAt;
    // The tick after the bar that holds the tick.
    std::function<int(int tick)> barEnd;
    // Whether the rule may change the note's sign; the others are read as they stand.
    std::function<bool(const Note& note)> mayChange;
};

// Walks the notes of one stave in list order (tick, then step) and sets each changeable note's
// shown sign by the rule; a note without an accidental kind of its own that needs a sign is given
// the kind of the pitch it sounds, so that it keeps that pitch.
void ShowNeededSigns(std::span<Note* const> staveNotes, const StaveSigns& rule);

}  // namespace notes
