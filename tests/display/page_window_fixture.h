#pragma once
// A page window in a real context with an A4 page, shown with a client area of a chosen size.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "display/pagewindow.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/window.h"
#include "support/song_world.h"

namespace zt::test {

class PageWindowFixture : public ::testing::Test {
protected:
    explicit PageWindowFixture(const std::string& settings = "")
        : world(settings), window(std::make_unique<PageWindow>(nullptr, &world.context, &world.notifier)) {}

    // Creates and shows the window with exactly this client size.
    void ShowWithClient(int width, int height) {
        ASSERT_TRUE(window->Create());
        window->Show(SW_SHOW);
        window->MoveWindow(owl::TRect(0, 0, width, height));
        const owl::TRect client = window->GetClientRect();
        window->MoveWindow(owl::TRect(0, 0, 2 * width - client.Width(), 2 * height - client.Height()));
        owl::TDialogTester::Pump();
        ASSERT_EQ(window->GetClientRect().Width(), width);
        ASSERT_EQ(window->GetClientRect().Height(), height);
    }

    SongWorld world;
    std::unique_ptr<PageWindow> window;
};

}  // namespace zt::test
