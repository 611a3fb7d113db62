// Bitmap resources by id, and reading a bitmap's pixels in place.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/memorydc.h"

namespace {

using owl::TColor;

TEST(BitmapResource, AnAddedPictureLoadsAsItsOwnCopy) {
    constexpr int kId = 9301;
    owl::TBitmap picture(5, 3);
    {
        owl::TMemoryDC dc(picture);
        dc.FillRect(owl::TRect(0, 0, 5, 3), owl::TBrush(TColor(10, 20, 30)));
    }
    owl::AddBitmapResource(kId, picture);
    {
        // Later drawing on the original does not reach the resource.
        owl::TMemoryDC dc(picture);
        dc.FillRect(owl::TRect(0, 0, 5, 3), owl::TBrush(TColor::White));
    }
    const auto first = owl::LoadBitmapResource(kId);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Width(), 5);
    EXPECT_EQ(first->Height(), 3);
    EXPECT_EQ(first->GetPixel(4, 2), TColor(10, 20, 30));
    {
        // Nor does drawing on one loaded copy reach the next.
        owl::TMemoryDC dc(*first);
        dc.FillRect(owl::TRect(0, 0, 5, 3), owl::TBrush(TColor::Black));
    }
    const auto second = owl::LoadBitmapResource(kId);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetPixel(0, 0), TColor(10, 20, 30));

    owl::RemoveBitmapResource(kId);
    EXPECT_FALSE(owl::LoadBitmapResource(kId));
}

// Pictures compiled into the program are found by their ids, a ".png" before a ".bmp", and an
// added picture stands in front of them.
TEST(BitmapResource, CompiledInPicturesAreFoundByTheirIds) {
    struct Case {
        int id;
        int width;
        TColor colour;
    };
    for (const Case& compiled : {Case{9401, 2, TColor(200, 10, 10)}, Case{9402, 2, TColor(10, 200, 10)},
                                 Case{9403, 3, TColor(10, 10, 200)}}) {
        SCOPED_TRACE(compiled.id);
        EXPECT_TRUE(owl::HasBitmapResource(compiled.id));
        const auto loaded = owl::LoadBitmapResource(compiled.id);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Width(), compiled.width);
        EXPECT_EQ(loaded->GetPixel(compiled.width - 1, 0), compiled.colour);
    }
    EXPECT_FALSE(owl::HasBitmapResource(9404));
    EXPECT_FALSE(owl::LoadBitmapResource(9404));

    owl::AddBitmapResource(9401, owl::TBitmap(5, 5));
    const auto added = owl::LoadBitmapResource(9401);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Width(), 5);
    owl::RemoveBitmapResource(9401);
    const auto again = owl::LoadBitmapResource(9401);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Width(), 2);
}

// A picture added to be drawn is drawn when first loaded, once, and only if it is loaded.
TEST(BitmapResource, APictureToDrawIsDrawnOnItsFirstLoadOnly) {
    constexpr int kId = 9302;
    int drawn = 0;
    owl::AddBitmapResource(kId, [&drawn] {
        ++drawn;
        auto picture = std::make_unique<owl::TBitmap>(4, 2);
        owl::TMemoryDC dc(*picture);
        dc.FillRect(owl::TRect(0, 0, 4, 2), owl::TBrush(TColor(40, 50, 60)));
        return picture;
    });
    EXPECT_TRUE(owl::HasBitmapResource(kId));
    EXPECT_EQ(drawn, 0);
    for (int load = 0; load < 2; ++load) {
        const auto loaded = owl::LoadBitmapResource(kId);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Width(), 4);
        EXPECT_EQ(loaded->GetPixel(3, 1), TColor(40, 50, 60));
    }
    EXPECT_EQ(drawn, 1);

    // Removed or replaced before it is loaded: never drawn.
    int replaced = 0;
    const auto counting = [&replaced] {
        ++replaced;
        return std::make_unique<owl::TBitmap>(1, 1);
    };
    owl::AddBitmapResource(kId, counting);
    owl::RemoveBitmapResource(kId);
    EXPECT_FALSE(owl::HasBitmapResource(kId));
    EXPECT_FALSE(owl::LoadBitmapResource(kId));
    owl::AddBitmapResource(kId, counting);
    owl::AddBitmapResource(kId, owl::TBitmap(2, 2));
    const auto loaded = owl::LoadBitmapResource(kId);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 2);
    EXPECT_EQ(replaced, 0);
    owl::RemoveBitmapResource(kId);
}

TEST(BitmapResource, AnUnknownIdLoadsNothing) {
    for (int id : {0, -1, 9399}) {
        EXPECT_FALSE(owl::HasBitmapResource(id)) << id;
        EXPECT_FALSE(owl::LoadBitmapResource(id)) << id;
    }
}

// The box of the dark pixels, read in place: what the palettes fit their glyphs by.
TEST(BitmapBounds, BoxOfThePixelsBelowTheLevelInEveryChannel) {
    struct Case {
        const char* what;
        owl::TRect ink;
        TColor colour;
        owl::TRect expected;
    };
    const Case cases[] = {
        {"nothing drawn", {}, TColor::White, {}},
        {"one dark block", {3, 2, 7, 5}, TColor(0, 0, 0), {3, 2, 7, 5}},
        {"the corner pixels", {0, 0, 20, 10}, TColor(127, 127, 127), {0, 0, 20, 10}},
        {"one channel at the level is light", {3, 2, 7, 5}, TColor(0, 128, 0), {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        owl::TBitmap sheet(20, 10);
        {
            owl::TMemoryDC dc(sheet);
            dc.FillRect(owl::TRect(0, 0, 20, 10), owl::TBrush(TColor::White));
            if (each.ink.Width() > 0) dc.FillRect(each.ink, owl::TBrush(each.colour));
        }
        EXPECT_EQ(sheet.GetBoundsBelow(128), each.expected);
    }
}

}  // namespace
