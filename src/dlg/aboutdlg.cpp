#include "dlg/aboutdlg.h"

#include <array>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"

namespace zt::dlg {

namespace {

// Pixels of bitmap 2265. The texts stand in the white band above the stave and the links
// and the button below it, so the drawing keeps to the middle band.
constexpr int kWidth = 500;
constexpr int kHeight = 300;
constexpr int kSpacing = 12;  // between stave lines
constexpr int kTopLine = 120;
constexpr int kBottomLine = kTopLine + 4 * kSpacing;
constexpr int kLeft = 30;
constexpr int kRight = kWidth - 60;  // the box shows about 460 pixels of the width
// The music font's em is 5.29 stave spacings.
constexpr int kFontHeight = -(529 * kSpacing + 50) / 100;
constexpr char kTrebleClefGlyph = 'G';
constexpr char kCrotchetHead = 'c';
constexpr int kHeadWidth = kSpacing * 13 / 10;
constexpr int kStemLength = kSpacing * 7 / 2;

void StaveLines(owl::TDC& dc) {
    for (int i = 0; i < 5; ++i) {
        dc.MoveTo(kLeft, kTopLine + i * kSpacing);
        dc.LineTo(kRight, kTopLine + i * kSpacing);
    }
    for (int x : {kLeft, kRight}) {
        dc.MoveTo(x, kTopLine);
        dc.LineTo(x, kBottomLine + 1);
    }
}

// A glyph at its baseline-left origin.
void AboutGlyph(owl::TDC& dc, int x, int y, char glyph) {
    const owl::TFont font("ZTW Symbols", kFontHeight);
    const owl::TSelectGuard<HFONT> keep(dc, static_cast<HFONT>(font));
    const owl::TTextAlignGuard baseline(dc, TA_BASELINE | TA_LEFT);
    dc.TextOut(x, y, &glyph, 1);
}

// A rising phrase of crotchets; step 0 is the bottom line, each step half a spacing up.
void Phrase(owl::TDC& dc) {
    constexpr std::array<int, 8> kSteps = {2, 4, 6, 7, 9, 7, 6, 4};
    int x = kLeft + 70;
    for (int step : kSteps) {
        const int centre = kBottomLine - step * kSpacing / 2;
        AboutGlyph(dc, x, centre + kSpacing / 2, kCrotchetHead);
        // Stems up below the middle line, down from it.
        const bool up = step < 4;
        const int stemX = up ? x + kHeadWidth - 1 : x;
        dc.MoveTo(stemX, centre);
        dc.LineTo(stemX, up ? centre - kStemLength : centre + kStemLength);
        x += 44;
    }
}

}  // namespace

void RegisterAboutPicture() {
    static const bool done = [] {
        owl::TBitmap picture(kWidth, kHeight);
        {
            owl::TMemoryDC dc(picture);
            dc.FillRect(owl::TRect(0, 0, kWidth, kHeight), owl::TBrush(owl::TColor(255, 255, 255)));
            const owl::TPen pen(owl::TColor(40, 40, 40));
            const owl::TSelectGuard<HPEN> keep(dc, static_cast<HPEN>(pen));
            const owl::TBkModeGuard transparent(dc, TRANSPARENT);
            StaveLines(dc);
            AboutGlyph(dc, kLeft + 10, kBottomLine - kSpacing, kTrebleClefGlyph);
            Phrase(dc);
        }
        owl::AddBitmapResource(ids::kAboutBitmap, picture);
        return true;
    }();
    (void)done;
}

AboutDlg::AboutDlg(owl::TWindow* parent, AboutArgs& args) : TTransferDialog(parent, kResourceId, args) {
    RegisterAboutPicture();
    SetBkgndColor(RGB(255, 255, 255));
    m_site.SetURL(kHomePage);
    m_rights.SetURL(kHomePage);
}

void AboutDlg::DoTransferData(const owl::TTransferInfo& info, AboutArgs& args) {
    // Shown only: the command does not read the record back.
    if (info.Operation != owl::tdSetData) return;
    owl::TransferStaticData(info, kBuildTextId, args.BuildText);
    owl::TransferStaticData(info, kBuildLabelId, args.BuildLabel);
}

}  // namespace zt::dlg
