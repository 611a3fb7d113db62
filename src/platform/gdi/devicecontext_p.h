#pragma once
// The drawing state behind a device context handle, and the ways other parts of the platform
// layer make device contexts: over an image (a window's back buffer, a bitmap) or over a
// painter that stays open for a whole document (a printer, an SVG picture).

#include <QImage>
#include <QPainter>
#include <QRegion>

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

// Told the device rectangle that a drawing call changed (a window shows it at once).
using ChangeHook = std::function<void(const QRect&)>;

// A device context drawing into an image. A memory context can have bitmaps selected.
DcPtr CreateImageDC(std::shared_ptr<QImage> image, const DeviceCaps& caps, ChangeHook changed = {});
// A memory context with a 1 x 1 bitmap, sharing the capabilities of another context.
DcPtr CreateMemoryDC(HDC compatible);
// A device context drawing through a painter that the caller keeps open for the document.
DcPtr CreatePainterDC(QPainter* painter, const DeviceCaps& caps);

// One painter kept open on an image for a stretch of drawing (a window's paint), which every
// device context on that image draws through while it lives, instead of opening a painter
// per drawing call. Each call saves and restores the painter's state around itself.
class HeldPainter {
public:
    explicit HeldPainter(std::shared_ptr<QImage> image);
    ~HeldPainter();
    HeldPainter(const HeldPainter&) = delete;
    HeldPainter& operator=(const HeldPainter&) = delete;

private:
    std::shared_ptr<QImage> m_image;
    std::unique_ptr<QPainter> m_painter;  // none when another one already holds the image
};
// The painter held open on an image on this thread, if any.
QPainter* HeldPainterOn(const QImage* image);

}  // namespace owl::gdi

struct HDC__ {
    std::shared_ptr<QImage> image;  // an image target, or
    QPainter* painter = nullptr;    // a painter that stays open (not owned)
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
