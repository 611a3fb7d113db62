#pragma once
// The opening hairpin: closed at its start, open by the crescendo gap at its end. Every part
// of one that crosses lines is a whole hairpin.

#include <memory>

#include "core/modelservices.h"

#include "notation/regionimpl.h"

class CrescendoRegion : public Region<CrescendoRegion> {
public:
    static constexpr int kKind = zt::kCrescendoRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kCrescendoRegionKind);
    static constexpr const char* kSourceName = "crescendoregion.cpp";

    using Region::Region;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
};

std::shared_ptr<CrescendoRegion> CreateCrescendoRegion(const zt::ModelServices& services,
                                                       const std::weak_ptr<Track>& track,
                                                       const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                       int tone);
