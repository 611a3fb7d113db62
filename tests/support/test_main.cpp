// The main of the test programs of windows and dialogs: starts the platform's application
// offscreen so that windows, dialogs, fonts and drawing work without a display. The model's
// user dialogs are the real ones, answered through the platform's driver hooks.
#include <gtest/gtest.h>

#include "core/userdialogs.h"
#include "dlg/userdialogs.h"
#include "platform/kit/application.h"
#include "support/unexpected_dialogs.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    zt::test::InstallUnexpectedPlatformDrivers();
    zt::dlg::UserDialogs dialogs(nullptr);
    zt::SetUserDialogs(&dialogs);
    return RUN_ALL_TESTS();
}
