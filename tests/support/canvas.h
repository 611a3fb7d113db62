#pragma once
// A white picture with a memory device context on it, for tests that draw and then look at
// the pixels.

#include <functional>
#include <optional>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/memorydc.h"

namespace zt::test {

class Canvas {
public:
    Canvas(int width, int height, owl::TColor background = owl::TColor::White);

    owl::TMemoryDC& Dc() { return m_dc; }
    const owl::TBitmap& Bitmap() const { return m_bitmap; }

    // The device pixels whose colour passes the test, as a box (right and bottom outside);
    // nothing when no pixel passes.
    std::optional<owl::TRect> BoxOf(const std::function<bool(owl::TColor)>& test) const;
    // The box of the pixels darker than mid-grey (ink on white).
    std::optional<owl::TRect> InkBox() const;
    int CountPixels(const std::function<bool(owl::TColor)>& test) const;
    int CountInk() const;
    // How many ink pixels run along row y through column x (none when (x, y) is not ink): the
    // width of a vertical stroke drawn there.
    int InkRunThrough(int x, int y) const;
    // Paints a pattern of many colours, so that raster operations have something to change.
    void FillWithPattern();

private:
    owl::TBitmap m_bitmap;
    owl::TMemoryDC m_dc;
};

bool IsInk(owl::TColor colour);

}  // namespace zt::test
