/*
 * Keeps a region as a registered handle to a QRegion. The combining operators read the current
 * QRegion, register the result as a new object and swap handles through Replace, which releases
 * the old one, so an HRGN read before such a change must not be used after it.
 */
#include "platform/gdi/region.h"

#include "platform/gdi/gdiobject_p.h"

namespace owl {

namespace {

// A handle that does not lead to region data reads as an empty region.
QRegion RegionOf(HRGN handle) {
    const auto* data = gdi::As<gdi::RegionData>(gdi::Lookup(gdi::ToObject(handle)));
    return data ? data->region : QRegion();
}

QRect ToQRect(const TRect& rect) {
    const TRect r = rect.Normalized();
    return QRect(r.left, r.top, r.Width(), r.Height());
}

HRGN Make(const QRegion& region) {
    return gdi::FromObject<HRGN>(gdi::Register(gdi::RegionData{region}));
}

}  // namespace

TRegion::TRegion() : m_handle(Make(QRegion())) {}

TRegion::TRegion(const TRect& rect) : m_handle(Make(QRegion(ToQRect(rect)))) {}

void TRegion::Replace(HRGN handle) {
    m_handle = gdi::OwnedHandle<HRGN>(handle);
}

bool TRegion::Contains(const TPoint& point) const {
    return RegionOf(m_handle.Get()).contains(QPoint(point.x, point.y));
}

bool TRegion::Touches(const TRect& rect) const {
    return RectInRegion(m_handle.Get(), &rect);
}

TRect TRegion::GetRgnBox() const {
    const QRect box = RegionOf(m_handle.Get()).boundingRect();
    // The right edge is computed because QRect::right() is one less: x 4 and width 6 give 10, not
    // 9.
    return box.isEmpty() ? TRect() : TRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
}

bool TRegion::IsEmpty() const {
    return RegionOf(m_handle.Get()).isEmpty();
}

TRegion& TRegion::operator|=(const TRect& rect) {
    Replace(Make(RegionOf(m_handle.Get()).united(ToQRect(rect))));
    return *this;
}

TRegion& TRegion::operator|=(const TRegion& other) {
    Replace(Make(RegionOf(m_handle.Get()).united(RegionOf(other.m_handle.Get()))));
    return *this;
}

TRegion& TRegion::operator&=(const TRect& rect) {
    Replace(Make(RegionOf(m_handle.Get()).intersected(ToQRect(rect))));
    return *this;
}

}  // namespace owl
