/*
 * Sets up a device context that draws straight into a bitmap's image and passes each changed area
 * to an optional callback.
 */
#include "platform/gdi/bufferdc.h"

#include "platform/gdi/devicecontext_p.h"

namespace owl {

namespace {

gdi::DcPtr MakeBufferDc(const TBitmap& buffer, TBufferDC::TChangeHook changed, int dpiX, int dpiY) {
    gdi::DeviceCaps caps;
    caps.logPixelsX = dpiX > 0 ? dpiX : 96;
    caps.logPixelsY = dpiY > 0 ? dpiY : 96;
    gdi::ChangeHook hook;
    if (changed) {
        hook = [changed = std::move(changed)](const QRect& r) {
            // QRect::right() is left + width - 1, so the exclusive edge is computed: left 10,
            // width 5 gives 15.
            changed(TRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
        };
    }
    auto image = gdi::ImageOf(buffer);
    // Without an image, drawing goes to a throwaway single pixel.
    return gdi::CreateImageDC(image ? image : gdi::NewImage(1, 1), caps, std::move(hook));
}

}  // namespace

TBufferDC::TBufferDC(const TBitmap& buffer, TChangeHook changed, int pixelsPerInchX, int pixelsPerInchY)
    : TDC(MakeBufferDc(buffer, std::move(changed), pixelsPerInchX, pixelsPerInchY)) {}

}  // namespace owl
