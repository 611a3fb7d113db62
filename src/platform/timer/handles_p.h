#pragma once
// The table behind kernel-object handles. A handle is a number that is never given out twice,
// so a stale handle is found unknown instead of reaching a newer object.

#include <memory>

#include "platform/timer/handles.h"

namespace zt::platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object of a handle, or null when the handle is unknown.
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
// Takes the object out of the table; null when the handle is unknown.
std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> FindHandleOf(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

}  // namespace zt::platform
