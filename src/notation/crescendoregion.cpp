#include "notation/crescendoregion.h"

#include "core/displaysettings.h"

void CrescendoRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const auto& settings = Settings();
    const int half = (5 * settings.CrescendoGap) / 2;
    DrawHairpin(dc, *stroke, 5 * settings.CrescendoLineThickness,
                {{{stroke->x1, y - half}, {stroke->x0, y}, {stroke->x1, y + half}}});
    FinishDraw(dc, x, y);
}

std::shared_ptr<CrescendoRegion> CreateCrescendoRegion(const zt::ModelServices& services,
                                                       const std::weak_ptr<Track>& track,
                                                       const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                       int tone) {
    return CreateRegion<CrescendoRegion>(services, track, stave, tick, endTick, tone);
}
