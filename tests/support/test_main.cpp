// The main of every test program: starts the platform's application offscreen so that
// windows, dialogs, fonts and drawing work without a display.
#include <gtest/gtest.h>

#include "platform/kit/application.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    return RUN_ALL_TESTS();
}
