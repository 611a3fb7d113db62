#pragma once
// The key in force: a key signature's key number (-7..7, sharps positive) and companion
// value; the octave carry is 0 except in the result of transposing a key.

struct KeyRecord {
    int key = 0;
    int companion = 0;  // carried along with the key, never interpreted by the spelling
    int octave = 0;

    friend bool operator==(const KeyRecord&, const KeyRecord&) = default;
};
