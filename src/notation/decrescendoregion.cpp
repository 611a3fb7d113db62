/*
 * Draws the closing hairpin through the shared region code, taking the diminuendo gap and line
 * thickness from the display settings at each call.
 */
#include "notation/decrescendoregion.h"

#include "core/displaysettings.h"

void DecrescendoRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto& settings = Settings();
    // False selects the closing shape; the opening hairpin passes true.
    DrawHairpinRegion(dc, x, y, item, false, settings.DiminuendoGap, settings.DiminuendoLineThickness);
}

std::shared_ptr<DecrescendoRegion> CreateDecrescendoRegion(const zt::ModelServices& services,
                                                           const std::weak_ptr<Track>& track,
                                                           const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                           int tone) {
    return CreateRegion<DecrescendoRegion>(services, track, stave, tick, endTick, tone);
}
