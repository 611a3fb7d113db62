#pragma once
// A mouse tool of the page window. The page window hands every mouse event and a few keys to
// the context's current tool, always with a device context that carries the page's mapping
// and with the point in logical page units; keys are the MK_ flags of the mouse message
// (Shift 4, Control 8). The mouse operations answer a flag that no caller reads.
//
// Besides editing, a tool shows feedback: the object it places (the user cursor), rubber
// bands, outlines and connection lines, all drawn so that drawing them again removes them.

#include <memory>

#include "core/inoteplayer.h"
#include "platform/geometry.h"

class MusicObjectImpl;
class Stave;

namespace owl {
class TDC;
struct TCursorData;
using HCURSOR = const TCursorData*;
}  // namespace owl

namespace zt {
class IDisplayable;
}

class IMusicTool {
public:
    virtual ~IMusicTool() = default;
    // The tool's MusicToolType (1 Pointer .. 10 Text).
    virtual int GetType() const = 0;

    virtual bool OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) = 0;
    virtual bool OnLButtonUp(owl::TDC& dc, const owl::TPoint& point, unsigned keys) = 0;
    virtual bool OnLButtonUpAt(owl::TDC& dc, int x, int y, unsigned keys) = 0;
    virtual bool OnLButtonDblClk(owl::TDC& dc, int x, int y, unsigned keys) = 0;
    virtual bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) = 0;
    // True for the tools that select what they are pressed on (the pointer family).
    virtual bool IsSelectingTool(owl::TDC& dc, int x, int y, unsigned keys) = 0;
    virtual bool OnRButtonDblClk(owl::TDC& dc, int x, int y, unsigned keys) = 0;
    virtual bool OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) = 0;

    // Takes the tool's mouse cursor into its holder; GetCursor is what the page shows.
    virtual void LoadCursor() = 0;
    virtual owl::HCURSOR GetCursor() const = 0;
    // The user cursor is on the screen.
    virtual bool IsActive() const = 0;
    virtual void EraseUserCursor(owl::TDC& dc) = 0;
    // The mouse went from the page to another window: the user cursor goes and stays away
    // until the mouse is over the page again.
    virtual void OnMouseLeave(owl::TDC& dc) = 0;
    // The user cursor at a page point, snapped to a tick and a stave step.
    virtual void ShowUserCursor(owl::TDC& dc, int x, int y) = 0;
    // Makes the saved copy of the screen fit the object at the zoom now in force.
    virtual void RefreshUserCursor() = 0;
    // The object the tool places or drags; may be empty.
    virtual std::shared_ptr<MusicObjectImpl> GetUserCursorObject() const = 0;
    virtual bool IsDragging() const = 0;
    // The object to place from now on (a palette's prototype).
    virtual void SetDragObject(std::shared_ptr<MusicObjectImpl> object) = 0;

    // Keys of the status line's text field.
    virtual void OnEscapeKey() = 0;
    virtual void OnTabKey() = 0;
    virtual void OnShiftTabKey() = 0;
    virtual void OnEnterKey() = 0;

    virtual std::shared_ptr<zt::IDisplayable> GetDisplayObject() const = 0;
    // The note player the tool holds while it drags notes, or null.
    virtual zt::INotePlayer* GetNotePlayer() const = 0;
    // Takes the holder, dropping the one held before.
    virtual void SetNotePlayer(std::unique_ptr<zt::INotePlayer> player) = 0;
    // Drops the holder, and the device reference with it.
    virtual void ReleaseNotePlayer() = 0;
    // The stave under the user cursor.
    virtual void SetCurrentStave(std::shared_ptr<Stave> stave) = 0;
    // The presses from now on land on this tick, whatever the grid makes of their x; a
    // negative tick lets the grid decide again. The keyboard marker's press places at the
    // marker's own tick, also where the grid of the value chosen since has no mark.
    virtual void PressAtTick(int tick) = 0;
};
