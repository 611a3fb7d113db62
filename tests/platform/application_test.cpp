#include <gtest/gtest.h>

#include <cstring>

#include "platform/kit/application.h"
#include "platform/kit/dialog.h"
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
