#pragma once
// A clef change at a tick on one stave, in force until the next one on that stave. A change
// inside a line is drawn at a percentage of the full size.

#include <memory>
#include <vector>

#include "core/displayplacement.h"
#include "core/modelservices.h"
#include "notation/notationobject.h"
#include "song/iclef.h"
#include "song/listtype.h"

class CClef : public NotationObject<CClef, zt::kKeySigListType>, public zt::IClef {
public:
    static constexpr int kKind = zt::kCClefKind;
    static constexpr const char* kSourceFile = "clef.cpp";
    static constexpr int ObjectType = zt::ObjectTypeOf(zt::kCClefKind);
    static constexpr int kDisplayKind = zt::DisplayKindOf(zt::kCClefKind);

    // The display size comes from "Display.InLineClefSize" (default 80).
    CClef(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick, int clefType);

    // 0 treble, 1 bass, 2 alto, 3 tenor.
    int GetClefType() const override { return m_clefType; }
    // Percent of the normal size at which an in-line clef change is drawn.
    int GetScalePercent() const { return m_displaySize; }
    void SetScalePercent(int percent) { Change(m_displaySize, percent); }
    // The music-font character of a clef type; 0 for an unknown type.
    static int GlyphOf(int clefType);

    int GetKind() const override { return kKind; }
    // Only in dump mode 2, without a line end.
    void Dump(std::ostream& out) const override;
    bool AffectsLayout() const override { return true; }
    void RestoreUndoData(const zt::IUndoable& snapshot) override;

    void Activate(int x, int y, int partKind) override;
    void DropAt(const owl::TPoint& from, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick,
                int displayPitch, int partKind) override;
    void DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int tone, const std::shared_ptr<Stave>& stave,
                       bool erase) override;
    void Incorporate(int mode, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                     int displayPitch) override;
    int GetXPosition(int tick) const override;
    owl::TRect GetBoundingRect() const override;
    // Draws the glyph at (x, y + 2 spacings), the in-line change (the class's own display
    // kind) at its display size; spacing, scale and music font are back afterwards.
    void Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) override;

    // The anchor: the x of the line's clef mark at the tick and the y of the stave's middle
    // line there; -1 when not on the page.
    int GetX() const override;
    int GetY() const override;
    // One display object at the anchor; none when the clef is not on the page.
    zt::DisplayObjectList CreateDisplayObjects() override { return this->Place(Placements()); }
    // Where the page draws the object: anchor, rectangle, display kind and index of each piece.
    std::vector<zt::DisplayPlacement> Placements() const;

private:
    int m_clefType;
    int m_displaySize;
};

std::shared_ptr<CClef> CreateClef(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick,
                                  int clefType);
