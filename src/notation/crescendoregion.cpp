/*
 * Draws the opening hairpin through the shared region code, taking its gap and line thickness from
 * the display settings at each call.
 */
#include "notation/crescendoregion.h"

#include "core/displaysettings.h"

void CrescendoRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto& settings = Settings();
    // True selects the opening shape; the closing hairpin passes false.
    DrawHairpinRegion(dc, x, y, item, true, settings.CrescendoGap, settings.CrescendoLineThickness);
}

std::shared_ptr<CrescendoRegion> CreateCrescendoRegion(const zt::ModelServices& services,
                                                       const std::weak_ptr<Track>& track,
                                                       const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                       int tone) {
    return CreateRegion<CrescendoRegion>(services, track, stave, tick, endTick, tone);
}
