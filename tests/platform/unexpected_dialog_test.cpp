// The test main's own drivers: a dialog or message box no test expected is cancelled (and
// reported) instead of waiting for a person.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/dialogs/messagebox.h"
#include "platform/kit/dialog.h"

namespace {

TEST(UnexpectedDialogs, AreReportedAndCancelled) {
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = owl::TDialog(nullptr, 4070).Execute(), "unexpected modal dialog 4070");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_NONFATAL_FAILURE(result = ::MessageBox(nullptr, "Sure?", "Zentavo", MB_YESNO), "unexpected message box");
    EXPECT_EQ(result, IDNO);
}

}  // namespace
