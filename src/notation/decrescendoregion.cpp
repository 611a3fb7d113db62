#include "notation/decrescendoregion.h"

#include "core/displaysettings.h"

void DecrescendoRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const auto& settings = Settings();
    const int half = (5 * settings.DiminuendoGap) / 2;
    DrawHairpin(dc, *stroke, 5 * settings.DiminuendoLineThickness,
                {{{stroke->x0, y - half}, {stroke->x1, y}, {stroke->x0, y + half}}});
    FinishDraw(dc, x, y);
}

std::shared_ptr<DecrescendoRegion> CreateDecrescendoRegion(const zt::ModelServices& services,
                                                           const std::weak_ptr<Track>& track,
                                                           const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                           int tone) {
    return CreateRegion<DecrescendoRegion>(services, track, stave, tick, endTick, tone);
}
