/*
 * Shows one page of the score in a scrolling window and lays it out for the page table. A paint
 * sets the mapping, lays the page out if a rebuild is marked, fills margins and paper, and then
 * draws the objects and the marker. Layout has the builder make the lines from the page's start
 * tick, and the lines then yield the objects in the display list. Page contents, when set, take
 * over both the layout and the drawing. The mapping depends on draw target, zoom, paper and scroll
 * position, so a context needs SetWorld before it measures or converts anything.
 */
#include "display/pagewindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/helpers.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "display/displaylist.h"
#include "display/ipagecontents.h"
#include "display/pagetable.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "display/rulerwindow.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "platform/kit/scroller.h"
#include "platform/kit/waitcursor.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/tracklist.h"

namespace {

// Device pixels around an object's box that a repaint of it takes in.
constexpr int kInkMargin = 1;

// Page units are 1/50 mm, 1270 to the inch.
constexpr int kPageUnitsPerInch = 1270;

double UnitsToPixels(int units, int dotsPerInch) {
    return static_cast<double>(units) * dotsPerInch / kPageUnitsPerInch;
}

// The stave list takes shared pointers to mutable staves, so the const is cast away on the way. A
// stave that no shared pointer owns gives null.
std::shared_ptr<Stave> Shared(const Stave& stave) {
    return std::static_pointer_cast<Stave>(std::const_pointer_cast<MusicObjectImpl>(stave.weak_from_this().lock()));
}

// Points the member at a context for as long as it lives.
class MeasureOn {
public:
    // The earlier value comes back at the end, not null, so one guard may stand inside another.
    MeasureOn(owl::TDC*& slot, owl::TDC& dc) : m_slot(slot), m_saved(slot) { slot = &dc; }
    ~MeasureOn() { m_slot = m_saved; }
    MeasureOn(const MeasureOn&) = delete;
    MeasureOn& operator=(const MeasureOn&) = delete;

private:
    owl::TDC*& m_slot;
    owl::TDC* m_saved;
};

}  // namespace

PageWindow::PageWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : owl::TWindow(parent, "PageWindow"),
      m_context(context),
      m_notifier(notifier),
      m_displayList(std::make_unique<DisplayList>(context, notifier)),
      m_builder(
          context,
          [this] {
              // The builder calls back for title sizes in the middle of a layout. While
              // ConstructRulers has a context in m_measureDc, the titles are measured on that one,
              // with the mapping its caller gave it; at other times a client context is opened and
              // mapped for the one question.
              if (m_measureDc) return MaxStaveTitleWidth(*m_measureDc);
              owl::TClientDC dc(*this);
              SetWorld(dc);
              return MaxStaveTitleWidth(dc);
          },
          [this] {
              const auto height = [this](owl::TDC& dc) {
                  return static_cast<int>(MeasureText(dc, m_context->GetStaveTitleFont(), "0").cy);
              };
              if (m_measureDc) return height(*m_measureDc);
              owl::TClientDC dc(*this);
              SetWorld(dc);
              return height(dc);
          }) {
    Attr.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL;
    Attr.X = 0;
    Attr.Y = 30;
    Attr.W = 470;
    Attr.H = 100;
    // The context keeps plain pointers to this window and its display list, so the destructor has
    // to take them back.
    m_context->SetPageWindow(this);
    m_context->SetDisplayList(m_displayList.get());
    m_context->SetPageView(this);
    if (auto* table = m_context->GetBarLayoutTable()) table->SetPageBuilder(this);
    // The range of 1 by 1 is a placeholder: SetupDC sets the real one from paper and zoom whenever
    // the screen mapping is made. The scroller has to exist before the first SetWorld for the
    // screen, which reads its position.
    Scroller = std::make_unique<owl::TScroller>(this, 1, 1, 10, 10);
    Scroller->TrackMode = false;
    BuildMusicFonts();
    if (m_notifier) {
        // Staves and tracks changed: the page must be drawn again.
        for (int key : {0, 1}) m_connections.push_back(m_notifier->ConnectEvent(key, [this] { Refresh(); }));
    }
}

PageWindow::~PageWindow() {
    // Disconnected before anything is torn down, so that no notification calls back into a
    // half-destroyed window.
    for (auto& connection : m_connections) connection.disconnect();
    // Each pointer is cleared only while it still leads here; a window registered since then keeps
    // its place.
    if (m_context->GetPageWindow() == this) m_context->SetPageWindow(nullptr);
    if (m_context->GetDisplayList() == m_displayList.get()) m_context->SetDisplayList(nullptr);
    if (m_context->GetPageView() == this) m_context->SetPageView(nullptr);
    if (auto* table = m_context->GetBarLayoutTable()) table->SetPageBuilder(nullptr);
    // LayOutPage made the display list the updater of the selection and the tracks. The song can
    // outlive this window, so both must let go of the list before it is destroyed.
    if (const auto song = m_context->GetSong()) {
        if (auto* selection = song->GetSelectList()) selection->SetDisplayUpdater(nullptr);
        if (auto* tracks = song->GetTrackList()) tracks->SetDisplayUpdater(nullptr);
    }
    FreeRetiredFonts();
    for (HFONT* font : {&musicFont, &graceMusicFont}) {
        if (*font) DeleteObject(*font);
        *font = nullptr;
    }
}

void PageWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    // Only a window that exists keeps a background colour.
    SetBkgndColor(RGB(255, 255, 255));
    m_context->SetMusicTool(1);
    if (!m_notifier) return;
    m_connections.push_back(
        m_notifier->Subscribe("Context.TicksPerDivision", true, [this](const std::string&) { Refresh(); }));
    m_connections.push_back(
        m_notifier->Subscribe("Context.DivisionFactor", true, [this](const std::string&) { Refresh(); }));
    m_connections.push_back(
        m_notifier->Subscribe("File.New", true, [this](const std::string&) {
            // A new file starts with the same tool as a newly created window.
            m_context->SetMusicTool(1);
            ForgetMarker();
        }));
}

owl::TSize PageWindow::PaperSize() const {
    const auto* size = m_context->GetPageSize();
    return size ? size->GetPaperSize() : owl::TSize();
}

owl::TRect PageWindow::Margins() const {
    const auto* size = m_context->GetPageSize();
    return size ? size->GetMargins() : owl::TRect();
}

int PageWindow::StaveSpacing() const {
    return m_context->GetWidth();
}

// ---------------------------------------------------------------- mapping

void PageWindow::SetupDC(owl::TDC& dc) {
    dc.SetGraphicsMode(GM_ADVANCED);
    dc.SetMapMode(MM_ISOTROPIC);
    const owl::TSize paper = PaperSize();
    // The zoom shrinks the window extent, not the viewport. At zoom 2 and 96 dots per inch, a
    // sheet 10500 units wide maps 5250 units onto 794 pixels, so the whole sheet is 1587 pixels
    // wide, which is also the scroll range set below.
    const double zoom = m_context->GetZoom();
    const double viewportX = UnitsToPixels(paper.cx, dc.GetDeviceCaps(LOGPIXELSX));
    const double viewportY = UnitsToPixels(paper.cy, dc.GetDeviceCaps(LOGPIXELSY));
    // The window extent goes first: an isotropic mapping fits the viewport to it.
    dc.SetWindowExt(owl::TSize(zt::RoundToInt(paper.cx / zoom), zt::RoundToInt(paper.cy / zoom)));
    dc.SetViewportExt(owl::TSize(zt::RoundToInt(viewportX), zt::RoundToInt(viewportY)));
    // One scroll unit is one pixel, so XPos and YPos can serve as device offsets without
    // conversion, as SetWorld and Paint use them.
    Scroller->SetUnits(1, 1);
    Scroller->SetRange(zt::RoundToInt(zoom * viewportX), zt::RoundToInt(zoom * viewportY));
    Scroller->XLine = 10;
    Scroller->YLine = 5;
    Scroller->TrackMode = true;
}

void PageWindow::SetWorld(owl::TDC& dc) {
    switch (m_context->GetDrawTarget()) {
    case zt::kPrinterTarget: {
        // A page unit is 1/50 mm on every printer, from the sheet's corner: mapped through the
        // printer's resolution and the offset of its printable area (its device origin), not
        // through that area's size in whole millimetres, which would stretch the page by up to
        // half a millimetre and move it by the printer's unprintable border.
        int dotsX = dc.GetDeviceCaps(LOGPIXELSX);
        int dotsY = dc.GetDeviceCaps(LOGPIXELSY);
        owl::TPoint offset(dc.GetDeviceCaps(PHYSICALOFFSETX), dc.GetDeviceCaps(PHYSICALOFFSETY));
        // A device that reports no resolution gets one dot for each page unit and no offset, which
        // keeps the extents below from being zero or negative.
        if (dotsX <= 0 || dotsY <= 0) {
            dotsX = dotsY = kPageUnitsPerInch;
            offset = owl::TPoint(0, 0);
        }
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(owl::TSize(kPageUnitsPerInch, kPageUnitsPerInch));
        dc.SetViewportExt(owl::TSize(dotsX, dotsY));
        dc.SetViewportOrg(owl::TPoint(-offset.x, -offset.y));
        break;
    }
    case zt::kMetafileTarget: {
        const AppSettings& settings = PreferencesOf(m_context);
        const int method = settings.metafileSizeMethod;
        owl::TSize millimetres(settings.metafilePageWidthMM, settings.metafilePageHeightMM);
        // Bit 2 of the method takes the size from the paper instead of the settings. The division
        // drops part millimetres: 10525 units become 210 mm, and the window extent is then 10500.
        if (method & 2) {
            const owl::TSize paper = PaperSize();
            millimetres = owl::TSize(paper.cx / 50, paper.cy / 50);
        }
        dc.SetMapMode(MM_ANISOTROPIC);
        // Only the window extent is set here; the viewport keeps whatever extent the context has.
        dc.SetWindowExt(owl::TSize(millimetres.cx * 50, millimetres.cy * 50));
        break;
    }
    default:
        SetupDC(dc);
        // The screen alone is scrolled: a negative origin moves the sheet left and up by the
        // scroll position in pixels. This has to follow SetupDC, which creates the scale but
        // leaves the origin alone.
        dc.SetViewportOrg(owl::TPoint(-static_cast<int>(Scroller->XPos), -static_cast<int>(Scroller->YPos)));
        break;
    }
}

// Converts two points and subtracts them, so the origin, and with it the scroll position, cancels
// out. The context is left with the page's mapping.
void PageWindow::DeviceToLogicalLength(owl::TDC& dc, int& length) {
    SetWorld(dc);
    owl::TPoint points[2] = {{0, 0}, {length, 0}};
    dc.DPtoLP(points, 2);
    length = points[1].x - points[0].x;
}

// The horizontal scale is used for vertical lengths too, as ZoomToRect does with y; on the screen
// the isotropic mapping makes the two scales the same.
void PageWindow::LogicalToDeviceLength(owl::TDC& dc, int& length) {
    SetWorld(dc);
    owl::TPoint points[2] = {{0, 0}, {length, 0}};
    dc.LPtoDP(points, 2);
    length = points[1].x - points[0].x;
}

// ---------------------------------------------------------------- zoom

void PageWindow::ZoomPage() {
    ZoomToFit(false);
}

void PageWindow::ZoomPageWidth() {
    ZoomToFit(true);
}

void PageWindow::ZoomToFit(bool width) {
    owl::TClientDC dc(*this);
    const int dotsPerInch = dc.GetDeviceCaps(width ? LOGPIXELSX : LOGPIXELSY);
    const owl::TSize paper = PaperSize();
    const int paperUnits = width ? paper.cx : paper.cy;
    // The size of the sheet at zoom 1, so the quotient below is the zoom itself: a client area
    // 1588 pixels wide and a sheet of 794 pixels give zoom 2.
    const double pagePixels = std::round(UnitsToPixels(paperUnits, dotsPerInch));
    const owl::TRect client = GetClientRect();
    m_context->SetZoom((width ? client.Width() : client.Height()) / pagePixels);
    Invalidate(true);
    Scroller->ScrollTo(0, 0);
}

void PageWindow::ZoomOut(int steps) {
    // A positive percentage enlarges the visible area and so makes the page smaller. A zoom step
    // of 20 and 4 steps give 80 / 8 = 10 percent; a product below 8 truncates to 0 and leaves the
    // view's size alone.
    ZoomView((m_context->GetZoomStep() * steps) / 8);
}

void PageWindow::ZoomIn(int steps) {
    // Does not exactly undo ZoomOut: a view enlarged by 10 percent and then reduced by 10 percent
    // is 0.99 of its first size.
    ZoomView(-((m_context->GetZoomStep() * steps) / 8));
}

void PageWindow::ZoomView(int percent) {
    owl::TClientDC dc(*this);
    SetWorld(dc);
    owl::TRect view = GetClientRect();
    dc.DPtoLP(view);
    view = view.Normalized();
    // Half of the percentage goes to each side: a view 2000 units wide at 10 percent grows by 100
    // left and right, to 2200. Growing it evenly keeps the centre in place.
    const int dx = (view.Width() * percent) / 200;
    const int dy = (view.Height() * percent) / 200;
    ZoomToRect(dc, view.InflatedBy(dx, dy));
    Invalidate(true);
}

// The context must already carry the mapping of the current zoom: the rectangle's size in pixels
// is measured with it, and the new zoom is the old one times the ratio found from that size.
void PageWindow::ZoomToRect(owl::TDC& dc, owl::TRect rect) {
    rect = rect.Normalized();
    const int centreX = (rect.left + rect.right) / 2;
    const int centreY = (rect.top + rect.bottom) / 2;
    owl::TRect device = rect;
    dc.LPtoDP(device);
    device = device.Normalized();
    const owl::TRect client = GetClientRect();
    // Comes before the divisions by the client area's size, which would fail for a window without
    // any.
    if (client.Width() <= 0 || client.Height() <= 0) return;
    // The rectangle's height is counted as the width it would need in the client area's
    // proportions, and the larger value decides, so that the whole rectangle fits. In a client
    // area of 800 by 600, a box of 400 by 450 pixels counts as 450 * 800 / 600 = 600 wide; the
    // zoom grows by 800 / 600 and the height becomes 600.
    const double fitted = std::max(static_cast<double>(device.Width()),
                                   static_cast<double>(device.Height()) * client.Width() / client.Height());
    // A point has no size to fit.
    if (fitted <= 0) return;
    const double oldZoom = m_context->GetZoom();
    const double newZoom = oldZoom * client.Width() / fitted;
    std::ostringstream line;
    line << std::setprecision(17) << "current zoom " << oldZoom << " new zoom " << newZoom << " client rect l "
         << client.left << " r " << client.right << " t " << client.top << " b " << client.bottom << " scrlr x "
         << Scroller->XPos << " y " << Scroller->YPos << " range x " << Scroller->XRange << " y " << Scroller->YRange;
    BOOST_LOG_TRIVIAL(debug) << zt::LogAt("pagewindow.cpp") << " ZoomToRect " << line.str();

    m_context->SetZoom(newZoom);
    // Applies the new zoom to the context and to the scroll range before the position is worked
    // out; ScrollTo needs the range to be up to date.
    SetupDC(dc);
    owl::TRect view = client;
    dc.DPtoLP(view);
    view = view.Normalized();
    // The corner that puts the old centre in the middle of the view. Only the view's width and
    // height are used, so the scroll origin still set in the context does not matter. Turned into
    // pixels, the corner is the scroll position.
    int x = centreX - view.Width() / 2;
    int y = centreY - view.Height() / 2;
    LogicalToDeviceLength(dc, x);
    LogicalToDeviceLength(dc, y);
    Scroller->ScrollTo(x, y);
}

// ---------------------------------------------------------------- paint

void PageWindow::Refresh() {
    // Draws again without asking for a new layout; the page is laid out only if the display list
    // or the page contents already want it. RebuildPage sets the list's mark as well.
    Invalidate(false);
}

void PageWindow::Paint(owl::TDC& dc, bool /*erase*/, owl::TRect& invalid) {
    owl::TWaitCursor wait;
    if (m_notifier) m_notifier->Notify("PageWindow.Paint", "start");
    // The rectangle arrives in view pixels; the mapping below adds the scroll origin again.
    const owl::TRect painted = invalid.OffsetBy(-static_cast<int>(Scroller->XPos), -static_cast<int>(Scroller->YPos));
    owl::TRect clip = painted;
    // Several invalid rectangles paint only theirs, not the whole box around them.
    owl::TRect box;
    // When the clip is not a single rectangle, parts of the box are not painted. InvalidateBeyond
    // then gets an empty rectangle and asks for each new area whole, since it cannot tell which
    // parts were left out.
    const bool paintsWholeBox = dc.GetClipBox(box) == SIMPLEREGION;
    SetWorld(dc);
    KeepRulerInStep();
    dc.DPtoLP(clip);
    // A unit more each way: the rounding must not leave out the edge of a pixel.
    clip = clip.Normalized().InflatedBy(1, 1);

    auto* lines = m_context->GetPageLayout();
    // Taken before DoPage, which clears the lines and leaves another one current. The shared
    // pointer keeps the old line alive, so its start tick can still be read after the layout.
    const auto keptLine = lines ? lines->GetCurrentRuler() : nullptr;
    if (m_contents) m_contents->KeepCurrentLine();
    bool rebuilt = false;
    if (IsRebuildNeeded()) {
        DoPage(dc);
        rebuilt = true;
    }

    const owl::TSize paper = PaperSize();
    const owl::TRect margins = Margins();
    {
        owl::TBrush marginBrush(m_context->GetMarginColor());
        owl::TBrush pageBrush(m_context->GetPageColor());
        owl::TPen nullPen(owl::TColor::Black, 0, PS_NULL);
        // Without a pen the rectangles get no outline. The guards are declared after the pen and
        // the brushes and so are destroyed first, which takes those objects out of the context
        // before they are deleted.
        owl::TSelectGuard<HPEN> noPen(dc, static_cast<HPEN>(nullPen));
        owl::TSelectGuard<HBRUSH> brush(dc, static_cast<HBRUSH>(marginBrush));
        // The whole sheet is filled in the margin colour, and the area inside the margins is then
        // covered in the page colour.
        dc.Rectangle(0, 0, paper.cx, paper.cy);
        dc.SelectObject(static_cast<HBRUSH>(pageBrush));
        dc.Rectangle(margins.left, margins.top, paper.cx - margins.right, paper.cy - margins.bottom);
    }

    if (m_contents) {
        StartDraw(dc);
        m_contents->DrawPage(dc, clip);
        EndDraw(dc);
        if (!rebuilt) m_contents->RestoreCurrentLine();
    } else if (auto* list = m_displayList.get()) {
        // What new entries inked outside this paint is painted by the next one.
        InvalidateBeyond(dc, paintsWholeBox ? painted : owl::TRect(), list->ShowObjects(dc, clip));
        // Drawing may have moved the current line.
        if (!rebuilt && lines) lines->RestoreCurrentRuler(keptLine);
        if (rebuilt && lines) ShowLineAfterLayout(*lines, keptLine);
    }
    if (rebuilt) KeepMarkerAtItsPlace();
    // The paint drew over the marker inside the painted area; outside it the cross stands,
    // and the paint's clipping keeps this drawing inside.
    if (m_markerShown && m_context->GetDrawTarget() == zt::kScreenTarget) DrawMarker(dc);
    if (m_notifier) m_notifier->Notify("PageWindow.Paint", "finish");
}

// The ruler draws the marks where the page shows them, so a sideways scroll, by whatever
// means, must move them too.
void PageWindow::KeepRulerInStep() {
    if (m_context->GetDrawTarget() != zt::kScreenTarget || Scroller->XPos == m_rulerScrollX) return;
    // Remembering the position drawn last keeps a paint without a sideways scroll from redrawing
    // the ruler.
    m_rulerScrollX = Scroller->XPos;
    if (auto* ruler = m_context->GetRulerWindow(); ruler && ruler->IsCreated()) ruler->Invalidate(true);
}

// Laying the page out leaves its last line current; the ruler shows instead the line that
// was current before, when the page still holds its start, or else the page's first line.
void PageWindow::ShowLineAfterLayout(RulerList& lines, const std::shared_ptr<Ruler>& before) {
    const auto* table = m_context->GetBarLayoutTable();
    if (!table) return;
    const PageTableEntry page = table->GetPageRange(m_context->GetPageCount());
    int tick = page.startTick;
    // The end tick belongs to the next page: on a page from 0 to 960, a line that starts at 960 is
    // not kept and the page's first line is shown instead.
    if (before && before->GetStartTick() >= page.startTick && before->GetStartTick() < page.endTick)
        tick = before->GetStartTick();
    if (lines.FindRuler(tick)) lines.SelectRulerAtTick(tick);
    // The line shown may be the one already current (a page laid out before this paint, as
    // Go To does), whose marks the ruler has not drawn yet.
    if (auto* ruler = m_context->GetRulerWindow(); ruler && ruler->IsCreated()) ruler->Invalidate(false);
}

void PageWindow::InvalidateBeyond(owl::TDC& dc, const owl::TRect& painted, const std::vector<owl::TRect>& areas) {
    const owl::TRect client = GetClientRect();
    for (const owl::TRect& area : areas) {
        owl::TRect device = area;
        dc.LPtoDP(device);
        device = device.Normalized().InflatedBy(kInkMargin, kInkMargin);
        // Cut to the client area, so that ink out of view asks for no paint.
        device = {std::max(device.left, client.left), std::max(device.top, client.top),
                  std::min(device.right, client.right), std::min(device.bottom, client.bottom)};
        if (device.IsEmpty()) continue;
        if (painted.IsEmpty()) {
            InvalidateRect(device, false);
            continue;
        }
        // The strips of the area above, below, left and right of the painted rectangle.
        const int top = std::max(device.top, painted.top);
        const int bottom = std::min(device.bottom, painted.bottom);
        // For an area of 0, 0 to 100, 100 and a painted rectangle of 20, 30 to 80, 60, the strips
        // are the rows 0 to 30 and 60 to 100 at full width, and columns 0 to 20 and 80 to 100
        // between them. An area wholly inside the painted rectangle leaves four empty strips, so
        // it does not start another paint.
        const owl::TRect strips[] = {
            {device.left, device.top, device.right, std::min(device.bottom, painted.top)},
            {device.left, std::max(device.top, painted.bottom), device.right, device.bottom},
            {device.left, top, std::min(device.right, painted.left), bottom},
            {std::max(device.left, painted.right), top, device.right, bottom},
        };
        for (const owl::TRect& strip : strips) {
            if (!strip.IsEmpty()) InvalidateRect(strip, false);
        }
    }
}

bool PageWindow::IsRebuildNeeded() const {
    // Page contents answer for themselves; the display list's mark is not looked at while they are
    // set.
    if (m_contents) return m_contents->IsRebuildNeeded();
    const auto* list = m_displayList.get();
    return list && list->NeedsRebuild();
}

void PageWindow::DoPage(owl::TDC& dc) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("pagewindow.cpp") << " DoPage";
    owl::TWaitCursor wait;
    LayOutPage(dc);
    // The status line names the page shown, also when it was turned without the mouse.
    NotifyCursorLocation(m_context->GetMarkerTick(), m_context->GetMarkerPitch());
}

// Makes the objects from the lines the page layout already holds, so the caller must have put the
// right ones there, as TakeBuiltLines does. Unlike DoPage, it does not update the status line.
void PageWindow::DoLaidOutPage(owl::TDC& dc) {
    LayOutPage(dc, true);
}

void PageWindow::LayOutPage(owl::TDC& dc, bool linesLaidOut) {
    if (m_contents) {
        m_contents->LayOutPage(dc, m_context->GetPageCount());
        return;
    }
    auto* list = m_displayList.get();
    auto* lines = m_context->GetPageLayout();
    auto* table = m_context->GetBarLayoutTable();
    const auto song = m_context->GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    if (!list) return;
    const int page = m_context->GetPageCount();
    // Measuring the ink of every line is the dearest part of a rebuild: a page whose objects
    // only changed colour keeps its lines.
    const bool keepLines = linesLaidOut || (list->KeepsLines() && ShowsLinesOf(page));
    list->Flush();
    // Cleared ahead of the early returns below, so that a page without a song or staves just stays
    // empty and does not ask for a layout again at each paint.
    list->SetNeedsRebuild(false);
    // Deleting the selection or a track takes its objects off the page through the list.
    if (song) {
        if (auto* selection = song->GetSelectList()) selection->SetDisplayUpdater(list);
        if (auto* tracks = song->GetTrackList()) tracks->SetDisplayUpdater(list);
    }
    if (!lines || !table || !staves) return;
    if (!keepLines) {
        lines->Clear();
        table->SetPageBuilder(this);
        const auto blocks = staves->ComputeStaveBlocks();
        // No block means no stave to show: the lines stay cleared and the display list empty.
        if (blocks.blockCount < 1) return;
        // The start comes from the page table, where an entry not laid out yet reads as tick 0. A
        // later page therefore has to be reached by a walk over the table before it is laid out
        // here.
        ConstructRulers(dc, page, table->GetPageRange(page).startTick);
    }
    list->AddObjects(GetPageDisplayObjects(*m_context, MakeTextMeasurer(dc)));
}

bool PageWindow::ShowsLinesOf(int page) const {
    const auto* lines = m_context->GetPageLayout();
    auto* table = m_context->GetBarLayoutTable();
    const auto& built = m_builder.LastBuilt();
    if (!lines || !table || lines->GetLines().empty()) return false;
    // Lines built for another draw target were measured under another mapping, so the same page
    // number is not enough.
    if (built.page != page || built.target != m_context->GetDrawTarget()) return false;
    // Catches a page whose range has changed since its lines were built, for instance after an
    // edit on an earlier page.
    return lines->GetLines().front()->GetStartTick() == table->GetPageRange(page).startTick;
}

// Reduces the page layout to the lines the builder made last, dropping those that a walk left from
// other pages. It answers false, with the layout untouched, unless those lines belong to this
// page, this target and the page's present start tick.
bool PageWindow::TakeBuiltLines(int page) {
    auto* lines = m_context->GetPageLayout();
    const auto* table = m_context->GetBarLayoutTable();
    const auto& built = m_builder.LastBuilt();
    if (!lines || !table || built.lines.empty()) return false;
    if (built.page != page || built.target != m_context->GetDrawTarget()) return false;
    if (built.lines.front()->GetStartTick() != table->GetPageRange(page).startTick) return false;
    const auto& held = lines->GetLines();
    for (const auto& line : built.lines) {
        // A built line that the layout no longer holds means the layout has changed since, so the
        // set cannot be reused.
        if (std::find(held.begin(), held.end(), line) == held.end()) return false;
    }
    // A copy, because built refers to the builder's own record, and the lines must last while the
    // layout is emptied and filled again.
    const auto pageLines = built.lines;
    lines->Clear();
    for (const auto& line : pageLines) lines->AddRuler(line);
    return true;
}

// ---------------------------------------------------------------- layout

void PageWindow::ConstructRulers(owl::TDC& dc, int page, int startTick) {
    // Has the builder's questions about title sizes answered on this context. The caller must have
    // set its mapping first.
    MeasureOn measure(m_measureDc, dc);
    m_builder.ConstructRulers(page, startTick);
}

// The overload that the page table's walks call, with no context at hand. It lays the lines out on
// a client context with the current target's mapping.
void PageWindow::ConstructRulers(int page, int startTick) {
    owl::TClientDC dc(*this);
    SetWorld(dc);
    // Laid out on an empty list, as the paint lays a page out, so that the page shows the
    // lines as they are built here (a page turn builds its page on the way to it). The other
    // pages' lines stay, as a walk along the pages has always left them.
    auto* lines = m_context->GetPageLayout();
    RulerList::Lines others = lines ? lines->TakeLines() : RulerList::Lines{};
    ConstructRulers(dc, page, startTick);
    // Puts the other pages' lines back beside the new ones. TakeBuiltLines can later pick the new
    // ones out again.
    if (lines) lines->PutBack(std::move(others));
}

// Measures each stave in the list without asking whether it is shown. The result is in the
// context's logical units, and is 0 without a song or staves.
int PageWindow::MaxStaveTitleWidth(owl::TDC& dc) {
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    if (!staves) return 0;
    int widest = 0;
    for (const auto& stave : *staves) {
        if (stave)
            widest = std::max(widest,
                              static_cast<int>(MeasureText(dc, m_context->GetStaveTitleFont(), stave->GetName()).cx));
    }
    return widest;
}

TextMeasurer PageWindow::MakeTextMeasurer(owl::TDC& dc) {
    // The measurer keeps a reference to the context, so it must not be used after the context is
    // gone.
    return [this, &dc](const std::string& text) { return MeasureText(dc, m_context->GetStaveTitleFont(), text); };
}

int PageWindow::RebuildLineOfObject(const std::shared_ptr<Ruler>& line) {
    auto* list = m_displayList.get();
    // Without a line there is nothing to limit the work to, so the whole page is marked for a new
    // layout at the next paint. The 0 returned is then no end tick.
    if (!line) {
        if (list) list->SetNeedsRebuild(true);
        Invalidate(true);
        return 0;
    }
    const int oldEnd = line->GetEndTick();
    // The old objects leave the display list before the line is rebuilt and makes new ones;
    // otherwise both sets would stand on the page.
    if (list) list->RemoveObjectsOfRuler(line);
    const int newEnd = m_builder.ReconstructRuler(line, line->GetStartTick());
    owl::TClientDC dc(*this);
    SetWorld(dc);
    const TextMeasurer measurer = MakeTextMeasurer(dc);
    line->CreateDisplayObjects(measurer);
    if (auto* rulerWindow = m_context->GetRulerWindow()) rulerWindow->Invalidate(true);
    auto* lines = m_context->GetPageLayout();
    // The next line starts where this one ends. If the end moves from 1920 to 1440, the lines
    // after it are rebuilt too, each with its old objects removed and new ones made; an unchanged
    // end leaves them alone.
    if (newEnd != oldEnd && lines) {
        lines->RebuildFollowingLines(
            line, m_builder,
            [list](const std::shared_ptr<Ruler>& each) {
                if (list) list->RemoveObjectsOfRuler(each);
            },
            [&measurer](const std::shared_ptr<Ruler>& each) { each->CreateDisplayObjects(measurer); });
    }
    return newEnd;
}

// ---------------------------------------------------------------- the page as the model sees it

std::unique_ptr<owl::TDC> PageWindow::MakeClientDC() {
    auto dc = std::make_unique<owl::TClientDC>(*this);
    SetWorld(*dc);
    return dc;
}

int PageWindow::HandleHalfSize() const {
    // A small square marks an object while a note head is no bigger; once the zoom makes the
    // head bigger, a square that small would be lost inside it, so the handle grows into a
    // frame round the head.
    owl::TClientDC dc(const_cast<PageWindow&>(*this));
    // Worked out in page units and converted to pixels below, so it grows with the zoom, while
    // kSmallHandleHalf is the least it can be. The const is cast away because setting the screen
    // mapping also updates the scroller.
    int half = StaveSpacing() * 9 / 10;
    const_cast<PageWindow*>(this)->LogicalToDeviceLength(dc, half);
    return std::max(kSmallHandleHalf, half);
}

bool PageWindow::TextWidthTerms::operator==(const TextWidthTerms& other) const {
    // The font is compared byte by byte. A difference that does not show in the text merely costs
    // a refill of the cache.
    return zoom == other.zoom && paper == other.paper && target == other.target &&
           metafileMethod == other.metafileMethod && metafileMillimetres == other.metafileMillimetres &&
           std::memcmp(&font, &other.font, sizeof(font)) == 0;
}

std::optional<int> PageWindow::MusicTextWidth(const std::string& text) const {
    // What the client context's mapping (SetWorld) and the font are made of.
    const AppSettings& settings = PreferencesOf(m_context);
    const TextWidthTerms terms{m_context->GetZoom(),
                               PaperSize(),
                               m_context->GetDrawTarget(),
                               settings.metafileSizeMethod,
                               {settings.metafilePageWidthMM, settings.metafilePageHeightMM},
                               GetMusicFont()};
    // The cached widths share one set of terms: when zoom, paper, target, metafile size or font
    // changes, they are dropped together, as a width in logical units holds for one mapping and
    // font.
    if (!(terms == m_textWidthTerms)) {
        m_textWidths.clear();
        m_textWidthTerms = terms;
    }
    if (const auto found = m_textWidths.find(text); found != m_textWidths.end()) return found->second;
    const auto dc = const_cast<PageWindow*>(this)->MakeClientDC();
    const owl::TFont music(terms.font);
    // Declared last, so the old font is selected again before the music font is deleted and the
    // context released.
    const owl::TSelectGuard<HFONT> font(*dc, static_cast<HFONT>(music));
    const int width = dc->GetTextExtent(text).cx;
    m_textWidths.emplace(text, width);
    return width;
}

int PageWindow::DeviceToLogicalLength(int pixels) const {
    // A hit test asks this for every entry of the page; the answer changes only with the
    // zoom, the paper and the output.
    const LengthKey key{m_context->GetZoom(), PaperSize(), m_context->GetDrawTarget(), pixels};
    // Holds a single answer. The pixel count is part of the key, so asking for another length
    // replaces it.
    if (m_lengthCache && m_lengthCache->first == key) return m_lengthCache->second;
    // The screen mapping lives on a device context; a client one carries the page's zoom.
    owl::TClientDC dc(const_cast<PageWindow&>(*this));
    int length = pixels;
    const_cast<PageWindow*>(this)->DeviceToLogicalLength(dc, length);
    m_lengthCache = std::make_pair(key, length);
    return length;
}

std::shared_ptr<zt::IPageLine> PageWindow::GetCurrentLine() const {
    const auto* lines = m_context ? m_context->GetPageLayout() : nullptr;
    return lines ? lines->GetCurrentRuler() : nullptr;
}

zt::PageTickRange PageWindow::GetPageTickRange() const {
    const auto* table = m_context ? m_context->GetBarLayoutTable() : nullptr;
    // Without a table there is no range to give; otherwise it is that of the context's current
    // page, which reads as 0 to 0 until the page has been laid out.
    if (!table) return {};
    const auto entry = table->GetPageRange(m_context->GetPageCount());
    return {entry.startTick, entry.endTick};
}

void PageWindow::DrawXorRect(owl::TDC& dc, const owl::TPoint& from, const owl::TPoint& to) {
    DrawXorRect(dc, owl::TRect(from.x, from.y, to.x, to.y));
}

void PageWindow::DrawXorDottedLine(owl::TDC& dc, const owl::TPoint& from, const owl::TPoint& to) {
    DrawXorDottedLine(dc, owl::TRect(from.x, from.y, to.x, to.y));
}

std::shared_ptr<zt::IPageLine> PageWindow::FindLine(int tick) const {
    const auto* lines = m_context->GetPageLayout();
    return lines ? lines->FindRuler(tick) : nullptr;
}

int PageWindow::TickToX(int tick, int mode) const {
    const auto* lines = m_context->GetPageLayout();
    // With no page layout the answer is -1, which callers must not take for a place on the page;
    // GetLineTop does the same.
    return lines ? lines->TickToX(tick, mode) : -1;
}

int PageWindow::GetLineTop(int tick) const {
    const auto* lines = m_context->GetPageLayout();
    return lines ? lines->GetLineTop(tick) : -1;
}

zt::PagePosition PageWindow::GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>& stave) const {
    const auto* lines = m_context->GetPageLayout();
    if (!lines || !stave) return {};
    const auto position = lines->GetObjectPosition(tick, static_cast<short>(tone), *stave, true);
    return {position.x, position.y, position.valid};
}

std::shared_ptr<Stave> PageWindow::GetNextStaveOnLine(const Stave& stave) const {
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    return staves ? staves->GetNextStaveOnLine(Shared(stave)) : nullptr;
}

std::shared_ptr<Stave> PageWindow::GetPreviousVisibleStave(const Stave& stave) const {
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    return staves ? staves->GetPreviousVisibleStave(Shared(stave)) : nullptr;
}

int PageWindow::GetGapToPreviousStave(const Stave& stave) const {
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    return staves ? staves->GetGapToPreviousStave(Shared(stave)) : 0;
}

void PageWindow::MoveStaveToY(const std::shared_ptr<Stave>& stave, int y) {
    const auto song = m_context->GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    if (staves && stave) staves->MoveStaveToY(stave, y);
}

void PageWindow::ForEachDisplayItem(const std::function<void(const zt::IDisplayItem&)>& visit) const {
    if (const auto* list = m_displayList.get()) list->ForEach([&visit](const zt::IDisplayable& item) { visit(item); });
}

void PageWindow::RebuildPage() {
    if (auto* list = m_displayList.get()) list->SetNeedsRebuild(true);
    Invalidate(false);
}

void PageWindow::ShowObject(const std::shared_ptr<MusicObjectImpl>& object) {
    auto* list = m_displayList.get();
    if (!list || !object) return;
    // Objects are made only for something not yet on the page, so showing it twice does not add it
    // twice.
    if (!list->Shows(*object)) list->AddObjects(object->CreateDisplayObjects());
    list->ShowObjectOnDisplay(object);
}

void PageWindow::RebuildLineOfObject(const zt::IDisplayItem& item) {
    // An item that is not placed on the page, or whose line is not a Ruler, gives a null line, and
    // the other overload then rebuilds the whole page.
    const auto* placed = dynamic_cast<const zt::IDisplayable*>(&item);
    RebuildLineOfObject(placed ? std::dynamic_pointer_cast<Ruler>(placed->GetLineRuler()) : nullptr);
}

// ---------------------------------------------------------------- invalidation

void PageWindow::InvalidateRegion(int x, int y, int dx, int dy, int width, int height) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("pagewindow.cpp") << " InvalidateRegion";
    // The offset moves the box without changing its size: x 100, dx 5 and width 20 cover 105 to
    // 125.
    InvalidateLogicalRect(x + dx, y + dy, x + dx + width, y + dy + height);
}

void PageWindow::InvalidateLogicalRect(const owl::TRect& rect) {
    // A client context needs a window that exists; before that there is nothing on the screen to
    // repaint.
    if (!IsCreated()) return;
    owl::TClientDC dc(*this);
    SetWorld(dc);
    owl::TRect device = rect;
    dc.LPtoDP(device);
    // Smoothed glyph and line edges ink a pixel beyond the shape's exact box.
    InvalidateRect(device.Normalized().InflatedBy(kInkMargin, kInkMargin), false);
}

void PageWindow::InvalidateLogicalRect(int left, int top, int right, int bottom) {
    InvalidateLogicalRect(owl::TRect(left, top, right, bottom));
}

void PageWindow::InvalidateAround(owl::TDC& dc, int x, int y) {
    SetWorld(dc);
    owl::TPoint point(x, y);
    dc.LPtoDP(&point, 1);
    // The context is left in pixel mapping, so a caller that goes on drawing in page units has to
    // call SetWorld again.
    dc.SetMapMode(MM_TEXT);
    // Two pixels more than the handle itself: a half size of 3 repaints a square of 10 by 10
    // around the point.
    const int reach = HandleHalfSize() + 2;
    InvalidateRect(owl::TRect(point.x - reach, point.y - reach, point.x + reach, point.y + reach), false);
}

const char* BoolToString(bool value) {
    // Both answers are string literals, so the pointer stays valid and must not be freed.
    return value ? "true" : "false";
}
