#pragma once
// A region of device units (a union of rectangles): owns its handle and releases it when it
// goes. Selecting it as a clip region copies it into the device context.

#include "platform/gdi/gdi.h"
#include "platform/gdi/ownedhandle.h"

namespace owl {

class TRegion {
public:
    TRegion();  // empty
    explicit TRegion(const TRect& rect);

    operator HRGN() const { return m_handle.Get(); }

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
    gdi::OwnedHandle<HRGN> m_handle;
};

}  // namespace owl
