#include "platform/gdi/region.h"

#include "platform/gdi/gdiobject_p.h"

namespace owl {

namespace {

QRegion RegionOf(HRGN handle) {
    const auto* data = gdi::As<gdi::RegionData>(gdi::Lookup(gdi::ToObject(handle)));
    return data ? data->region : QRegion();
}

QRect ToQRect(const TRect& rect) {
    const TRect r = rect.Normalized();
    return QRect(r.left, r.top, r.Width(), r.Height());
}

HRGN Make(const QRegion& region) { return gdi::FromObject<HRGN>(gdi::Register(gdi::RegionData{region})); }

}  // namespace

TRegion::TRegion() : handle_(Make(QRegion())) {}

TRegion::TRegion(const TRect& rect) : handle_(Make(QRegion(ToQRect(rect)))) {}

void TRegion::Replace(HRGN handle) { handle_ = gdi::OwnedHandle<HRGN>(handle); }

bool TRegion::Contains(const TPoint& point) const { return RegionOf(handle_.Get()).contains(QPoint(point.x, point.y)); }

bool TRegion::Touches(const TRect& rect) const { return RectInRegion(handle_.Get(), &rect); }

TRect TRegion::GetRgnBox() const {
    const QRect box = RegionOf(handle_.Get()).boundingRect();
    return box.isEmpty() ? TRect() : TRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
}

bool TRegion::IsEmpty() const { return RegionOf(handle_.Get()).isEmpty(); }

TRegion& TRegion::operator|=(const TRect& rect) {
    Replace(Make(RegionOf(handle_.Get()).united(ToQRect(rect))));
    return *this;
}

TRegion& TRegion::operator|=(const TRegion& other) {
    Replace(Make(RegionOf(handle_.Get()).united(RegionOf(other.handle_.Get()))));
    return *this;
}

TRegion& TRegion::operator&=(const TRect& rect) {
    Replace(Make(RegionOf(handle_.Get()).intersected(ToQRect(rect))));
    return *this;
}

}  // namespace owl
