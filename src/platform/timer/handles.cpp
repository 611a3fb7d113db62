/*
 * Maps numeric handles to shared objects in one process-wide, mutex-guarded table, and keeps a
 * separate error code for each thread. Each lookup hands out a shared pointer, so an object found
 * just before its handle is removed stays alive until its user lets go.
 */
#include "platform/timer/handles_p.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/timer/event_p.h"

namespace zt::platform {

namespace {
struct HandleTable {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = 0x1000;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

thread_local DWORD lastError = ERROR_SUCCESS;
}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Ids run 0x1000, 0x1004, 0x1008; removal never gives one back, and none of these is null.
    const std::uintptr_t id = table.next;
    table.next += 4;
    table.objects.emplace(id, std::move(object));
    return reinterpret_cast<HANDLE>(id);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

std::shared_ptr<KernelObject> RemoveHandle(HANDLE handle) {
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == table.objects.end()) return nullptr;
    // Moved out before the erase, so the object's destructor cannot run here under the table lock.
    std::shared_ptr<KernelObject> object = std::move(found->second);
    table.objects.erase(found);
    return object;
}

}  // namespace zt::platform

using namespace zt::platform;

BOOL CloseHandle(HANDLE handle) {
    // A timer queue's handle fails this type check and stays in the table; DeleteTimerQueueEx
    // removes those.
    if (!FindHandleOf<EventObject>(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RemoveHandle(handle);
    return TRUE;
}

DWORD GetLastError() {
    return lastError;
}
void SetLastError(DWORD error) {
    lastError = error;
}
