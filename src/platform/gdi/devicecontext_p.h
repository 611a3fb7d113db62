#pragma once
// The drawing state behind a device context handle, and the ways other parts of the platform
// layer make device contexts: over an image (a window's back buffer, a bitmap) or over a
// painter that stays open for a whole document (a printer, an SVG picture).

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRawFont>
#include <QRegion>
#include <QTransform>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdiobject_p.h"
#include "platform/gdi/inkrecorder.h"

struct HDC__;

namespace owl::gdi {

// What GetDeviceCaps answers. Sizes left at -1 come from the image's size.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int horzRes = -1;
    int vertRes = -1;
    int horzSize = -1;  // millimetres
    int vertSize = -1;
    int physicalWidth = -1;
    int physicalHeight = -1;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

struct DcState {
    int mapMode = MM_TEXT;
    int graphicsMode = GM_COMPATIBLE;
    owl::TPoint windowOrg;
    owl::TPoint viewportOrg;
    owl::TSize windowExt{1, 1};
    owl::TSize viewportExt{1, 1};

    HPEN pen = nullptr;
    PenData penData{PS_SOLID, 0, 0};
    HBRUSH brush = nullptr;
    BrushData brushData{BS_SOLID, RGB(255, 255, 255)};
    HFONT font = nullptr;
    LOGFONTA fontData;

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int justifyExtra = 0;
    int justifyBreaks = 0;
    owl::TPoint position;
    std::optional<QRegion> clip;  // device units; none: the whole device
};

// What the drawing calls last set on a painter that stays open across them (a window's
// paint, a printed document), so that a call changes only what differs: a document writer
// (the PDF one) writes every change of state into the page again, and saving and restoring the
// whole state around each call changes all of it. Each part is unknown (none) until a call
// sets it.
struct PainterSettings {
    bool started = false;                        // the render hints are set and base is read
    QTransform base;                             // the painter's own transform before the first call
    std::optional<std::optional<QRegion>> clip;  // device units; none inside: no clipping
    std::optional<QTransform> local;             // the calls' frame, on top of base
    std::optional<QPainter::CompositionMode> mode;
    std::optional<QPen> pen;
    std::optional<QBrush> brush;
    std::optional<QFont> font;
    // The music fonts at the sizes their glyphs are written in device units (a PDF page):
    // scaling a font makes a font engine, which a page must not pay for each glyph.
    struct ScaledFont {
        QRawFont font;
        double scale = 1;
        QRawFont scaled;
    };
    std::vector<ScaledFont> scaledFonts;
    // Music glyphs in one font waiting to be written on a PDF page as one run (device units),
    // where each glyph alone would be a text object of its own, with the pen and brush again
    // and a graphics state saved and restored around it. Written before any other drawing or
    // change of the painter's state, so the page's order stays as drawn.
    struct GlyphRun {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    GlyphRun pendingGlyphs;
};

// Told the device rectangle that a drawing call changed (a window shows it at once).
using ChangeHook = std::function<void(const QRect&)>;

// A device context drawing into an image. A memory context can have bitmaps selected.
DcPtr CreateImageDC(std::shared_ptr<QImage> image, const DeviceCaps& caps, ChangeHook changed = {});
// A memory context with a 1 x 1 bitmap, sharing the capabilities of another context.
DcPtr CreateMemoryDC(HDC compatible);
// A device context drawing through a painter that the caller keeps open for the document.
DcPtr CreatePainterDC(QPainter* painter, const DeviceCaps& caps);
// Writes what the context's calls left waiting on its painter (the glyphs of a PDF page): the
// owner of a document's painter calls it before it ends a page or the painter.
void FlushDrawing(HDC__& dc);

// One painter kept open on an image for a stretch of drawing (a window's paint), which every
// device context on that image draws through while it lives, instead of opening a painter
// per drawing call. The calls share its settings.
class HeldPainter {
public:
    explicit HeldPainter(std::shared_ptr<QImage> image);
    ~HeldPainter();
    HeldPainter(const HeldPainter&) = delete;
    HeldPainter& operator=(const HeldPainter&) = delete;

    QPainter* Painter() const { return m_painter.get(); }
    PainterSettings& Settings() { return m_settings; }

private:
    std::shared_ptr<QImage> m_image;
    std::unique_ptr<QPainter> m_painter;  // none when another one already holds the image
    PainterSettings m_settings;
};
// The painter held open on an image on this thread, if any.
HeldPainter* HeldPainterOn(const QImage* image);

}  // namespace owl::gdi

struct HDC__ {
    std::shared_ptr<QImage> image;              // an image target, or
    QPainter* painter = nullptr;                // a painter that stays open (not owned)
    owl::gdi::PainterSettings painterSettings;  // what the calls set on that painter
    owl::gdi::DeviceCaps caps;
    owl::gdi::ChangeHook changed;
    bool memory = false;
    HBITMAP bitmap = nullptr;  // selected into a memory context
    owl::gdi::DcState state;
    std::vector<owl::gdi::DcState> saved;
    // The part of the device a window's paint may draw on (its invalid region), device units;
    // none: all of it. The clip region that the code selects is kept within it.
    std::optional<QRegion> visible;
    // Bounds accumulation: while on, every drawing call adds the device rectangle it may touch,
    // before clipping, to the bounds.
    bool accumulateBounds = false;
    QRect bounds;
    // Where a recording context keeps each drawing call's ink; none on every other context.
    std::vector<owl::TInkMark>* inkMarks = nullptr;
};
