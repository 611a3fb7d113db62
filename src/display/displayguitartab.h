#pragma once
// The display objects of a guitar chord: its diagram and its name, drawn by the chord; while
// the chord is dragged, its dotted outline at the stave step under the pointer.

#include "song/displayobject.h"

namespace zt {

class DisplayGuitarTab : public ObjectDrawnDisplayObject {
public:
    using ObjectDrawnDisplayObject::ObjectDrawnDisplayObject;

    void DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                  const std::shared_ptr<Stave>& stave, int kind) override;
};

}  // namespace zt
