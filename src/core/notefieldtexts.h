#pragma once
// The text form of a note's editable values, as the Edit Selected Notes dialog shows them.
// A text holding "[multiple]" leaves that value alone; most texts may also be a signed
// change ("+2", "-1"). The three-state flags use 0 off, 1 on, 2 mixed (leave unchanged).

#include <cstdint>
#include <string>

struct NoteFieldTexts {
    std::string beat;  // bar:beat:tick, absolute or with signed parts
    bool detachBeam = false;
    std::string velocity;
    std::string channel;  // "1".."16", "[Use Channel from Layer]"
    std::string octave;
    std::string midiPitch{"60"};
    // The semitones the MIDI number lies from the pitch the octave, letter and accidental
    // spell: the shift of the octave line over every note (0 where they differ, when the
    // spelling stands for the sounding pitch too). Each note is written so that it sounds the
    // spelled pitch plus this.
    int octaveShift = 0;
    int accidental = 0;  // 0 None, 1 Sharp, 2 Flat, 3 Natural, 4 Double Sharp, 5 Double Flat
    bool selectAttached = false;
    std::int32_t stemDown = 2;
    std::int32_t headFlipped = 2;
    std::int32_t spareFlag = 0;
    std::int32_t drumHead = 2;
    std::int32_t tripletNote = 2;
    std::int32_t graceNote = 2;
    std::string track;
    bool trackChanged = false;
    std::string stave;
    bool staveChanged = false;
    std::string patch;
    std::string note;  // the letter, or a signed number of semitones
    std::string duration;
    std::string accent;
};
