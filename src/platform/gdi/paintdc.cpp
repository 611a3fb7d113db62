/*
 * Sets up one paint in a fixed order: take and clear the pending region, fill the background if an
 * erase was asked for, then make the painter held for the rest of the paint.
 */
#include "platform/gdi/paintdc.h"

#include <QPainter>

#include "platform/gdi/devicecontext_p.h"
#include "platform/kit/window_p.h"

namespace owl {

TPaintDC::TPaintDC(TWindow& window)
    : TBufferDC(BackBufferOf(window), {}, PixelsPerInchOf(window).width(), PixelsPerInchOf(window).height()) {
    TWindow::Impl& impl = window.GetImpl();
    const auto image = gdi::ImageOf(*impl.backBuffer);
    const QRegion invalid = impl.pending.intersected(image->rect());
    impl.pending = QRegion();
    m_erased = impl.eraseNext;
    impl.eraseNext = false;
    GetHDC()->visible = invalid;
    const QRect box = invalid.boundingRect();
    m_paintRect = TRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    if (m_erased && !invalid.isEmpty() && impl.widget) {
        // This painter ends with the block, before the held one is made on the same image, because
        // Qt allows one active painter per paint device.
        QPainter painter(image.get());
        painter.setClipRegion(invalid);
        painter.fillRect(box, BackgroundOf(*impl.widget));
    }
    m_painter = std::make_unique<gdi::HeldPainter>(image);
}

TPaintDC::~TPaintDC() = default;

}  // namespace owl
