#pragma once
// The closing hairpin (diminuendo): open by the diminuendo gap at its start, closed at its
// end. Every part of one that crosses lines is a whole hairpin.

#include <memory>

#include "core/modelservices.h"

#include "notation/regionimpl.h"

class DecrescendoRegion : public Region<DecrescendoRegion> {
public:
    static constexpr int kKind = zt::kDecrescendoRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kDecrescendoRegionKind);
    static constexpr const char* kSourceName = "decrescendoregion.cpp";

    using Region::Region;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
};

std::shared_ptr<DecrescendoRegion> CreateDecrescendoRegion(const zt::ModelServices& services,
                                                           const std::weak_ptr<Track>& track,
                                                           const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                           int tone);
