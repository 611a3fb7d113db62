#pragma once
// One part played with two hands in one track (a piano file of one track, or of one channel)
// is written on a treble and a bass stave, as an engraver writes a piano part: a line stays on
// its stave while it climbs or falls a little, chords struck by one hand stay together, and a
// hand's notes go to the other stave only where they would need many ledger lines.

#include <span>
#include <vector>

namespace zt::io {

// A played note: its start and end in ticks and its key number.
struct HandNote {
    int tick;
    int end;
    int pitch;
};

// Whether one stave cannot hold the part: it sounds notes more than a hand's reach apart at a
// good share of its onsets, and some of its notes would need more than three ledger lines on a
// treble stave and others more than three on a bass stave.
[[nodiscard]] bool NeedsTwoStaves(std::span<const HandNote> notes);

// Whether `other`, another track, already plays the lower hand of `hand`, a part that would
// otherwise be split: it lies below the hand, and either is of the same part (`samePart`: the
// same channel, name or program) or sounds at or below most of the hand's far low notes while
// they sound, so that those notes are an inner voice, not a bass.
[[nodiscard]] bool PlaysLowerHand(std::span<const HandNote> hand, std::span<const HandNote> other, bool samePart);

// For each note, in the order given, whether it goes on the lower (bass) stave.
[[nodiscard]] std::vector<bool> SplitBetweenHands(std::span<const HandNote> notes, int crotchet);

}  // namespace zt::io
