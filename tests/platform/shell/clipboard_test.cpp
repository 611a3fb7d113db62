// The clipboard: the private "ztw" format with its path text, its availability, the page
// picture as SVG and PNG, and the open/close rules.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>
#include <string>

#include "platform/gdi/metafiledc.h"
#include "platform/shell/clipboard.h"
#include "support/page_drawing.h"

namespace {

// Returns a block holding the text and its terminator. The caller owns it until SetClipboardData
// accepts it, and otherwise has to free it.
HGLOBAL TextBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

// Clears the clipboard before and after each test, so tests do not see each other's data.
struct ClipboardTest : testing::Test {
    ClipboardTest() { QGuiApplication::clipboard()->clear(); }
    ~ClipboardTest() override {
        // A failed ASSERT leaves a test early with the clipboard still open, which would make the
        // next test's OpenClipboard fail. If it is closed already, this call only returns false.
        CloseClipboard();
        QGuiApplication::clipboard()->clear();
    }
};

TEST_F(ClipboardTest, APrivateFormatCarriesThePathToAnotherReader) {
    const UINT ztw = RegisterClipboardFormatA("ztw");
    // Registered formats have ids from 0xC000 up, apart from the predefined ones such as
    // CF_METAFILEPICT. The same name gives the same id again, which lets separate readers agree on
    // the format, and 0 means that registration failed.
    EXPECT_GE(ztw, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("ztw"), ztw);
    EXPECT_NE(RegisterClipboardFormatA("other"), ztw);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    EXPECT_FALSE(IsClipboardFormatAvailable(ztw));

    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard has one opener at a time, and a second open is refused even within the same
    // program.
    EXPECT_FALSE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    const std::string path = "/tmp/0a1b-2c3d-4e5f-6789.zt";
    HGLOBAL block = TextBlock(path);
    ASSERT_NE(SetClipboardData(ztw, block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);  // the clipboard owns it now
    ASSERT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(ztw));
    // Another running copy finds the bytes under the format's type.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The terminator travels too: the path has 27 characters, so 28 bytes are expected.
    EXPECT_EQ(data->data(QStringLiteral("application/x-zentavo-ztw")).size(), static_cast<qsizetype>(path.size() + 1));

    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL got = GetClipboardData(ztw);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(GlobalSize(got), path.size() + 1);
    // The string is built up to the first zero byte, so this also proves that the terminator
    // arrived. The handle is readable only until CloseClipboard, so the bytes have to be copied
    // before that.
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(got))), path);
    GlobalUnlock(got);
    EXPECT_EQ(GetClipboardData(RegisterClipboardFormatA("other")), nullptr);
    CloseClipboard();
    EXPECT_EQ(GlobalSize(got), 0u);  // freed with the close
}

TEST_F(ClipboardTest, NothingIsSetWhileTheClipboardIsClosedOrForAnUnknownFormat) {
    const UINT ztw = RegisterClipboardFormatA("ztw");
    HGLOBAL block = TextBlock("x");
    // A refused call takes no ownership, so the same block can be offered again below.
    EXPECT_EQ(SetClipboardData(ztw, block), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard is open now, so it is the id that is refused: 0x7777 was never registered and
    // lies below the range of registered formats.
    EXPECT_EQ(SetClipboardData(0x7777, block), nullptr);
    EXPECT_EQ(GlobalSize(block), 2u);  // still the caller's
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(SetClipboardData(ztw, block), nullptr);  // freed: not a block any more
    CloseClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(ztw));
}

TEST_F(ClipboardTest, APagePictureArrivesAsSvgOfTheGivenExtentsAndAsPng) {
    // The extents are in hundredths of a millimetre, so 21000 by 29700 is a page of 210 by 297 mm,
    // the size the SVG has to state below.
    owl::TMetaFileDC dc("", owl::TSize(21000, 29700));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(owl::TSize(zt::test::kPageWidthUnits, zt::test::kPageHeightUnits));
    zt::test::DrawTestPage(dc, 1);
    HMETAFILE metafile = CloseMetaFile(dc);
    ASSERT_NE(metafile, nullptr);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    picture->mm = MM_ANISOTROPIC;
    picture->xExt = 21000;
    picture->yExt = 29700;
    // The block holds only the handle of the metafile. Handing over the block therefore hands over
    // the metafile as well, and neither may be freed here afterwards.
    picture->hMF = metafile;
    GlobalUnlock(block);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_METAFILEPICT, block), nullptr);
    CloseClipboard();
    EXPECT_FALSE(DeleteMetaFile(metafile));  // the clipboard took it

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const std::string svg = data->data(QStringLiteral("image/svg+xml")).toStdString();
    EXPECT_NE(svg.find("width=\"210.00mm\""), std::string::npos);
    EXPECT_NE(svg.find("height=\"297.00mm\""), std::string::npos);
    QImage png;
    ASSERT_TRUE(png.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    // 210 / 25.4 * 150 = 1240.16, which gives 1240 whole pixels.
    EXPECT_EQ(png.width(), 1240);  // 210 mm at 150 dots per inch
    EXPECT_EQ(png.pixelColor(200, 200), QColor(Qt::black));

    // A reader of our own gets the picture back with its extents.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL got = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(got, nullptr);
    METAFILEPICT back;
    // The copy outlives the unlock, but its hMF still belongs to the clipboard and has to be read
    // before the close.
    std::memcpy(&back, GlobalLock(got), sizeof back);
    GlobalUnlock(got);
    EXPECT_EQ(back.mm, MM_ANISOTROPIC);
    EXPECT_EQ(back.xExt, 21000);
    EXPECT_EQ(back.yExt, 29700);
    // With a null buffer the call only reports the size needed. The second call fills the string,
    // which has to match the published SVG byte for byte.
    std::string bits(GetMetaFileBitsEx(back.hMF, 0, nullptr), '\0');
    EXPECT_EQ(GetMetaFileBitsEx(back.hMF, static_cast<UINT>(bits.size()), bits.data()), bits.size());
    EXPECT_EQ(bits, svg);
    CloseClipboard();
    EXPECT_FALSE(DeleteMetaFile(back.hMF)) << "the clipboard deletes what it handed out";
}

}  // namespace
