// The palettes' pictures: every id the buttons name is drawn, with ink inside its frame and
// none on the frame's edge (a clipped glyph would touch it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/memorydc.h"
#include "tools/notepalettepictures.h"

namespace zt::test {
namespace {

constexpr int kIds[] = {2106, 2107, 2110, 2111, 2112, 2113, 2116, 2117, 2120, 2121, 3000, 3001, 2114, 2115,
                        2118, 2119, 2123, 2124, 2122, 2029, 2030, 2241, 2242, 2020, 2053, 2054, 2019, 2103,
                        2104, 2000, 2001, 2002, 2003, 2004, 2005, 2008, 2009, 2006, 2007, 2127, 2128, 2225,
                        2226, 2227, 2228, 2229, 2230, 2231, 2232, 2233, 2234, 2235, 2236, 2237, 2238};

bool IsInk(const owl::TColor& colour) {
    return colour.Red() < 100 && colour.Green() < 100 && colour.Blue() < 100;
}

TEST(NotePalettePictures, EveryPictureHasInkAndNoneOnItsEdge) {
    pictures::AddNotePalettePictures();
    pictures::AddRestPalettePictures();
    constexpr int kColumns = 8;
    constexpr int kCount = static_cast<int>(std::size(kIds));
    owl::TBitmap sheet(kColumns * 34, ((kCount + kColumns - 1) / kColumns) * 24);
    owl::TMemoryDC dc(sheet);
    dc.FillRect(owl::TRect(0, 0, sheet.Width(), sheet.Height()), owl::TBrush(owl::TColor(255, 255, 255)));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kIds[i]);
        const auto picture = owl::LoadBitmapResource(kIds[i]);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->Width(), 30);
        ASSERT_EQ(picture->Height(), 20);
        int ink = 0;
        int edge = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                if (!IsInk(picture->GetPixel(x, y))) continue;
                ++ink;
                if (x == 0 || y == 0 || x == 29 || y == 19) ++edge;
            }
        EXPECT_GT(ink, 4);
        EXPECT_EQ(edge, 0);
        owl::TMemoryDC from(*picture);
        dc.BitBlt((i % kColumns) * 34 + 2, (i / kColumns) * 24 + 2, 30, 20, from, 0, 0, SRCCOPY);
    }
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(sheet.SaveAsPng("pictures/notepalette-pictures.png"));
}

}  // namespace
}  // namespace zt::test
