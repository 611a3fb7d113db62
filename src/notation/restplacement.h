#pragma once
// Where a rest stands clear of what shares its time on its stave: the heads, stems, beams and
// ties of the notes there and the rests placed before it. A rest keeps its own place while nothing
// meets it; otherwise it moves by whole spacings away from what it meets (below an upper
// voice, above a lower one), never left between two heads of a chord. Page units, y down.

#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace notation {

// The ink of a rest glyph drawn at the origin; none for a glyph that is no rest.
[[nodiscard]] std::optional<owl::TRect> RestInk(int glyph, const owl::TPoint& origin, int space);

struct RestObstacle {
    owl::TRect box;
    // +1 for a stem-up voice (the rest gives way downwards), -1 for a stem-down one, 0 either.
    int side = 0;
    // A note head: a rest may not stand between two of them.
    bool head = false;
};

// How far the rest whose ink is given moves down (positive) or up (negative): 0 when it
// meets nothing.
[[nodiscard]] int RestShift(const owl::TRect& ink, const std::vector<RestObstacle>& obstacles, int space);

}  // namespace notation
