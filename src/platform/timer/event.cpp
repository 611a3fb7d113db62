/*
 * Implements events that threads set, reset and wait for, singly or in groups. Handles are first
 * turned into shared event objects, and a single wait is a group wait for one. Waiters sleep on
 * one shared condition and test their own events under the shared mutex when Set wakes them. An
 * event that is not manual-reset is cleared by the wait it ends, so one Set lets one waiter
 * through.
 */
#include "platform/timer/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/timer/event_p.h"

namespace zt::platform {

namespace {
// Events are few and set rarely, so one lock and one condition serve them all; a wait on
// several events then sees their states change together.
std::mutex& EventMutex() {
    static std::mutex mutex;
    return mutex;
}
std::condition_variable& EventChanged() {
    static std::condition_variable changed;
    return changed;
}
}  // namespace

void EventObject::Set() {
    {
        std::lock_guard lock(EventMutex());
        m_signalled = true;
    }
    // All waiters are woken because they share the condition: with notify_one, the thread woken
    // might be waiting for other events while the right one sleeps on.
    EventChanged().notify_all();
}

void EventObject::Reset() {
    std::lock_guard lock(EventMutex());
    m_signalled = false;
}

DWORD WaitForEvents(const std::shared_ptr<EventObject>* events, DWORD count, bool waitAll, DWORD milliseconds) {
    // Satisfied: the index of the event that ends the wait (0 when all are needed), or -1.
    const auto satisfied = [&]() -> int {
        if (waitAll) {
            for (DWORD i = 0; i < count; ++i)
                if (!events[i]->m_signalled) return -1;
            return 0;
        }
        // The lowest index wins: with events 1 and 2 set, the wait ends with 1, and event 2 stays
        // set.
        for (DWORD i = 0; i < count; ++i)
            if (events[i]->m_signalled) return static_cast<int>(i);
        return -1;
    };
    const auto consume = [&](int index) {
        for (DWORD i = 0; i < count; ++i)
            if ((waitAll || static_cast<int>(i) == index) && !events[i]->m_manualReset) events[i]->m_signalled = false;
    };
    std::unique_lock lock(EventMutex());
    int index = satisfied();
    if (milliseconds == INFINITE) {
        EventChanged().wait(lock, [&] { return (index = satisfied()) >= 0; });
    } else {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        // The predicate is tested before any sleep, so 0 milliseconds only polls. A timeout clears
        // no event.
        if (!EventChanged().wait_until(lock, deadline, [&] { return (index = satisfied()) >= 0; })) return WAIT_TIMEOUT;
    }
    // The lock is still held, so no other waiter can take the same auto-reset event in between.
    consume(index);
    return WAIT_OBJECT_0 + static_cast<DWORD>(index);
}

}  // namespace zt::platform

using namespace zt::platform;

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, const char*) {
    return AddHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

namespace {
// Runs action on the event of a handle; FALSE (ERROR_INVALID_HANDLE) when it is none.
template <class Action>
BOOL OnEvent(HANDLE event, Action action) {
    const auto object = FindHandleOf<EventObject>(event);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    action(*object);
    return TRUE;
}
}  // namespace

BOOL SetEvent(HANDLE event) {
    return OnEvent(event, [](EventObject& object) { object.Set(); });
}

BOOL ResetEvent(HANDLE event) {
    return OnEvent(event, [](EventObject& object) { object.Reset(); });
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<EventObject>> events;
    for (DWORD i = 0; i < count; ++i) {
        auto object = FindHandleOf<EventObject>(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // The shared pointers keep the objects alive during the wait, even if a handle is removed
        // meanwhile.
        events.push_back(std::move(object));
    }
    return WaitForEvents(events.data(), count, waitAll != FALSE, milliseconds);
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}
