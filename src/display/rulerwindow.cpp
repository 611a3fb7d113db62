/*
 * Paints a strip of ticks and numbers for the page's current line and keeps a movable marker line
 * on top of it. Paint builds the picture in memory: DrawMarks turns each mark's page x into a
 * pixel through the page window's mapping, RulerMarkLabel supplies the text, and ShownRulerLabels
 * drops beat numbers that would crowd. The marker is drawn straight on the window with an
 * inverting pen, so m_markerShown and m_markerX must always match what is on screen. SetMarker and
 * Paint both rely on that pair to erase the old line.
 */
#include "display/rulerwindow.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/icontext.h"
#include "core/isong.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "display/rulermark.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "platform/gdi/pen.h"
#include "song/globallist.h"

namespace {

// Ticks hang from y 15 down; labels stand above them.
constexpr int kTickTop = 15;
constexpr int kLabelY = 2;
// A beat label needs this many pixels after the end of the previous one.
constexpr int kLabelGap = 9;
// And this many pixels between its ink and a bar number's.
constexpr int kBarNumberGap = 3;

// The right edge of the client area at the last size change, shared by all ruler windows.
int lastRightEdge = 0;

LOGFONTA LabelFont() {
    LOGFONTA font{};
    // A positive height asks for the whole character cell. From kLabelY, 12 rows fill y 2 to 13
    // and the white copy ends at 14, just above kTickTop.
    font.lfHeight = 12;
    font.lfWeight = FW_NORMAL;
    font.lfQuality = 5;  // clear type
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", "Arial");
    return font;
}

void Label(owl::TDC& dc, int x, const std::string& text, COLORREF ink) {
    const owl::TBkModeGuard transparent(dc, TRANSPARENT);
    const owl::TTextAlignGuard centred(dc, TA_CENTER | TA_TOP);
    {
        // The white copy goes down first, one pixel right and below, so that the inked text drawn
        // afterwards lies over it.
        const owl::TTextColorGuard white(dc, owl::TColor(255, 255, 255));
        dc.TextOut(x + 1, kLabelY + 1, text.c_str());
    }
    const owl::TTextColorGuard colour(dc, owl::TColor(ink));
    dc.TextOut(x, kLabelY, text.c_str());
}

// Whether a beat label centred on x, width wide, keeps clear of the bar label.
bool ClearOfBarNumber(int x, int width, const RulerLabel& bar) {
    // An odd width puts its spare pixel on the right. With a bar number 13 wide at x 100, the
    // barred span is 91 to 110, so a beat label 7 wide is clear up to x 87 and again from x 113.
    const int left = x - width / 2;
    const int right = x + (width + 1) / 2;
    const int barLeft = bar.x - bar.width / 2 - kBarNumberGap;
    const int barRight = bar.x + (bar.width + 1) / 2 + kBarNumberGap;
    return right <= barLeft || left >= barRight;
}

}  // namespace

// Labels must come in ascending x, with widths already measured. Two passes find the neighbouring
// bar numbers first, because a beat label can also be ruled out by a bar number that comes after
// it.
std::vector<bool> ShownRulerLabels(const std::vector<RulerLabel>& labels) {
    std::vector<bool> shown(labels.size(), false);
    // The nearest bar labels before and after each label, by index.
    std::vector<int> barBefore(labels.size(), -1);
    std::vector<int> barAfter(labels.size(), -1);
    for (int i = 0, last = -1; i < static_cast<int>(labels.size()); ++i) {
        if (labels[i].barNumber) last = i;
        barBefore[i] = last;
    }
    for (int i = static_cast<int>(labels.size()) - 1, next = -1; i >= 0; --i) {
        if (labels[i].barNumber) next = i;
        barAfter[i] = next;
    }
    int lastLabelEnd = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const RulerLabel& label = labels[i];
        if (label.barNumber) {
            shown[i] = true;
            continue;
        }
        // Bar numbers do not move lastLabelEnd; they are tested separately below. The end is
        // counted as centre plus full width: after a label at x 50, 7 wide, the next beat label
        // needs x 67 or more. Starting from 0, a beat label at x 9 or less is left out.
        if (lastLabelEnd >= label.x - kLabelGap) continue;
        const bool clear = (barBefore[i] < 0 || ClearOfBarNumber(label.x, label.width, labels[barBefore[i]])) &&
                           (barAfter[i] < 0 || ClearOfBarNumber(label.x, label.width, labels[barAfter[i]]));
        if (!clear) continue;
        shown[i] = true;
        lastLabelEnd = label.x + label.width;
    }
    return shown;
}

std::optional<RulerLabel> RulerMarkLabel(const GlobalList& global, const RulerMark& mark, int crotchet) {
    if (mark.kind != MarkType::Division && mark.kind != MarkType::Bar) return std::nullopt;
    // The bar index counts from 0. In a bar starting at tick 1920 with beats of 480, a mark at
    // tick 2880 has offset 960 and reads as beat 3.
    const int bar = global.TimeToBar(mark.tick, crotchet);
    const int offset = mark.tick - global.BarToTime(bar, crotchet);
    // Bar numbers count from 1.
    if (mark.kind == MarkType::Bar && offset == 0) return RulerLabel{0, 0, true, std::to_string(bar + 1)};
    const int beat = global.GetBeatLengthAt(mark.tick, crotchet);
    // The test for a positive beat comes first, since the remainder would otherwise divide by
    // zero.
    if (beat <= 0 || offset % beat != 0) return std::nullopt;
    return RulerLabel{0, 0, false, std::to_string(offset / beat + 1)};
}

RulerWindow::RulerWindow(owl::TWindow* parent, zt::IContext* context)
    : owl::TWindow(parent, "RulerWindow"), m_context(context) {
    Attr.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
    Attr.X = 0;
    Attr.Y = 80;
    Attr.W = 470;
    Attr.H = 24;
    // The context learns of the window before it has been created on screen, which is why
    // SetMarker and DrawMarkerLine test IsCreated.
    m_context->SetRulerWindow(this);
}

RulerWindow::~RulerWindow() {
    // Another ruler window may have registered since; its entry must not be cleared.
    if (m_context->GetRulerWindow() == this) m_context->SetRulerWindow(nullptr);
}

void RulerWindow::Paint(owl::TDC& dc, bool, owl::TRect& update) {
    if (update.left >= update.right || update.top >= update.bottom) return;
    const owl::TRect client = GetClientRect();
    owl::TBitmap picture(dc, client.Width(), client.Height());
    owl::TMemoryDC memory(picture);
    memory.FillRect(owl::TRect(0, 0, client.Width(), client.Height()), owl::TBrush(owl::TColor(kBackground)));
    const auto* lines = m_context->GetPageLayout();
    if (lines && !lines->empty()) DrawMarks(memory, update);
    if (m_markerShown) {
        // This inverts the old line on the window itself, not in the memory picture. A copy
        // clipped to the update area would not remove a marker standing outside it. Clearing the
        // flag keeps the next SetMarker from inverting a line that is gone.
        DrawMarkerLine(m_markerX);
        m_markerShown = false;
    }
    dc.BitBlt(client, memory, owl::TPoint(0, 0), SRCCOPY);
}

// Needs a page layout, which Paint has checked. If another part is absent, the strip keeps just
// its background.
void RulerWindow::DrawMarks(owl::TDC& dc, const owl::TRect& update) {
    auto* page = m_context->GetPageWindow();
    const auto line = m_context->GetPageLayout()->GetCurrentRuler();
    const auto song = m_context->GetSong();
    const GlobalList* global = song ? song->GetGlobalList() : nullptr;
    if (!page || !page->IsCreated() || !line || !global) return;
    owl::TClientDC pageDc(*page);
    page->SetWorld(pageDc);
    const owl::TFont font(LabelFont());
    dc.SelectObject(font);
    // The song's own ticks per crotchet: a loaded song may count in other ticks than the settings.
    const int crotchet = song->GetCrotchetDuration();
    // The pens are made once for the whole line, not for every mark.
    const owl::TPen barPen{owl::TColor(m_context->GetRulerBarColor())};
    const owl::TPen tripletPen{owl::TColor(m_context->GetRulerTripletColor())};
    const owl::TPen divisionPen{owl::TColor(m_context->GetRulerDivisionColor())};
    const owl::TPen white(owl::TColor(255, 255, 255));
    std::vector<RulerLabel> labels;
    for (const RulerMark& mark : line->GetMarks()) {
        // The ruler shows where clicks snap.
        if (mark.kind == MarkType::Start) continue;
        owl::TPoint point(mark.x, 0);
        pageDc.LPtoDP(&point);
        // The page window's pixel x is used unchanged here, so the ruler and page client areas
        // must share their left edge.
        const int x = point.x;
        auto label = RulerMarkLabel(*global, mark, crotchet);
        const bool barLine = label && label->barNumber;
        // The label decides the bar pen, not the mark's kind: a Bar mark inside a bar gets the
        // division pen.
        const owl::TPen& pen = barLine                          ? barPen
                               : mark.kind == MarkType::Triplet ? tripletPen
                                                                : divisionPen;
        dc.SelectObject(pen);
        dc.MoveTo(x, kTickTop);
        dc.LineTo(x, update.bottom);
        dc.SelectObject(white);
        dc.MoveTo(x + 1, kTickTop);
        dc.LineTo(x + 1, update.bottom);
        dc.RestorePen();
        if (!label) continue;
        label->x = x;
        labels.push_back(std::move(*label));
    }
    // Measured while the label font is still selected, since the spacing test depends on these
    // widths.
    for (RulerLabel& label : labels) label.width = dc.GetTextExtent(label.text).cx;
    const std::vector<bool> shown = ShownRulerLabels(labels);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!shown[i]) continue;
        Label(dc, labels[i].x, labels[i].text, labels[i].barNumber ? RGB(255, 0, 0) : RGB(0, 0, 0));
    }
    // The font must be out of the device context before it is destroyed at the end of this method.
    dc.RestoreFont();
}

void RulerWindow::SetMarker(int pageX) {
    auto* lines = m_context->GetPageLayout();
    auto* page = m_context->GetPageWindow();
    if (!lines || !page || !IsCreated()) return;
    const auto line = lines->GetCurrentRuler();
    const int tick = line ? line->XToTick(pageX, m_context->GetSnap()) : -1;
    // Going from x to tick and back moves the line onto the snapped position.
    const int x = lines->TickToX(tick, zt::kInterpolatedMark);
    // The old line is erased at its stored device x, before m_markerX is overwritten.
    if (m_markerShown) {
        DrawMarkerLine(m_markerX);
        m_markerShown = false;
    }
    owl::TClientDC pageDc(*page);
    page->SetWorld(pageDc);
    owl::TPoint point(x, 0);
    pageDc.LPtoDP(&point);
    DrawMarkerLine(point.x);
    m_markerShown = true;
    m_markerX = point.x;
}

void RulerWindow::DrawMarkerLine(int x) {
    if (!IsCreated()) return;
    owl::TClientDC dc(*this);
    // This mode sets each pixel to NOT (pen XOR screen), so a second pass with the same colour and
    // x restores it. Callers keep m_markerShown in step; this method does not touch it.
    const owl::TRop2Guard notXor(dc, R2_NOTXORPEN);
    const owl::TPen pen(owl::TColor(m_context->GetRulerMarkerColor()));
    dc.SelectObject(pen);
    dc.MoveTo(x, kTickTop);
    dc.LineTo(x, GetClientRect().bottom);
    dc.RestorePen();
}

void RulerWindow::EvSize(UINT, const owl::TSize&) {
    owl::TRect strip = GetClientRect();
    // When the window widens from 470 to 600, only 465 to 600 is repainted.
    strip.left = lastRightEdge - 5 > 0 ? lastRightEdge - 5 : 0;
    lastRightEdge = strip.right;
    InvalidateRect(strip, true);
}
