#pragma once
// What the page window's paint puts on the paper: the lines and display objects of the page
// in view. The page layout and the display list provide it; without one the page window
// shows the paper and its margins only.

#include "platform/geometry.h"

namespace owl {
class TDC;
}

class IPageContents {
public:
    virtual ~IPageContents() = default;

    // Whether the page must be laid out again before it is drawn (the display list's rebuild
    // flag).
    virtual bool IsRebuildNeeded() const = 0;
    // Lays out the page in view (lines, staves, display objects) on a context that carries
    // the page mapping, and clears the need to rebuild.
    virtual void LayOutPage(owl::TDC& dc, int page) = 0;
    // Draws what meets the clip rectangle (page units). Runs between PageWindow::StartDraw and
    // PageWindow::EndDraw, so the music font is selected, with baseline alignment and a
    // transparent background.
    virtual void DrawPage(owl::TDC& dc, const owl::TRect& clip) = 0;
    // A paint that did not lay the page out leaves the layout's current line where it was
    // before the paint; drawing may move it meanwhile.
    virtual void KeepCurrentLine() {}
    virtual void RestoreCurrentLine() {}
};
