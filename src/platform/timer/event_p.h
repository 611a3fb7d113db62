#pragma once
// The event object behind an event handle; timer queues signal their completion event through
// it even after the handle was closed.

#include "platform/timer/handles_p.h"

namespace zt::platform {

class EventObject : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}
    void Set();
    void Reset();

private:
    friend DWORD WaitForEvents(const std::shared_ptr<EventObject>* events, DWORD count, bool waitAll,
                               DWORD milliseconds);
    const bool m_manualReset;
    bool m_signalled;
};

// The waiting part of WaitForMultipleObjects, on objects already found.
DWORD WaitForEvents(const std::shared_ptr<EventObject>* events, DWORD count, bool waitAll, DWORD milliseconds);

}  // namespace zt::platform
