#include "display/pagewindow.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "display/ipagecontents.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/pen.h"
#include "platform/kit/scroller.h"
#include "platform/kit/waitcursor.h"

namespace {

constexpr int kScreen = 1;
constexpr int kPrinter = 2;
constexpr int kMetafile = 4;

// Page units are 1/50 mm, 1270 to the inch: pixels = units x 2 x dpi / 2540.
double UnitsToPixels(int units, int dotsPerInch) { return units * 2.0 * dotsPerInch / 2540.0; }

int PageWindowRound(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

PageWindow::PageWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : owl::TWindow(parent, "PageWindow"), m_context(context), m_notifier(notifier) {
    Attr.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | WS_HSCROLL;
    Attr.X = 0;
    Attr.Y = 30;
    Attr.W = 470;
    Attr.H = 100;
    m_context->SetPageWindow(this);
    Scroller = std::make_unique<owl::TScroller>(this, 1, 1, 10, 10);
    Scroller->TrackMode = false;
    BuildMusicFonts();
    if (m_notifier) {
        // Staves and tracks changed: the page must be drawn again.
        for (int key : {0, 1})
            m_connections.push_back(m_notifier->ConnectEvent(key, [this] { Refresh(); }));
    }
}

PageWindow::~PageWindow() {
    for (auto& connection : m_connections)
        connection.disconnect();
    if (m_context->GetPageWindow() == this)
        m_context->SetPageWindow(nullptr);
    FreeRetiredFonts();
    for (HFONT* font : {&musicFont, &graceMusicFont}) {
        if (*font)
            DeleteObject(*font);
        *font = nullptr;
    }
}

void PageWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    // Only a window that exists keeps a background colour.
    SetBkgndColor(RGB(255, 255, 255));
    m_context->SetMusicTool(1);
    if (!m_notifier)
        return;
    m_connections.push_back(m_notifier->Subscribe("Context.TicksPerDivision", true, [this](const std::string&) { Refresh(); }));
    m_connections.push_back(m_notifier->Subscribe("Context.DivisionFactor", true, [this](const std::string&) { Refresh(); }));
    m_connections.push_back(m_notifier->Subscribe("File.New", true, [this](const std::string&) { m_context->SetMusicTool(1); }));
}

owl::TSize PageWindow::PaperSize() const {
    const auto* size = m_context->GetPageSize();
    return size ? size->GetPaperSize() : owl::TSize();
}

owl::TRect PageWindow::Margins() const {
    const auto* size = m_context->GetPageSize();
    return size ? size->GetMargins() : owl::TRect();
}

int PageWindow::StaveSpacing() const { return m_context->GetWidth(); }

// ---------------------------------------------------------------- mapping

void PageWindow::SetupDC(owl::TDC& dc) {
    dc.SetGraphicsMode(GM_ADVANCED);
    dc.SetMapMode(MM_ISOTROPIC);
    const owl::TSize paper = PaperSize();
    const double zoom = m_context->GetZoom();
    const double viewportX = UnitsToPixels(paper.cx, dc.GetDeviceCaps(LOGPIXELSX));
    const double viewportY = UnitsToPixels(paper.cy, dc.GetDeviceCaps(LOGPIXELSY));
    // The window extent goes first: an isotropic mapping fits the viewport to it.
    dc.SetWindowExt(owl::TSize(PageWindowRound(paper.cx / zoom), PageWindowRound(paper.cy / zoom)));
    dc.SetViewportExt(owl::TSize(PageWindowRound(viewportX), PageWindowRound(viewportY)));
    Scroller->SetUnits(1, 1);
    Scroller->SetRange(PageWindowRound(zoom * viewportX), PageWindowRound(zoom * viewportY));
    Scroller->XLine = 10;
    Scroller->YLine = 5;
    Scroller->TrackMode = true;
}

void PageWindow::SetWorld(owl::TDC& dc) {
    switch (m_context->GetDrawTarget()) {
    case kPrinter: {
        int horzRes = dc.GetDeviceCaps(HORZRES);
        int vertRes = dc.GetDeviceCaps(VERTRES);
        int horzSize = dc.GetDeviceCaps(HORZSIZE);
        int vertSize = dc.GetDeviceCaps(VERTSIZE);
        if (horzRes == 0) {
            horzRes = vertRes = 10000;
            horzSize = vertSize = 300;
        }
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(owl::TSize(horzSize * 50, vertSize * 50));
        dc.SetViewportExt(owl::TSize(horzRes, vertRes));
        break;
    }
    case kMetafile: {
        const AppSettings* settings = m_context->GetAppSettings();
        const int method = settings ? settings->metafileSizeMethod : 2;
        owl::TSize millimetres(settings ? settings->metafilePageWidthMM : 210,
                               settings ? settings->metafilePageHeightMM : 297);
        if (method & 2) {
            const owl::TSize paper = PaperSize();
            millimetres = owl::TSize(paper.cx / 50, paper.cy / 50);
        }
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(owl::TSize(millimetres.cx * 50, millimetres.cy * 50));
        break;
    }
    default:
        SetupDC(dc);
        dc.SetViewportOrg(owl::TPoint(-static_cast<int>(Scroller->XPos), -static_cast<int>(Scroller->YPos)));
        break;
    }
}

void PageWindow::DeviceToLogicalLength(owl::TDC& dc, int& length) {
    SetWorld(dc);
    owl::TPoint points[2] = {{0, 0}, {length, 0}};
    dc.DPtoLP(points, 2);
    length = points[1].x - points[0].x;
}

void PageWindow::LogicalToDeviceLength(owl::TDC& dc, int& length) {
    SetWorld(dc);
    owl::TPoint points[2] = {{0, 0}, {length, 0}};
    dc.LPtoDP(points, 2);
    length = points[1].x - points[0].x;
}

// ---------------------------------------------------------------- zoom

void PageWindow::ZoomPage() { ZoomToFit(false); }

void PageWindow::ZoomPageWidth() { ZoomToFit(true); }

void PageWindow::ZoomToFit(bool width) {
    owl::TClientDC dc(*this);
    const int dotsPerInch = dc.GetDeviceCaps(width ? LOGPIXELSX : LOGPIXELSY);
    const owl::TSize paper = PaperSize();
    const int paperUnits = width ? paper.cx : paper.cy;
    const double pagePixels = std::round(static_cast<double>(paperUnits * dotsPerInch) * 2 / 2540);
    const owl::TRect client = GetClientRect();
    m_context->SetZoom((width ? client.Width() : client.Height()) / pagePixels);
    Invalidate(true);
    Scroller->ScrollTo(0, 0);
}

void PageWindow::ZoomOut(int steps) { ZoomView((m_context->GetZoomStep() * steps) / 8); }

void PageWindow::ZoomIn(int steps) { ZoomView(-((m_context->GetZoomStep() * steps) / 8)); }

void PageWindow::ZoomView(int percent) {
    owl::TClientDC dc(*this);
    SetWorld(dc);
    owl::TRect view = GetClientRect();
    dc.DPtoLP(view);
    view = view.Normalized();
    const int dx = (view.Width() * percent) / 200;
    const int dy = (view.Height() * percent) / 200;
    ZoomToRect(dc, view.InflatedBy(dx, dy));
    Invalidate(true);
}

void PageWindow::ZoomToRect(owl::TDC& dc, owl::TRect rect) {
    rect = rect.Normalized();
    const int centreX = (rect.left + rect.right) / 2;
    const int centreY = (rect.top + rect.bottom) / 2;
    owl::TRect device = rect;
    dc.LPtoDP(device);
    device = device.Normalized();
    const owl::TRect client = GetClientRect();
    if (client.Width() <= 0 || client.Height() <= 0)
        return;
    const double fitted = std::max(static_cast<double>(device.Width()),
                                   static_cast<double>(device.Height()) * client.Width() / client.Height());
    // A point has no size to fit.
    if (fitted <= 0)
        return;
    const double oldZoom = m_context->GetZoom();
    const double newZoom = oldZoom * client.Width() / fitted;
    std::ostringstream line;
    line << std::setprecision(17) << "current zoom " << oldZoom << " new zoom " << newZoom << " client rect l "
         << client.left << " r " << client.right << " t " << client.top << " b " << client.bottom << " scrlr x "
         << Scroller->XPos << " y " << Scroller->YPos << " range x " << Scroller->XRange << " y " << Scroller->YRange;
    BOOST_LOG_TRIVIAL(debug) << "pagewindow.cpp " << __LINE__ << " ZoomToRect " << line.str();

    m_context->SetZoom(newZoom);
    SetupDC(dc);
    owl::TRect view = client;
    dc.DPtoLP(view);
    view = view.Normalized();
    int x = centreX - view.Width() / 2;
    int y = centreY - view.Height() / 2;
    LogicalToDeviceLength(dc, x);
    LogicalToDeviceLength(dc, y);
    Scroller->ScrollTo(x, y);
}

// ---------------------------------------------------------------- paint

void PageWindow::Refresh() { Invalidate(false); }

void PageWindow::Paint(owl::TDC& dc, bool /*erase*/, owl::TRect& invalid) {
    owl::TWaitCursor wait;
    if (m_notifier)
        m_notifier->Notify("PageWindow.Paint", "start");
    // The rectangle arrives in view pixels; the mapping below adds the scroll origin again.
    owl::TRect clip = invalid.OffsetBy(-static_cast<int>(Scroller->XPos), -static_cast<int>(Scroller->YPos));
    SetWorld(dc);
    dc.DPtoLP(clip);
    clip = clip.Normalized();

    if (m_contents)
        m_contents->KeepCurrentLine();
    bool rebuilt = false;
    if (m_contents && m_contents->IsRebuildNeeded()) {
        DoPage(dc);
        rebuilt = true;
    }

    const owl::TSize paper = PaperSize();
    const owl::TRect margins = Margins();
    {
        owl::TBrush marginBrush(m_context->GetMarginColor());
        owl::TBrush pageBrush(m_context->GetPageColor());
        owl::TPen nullPen(owl::TColor::Black, 0, PS_NULL);
        owl::TSelectGuard<HPEN> noPen(dc, static_cast<HPEN>(nullPen));
        owl::TSelectGuard<HBRUSH> brush(dc, static_cast<HBRUSH>(marginBrush));
        dc.Rectangle(0, 0, paper.cx, paper.cy);
        dc.SelectObject(static_cast<HBRUSH>(pageBrush));
        dc.Rectangle(margins.left, margins.top, paper.cx - margins.right, paper.cy - margins.bottom);
    }

    if (m_contents) {
        StartDraw(dc);
        m_contents->DrawPage(dc, clip);
        EndDraw(dc);
        if (!rebuilt)
            m_contents->RestoreCurrentLine();
    }
    if (m_notifier)
        m_notifier->Notify("PageWindow.Paint", "finish");
}

void PageWindow::DoPage(owl::TDC& dc) {
    BOOST_LOG_TRIVIAL(info) << "pagewindow.cpp " << __LINE__ << " DoPage";
    owl::TWaitCursor wait;
    if (m_contents)
        m_contents->LayOutPage(dc, m_context->GetPageCount());
}

// ---------------------------------------------------------------- invalidation

void PageWindow::InvalidateRegion(int x, int y, int dx, int dy, int width, int height) {
    BOOST_LOG_TRIVIAL(info) << "pagewindow.cpp " << __LINE__ << " InvalidateRegion";
    InvalidateLogicalRect(x + dx, y + dy, x + dx + width, y + dy + height);
}

void PageWindow::InvalidateLogicalRect(const owl::TRect& rect) {
    if (!IsCreated())
        return;
    owl::TClientDC dc(*this);
    SetWorld(dc);
    owl::TRect device = rect;
    dc.LPtoDP(device);
    InvalidateRect(device.Normalized(), false);
}

void PageWindow::InvalidateLogicalRect(int left, int top, int right, int bottom) {
    InvalidateLogicalRect(owl::TRect(left, top, right, bottom));
}

void PageWindow::InvalidateAround(owl::TDC& dc, int x, int y) {
    SetWorld(dc);
    owl::TPoint point(x, y);
    dc.LPtoDP(&point, 1);
    dc.SetMapMode(MM_TEXT);
    InvalidateRect(owl::TRect(point.x - 5, point.y - 5, point.x + 5, point.y + 5), false);
}

const char* BoolToString(bool value) { return value ? "true" : "false"; }
