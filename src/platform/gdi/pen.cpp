#include "platform/gdi/pen.h"

#include <utility>

namespace owl {

TPen::TPen(const TColor& color, int width, int style) : handle_(CreatePen(style, width, color)) {}

TPen::~TPen() {
    if (handle_)
        DeleteObject(handle_);
}

TPen::TPen(TPen&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

TPen& TPen::operator=(TPen&& other) noexcept {
    if (this != &other) {
        if (handle_)
            DeleteObject(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

}  // namespace owl
