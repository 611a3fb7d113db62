// A batch of drawing calls on one painter: the pixels and the reported changes are those of
// the calls made one by one, and the buffer is free for other painters when the batch ends.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/gdi/brush.h"
#include "platform/gdi/bufferdc.h"
#include "platform/gdi/drawbatch.h"
#include "platform/gdi/pen.h"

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

}  // namespace
