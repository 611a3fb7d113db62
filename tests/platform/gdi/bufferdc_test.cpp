// Drawing outside a paint: a context on a window's back buffer reports what it changed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/bufferdc.h"

using owl::TColor;
using owl::TRect;

TEST(BufferDC, DrawsIntoTheBufferAndReportsTheChangedArea) {
    owl::TBitmap buffer(200, 100);
    std::vector<TRect> changes;
    owl::TBufferDC dc(
        buffer, [&](const TRect& r) { changes.push_back(r); }, 120, 120);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 120);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 200);

    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(20, 30);
    dc.LineTo(120, 60);
    ASSERT_EQ(changes.size(), 1u);
    const TRect& changed = changes.front();
    EXPECT_TRUE(changed.Contains(owl::TPoint(20, 30)));
    EXPECT_TRUE(changed.Contains(owl::TPoint(119, 59)));
    EXPECT_LE(changed.Width(), 110);
    EXPECT_EQ(buffer.GetPixel(20, 30), TColor::White);  // NOTXOR of black on black

    owl::TFont font("Arial", -20);
    dc.SelectObject(font);
    dc.SetTextColor(TColor(255, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(150, 10, "W");
    ASSERT_EQ(changes.size(), 2u);
    int red = 0;
    for (int y = changes[1].top; y < changes[1].bottom; ++y)
        for (int x = changes[1].left; x < changes[1].right; ++x)
            red += buffer.GetPixel(x, y) == TColor(255, 0, 0) ? 1 : 0;
    EXPECT_GT(red, 10);  // the text, in the text colour, inside the reported area
}
