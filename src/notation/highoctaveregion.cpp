#include "notation/highoctaveregion.h"

void HighOctaveRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    DrawOctaveRegion(dc, x, y, item, true);
}

std::shared_ptr<HighOctaveRegion> CreateHighOctaveRegion(const zt::ModelServices& services,
                                                         const std::weak_ptr<Track>& track,
                                                         const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                         int tone) {
    return CreateRegion<HighOctaveRegion>(services, track, stave, tick, endTick, tone);
}
