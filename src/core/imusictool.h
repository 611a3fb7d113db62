#pragma once
// A mouse tool of the page window. The page window hands every mouse event and a few keys to
// the context's current tool. Only the operations the context itself calls are declared so
// far; the tool framework adds the mouse, key and user-cursor operations in their places.

#include <memory>

#include "core/inoteplayer.h"

namespace owl {
class TDC;
}

class IMusicTool {
public:
    virtual ~IMusicTool() = default;
    // The tool's MusicToolType (1 Pointer .. 10 Text).
    virtual int GetType() const = 0;
    // Makes the tool's cursor the current one.
    virtual void LoadCursor() = 0;
    // The left button pressed at a page point (logical units) on a context with the page's
    // mapping; keys are the MK_ flags held.
    virtual void OnLButtonDown(owl::TDC& /*dc*/, int /*x*/, int /*y*/, unsigned /*keys*/) {}
    // Keys of the status line's text field while the lyric and text tools take typing.
    virtual void OnEscapeKey() {}
    virtual void OnTabKey() {}
    virtual void OnShiftTabKey() {}
    virtual void OnEnterKey() {}
    // The note player the tool holds while it drags notes, or null.
    virtual zt::INotePlayer* GetNotePlayer() const { return nullptr; }
    // Takes the holder, dropping the one held before.
    virtual void SetNotePlayer(std::unique_ptr<zt::INotePlayer> /*player*/) {}
    // Drops the holder, and the device reference with it.
    virtual void ReleaseNotePlayer() {}
};
