#pragma once
// Play an octave lower: the octave mark at the start, then a dashed line below the anchor
// with a hook pointing up.

#include <memory>

#include "core/modelservices.h"

#include "notation/regionimpl.h"
#include "song/ioctaveline.h"

class LowOctaveRegion : public Region<LowOctaveRegion>, public zt::IOctaveLine {
public:
    static constexpr int kKind = zt::kLowOctaveRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kLowOctaveRegionKind);
    static constexpr const char* kSourceName = "lowoctaveregion.cpp";

    using Region::Region;

    int SoundingShift() const override { return -12; }
    int CoveredEnd() const override { return GetEnd(); }
    bool SpansMiddleLines() const override { return true; }

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // Under the music: the mark's top and the hook half a spacing above the anchor, the line a
    // spacing under it.
    std::optional<Reach> MarkReach() const override { return Reach{true, 4, 9}; }
};

std::shared_ptr<LowOctaveRegion> CreateLowOctaveRegion(const zt::ModelServices& services,
                                                       const std::weak_ptr<Track>& track,
                                                       const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                       int tone);
