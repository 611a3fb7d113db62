#pragma once
// owl::TClientDC: a device context on a window's client area outside a paint (handles,
// feedback lines, the keyboard marker). It draws into the window's back buffer, and the window
// shows each change without painting anything again, so that a figure drawn twice with
// R2_NOTXORPEN leaves the window exactly as it was.

#include "platform/gdi/bufferdc.h"

namespace owl {

class TWindow;

class TClientDC : public TBufferDC {
public:
    explicit TClientDC(TWindow& window);
};

}  // namespace owl
