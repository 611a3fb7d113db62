#pragma once
// A region of device units (a union of rectangles): owns its handle and releases it when it
// goes. Selecting it as a clip region copies it into the device context.

#include "platform/gdi/gdi.h"

namespace owl {

class TRegion {
public:
    TRegion();  // empty
    explicit TRegion(const TRect& rect);
    ~TRegion();
    TRegion(TRegion&& other) noexcept;
    TRegion& operator=(TRegion&& other) noexcept;
    TRegion(const TRegion&) = delete;
    TRegion& operator=(const TRegion&) = delete;

    operator HRGN() const { return handle_; }

    bool Contains(const TPoint& point) const;
    // True when any part of the rectangle lies in the region.
    bool Touches(const TRect& rect) const;
    TRect GetRgnBox() const;
    bool IsEmpty() const;

    TRegion& operator|=(const TRect& rect);
    TRegion& operator|=(const TRegion& other);
    TRegion& operator&=(const TRect& rect);

private:
    void Replace(HRGN handle);
    HRGN handle_ = nullptr;
};

}  // namespace owl
