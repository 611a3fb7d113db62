#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <filesystem>
#include <iterator>
#include <memory>

#include "platform/kit/application.h"
#include "platform/kit/dialog.h"
#include "platform/kit/framewindow.h"
#include "platform/kit/window.h"
#include "platform/kit/windowtester.h"

TEST(Application, TestMainMakesTheOneApplication) {
    ASSERT_NE(owl::TApplication::Current(), nullptr);
    owl::TApplication::Current()->PumpWaitingMessages();
}

// Run alone (as ctest runs each test), nothing has drawn text before: only the application's
// start can have made the program's own fonts known.
TEST(Application, MusicFontsResolveForDialogsAndWindowsFromTheStart) {
    for (const char* family : {"ZTW Symbols", "ZTW Guitar Tabs"}) {
        SCOPED_TRACE(family);
        const owl::TDialogTemplate tmpl{4901, "Palette", 0, 0, 80, 40, family, 10, WS_CAPTION, {}};
        owl::TDialog dialog(nullptr, tmpl);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(owl::TWindowTester(dialog).FontFamily(), family);
        dialog.Destroy();

        owl::TWindow window(nullptr, "page");
        ASSERT_TRUE(window.Create());
        LOGFONTA font;
        font.lfHeight = -40;
        font.lfCharSet = SYMBOL_CHARSET;
        std::strncpy(font.lfFaceName, family, LF_FACESIZE - 1);
        window.SetWindowFont(font);
        EXPECT_EQ(owl::TWindowTester(window).FontFamily(), family);
    }
}

// The tool and menu bars' extension arrows are read only when first drawn: they are the
// desktop style's own pictures all the same.
TEST(Application, TheBarExtensionArrowsAreTheStylesOwnPictures) {
    const auto* proxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(proxy->baseStyle()->name()));
    ASSERT_NE(plain, nullptr);
    for (const auto which : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(which);
        const QIcon icon = QApplication::style()->standardIcon(which);
        const QIcon expected = plain->standardIcon(which);
        ASSERT_FALSE(expected.isNull());
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
        for (const int size : {16, 32}) {
            const QImage drawn = icon.pixmap(size, size).toImage();
            ASSERT_FALSE(drawn.isNull());
            EXPECT_EQ(drawn, expected.pixmap(size, size).toImage()) << size;
        }
    }
}

namespace {

long ThreadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator{});
}

// A shading a thousand lines tall, which Qt shares out among its worker threads.
void FillTallShading() {
    QImage image(64, 1000, QImage::Format_RGB32);
    QLinearGradient shading(0, 0, 64, 0);
    shading.setColorAt(0, Qt::white);
    shading.setColorAt(1, Qt::gray);
    QPainter(&image).fillRect(image.rect(), shading);
}

}  // namespace

TEST(Application, HeldWorkerThreadsAreOneUntilReleased) {
    owl::TApplication& app = *owl::TApplication::Current();
    app.HoldWorkerThreads();
    const long before = ThreadsOfThisProcess();
    FillTallShading();
    EXPECT_LE(ThreadsOfThisProcess() - before, 1);
    app.ReleaseWorkerThreads();
    // Given back once the messages in hand are handled.
    app.PumpWaitingMessages();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), QThread::idealThreadCount());
}

namespace {

// Ends the loop with code 1 when its timer comes: the loop should have ended before.
class LoopDeadline : public owl::TWindow {
public:
    LoopDeadline() : owl::TWindow(nullptr, "deadline") {}
    void EvTimer(UINT) override { owl::TApplication::Current()->Quit(1); }
};

// The frame refuses to close until allowed.
class RefusingFrame : public owl::TFrameWindow {
public:
    RefusingFrame() : owl::TFrameWindow(nullptr, "main") {}
    bool CanClose() override { return allowed; }
    bool allowed = false;
};

}  // namespace

TEST(Application, ClosingTheMainWindowEndsTheLoopOnlyWhenItAgrees) {
    owl::TApplication& application = *owl::TApplication::Current();
    RefusingFrame frame;
    ASSERT_TRUE(frame.Create());
    RefusingFrame other;
    ASSERT_TRUE(other.Create());
    application.SetMainWindow(&frame);
    LoopDeadline deadline;
    ASSERT_TRUE(deadline.Create());
    deadline.SetTimer(1, 5000);
    // Exit refused, another frame closed, then Exit allowed: only the last ends the loop.
    frame.PostMessage(WM_COMMAND, CM_EXIT, 0);
    other.allowed = true;
    other.PostMessage(WM_COMMAND, CM_EXIT, 0);
    frame.PostMessage(WM_COMMAND, 0xFFFF, 0);  // a command nobody handles
    application.PumpWaitingMessages();
    EXPECT_TRUE(frame.IsCreated());
    EXPECT_FALSE(other.IsCreated());
    frame.allowed = true;
    frame.PostMessage(WM_COMMAND, CM_EXIT, 0);
    EXPECT_EQ(application.Run(), 0);
    EXPECT_FALSE(frame.IsCreated());
    EXPECT_EQ(application.GetMainWindow(), nullptr);
    deadline.Destroy();
}

TEST(Application, AnEndRequestReachesTheHandlerFromTheLoop) {
    owl::TApplication& application = *owl::TApplication::Current();
    int requests = 0;
    application.SetTerminationHandler([&requests] { ++requests; });
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(requests, 0) << "not from within the signal";
    for (int i = 0; i < 200 && requests == 0; ++i) {
        application.PumpWaitingMessages();
        usleep(5000);
    }
    EXPECT_EQ(requests, 1);
    application.SetTerminationHandler({});
}
