#pragma once
// The page layout's conversions between page y and stave positions, which the stave list
// of the page layout answers. Display pitch 35 is a stave's reference position.

#include <memory>

class Stave;

struct StavePosition {
    std::shared_ptr<Stave> stave;
    int displayPitch = 35;
};

namespace zt {

class IStavePlacement {
public:
    virtual ~IStavePlacement() = default;

    // Without a clef offset.
    virtual StavePosition YToDisplayPitch(const std::shared_ptr<Stave>& stave, int y) const = 0;
    // The stave under y, with the offset of the clef in force at the tick.
    virtual StavePosition YToStavePosition(const std::shared_ptr<Stave>& stave, int y, int tick) const = 0;
    virtual int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int displayPitch) const = 0;
    virtual int StavePositionToY(const std::shared_ptr<Stave>& stave, int tick, int displayPitch) const = 0;
};

}  // namespace zt
