// Pictures kept as PNG files come back pixel for pixel, and a file that is no PNG gives none.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gdi/bitmap.h"
#include "support/canvas.h"
#include "support/temp_dir.h"

using zt::test::Canvas;
using zt::test::TempDir;

TEST(BitmapFile, ASavedPictureLoadsBackAsItWas) {
    TempDir folder;
    Canvas canvas(37, 23);
    canvas.FillWithPattern();
    const auto path = (folder / "pattern.png").string();
    ASSERT_TRUE(canvas.Bitmap().SaveAsPng(path));
    const auto loaded = owl::TBitmap::LoadPng(path);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == canvas.Bitmap());

    EXPECT_FALSE(owl::TBitmap::LoadPng((folder / "missing.png").string()));
    std::ofstream(folder / "text.png") << "not a picture";
    EXPECT_FALSE(owl::TBitmap::LoadPng((folder / "text.png").string()));
}
