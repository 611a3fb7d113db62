#pragma once
// Keys off the scale spelt as the music around them spells them. The key alone makes every black
// key off its scale a flat in a flat key and a sharp in a sharp key, and B natural C flat in a
// flat key: a D7 chord in F major comes out D, G flat, A, C, and a D minor leading tone D flat.
// A musician spells such a key by the notes sounding with it (the chord it belongs to) and,
// where it sounds alone, by its line: a rising chromatic step or a leading tone is a sharp, a
// falling one a flat. A key of the scale keeps the key's name unless its chord clearly asks
// for the other: in D major the C sharp of an E flat 7 chord reads as a wrong note, D flat.

#include <span>
#include <vector>

#include "core/keyrecord.h"
#include "core/tones.h"

namespace zt::io {

// A played note with its spelling by the key alone.
struct SpeltNote {
    int tick;
    int end;  // the tick it stops sounding, the sustain pedal's hold included
    int pitch;  // key number
    // Notes of one part sound together (the import makes all of a file's pitched notes one:
    // a fugue's harmony is all four of its voices); notes of one line (one track on one stave)
    // follow each other.
    int part;
    int line;
    // The stave it is written on and its bar there: a sign written earlier in the bar holds.
    int stave;
    int bar;
    KeyRecord key;  // the key in force at the note's tick on its stave
    ToneAndSharpOrFlat spelling;
};

// The spelling of each note, in the order given. A key that the key signature spells with a sign of
// its own, and that has two spellings of one sign or none, may change: to the spelling nearest on
// the line of fifths to the key and to the notes of its part sounding with it (held over its tick,
// struck with it, or struck while it sounds: a rolled chord, a broken chord under the pedal), the
// keys struck together weighed as one chord, a spelling that stacks a chord of three keys or more
// as thirds over a fifth preferred by half a note, and the semitone step a black key's line takes
// next weighed as half a note; a black key also weighs the black keys off the scale heard a moment
// before and struck again with it (a common tone keeps its name). Where nothing else sounds, or the
// chord leaves both spellings as near, a black key is spelt by its line (the step it takes next,
// the leading tone of the key's minor, the step that reached it) and a white key by its own name;
// else it keeps the key's spelling. A key of the scale that the key spells with a sign, but for the
// key's tonic, dominant and subdominant, joins its chord's choice but pays for the name the key
// does not give it, so that it changes only where the chord clearly asks (D flat in an E flat 7
// chord in D major). The chords are weighed twice: the second time with the spellings of the chords
// after them, a black key paying for leaving the name the first gave it, and outweighed by its
// line where its line reaches it from signs of one side and leaves it for them, each by a plain
// interval only under that side's name (a cello's B flat, A flat, E flat under C sharp and E). A
// white key off the scale weighs the name that the notes of its line on both sides reach by plain
// intervals (E, not F flat, from F or C and going to C). Two chords are known by where they go
// rather than by their nearest names: an augmented sixth whose raised key rises a semitone
// within the next two things its line plays (A flat, C, E flat, F sharp in C major, not the
// G flat of A flat 7, its F sharp going to G straight or through an appoggiatura A), and a
// diminished seventh stacked in minor thirds over the key of it that rises a semitone soonest
// (D, F, A flat, C flat going to E flat), or under the one that falls soonest (C flat going to
// B flat over a D leaping away); one that holds the leading tone of the signature's minor stacks
// over it where that minor's tonic is struck next and the key under the leading tone is not (E,
// G, B flat, D flat going to F minor, though its G rises to A flat). A black key off the scale
// that its line plays alone between the semitones on either side of it, on its way up or down,
// is a chromatic passing note: a sharp on the way up and a flat on the way down, whatever
// sounds with it; stopping before its chord does, it says nothing
// of the chord. But where its key was written earlier in its bar on its stave under the other
// name, it keeps that name, which a reader takes without a new sign (a rag's A sharp on the way
// down B, A sharp, A after A, A sharp, B), unless a note of its stave sounding with it gives its
// line's name. A chord its line strikes again, the same keys each time, names each black key off
// the scale alike in every stroke: as a second to the chord after it where the key steps there
// (B, D sharp, A in quavers going to E, G, B), else as its last stroke. A key off the scale named
// against its line's step, on a letter sounding with it under another sign, pays for that step
// twice (D sharp rising to E over a C major chord). Notes of a line struck within `together` ticks
// of each other are one chord of it: a played chord's keys come a few ticks apart.
[[nodiscard]] std::vector<ToneAndSharpOrFlat> SpellByHarmony(std::span<const SpeltNote> notes, int together);

}  // namespace zt::io
