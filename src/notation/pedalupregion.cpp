#include "notation/pedalupregion.h"

#include "core/displaysettings.h"

void PedalUpRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const int s = stroke->s;
    const int h = (3 * s) / 2;
    const int lineY = y - s;
    // The hook lets the pedal up: a part broken off at the end of a line runs on without it.
    const int hookY = stroke->HoldsEnd() ? lineY + h : lineY;
    DrawMarkLine(dc, *stroke, {kPedalMark, lineY + h, lineY, hookY, 5 * Settings().PedalRegionLineThickness, false});
    FinishDraw(dc, x, y);
}

std::shared_ptr<PedalUpRegion> CreatePedalUpRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                                   const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone) {
    return CreateRegion<PedalUpRegion>(services, track, stave, tick, endTick, tone);
}
