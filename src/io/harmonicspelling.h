#pragma once
// Keys off the scale spelt as the music around them spells them. The key alone makes every black
// key off its scale a flat in a flat key and a sharp in a sharp key, and B natural C flat in a
// flat key: a D7 chord in F major comes out D, G flat, A, C, and a D minor leading tone D flat.
// A musician spells such a key by the notes sounding with it (the chord it belongs to) and,
// where it sounds alone, by its line: a rising chromatic step or a leading tone is a sharp, a
// falling one a flat.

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
    KeyRecord key;  // the key in force at the note's tick on its stave
    ToneAndSharpOrFlat spelling;
};

// The spelling of each note, in the order given. Only a key that the key signature spells with a
// sign of its own, and that has two spellings of one sign or none, may change: to the spelling
// nearest on the line of fifths to the key and to the notes of its part sounding with it (held
// over its tick, struck with it, or struck while it sounds: a rolled chord, a broken chord
// under the pedal), the keys struck together weighed as one chord and the semitone step a black
// key's line takes next weighed as half a note. Where nothing else sounds, or the chord leaves
// both spellings as near, a black key is spelt by its line (the step it takes next, the leading
// tone of the key's minor, the step that reached it) and a white key by its own name; else it
// keeps the key's spelling.
[[nodiscard]] std::vector<ToneAndSharpOrFlat> SpellByHarmony(std::span<const SpeltNote> notes);

}  // namespace zt::io
