/*
 * Gives the octave-lower region its drawing and its factory, both thin calls into code shared with
 * other regions; the false passed to DrawOctaveRegion is what sets this kind apart.
 */
#include "notation/lowoctaveregion.h"

void LowOctaveRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    DrawOctaveRegion(dc, x, y, item, false);
}

std::shared_ptr<LowOctaveRegion> CreateLowOctaveRegion(const zt::ModelServices& services,
                                                       const std::weak_ptr<Track>& track,
                                                       const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                       int tone) {
    return CreateRegion<LowOctaveRegion>(services, track, stave, tick, endTick, tone);
}
