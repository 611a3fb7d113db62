#pragma once
// The record of the Edit Note dialog. Its launcher fills it from one note, the dialog shows
// and edits it, and on OK the launcher completes the value fields from the list choices and
// the note applies it.

#include <cstdint>
#include <string>
#include <vector>

namespace zt::dlg {

// The items of a list control and the index of the chosen one (-1 for none).
struct ListChoice {
    std::vector<std::string> items;
    int selection = -1;
};

struct EditNoteArgs {
    std::string beatText;  // bar:beat:tick
    int playStartOffset = 0;
    int durationOffset = 0;
    double horizontalOffset = 0.0;  // in the user's units
    bool detachBeam = false;
    int velocity = 0;
    std::string channelText;
    int octave = 0;
    // The pitch the note sounds, octaveShift semitones from the one the octave, letter and
    // accidental spell (an octave under an octave line).
    int midiPitch = 0;
    int octaveShift = 0;
    // 0 None, 1 Sharp, 2 Flat, 3 Natural, 4 Double Sharp, 5 Double Flat: the order of the
    // dialog's buttons, not the stored accidental kinds.
    int accidentalIndex = 0;
    bool selectAttached = false;
    bool stemDown = false;
    bool headFlipped = false;
    bool drumHead = false;
    bool graceNote = false;
    bool tripletNote = false;
    bool hideTail = false;
    std::string accentText;
    // "OOOO:VV " per point, hexadecimal.
    std::string afterTouchText;
    std::string trackName;
    std::string staveName;
    std::uint16_t patch = 0xFFFF;  // 0xFFFF: the track's patch
    std::string noteText;
    std::string durationText;
    ListChoice durations;
    ListChoice patches;
    ListChoice tracks;
    ListChoice staves;
    ListChoice notes;
    ListChoice drums;
    ListChoice accents;
    ListChoice channels;
    ListChoice octaves;
};

}  // namespace zt::dlg
