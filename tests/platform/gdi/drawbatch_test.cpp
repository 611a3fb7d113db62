// A batch of drawing calls on one painter: the pixels and the reported changes are those of
// the calls made one by one, and the buffer is free for other painters when the batch ends.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/gdi/brush.h"
#include "platform/gdi/bufferdc.h"
#include "platform/gdi/drawbatch.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"

namespace {

// Dotted inverting frames over a pattern of colours, in or out of a batch.
std::vector<owl::TColor> DrawFrames(bool batched, int& reported) {
    owl::TBitmap buffer(120, 80);
    owl::TBufferDC dc(buffer, [&](const owl::TRect&) { ++reported; });
    for (int x = 0; x < 120; x += 7)
        dc.FillRect(owl::TRect(x, 0, x + 4, 80), owl::TBrush(owl::TColor(40 * (x % 5), 90, 200)));
    const owl::TPen pen(owl::TColor(0, 120, 255), 0, PS_DOT);
    dc.SelectObject(pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.SetROP2(R2_NOTXORPEN);
    reported = 0;
    {
        std::optional<owl::TDrawBatch> batch;
        if (batched) batch.emplace(dc);
        for (int i = 0; i < 10; ++i) dc.Rectangle(5 + 3 * i, 5 + 2 * i, 60 + 4 * i, 40 + 3 * i);
    }
    // The buffer takes a painter of its own again.
    owl::TBufferDC after(buffer);
    after.FillRect(owl::TRect(0, 70, 10, 80), owl::TBrush(owl::TColor::Black));
    EXPECT_EQ(buffer.GetPixel(5, 75), owl::TColor::Black);
    return buffer.GetPixels();
}

TEST(DrawBatch, DrawsAndReportsAsTheCallsOneByOne) {
    int single = 0;
    int batched = 0;
    const auto alone = DrawFrames(false, single);
    EXPECT_EQ(DrawFrames(true, batched), alone);
    EXPECT_EQ(batched, single);
    EXPECT_EQ(single, 10);
}

// Calls that each set the painter differently (a scaled text frame, a text's own clip box, a
// clip region, raster operations, copies), so that anything one call leaves set on a painter
// kept open shows in the next one.
std::vector<owl::TColor> DrawMixed(bool batched) {
    owl::TBitmap buffer(160, 120);
    owl::TBufferDC dc(buffer);
    dc.FillRect(owl::TRect(0, 0, 160, 120), owl::TBrush(owl::TColor(250, 240, 200)));
    std::optional<owl::TDrawBatch> batch;
    if (batched) batch.emplace(dc);
    const owl::TFont font("Arial", -14);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(owl::TSize(100, 100));
    dc.SetViewportExt(owl::TSize(150, 120));
    const owl::TRect box(10, 10, 40, 22);
    dc.ExtTextOut(12, 10, ETO_CLIPPED, &box, "Clipped text", -1);
    dc.SetMapMode(MM_TEXT);
    dc.FillRect(owl::TRect(100, 5, 150, 20), owl::TBrush(owl::TColor(0, 90, 0)));
    dc.SetROP2(R2_XORPEN);
    const owl::TPen wide(owl::TColor(200, 0, 0), 3);
    dc.SelectObject(wide);
    dc.MoveTo(5, 60);
    dc.LineTo(150, 70);
    dc.SetROP2(R2_COPYPEN);
    dc.SelectClipRgn(owl::TRegion(owl::TRect(20, 40, 80, 100)));
    dc.Ellipse(10, 30, 90, 110);
    dc.SelectClipRgn(nullptr);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(owl::TColor(180, 200, 255));
    const owl::TRect opaque(90, 80, 155, 110);
    dc.ExtTextOut(92, 82, ETO_OPAQUE, &opaque, "Opaque", -1);
    dc.BitBlt(100, 30, 40, 20, dc, 0, 0, DSTINVERT);
    dc.Rectangle(120, 50, 158, 78);
    batch.reset();
    return buffer.GetPixels();
}

TEST(DrawBatch, CallsLeaveNothingSetForTheNextOne) {
    EXPECT_EQ(DrawMixed(true), DrawMixed(false));
}

}  // namespace
