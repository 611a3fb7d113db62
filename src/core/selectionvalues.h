#pragma once
// The distinct values of the selected notes, one set per attribute; a set with more than
// one member is shown as "[multiple]" by the Edit Selected Notes dialog.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace zt {

struct SelectionValues {
    std::set<std::string> positions;
    std::set<std::uint16_t> velocities;
    std::set<int> durations;
    std::set<std::string> patches;
    std::set<std::string> tracks;
    std::set<std::string> staves;
    std::set<std::string> channels;
    // The pitches the notes sound (an octave from the written one under an octave line).
    std::set<int> pitches;
    // The semitones each note sounds from its written pitch: 12 under an 8va line, -12 under
    // an 8vb line, 0 elsewhere.
    std::set<int> octaveShifts;
    // Stave step with its sharp-or-flat choice.
    std::set<std::pair<std::int16_t, std::int32_t>> tones;
    std::set<bool> headFlipped;
    std::set<int> headKinds;
    std::set<bool> tripletNotes;
    std::set<int> graceNotes;
    std::set<int> stemDirections;
    std::set<int> articulations;
};

}  // namespace zt
