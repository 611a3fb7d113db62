#include "platform/gdi/clientdc.h"

#include "platform/kit/window_p.h"

namespace owl {

namespace {

// Shows a changed part of the buffer on the screen; nothing is painted again.
TBufferDC::TChangeHook ShowChanges(const TWindow& window) {
    QPointer<QWidget> widget = window.GetImpl().widget;
    if (!widget) return {};
    return [widget](const TRect& changed) {
        if (widget) widget->update(changed.left, changed.top, changed.Width(), changed.Height());
    };
}

}  // namespace

TClientDC::TClientDC(TWindow& window)
    : TBufferDC(BackBufferOf(window), ShowChanges(window), PixelsPerInchOf(window).width(),
                PixelsPerInchOf(window).height()) {}

}  // namespace owl
