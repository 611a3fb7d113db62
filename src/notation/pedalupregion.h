#pragma once
// The pedal mark drawn above its anchor: the line runs above it and its hook points down.

#include <memory>

#include "core/modelservices.h"

#include "notation/regionimpl.h"

class PedalUpRegion : public Region<PedalUpRegion> {
public:
    static constexpr int kKind = zt::kPedalUpRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kPedalUpRegionKind);
    static constexpr const char* kSourceName = "pedalupregion.cpp";

    using Region::Region;

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // Under the music: the line a spacing above the anchor, the mark's baseline half one under it.
    std::optional<Reach> MarkReach() const override { return Reach{true, 9, 4}; }
};

std::shared_ptr<PedalUpRegion> CreatePedalUpRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                                   const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone);
