#pragma once
// The display objects of ties, slurs and tuplets: the curve (or the tuplet's bracket and
// number), one per line it touches, and its end handles; while a handle is dragged, the
// curve's guide lines.

#include "song/displayobject.h"

namespace zt {

class DisplayTie : public ObjectDrawnDisplayObject {
public:
    using ObjectDrawnDisplayObject::ObjectDrawnDisplayObject;

    // The control polygon of the curve as the drag would leave it.
    void DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                  const std::shared_ptr<Stave>& stave, int kind) override;
    void DrawOutline(owl::TDC&, const owl::TPoint&, int, std::int16_t, const std::shared_ptr<Stave>&, int) override {}
};

class DisplayTriplet : public DisplayTie {
public:
    using DisplayTie::DisplayTie;
};

}  // namespace zt
