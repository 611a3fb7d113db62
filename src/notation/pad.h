#pragma once
// Extra horizontal room at a tick across the whole line, in half stave spacings.

#include <memory>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/notationobject.h"
#include "song/ipad.h"
#include "song/listtype.h"

class Pad : public NotationObject<Pad, zt::kGlobalsListType>, public zt::IPad {
public:
    static constexpr int kKind = zt::kPadKind;
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kPadKind);

    Pad(const zt::ModelServices& services, int tick, int width);

    int GetWidth() const override { return m_width; }
    // Compared as given; stored as 1 when below 2.
    void SetWidth(int width);

    int GetKind() const override { return kKind; }
    void Dump(std::ostream&) const override {}
    bool AffectsLayout() const override { return true; }
    void RestoreBaseUndoData(const zt::IPersistable& snapshot) override;

    // A pad has no edit dialog.
    void Activate(int, int, int) override {}
    void MoveTo(const owl::TPoint& point, int partKind) override;
    // Dragging the body moves the pad; dragging the end mark changes its width by the
    // distance dragged, in half spacings.
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    // Adds a new pad two half spacings wide; one already at the tick takes its values.
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override;
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;
    // Body and end mark on the screen, when layout marks are shown.
    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // Where the page draws the object: anchor, rectangle, display kind and index of each piece.
    std::vector<zt::DisplayPlacement> Placements() const;

    // The kinds of the pad's two display objects.
    static constexpr int kBodyKind = 90;
    static constexpr int kEndKind = 1040;

private:
    int m_width;
    // The part a drag started on, for its feedback.
    int m_draggedPart = kBodyKind;
};

std::shared_ptr<Pad> CreatePad(const zt::ModelServices& services, int tick, int width);
