/*
 * Hands out cursor handles by id and shows them over toolkit windows. LoadCursor looks first in
 * the shared map, then among the system shapes, then among the compiled-in pictures;
 * AddCursorResource writes into the same map. SetCursor records the handle both globally and as a
 * property of the widget under the mouse, where CursorShownBy reads it back.
 */
#include "platform/kit/cursor.h"

#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/gdiobject_p.h"
#include "platform/kit/cursor_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
const char* const kCursorProperty = "zt_cursor";

// Owns the data that the handles point at. Erasing an entry or giving it a new object would leave
// handles already given out dangling.
std::map<int, std::unique_ptr<TCursorData>>& Cursors() {
    static std::map<int, std::unique_ptr<TCursorData>> cursors;
    return cursors;
}

HCURSOR g_currentCursor = nullptr;

std::optional<Qt::CursorShape> SystemShape(int id) {
    switch (id) {
    case IDC_ARROW:
        return Qt::ArrowCursor;
    case IDC_IBEAM:
        return Qt::IBeamCursor;
    case IDC_WAIT:
        return Qt::WaitCursor;
    case IDC_CROSS:
        return Qt::CrossCursor;
    default:
        return std::nullopt;
    }
}

// A text of "5,7" gives the point (5, 7). A missing part or one that is no number gives the centre
// instead, (16, 16) for a 32 by 32 picture.
QPoint HotSpotOf(const QImage& image) {
    const QStringList parts = image.text(QStringLiteral("hotspot")).split(QLatin1Char(','));
    bool xOk = false;
    bool yOk = false;
    if (parts.size() == 2) {
        const int x = parts[0].trimmed().toInt(&xOk);
        const int y = parts[1].trimmed().toInt(&yOk);
        if (xOk && yOk) return {x, y};
    }
    return {image.width() / 2, image.height() / 2};
}

std::unique_ptr<TCursorData> CompiledInCursor(int id) {
    const QImage image(QStringLiteral(":/cursors/%1.png").arg(id));
    if (image.isNull()) return nullptr;
    const QPoint hotSpot = HotSpotOf(image);
    return std::make_unique<TCursorData>(TCursorData{QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y())});
}
}  // namespace

HCURSOR LoadCursor(int id) {
    auto& cursors = Cursors();
    if (auto it = cursors.find(id); it != cursors.end()) return it->second.get();
    std::unique_ptr<TCursorData> made;
    if (const auto shape = SystemShape(id))
        made = std::make_unique<TCursorData>(TCursorData{QCursor(*shape)});
    else
        made = CompiledInCursor(id);
    // A failure is not remembered, so the id can still be added later and then be found.
    if (!made) return nullptr;
    return (cursors[id] = std::move(made)).get();
}

namespace {
void AddCursorImage(int id, const QImage& image, const TPoint& hotSpot) {
    const QCursor cursor(QPixmap::fromImage(image), hotSpot.x, hotSpot.y);
    auto& slot = Cursors()[id];
    // Handles given out before stay valid: the data is replaced in place.
    if (slot)
        slot->cursor = cursor;
    else
        slot = std::make_unique<TCursorData>(TCursorData{cursor});
}
}  // namespace

void AddCursorResource(int id, const TBitmap& picture, const TPoint& hotSpot) {
    const auto image = gdi::ImageOf(picture);
    if (!image) return;
    AddCursorImage(id, *image, hotSpot);
}

void AddCursorResource(int id, const TBitmap& picture, const TBitmap& mask, const TPoint& hotSpot) {
    const auto image = gdi::ImageOf(picture);
    const auto maskImage = gdi::ImageOf(mask);
    if (!image || !maskImage) return;
    // The picture needs an alpha channel before the loop: only then does the pixel value 0 mean
    // fully transparent.
    QImage shown = image->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The mask's alpha byte is ignored: 0xFFFFFFFF counts as white and clears the pixel,
            // 0xFF000000 gives 0 and keeps it. Pixels beyond a smaller mask are cleared too.
            const bool clear = !maskImage->valid(x, y) || (maskImage->pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
            if (clear) shown.setPixel(x, y, 0u);
        }
    }
    AddCursorImage(id, shown, hotSpot);
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = g_currentCursor;
    // Recorded before the window is looked up, so the next call returns the right previous cursor
    // even when the mouse is over none of the program's windows.
    g_currentCursor = cursor;
    TWindow* window = MouseWindow();
    QWidget* widget = window ? window->GetImpl().widget.data() : nullptr;
    if (widget == nullptr) return previous;
    widget->setProperty(kCursorProperty, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(cursor))));
    // A null handle hides the pointer over the widget; it does not bring back the default shape.
    if (cursor != nullptr)
        widget->setCursor(cursor->cursor);
    else
        widget->setCursor(Qt::BlankCursor);
    return previous;
}

HCURSOR GetCursor() {
    return g_currentCursor;
}

bool DestroyCursor(HCURSOR) {
    return true;
}

bool GetCursorPos(TPoint& point) {
    const QPoint pos = QCursor::pos();
    point = {pos.x(), pos.y()};
    return true;
}

HCURSOR CursorShownBy(const QWidget& widget) {
    // A widget without the property yields an invalid variant, which converts to null.
    return static_cast<HCURSOR>(widget.property(kCursorProperty).value<void*>());
}

}  // namespace owl
