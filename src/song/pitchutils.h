#pragma once
// Between an object's stored tone and its display pitch on a stave, and between page y and
// stave positions. Placement mode 1 is for objects placed by display pitch alone (guitar
// tabs, lyrics, ornaments, symbols; tone = display pitch - 6), mode 0 for objects placed
// through the clef in force (tone = display pitch).

#include <memory>

#include "song/istaveplacement.h"

class Stave;

// Mode 1: display pitch - 6; mode 0: the display pitch; any other mode 0. The stave only
// names the log record.
[[nodiscard]] int DisplayPitchToPitch(const std::shared_ptr<Stave>& stave, int mode, int displayPitch);
// Mode 0: the tone; any other mode: tone + 6.
[[nodiscard]] int PitchToDisplayPitch(const std::shared_ptr<Stave>& stave, int mode, int tone);
[[nodiscard]] StavePosition GetStavePositionForY(const zt::IStavePlacement& staves, const std::shared_ptr<Stave>& stave,
                                                 int tick, int mode, int y);
[[nodiscard]] int GetYForStavePosition(const zt::IStavePlacement& staves, int tick, int mode,
                                       const StavePosition& position);
