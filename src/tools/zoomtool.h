#pragma once
// Zooming to a rectangle: the button goes down at one corner, a rubber band follows the mouse,
// and where the button comes up the page zooms so that the band fills the window. A drag
// without height or width zooms nothing.

#include <memory>

#include "core/musictooltype.h"
#include "tools/musictool.h"

class ZoomInTool : public MusicToolBase {
public:
    using MusicToolBase::MusicToolBase;
    // Lets go of the mouse when the tool goes mid-drag.
    ~ZoomInTool() override;

    int GetType() const override { return kZoomInToolType; }
    // Cursor resource 1006.
    void LoadCursor() override;
    bool OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) override;
    bool OnLButtonUpAt(owl::TDC& dc, int x, int y, unsigned keys) override;
    // Drops the band; the page window then makes the pointer current.
    bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool IsDragging() const override { return m_bandShown; }
    void SetDragObject(std::shared_ptr<MusicObjectImpl>) override {}
    void OnEscapeKey() override {}
    void OnTabKey() override {}
    void OnShiftTabKey() override {}
    void OnEnterKey() override {}

private:
    void EraseBand(owl::TDC& dc);
    void ReleaseMouse();

    bool m_buttonDown = false;
    bool m_bandShown = false;
};
