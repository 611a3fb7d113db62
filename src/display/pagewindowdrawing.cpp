// The page window's music fonts and drawing primitives.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/font.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/settingkeys.h"
#include "core/sharedtexts.h"
#include "core/songlayoutsettings.h"
#include "display/pagewindow.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/region.h"
#include "platform/kit/scroller.h"

namespace {

// A music font's em is 5.29 stave spacings.
constexpr double kMusicFontEm = -5.29;

// A bar line's bar in whole device pixels: the width is rounded once, to at least a pixel, and
// the bar laid around the pixel of x, so that bars of one width come out equally wide wherever
// they fall (rounding each edge where it falls makes some a pixel wider than others).
void FillBarOnDevice(owl::TDC& dc, int x, int top, int bottom, int width) {
    // The first two points carry the width and the last two the place. Taking the width as the
    // distance between two converted points cancels the origins. All four must be converted before
    // the mapping changes below, since LPtoDP uses the mapping in force.
    owl::TPoint points[4] = {{0, 0}, {width, 0}, {x, top}, {x, bottom}};
    dc.LPtoDP(points, 4);
    const int pixels = std::max(1, std::abs(points[1].x - points[0].x));
    // A bar 3 pixels wide at pixel 100 gets left = 99 and right = 102; GDI leaves out the right
    // edge, so pixels 99 to 101 are painted, with x in the middle.
    const int left = points[2].x - pixels / 2;
    owl::TDCStateGuard state(dc);
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(owl::TPoint(0, 0));
    dc.SetWindowOrg(owl::TPoint(0, 0));
    // The page's y axis may run against the device's, so top and bottom are put in order here, not
    // trusted from the caller.
    dc.Rectangle(left, std::min(points[2].y, points[3].y), left + pixels, std::max(points[2].y, points[3].y));
}

// The pen, brush, background mode and raster operation of the feedback lines, put back when
// it goes.
class XorFeedback {
public:
    // With R2_NOTXORPEN, drawing the same shape a second time brings the old pixels back, which is
    // how feedback is erased. The transparent background keeps the gaps of a dotted pen untouched.
    // The pen is only borrowed and must outlive this object.
    XorFeedback(owl::TDC& dc, HPEN pen) : m_bkMode(dc, TRANSPARENT), m_rop(dc, R2_NOTXORPEN), m_selected(dc, pen) {}

private:
    owl::TBkModeGuard m_bkMode;
    owl::TRop2Guard m_rop;
    owl::TSelectGuard<HPEN> m_selected;
};

// The stock hollow brush while it lives; the brush selected before comes back after.
class HollowBrush {
public:
    // The current brush has to be read before the stock one replaces it. A stock object is owned
    // by the system, so nothing is deleted here.
    explicit HollowBrush(owl::TDC& dc) : m_dc(dc), m_previous(dc.GetCurrentBrush()) {
        dc.SelectStockObject(NULL_BRUSH);
    }
    ~HollowBrush() {
        if (m_previous) m_dc.SelectObject(m_previous);
    }
    // A copy would select the previous brush back a second time, perhaps after another brush had
    // been chosen.
    HollowBrush(const HollowBrush&) = delete;
    HollowBrush& operator=(const HollowBrush&) = delete;

private:
    owl::TDC& m_dc;
    HBRUSH m_previous;
};

// The grace size as a percentage of the normal size. Without a song or its layout settings the
// setting's fallback is used. The local song is kept while its layout pointer is read.
int GraceSizePercent(const zt::IContext& context) {
    const auto song = context.GetSong();
    const SongLayoutSettings* layout = song ? song->GetLayoutSettings() : nullptr;
    return layout ? layout->graceFontSize : zt::setting::kDisplayGraceFontSize.fallback;
}

}  // namespace

// ---------------------------------------------------------------- fonts

HFONT PageWindow::CreateMusicFont(double factor, LOGFONTA& description) const {
    description = LOGFONTA{};
    // A negative height asks GDI for the em height and not the cell height. The product is cut
    // towards zero: a spacing of 50 gives -264 at factor 1.0 (from -264.5) and -158 at factor 0.6
    // (from -158.7).
    description.lfHeight = static_cast<LONG>(std::trunc(StaveSpacing() * kMusicFontEm * factor));
    description.lfWeight = 100;
    // The symbol character set steers GDI's font matching towards symbol fonts; with a text
    // character set it could put an ordinary text face in place of the music font.
    description.lfCharSet = SYMBOL_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = PROOF_QUALITY;
    description.lfPitchAndFamily = VARIABLE_PITCH;
    SetFaceName(description, PreferencesOf(m_context).musicFontName);
    // The caller owns the handle and gives it up through RetireFont. The description filled in on
    // the way is the caller's too, so each call overwrites what it held.
    return CreateFontIndirectA(&description);
}

// Rebuilds both fonts from the present stave spacing and preferences. The old handles are retired
// first, so this may be called again at any time, also during a drawing pass.
HFONT PageWindow::BuildMusicFonts() {
    RetireFont(musicFont);
    RetireFont(graceMusicFont);
    musicFont = CreateMusicFont(1.0, fontDescription);
    graceMusicFont = CreateMusicFont(GraceSizePercent(*m_context) / 100.0, fontDescription);
    return musicFont;
}

// Replaces only the normal music font; the grace font keeps its size. The new font is not selected
// into any context here.
HFONT PageWindow::SetMusicFontSize(double factor) {
    RetireFont(musicFont);
    musicFont = CreateMusicFont(factor, fontDescription);
    // The description keeps describing the normal size, which the stave drawing copies.
    fontDescription.lfHeight = static_cast<LONG>(std::trunc(StaveSpacing() * kMusicFontEm));
    return musicFont;
}

// The height is worked out afresh, as fontDescription holds that of the font created last, which
// after BuildMusicFonts is the grace font. The other fields are the same for each size.
LOGFONTA PageWindow::GetMusicFont() const {
    LOGFONTA description = fontDescription;
    description.lfHeight = static_cast<LONG>(std::trunc(StaveSpacing() * kMusicFontEm));
    return description;
}

// Gives the music font the size that belongs to another stave spacing. The factor is spacing over
// normal, so 75 against a normal 50 makes the font 1.5 times as large. A normal spacing of 0 would
// divide by zero, and the factor is then 1.0.
void PageWindow::SelectMusicFont(owl::TDC& dc, int spacing) {
    const int normal = StaveSpacing();
    // The old handle is kept aside so that the steps can run in order: create, select, retire.
    // RetireFont then clears this local copy and leaves the new musicFont alone.
    HFONT previous = musicFont;
    musicFont = CreateMusicFont(normal > 0 ? static_cast<double>(spacing) / normal : 1.0, fontDescription);
    // The context may hold the old font: it lets go of it before the font is freed.
    dc.SelectObject(musicFont);
    RetireFont(previous);
}

// Gives up a font handle and clears the caller's variable, so that a second call with the same
// variable does nothing. A null handle is accepted, which lets the first build go through the same
// path as later ones.
void PageWindow::RetireFont(HFONT& font) {
    if (!font) return;
    // A context prepared for drawing may hold the font (or select it back from a guard):
    // freeing it now would leave that context without its font.
    if (m_pass.open)
        m_retiredFonts.push_back(font);
    else
        DeleteObject(font);
    font = nullptr;
}

// EndDraw calls this once its context has another font selected or holds the current music font.
// Clearing the list keeps a later pass from deleting the same handles twice.
void PageWindow::FreeRetiredFonts() {
    for (HFONT font : m_retiredFonts) DeleteObject(font);
    m_retiredFonts.clear();
}

zt::geom::Size PageWindow::MeasureText(owl::TDC& dc, const zt::IFont* font, const std::string& text) {
    // The cast yields null for a null font as well as for another implementation; both are logged
    // and measured as an empty size.
    const auto* known = dynamic_cast<const zt::Font*>(font);
    if (!known) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("pagewindowdrawing.cpp") << " converting to Font";
        return {0, 0};
    }
    LOGFONTA description = known->GetLogFont();
    // Stored in points; 1270/72 page units to the point.
    description.lfHeight = static_cast<LONG>(std::lround(description.lfHeight * (-1270.0 / 72.0)));
    owl::TFont measured(description);
    // The guard is declared after the font and so goes first: the font is out of the context
    // before it is deleted, as GDI requires.
    owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(measured));
    owl::TTextAlignGuard align(dc, TA_BASELINE);
    owl::TSize extent;
    dc.GetTextExtentPoint32(text.data(), static_cast<int>(text.size()), extent);
    // The width includes one stave spacing of room beyond the text itself. Both values are in the
    // units of the context's present mapping.
    return {extent.cx + StaveSpacing(), extent.cy};
}

// Opens a drawing pass and saves what EndDraw must put back. Without a music font the pass stays
// closed and the context keeps its state, which EndDraw recognises by the open flag.
void PageWindow::StartDraw(owl::TDC& dc) {
    if (!musicFont) {
        const char* text = "Error selecting MusicFont. It is not yet initialised";
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("pagewindowdrawing.cpp") << " StartDraw " << text;
        MessageBox(text, kProductName, MB_OK);
        return;
    }
    // From here until EndDraw, RetireFont collects fonts and deletes none.
    m_pass.open = true;
    m_pass.savedFont = dc.SelectObject(musicFont);
    m_pass.bkMode = dc.SetBkMode(TRANSPARENT);
    // With baseline alignment, the y given to DrawMusicChar is the glyph's baseline and not the
    // top of its cell.
    m_pass.textAlign = dc.SetTextAlign(TA_BASELINE);
}

void PageWindow::EndDraw(owl::TDC& dc) {
    // Justification is reset even when no pass is open, so that extra space set for one text
    // cannot spread into later ones.
    dc.SetTextJustification(0, 0);
    if (!m_pass.open) return;
    // A metafile keeps the music font selected for whoever draws on after the page.
    dc.SelectObject(m_context->GetDrawTarget() == zt::kMetafileTarget ? musicFont : m_pass.savedFont);
    dc.SetBkMode(m_pass.bkMode);
    dc.SetTextAlign(m_pass.textAlign);
    // The pass is closed only after its saved values have been used, and the fonts are freed last,
    // when the context no longer holds any of them.
    m_pass = DrawPass{};
    FreeRetiredFonts();
}

// The glyph is passed by address with a count of 1, so no terminating zero is needed. Font, colour
// and alignment are whatever the context holds, as StartDraw or SelectMusicFont left them.
void DrawMusicChar(owl::TDC& dc, char glyph, const owl::TPoint& at) {
    dc.TextOut(at.x, at.y, &glyph, 1);
}

// ---------------------------------------------------------------- lines and shapes

void PageWindow::DrawBarLine(owl::TDC& dc, int x, int top, int bottom, int width) {
    // A pen of width 0 is one pixel wide at any zoom. Pen and brush are declared before their
    // guards, so that both are deselected before they are deleted.
    owl::TPen pen(owl::TColor::Black, 0);
    owl::TBrush brush(owl::TColor::Black);
    owl::TSelectGuard<HPEN> selectedPen(dc, static_cast<HPEN>(pen));
    owl::TSelectGuard<HBRUSH> selectedBrush(dc, static_cast<HBRUSH>(brush));
    if (width > 0) FillBarOnDevice(dc, x, top, bottom, width);
    // A bar of no width leaves no mark of its own; the line keeps it visible.
    if (PreferencesOf(m_context).verticalLineFix) {
        // This line has the page's own mapping, because FillBarOnDevice has put the mapping back
        // by the time it returns.
        dc.MoveTo(x, top);
        dc.LineTo(x, bottom);
    }
}

void PageWindow::DrawHandle(owl::TDC& dc, int x, int y, bool selected) {
    // Handles belong to the screen; a printed page or a picture of it has none.
    const int target = m_context->GetDrawTarget();
    if (target == zt::kPrinterTarget || target == zt::kMetafileTarget) return;
    // The point is in page units, so the page mapping must be set before it is converted. The
    // guard comes after this call: the page mapping is still in place when the method returns.
    SetWorld(dc);
    owl::TPoint centre(x, y);
    dc.LPtoDP(&centre, 1);
    owl::TDCStateGuard state(dc);
    // In device pixels, so that the square has the same size at every zoom.
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(owl::TPoint(0, 0));
    dc.SetWindowOrg(owl::TPoint(0, 0));
    const COLORREF colour = selected ? m_context->GetHighlightColor() : m_context->GetHandleColor();
    const int half = HandleHalfSize();
    // A small handle is a filled square with a paler edge. GDI leaves out the right and bottom
    // edges, so a half size of 3 covers 6 by 6 pixels.
    if (half <= kSmallHandleHalf) {
        owl::TPen pen(LightenColor(colour, 0.8), 0);
        owl::TBrush brush(colour);
        owl::TSelectGuard<HPEN> selectedPen(dc, static_cast<HPEN>(pen));
        owl::TSelectGuard<HBRUSH> selectedBrush(dc, static_cast<HBRUSH>(brush));
        dc.Rectangle(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
        return;
    }
    // A frame round the object's point, so that what it marks stays readable inside it.
    owl::TPen pen(colour, 2);
    owl::TSelectGuard<HPEN> selectedPen(dc, static_cast<HPEN>(pen));
    const HollowBrush hollow(dc);
    dc.Rectangle(centre.x - half, centre.y - half, centre.x + half, centre.y + half);
}

// Moves each channel towards 255 by the fraction f: 0 keeps the colour and 1 gives white. With f =
// 0.5, a channel of 100 becomes 177 (from 177.5). The clamp keeps the result between the channel
// and 255, so it fits a BYTE.
COLORREF LightenColor(COLORREF colour, double f) {
    f = std::clamp(f, 0.0, 1.0);
    auto lighten = [f](BYTE c) { return static_cast<BYTE>(std::trunc((255 - c) * f + c)); };
    return RGB(lighten(GetRValue(colour)), lighten(GetGValue(colour)), lighten(GetBValue(colour)));
}

// The same call made again removes the line, provided that the ends, the mapping and the highlight
// colour are unchanged in between.
void PageWindow::DrawXorLine(owl::TDC& dc, int x1, int y1, int x2, int y2) {
    XorFeedback feedback(dc, FeedbackPen(PS_SOLID));
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Finds or makes the pen for the present highlight colour and a style. The list owns the pens, and
// callers must not delete the handle. Each pen sits behind its own pointer, so handles given out
// stay valid when the list grows.
HPEN PageWindow::FeedbackPen(int style) {
    const COLORREF colour = m_context->GetHighlightColor();
    for (const auto& cached : m_feedbackPens)
        if (cached.colour == colour && cached.style == style) return *cached.pen;
    // A colour that changed leaves its old pens unused: there are only ever a few.
    m_feedbackPens.push_back({colour, style, std::make_unique<owl::TPen>(colour, 0, style)});
    return *m_feedbackPens.back().pen;
}

// The rectangle serves as a pair of end points, left and top to right and bottom. It may be flat
// or run backwards, so it must not be put in order first.
void PageWindow::DrawXorDottedLine(owl::TDC& dc, const owl::TRect& line) {
    XorFeedback feedback(dc, FeedbackPen(PS_DOT));
    dc.MoveTo(line.left, line.top);
    dc.LineTo(line.right, line.bottom);
}

void PageWindow::DrawXorRect(owl::TDC& dc, const owl::TRect& rect) {
    XorFeedback feedback(dc, FeedbackPen(PS_DOT));
    // Only the frame: a filled inside would cost as much again for nothing to see.
    const HollowBrush hollow(dc);
    dc.Rectangle(rect);
}

void PageWindow::DrawXorHorizontalGuide(int y) {
    const owl::TSize paper = PaperSize();
    const owl::TRect margins = Margins();
    // The margins are distances from the paper's edges, not a rectangle on it. With a paper height
    // of 29700 and margins of 1500, a y of 29900 becomes 28200. When the margins meet or overlap,
    // the inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    y = std::clamp(y, margins.top, std::max(margins.top, paper.cy - margins.bottom));
    DrawXorGuide(owl::TRect(margins.left, y, paper.cx - margins.right, y));
}

void PageWindow::DrawXorVerticalGuide(int x) {
    const owl::TSize paper = PaperSize();
    const owl::TRect margins = Margins();
    // The same limiting across the page. Positions beyond a margin all land on that margin, so a
    // second call with the same x hits the same line and erases it.
    x = std::clamp(x, margins.left, std::max(margins.left, paper.cx - margins.right));
    DrawXorGuide(owl::TRect(x, margins.top, x, paper.cy - margins.bottom));
}

void PageWindow::DrawXorGuide(const owl::TRect& line) {
    // A client context needs an existing window. The context is new for each guide and has no page
    // mapping until SetWorld gives it one.
    if (!IsCreated()) return;
    owl::TClientDC dc(*this);
    SetWorld(dc);
    DrawXorDottedLine(dc, line);
}

void PageWindow::DrawDashedLine(owl::TDC& dc, int x1, int y, int x2, int width, COLORREF colour, int period) {
    // A period below 1 would never move on.
    if (period < 1) return;
    owl::TPen pen(colour, width);
    owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    const int end = std::max(x1, x2);
    // Two thirds of a period are dash and the rest is gap. From 0 to 100 with period 30 the dashes
    // are 0 to 20, 30 to 50 and 60 to 80; the one at 90 would end at 110 and is left out, so no
    // dash passes the end.
    const int dash = (2 * period) / 3;
    for (int a = std::min(x1, x2); a + dash <= end; a += period) {
        dc.MoveTo(a, y);
        dc.LineTo(a + dash, y);
    }
}

void PageWindow::DrawTupletBracket(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int gapX,
                                   int /*unused*/, int hook, int thickness) {
    // Equal ends have no slope, and the division below would fail.
    if (x2 == x1) return;
    owl::TPen pen(colour, 5 * thickness);
    owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    // The left arm's length, used again for the right arm so that the gap is centred. From (0,
    // 100) to (400, 140) with gapX 100 and hook 20, dy is 10: the left arm ends at (100, 130), and
    // the right one runs from (400, 160) to (300, 150).
    const int d = gapX - x1;
    const int dy = static_cast<int>(std::trunc(static_cast<double>(gapX - x1) / (x2 - x1) * (y2 - y1)));
    dc.MoveTo(x1, y1);
    dc.LineTo(x1, y1 + hook);
    dc.LineTo(gapX, y1 + hook + dy);
    dc.MoveTo(x2, y2);
    dc.LineTo(x2, y2 + hook);
    dc.LineTo(x2 - d, y2 + hook - dy);
}

namespace {

// The two edges of a curve as signed distances from its chord, and how much of that distance
// applies at each step.
struct CurveOutlineShape {
    int outer = 0;
    int inner = 0;
    std::vector<double> lift;  // 0 at both ends, 1 in the middle
};

CurveOutlineShape ShapeOf(int steps, int height, int thickness, double arc) {
    CurveOutlineShape shape;
    const int half = thickness / 2;
    // Half the thickness goes to each side of the height, away from the chord for the outer edge
    // whatever the sign: height -100 and thickness 20 give -110 and -90. An odd thickness loses
    // one unit to the integer division.
    shape.outer = height > 0 ? height + half : height - half;
    shape.inner = height > 0 ? height - half : height + half;
    // The height of a unit circle at step i, with v running from arc/2 to -arc/2. An arc of 2
    // spans the half circle, and smaller values a flatter piece of its top. The max keeps the root
    // defined when v passes 1.
    auto round = [&](int i) {
        const double v = arc / 2 - i * arc / steps;
        return std::sqrt(std::max(0.0, 1 - v * v));
    };
    const double w0 = round(0);
    shape.lift.resize(steps + 1);
    // Taking off the end height and dividing by what is left stretches any arc to run from 0 to 1.
    // Arc 2 in 4 steps gives about 0, 0.87, 1, 0.87, 0. An arc of 0 has w0 = 1 and would divide by
    // zero, so its lifts are all 0 and the curve is flat.
    for (int i = 0; i <= steps; ++i) shape.lift[i] = (i == 0 || w0 >= 1.0) ? 0.0 : (round(i) - w0) / (1 - w0);
    return shape;
}

// The outline along the upper chord and back along the lower one.
std::vector<owl::TPoint> CurveOutline(int x1, int y1, int x2, int y2, int steps, const CurveOutlineShape& shape,
                                      bool truncateChord) {
    std::vector<owl::TPoint> outline;
    // Each edge has steps + 1 points. Going out on one and back on the other makes a ring that
    // does not cross itself, and as the lift is 0 at the ends the edges meet there in a point.
    outline.reserve(2 * steps + 2);
    // Cutting the chord first can move a point by one unit: a chord at 10.6 with a lift of 5.7
    // gives 16 uncut, but 15 when cut to 10 before the lift is added.
    auto chordY = [&](double y) { return truncateChord ? std::trunc(y) : y; };
    for (int i = 0; i <= steps; ++i) {
        const double x = x1 + static_cast<double>(x2 - x1) * i / steps;
        const double y = chordY(y1 + static_cast<double>(y2 - y1) * i / steps) + shape.outer * shape.lift[i];
        outline.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    for (int i = 0; i <= steps; ++i) {
        const double x = x2 - static_cast<double>(i) * (x2 - x1) / steps;
        const double y = chordY(y2 - static_cast<double>(i) * (y2 - y1) / steps) + shape.inner * shape.lift[i];
        outline.emplace_back(static_cast<int>(x), static_cast<int>(y));
    }
    return outline;
}

}  // namespace

void PageWindow::DrawCurve(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int height, int thickness,
                           double arc) {
    const int steps = DisplaySettingsOf(m_context).CurveAccuracy;
    // The outline divides by the number of steps, so fewer than one draws nothing.
    if (steps < 1) return;
    const auto outline = CurveOutline(x1, y1, x2, y2, steps, ShapeOf(steps, height, thickness, arc), false);
    // The outline is stroked in the fill colour, so that the curve stays visible at its tips,
    // where the two edges meet and there is no area to fill.
    owl::TPen pen(colour, 0);
    owl::TBrush brush(colour);
    owl::TSelectGuard<HPEN> selectedPen(dc, static_cast<HPEN>(pen));
    owl::TSelectGuard<HBRUSH> selectedBrush(dc, static_cast<HBRUSH>(brush));
    dc.Polygon(outline.data(), static_cast<int>(outline.size()));
}

void PageWindow::DrawCurveInRect(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int left, int top,
                                 int right, int bottom, int height, int thickness, double arc) {
    const int steps = DisplaySettingsOf(m_context).CurveAccuracy;
    if (steps < 1) return;
    auto outline = CurveOutline(x1, y1, x2, y2, steps, ShapeOf(steps, height, thickness, arc), true);
    // Points outside are dropped and the rest are joined directly. The cut therefore falls on the
    // last point kept, up to a step short of the rectangle's side, and more steps bring it closer.
    // Points on the border are kept.
    std::erase_if(outline,
                  [&](const owl::TPoint& p) { return p.x < left || p.x > right || p.y < top || p.y > bottom; });
    if (outline.size() < 2) return;
    owl::TPen pen(colour, 0);
    owl::TBrush brush(colour);
    owl::TSelectGuard<HPEN> selectedPen(dc, static_cast<HPEN>(pen));
    owl::TSelectGuard<HBRUSH> selectedBrush(dc, static_cast<HBRUSH>(brush));
    dc.Polygon(outline.data(), static_cast<int>(outline.size()));
}

void PageWindow::DrawTupletCurve(owl::TDC& dc, COLORREF colour, int x1, int y1, int x2, int y2, int gapLeft,
                                 int gapRight, int height, int thickness, double arc) {
    const int s = StaveSpacing();
    // Ten stave spacings beyond the ends leave room for the bow, so that the parts limit the curve
    // at the gap and not in height.
    const int top = std::min(y1, y2) - 10 * s;
    const int bottom = std::max(y1, y2) + 10 * s;
    SetWorld(dc);
    owl::TPoint points[4] = {{x1, y1}, {x2, y2}, {gapLeft, top}, {gapRight, bottom}};
    // Points and lengths must both be converted while the page mapping is in force; the changes
    // below would make the results wrong.
    dc.LPtoDP(points, 4);
    const owl::TPoint p1 = points[0], p2 = points[1], a = points[2], b = points[3];
    LogicalToDeviceLength(dc, height);
    LogicalToDeviceLength(dc, thickness);

    // The curve is drawn in device units: the printer's and the picture's mapping keep their
    // viewport and get a window of the same extent, the screen draws in pixels.
    owl::TDCStateGuard state(dc);
    const int target = m_context->GetDrawTarget();
    if (target == zt::kPrinterTarget || target == zt::kMetafileTarget)
        dc.SetWindowExt(dc.GetViewportExt());
    else
        dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(owl::TPoint(0, 0));
    dc.SetViewportOrg(owl::TPoint(0, 0));

    const AppSettings* settings = m_context->GetAppSettings();
    const bool clipRegions = settings && (settings->useClipRegions & 1);
    // The parts lie left and right of the gap. The whole curve is drawn once for each and limited
    // to it, so both pieces belong to one arc and the gap stays free for the number.
    const owl::TRect parts[2] = {{p1.x, a.y, a.x, b.y}, {b.x, a.y, p2.x, b.y}};
    for (const owl::TRect& part : parts) {
        if (clipRegions) {
            owl::TRegion region(part.Normalized());
            // GDI takes clip regions in device units, which the drawing units now equal. It also
            // copies the region, so the local one may go at the end of the round.
            dc.SelectClipRgn(region);
            DrawCurve(dc, colour, p1.x, p1.y, p2.x, p2.y, height, thickness, arc);
        } else {
            DrawCurveInRect(dc, colour, p1.x, p1.y, p2.x, p2.y, part.left, part.top, part.right, part.bottom, height,
                            thickness, arc);
        }
    }
    // A null region lifts the clipping, which would otherwise hold later drawing to the right-hand
    // part.
    if (clipRegions) dc.SelectClipRgn(static_cast<HRGN>(nullptr));
}

void PageWindow::DrawBeamLines(owl::TDC& dc, int x1, int y1, int x2, int y2, int count, int from, int to, int stemsUp) {
    // The run lives on the stack, and the span over it is used only during the call.
    const zt::BeamLineRun run{count, from, to};
    DrawBeamLineRuns(dc, x1, y1, x2, y2, std::span<const zt::BeamLineRun>(&run, 1), stemsUp);
}

void PageWindow::DrawBeamLineRuns(owl::TDC& dc, int x1, int y1, int x2, int y2, std::span<const zt::BeamLineRun> runs,
                                  int stemsUp) {
    std::vector<owl::TPoint> bars;
    for (const auto& run : runs) AddBeamLines(bars, x1, y1, x2, y2, run.count, run.from, run.to, stemsUp);
    if (bars.empty()) return;
    // AddBeamLines adds four corners for each line, so the number of polygons is a quarter of the
    // points. A single call draws them all with the caller's pen and brush.
    const std::vector<int> corners(bars.size() / 4, 4);
    dc.PolyPolygon(bars.data(), corners.data(), static_cast<int>(corners.size()));
}

void PageWindow::AddBeamLines(std::vector<owl::TPoint>& bars, int x1, int y1, int x2, int y2, int count, int from,
                              int to, int stemsUp) const {
    // A run without length has nothing to draw, and a beam without width would divide by zero in
    // yAt.
    if (to == from || x2 == x1) return;
    const int s = StaveSpacing();
    // With a spacing of 100, lines are 50 thick and start 75 apart, which leaves 25 between them.
    int gap = (3 * s) / 4;
    int thickness = s / 2;
    // Beam and run move together by half the horizontal scale, to the side where BeamStemEnds puts
    // the stems. For stems down, gap and thickness also change sign, so further lines stack in the
    // other y direction.
    const int m = m_context->GetHorizontalScale() / 2;
    if (stemsUp == 1) {
        x1 += m;
        x2 += m;
        from += m;
        to += m;
    } else {
        x1 -= m;
        x2 -= m;
        from -= m;
        to -= m;
        gap = -gap;
        thickness = -thickness;
    }
    auto yAt = [&](int x) {
        // The product is taken in 64 bits, as two page distances multiplied may overflow an int.
        // From (0, 0) to (300, 50), x = 100 gives 5000 / 300 = 16.
        return x == x1 ? y1 : y1 + static_cast<int>(static_cast<long long>(y2 - y1) * (x - x1) / (x2 - x1));
    };
    if (count < 1) return;
    int yFrom = yAt(from);
    int yTo = yAt(to);
    // Each line turns the same way round: where the lines of two runs overlap, their union is
    // filled.
    for (int i = 0; i < count; ++i) {
        bars.insert(bars.end(), {{from, yFrom}, {to, yTo}, {to, yTo + thickness}, {from, yFrom + thickness}});
        yFrom += gap;
        yTo += gap;
    }
}

void PageWindow::DrawBeamStem(owl::TDC& dc, int x1, int y1, int x2, int y2, int noteX, int noteY, int stemsUp,
                              COLORREF colour) {
    const owl::TPoint note{noteX, noteY};
    DrawBeamStems(dc, x1, y1, x2, y2, std::span<const owl::TPoint>(&note, 1), stemsUp, colour);
}

void PageWindow::DrawBeamStems(owl::TDC& dc, int x1, int y1, int x2, int y2, std::span<const owl::TPoint> notes,
                               int stemsUp, COLORREF colour) {
    if (x2 == x1 || notes.empty()) return;
    // A thickness of 0 or less has no meaning in the formula: it draws the default stem.
    const int setting = std::max(1, DisplaySettingsOf(m_context).StemLineThickness);
    // A larger setting gives a thinner stem: 1 gives 5, 2 gives 2, 3 to 5 give 1, and from 6 on
    // the integer division gives 0, which GDI draws one pixel wide.
    const int w = 50 / (setting * 10);
    owl::TPen pen(colour, w);
    owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    std::vector<owl::TPoint> ends;
    ends.reserve(2 * notes.size());
    for (const auto& note : notes) {
        const auto [from, to] = BeamStemEnds(x1, y1, x2, y2, note.x, note.y, stemsUp == 1, w);
        ends.push_back(from);
        ends.push_back(to);
    }
    // Each stem is its own line of two points, so PolyPolyline does not join one note to the next.
    const std::vector<int> counts(notes.size(), 2);
    dc.PolyPolyline(ends.data(), counts.data(), static_cast<int>(counts.size()));
}

std::pair<owl::TPoint, owl::TPoint> PageWindow::BeamStemEnds(int x1, int y1, int x2, int y2, int noteX, int noteY,
                                                             bool up, int w) const {
    // The stem's centre is set in by half its pen, so that its outer edge lies at half the
    // horizontal scale. Scale 120 and w 5 give 60 - 2 = 58, to the right for stems up and to the
    // left otherwise.
    int o = m_context->GetHorizontalScale() / 2 - w / 2;
    if (!up) o = -o;
    x1 += o;
    x2 += o;
    noteX += o;
    // The note's end stops a tenth of a stave spacing from the given y, towards the beam.
    const int reach = StaveSpacing() / 10;
    noteY += up ? -reach : reach;
    const int halfPen = up ? w / 2 : -(w / 2);
    x1 += halfPen;
    x2 += halfPen;
    // The beam's height at the stem, moved by half the pen. Stem up, scale 120, w 5 and a beam
    // from (0, 0) to (400, 100) with a note at x = 200: x1 is 60, x2 460 and noteX 258, so 49.5 is
    // cut to 49 and yBeam is 51. The ends must differ in x, which DrawBeamStems checks.
    const int yBeam =
        static_cast<int>(std::trunc(static_cast<double>(noteX - x1) / (x2 - x1) * (y2 - y1) + y1)) + halfPen;
    return {{noteX, yBeam}, {noteX, noteY}};
}
