#include "platform/gdi/dc.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/gdi/color_p.h"
#include "platform/gdi/devicecontext_p.h"
#include "platform/gdi/fontmapping_p.h"
#include "platform/gdi/ink_p.h"

namespace owl {

namespace {

using gdi::DcState;
using gdi::ToQColor;

// ---------------------------------------------------------------- device size and mapping

int DeviceWidth(const HDC__& dc) {
    if (dc.caps.horzRes >= 0) return dc.caps.horzRes;
    return dc.image ? dc.image->width() : 0;
}

int DeviceHeight(const HDC__& dc) {
    if (dc.caps.vertRes >= 0) return dc.caps.vertRes;
    return dc.image ? dc.image->height() : 0;
}

// The device, or the part of it that a paint may draw on.
QRegion DeviceBounds(const HDC__& dc) {
    const QRegion bounds(0, 0, DeviceWidth(dc), DeviceHeight(dc));
    return dc.visible ? bounds.intersected(*dc.visible) : bounds;
}

// What drawing reaches: the selected clip region inside the paint's part, else the device.
QRegion VisibleRegion(const HDC__& dc) {
    const auto& clip = dc.state.clip;
    if (!clip) return DeviceBounds(dc);
    return dc.visible ? clip->intersected(*dc.visible) : *clip;
}

int Millimetres(int pixels, int dpi) {
    return dpi > 0 ? static_cast<int>(std::lround(pixels * 25.4 / dpi)) : 0;
}

double ScaleX(const DcState& s) {
    if (s.mapMode == MM_TEXT || s.windowExt.cx == 0) return 1.0;
    return static_cast<double>(s.viewportExt.cx) / s.windowExt.cx;
}

double ScaleY(const DcState& s) {
    if (s.mapMode == MM_TEXT || s.windowExt.cy == 0) return 1.0;
    return static_cast<double>(s.viewportExt.cy) / s.windowExt.cy;
}

QPointF ToDeviceF(const DcState& s, double x, double y) {
    return {(x - s.windowOrg.x) * ScaleX(s) + s.viewportOrg.x, (y - s.windowOrg.y) * ScaleY(s) + s.viewportOrg.y};
}

// Rounds to the nearest whole unit (halves away from zero), kept well inside the int range so
// that a wild coordinate cannot overflow.
int RoundToUnit(double value) {
    constexpr double kLimit = 1 << 30;
    return static_cast<int>(std::lround(std::clamp(value, -kLimit, kLimit)));
}

QPoint ToDevice(const DcState& s, int x, int y) {
    const QPointF p = ToDeviceF(s, x, y);
    return {RoundToUnit(p.x()), RoundToUnit(p.y())};
}

QPointF ToLogicalF(const DcState& s, int x, int y) {
    const double sx = ScaleX(s);
    const double sy = ScaleY(s);
    return {sx != 0 ? (x - s.viewportOrg.x) / sx + s.windowOrg.x : s.windowOrg.x,
            sy != 0 ? (y - s.viewportOrg.y) / sy + s.windowOrg.y : s.windowOrg.y};
}

TPoint ToLogical(const DcState& s, int x, int y) {
    const QPointF p = ToLogicalF(s, x, y);
    return {RoundToUnit(p.x()), RoundToUnit(p.y())};
}

// The device rectangle of a logical one, normalised; right and bottom stay outside.
QRect ToDeviceRect(const DcState& s, int left, int top, int right, int bottom) {
    const QPoint a = ToDevice(s, left, top);
    const QPoint b = ToDevice(s, right, bottom);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

// Keeps one logical unit the same physical size on both axes by shrinking the larger
// viewport extent, as an isotropic mapping does.
void FixIsotropic(HDC__& dc) {
    auto& s = dc.state;
    if (s.mapMode != MM_ISOTROPIC || s.windowExt.cx == 0 || s.windowExt.cy == 0) return;
    const double dpiRatio = static_cast<double>(std::max(dc.caps.logPixelsY, 1)) / std::max(dc.caps.logPixelsX, 1);
    const double rx = std::abs(static_cast<double>(s.viewportExt.cx) / s.windowExt.cx);
    const double ry = std::abs(static_cast<double>(s.viewportExt.cy) / s.windowExt.cy) / dpiRatio;
    auto sign = [](int v) { return v < 0 ? -1 : 1; };
    if (rx < ry)
        s.viewportExt.cy =
            sign(s.viewportExt.cy) * static_cast<int>(std::lround(std::abs(s.windowExt.cy) * rx * dpiRatio));
    else if (ry < rx)
        s.viewportExt.cx = sign(s.viewportExt.cx) * static_cast<int>(std::lround(std::abs(s.windowExt.cx) * ry));
}

// ---------------------------------------------------------------- painting

// A painter on the context's device for one drawing call, set to device units, the clip
// region and no antialiasing (shapes sit on whole pixels, and raster operations need it).
class Painter {
public:
    explicit Painter(HDC__& dc) {
        QPainter* held = dc.painter ? dc.painter : (dc.image ? gdi::HeldPainterOn(dc.image.get()) : nullptr);
        if (held) {
            m_painter = held;
            m_painter->save();
            m_persistent = true;
        } else if (dc.image && !dc.image->isNull()) {
            if (!m_local.begin(dc.image.get())) return;
            m_painter = &m_local;
        } else {
            return;
        }
        m_base = m_painter->worldTransform();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        if (dc.state.clip || dc.visible)
            m_painter->setClipRegion(VisibleRegion(dc));
        else
            m_painter->setClipping(false);
    }
    ~Painter() {
        if (m_persistent)
            m_painter->restore();
        else if (m_painter)
            m_local.end();
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    explicit operator bool() const { return m_painter != nullptr; }
    QPainter* operator->() { return m_painter; }
    QPainter& operator*() { return *m_painter; }
    // A transform from a local frame to device units (on top of a document painter's own).
    void SetTransform(const QTransform& transform) { m_painter->setWorldTransform(transform * m_base); }
    // Whether device units are the picture's pixels (no document painter's own transform).
    bool OnDevicePixels() const { return m_base.isIdentity(); }

private:
    QPainter m_local;
    QPainter* m_painter = nullptr;
    QTransform m_base;
    bool m_persistent = false;
};

// How the raster operation combines the pen or brush colour with the device; false when
// nothing is to be drawn.
bool ApplyRop(QPainter* painter, int rop, QColor& colour) {
    using M = QPainter::CompositionMode;
    M mode = M::CompositionMode_SourceOver;
    switch (rop) {
    case R2_NOP:
        return false;
    case R2_BLACK:
        colour = Qt::black;
        break;
    case R2_WHITE:
        colour = Qt::white;
        break;
    case R2_NOTMERGEPEN:
        mode = M::RasterOp_NotSourceAndNotDestination;
        break;
    case R2_MASKNOTPEN:
        mode = M::RasterOp_NotSourceAndDestination;
        break;
    case R2_NOTCOPYPEN:
        mode = M::RasterOp_NotSource;
        break;
    case R2_MASKPENNOT:
        mode = M::RasterOp_SourceAndNotDestination;
        break;
    case R2_NOT:
        mode = M::RasterOp_NotDestination;
        break;
    case R2_XORPEN:
        mode = M::RasterOp_SourceXorDestination;
        break;
    case R2_NOTMASKPEN:
        mode = M::RasterOp_NotSourceOrNotDestination;
        break;
    case R2_MASKPEN:
        mode = M::RasterOp_SourceAndDestination;
        break;
    case R2_NOTXORPEN:
        mode = M::RasterOp_NotSourceXorDestination;
        break;
    case R2_MERGENOTPEN:
        mode = M::RasterOp_NotSourceOrDestination;
        break;
    case R2_MERGEPENNOT:
        mode = M::RasterOp_SourceOrNotDestination;
        break;
    case R2_MERGEPEN:
        mode = M::RasterOp_SourceOrDestination;
        break;
    default:
        break;
    }
    painter->setCompositionMode(mode);
    return true;
}

// The device width of the selected pen; 0 stands for the one-pixel pen.
int DevicePenWidth(const DcState& s) {
    if (s.penData.width <= 0) return 0;
    const int width = static_cast<int>(std::lround(s.penData.width * std::abs(ScaleX(s))));
    return width <= 1 ? 0 : width;
}

bool HasPen(const DcState& s) {
    return s.penData.style != PS_NULL;
}
bool HasBrush(const DcState& s) {
    return s.brushData.style != BS_NULL;
}

QPen MakePen(const DcState& s, const QColor& colour) {
    const int width = DevicePenWidth(s);
    QPen pen(colour);
    if (width == 0) {
        // One pixel; a flat cap leaves the end point out, so joined lines meet once.
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        switch (s.penData.style) {
        case PS_DASH:
            pen.setDashPattern({18, 6});
            break;
        case PS_DOT:
            pen.setDashPattern({3, 3});
            break;
        case PS_DASHDOT:
            pen.setDashPattern({9, 6, 3, 6});
            break;
        case PS_DASHDOTDOT:
            pen.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
        default:
            break;
        }
        return pen;
    }
    // Wide pens draw solid, with round ends and joins.
    pen.setWidth(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Reports what a drawing call may have changed: to the window that shows the picture, and to
// the bounds while they accumulate.
void Notify(HDC__& dc, const QRect& rect) {
    if (rect.isEmpty()) return;
    if (dc.accumulateBounds) dc.bounds |= rect;
    if (dc.changed) dc.changed(rect);
}

// ---------------------------------------------------------------- ink recording

owl::TInkMark MarkOfBox(owl::TInkMark::Shape shape, const QRectF& box, COLORREF colour, int rop) {
    owl::TInkMark mark;
    mark.shape = shape;
    mark.left = box.left();
    mark.top = box.top();
    mark.right = box.right();
    mark.bottom = box.bottom();
    mark.colour = colour;
    mark.plain = rop == R2_COPYPEN;
    return mark;
}

double RecordedPenWidth(const DcState& s) {
    return std::max(1, DevicePenWidth(s));
}

// A line or an outline of device points, stroked with the pen.
void RecordStroke(HDC__& dc, owl::TInkMark::Shape shape, const QPolygon& points) {
    const auto& s = dc.state;
    if (!dc.inkMarks || !HasPen(s) || points.isEmpty()) return;
    const double half = RecordedPenWidth(s) / 2;
    const QRectF box = QRectF(points.boundingRect()).adjusted(-half, -half, half, half);
    owl::TInkMark mark = MarkOfBox(shape, box, s.penData.color, s.rop2);
    mark.penWidth = RecordedPenWidth(s);
    for (const QPoint& point : points) mark.points.push_back({double(point.x()), double(point.y())});
    dc.inkMarks->push_back(std::move(mark));
}

// A closed shape, filled with the brush or framed with the pen: one mark in the colour that
// shows (the frame's where there is one).
void RecordShape(HDC__& dc, owl::TInkMark::Shape shape, const QPolygon& points) {
    const auto& s = dc.state;
    if (!dc.inkMarks || points.isEmpty()) return;
    if (HasPen(s)) {
        RecordStroke(dc, shape, points);
        return;
    }
    if (!HasBrush(s)) return;
    owl::TInkMark mark = MarkOfBox(shape, QRectF(points.boundingRect()), s.brushData.color, s.rop2);
    for (const QPoint& point : points) mark.points.push_back({double(point.x()), double(point.y())});
    dc.inkMarks->push_back(std::move(mark));
}

void RecordFill(HDC__& dc, const QRect& box, COLORREF colour, int rop) {
    if (!dc.inkMarks || box.isEmpty()) return;
    dc.inkMarks->push_back(MarkOfBox(owl::TInkMark::Shape::Box, QRectF(box), colour, rop));
}

int Margin(const DcState& s) {
    return DevicePenWidth(s) / 2 + 1;
}

// Strokes a path of device points with the pen, under the raster operation.
void StrokeWith(HDC__& dc, const std::function<void(QPainter*)>& draw, const QRect& bounds) {
    const auto& s = dc.state;
    if (!HasPen(s)) return;
    Painter painter(dc);
    if (!painter) return;
    QColor colour = ToQColor(s.penData.color);
    if (!ApplyRop(painter.operator->(), s.rop2, colour)) return;
    if (s.bkMode == OPAQUE && s.penData.style != PS_SOLID && s.penData.style != PS_INSIDEFRAME &&
        DevicePenWidth(s) == 0 && s.rop2 == R2_COPYPEN) {
        // Gaps of a styled pen take the background colour on an opaque background.
        QPen background(ToQColor(s.bkColor));
        background.setWidth(0);
        background.setCapStyle(Qt::FlatCap);
        painter->setPen(background);
        painter->setBrush(Qt::NoBrush);
        draw(painter.operator->());
    }
    painter->setPen(MakePen(s, colour));
    painter->setBrush(Qt::NoBrush);
    draw(painter.operator->());
    Notify(dc, bounds.adjusted(-Margin(s), -Margin(s), Margin(s), Margin(s)));
}

void FillWith(HDC__& dc, COLORREF colourRef, int rop, const std::function<void(QPainter*)>& draw, const QRect& bounds) {
    Painter painter(dc);
    if (!painter) return;
    QColor colour = ToQColor(colourRef);
    if (!ApplyRop(painter.operator->(), rop, colour)) return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    draw(painter.operator->());
    Notify(dc, bounds);
}

QRect BoundsOf(const QPolygon& polygon) {
    return polygon.boundingRect();
}

QPolygon ToDevicePolygon(const DcState& s, const TPoint* points, int count) {
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << ToDevice(s, points[i].x, points[i].y);
    return polygon;
}

// ---------------------------------------------------------------- text

struct TextLayout {
    std::shared_ptr<const gdi::ShapedText> shaped;
    QFont font;
    QString text;
    std::vector<double> advances;  // logical units, one per character
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

TextLayout LayOut(const DcState& s, const char* text, int length, const int* dx) {
    TextLayout layout;
    layout.shaped = gdi::ShapeText(s.fontData, text, length);
    const auto& shaped = *layout.shaped;
    layout.font = shaped.resolved->font;
    layout.text = shaped.text;
    const QFontMetricsF& metrics = shaped.resolved->metrics;
    layout.ascent = metrics.ascent();
    layout.descent = metrics.descent();
    layout.advances = shaped.advances;
    layout.width = shaped.width;
    if (!dx && s.justifyBreaks <= 0) return layout;
    const bool symbol = gdi::IsSymbolFont(s.fontData);
    const QChar breakChar = symbol ? QChar(char16_t(0xF020)) : QChar(u' ');
    int breaksSeen = 0;
    layout.width = 0;
    for (qsizetype i = 0; i < layout.text.size(); ++i) {
        double advance = (dx && i < length) ? dx[i] : layout.advances[i];
        if (s.justifyBreaks > 0 && layout.text.at(i) == breakChar) {
            // The extra space goes to the break characters, the remainder to the first ones.
            advance += s.justifyExtra / s.justifyBreaks + (breaksSeen < s.justifyExtra % s.justifyBreaks ? 1 : 0);
            ++breaksSeen;
        }
        layout.advances[i] = advance;
        layout.width += advance;
    }
    return layout;
}

int TextLength(const char* text, int length) {
    if (!text) return 0;
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

}  // namespace

// ---------------------------------------------------------------- TDC

TDC::TDC(HDC handle) : m_handle(handle) {}

TDC::TDC(gdi::DcPtr owned) : m_owned(std::move(owned)), m_handle(m_owned.get()) {}

TDC::~TDC() {
    RestoreObjects();
}

HGDIOBJ TDC::SelectAny(HGDIOBJ object) {
    if (!m_handle) return nullptr;
    const auto data = gdi::Lookup(object);
    auto& s = m_handle->state;
    if (const auto* pen = gdi::As<gdi::PenData>(data)) {
        HGDIOBJ previous = gdi::ToObject(s.pen);
        s.pen = gdi::FromObject<HPEN>(object);
        s.penData = *pen;
        return previous;
    }
    if (const auto* brush = gdi::As<gdi::BrushData>(data)) {
        HGDIOBJ previous = gdi::ToObject(s.brush);
        s.brush = gdi::FromObject<HBRUSH>(object);
        s.brushData = *brush;
        return previous;
    }
    if (const auto* font = gdi::As<gdi::FontData>(data)) {
        HGDIOBJ previous = gdi::ToObject(s.font);
        s.font = gdi::FromObject<HFONT>(object);
        s.fontData = font->description;
        return previous;
    }
    return nullptr;
}

void TDC::SelectObject(const TPen& pen) {
    SelectObject(static_cast<HPEN>(pen));
}
void TDC::SelectObject(const TBrush& brush) {
    SelectObject(static_cast<HBRUSH>(brush));
}
void TDC::SelectObject(const TFont& font) {
    SelectObject(static_cast<HFONT>(font));
}

namespace {

// Selects an object when it is of the kind Data; the first object replaced is kept in
// original for the Restore calls.
template <class Data, class Handle, class Select>
Handle SelectOfKind(Handle object, Handle& original, Select select) {
    if (!gdi::As<Data>(gdi::Lookup(gdi::ToObject(object)))) return nullptr;
    const auto previous = gdi::FromObject<Handle>(select(gdi::ToObject(object)));
    if (!original) original = previous;
    return previous;
}

}  // namespace

HPEN TDC::SelectObject(HPEN pen) {
    return SelectOfKind<gdi::PenData>(pen, m_originalPen, [this](HGDIOBJ o) { return SelectAny(o); });
}

HBRUSH TDC::SelectObject(HBRUSH brush) {
    return SelectOfKind<gdi::BrushData>(brush, m_originalBrush, [this](HGDIOBJ o) { return SelectAny(o); });
}

HFONT TDC::SelectObject(HFONT font) {
    return SelectOfKind<gdi::FontData>(font, m_originalFont, [this](HGDIOBJ o) { return SelectAny(o); });
}

void TDC::SelectStockObject(int index) {
    HGDIOBJ object = GetStockObject(index);
    const auto data = gdi::Lookup(object);
    if (gdi::As<gdi::PenData>(data))
        SelectObject(gdi::FromObject<HPEN>(object));
    else if (gdi::As<gdi::BrushData>(data))
        SelectObject(gdi::FromObject<HBRUSH>(object));
    else if (gdi::As<gdi::FontData>(data))
        SelectObject(gdi::FromObject<HFONT>(object));
}

// An original that was deleted meanwhile cannot come back; the copy selected stays.
void TDC::RestorePen() {
    if (m_originalPen) SelectAny(gdi::ToObject(std::exchange(m_originalPen, nullptr)));
}

void TDC::RestoreBrush() {
    if (m_originalBrush) SelectAny(gdi::ToObject(std::exchange(m_originalBrush, nullptr)));
}

void TDC::RestoreFont() {
    if (m_originalFont) SelectAny(gdi::ToObject(std::exchange(m_originalFont, nullptr)));
}

void TDC::RestoreObjects() {
    RestorePen();
    RestoreBrush();
    RestoreFont();
}

HPEN TDC::GetCurrentPen() const {
    return m_handle ? m_handle->state.pen : nullptr;
}
HBRUSH TDC::GetCurrentBrush() const {
    return m_handle ? m_handle->state.brush : nullptr;
}
HFONT TDC::GetCurrentFont() const {
    return m_handle ? m_handle->state.font : nullptr;
}

int TDC::SaveDC() {
    if (!m_handle) return 0;
    m_handle->saved.push_back(m_handle->state);
    return static_cast<int>(m_handle->saved.size());
}

bool TDC::RestoreDC(int savedIndex) {
    if (!m_handle || savedIndex == 0) return false;
    auto& saved = m_handle->saved;
    const long index = savedIndex < 0 ? static_cast<long>(saved.size()) + savedIndex : savedIndex - 1;
    if (index < 0 || index >= static_cast<long>(saved.size())) return false;
    m_handle->state = saved[index];
    saved.resize(index);
    return true;
}

int TDC::GetDeviceCaps(int index) const {
    if (!m_handle) return 0;
    const auto& dc = *m_handle;
    const auto& caps = dc.caps;
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return caps.technology;
    case HORZSIZE:
        return caps.horzSize >= 0 ? caps.horzSize : Millimetres(DeviceWidth(dc), caps.logPixelsX);
    case VERTSIZE:
        return caps.vertSize >= 0 ? caps.vertSize : Millimetres(DeviceHeight(dc), caps.logPixelsY);
    case HORZRES:
        return DeviceWidth(dc);
    case VERTRES:
        return DeviceHeight(dc);
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case ASPECTX:
        return 36;
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
        return caps.logPixelsX;
    case LOGPIXELSY:
        return caps.logPixelsY;
    case PHYSICALWIDTH:
        return caps.physicalWidth >= 0 ? caps.physicalWidth : DeviceWidth(dc);
    case PHYSICALHEIGHT:
        return caps.physicalHeight >= 0 ? caps.physicalHeight : DeviceHeight(dc);
    case PHYSICALOFFSETX:
        return caps.physicalOffsetX;
    case PHYSICALOFFSETY:
        return caps.physicalOffsetY;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- mapping

int TDC::SetMapMode(int mode) {
    if (!m_handle || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    auto& s = m_handle->state;
    const int previous = s.mapMode;
    s.mapMode = mode;
    const int horzSize = GetDeviceCaps(HORZSIZE);
    const int vertSize = GetDeviceCaps(VERTSIZE);
    const TSize device(GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    auto metric = [&](double unitsPerMm) {
        s.windowExt = TSize(static_cast<int>(std::lround(horzSize * unitsPerMm)),
                            static_cast<int>(std::lround(vertSize * unitsPerMm)));
        s.viewportExt = TSize(device.cx, -device.cy);
    };
    // A picture (a metafile) is played back into its frame, so a scalable mapping on it starts
    // by mapping the frame onto itself: a window extent alone then spans the whole frame.
    auto StartScalable = [&](auto& metricExtents) {
        if (m_handle->caps.technology == DT_METAFILE)
            s.windowExt = s.viewportExt = device;
        else
            metricExtents(10);
    };
    switch (mode) {
    case MM_TEXT:
        s.windowExt = s.viewportExt = TSize(1, 1);
        break;
    case MM_LOMETRIC:
        metric(10);
        break;
    case MM_HIMETRIC:
        metric(100);
        break;
    case MM_LOENGLISH:
        metric(100 / 25.4);
        break;
    case MM_HIENGLISH:
        metric(1000 / 25.4);
        break;
    case MM_TWIPS:
        metric(1440 / 25.4);
        break;
    case MM_ISOTROPIC:
        // Starts from the metric extents, as an isotropic mapping does, until the caller sets its own.
        if (previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) StartScalable(metric);
        FixIsotropic(*m_handle);
        break;
    case MM_ANISOTROPIC:
        // Keeps the current extents, except that a picture starts with its whole frame.
        if (previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC && m_handle->caps.technology == DT_METAFILE)
            StartScalable(metric);
        break;
    default:
        break;
    }
    if (s.windowExt.cx == 0 || s.windowExt.cy == 0 || s.viewportExt.cx == 0 || s.viewportExt.cy == 0)
        s.windowExt = s.viewportExt = TSize(1, 1);
    return previous;
}

int TDC::GetMapMode() const {
    return m_handle ? m_handle->state.mapMode : 0;
}

int TDC::SetGraphicsMode(int mode) {
    if (!m_handle || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
    return std::exchange(m_handle->state.graphicsMode, mode);
}

namespace {

// Sets one origin of the mapping; the old one goes to old when asked for.
bool SetOrigin(HDC__* dc, TPoint DcState::*origin, const TPoint& value, TPoint* old) {
    if (!dc) return false;
    if (old) *old = dc->state.*origin;
    dc->state.*origin = value;
    return true;
}

// Extents only change in the two scalable modes; a zero extent is refused.
bool SetExtent(HDC__* dc, TSize DcState::*extent, const TSize& value, TSize* old) {
    if (!dc) return false;
    auto& s = dc->state;
    if (old) *old = s.*extent;
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return true;
    if (value.cx == 0 || value.cy == 0) return false;
    s.*extent = value;
    FixIsotropic(*dc);
    return true;
}

}  // namespace

bool TDC::SetWindowOrg(const TPoint& origin, TPoint* oldOrigin) {
    return SetOrigin(m_handle, &DcState::windowOrg, origin, oldOrigin);
}

bool TDC::SetViewportOrg(const TPoint& origin, TPoint* oldOrigin) {
    return SetOrigin(m_handle, &DcState::viewportOrg, origin, oldOrigin);
}

bool TDC::SetWindowExt(const TSize& extent, TSize* oldExtent) {
    return SetExtent(m_handle, &DcState::windowExt, extent, oldExtent);
}

bool TDC::SetViewportExt(const TSize& extent, TSize* oldExtent) {
    return SetExtent(m_handle, &DcState::viewportExt, extent, oldExtent);
}

TPoint TDC::GetWindowOrg() const {
    return m_handle ? m_handle->state.windowOrg : TPoint();
}
TPoint TDC::GetViewportOrg() const {
    return m_handle ? m_handle->state.viewportOrg : TPoint();
}
TSize TDC::GetWindowExt() const {
    return m_handle ? m_handle->state.windowExt : TSize();
}
TSize TDC::GetViewportExt() const {
    return m_handle ? m_handle->state.viewportExt : TSize();
}

bool TDC::LPtoDP(TPoint* points, int count) const {
    if (!m_handle || !points || count < 0) return false;
    for (int i = 0; i < count; ++i) {
        const QPoint p = ToDevice(m_handle->state, points[i].x, points[i].y);
        points[i] = TPoint(p.x(), p.y());
    }
    return true;
}

bool TDC::DPtoLP(TPoint* points, int count) const {
    if (!m_handle || !points || count < 0) return false;
    for (int i = 0; i < count; ++i) points[i] = ToLogical(m_handle->state, points[i].x, points[i].y);
    return true;
}

bool TDC::LPtoDP(TRect& rect) const {
    TPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    if (!LPtoDP(corners, 2)) return false;
    rect = TRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    return true;
}

bool TDC::DPtoLP(TRect& rect) const {
    TPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    if (!DPtoLP(corners, 2)) return false;
    rect = TRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    return true;
}

// ---------------------------------------------------------------- modes and colours

int TDC::SetROP2(int mode) {
    if (!m_handle || mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(m_handle->state.rop2, mode);
}

int TDC::GetROP2() const {
    return m_handle ? m_handle->state.rop2 : 0;
}

int TDC::SetBkMode(int mode) {
    if (!m_handle || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return std::exchange(m_handle->state.bkMode, mode);
}

int TDC::GetBkMode() const {
    return m_handle ? m_handle->state.bkMode : 0;
}

TColor TDC::SetBkColor(const TColor& color) {
    if (!m_handle) return TColor();
    return std::exchange(m_handle->state.bkColor, static_cast<COLORREF>(color));
}

TColor TDC::GetBkColor() const {
    return m_handle ? TColor(m_handle->state.bkColor) : TColor();
}

TColor TDC::SetTextColor(const TColor& color) {
    if (!m_handle) return TColor();
    return std::exchange(m_handle->state.textColor, static_cast<COLORREF>(color));
}

TColor TDC::GetTextColor() const {
    return m_handle ? TColor(m_handle->state.textColor) : TColor();
}

UINT TDC::SetTextAlign(UINT flags) {
    if (!m_handle) return GDI_ERROR;
    return std::exchange(m_handle->state.textAlign, flags);
}

UINT TDC::GetTextAlign() const {
    return m_handle ? m_handle->state.textAlign : GDI_ERROR;
}

bool TDC::SetTextJustification(int extra, int breakCount) {
    if (!m_handle) return false;
    m_handle->state.justifyExtra = breakCount > 0 ? extra : 0;
    m_handle->state.justifyBreaks = std::max(breakCount, 0);
    return true;
}

// ---------------------------------------------------------------- clipping

namespace {

int KindOf(const QRegion& region) {
    if (region.isEmpty()) return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // namespace

int TDC::SelectClipRgn(const TRegion& region) {
    return SelectClipRgn(static_cast<HRGN>(region));
}

int TDC::SelectClipRgn(HRGN region) {
    if (!m_handle) return RGN_ERROR;
    if (!region) {
        m_handle->state.clip.reset();
        return SIMPLEREGION;
    }
    const auto* data = gdi::As<gdi::RegionData>(gdi::Lookup(gdi::ToObject(region)));
    if (!data) return RGN_ERROR;
    m_handle->state.clip = data->region;
    return KindOf(data->region);
}

int TDC::IntersectClipRect(const TRect& rect) {
    if (!m_handle) return RGN_ERROR;
    auto& s = m_handle->state;
    const QRect device = ToDeviceRect(s, rect.left, rect.top, rect.right, rect.bottom);
    s.clip = (s.clip ? *s.clip : DeviceBounds(*m_handle)).intersected(device);
    return KindOf(*s.clip);
}

int TDC::GetClipBox(TRect& rect) const {
    if (!m_handle) return RGN_ERROR;
    const QRegion visible = VisibleRegion(*m_handle);
    const QRect box = visible.boundingRect();
    rect = TRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    DPtoLP(rect);
    rect = rect.Normalized();
    return KindOf(visible);
}

bool TDC::PtVisible(const TPoint& point) const {
    if (!m_handle) return false;
    const auto& s = m_handle->state;
    const QPoint p = ToDevice(s, point.x, point.y);
    return VisibleRegion(*m_handle).contains(p);
}

bool TDC::RectVisible(const TRect& rect) const {
    if (!m_handle) return false;
    const auto& s = m_handle->state;
    const QRect device = ToDeviceRect(s, rect.left, rect.top, rect.right, rect.bottom);
    return VisibleRegion(*m_handle).intersects(device);
}

UINT TDC::SetBoundsRect(UINT flags) {
    if (!m_handle) return 0;
    auto& dc = *m_handle;
    const UINT before = (dc.accumulateBounds ? DCB_ENABLE : DCB_DISABLE) | (dc.bounds.isEmpty() ? DCB_RESET : DCB_SET);
    if (flags & DCB_RESET) dc.bounds = QRect();
    if (flags & DCB_ENABLE) dc.accumulateBounds = true;
    if (flags & DCB_DISABLE) dc.accumulateBounds = false;
    return before;
}

UINT TDC::GetBoundsRect(TRect& rect, UINT flags) {
    rect = TRect();
    if (!m_handle) return 0;
    auto& dc = *m_handle;
    if (dc.bounds.isEmpty()) return DCB_RESET;
    // Rounded outwards, so that the rectangle mapped back covers every pixel of the bounds.
    const QRect& device = dc.bounds;
    const QPointF a = ToLogicalF(dc.state, device.left(), device.top());
    const QPointF b = ToLogicalF(dc.state, device.left() + device.width(), device.top() + device.height());
    rect = TRect(
        static_cast<int>(std::floor(std::min(a.x(), b.x()))), static_cast<int>(std::floor(std::min(a.y(), b.y()))),
        static_cast<int>(std::ceil(std::max(a.x(), b.x()))), static_cast<int>(std::ceil(std::max(a.y(), b.y()))));
    if (flags & DCB_RESET) dc.bounds = QRect();
    return DCB_SET;
}

// ---------------------------------------------------------------- text

namespace {

// The box that the text's glyphs ink, in the text's local frame, with a pixel to spare.
QRectF InkBounds(const TextLayout& layout, double left, double baseline, bool evenlySpaced) {
    QRectF bounds;
    if (evenlySpaced) {
        bounds = layout.shaped->ink.translated(left, baseline);
    } else {
        const QFontMetricsF& metrics = layout.shaped->resolved->metrics;
        double pen = left;
        for (qsizetype i = 0; i < layout.text.size(); ++i) {
            bounds |= metrics.boundingRect(layout.text.at(i)).translated(pen, baseline);
            pen += layout.advances[i];
        }
    }
    return bounds.adjusted(-1, -1, 1, 1);
}

// The box of the glyphs' outlines alone, in the text's local frame, glyph by glyph (a
// string's bounding rectangle is at least a line high).
QRectF TightInk(const TextLayout& layout, double left, double baseline) {
    const QFontMetricsF& metrics = layout.shaped->resolved->metrics;
    QRectF bounds;
    double pen = left;
    for (qsizetype i = 0; i < layout.text.size(); ++i) {
        const QRectF glyph = metrics.boundingRect(layout.text.at(i));
        if (!glyph.isEmpty()) bounds |= glyph.translated(pen, baseline);
        if (static_cast<std::size_t>(i) < layout.advances.size()) pen += layout.advances[static_cast<std::size_t>(i)];
    }
    return bounds;
}

// Draws a symbol as ink (see ink_p.h) on a raster device; other devices blend nothing and
// take it as drawn.
void DrawAsInk(QPainter& painter, const QRegion& clip, bool onDevicePixels, gdi::InkKey key, const QRectF& bounds,
               const std::vector<QPointF>& glyphs, const std::function<void(QPainter&)>& draw) {
    auto* device = dynamic_cast<QImage*>(painter.device());
    const bool nearWhite = std::min({qRed(key.colour), qGreen(key.colour), qBlue(key.colour)}) > 240;
    if (device == nullptr || nearWhite) {
        draw(painter);
        return;
    }
    const QTransform toDevice = painter.worldTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    key.linear = toDevice * QTransform::fromTranslate(-origin.x(), -origin.y());
    // Straight onto the picture when its pixels are the painter's own and plain.
    if (onDevicePixels && device->format() == QImage::Format_RGB32 && device->isDetached()) {
        gdi::LayInk(*device, clip, key, bounds, origin, glyphs, draw);
        return;
    }
    const QRect area = toDevice.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1) & device->rect();
    if (area.isEmpty()) return;
    QImage under = device->copy(area).convertToFormat(QImage::Format_RGB32);
    gdi::LayInk(under, QRegion(under.rect()), key, bounds, origin - area.topLeft(), glyphs, draw);
    painter.save();
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area.topLeft(), under);
    painter.restore();
}

}  // namespace

bool TDC::TextOut(int x, int y, const char* text, int length) {
    return ExtTextOut(x, y, 0, nullptr, text, length, nullptr);
}

bool TDC::TextOut(const TPoint& point, const std::string& text) {
    return TextOut(point.x, point.y, text.c_str(), static_cast<int>(text.size()));
}

bool TDC::ExtTextOut(int x, int y, UINT options, const TRect* rect, const char* text, int length, const int* dx) {
    if (!m_handle) return false;
    length = TextLength(text, length);
    auto& s = m_handle->state;
    const bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
    const QPointF origin = updateCp ? ToDeviceF(s, s.position.x, s.position.y) : ToDeviceF(s, x, y);
    const TextLayout layout = LayOut(s, text, length, dx);

    double left = 0;
    switch (s.textAlign & TA_CENTER) {
    case TA_CENTER:
        left = -layout.width / 2;
        break;
    case TA_RIGHT:
        left = -layout.width;
        break;
    default:
        break;
    }
    double baseline = layout.ascent;  // TA_TOP
    switch (s.textAlign & TA_BASELINE) {
    case TA_BASELINE:
        baseline = 0;
        break;
    case TA_BOTTOM:
        baseline = -layout.descent;
        break;
    default:
        break;
    }

    const bool symbol = gdi::IsSymbolFont(s.fontData);
    const bool evenlySpaced = !dx && s.justifyBreaks == 0;
    // Text keeps upright whatever the axes' directions; only the sizes scale.
    QTransform transform;
    transform.translate(origin.x(), origin.y());
    transform.scale(std::abs(ScaleX(s)), std::abs(ScaleY(s)));
    if (s.fontData.lfEscapement != 0) transform.rotate(-s.fontData.lfEscapement / 10.0);
    if (m_handle->inkMarks && !layout.text.isEmpty()) {
        const QRectF ink = transform.mapRect(TightInk(layout, left, baseline));
        TInkMark mark = MarkOfBox(TInkMark::Shape::Text, ink, s.textColor, R2_COPYPEN);
        mark.text.assign(text, static_cast<std::size_t>(length));
        mark.symbolFont = symbol;
        m_handle->inkMarks->push_back(std::move(mark));
    }

    Painter painter(*m_handle);
    if (!painter) return false;
    QRect changed;
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        const QRect device = ToDeviceRect(s, rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_OPAQUE) {
            painter->fillRect(device, ToQColor(s.bkColor));
            changed = device;
        }
        if (options & ETO_CLIPPED)
            painter->setClipRect(device, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }

    painter.SetTransform(transform);

    const QRectF cell(left, baseline - layout.ascent, layout.width, layout.ascent + layout.descent);
    if (s.bkMode == OPAQUE && !(options & ETO_OPAQUE)) painter->fillRect(cell, ToQColor(s.bkColor));
    const auto draw = [&](QPainter& target) {
        target.setRenderHint(QPainter::TextAntialiasing, true);
        target.setFont(layout.font);
        target.setPen(ToQColor(s.textColor));
        if (evenlySpaced && !layout.shaped->glyphs.empty()) {
            for (const QGlyphRun& run : layout.shaped->glyphs) target.drawGlyphRun(QPointF(left, baseline), run);
            return;
        }
        if (evenlySpaced) {
            target.drawText(QPointF(left, baseline), layout.text);
            return;
        }
        double pen = left;
        for (qsizetype i = 0; i < layout.text.size(); ++i) {
            target.drawText(QPointF(pen, baseline), QString(layout.text.at(i)));
            pen += layout.advances[i];
        }
    };
    // Symbols reach far beyond the font's cell (a clef above it, a flag below): their own ink
    // bounds hold them.
    const QRectF inked = symbol ? InkBounds(layout, left, baseline, evenlySpaced).united(cell)
                                : cell.adjusted(-layout.ascent / 4, 0, layout.ascent / 4, 0);
    if (symbol && s.bkMode == TRANSPARENT) {
        gdi::InkKey key;
        key.text = layout.shaped;
        if (!evenlySpaced) key.advances = layout.advances;
        key.left = left;
        key.baseline = baseline;
        key.colour = ToQColor(s.textColor).rgb();
        QRegion clip = VisibleRegion(*m_handle);
        if (rect && (options & ETO_CLIPPED)) clip &= ToDeviceRect(s, rect->left, rect->top, rect->right, rect->bottom);
        std::vector<QPointF> glyphs;
        // The engine draws glyphs this large as outlines, at any position: none is shared.
        constexpr double kLargestPictured = 64;
        const double size = layout.font.pixelSize() * std::sqrt(std::abs(transform.determinant()));
        if (evenlySpaced && size < kLargestPictured) {
            for (const QGlyphRun& run : layout.shaped->glyphs) {
                for (const QPointF& at : run.positions()) glyphs.push_back(at + QPointF(left, baseline));
            }
        }
        DrawAsInk(*painter, clip, painter.OnDevicePixels(), std::move(key), inked, glyphs, draw);
    } else
        draw(*painter);
    changed |= transform.mapRect(inked).toAlignedRect();
    Notify(*m_handle, changed);

    if (updateCp) {
        const int advance = static_cast<int>(std::lround(layout.width));
        switch (s.textAlign & TA_CENTER) {
        case TA_CENTER:
            break;
        case TA_RIGHT:
            s.position.x -= advance;
            break;
        default:
            s.position.x += advance;
            break;
        }
    }
    return true;
}

bool TDC::GetTextExtentPoint32(const char* text, int length, TSize& size) const {
    if (!m_handle) return false;
    length = TextLength(text, length);
    const TextLayout layout = LayOut(m_handle->state, text, length, nullptr);
    size = TSize(static_cast<int>(std::lround(layout.width)),
                 static_cast<int>(std::lround(layout.ascent + layout.descent)));
    return true;
}

TSize TDC::GetTextExtent(const std::string& text) const {
    TSize size;
    GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), size);
    return size;
}

bool TDC::GetTextMetrics(TEXTMETRICA& metrics) const {
    if (!m_handle) return false;
    const auto& s = m_handle->state;
    const auto resolved = gdi::ResolveFont(s.fontData);
    const QFont& font = resolved->font;
    const QFontMetricsF& fm = resolved->metrics;
    metrics = TEXTMETRICA();
    metrics.tmAscent = static_cast<LONG>(std::lround(fm.ascent()));
    metrics.tmDescent = static_cast<LONG>(std::lround(fm.descent()));
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    metrics.tmInternalLeading = std::max<LONG>(0, metrics.tmHeight - font.pixelSize());
    metrics.tmExternalLeading = static_cast<LONG>(std::lround(std::max(0.0, fm.leading())));
    metrics.tmAveCharWidth = static_cast<LONG>(std::lround(fm.averageCharWidth()));
    metrics.tmMaxCharWidth = static_cast<LONG>(std::lround(fm.maxWidth()));
    metrics.tmWeight = s.fontData.lfWeight > 0 ? s.fontData.lfWeight : FW_NORMAL;
    metrics.tmDigitizedAspectX = GetDeviceCaps(LOGPIXELSX);
    metrics.tmDigitizedAspectY = GetDeviceCaps(LOGPIXELSY);
    metrics.tmFirstChar = 0x20;
    metrics.tmLastChar = 0xFF;
    metrics.tmDefaultChar = 0x1F;
    metrics.tmBreakChar = 0x20;
    metrics.tmItalic = s.fontData.lfItalic;
    metrics.tmUnderlined = s.fontData.lfUnderline;
    metrics.tmStruckOut = s.fontData.lfStrikeOut;
    metrics.tmPitchAndFamily = s.fontData.lfPitchAndFamily;
    metrics.tmCharSet = s.fontData.lfCharSet;
    return true;
}

// ---------------------------------------------------------------- lines and shapes

TPoint TDC::MoveTo(int x, int y) {
    if (!m_handle) return TPoint();
    return std::exchange(m_handle->state.position, TPoint(x, y));
}

TPoint TDC::GetCurrentPosition() const {
    return m_handle ? m_handle->state.position : TPoint();
}

bool TDC::LineTo(int x, int y) {
    if (!m_handle) return false;
    auto& s = m_handle->state;
    const QPoint from = ToDevice(s, s.position.x, s.position.y);
    const QPoint to = ToDevice(s, x, y);
    s.position = TPoint(x, y);
    StrokeWith(
        *m_handle, [&](QPainter* p) { p->drawLine(from, to); }, QRect(from, to).normalized());
    RecordStroke(*m_handle, TInkMark::Shape::Line, QPolygon({from, to}));
    return true;
}

bool TDC::Rectangle(int left, int top, int right, int bottom) {
    if (!m_handle) return false;
    const auto& s = m_handle->state;
    const QRect r = ToDeviceRect(s, left, top, right, bottom);
    const bool widePen = HasPen(s) && DevicePenWidth(s) > 0;
    // A wide pen frames even a rectangle that falls inside one pixel: it shows as a short bar.
    if (r.isEmpty() && !widePen) return true;
    RecordShape(*m_handle, TInkMark::Shape::Box, QPolygon(r.adjusted(0, 0, -1, -1)));
    const bool thinPen = HasPen(s) && DevicePenWidth(s) == 0;
    if (thinPen && (r.width() <= 2 || r.height() <= 2)) {
        // Nothing is left inside the frame: the pen covers it all.
        FillWith(
            *m_handle, s.penData.color, s.rop2, [&](QPainter* p) { p->drawRect(r); }, r);
        return true;
    }
    if (HasBrush(s) && !r.isEmpty()) {
        // The fill stays inside a thin frame, so a raster operation touches each pixel once.
        const QRect inside = thinPen ? r.adjusted(1, 1, -1, -1) : r;
        FillWith(
            *m_handle, s.brushData.color, s.rop2, [&](QPainter* p) { p->drawRect(inside); }, inside);
    }
    if (thinPen)
        StrokeWith(
            *m_handle, [&](QPainter* p) { p->drawRect(r.adjusted(0, 0, -1, -1)); }, r);
    else if (widePen)
        StrokeWith(
            *m_handle, [&](QPainter* p) { p->drawRect(QRectF(r.left(), r.top(), r.width(), r.height())); }, r);
    return true;
}

bool TDC::Ellipse(int left, int top, int right, int bottom) {
    if (!m_handle) return false;
    const auto& s = m_handle->state;
    const QRect r = ToDeviceRect(s, left, top, right, bottom);
    if (r.isEmpty()) return true;
    if (HasBrush(s))
        FillWith(
            *m_handle, s.brushData.color, s.rop2, [&](QPainter* p) { p->drawEllipse(r); }, r);
    StrokeWith(
        *m_handle, [&](QPainter* p) { p->drawEllipse(r.adjusted(0, 0, -1, -1)); }, r);
    RecordShape(*m_handle, TInkMark::Shape::Box, QPolygon(r.adjusted(0, 0, -1, -1)));
    return true;
}

bool TDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    if (!m_handle) return false;
    const auto& s = m_handle->state;
    const QRect r = ToDeviceRect(s, left, top, right, bottom);
    if (r.isEmpty()) return true;
    const QRect corner = ToDeviceRect(s, 0, 0, ellipseWidth, ellipseHeight);
    const qreal rx = corner.width() / 2.0;
    const qreal ry = corner.height() / 2.0;
    const bool thinPen = HasPen(s) && DevicePenWidth(s) == 0;
    if (HasBrush(s)) {
        // As for a rectangle, the fill stays inside a thin frame.
        const QRect inside = thinPen ? r.adjusted(1, 1, -1, -1) : r;
        FillWith(
            *m_handle, s.brushData.color, s.rop2, [&](QPainter* p) { p->drawRoundedRect(inside, rx, ry); }, inside);
    }
    StrokeWith(
        *m_handle, [&](QPainter* p) { p->drawRoundedRect(r.adjusted(0, 0, -1, -1), rx, ry); }, r);
    RecordShape(*m_handle, TInkMark::Shape::Box, QPolygon(r.adjusted(0, 0, -1, -1)));
    return true;
}

bool TDC::Polygon(const TPoint* points, int count) {
    if (!m_handle || !points || count < 2) return false;
    const auto& s = m_handle->state;
    const QPolygon polygon = ToDevicePolygon(s, points, count);
    if (HasBrush(s))
        FillWith(
            *m_handle, s.brushData.color, s.rop2, [&](QPainter* p) { p->drawPolygon(polygon, Qt::OddEvenFill); },
            BoundsOf(polygon));
    QPolygon closed = polygon;
    closed << polygon.first();
    StrokeWith(
        *m_handle, [&](QPainter* p) { p->drawPolyline(closed); }, BoundsOf(polygon));
    RecordShape(*m_handle, TInkMark::Shape::Outline, polygon);
    return true;
}

bool TDC::Polyline(const TPoint* points, int count) {
    if (!m_handle || !points || count < 2) return false;
    const QPolygon polyline = ToDevicePolygon(m_handle->state, points, count);
    StrokeWith(
        *m_handle, [&](QPainter* p) { p->drawPolyline(polyline); }, BoundsOf(polyline));
    RecordStroke(*m_handle, TInkMark::Shape::Outline, polyline);
    return true;
}

bool TDC::FillRect(const TRect& rect, const TBrush& brush) {
    return FillRect(rect, static_cast<HBRUSH>(brush));
}

bool TDC::FillRect(const TRect& rect, HBRUSH brush) {
    const auto* data = gdi::As<gdi::BrushData>(gdi::Lookup(gdi::ToObject(brush)));
    if (!m_handle || !data) return false;
    if (data->style == BS_NULL) return true;
    const QRect r = ToDeviceRect(m_handle->state, rect.left, rect.top, rect.right, rect.bottom);
    FillWith(
        *m_handle, data->color, R2_COPYPEN, [&](QPainter* p) { p->drawRect(r); }, r);
    RecordFill(*m_handle, r, data->color, R2_COPYPEN);
    return true;
}

// ---------------------------------------------------------------- copies and pixels

bool TDC::BitBlt(int x, int y, int width, int height, const TDC& source, int sourceX, int sourceY, DWORD rop) {
    if (!m_handle) return false;
    const auto& s = m_handle->state;
    const QRect target = ToDeviceRect(s, x, y, x + width, y + height);
    const bool needsSource = rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS && rop != PATCOPY;
    // The source's pixels drawn from where they are; a copy first only when source and
    // target are the same picture or the area reaches beyond the source.
    const QImage* picture = nullptr;
    QImage copied;
    QRect area;
    if (needsSource) {
        HDC from = source.GetHDC();
        if (!from || !from->image) return false;
        area = ToDeviceRect(from->state, sourceX, sourceY, sourceX + width, sourceY + height);
        picture = from->image.get();
        // Parts beyond the source come out black, as a copy has them.
        if (from->image == m_handle->image || !from->image->rect().contains(area)) {
            copied = from->image->copy(area);
            picture = &copied;
            area = copied.rect();
        }
    }
    Painter painter(*m_handle);
    if (!painter) return false;
    using M = QPainter::CompositionMode;
    switch (rop) {
    case BLACKNESS:
        painter->fillRect(target, Qt::black);
        break;
    case WHITENESS:
        painter->fillRect(target, Qt::white);
        break;
    case PATCOPY:
        if (HasBrush(s)) painter->fillRect(target, ToQColor(s.brushData.color));
        break;
    case DSTINVERT:
        painter->setCompositionMode(M::RasterOp_NotDestination);
        painter->fillRect(target, Qt::black);
        break;
    default: {
        M mode = M::CompositionMode_Source;
        if (rop == SRCPAINT)
            mode = M::RasterOp_SourceOrDestination;
        else if (rop == SRCAND)
            mode = M::RasterOp_SourceAndDestination;
        else if (rop == SRCINVERT)
            mode = M::RasterOp_SourceXorDestination;
        else if (rop == NOTSRCCOPY)
            mode = M::RasterOp_NotSource;
        painter->setCompositionMode(mode);
        if (picture) painter->drawImage(target, *picture, area);
        break;
    }
    }
    Notify(*m_handle, target);
    return true;
}

bool TDC::BitBlt(const TRect& destination, const TDC& source, const TPoint& sourcePoint, DWORD rop) {
    return BitBlt(destination.left, destination.top, destination.Width(), destination.Height(), source, sourcePoint.x,
                  sourcePoint.y, rop);
}

TColor TDC::GetPixel(int x, int y) const {
    if (!m_handle || !m_handle->image) return TColor::Black;
    const QPoint p = ToDevice(m_handle->state, x, y);
    if (!m_handle->image->valid(p)) return TColor::Black;
    const QRgb pixel = m_handle->image->pixel(p);
    return TColor(gdi::FromQRgb(pixel));
}

}  // namespace owl
