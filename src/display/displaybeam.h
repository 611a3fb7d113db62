#pragma once
// The display object of a beam (its stems, lines and stubs, drawn by the beam) and of its two
// ends, which are handles; while the beam or an end is dragged, its dotted outline.

#include "song/displayobject.h"

namespace zt {

class DisplayBeam : public ObjectDrawnDisplayObject {
public:
    using ObjectDrawnDisplayObject::ObjectDrawnDisplayObject;

    // The beam's band at the pointer's pitch, its slope kept; a dragged end moves alone.
    void DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                  const std::shared_ptr<Stave>& stave, int kind) override;
    void DrawOutline(owl::TDC&, const owl::TPoint&, int, std::int16_t, const std::shared_ptr<Stave>&, int) override {}
};

}  // namespace zt
