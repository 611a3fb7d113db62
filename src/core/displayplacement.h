#pragma once
// One display object as a model object asks for it: the anchor it is drawn at, its
// rectangle on the page (already moved to the anchor), its display kind and the index the
// object wants handed back when it is drawn (-1 none). The page layout turns each into a
// display object of the line it is building, owned by the object that asked.

#include "platform/geometry.h"

namespace zt {

struct DisplayPlacement {
    owl::TPoint anchor{};
    owl::TRect rect{};
    int kind = 0;
    int index = -1;
};

}  // namespace zt
