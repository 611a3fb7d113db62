// The page window's mouse and keys: each message reaches the context's current tool at the
// page point under the mouse, with its keys; the right button ends with the pointer tool when
// the preference says so and does nothing otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/cursorlocation.h"
#include "core/musictooltype.h"
#include "platform/kit/cursor.h"
#include "platform/kit/scroller.h"
#include "platform/kit/windefs.h"
#include "support/null_music_tool.h"
#include "support/tool_page.h"

namespace zt::test {
namespace {

struct Call {
    int type = 0;  // of the tool that heard it
    std::string what;
    int x = 0;
    int y = 0;
    unsigned keys = 0;
};

// A tool that writes down what reaches it.
class RecordingTool : public NullMusicTool {
public:
    RecordingTool(int type, std::vector<Call>& log) : m_type(type), m_log(log) {}
    int GetType() const override { return m_type; }
    void LoadCursor() override { m_cursor = owl::LoadCursor(owl::IDC_CROSS); }
    owl::HCURSOR GetCursor() const override { return m_cursor; }
    bool OnLButtonDown(owl::TDC&, int x, int y, unsigned keys) override { return Note("down", x, y, keys); }
    bool OnLButtonUp(owl::TDC&, const owl::TPoint& p, unsigned keys) override { return Note("up", p.x, p.y, keys); }
    bool OnLButtonDblClk(owl::TDC&, int x, int y, unsigned keys) override { return Note("double", x, y, keys); }
    bool OnRButtonDown(owl::TDC&, int x, int y, unsigned keys) override { return Note("right", x, y, keys); }
    bool OnRButtonDblClk(owl::TDC&, int x, int y, unsigned keys) override { return Note("right double", x, y, keys); }
    bool OnMouseMove(owl::TDC&, int x, int y, unsigned keys) override { return Note("move", x, y, keys); }
    void OnEscapeKey() override { Note("escape"); }
    void OnTabKey() override { Note("tab"); }
    void OnShiftTabKey() override { Note("shift tab"); }
    void OnEnterKey() override { Note("enter"); }

private:
    bool Note(const std::string& what, int x = 0, int y = 0, unsigned keys = 0) {
        m_log.push_back({m_type, what, x, y, keys});
        return true;
    }
    int m_type;
    std::vector<Call>& m_log;
    owl::HCURSOR m_cursor = nullptr;
};

std::function<std::shared_ptr<IMusicTool>(IContext*, INotifier*, int)> Recording(std::vector<Call>& log) {
    return [&log](IContext*, INotifier*, int type) -> std::shared_ptr<IMusicTool> {
        if (type < 1 || type > 10) return nullptr;
        return std::make_shared<RecordingTool>(type, log);
    };
}

class PageMouse : public ToolPage {
protected:
    explicit PageMouse(const std::string& settings = "") : ToolPage(settings) {
        world.context.SetMusicToolFactory(Recording(log));
    }
    std::shared_ptr<IMusicTool> Tool() const { return world.context.GetMusicTool(); }
    std::vector<Call> CallsNamed(const std::string& what) const {
        std::vector<Call> found;
        for (const auto& call : log)
            if (call.what == what) found.push_back(call);
        return found;
    }

    std::vector<Call> log;
};

// The point arrives in page units, whatever the scroll: a click at a page point is heard at it
// (within the rounding of one pixel).
TEST_F(PageMouse, MouseMessagesReachTheToolAtPagePointsWithTheirKeys) {
    Show();
    window->Scroller->ScrollTo(40, 60);
    ASSERT_NE(Tool(), nullptr) << "the page window starts with the pointer";
    const owl::TPoint page(FirstLine()->TickToX(240, 1), MiddleLineY() - Spacing());
    const int pixel = window->DeviceToLogicalLength(1);
    const owl::TPoint at = ClientOf(page.x, page.y);
    Input().ButtonDown(MK_LBUTTON, at, MK_SHIFT);
    Input().ButtonUp(MK_LBUTTON, at, MK_CONTROL);
    Input().DoubleClick(MK_LBUTTON, at);
    Input().DoubleClick(MK_RBUTTON, at);
    for (const char* what : {"down", "up", "double", "right double"}) {
        const auto calls = CallsNamed(what);
        ASSERT_FALSE(calls.empty()) << what;
        EXPECT_NEAR(calls.front().x, page.x, pixel) << what;
        EXPECT_NEAR(calls.front().y, page.y, pixel) << what;
    }
    EXPECT_EQ(CallsNamed("down").front().keys & (MK_SHIFT | MK_CONTROL), MK_SHIFT);
    EXPECT_EQ(CallsNamed("up").front().keys & (MK_SHIFT | MK_CONTROL), MK_CONTROL);
}

TEST_F(PageMouse, AMoveSetsTheToolsCursorAndTheKeysOfTheTextFieldReachTheTool) {
    Show();
    world.context.SetMusicTool(4);
    MoveTo(1000, 1000);
    EXPECT_EQ(Input().ShownCursor(), owl::LoadCursor(owl::IDC_CROSS));
    log.clear();
    Input().PressKey(VK_ESCAPE);
    Input().PressKey(VK_TAB);
    Input().PressKey(VK_TAB, MK_SHIFT);
    Input().PressKey(VK_RETURN);
    std::vector<std::string> heard;
    for (const auto& call : log) heard.push_back(call.what);
    EXPECT_EQ(heard, (std::vector<std::string>{"escape", "tab", "shift tab", "enter"}));
}

class RightButtonOff : public PageMouse {
protected:
    RightButtonOff() : PageMouse("Preferences { RightButtonSetPointer false }") {}
};

TEST_F(PageMouse, TheRightButtonGoesToTheToolAndThenThePointerIsCurrent) {
    Show();
    world.context.SetMusicTool(5);
    Input().ButtonDown(MK_RBUTTON, owl::TPoint(100, 100));
    const auto heard = CallsNamed("right");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front().type, 5) << "the tool current at the click hears it";
    EXPECT_EQ(Tool()->GetType(), 1);
}

TEST_F(RightButtonOff, WithoutThePreferenceTheRightButtonDoesNothingOnThePage) {
    Show();
    world.context.SetMusicTool(5);
    const auto slur = Tool();
    Input().ButtonDown(MK_RBUTTON, owl::TPoint(100, 100));
    EXPECT_TRUE(CallsNamed("right").empty());
    EXPECT_EQ(Tool(), slur);
}

// An empty page has no lines: the tool hears of a move before the line lookup and after it.
TEST(EmptyPage, TheToolHearsOfOneMoveTwiceOnAPageWithoutLines) {
    ScoreWindow score;
    score.context.SetBarLayoutTable(nullptr);
    std::vector<Call> log;
    score.context.SetMusicToolFactory(Recording(log));
    score.context.SetPageLayout(std::make_shared<RulerList>(&score.context));
    {
        PageWindow window(nullptr, &score.context, score.notifier);
        ASSERT_TRUE(window.Create());
        window.Show(SW_SHOW);
        window.MoveWindow(owl::TRect(0, 0, 300, 200));
        owl::TDialogTester::Pump();
        owl::TWindowTester input(window);
        input.MoveMouse(owl::TPoint(50, 40));
        EXPECT_EQ(log.size(), 2u);
        for (const auto& call : log) EXPECT_EQ(call.what, "move");
    }
    score.context.SetMusicTool(0);
    score.context.SetPageLayout(nullptr);
}

// On a stave whose notes play on the drum channel (MIDI channel 10) the cursor report says so,
// so that the status line names the drum; the answer follows a change of the track's channel.
TEST_F(PageMouse, TheCursorReportTellsADrumStaveByTheChannelItsNotesPlayOn) {
    Show();
    std::vector<bool> drums;
    auto connection = world.notifier.ConnectCursor(0, [&](const CursorLocation& location) {
        if (location.object.lock() == stave) drums.push_back(location.flag);
    });
    // What the last report over the stave said.
    const auto overTheStave = [&] {
        drums.clear();
        MoveTo(1000, MiddleLineY() + 40);
        MoveTo(1200, MiddleLineY());
        EXPECT_FALSE(drums.empty());
        return !drums.empty() && drums.back();
    };
    EXPECT_FALSE(overTheStave()) << "no notes yet";
    score.AddNote(stave, 0, 35);
    track->SetChannel(3);
    world.song->StartNewOperation("Edit Track");
    EXPECT_FALSE(overTheStave()) << "a piano's channel";
    track->SetChannel(9);
    world.song->StartNewOperation("Edit Track");
    EXPECT_TRUE(overTheStave());
    connection.disconnect();
}

// The status line hears where the keyboard marker is before the tool acts on a double click.
TEST_F(PageMouse, ADoubleClickAnnouncesTheMarkersPlaceBeforeTheToolHearsIt) {
    Show();
    auto connection = world.notifier.ConnectCursor(0, [&](const CursorLocation& location) {
        log.push_back({0, "cursor", location.tick, location.pitch, 0});
    });
    world.context.SetMarkerTick(480);
    Input().DoubleClick(MK_LBUTTON, owl::TPoint(50, 50));
    connection.disconnect();
    std::size_t tool = 0;
    while (tool < log.size() && log[tool].what != "double") ++tool;
    ASSERT_LT(tool, log.size());
    ASSERT_GT(tool, 0u);
    EXPECT_EQ(log[tool - 1].what, "cursor");
    EXPECT_EQ(log[tool - 1].x, 480) << "the marker's tick";
}

}  // namespace
}  // namespace zt::test
