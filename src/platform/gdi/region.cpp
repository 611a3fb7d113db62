#include "platform/gdi/region.h"

#include <utility>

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

TRegion::~TRegion() {
    if (handle_)
        DeleteObject(handle_);
}

TRegion::TRegion(TRegion&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

TRegion& TRegion::operator=(TRegion&& other) noexcept {
    if (this != &other)
        Replace(std::exchange(other.handle_, nullptr));
    return *this;
}

void TRegion::Replace(HRGN handle) {
    if (handle_)
        DeleteObject(handle_);
    handle_ = handle;
}

bool TRegion::Contains(const TPoint& point) const { return RegionOf(handle_).contains(QPoint(point.x, point.y)); }

bool TRegion::Touches(const TRect& rect) const { return RectInRegion(handle_, &rect); }

TRect TRegion::GetRgnBox() const {
    const QRect box = RegionOf(handle_).boundingRect();
    return box.isEmpty() ? TRect() : TRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
}

bool TRegion::IsEmpty() const { return RegionOf(handle_).isEmpty(); }

TRegion& TRegion::operator|=(const TRect& rect) {
    Replace(Make(RegionOf(handle_).united(ToQRect(rect))));
    return *this;
}

TRegion& TRegion::operator|=(const TRegion& other) {
    Replace(Make(RegionOf(handle_).united(RegionOf(other.handle_))));
    return *this;
}

TRegion& TRegion::operator&=(const TRect& rect) {
    Replace(Make(RegionOf(handle_).intersected(ToQRect(rect))));
    return *this;
}

}  // namespace owl
