#pragma once
// A custom space: overrides the horizontal spacing from its tick to the end of the bar (0),
// the line (1) or the song (2). Its stave only places its mark on the page.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/notationobject.h"
#include "song/iscaleregion.h"
#include "song/listtype.h"

class ScaleRegion : public NotationObject<ScaleRegion, zt::kGlobalsListType>, public zt::IScaleRegion {
public:
    static constexpr int kKind = zt::kScaleRegionKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kScaleRegionKind);

    ScaleRegion(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick, int factor,
                bool relativeToGlobalWidth, int extent, int objectType = ObjectType);

    int GetFactor() const override { return m_factor; }
    bool IsRelativeToGlobalWidth() const override { return m_relative != 0; }
    int GetExtent() const override { return m_extent; }
    // Compared as given; a value below 1 is stored as 0.
    void SetFactor(int factor);
    void SetRelativeToGlobalWidth(bool relative) { Change(m_relative, relative ? 1 : 0); }
    void SetExtent(int extent) { Change(m_extent, extent); }

    int GetKind() const override { return kKind; }
    void Dump(std::ostream&) const override {}
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // Opens Edit Custom Space on the region.
    void Activate(int x, int y, int partKind) override;
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    // A dotted line at the tick from the top line of the line's first stave to the bottom line
    // of its last.
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // Adds a copy of this region, which the placing tool has moved and had edited; one
    // already at its tick takes the new values.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override;
    // A layout mark on the screen only.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // A layout mark on the screen, when layout marks are shown: at the top of the line, or of
    // its stave's area when it has one.
    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // Where the page draws the object: anchor, rectangle, display kind and index of each piece.
    std::vector<zt::DisplayPlacement> Placements() const;

    static constexpr int kSpaceDisplayKind = 130;

private:
    int m_factor;
    std::uint8_t m_relative;
    int m_extent;
};

std::shared_ptr<ScaleRegion> CreateScaleRegion(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave,
                                               int tick, int factor, bool relativeToGlobalWidth, int extent);
