#pragma once
// The record of the Edit Selected Notes dialog. A text field holding MultipleText
// leaves that value unchanged on every selected object; the three-state boxes use
// 0 clear, 1 set, 2 leave.

#include <cstdint>
#include <string>

#include "core/sharedtexts.h"

namespace zt::dlg {

struct EditSelectedArgs {
    std::string positionText = kMultipleText;
    std::string trackName = kMultipleText;
    std::string staveName = kMultipleText;
    std::string velocityText = kMultipleText;
    std::string durationText = kMultipleText;
    std::string patchText = kMultipleText;
    std::string channelText = kMultipleText;
    int stemDown = 2;
    int headFlipped = 2;
    int drumHead = 2;
    int tripletNote = 2;
    int graceNote = 2;
    bool detachBeam = false;
    std::string articulationText = kMultipleText;
    // Octave and note name of the pitch; "+n" or "-n" in either makes the change relative.
    std::string octaveText = kMultipleText;
    std::string noteText = kMultipleText;
    int accidental = 0;  // 0..5
    // An absolute octave and note sound this many semitones higher: a note under an octave line
    // of another shift is written an octave from them so that it sounds that pitch.
    int octaveShift = 0;
    // Set when the notes move to another stave: only then is the attachment question asked.
    std::uint8_t moveToStave = 0;
};

inline bool IsMultiple(const std::string& text) {
    return text == kMultipleText;
}

}  // namespace zt::dlg
