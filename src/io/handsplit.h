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

// The ends of the notes, in the order given, with each key's presses that overlap paired anew
// where one of them is held while the other hand strikes its key again: a file's note-offs do
// not say which press each ends, and the import ends the earlier first, cutting the held note
// at the other hand's first release and stretching that hand's note to the held one's end.
// Paired the other way (the press struck last let go first), the first press holds to the
// last end and each later one ends before the next is struck, as long as a demisemiquaver at
// least: two presses a player overlaps as they repeat a key stay as they were.
[[nodiscard]] std::vector<int> PairPressesHeldOver(std::span<const HandNote> notes, int crotchet);

// For each note, in the order given, whether it goes on the lower (bass) stave.
[[nodiscard]] std::vector<bool> SplitBetweenHands(std::span<const HandNote> notes, int crotchet);

}  // namespace zt::io
