#include "platform/timer/timerqueue.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

#include "platform/timer/event_p.h"

namespace zt::platform {

namespace {

using Clock = std::chrono::steady_clock;

struct QueueTimer {
    WAITORTIMERCALLBACK callback = nullptr;
    PVOID parameter = nullptr;
    Clock::duration period{};  // zero: once
    Clock::time_point due;
    bool done = false;
};

// Low among real-time threads: above ordinary work, below the sound server's.
constexpr int kRealTimePriority = 10;

// Late by more than this, a timer gives up the calls it missed.
constexpr auto kGiveUpAfter = std::chrono::seconds(1);

// Touches the stack that the callbacks will use, so that a deep first call in a callback does
// not stop for page faults.
[[gnu::noinline]] void TouchStack() {
    volatile unsigned char pages[64 * 1024];
    for (std::size_t i = 0; i < sizeof pages; i += 4096) pages[i] = 0;
}

class TimerQueue : public KernelObject {
public:
    // Returns once the thread is running with its priority and stack in place: on a busy
    // machine a new thread can wait several milliseconds for its first run, and that wait must
    // not fall on the first deadline of a timer made right after.
    static std::shared_ptr<TimerQueue> Start() {
        auto queue = std::make_shared<TimerQueue>();
        queue->m_worker = std::thread([queue] { queue->Run(); });
        std::unique_lock lock(queue->m_mutex);
        queue->m_changed.wait(lock, [&] { return queue->m_running; });
        return queue;
    }

    HANDLE Add(WAITORTIMERCALLBACK callback, PVOID parameter, DWORD dueTime, DWORD period, bool once) {
        std::lock_guard lock(m_mutex);
        QueueTimer& timer = m_timers.emplace_back();
        timer.callback = callback;
        timer.parameter = parameter;
        timer.period = once ? Clock::duration{} : std::chrono::milliseconds(period);
        timer.due = Clock::now() + std::chrono::milliseconds(dueTime);
        m_changed.notify_all();
        return &timer;
    }

    // Stops the thread; waits for it unless told not to or called on it.
    void Stop(bool wait, std::shared_ptr<EventObject> completion) {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_completion = std::move(completion);
        }
        m_changed.notify_all();
        if (wait && std::this_thread::get_id() != m_worker.get_id())
            m_worker.join();
        else
            m_worker.detach();
    }

private:
    void Run() {
        // Wake at the deadline itself, not up to the default 50 microseconds after it, and
        // ahead of ordinary work where the system allows a real-time thread (for most users
        // it does not, and the thread keeps the normal priority); callbacks are short.
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        sched_param priority{};
        priority.sched_priority = kRealTimePriority;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        TouchStack();
        std::unique_lock lock(m_mutex);
        m_running = true;
        m_changed.notify_all();
        while (!m_stopping) {
            QueueTimer* next = Earliest();
            if (!next) {
                m_changed.wait(lock);
                continue;
            }
            if (Clock::now() < next->due) {
                m_changed.wait_until(lock, next->due);
                continue;
            }
            const WAITORTIMERCALLBACK callback = next->callback;
            const PVOID parameter = next->parameter;
            Advance(*next);
            lock.unlock();
            callback(parameter, TRUE);
            lock.lock();
        }
        if (m_completion) m_completion->Set();
    }

    QueueTimer* Earliest() {
        QueueTimer* earliest = nullptr;
        for (QueueTimer& timer : m_timers)
            if (!timer.done && (!earliest || timer.due < earliest->due)) earliest = &timer;
        return earliest;
    }

    static void Advance(QueueTimer& timer) {
        if (timer.period == Clock::duration{}) {
            timer.done = true;
            return;
        }
        timer.due += timer.period;
        const auto late = Clock::now() - timer.due;
        if (late > kGiveUpAfter) timer.due += (late / timer.period + 1) * timer.period;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::list<QueueTimer> m_timers;  // a list, so that timer handles stay put
    bool m_running = false;
    bool m_stopping = false;
    std::shared_ptr<EventObject> m_completion;
    std::thread m_worker;
};

}  // namespace
}  // namespace zt::platform

using namespace zt::platform;

HANDLE CreateTimerQueue() {
    return AddHandle(TimerQueue::Start());
}

BOOL CreateTimerQueueTimer(PHANDLE newTimer, HANDLE queue, WAITORTIMERCALLBACK callback, PVOID parameter, DWORD dueTime,
                           DWORD period, ULONG flags) {
    if (!newTimer || !callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto object = FindHandleOf<TimerQueue>(queue);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *newTimer = object->Add(callback, parameter, dueTime, period, period == 0 || (flags & WT_EXECUTEONLYONCE) != 0);
    return TRUE;
}

BOOL DeleteTimerQueueEx(HANDLE queue, HANDLE completionEvent) {
    std::shared_ptr<EventObject> completion;
    const bool wait = completionEvent == INVALID_HANDLE_VALUE;
    if (completionEvent && !wait) {
        completion = FindHandleOf<EventObject>(completionEvent);
        if (!completion) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    if (!FindHandleOf<TimerQueue>(queue)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Taken out of the table first, so that only one caller stops it.
    const auto object = std::dynamic_pointer_cast<TimerQueue>(RemoveHandle(queue));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Stop(wait, std::move(completion));
    return TRUE;
}

BOOL DeleteTimerQueue(HANDLE queue) {
    return DeleteTimerQueueEx(queue, nullptr);
}
