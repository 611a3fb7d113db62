#pragma once
// Owns one object handle (a pen, brush, font, bitmap or region) and releases it with
// DeleteObject when it goes; it moves, and never copies.

#include <utility>

#include "platform/gdi/gdi.h"

namespace owl::gdi {

template <class Handle>
class OwnedHandle {
public:
    explicit OwnedHandle(Handle handle = nullptr) : handle_(handle) {}
    ~OwnedHandle() { Release(); }
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    Handle Get() const { return handle_; }

private:
    void Release() {
        if (handle_)
            DeleteObject(handle_);
        handle_ = nullptr;
    }
    Handle handle_ = nullptr;
};

}  // namespace owl::gdi
