// Events and waits: reset kinds, waiting for one or all, time limits and bad handles.

#include <gtest/gtest.h>

#include <thread>

#include "platform/timer/event.h"

namespace {

// Creates real events and waits on them, mostly with a limit of 0 so that a wait only polls. The
// tests share no state, but the order of calls inside each one matters: a satisfied wait resets an
// auto-reset event and so changes what the next wait finds.
TEST(Event, ManualResetStaysSignalledAutoResetLetsOneWaitThrough) {
    HANDLE manual = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    HANDLE automatic = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(ResetEvent(manual));
    EXPECT_EQ(WaitForSingleObject(manual, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(manual));
    EXPECT_TRUE(CloseHandle(automatic));
}

TEST(Event, WaitForAnyGivesTheLowestSignalledIndexWaitForAllNeedsEvery) {
    HANDLE events[3] = {CreateEvent(nullptr, TRUE, FALSE, nullptr), CreateEvent(nullptr, TRUE, FALSE, nullptr),
                        CreateEvent(nullptr, FALSE, FALSE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(events[2]);
    SetEvent(events[1]);
    // Only events 1 and 2 are set, so this wait times out. It must leave auto-reset event 2
    // signalled, or the wait for all three further down could not succeed.
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
    // The satisfied wait for all consumed the auto-reset event, and only it.
    EXPECT_EQ(WaitForSingleObject(events[2], 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0);
    for (HANDLE event : events) CloseHandle(event);
}

TEST(Event, AWaitWithoutLimitEndsWhenAnotherThreadSetsTheEvent) {
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::thread setter([done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(done);
    });
    // The event is manual-reset, so the wait ends even if the setter thread signals before the
    // wait begins.
    EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
    setter.join();
    CloseHandle(done);
}

TEST(Event, BadHandlesAndCountsFailWithTheirErrorCode) {
    // Created signalled, so a wait that still reached the closed event would give WAIT_OBJECT_0
    // instead of WAIT_FAILED.
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HANDLE none[1] = {nullptr};
    EXPECT_EQ(WaitForMultipleObjects(0, none, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
