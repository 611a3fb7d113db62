#include "notation/pedalregion.h"

#include "core/displaysettings.h"

void PedalRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const int s = stroke->s;
    const int lineY = y + s;
    // The hook lets the pedal up: a part broken off at the end of a line runs on without it.
    const int hookY = stroke->HoldsEnd() ? lineY - (3 * s) / 2 : lineY;
    DrawMarkLine(dc, *stroke, {kPedalMark, lineY, lineY, hookY, 5 * Settings().PedalRegionLineThickness, false});
    FinishDraw(dc, x, y);
}

std::shared_ptr<PedalRegion> CreatePedalRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                               const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone) {
    return CreateRegion<PedalRegion>(services, track, stave, tick, endTick, tone);
}
