// The shared tool base through the real page window: the mouse and the keys reach the current
// tool at page points, the right button ends with the pointer tool when the preference says
// so, and the user cursor (a note over a saved copy of the screen, with ledger lines drawn
// inverting) leaves the page exactly as it found it when it goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/musictooltype.h"
#include "notes/note.h"
#include "platform/kit/cursor.h"
#include "platform/kit/scroller.h"
#include "platform/kit/windefs.h"
#include "support/tool_page.h"
#include "tools/musictool.h"

namespace zt::test {
namespace {

struct Call {
    int type = 0;  // of the tool that heard it
    std::string what;
    int x = 0;
    int y = 0;
    unsigned keys = 0;
};

// A tool that writes down what reaches it, and shows its object under the mouse as the
// placing tools do.
class ProbeTool : public MusicToolBase {
public:
    ProbeTool(IContext* context, INotifier* notifier, int type, std::vector<Call>& log)
        : MusicToolBase(context, notifier), m_type(type), m_log(log) {}

    int GetType() const override { return m_type; }
    bool OnLButtonDown(owl::TDC&, int x, int y, unsigned keys) override { return Note("down", x, y, keys); }
    bool OnLButtonUp(owl::TDC&, const owl::TPoint& p, unsigned keys) override { return Note("up", p.x, p.y, keys); }
    bool OnLButtonDblClk(owl::TDC&, int x, int y, unsigned keys) override { return Note("double", x, y, keys); }
    bool OnRButtonDown(owl::TDC&, int x, int y, unsigned keys) override { return Note("right", x, y, keys); }
    bool OnRButtonDblClk(owl::TDC&, int x, int y, unsigned keys) override { return Note("right double", x, y, keys); }
    bool OnMouseMove(owl::TDC& dc, int x, int y, unsigned keys) override {
        if (m_dragObject) ShowUserCursor(dc, x, y);
        return Note("move", x, y, keys);
    }
    bool IsDragging() const override { return false; }
    void SetDragObject(std::shared_ptr<MusicObjectImpl> object) override {
        m_dragObject = std::move(object);
        MakeDisplayObject();
        RefreshUserCursor();
    }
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
};

class ToolFramework : public ToolPage {
protected:
    explicit ToolFramework(const std::string& settings = "") : ToolPage(settings) {
        world.context.SetMusicToolFactory([this](IContext* context, INotifier* notifier, int type) {
            return type >= 1 && type <= 10 ? std::make_shared<ProbeTool>(context, notifier, type, log) : nullptr;
        });
    }
    std::shared_ptr<ProbeTool> Tool() const { return std::dynamic_pointer_cast<ProbeTool>(world.context.GetMusicTool()); }
    std::vector<Call> CallsNamed(const std::string& what) const {
        std::vector<Call> found;
        for (const auto& call : log)
            if (call.what == what) found.push_back(call);
        return found;
    }
    // The note tool carrying a crotchet.
    void HoldNote() {
        world.context.SetMusicTool(2);
        Tool()->SetDragObject(
            CreatePaletteNote(&world.context, world.song, &world.notifier, &world.Manager(), 240, 1, 1, 1, 1));
    }
    // A page point at the bar's second beat, so many stave spacings above the middle line.
    owl::TPoint SpacesAboveMiddle(int spaces) {
        const int x = FirstLine()->TickToX(240, 1);
        return {x, MiddleLineY() - spaces * Spacing()};
    }

    std::vector<Call> log;
};

// The point arrives in page units, whatever the scroll: a click at a page point is heard at it
// (within the rounding of one pixel).
TEST_F(ToolFramework, MouseMessagesReachTheToolAtPagePointsWithTheirKeys) {
    Show();
    window->Scroller->ScrollTo(40, 60);
    ASSERT_NE(Tool(), nullptr) << "the page window starts with the pointer";
    const owl::TPoint page = SpacesAboveMiddle(1);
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

TEST_F(ToolFramework, AMoveSetsTheToolsCursorAndTheKeysOfTheTextFieldReachTheTool) {
    Show();
    world.context.SetMusicTool(4);
    Tool()->LoadCursor();
    MoveTo(1000, 1000);
    EXPECT_EQ(Input().ShownCursor(), owl::LoadCursor(owl::IDC_CROSS));
    EXPECT_NE(owl::LoadCursor(1001), nullptr) << "the tools' cursor resources exist";
    log.clear();
    Input().PressKey(VK_ESCAPE);
    Input().PressKey(VK_TAB);
    Input().PressKey(VK_TAB, MK_SHIFT);
    Input().PressKey(VK_RETURN);
    std::vector<std::string> heard;
    for (const auto& call : log) heard.push_back(call.what);
    EXPECT_EQ(heard, (std::vector<std::string>{"escape", "tab", "shift tab", "enter"}));
}

class RightButtonOff : public ToolFramework {
protected:
    RightButtonOff() : ToolFramework("Preferences { RightButtonSetPointer false }") {}
};

TEST_F(ToolFramework, TheRightButtonGoesToTheToolAndThenThePointerIsCurrent) {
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
    ToolWorld world("");
    std::vector<Call> log;
    world.context.SetMusicToolFactory([&](IContext* context, INotifier* notifier, int type) {
        return type >= 1 && type <= 10 ? std::make_shared<ProbeTool>(context, notifier, type, log) : nullptr;
    });
    world.context.SetPageLayout(std::make_shared<RulerList>(&world.context));
    {
        PageWindow window(nullptr, &world.context, &world.notifier);
        ASSERT_TRUE(window.Create());
        window.Show(SW_SHOW);
        window.MoveWindow(owl::TRect(0, 0, 300, 200));
        owl::TDialogTester::Pump();
        owl::TWindowTester input(window);
        input.MoveMouse(owl::TPoint(50, 40));
        EXPECT_EQ(log.size(), 2u);
        for (const auto& call : log) EXPECT_EQ(call.what, "move");
    }
    world.context.SetMusicTool(0);
    world.context.SetPageLayout(nullptr);
}

// The note held three spaces above the stave's top line: three ledger lines, drawn inverting
// around the note; into the stave they go. Taking the cursor away leaves every pixel of the
// page as it was. Written to pictures/user_cursor_ledger_lines.png.
TEST_F(ToolFramework, ANoteAboveTheStaveShowsItsLedgerLinesAndLeavesThePageAsItWas) {
    Show(600, 480);
    // Large enough to look at the lines.
    world.context.SetZoom(2 * kZoom);
    Repaint();
    HoldNote();
    const owl::TBitmap before = Shown();
    const auto tool = Tool();

    struct LedgerCase {
        int spacesAboveMiddle;
        int ledgerLines;
    };
    // The top line lies two spaces above the middle one; below it the count turns negative.
    const LedgerCase cases[] = {{5, 3}, {4, 2}, {1, 0}, {-5, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacesAboveMiddle);
        const owl::TPoint at = SpacesAboveMiddle(c.spacesAboveMiddle);
        MoveTo(at.x, at.y);
        ASSERT_TRUE(tool->IsActive());
        EXPECT_EQ(tool->GetLedgerCount(), c.ledgerLines);
        EXPECT_EQ(tool->GetTick(), 240);
        EXPECT_FALSE(Shown() == before) << "the note shows";
        if (c.spacesAboveMiddle == 5) SavePicture(Shown(), "user_cursor_ledger_lines");
    }

    // Three lines above, where the pixels of one ledger line lie.
    const owl::TPoint high = SpacesAboveMiddle(5);
    MoveTo(high.x, high.y);
    const owl::TPoint lineLeft = ClientOf(high.x - Spacing() + Spacing() / 4, MiddleLineY() - 3 * Spacing());
    EXPECT_NE(Shown().GetPixel(lineLeft.x, lineLeft.y), before.GetPixel(lineLeft.x, lineLeft.y))
        << "the first ledger line crosses the paper left of the head";
    {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        tool->EraseUserCursor(dc);
    }
    EXPECT_FALSE(tool->IsActive());
    EXPECT_TRUE(Shown() == before) << "the page as it was, to the pixel";
}

TEST_F(ToolFramework, AScrollTakesTheCursorAwayAndTheNextMoveBringsItBack) {
    Show();
    HoldNote();
    const owl::TPoint at = SpacesAboveMiddle(4);
    MoveTo(at.x, at.y);
    ASSERT_TRUE(Tool()->IsActive());
    window->EvMouseWheel(0, -120, owl::TPoint(0, 0));
    EXPECT_FALSE(Tool()->IsActive());
    const owl::TBitmap scrolled = Shown();
    MoveTo(at.x, at.y);
    EXPECT_TRUE(Tool()->IsActive());
    Repaint();
    {
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        Tool()->EraseUserCursor(dc);
    }
    EXPECT_TRUE(Shown() == scrolled) << "nothing of the old cursor was left behind by the scroll";
}

TEST_F(ToolFramework, ChoosingTheCurrentToolAgainKeepsItAndAnotherToolMakesANewOne) {
    Show();
    world.context.SetMusicTool(2);
    const auto note = Tool();
    world.context.SetMusicTool(2);
    EXPECT_EQ(Tool(), note);
    world.context.SetMusicTool(1);
    EXPECT_NE(Tool(), note);
    EXPECT_EQ(MusicToolTypeToName(Tool()->GetType()), "Pointer");
}

}  // namespace
}  // namespace zt::test
