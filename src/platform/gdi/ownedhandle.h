#pragma once
// Owns one object handle (a pen, brush, font, bitmap or region) and releases it with
// DeleteObject when it goes; it moves, and never copies.

#include <utility>

#include "platform/gdi/gdi.h"

namespace owl::gdi {

template <class Handle>
class OwnedHandle {
public:
    explicit OwnedHandle(Handle handle = nullptr) : m_handle(handle) {}
    ~OwnedHandle() { Release(); }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Release();
            m_handle = std::exchange(other.m_handle, nullptr);
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    Handle Get() const { return m_handle; }

private:
    void Release() {
        if (m_handle) DeleteObject(m_handle);
        m_handle = nullptr;
    }
    Handle m_handle = nullptr;
};

}  // namespace owl::gdi
