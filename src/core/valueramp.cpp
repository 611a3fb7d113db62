/*
 * Ramps over the selection's tick range, which arrives latest first and is passed on earliest
 * first.
 */
#include "core/valueramp.h"

#include "core/iselectlist.h"

namespace zt {

int RampAcrossSelection(int first, int last, int tick, const ISelectList& selection) {
    const auto [latest, earliest] = selection.GetTickRange();
    return RampValue(first, last, tick, earliest, latest);
}

}  // namespace zt
