#pragma once
// owl::TMemoryDC: a device context that draws into a selected bitmap (an off-screen picture,
// a save-under copy, or a test's canvas).

#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"

namespace owl {

class TMemoryDC : public TDC {
public:
    // A context with a 1 x 1 bitmap and the screen's capabilities (96 pixels per inch).
    TMemoryDC();
    // A context with the capabilities of another one.
    explicit TMemoryDC(const TDC& compatible);
    // A context drawing into the bitmap.
    explicit TMemoryDC(const TBitmap& bitmap);
    ~TMemoryDC() override;

    using TDC::SelectObject;
    // Selects the bitmap to draw into; the bitmap this context first replaced comes back with
    // RestoreBitmap (and RestoreObjects).
    HBITMAP SelectObject(const TBitmap& bitmap);
    HBITMAP SelectObject(HBITMAP bitmap);
    void RestoreBitmap();
    void RestoreObjects() override;

private:
    HBITMAP m_originalBitmap = nullptr;
    bool m_replacedBitmap = false;
};

}  // namespace owl
