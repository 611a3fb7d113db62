// Vector pictures: the page's real size in the SVG, the mapping that fills the frame, the file
// written on close, and the same picture at another size.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/gdi/metafiledc.h"
#include "support/page_drawing.h"
#include "support/temp_dir.h"

namespace {

using zt::test::kPageHeightUnits;
using zt::test::kPageWidthUnits;

// The page mapping of the metafile output: page units onto the whole frame.
owl::TMetaFilePict DrawPage(const std::string& fileName, const owl::TSize& frame) {
    owl::TMetaFileDC dc(fileName, frame);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(owl::TSize(kPageWidthUnits, kPageHeightUnits));
    zt::test::DrawTestPage(dc, 1);
    return dc.Close();
}

std::string RootAttribute(const std::string& svg, const std::string& name) {
    std::smatch match;
    const std::regex pattern("<svg[^>]*\\s" + name + "=\"([^\"]*)\"");
    return std::regex_search(svg, match, pattern) ? match[1].str() : std::string();
}

QImage Png(const owl::TMetaFilePict& picture, int dotsPerInch) {
    const auto png = picture.RenderPng(dotsPerInch);
    return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
}

TEST(MetaFileDC, APageDrawnInPageUnitsHasThePageSizeInMillimetres) {
    owl::TMetaFileDC dc("", owl::TSize(21000, 29700));
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_METAFILE);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 2540);

    const owl::TMetaFilePict picture = DrawPage("", owl::TSize(21000, 29700));
    ASSERT_FALSE(picture.IsEmpty());
    EXPECT_EQ(std::stod(RootAttribute(picture.GetSvg(), "width")), 210.0);
    EXPECT_EQ(std::stod(RootAttribute(picture.GetSvg(), "height")), 297.0);
    EXPECT_NE(RootAttribute(picture.GetSvg(), "width").find("mm"), std::string::npos);

    // The window extent spans the frame: the 25 mm square sits 25 mm in from the corner.
    const QImage image = Png(picture, 100);  // 100 dpi: 1 mm is 3.94 pixels
    ASSERT_EQ(image.width(), 827);
    ASSERT_EQ(image.height(), 1169);
    EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::black));  // 38 mm in
    EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::white));    // 15 mm in, outside the margin
    EXPECT_EQ(image.pixelColor(250, 250), QColor(Qt::white));  // 63 mm in, past the square
    std::filesystem::create_directories("screenshots");
    EXPECT_TRUE(image.save("screenshots/metafile-page.png"));
}

TEST(MetaFileDC, ANamedPictureIsWrittenOnCloseAndNothingDrawsAfter) {
    zt::test::TempDir folder;
    const std::string path = (folder / "page.svg").string();
    const owl::TMetaFilePict picture = DrawPage(path, owl::TSize(21000, 29700));
    ASSERT_FALSE(picture.IsEmpty());
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), picture.GetSvg());
    EXPECT_NE(text.str().find("<title>page</title>"), std::string::npos) << "titled after its file";

    owl::TMetaFileDC closed("", owl::TSize(1000, 1000));
    ASSERT_FALSE(closed.Close().IsEmpty());
    closed.Rectangle(0, 0, 10, 10);  // reaches nothing, and does not crash
    EXPECT_TRUE(closed.Close().IsEmpty());
}

TEST(MetaFileDC, AFileThatCannotBeWrittenGivesNoPicture) {
    zt::test::TempDir folder;
    EXPECT_TRUE(DrawPage((folder / "missing" / "page.svg").string(), owl::TSize(21000, 29700)).IsEmpty());
    owl::TMetaFileDC dc((folder / "missing" / "other.svg").string(), owl::TSize(100, 100));
    EXPECT_EQ(CloseMetaFile(dc), nullptr);
}

TEST(MetaFilePict, ResizedKeepsTheDrawingAndChangesTheSize) {
    const owl::TMetaFilePict picture = DrawPage("", owl::TSize(21000, 29700)).Resized(owl::TSize(10000, 5000));
    EXPECT_EQ(std::stod(RootAttribute(picture.GetSvg(), "width")), 100.0);
    EXPECT_EQ(std::stod(RootAttribute(picture.GetSvg(), "height")), 50.0);
    EXPECT_EQ(RootAttribute(picture.GetSvg(), "viewBox"), "0 0 21000 29700");
    EXPECT_EQ(picture.GetFrame(), owl::TSize(10000, 5000));
}

}  // namespace
