/*
 * Keeps memory blocks as shared objects behind handles; each call on a block looks its handle up
 * first and answers an unknown one with a failure value.
 */
#include "platform/shell/globalmemory_p.h"

#include <new>
#include <stdexcept>

namespace zt::platform {

HGLOBAL NewGlobalBlock(std::vector<char> bytes) {
    // Built empty and then given the vector by move, so the bytes are neither cleared first nor
    // copied.
    auto block = std::make_shared<GlobalBlock>(0);
    block->bytes = std::move(bytes);
    return AddHandle(std::move(block));
}

}  // namespace zt::platform

using namespace zt::platform;

HGLOBAL GlobalAlloc(UINT, SIZE_T size) {
    try {
        return AddHandle(std::make_shared<GlobalBlock>(size));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const std::length_error&) {
        // The vector throws this for a size beyond its max_size(), before it asks for memory.
        return nullptr;
    }
}

void* GlobalLock(HGLOBAL block) {
    const auto object = FindHandleOf<GlobalBlock>(block);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++object->locks;
    // A block of no bytes still gives a pointer that is not null.
    static char none = 0;
    return object->bytes.empty() ? &none : object->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
    const auto object = FindHandleOf<GlobalBlock>(block);
    if (!object || object->locks == 0) return FALSE;
    // With two locks, the first unlock gives TRUE and the second FALSE, so FALSE is also the
    // answer to a last, successful unlock.
    return --object->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL block) {
    const auto object = FindHandleOf<GlobalBlock>(block);
    return object ? object->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (!FindHandleOf<GlobalBlock>(block)) return block;
    RemoveHandle(block);
    return nullptr;
}
