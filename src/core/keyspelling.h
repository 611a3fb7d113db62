#pragma once
// Spelling pitches in major keys: the MIDI pitch of a spelled pitch in a key, the spelling of
// a MIDI pitch in a key, transposing a key, and moving a spelled pitch to another key.
// Keys are named by their signature, -7 (seven flats) .. 7 (seven sharps); 0 is C major and
// applies where no key signature is in force. Everything here is a few table reads, safe on
// any thread.

#include <cstdint>

#include "core/keyrecord.h"
#include "core/tones.h"

struct TransposeRequest {
    int amount = 0;  // semitones
    int companion = 0;
    std::uint8_t preferSharps = 0;  // nonzero: spell a tonic with sharps where both exist
};

class KeySpelling {
public:
    // Key number of a tonic that no key signature spells that way.
    static constexpr int kNoKey = -127;

    // One way of spelling a tonic.
    struct TonicSpelling {
        int tonicStep;
        const char* name;  // "C# Major"
        int key;           // NoKey when no signature spells the tonic so
    };
    // A row of the major-key table, for the tonic semitones -12..24.
    struct KeyRow {
        int semitone;
        TonicSpelling sharp;
        TonicSpelling flat;
    };
    // A row of the natural-note table, for the steps -7..14.
    struct NaturalRow {
        int semitone;
        char letter;
    };

    // Semitone and step of the key's tonic (C flat major's tonic is step 7, the C above);
    // -1 for a number outside -7..7.
    static int TonicSemitone(int key);
    static int TonicStep(int key);

    // Semitones that an accidental kind adds: -127 for kind 1 (the signature decides),
    // 127 for a number that is no kind.
    static int AccidentalOffset(int kind);
    // The kind of an offset; kNotAnAccidentalKind for an offset that none has.
    static int AccidentalFromOffset(int offset);

    // The degree (0..7) of the letter that the key spells s semitones (0..11) above its tonic.
    static int DegreeOfSemitone(const KeyRecord& key, int s);
    // What the signature does to degree d (0..7): 3 sharpens, 2 flattens, 4 leaves it natural.
    static int KeyAccidentalOfDegree(const KeyRecord& key, int d);

    static int ToneToPitch(const KeyRecord& key, const ToneAndSharpOrFlat& tone);
    // The sign that makes the step sound the pitch in the key, whatever the signs before it;
    // kNotAnAccidentalKind where the pitch is more than a double sign from the step.
    static int SignOfPitch(const KeyRecord& key, int tone, int pitch);
    // Spells a pitch in the key, with an accidental only where the signature does not
    // already give the pitch; never a double accidental.
    static ToneAndSharpOrFlat PitchToTone(const KeyRecord& key, int pitch);

    // Moves the key by the request's amount, setting its companion value and octave carry.
    static KeyRecord& TransposeKey(KeyRecord& key, const TransposeRequest& request);
    // Moves a spelled pitch from one key to the same degree of another, keeping its
    // deviation from the scale; `to` is normally TransposeKey of `from`.
    static ToneAndSharpOrFlat& TransposeTone(const KeyRecord& from, const KeyRecord& to, ToneAndSharpOrFlat& tone);

    // Moves a spelled pitch by stave steps within the key: a note the key gives stays one the key
    // gives (no sign), a note off the key keeps its distance from the key's degree.
    static ToneAndSharpOrFlat MoveBySteps(const KeyRecord& key, const ToneAndSharpOrFlat& tone, int steps);

    // The stave steps of the interval that a number of semitones names: a second for 1 and 2,
    // a third for 3 and 4, the augmented fourth for 6 (three whole tones), seven steps to the
    // octave; negative downwards.
    static int StepsOfInterval(int semitones);
    // The semitones that take the tonic of one key to the tonic of another by the shorter way:
    // -5..6 (up a tritone rather than down); 0 for a number outside -7..7.
    static int SemitonesBetweenKeys(int from, int to);

    // Table rows; raise std::out_of_range outside -12..24 and -7..14.
    static KeyRow KeyTableEntry(int semitone);
    static NaturalRow WholeToneEntry(int step);
};
