#pragma once
// The pointer: a click selects the object under it (Shift or Control keeps the rest of the
// selection), a drag moves the selection, a drag on empty paper draws a rubber band that
// selects what it encloses, a click on paper places the keyboard marker, a double click
// opens the object's editor, and a right click edits the selection or opens a menu of edit
// commands. The connecting tools are built on it and change what a press, a drop, a band and
// the drag feedback do.

#include <optional>

#include "core/isong.h"
#include "tools/musictool.h"

class DisplayList;
class ISong;

namespace owl {
class TPopupMenu;
}

class PointerTool : public MusicToolBase {
public:
    PointerTool(zt::IContext* context, zt::INotifier* notifier);

    int GetType() const override;
    bool OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) override;
    bool OnLButtonUpAt(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnLButtonDblClk(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool IsSelectingTool(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnRButtonDblClk(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) override;
    // The system arrow.
    void LoadCursor() override;
    bool IsDragging() const override { return m_dragging; }
    void SetDragObject(std::shared_ptr<MusicObjectImpl> object) override;
    void OnEscapeKey() override {}
    void OnTabKey() override {}
    void OnShiftTabKey() override {}
    void OnEnterKey() override {}

    // The button went down on the tool's display object: prepares a move.
    virtual bool OnPressObject(owl::TDC& dc, int x, int y, unsigned keys);
    // The button came up away from the press after a drag: moves the selection, or the
    // pressed object alone, to the tick and stave step there.
    virtual bool OnReleaseOnTarget(owl::TDC& dc, int x, int y, unsigned keys);
    // After a rubber band has selected: nothing for the pointer.
    virtual bool ApplyToSelection();
    // While the pressed object is dragged: the object, or the selection's outlines, follows
    // the mouse.
    virtual void DrawDragFeedback(owl::TDC& dc, int x, int y, unsigned keys);

    // The context menu for the selection's state and whether the clipboard holds our data.
    [[nodiscard]] static owl::TPopupMenu MakeContextMenu(bool selectionEmpty, bool canPaste);

protected:
    // Takes the drag feedback off the screen when a drag ends as a click after all.
    virtual void EraseDragFeedback(owl::TDC& dc);

    [[nodiscard]] DisplayList* GetDisplayList() const;
    [[nodiscard]] std::shared_ptr<ISong> GetSong() const;
    // Shows a string-table message with the warning icon over the main window.
    void ShowWarning(int id) const;

    bool m_objectPressed = false;
    bool m_buttonDown = false;
    bool m_doubleClicked = false;
    bool m_dragging = false;

private:
    // Takes back the operation that pressing the object opened when the click recorded
    // nothing in it.
    void TakeBackPressOperation();

    std::optional<ISong::UndoMark> m_pressMark;

    // Both offsets from the press point lie within "Preferences.MouseMoveTolerance" pixels.
    [[nodiscard]] bool IsNearPress(owl::TDC& dc, int x, int y) const;
    void DeselectAll(owl::TDC& dc) const;
    void ShowContextMenu(owl::TDC& dc, int x, int y) const;
    [[nodiscard]] bool ClipboardHoldsOurData() const;
};
