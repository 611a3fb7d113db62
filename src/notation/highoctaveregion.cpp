#include "notation/highoctaveregion.h"

#include "core/displaysettings.h"

void HighOctaveRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const int s = stroke->s;
    const auto& settings = Settings();
    const int lineY = y - s;
    DrawMarkLine(
        dc, *stroke,
        {OctaveMark(settings), y + s, lineY, lineY + (3 * s) / 2, 5 * settings.OctaveRegionLineThickness, true});
    FinishDraw(dc, x, y);
}

std::shared_ptr<HighOctaveRegion> CreateHighOctaveRegion(const zt::ModelServices& services,
                                                         const std::weak_ptr<Track>& track,
                                                         const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                         int tone) {
    return CreateRegion<HighOctaveRegion>(services, track, stave, tick, endTick, tone);
}
