#pragma once
// A note tool whose click places nothing: it shows the prototype under the mouse in the same
// way and takes a note cursor away on a click.

#include "tools/notetool.h"

class MarkerTool : public NoteTool {
public:
    using NoteTool::NoteTool;

    int GetType() const override { return kMarkerToolType; }
    bool OnLButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    // Takes a note cursor away; other objects' cursors stay.
    bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
};
