// The main of the model's test programs: no application of the window toolkit, so that a
// model class reaching for a window, a font or a dialog fails here instead of passing
// unnoticed. Questions to the user go through the model's user dialogs, which each test
// records (support/user_dialogs.h). The model's own classes that the program installs at
// start-up (notation markers, connectors) are installed once here; the drawing classes are
// not: they belong to the display, above the model.
#include <gtest/gtest.h>

#include <cstdio>

#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"
#include "support/unexpected_dialogs.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    zt::test::InstallUnexpectedPlatformDrivers();
    zt::test::InstallUnexpectedUserDialogs();
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    const int result = RUN_ALL_TESTS();
    if (owl::TApplication::Current()) {
        std::fprintf(stderr, "a test started the window toolkit's application\n");
        return 1;
    }
    return result;
}
