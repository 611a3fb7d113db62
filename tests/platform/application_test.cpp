#include <gtest/gtest.h>

#include "platform/kit/application.h"

TEST(Application, TestMainMakesTheOneApplication) {
    ASSERT_NE(owl::TApplication::Current(), nullptr);
    owl::TApplication::Current()->PumpWaitingMessages();
}
