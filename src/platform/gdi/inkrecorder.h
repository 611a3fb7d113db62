#pragma once
// owl::TInkRecordingDC: a device context that keeps, for every drawing call, the shape of the
// ink it lays, in device units, and paints nothing that anyone sees. Layout checks use it to
// learn where each symbol of a page really inks (a glyph's outline box at its size, a line as
// its two ends and width), which a hit rectangle padded for the mouse cannot tell.
//
// It answers GetDeviceCaps as a printer whose printable area is the given sheet at the given
// number of device pixels to a millimetre.

#include <string>
#include <vector>

#include "platform/gdi/dc.h"

namespace owl {

struct TInkPoint {
    double x = 0;
    double y = 0;
};

// One drawing call's ink, in device units.
struct TInkMark {
    enum class Shape { Text, Line, Outline, Box };
    Shape shape = Shape::Box;
    // The box round all the ink (for a line, its ends and pen).
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // A line's two ends, or an outline's corners (a polygon, a polyline).
    std::vector<TInkPoint> points;
    // The pen's width for lines and outlines (device units, at least one pixel).
    double penWidth = 1;
    // A text's characters as the code passed them, and whether it was a music font.
    std::string text;
    bool symbolFont = false;
    COLORREF colour = 0;
    // False for inverting and other raster operations that do not simply lay ink.
    bool plain = true;
};

class TInkRecordingDC : public TDC {
public:
    TInkRecordingDC(int widthMillimetres, int heightMillimetres, int pixelsPerMillimetre);

    // The marks drawn since the last call; the list starts empty again.
    std::vector<TInkMark> TakeMarks();

private:
    std::vector<TInkMark> m_marks;
};

}  // namespace owl
