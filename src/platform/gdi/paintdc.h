#pragma once
// owl::TPaintDC: the device context of one paint of a window, on the window's back buffer.
// Making it takes the window's invalid region: drawing is clipped to that region, the window
// counts it as valid again, and when an erase was asked for the region is first filled with
// the window's background. The window shows the buffer when its paint ends.

#include <memory>

#include "platform/gdi/bufferdc.h"

namespace owl {

class TWindow;
namespace gdi {
class HeldPainter;
}

class TPaintDC : public TBufferDC {
public:
    explicit TPaintDC(TWindow& window);
    ~TPaintDC() override;

    // The box of the invalid region in client pixels (empty when nothing was invalid).
    const TRect& PaintRect() const { return m_paintRect; }
    // Whether the background was filled before the paint.
    bool Erased() const { return m_erased; }

private:
    TRect m_paintRect;
    bool m_erased = false;
    // The paint draws through one painter on the buffer, not one per drawing call.
    std::unique_ptr<gdi::HeldPainter> m_painter;
};

}  // namespace owl
