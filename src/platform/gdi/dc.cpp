#include "platform/gdi/dc.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

// The clip a drawing call needs: the selected clip region inside the paint's part, and the
// call's own rectangle when it has one (device units); none: no clipping.
std::optional<QRegion> CallClip(const HDC__& dc, const QRect* clipTo) {
    std::optional<QRegion> clip;
    if (dc.state.clip || dc.visible) clip = VisibleRegion(dc);
    if (clipTo) clip = clip ? clip->intersected(*clipTo) : QRegion(*clipTo);
    return clip;
}

// Draws the glyphs waiting on a painter as one run, from the device origin.
void WritePendingGlyphs(QPainter& painter, gdi::PainterSettings& settings) {
    auto& waiting = settings.pendingGlyphs;
    if (waiting.glyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(waiting.font);
    run.setGlyphIndexes(std::exchange(waiting.glyphs, {}));
    run.setPositions(std::exchange(waiting.positions, {}));
    painter.drawGlyphRun(QPointF(0, 0), run);
}

// A painter on the context's device for one drawing call, without antialiasing (shapes sit on
// whole pixels, and raster operations need it), clipped to what the call may reach, combining
// colours by the call's mode and drawing in the call's frame (device units unless told). A
// painter that stays open across calls keeps its state from one to the next and changes only
// what the call needs differently; otherwise one is opened for the call alone.
class Painter {
public:
    // A call that adds glyphs to the waiting run (joinsGlyphRun) writes it only where it
    // changes the painter's state; any other call writes it first.
    Painter(HDC__& dc, QPainter::CompositionMode mode, const QTransform& local = QTransform(),
            const QRect* clipTo = nullptr, bool joinsGlyphRun = false) {
        gdi::HeldPainter* held = dc.image && !dc.painter ? gdi::HeldPainterOn(dc.image.get()) : nullptr;
        if (dc.painter) {
            m_painter = dc.painter;
            m_settings = &dc.painterSettings;
        } else if (held && held->Painter()) {
            m_painter = held->Painter();
            m_settings = &held->Settings();
        } else if (dc.image && !dc.image->isNull()) {
            if (!m_local.begin(dc.image.get())) return;
            m_painter = &m_local;
            m_settings = &m_localSettings;
        } else {
            return;
        }
        if (!joinsGlyphRun) WriteGlyphs();
        Start();
        SetClip(CallClip(dc, clipTo));
        SetTransform(local);
        SetCompositionMode(mode);
    }
    ~Painter() {
        if (m_painter == &m_local) m_local.end();
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    explicit operator bool() const { return m_painter != nullptr; }
    QPainter* operator->() { return m_painter; }
    QPainter& operator*() { return *m_painter; }

    // A frame from which the call draws to device units (on top of a document painter's own).
    void SetTransform(const QTransform& local) {
        if (m_settings->local == local) return;
        WriteGlyphs();
        m_painter->setWorldTransform(local * m_settings->base);
        m_settings->local = local;
    }
    void SetCompositionMode(QPainter::CompositionMode mode) {
        if (m_settings->mode == mode) return;
        WriteGlyphs();
        m_painter->setCompositionMode(mode);
        m_settings->mode = mode;
    }
    void SetPen(const QPen& pen) {
        if (m_settings->pen == pen) return;
        WriteGlyphs();
        m_painter->setPen(pen);
        m_settings->pen = pen;
    }
    void SetBrush(const QBrush& brush) {
        if (m_settings->brush == brush) return;
        WriteGlyphs();
        m_painter->setBrush(brush);
        m_settings->brush = brush;
    }
    void SetFont(const QFont& font) {
        if (m_settings->font == font) return;
        WriteGlyphs();
        m_painter->setFont(font);
        m_settings->font = font;
    }
    // Adds a run's glyphs, placed from start, to the run waiting to be written: one text object
    // for the glyphs of many calls in one font and pen.
    void JoinGlyphRun(const QRawFont& font, const QList<quint32>& glyphs, const QList<QPointF>& positions,
                      const QPointF& start) {
        auto& waiting = m_settings->pendingGlyphs;
        if (!waiting.glyphs.isEmpty() && !(waiting.font == font)) WriteGlyphs();
        waiting.font = font;
        waiting.glyphs.append(glyphs);
        for (const QPointF& at : positions) waiting.positions.append(start + at);
    }
    // Draws the waiting glyphs, if any, with the state they were added under.
    void WriteGlyphs() { WritePendingGlyphs(*m_painter, *m_settings); }
    // A pen to draw text in: text takes only the pen's colour, so a pen of that colour already
    // set stays (a PDF writer would write the pen again, and a new graphics state where a line's
    // pen of no width gives way to a text's).
    void SetTextPen(const QColor& colour, bool decorated) {
        const auto& current = m_settings->pen;
        if (!decorated && current && current->style() != Qt::NoPen && current->brush().style() == Qt::SolidPattern &&
            current->color() == colour)
            return;
        SetPen(QPen(colour));
    }
    // Whether device units are the picture's pixels (no document painter's own transform).
    bool OnDevicePixels() const { return m_settings->base.isIdentity(); }
    // The font at scale times its size, made once for the painter.
    QRawFont ScaledFont(const QRawFont& font, double scale) {
        auto& fonts = m_settings->scaledFonts;
        for (const auto& known : fonts) {
            if (known.scale == scale && known.font == font) return known.scaled;
        }
        constexpr std::size_t kCapacity = 16;
        if (fonts.size() >= kCapacity) fonts.clear();
        QRawFont scaled = font;
        scaled.setPixelSize(font.pixelSize() * scale);
        fonts.push_back({font, scale, scaled});
        return scaled;
    }

private:
    void Start() {
        auto& settings = *m_settings;
        if (settings.started) return;
        settings.started = true;
        settings.base = m_painter->worldTransform();
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    // A clip region is given in the painter's current frame: the document's own, device units.
    void SetClip(const std::optional<QRegion>& clip) {
        if (m_settings->clip && *m_settings->clip == clip) return;
        WriteGlyphs();
        SetTransform(QTransform());
        if (clip)
            m_painter->setClipRegion(*clip);
        else
            m_painter->setClipping(false);
        m_settings->clip = clip;
    }

    QPainter m_local;
    gdi::PainterSettings m_localSettings;
    QPainter* m_painter = nullptr;
    gdi::PainterSettings* m_settings = nullptr;
};

// How the raster operation combines the pen or brush colour with the device; none when
// nothing is to be drawn.
std::optional<QPainter::CompositionMode> RopMode(int rop, QColor& colour) {
    using M = QPainter::CompositionMode;
    switch (rop) {
    case R2_NOP:
        return std::nullopt;
    case R2_BLACK:
        colour = Qt::black;
        return M::CompositionMode_SourceOver;
    case R2_WHITE:
        colour = Qt::white;
        return M::CompositionMode_SourceOver;
    case R2_NOTMERGEPEN:
        return M::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return M::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN:
        return M::RasterOp_NotSource;
    case R2_MASKPENNOT:
        return M::RasterOp_SourceAndNotDestination;
    case R2_NOT:
        return M::RasterOp_NotDestination;
    case R2_XORPEN:
        return M::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN:
        return M::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN:
        return M::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
        return M::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN:
        return M::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return M::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN:
        return M::RasterOp_SourceOrDestination;
    default:
        return M::CompositionMode_SourceOver;
    }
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

// Whether the context writes a PDF file (a printer's, or a file printed to).
bool WritesPdf(const HDC__& dc);

// The pen as a PDF page takes it: where the page draws in its own units (no transform of the
// calls'), a wide pen is cosmetic as the thin one is. Its width, written as it is, is the same
// on the page; but the writer starts a new graphics state, with the brush and pen again,
// wherever a cosmetic pen and another follow each other, as a beam's outline and its stems do.
QPen PagePen(QPen pen, const HDC__& dc, const QPainter& painter) {
    if (pen.widthF() > 0 && WritesPdf(dc) && painter.worldTransform().isIdentity()) pen.setCosmetic(true);
    return pen;
}

// Strokes a path of device points with the pen, under the raster operation.
void StrokeWith(HDC__& dc, const std::function<void(QPainter*)>& draw, const QRect& bounds) {
    const auto& s = dc.state;
    if (!HasPen(s)) return;
    QColor colour = ToQColor(s.penData.color);
    const auto mode = RopMode(s.rop2, colour);
    if (!mode) return;
    Painter painter(dc, *mode);
    if (!painter) return;
    painter.SetBrush(Qt::NoBrush);
    if (s.bkMode == OPAQUE && s.penData.style != PS_SOLID && s.penData.style != PS_INSIDEFRAME &&
        DevicePenWidth(s) == 0 && s.rop2 == R2_COPYPEN) {
        // Gaps of a styled pen take the background colour on an opaque background.
        QPen background(ToQColor(s.bkColor));
        background.setWidth(0);
        background.setCapStyle(Qt::FlatCap);
        painter.SetPen(background);
        draw(painter.operator->());
    }
    painter.SetPen(PagePen(MakePen(s, colour), dc, *painter));
    draw(painter.operator->());
    Notify(dc, bounds.adjusted(-Margin(s), -Margin(s), Margin(s), Margin(s)));
}

// Whether the context writes a PDF file (a printer's, or a file printed to).
bool WritesPdf(const HDC__& dc) {
    const QPaintEngine* engine = dc.painter ? dc.painter->paintEngine() : nullptr;
    return engine && engine->type() == QPaintEngine::Pdf;
}

// On a PDF page a closed shape with both a brush and a plain pen is filled and stroked in one
// call, as one path that the writer fills and strokes at once: two calls would write the path
// twice and switch the writer's pen and brush off and on again between them (a new graphics
// state each time). It looks the same, the outline drawn over the fill. Elsewhere (a picture,
// a raster operation, a styled pen's gaps on an opaque background) nothing is drawn here:
// false, and the caller fills and strokes in turn.
bool FillAndStrokeAtOnce(HDC__& dc, const std::function<void(QPainter*)>& draw, const QRect& bounds) {
    const auto& s = dc.state;
    if (!HasPen(s) || !HasBrush(s) || !WritesPdf(dc)) return false;
    if (s.bkMode == OPAQUE && s.penData.style != PS_SOLID && s.penData.style != PS_INSIDEFRAME) return false;
    QColor penColour = ToQColor(s.penData.color);
    QColor brushColour = ToQColor(s.brushData.color);
    const auto penMode = RopMode(s.rop2, penColour);
    const auto brushMode = RopMode(s.rop2, brushColour);
    if (!penMode || !brushMode || *penMode != QPainter::CompositionMode_SourceOver ||
        *brushMode != QPainter::CompositionMode_SourceOver)
        return false;
    Painter painter(dc, QPainter::CompositionMode_SourceOver);
    if (!painter) return false;
    painter.SetPen(PagePen(MakePen(s, penColour), dc, *painter));
    painter.SetBrush(brushColour);
    draw(painter.operator->());
    Notify(dc, bounds.adjusted(-Margin(s), -Margin(s), Margin(s), Margin(s)));
    return true;
}

void FillWith(HDC__& dc, COLORREF colourRef, int rop, const std::function<void(QPainter*)>& draw, const QRect& bounds) {
    QColor colour = ToQColor(colourRef);
    const auto mode = RopMode(rop, colour);
    if (!mode) return;
    Painter painter(dc, *mode);
    if (!painter) return;
    painter.SetPen(Qt::NoPen);
    painter.SetBrush(colour);
    draw(painter.operator->());
    Notify(dc, bounds);
}

QRect BoundsOf(const QPolygon& polygon) {
    return polygon.boundingRect();
}

QPolygon ToDevicePolygon(const DcState& s, const TPoint* points, int count) {
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i) polygon << ToDevice(s, points[i].x, points[i].y);
    return polygon;
}

// The polygon without the corners that lie on the straight way between their neighbours (a
// curve's outline in device units runs straight for many of its points): the same outline and
// area in fewer corners, each of which a PDF page writes out. The first and last corners stay.
QPolygon WithoutStraightCorners(const QPolygon& polygon) {
    if (polygon.size() < 3) return polygon;
    QPolygon kept;
    kept.reserve(polygon.size());
    kept << polygon.first();
    for (qsizetype i = 1; i + 1 < polygon.size(); ++i) {
        const QPoint in = polygon[i] - kept.last();
        const QPoint out = polygon[i + 1] - polygon[i];
        const qint64 cross = qint64(in.x()) * out.y() - qint64(in.y()) * out.x();
        const qint64 onward = qint64(in.x()) * out.x() + qint64(in.y()) * out.y();
        // Straight on, in the same direction: the corner adds nothing. A point where the way
        // turns back (or stops) stays, as the outline is stroked too.
        if (cross == 0 && onward > 0) continue;
        kept << polygon[i];
    }
    kept << polygon.last();
    return kept;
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

namespace {

// Puts the object, whose registered data is given, in its kind's place; the object it replaced.
HGDIOBJ SelectWithData(HDC__& dc, HGDIOBJ object, const std::shared_ptr<const gdi::ObjectData>& data) {
    auto& s = dc.state;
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

// Selects an object when it is of the kind Data, looking it up once (a page selects
// thousands); the first object replaced is kept in original for the Restore calls.
template <class Data, class Handle>
Handle SelectOfKind(HDC__* dc, Handle object, Handle& original) {
    const auto data = gdi::Lookup(gdi::ToObject(object));
    if (!gdi::As<Data>(data) || !dc) return nullptr;
    const auto previous = gdi::FromObject<Handle>(SelectWithData(*dc, gdi::ToObject(object), data));
    if (!original) original = previous;
    return previous;
}

}  // namespace

HGDIOBJ TDC::SelectAny(HGDIOBJ object) {
    if (!m_handle) return nullptr;
    return SelectWithData(*m_handle, object, gdi::Lookup(object));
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

HPEN TDC::SelectObject(HPEN pen) {
    return SelectOfKind<gdi::PenData>(m_handle, pen, m_originalPen);
}

HBRUSH TDC::SelectObject(HBRUSH brush) {
    return SelectOfKind<gdi::BrushData>(m_handle, brush, m_originalBrush);
}

HFONT TDC::SelectObject(HFONT font) {
    return SelectOfKind<gdi::FontData>(m_handle, font, m_originalFont);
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
// take it as drawn. drawSet draws on the painter as it is set, drawFresh on a painter of its own.
void DrawAsInk(QPainter& painter, const QRegion& clip, bool onDevicePixels, gdi::InkKey key, const QRectF& bounds,
               const std::vector<QPointF>& glyphs, const std::function<void(QPainter&)>& drawSet,
               const std::function<void(QPainter&)>& drawFresh) {
    auto* device = dynamic_cast<QImage*>(painter.device());
    const bool nearWhite = std::min({qRed(key.colour), qGreen(key.colour), qBlue(key.colour)}) > 240;
    if (device == nullptr || nearWhite) {
        drawSet(painter);
        return;
    }
    const QTransform toDevice = painter.worldTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    key.linear = toDevice * QTransform::fromTranslate(-origin.x(), -origin.y());
    // Straight onto the picture when its pixels are the painter's own and plain.
    if (onDevicePixels && device->format() == QImage::Format_RGB32 && device->isDetached()) {
        gdi::LayInk(*device, clip, key, bounds, origin, glyphs, drawFresh);
        return;
    }
    const QRect area = toDevice.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1) & device->rect();
    if (area.isEmpty()) return;
    QImage under = device->copy(area).convertToFormat(QImage::Format_RGB32);
    gdi::LayInk(under, QRegion(under.rect()), key, bounds, origin - area.topLeft(), glyphs, drawFresh);
    // Put back as it was: the painter's settings are kept for the next call.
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

    const bool opaqueBox = rect && (options & ETO_OPAQUE);
    const bool clippedBox = rect && (options & ETO_CLIPPED);
    const QRect box = rect ? ToDeviceRect(s, rect->left, rect->top, rect->right, rect->bottom) : QRect();
    // A PDF writer starts a new graphics state at every change of the transform, which a frame
    // of each text's own would be: there a symbol's glyphs are placed in device units, in the
    // font scaled to the device, and the page keeps one transform. A picture draws them as
    // before, in the text's frame (a font at another size rasterises differently).
    const double scale = std::abs(ScaleY(s));
    const bool inDeviceUnits = symbol && evenlySpaced && !layout.shaped->glyphs.empty() && !opaqueBox &&
                               s.bkMode == TRANSPARENT && s.fontData.lfEscapement == 0 && scale > 0 &&
                               std::abs(ScaleX(s)) == scale && WritesPdf(*m_handle);
    Painter painter(*m_handle, QPainter::CompositionMode_SourceOver,
                    opaqueBox || inDeviceUnits ? QTransform() : transform, clippedBox ? &box : nullptr, inDeviceUnits);
    if (!painter) return false;
    QRect changed;
    if (opaqueBox) {
        painter->fillRect(box, ToQColor(s.bkColor));
        changed = box;
        painter.SetTransform(transform);
    }

    const QRectF cell(left, baseline - layout.ascent, layout.width, layout.ascent + layout.descent);
    if (s.bkMode == OPAQUE && !(options & ETO_OPAQUE)) painter->fillRect(cell, ToQColor(s.bkColor));
    const QColor textColour = ToQColor(s.textColor);
    // Draws with the font and pen already set on the target.
    const auto drawSet = [&](QPainter& target) {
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
    // Draws on a painter of its own (a symbol's layer).
    const auto drawFresh = [&](QPainter& target) {
        target.setRenderHint(QPainter::TextAntialiasing, true);
        target.setFont(layout.font);
        target.setPen(textColour);
        drawSet(target);
    };
    painter.SetFont(layout.font);
    painter.SetTextPen(textColour, layout.font.underline() || layout.font.strikeOut() || layout.font.overline());
    // Symbols reach far beyond the font's cell (a clef above it, a flag below): their own ink
    // bounds hold them.
    const QRectF inked = symbol ? InkBounds(layout, left, baseline, evenlySpaced).united(cell)
                                : cell.adjusted(-layout.ascent / 4, 0, layout.ascent / 4, 0);
    // Only a picture's pixels take a symbol as ink; a printer or a PDF file draws it as it is,
    // without the clip, key and glyph places the ink needs.
    const bool onPicture = dynamic_cast<QImage*>(painter->device()) != nullptr;
    if (inDeviceUnits) {
        const QPointF start = origin + QPointF(left, baseline) * scale;
        for (const QGlyphRun& run : layout.shaped->glyphs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& at : positions) at *= scale;
            painter.JoinGlyphRun(painter.ScaledFont(run.rawFont(), scale), run.glyphIndexes(), positions, start);
        }
    } else if (symbol && s.bkMode == TRANSPARENT && onPicture) {
        gdi::InkKey key;
        key.text = layout.shaped;
        if (!evenlySpaced) key.advances = layout.advances;
        key.left = left;
        key.baseline = baseline;
        key.colour = ToQColor(s.textColor).rgb();
        QRegion clip = VisibleRegion(*m_handle);
        if (clippedBox) clip &= box;
        std::vector<QPointF> glyphs;
        // The engine draws glyphs this large as outlines, at any position: none is shared.
        constexpr double kLargestPictured = 64;
        const double size = layout.font.pixelSize() * std::sqrt(std::abs(transform.determinant()));
        if (evenlySpaced && size < kLargestPictured) {
            for (const QGlyphRun& run : layout.shaped->glyphs) {
                for (const QPointF& at : run.positions()) glyphs.push_back(at + QPointF(left, baseline));
            }
        }
        DrawAsInk(*painter, clip, painter.OnDevicePixels(), std::move(key), inked, glyphs, drawSet, drawFresh);
    } else
        drawSet(*painter);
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
    if (FillAndStrokeAtOnce(
            *m_handle, [&](QPainter* p) { p->drawPolygon(WithoutStraightCorners(polygon), Qt::OddEvenFill); },
            BoundsOf(polygon))) {
        RecordShape(*m_handle, TInkMark::Shape::Outline, polygon);
        return true;
    }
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

bool TDC::PolyPolygon(const TPoint* points, const int* counts, int polygons) {
    if (!m_handle || !points || !counts || polygons < 1) return false;
    const auto& s = m_handle->state;
    std::vector<QPolygon> shapes;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    QRect bounds;
    for (int i = 0, first = 0; i < polygons; first += counts[i], ++i) {
        if (counts[i] < 2) return false;
        shapes.push_back(ToDevicePolygon(s, points + first, counts[i]));
        path.addPolygon(shapes.back());
        path.closeSubpath();
        bounds |= BoundsOf(shapes.back());
    }
    // On a PDF page one path for all: the writer's cost is by call more than by corner.
    if (FillAndStrokeAtOnce(*m_handle, [&](QPainter* p) { p->drawPath(path); }, bounds)) {
        for (const QPolygon& shape : shapes) RecordShape(*m_handle, TInkMark::Shape::Outline, shape);
        return true;
    }
    for (int i = 0, first = 0; i < polygons; first += counts[i], ++i) Polygon(points + first, counts[i]);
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

bool TDC::PolyPolyline(const TPoint* points, const int* counts, int polylines) {
    if (!m_handle || !points || !counts || polylines < 1) return false;
    const auto& s = m_handle->state;
    std::vector<QLine> segments;
    for (int i = 0, first = 0; i < polylines; first += counts[i], ++i) {
        if (counts[i] < 2) return false;
        for (int j = first + 1; j < first + counts[i]; ++j)
            segments.emplace_back(ToDevice(s, points[j - 1].x, points[j - 1].y), ToDevice(s, points[j].x, points[j].y));
    }
    QRect bounds;
    for (const QLine& segment : segments) bounds |= QRect(segment.p1(), segment.p2()).normalized();
    if (WritesPdf(*m_handle)) {
        StrokeWith(
            *m_handle, [&](QPainter* p) { p->drawLines(segments.data(), static_cast<int>(segments.size())); }, bounds);
    } else {
        // Elsewhere one segment at a time, as LineTo: a raster operation meets each on its own.
        for (const QLine& segment : segments) {
            StrokeWith(
                *m_handle, [&](QPainter* p) { p->drawLine(segment); }, QRect(segment.p1(), segment.p2()).normalized());
        }
    }
    for (const QLine& segment : segments) RecordStroke(*m_handle, TInkMark::Shape::Line, QPolygon({segment.p1(), segment.p2()}));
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

namespace {

// How a copy's raster operation combines what it draws with the device.
QPainter::CompositionMode BlitMode(DWORD rop) {
    using M = QPainter::CompositionMode;
    switch (rop) {
    case BLACKNESS:
    case WHITENESS:
    case PATCOPY:
        return M::CompositionMode_SourceOver;
    case DSTINVERT:
        return M::RasterOp_NotDestination;
    case SRCPAINT:
        return M::RasterOp_SourceOrDestination;
    case SRCAND:
        return M::RasterOp_SourceAndDestination;
    case SRCINVERT:
        return M::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
        return M::RasterOp_NotSource;
    default:
        return M::CompositionMode_Source;
    }
}

}  // namespace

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
    Painter painter(*m_handle, BlitMode(rop));
    if (!painter) return false;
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
        painter->fillRect(target, Qt::black);
        break;
    default:
        if (picture) painter->drawImage(target, *picture, area);
        break;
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

namespace gdi {

void FlushDrawing(HDC__& dc) {
    if (dc.painter && dc.painter->isActive()) WritePendingGlyphs(*dc.painter, dc.painterSettings);
}

}  // namespace gdi

}  // namespace owl
