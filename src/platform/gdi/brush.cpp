#include "platform/gdi/brush.h"

#include <utility>

namespace owl {

TBrush::TBrush(const TColor& color) : handle_(CreateSolidBrush(color)) {}

TBrush::~TBrush() {
    if (handle_)
        DeleteObject(handle_);
}

TBrush::TBrush(TBrush&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

TBrush& TBrush::operator=(TBrush&& other) noexcept {
    if (this != &other) {
        if (handle_)
            DeleteObject(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

}  // namespace owl
