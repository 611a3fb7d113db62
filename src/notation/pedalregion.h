#pragma once
// The sustain pedal held over a span: the pedal mark at the start, then a line below the
// anchor that ends in a hook pointing up.

#include <memory>

#include "core/modelservices.h"

#include "notation/regionimpl.h"

class PedalRegion : public Region<PedalRegion> {
public:
    static constexpr int kKind = zt::kPedalRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kPedalRegionKind);
    static constexpr const char* kSourceName = "pedalregion.cpp";

    using Region::Region;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // Under the music: the hook half a spacing above the anchor, the mark on the line a spacing
    // under it.
    std::optional<Reach> MarkReach() const override { return Reach{true, 4, 9}; }
};

std::shared_ptr<PedalRegion> CreatePedalRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                               const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone);
