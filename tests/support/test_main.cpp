// The main of the test programs of windows and dialogs: starts the platform's application
// offscreen so that windows, dialogs, fonts and drawing work without a display. The model's
// user dialogs are the real ones, answered through the platform's driver hooks. The classes
// the program installs at start-up are installed once here, so that every case has them
// whether it runs alone or after others.
#include <gtest/gtest.h>

#include "core/userdialogs.h"
#include "display/displayclasses.h"
#include "dlg/userdialogs.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"
#include "support/unexpected_dialogs.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    zt::test::InstallUnexpectedPlatformDrivers();
    zt::dlg::UserDialogs dialogs(nullptr);
    zt::SetUserDialogs(&dialogs);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    zt::InstallDisplayClasses();
    return RUN_ALL_TESTS();
}
