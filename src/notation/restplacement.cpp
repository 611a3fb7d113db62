#include "notation/restplacement.h"

#include <algorithm>

#include "song/iglyphobject.h"

namespace notation {

namespace {

// Ink closer than this counts as touching.
int Clearance(int space) {
    return zt::kRestClearance * space / 100;
}

bool Overlaps(const owl::TRect& a, const owl::TRect& b, int clearance) {
    return a.left < b.right + clearance && b.left < a.right + clearance && a.top < b.bottom + clearance &&
           b.top < a.bottom + clearance;
}

bool SideBySide(const owl::TRect& a, const owl::TRect& b) {
    return a.left < b.right && b.left < a.right;
}

// What the ink meets: obstacles it touches, two heads it stands between, or a head of the other
// voice it stands on the wrong side of: a rest stays over a stem-down voice's heads and under a
// stem-up voice's, as its own voice's notes would stand.
std::vector<const RestObstacle*> Met(const owl::TRect& ink, const std::vector<RestObstacle>& obstacles, int space,
                                     bool sided = true) {
    std::vector<const RestObstacle*> met;
    bool headAbove = false;
    bool headBelow = false;
    for (const auto& o : obstacles) {
        const bool touches = Overlaps(ink, o.box, Clearance(space));
        if (touches) met.push_back(&o);
        if (!o.head || !SideBySide(ink, o.box)) continue;
        const bool above = o.box.bottom <= ink.top;
        const bool below = o.box.top >= ink.bottom;
        headAbove = headAbove || above;
        headBelow = headBelow || below;
        if (sided && !touches && ((o.side < 0 && above) || (o.side > 0 && below))) met.push_back(&o);
    }
    if (headAbove && headBelow) {
        for (const auto& o : obstacles) {
            if (o.head && SideBySide(ink, o.box)) met.push_back(&o);
        }
    }
    return met;
}

owl::TRect Moved(const owl::TRect& r, int dy) {
    return {r.left, r.top + dy, r.right, r.bottom + dy};
}

}  // namespace

std::optional<owl::TRect> RestInk(int glyph, const owl::TPoint& origin, int space) {
    const auto ink = zt::RestGlyphInkOf(glyph);
    if (!ink) return std::nullopt;
    return owl::TRect{origin.x, origin.y - ink->up * space / 100, origin.x + ink->right * space / 100,
                      origin.y - ink->down * space / 100};
}

int RestShift(const owl::TRect& ink, const std::vector<RestObstacle>& obstacles, int space) {
    if (space <= 0) return 0;
    const auto met = Met(ink, obstacles, space);
    if (met.empty()) return 0;
    int side = 0;
    long long centres = 0;
    for (const auto* o : met) {
        side += o->side;
        centres += (o->box.top + o->box.bottom) / 2;
    }
    const int centre = static_cast<int>(centres / static_cast<long long>(met.size()));
    int direction = side > 0 ? 1 : -1;
    if (side == 0) direction = centre <= (ink.top + ink.bottom) / 2 ? 1 : -1;
    // Far enough for any chord on or beside a stave; beyond that the rest stays put.
    constexpr int kMostSpaces = 16;
    // The other way, where the first is blocked, the rest only keeps clear of what it touches.
    for (const int way : {direction, -direction}) {
        for (int k = 1; k <= kMostSpaces; ++k) {
            if (Met(Moved(ink, way * k * space), obstacles, space, way == direction).empty()) return way * k * space;
        }
    }
    return 0;
}

}  // namespace notation
