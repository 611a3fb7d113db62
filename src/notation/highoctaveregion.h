#pragma once
// Play an octave higher: the octave mark at the start, then a dashed line above the anchor
// with a hook pointing down.

#include <memory>

#include "core/modelservices.h"

#include "notation/regionimpl.h"
#include "song/ioctaveline.h"

class HighOctaveRegion : public Region<HighOctaveRegion>, public zt::IOctaveLine {
public:
    static constexpr int kKind = zt::kHighOctaveRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kHighOctaveRegionKind);
    static constexpr const char* kSourceName = "highoctaveregion.cpp";

    using Region::Region;

    int SoundingShift() const override { return 12; }
    int CoveredEnd() const override { return GetEnd(); }
    bool SpansMiddleLines() const override { return true; }

    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // Over the music: the line a spacing above the anchor, the mark's baseline a spacing under it.
    std::optional<Reach> MarkReach() const override { return Reach{false, 9, 8}; }
};

std::shared_ptr<HighOctaveRegion> CreateHighOctaveRegion(const zt::ModelServices& services,
                                                         const std::weak_ptr<Track>& track,
                                                         const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                         int tone);
