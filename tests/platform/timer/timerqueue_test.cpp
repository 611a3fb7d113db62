// Timer queues: deadlines on a fixed grid, one-shot timers, and every way of deleting a queue
// (waiting, not waiting, with a completion event, from inside its own callback).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/timer/event.h"
#include "platform/timer/timeperiod.h"
#include "platform/timer/timerqueue.h"

namespace timerqueue_test {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What a callback sees, and an event set after its n-th call.
struct Probe {
    // Atomic because the test's thread reads it while the timer's thread counts.
    std::atomic<int> calls{0};
    int signalAfter = 1;
    HANDLE reached = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Guards times only. A test that reads times takes the lock too, after deleting the queue.
    std::mutex mutex;
    std::vector<Clock::time_point> times;
    // Runs inside the callback and is read without the lock, so it must be set before the timer is
    // created.
    std::function<void(Probe&)> extra;

    ~Probe() { CloseHandle(reached); }
    static void Callback(PVOID parameter, BOOLEAN fired) {
        auto& probe = *static_cast<Probe*>(parameter);
        EXPECT_EQ(fired, TRUE);
        {
            std::lock_guard lock(probe.mutex);
            probe.times.push_back(Clock::now());
        }
        // Counted before extra runs, so extra sees its own call included: during the first call
        // p.calls is 1.
        const int n = ++probe.calls;
        if (probe.extra) probe.extra(probe);
        // Set after extra has returned, so whoever waits for it knows that the work of the n-th
        // call is done, unless extra sets the event earlier itself.
        if (n == probe.signalAfter) SetEvent(probe.reached);
    }
    // The limit of five seconds turns a callback that never comes into a failed test instead of a
    // hang.
    bool Reached() { return WaitForSingleObject(reached, 5000) == WAIT_OBJECT_0; }
};

TEST(TimerQueue, CallsFollowTheDueTimeAndPeriodNeverEarly) {
    Probe probe;
    probe.signalAfter = 5;
    HANDLE queue = CreateTimerQueue();
    ASSERT_NE(queue, nullptr);
    HANDLE timer = nullptr;
    // Taken before the timer exists, so the time measured up to a call can't come out shorter than
    // the timer's own delay.
    const auto start = Clock::now();
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Probe::Callback, &probe, 30, 10, WT_EXECUTEDEFAULT));
    EXPECT_NE(timer, nullptr);
    ASSERT_TRUE(probe.Reached());
    ASSERT_TRUE(DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE));
    std::lock_guard lock(probe.mutex);
    // Call i is due at 30 + 10 * i ms: 30, 40, 50, 60, 70. Calls that came in between the fifth
    // and the delete are checked as well.
    for (std::size_t i = 0; i < probe.times.size(); ++i)
        EXPECT_GE(probe.times[i] - start, milliseconds(30 + 10 * static_cast<int>(i))) << "call " << i;
}

TEST(TimerQueue, ALateCallDoesNotShiftTheDeadlinesAfterIt) {
    Probe probe;
    probe.signalAfter = 5;
    // The first call overruns three and a half periods; the three calls whose deadlines it
    // covered follow at once instead of a period apart.
    probe.extra = [](Probe& p) {
        if (p.calls == 1) std::this_thread::sleep_for(milliseconds(175));
    };
    HANDLE queue = CreateTimerQueue();
    HANDLE timer = nullptr;
    const auto start = Clock::now();
    // Deadlines lie at 0, 50, 100, 150 and 200 ms. The first call sleeps until about 175 ms, so
    // those at 50, 100 and 150 have passed when it returns.
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Probe::Callback, &probe, 0, 50, WT_EXECUTEDEFAULT));
    ASSERT_TRUE(probe.Reached());
    DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE);
    std::lock_guard lock(probe.mutex);
    ASSERT_GE(probe.times.size(), 5u);
    // A gap under 40 ms shows that the overdue calls follow each other directly, since a schedule
    // restarted after the late call would put 50 ms between them.
    EXPECT_LT(probe.times[2] - probe.times[1], milliseconds(40));
    EXPECT_LT(probe.times[3] - probe.times[2], milliseconds(40));
    // The fifth deadline (200 ms) was not covered: it waits for its own time.
    EXPECT_GE(probe.times[4] - start, milliseconds(200));
}

TEST(TimerQueue, AOneShotTimerCallsOnceWhileAPeriodicOneGoesOn) {
    Probe once;
    Probe periodic;
    periodic.signalAfter = 10;
    HANDLE queue = CreateTimerQueue();
    HANDLE a = nullptr;
    HANDLE b = nullptr;
    HANDLE c = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&a, queue, Probe::Callback, &once, 0, 0, WT_EXECUTEDEFAULT));
    // The flag wins over the period of 5: this timer calls once, like the one above with period 0.
    // Together they bring the shared probe to 2 calls.
    ASSERT_TRUE(CreateTimerQueueTimer(&b, queue, Probe::Callback, &once, 1, 5, WT_EXECUTEONLYONCE));
    ASSERT_TRUE(CreateTimerQueueTimer(&c, queue, Probe::Callback, &periodic, 2, 2, WT_EXECUTEDEFAULT));
    // The tenth periodic call is due at 2 + 9 * 2 = 20 ms, late enough for a wrong second call of
    // timer b, due at 6 ms, to show in the count.
    ASSERT_TRUE(periodic.Reached());
    DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE);
    EXPECT_EQ(once.calls, 2);
}

TEST(TimerQueue, DeletingFromItsOwnCallbackNeitherDeadlocksNorCallsAgain) {
    // Runs once with the waiting delete and once with the plain one. Waiting from inside the
    // callback must not wait for that callback itself, as it could never end.
    for (HANDLE how : {INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        Probe probe;
        probe.signalAfter = 3;
        HANDLE queue = CreateTimerQueue();
        HANDLE returned = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        probe.extra = [&](Probe& p) {
            // The event is set only if the delete succeeded and returned, so a deadlock shows as a
            // timeout of the wait below.
            if (p.calls == 3 && DeleteTimerQueueEx(queue, how)) SetEvent(returned);
        };
        HANDLE timer = nullptr;
        ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Probe::Callback, &probe, 0, 1, WT_EXECUTEDEFAULT));
        ASSERT_EQ(WaitForSingleObject(returned, 5000), WAIT_OBJECT_0);
        // Thirty periods of 1 ms, time enough for a further call to raise the count above 3.
        std::this_thread::sleep_for(milliseconds(30));
        EXPECT_EQ(probe.calls, 3);
        CloseHandle(returned);
    }
}

TEST(TimerQueue, AWaitingDeleteReturnsOnlyAfterTheRunningCallback) {
    Probe probe;
    std::atomic<bool> finished{false};
    probe.extra = [&](Probe& p) {
        // Signals before the sleep, so that the test's thread starts its delete while this
        // callback is still running.
        SetEvent(p.reached);
        std::this_thread::sleep_for(milliseconds(50));
        finished = true;
    };
    HANDLE queue = CreateTimerQueue();
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Probe::Callback, &probe, 0, 1, WT_EXECUTEDEFAULT));
    ASSERT_TRUE(probe.Reached());
    ASSERT_TRUE(DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE));
    EXPECT_TRUE(finished);
    const int calls = probe.calls;
    // Twenty periods pass without a new call: the waiting delete has stopped the timer for good.
    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(probe.calls, calls);
}

TEST(TimerQueue, ANonWaitingDeleteReturnsAtOnceAndSetsTheCompletionEventLater) {
    // As the metronome test stops: delete with a completion event, then wait for it and for
    // the callback's own idle event.
    Probe probe;
    HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Starts signalled, as no callback is running yet.
    HANDLE idle = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    probe.extra = [&](Probe& p) {
        // Reset before reached is set. In the other order the test could go on and still find idle
        // signalled from the start.
        ResetEvent(idle);
        SetEvent(p.reached);
        WaitForSingleObject(release, 5000);
        SetEvent(idle);
    };
    HANDLE completion = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE queue = CreateTimerQueue();
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Probe::Callback, &probe, 0, 1, WT_EXECUTEDEFAULT));
    ASSERT_TRUE(probe.Reached());
    // The callback is blocked on release, which this thread sets only further down, so a delete
    // that waited here would hold up the test until the callback's own limit of five seconds.
    ASSERT_TRUE(DeleteTimerQueueEx(queue, completion));
    HANDLE both[2] = {completion, idle};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT);  // the callback still runs
    SetEvent(release);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
    // Many 1 ms deadlines passed while the callback was blocked. The delete drops them, so they
    // are not made up for afterwards.
    EXPECT_EQ(probe.calls, 1);
    for (HANDLE event : {release, idle, completion}) CloseHandle(event);
}

TEST(TimerQueue, BadHandlesAndArgumentsFail) {
    Probe probe;
    HANDLE queue = CreateTimerQueue();
    HANDLE timer = nullptr;
    EXPECT_FALSE(CreateTimerQueueTimer(&timer, queue, nullptr, &probe, 0, 1, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(CreateTimerQueueTimer(nullptr, queue, Probe::Callback, &probe, 0, 1, 0));
    HANDLE notAnEvent = queue;
    // A queue handle is no event. The refused delete must leave the queue alive, which the
    // successful delete below shows.
    EXPECT_FALSE(DeleteTimerQueueEx(queue, notAnEvent));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    ASSERT_TRUE(DeleteTimerQueue(queue));
    EXPECT_FALSE(DeleteTimerQueue(queue));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CreateTimerQueueTimer(&timer, queue, Probe::Callback, &probe, 0, 1, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(DeleteTimerQueue(event));
    EXPECT_EQ(WaitForSingleObject(queue, 0), WAIT_FAILED);
    CloseHandle(event);
}

// Begun periods add up and the smallest one is in force: 10 and then 1 gives 1, and ending 1
// brings back 10. An end must match an open begin, so 5 is refused, and so is the second end of
// 10. With nothing open the value is 0.
TEST(TimePeriod, RecordsEachBeginUntilItsEnd) {
    ASSERT_EQ(timeGetPeriodInForce(), 0u);
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(10), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeGetPeriodInForce(), 1u);
    EXPECT_EQ(timeEndPeriod(5), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOERROR);
    EXPECT_EQ(timeGetPeriodInForce(), 10u);
    EXPECT_EQ(timeEndPeriod(10), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(10), TIMERR_NOCANDO);
    EXPECT_EQ(timeGetPeriodInForce(), 0u);
}

}  // namespace timerqueue_test
