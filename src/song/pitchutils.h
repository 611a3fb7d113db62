#pragma once
// Between an object's stored tone and its display pitch on a stave, and between page y and
// stave positions, in one of two placement modes.

#include <memory>

#include "core/cleftype.h"
#include "song/istaveplacement.h"

class Stave;

// How an object's tone places it; the functions below take the mode as its number.
enum PlacementMode : int {
    // Through the clef in force, as notes: the tone is the display pitch.
    kClefPlacement = 0,
    // By display pitch alone, whatever the clef (lyrics, ornaments, symbols, chord diagrams;
    // UsesDisplayPitch). The stored tone is the one a note at that height would have under a
    // treble clef: the display pitch less the treble clef's offset, in steps.
    kDisplayPitchPlacement = 1,
};

[[nodiscard]] constexpr PlacementMode PlacementModeOf(bool usesDisplayPitch) {
    return usesDisplayPitch ? kDisplayPitchPlacement : kClefPlacement;
}

// Steps between a display pitch and its stored tone in kDisplayPitchPlacement: two to a spacing.
inline constexpr int kDisplayPitchToneShift = 2 * zt::ClefOffset(zt::ClefType::Treble);

// kDisplayPitchPlacement: display pitch - kDisplayPitchToneShift; kClefPlacement: the display
// pitch; any other mode 0. The stave only names the log record.
[[nodiscard]] int DisplayPitchToPitch(const std::shared_ptr<Stave>& stave, int mode, int displayPitch);
// kClefPlacement: the tone; any other mode: tone + kDisplayPitchToneShift.
[[nodiscard]] int PitchToDisplayPitch(const std::shared_ptr<Stave>& stave, int mode, int tone);
[[nodiscard]] StavePosition GetStavePositionForY(const zt::IStavePlacement& staves, const std::shared_ptr<Stave>& stave,
                                                 int tick, int mode, int y);
[[nodiscard]] int GetYForStavePosition(const zt::IStavePlacement& staves, int tick, int mode,
                                       const StavePosition& position);
