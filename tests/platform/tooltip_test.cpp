// Tooltips: fixed texts and texts asked for each time the tip shows.
#include <gtest/gtest.h>

#include "platform/kit/tooltip.h"
#include "platform/kit/window.h"
#include "platform/kit/windowtester.h"

namespace {

using namespace owl;

// Registers a fixed text and a text function with one tooltip object, then has a tester show each
// window's tip. A window without a tool, or a deactivated tooltip, gives an empty text.
TEST(Tooltips, ShowTheToolsTextAskingEachTimeWhenItChanges) {
    TWindow dialog(nullptr, "tips");
    TWindow edit(&dialog);
    TWindow matrix(&dialog);
    TWindow plain(&dialog);
    ASSERT_TRUE(dialog.Create());
    dialog.Show(SW_SHOW);
    TTooltip tips(&dialog);
    tips.AddTool(edit, "Number of first bar.");
    int state = 1;
    // The function reads state at each showing, so setting it to 0 changes the tip without adding
    // the tool again.
    tips.AddTool(matrix, [&state] {
        return state == 1 ? std::string("Display matrix for all guitar tabs") : std::string("Do not display matrix");
    });
    EXPECT_EQ(TWindowTester(edit).ShowToolTip(), "Number of first bar.");
    EXPECT_EQ(TWindowTester(matrix).ShowToolTip(), "Display matrix for all guitar tabs");
    state = 0;
    EXPECT_EQ(TWindowTester(matrix).ShowToolTip(), "Do not display matrix");
    EXPECT_EQ(TWindowTester(plain).ShowToolTip(), "");
    tips.Activate(false);
    EXPECT_EQ(TWindowTester(edit).ShowToolTip(), "");
}

}  // namespace
