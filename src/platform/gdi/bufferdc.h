#pragma once
// owl::TBufferDC: a device context on a window's back buffer. It draws into the buffer and
// tells the window which device rectangle each drawing call changed, so that a window can show
// drawing done outside a paint (feedback lines, handles, the keyboard marker) at once.

#include <functional>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

namespace owl {

class TBufferDC : public TDC {
public:
    // Told the changed area in device pixels (the buffer's pixels).
    using TChangeHook = std::function<void(const TRect& changed)>;

    explicit TBufferDC(const TBitmap& buffer, TChangeHook changed = {}, int pixelsPerInchX = 96,
                       int pixelsPerInchY = 96);
};

}  // namespace owl
