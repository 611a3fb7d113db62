// Windows: posted private messages across threads, painting through the back buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QSemaphore>
#include <QThreadPool>

#include "platform/kit/dialog.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/window.h"

namespace window_test {

using namespace owl;

// Pumps the interface thread's queue until done() or a generous limit.
template <class Done>
void PumpUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        TDialogTester::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(PostedMessages, ArriveOnTheInterfaceThreadInOrder) {
    TWindow window(nullptr, "frame");
    ASSERT_TRUE(window.Create());
    const auto uiThread = std::this_thread::get_id();
    std::vector<std::pair<WPARAM, LPARAM>> received;
    bool onUiThread = true;
    window.SetMessageHandler(WM_USER + 1, [&](WPARAM w, LPARAM l) -> LRESULT {
        onUiThread = onUiThread && std::this_thread::get_id() == uiThread;
        received.emplace_back(w, l);
        return 0;
    });
    constexpr int kCount = 500;
    std::thread player([&] {
        for (int i = 0; i < kCount; ++i) window.PostMessage(WM_USER + 1, 7, i);
    });
    player.join();
    PumpUntil([&] { return received.size() == kCount; });
    ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
    EXPECT_TRUE(onUiThread);
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(received[static_cast<std::size_t>(i)], std::make_pair(WPARAM{7}, LPARAM{i}));
}

TEST(PostedMessages, NoneArriveOnceTheWindowIsDestroyed) {
    TWindow window(nullptr, "frame");
    EXPECT_FALSE(window.PostMessage(WM_USER + 6));  // not made yet
    ASSERT_TRUE(window.Create());
    int received = 0;
    window.SetMessageHandler(WM_USER + 6, [&](WPARAM, LPARAM) -> LRESULT { return ++received; });
    EXPECT_TRUE(window.PostMessage(WM_USER + 6));
    window.Destroy();
    EXPECT_FALSE(window.PostMessage(WM_USER + 6));
    TDialogTester::Pump();
    EXPECT_EQ(received, 0);  // what was still queued went with the window
    EXPECT_EQ(window.SendMessage(WM_USER + 6), 1);
}

TEST(PostedMessages, AWindowObjectGoingAwayDropsWhatIsQueued) {
    std::atomic<int> received = 0;
    {
        TWindow window(nullptr, "frame");
        ASSERT_TRUE(window.Create());
        window.SetMessageHandler(WM_USER + 2, [&](WPARAM, LPARAM) -> LRESULT { return ++received; });
        window.PostMessage(WM_USER + 2);
    }
    TDialogTester::Pump();
    EXPECT_EQ(received, 0);
}

class PaintedWindow : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<std::pair<bool, TRect>> paints;

    void Paint(TDC&, bool erase, TRect& rect) override { paints.emplace_back(erase, rect); }
};

// Made, shown at 200 by 100 pixels and painted once.
void ShowPainted(PaintedWindow& window) {
    ASSERT_TRUE(window.Create());
    window.MoveWindow(TRect(0, 0, 200, 100));
    window.Show(SW_SHOW);
    window.UpdateWindow();
    PumpUntil([&] { return !window.paints.empty(); });
}

TEST(Painting, InvalidatedPartsArePaintedWithOrWithoutErase) {
    PaintedWindow window(nullptr, "page");
    ShowPainted(window);
    ASSERT_FALSE(window.paints.empty());
    EXPECT_TRUE(window.paints.back().first);  // the first paint erases
    EXPECT_EQ(window.GetClientRect(), TRect(0, 0, 200, 100));

    window.paints.clear();
    window.InvalidateRect(TRect(10, 20, 30, 40), false);
    window.UpdateWindow();
    ASSERT_EQ(window.paints.size(), 1u);
    EXPECT_FALSE(window.paints[0].first);
    EXPECT_EQ(window.paints[0].second, TRect(10, 20, 30, 40));

    window.paints.clear();
    window.Invalidate();
    window.UpdateWindow();
    ASSERT_EQ(window.paints.size(), 1u);
    EXPECT_TRUE(window.paints[0].first);
    EXPECT_EQ(window.paints[0].second, TRect(0, 0, 200, 100));
}

TEST(Painting, WithRedrawOffNothingIsPaintedUntilItIsOnAgain) {
    PaintedWindow window(nullptr, "page");
    ShowPainted(window);

    window.SetRedraw(false);
    EXPECT_FALSE(window.IsRedrawOn());
    window.paints.clear();
    window.InvalidateRect(TRect(10, 20, 30, 40), false);
    window.UpdateWindow();
    TDialogTester::Pump();
    EXPECT_TRUE(window.paints.empty());

    window.SetRedraw(true);
    window.UpdateWindow();
    ASSERT_EQ(window.paints.size(), 1u);
    EXPECT_TRUE(window.paints[0].first);
    EXPECT_EQ(window.paints[0].second, TRect(0, 0, 200, 100));
}

TEST(Painting, TheBufferReachesTheScreenWithoutQtsWorkerThreads) {
    // Qt shares a tall copy out among its worker threads and waits for them all, which on a
    // busy machine stalls the paint. Its one worker is kept busy meanwhile: a paint that
    // waited for it would end only once the worker gave up waiting.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore paintDone;
    std::atomic<bool> workerKeptWaiting = false;
    pool.start([&] { workerKeptWaiting = paintDone.tryAcquire(1, 10000); });

    PaintedWindow window(nullptr, "page");
    // A child inside the area, as a scroll bar is: what the paint may cover is no rectangle.
    TWindow child(&window);
    ASSERT_TRUE(window.Create());
    window.MoveWindow(TRect(0, 0, 300, 1000));
    child.MoveWindow(TRect(100, 400, 150, 450));
    child.Show(SW_SHOW);
    window.Show(SW_SHOW);
    window.UpdateWindow();
    PumpUntil([&] { return !window.paints.empty(); });
    paintDone.release();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
    ASSERT_FALSE(window.paints.empty());
    EXPECT_TRUE(workerKeptWaiting);
}

TEST(Windows, TextShowEnableAndChildren) {
    TWindow frame(nullptr, "Untitled");
    TWindow child(&frame);
    EXPECT_EQ(frame.GetText(), "Untitled");
    ASSERT_TRUE(frame.Create());
    EXPECT_TRUE(child.IsCreated());  // children are made with their parent
    EXPECT_EQ(child.GetParent(), &frame);
    frame.SetText("Song 1");
    EXPECT_EQ(frame.GetText(), "Song 1");
    frame.Show(SW_SHOW);
    EXPECT_TRUE(frame.IsWindowVisible());
    frame.EnableWindow(false);
    EXPECT_FALSE(frame.IsWindowEnabled());
    frame.Show(SW_HIDE);
    EXPECT_FALSE(frame.IsWindowVisible());
    frame.Destroy();
    EXPECT_FALSE(child.IsCreated());
    EXPECT_EQ(frame.GetText(), "Song 1");  // kept for when it is made again
}

TEST(Windows, DialogsOwnedByAWindowWaitToBeOpenedAndCloseWithIt) {
    TWindow frame(nullptr, "Zentavo");
    TDialog palette(&frame, 4070);
    ASSERT_TRUE(frame.Create());
    EXPECT_FALSE(palette.IsCreated());
    ASSERT_TRUE(palette.Create());
    frame.Destroy();
    EXPECT_FALSE(palette.IsCreated());
    EXPECT_TRUE(palette.IsEnded());
}

}  // namespace window_test
