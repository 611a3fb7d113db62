// Window input: mouse, wheel, keys, focus, size, timers, capture, cursors and dropped files,
// delivered as the desktop delivers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/kit/cursor.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/dropinfo.h"
#include "platform/kit/edit.h"
#include "platform/kit/keystate.h"
#include "platform/kit/systemmetrics.h"
#include "platform/kit/window.h"
#include "platform/kit/windowtester.h"

namespace windowinput_test {

using namespace owl;

// Drives windows with synthetic desktop input and checks what their handlers receive. The
// recording windows turn messages into short strings or lists, so a test can compare a whole
// sequence, including its order and anything unexpected. Tests create and show the windows first,
// pump the queue where messages may be waiting, clear the start-up entries and then act through a
// TWindowTester. Later tests cover timers, cursors, dropped files, disabled windows and placement,
// where a handler's return value or its call to DefaultProcessing decides what happens next.
std::string At(const TPoint& p) {
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

// Writes every message it gets into a log.
class LoggingWindow : public TWindow {
public:
    // The rectangle holds corners while Attr wants a size, so TRect(100, 0, 200, 100) becomes X
    // 100 and W 100. Attr is filled in here because it is read when the window is created.
    LoggingWindow(TWindow* parent, const std::string& name, const TRect& place) : TWindow(parent), m_name(name) {
        Attr.X = place.left;
        Attr.Y = place.top;
        Attr.W = place.Width();
        Attr.H = place.Height();
    }
    std::vector<std::string> log;

    void EvMouseMove(UINT keys, const TPoint& p) override { Log("move", keys, p); }
    void EvLButtonDown(UINT keys, const TPoint& p) override { Log("ldown", keys, p); }
    void EvLButtonUp(UINT keys, const TPoint& p) override { Log("lup", keys, p); }
    void EvLButtonDblClk(UINT keys, const TPoint& p) override { Log("ldbl", keys, p); }
    void EvRButtonDown(UINT keys, const TPoint& p) override { Log("rdown", keys, p); }
    void EvRButtonDblClk(UINT keys, const TPoint& p) override { Log("rdbl", keys, p); }
    // The point is left out of the entry, so wheel tests check only the keys and the distance.
    void EvMouseWheel(UINT keys, int delta, const TPoint&) override {
        log.push_back("wheel " + std::to_string(keys) + " " + std::to_string(delta));
    }
    void EvKeyDown(UINT key, UINT, UINT) override { log.push_back("key " + std::to_string(key)); }
    void EvChar(UINT ch, UINT, UINT) override { log.push_back("char " + std::to_string(ch)); }
    void EvSetFocus(TWindow* lost) override { log.push_back("setfocus " + NameOf(lost)); }
    void EvKillFocus(TWindow* gains) override { log.push_back("killfocus " + NameOf(gains)); }
    void EvSize(UINT type, const TSize& size) override {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy));
    }
    void Clear() { log.clear(); }

private:
    // An entry reads name, key flags, point: a move to 10,20 with Shift held is "move 4 10,20".
    void Log(const char* what, UINT keys, const TPoint& p) {
        log.push_back(std::string(what) + " " + std::to_string(keys) + " " + At(p));
    }
    // The cast gives null both for a null pointer and for a window of another class, so either one
    // is logged as "other".
    static std::string NameOf(TWindow* w) {
        auto* logging = dynamic_cast<LoggingWindow*>(w);
        return logging ? logging->m_name : "other";
    }
    std::string m_name;
};

// A top window with two children side by side.
struct TwoPanes : ::testing::Test {
    // Declared before the panes, which take its address as their parent; members are built in this
    // order and destroyed in reverse.
    TWindow top{nullptr, "input"};
    LoggingWindow left{&top, "left", TRect(0, 0, 100, 100)};
    LoggingWindow right{&top, "right", TRect(100, 0, 200, 100)};
    void SetUp() override {
        top.Attr.W = 200;
        top.Attr.H = 100;
        ASSERT_TRUE(top.Create());
        top.Show(SW_SHOW);
        TDialogTester::Pump();
        // Creating and showing the windows may already have logged sizes or focus changes. They
        // are pumped out and dropped so that each test starts with empty logs.
        left.Clear();
        right.Clear();
    }
};

TEST_F(TwoPanes, MouseMessagesCarryClientPointsAndKeyStates) {
    TWindowTester mouse(left);
    mouse.MoveMouse(TPoint(10, 20), MK_SHIFT);
    mouse.ButtonDown(MK_LBUTTON, TPoint(11, 21), MK_CONTROL);
    // A release reports the buttons still down after it, so the left button's own flag is gone and
    // the entry is "lup 0".
    mouse.ButtonUp(MK_LBUTTON, TPoint(12, 22));
    mouse.DoubleClick(MK_LBUTTON, TPoint(5, 6));
    mouse.ButtonDown(MK_RBUTTON, TPoint(7, 8));
    mouse.ButtonUp(MK_RBUTTON, TPoint(7, 8));
    mouse.DoubleClick(MK_RBUTTON, TPoint(9, 9));
    const std::vector<std::string> expected{
        "move 4 10,20", "ldown 9 11,21", "lup 0 12,22",               // keys: MK_LBUTTON | MK_CONTROL = 9
        "ldown 1 5,6",  "lup 0 5,6",     "ldbl 1 5,6",  "lup 0 5,6",  // the second press is the double click
        "rdown 2 7,8",  "rdown 2 9,9",   "rdbl 2 9,9",                // right button up is the toolkit's
    };
    EXPECT_EQ(left.log, expected);
    EXPECT_TRUE(right.log.empty());
}

TEST_F(TwoPanes, TheWindowHoldingTheCaptureGetsTheMouseEverywhere) {
    TWindowTester mouse(left);
    left.SetCapture();
    EXPECT_EQ(TWindow::GetCapture(), &left);
    // The point is in the left pane's coordinates, and the pane is only 100 wide. With the capture
    // held, 150 is passed on as it is.
    mouse.MoveMouse(TPoint(150, 30));  // over the right pane
    EXPECT_EQ(left.log, std::vector<std::string>{"move 0 150,30"});
    EXPECT_TRUE(right.log.empty());

    left.ReleaseCapture();
    EXPECT_EQ(TWindow::GetCapture(), nullptr);
    left.Clear();
    mouse.MoveMouse(TPoint(150, 30));
    EXPECT_TRUE(left.log.empty());
    // Without the capture the pane under the mouse gets the move in its own coordinates: the right
    // pane starts at 100, so 150 becomes 50.
    EXPECT_EQ(right.log, std::vector<std::string>{"move 0 50,30"});
}

TEST_F(TwoPanes, TheWheelGivesNotchesAndTheDesktopsLinesPerNotch) {
    TWindowTester mouse(left);
    // WHEEL_DELTA is 120 for one notch and MK_CONTROL is 8, which gives "wheel 8 120". Two notches
    // the other way give -240.
    mouse.Wheel(WHEEL_DELTA, TPoint(10, 10), MK_CONTROL);
    mouse.Wheel(-2 * WHEEL_DELTA, TPoint(10, 10));
    EXPECT_EQ(left.log, (std::vector<std::string>{"wheel 8 120", "wheel 0 -240"}));
    UINT lines = 0;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    EXPECT_EQ(lines, 3u);  // the desktop's usual setting
    // An action the function does not support must return false.
    EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &lines, 0));
}

TEST_F(TwoPanes, KeysGoToTheFocusWindowAsVirtualKeysThenCharacters) {
    left.SetFocus();
    TDialogTester::Pump();
    // Drops the "setfocus" entry, so the log holds only what the keys cause.
    left.Clear();
    TWindowTester keys(left);
    keys.PressKey('A', 0, "a");
    keys.PressKey('L', MK_CONTROL);  // a control character
    keys.PressKey(VK_LEFT);          // no character
    keys.PressKey(VK_TAB, MK_SHIFT, "\t");
    // Key codes name the key and character codes the text: A is key 65, but the typed "a" is 97.
    // Ctrl+L gives 76 - 64 = 12, the arrow sends no character, and Tab is 9 as both.
    const std::vector<std::string> expected{"key 65", "char 97", "key 76", "char 12", "key 37", "key 9", "char 9"};
    EXPECT_EQ(left.log, expected);
    EXPECT_TRUE(right.log.empty());
}

// A key handler reads the modifiers held with the key it handles: Shift+Tab is a Tab with
// Shift down.
TEST(KeyState, AKeyHandlerSeesTheModifiersHeldWithItsKey) {
    struct ShiftWatcher : TWindow {
        using TWindow::TWindow;
        std::vector<std::string> heard;
        void EvKeyDown(UINT key, UINT, UINT) override {
            // A negative state means the key is down. It has to be read inside the handler,
            // because the modifiers are held only for the length of the press.
            heard.push_back(std::to_string(key) + (GetKeyState(VK_SHIFT) < 0 ? " shift" : "") +
                            (GetKeyState(VK_CONTROL) < 0 ? " control" : ""));
        }
    } window(nullptr, "keys");
    ASSERT_TRUE(window.Create());
    window.Show(SW_SHOW);
    window.SetFocus();
    TDialogTester::Pump();
    TWindowTester keys(window);
    keys.PressKey(VK_TAB, MK_SHIFT, "\t");
    keys.PressKey(VK_TAB, 0, "\t");
    keys.PressKey('A', MK_CONTROL);
    EXPECT_EQ(window.heard, (std::vector<std::string>{"9 shift", "9", "65 control"}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "after the key, as the desktop holds it";
}

TEST_F(TwoPanes, FocusMovesNameTheOtherWindow) {
    left.SetFocus();
    TDialogTester::Pump();
    // Removes the entry for the left pane gaining the focus, leaving just the move between the
    // panes.
    left.Clear();
    right.SetFocus();
    TDialogTester::Pump();
    EXPECT_EQ(left.log, std::vector<std::string>{"killfocus right"});
    EXPECT_EQ(right.log, std::vector<std::string>{"setfocus left"});
}

TEST_F(TwoPanes, ASizeChangeReportsTheNewClientSize) {
    left.MoveWindow(TRect(0, 0, 80, 40));
    ASSERT_FALSE(left.log.empty());
    // Only the last entry counts, so sizes reported on the way do not matter. Type 0 is a plain
    // resize, neither minimized nor maximized.
    EXPECT_EQ(left.log.back(), "size 0 80x40");
}

// The status line's edit: the toolkit types the character first, then the handler reads it.
class ReportingEdit : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<std::string> seen;
    void EvChar(UINT, UINT, UINT) override {
        // The character has to be in the text before GetText reads it; without this call the first
        // entry would be empty.
        DefaultProcessing();
        seen.push_back(GetText());
    }
};

TEST(DefaultProcessing, LetsTheToolkitActFirstAndOnlyOnce) {
    TWindow top(nullptr, "edit");
    top.Attr.W = 200;
    top.Attr.H = 50;
    ReportingEdit edit(&top, 4000);
    ASSERT_TRUE(top.Create());
    top.Show(SW_SHOW);
    edit.SetFocus();
    TWindowTester keys(edit);
    keys.PressKey('X', MK_SHIFT, "X");
    keys.PressKey('Y', MK_SHIFT, "Y");
    // If the toolkit handled the character once more after the handler returned, the second entry
    // would be "XXY" instead of "XY".
    EXPECT_EQ(edit.seen, (std::vector<std::string>{"X", "XY"}));
}

// A window that swallows what it handles: the toolkit never sees it.
class SwallowingEdit : public TEdit {
public:
    using TEdit::TEdit;
    // Neither handler calls DefaultProcessing, so both the key and its character stop here and the
    // edit stays empty.
    void EvKeyDown(UINT, UINT, UINT) override {}
    void EvChar(UINT, UINT, UINT) override {}
};

TEST(DefaultProcessing, AHandlerThatDoesNotCallItSwallowsTheMessage) {
    TWindow top(nullptr, "edit");
    SwallowingEdit edit(&top, 4001);
    ASSERT_TRUE(top.Create());
    top.Show(SW_SHOW);
    edit.SetFocus();
    TWindowTester(edit).PressKey('Q', 0, "q");
    EXPECT_EQ(edit.GetText(), "");
}

// Returns when done() holds or when the time is up, without saying which, so callers check the
// result themselves. With a done() that is always false it becomes a fixed wait that keeps
// delivering messages.
template <class Done>
void PumpUntil(Done done, int ms = 3000) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        TDialogTester::Pump();
        // Gives up the processor between rounds, so that waiting for a timer does not keep a core
        // busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class TimedWindow : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<UINT> ticks;
    bool destroyOnTick = false;
    void EvTimer(UINT id) override {
        ticks.push_back(id);
        // The window is taken down from inside its own tick. The object lives on, so the test can
        // still read ticks.
        if (destroyOnTick) Destroy();
    }
};

TEST(WindowTimers, TickWithTheirIdUntilKilled) {
    TimedWindow window(nullptr, "timers");
    // A timer belongs to a created window, so setting one before Create fails.
    EXPECT_FALSE(window.SetTimer(1, 5));  // no window yet
    ASSERT_TRUE(window.Create());
    ASSERT_TRUE(window.SetTimer(7, 5));
    // Setting the same id again does not add a second timer. That is why one KillTimer is enough
    // below and the next one returns false.
    ASSERT_TRUE(window.SetTimer(7, 5));  // again: still one timer
    PumpUntil([&] { return window.ticks.size() >= 3; });
    ASSERT_GE(window.ticks.size(), 3u);
    // Every tick must carry id 7. std::count returns a signed number, so the size is cast to
    // match.
    EXPECT_EQ(std::count(window.ticks.begin(), window.ticks.end(), 7u), static_cast<long>(window.ticks.size()));
    EXPECT_TRUE(window.KillTimer(7));
    EXPECT_FALSE(window.KillTimer(7));
    const std::size_t before = window.ticks.size();
    // 40 ms is eight times the timer's 5 ms interval, long enough for a timer that was still
    // running to show itself.
    PumpUntil([] { return false; }, 40);
    EXPECT_EQ(window.ticks.size(), before);
}

TEST(WindowTimers, AWindowDestroyedByItsFirstTickTicksOnce) {
    // The splash window's way: the first tick takes the window down.
    TimedWindow splash(nullptr, "splash");
    splash.destroyOnTick = true;
    ASSERT_TRUE(splash.Create());
    ASSERT_TRUE(splash.SetTimer(1, 5));
    PumpUntil([&] { return !splash.ticks.empty(); });
    // Nothing calls KillTimer here: destroying the window must end the timer, and this wait would
    // catch a second tick.
    PumpUntil([] { return false; }, 40);
    EXPECT_EQ(splash.ticks, std::vector<UINT>{1});
    EXPECT_FALSE(splash.IsCreated());
}

TEST(Cursors, SystemAndResourceCursorsAreSharedHandles) {
    EXPECT_NE(LoadCursor(IDC_CROSS), nullptr);
    // Loading the same cursor twice must give the same handle, as the tests below compare cursors
    // by handle.
    EXPECT_EQ(LoadCursor(IDC_CROSS), LoadCursor(IDC_CROSS));
    EXPECT_NE(LoadCursor(IDC_ARROW), LoadCursor(IDC_CROSS));
    EXPECT_EQ(LoadCursor(1999), nullptr);  // no such resource
    // Once a resource is registered under an id, LoadCursor finds it by that id.
    AddCursorResource(1998, TBitmap(16, 16), TPoint(3, 4));
    EXPECT_NE(LoadCursor(1998), nullptr);
}

// Sets its cursor on every move, as the page window does for the current tool.
class CursorWindow : public LoggingWindow {
public:
    using LoggingWindow::LoggingWindow;
    HCURSOR cursor = nullptr;
    std::vector<std::string> asked;
    bool swallowCursor = false;
    void EvMouseMove(UINT, const TPoint&) override { SetCursor(cursor); }
    // Returning true means the cursor has been dealt with, and windows further in are not asked.
    bool EvSetCursor(TWindow* over, UINT hitTest, UINT mouseMessage) override {
        // The entry reads whether the mouse is over this very window, then the hit test, then the
        // mouse message. The comparison prints as 1 or 0.
        asked.push_back(std::to_string(over == this) + " " + std::to_string(hitTest) + " " +
                        std::to_string(mouseMessage));
        return swallowCursor;
    }
};

TEST(Cursors, SetCursorShowsOverTheWindowTheMouseIsOver) {
    TWindow top(nullptr, "cursors");
    top.Attr.W = 200;
    top.Attr.H = 100;
    CursorWindow page(&top, "page", TRect(0, 0, 100, 100));
    CursorWindow other(&top, "other", TRect(100, 0, 200, 100));
    ASSERT_TRUE(top.Create());
    top.Show(SW_SHOW);
    page.cursor = LoadCursor(IDC_CROSS);
    other.cursor = LoadCursor(IDC_ARROW);
    TWindowTester pageMouse(page);
    TWindowTester otherMouse(other);

    pageMouse.MoveMouse(TPoint(5, 5));
    EXPECT_EQ(pageMouse.ShownCursor(), LoadCursor(IDC_CROSS));
    EXPECT_EQ(GetCursor(), LoadCursor(IDC_CROSS));
    // The same point, but in the other window's coordinates, so the mouse is now over that window
    // and its handler sets the arrow.
    otherMouse.MoveMouse(TPoint(5, 5));
    EXPECT_EQ(otherMouse.ShownCursor(), LoadCursor(IDC_ARROW));
    EXPECT_EQ(pageMouse.ShownCursor(), LoadCursor(IDC_CROSS));  // each keeps its own
    // SetCursor returns the cursor that was set before, here the arrow from the last move.
    EXPECT_EQ(SetCursor(nullptr), LoadCursor(IDC_ARROW));       // the one before comes back
}

TEST(Cursors, ParentsAreAskedFirstAndCanTakeTheCursorOver) {
    TWindow top(nullptr, "cursors");
    CursorWindow parent(&top, "parent", TRect(0, 0, 100, 100));
    // The child lies inside the parent, so one mouse move over it asks both windows.
    CursorWindow child(&parent, "child", TRect(0, 0, 50, 50));
    ASSERT_TRUE(top.Create());
    top.Show(SW_SHOW);
    TWindowTester mouse(child);
    mouse.MoveMouse(TPoint(5, 5));
    EXPECT_EQ(parent.asked, std::vector<std::string>{"0 1 512"});  // over another window, client area, a move
    EXPECT_EQ(child.asked, std::vector<std::string>{"1 1 512"});
    parent.swallowCursor = true;
    mouse.ButtonDown(MK_LBUTTON, TPoint(5, 5));
    // 513 is the left button going down, where 512 above was a move. The parent is asked again and
    // returns true, so the child's list keeps its single entry.
    EXPECT_EQ(parent.asked.back(), "0 1 513");
    EXPECT_EQ(child.asked.size(), 1u);  // the parent took it
}

class DropWindow : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<std::string> files;
    std::string firstCut;
    void EvDropFiles(TDropInfo drop) override {
        // Made too small for the path on purpose: seven characters and the ending zero fit, so
        // "/tmp/first song.zt" is cut to "/tmp/fi".
        char buffer[8];
        drop.DragQueryFile(0, buffer, sizeof buffer);
        firstCut = buffer;
        for (UINT i = 0; i < drop.DragQueryFileCount(); ++i) {
            // The reported length leaves out the ending zero. One more character makes room for
            // it, and pop_back removes it again so that the string holds just the path.
            std::string path(drop.DragQueryFileNameLen(i) + 1, '\0');
            drop.DragQueryFile(i, path.data(), static_cast<UINT>(path.size()));
            path.pop_back();
            files.push_back(path);
        }
        // Finishing the drop empties its list, so the names have to be copied out before this
        // call.
        drop.DragFinish();
        EXPECT_EQ(drop.DragQueryFileCount(), 0u);
    }
};

TEST(DroppedFiles, ReachOnlyAWindowThatAcceptsThemInOrder) {
    DropWindow window(nullptr, "drop");
    ASSERT_TRUE(window.Create());
    window.Show(SW_SHOW);
    TWindowTester desktop(window);
    desktop.DropFiles({"/tmp/a.zt", "/tmp/b.mid"}, TPoint(5, 5));
    // The window has not asked for files yet, so the first drop must not reach its handler.
    EXPECT_TRUE(window.files.empty());
    window.DragAcceptFiles(true);
    desktop.DropFiles({"/tmp/first song.zt", "/tmp/b.mid", "/tmp/c.zt"}, TPoint(5, 5));
    EXPECT_EQ(window.files, (std::vector<std::string>{"/tmp/first song.zt", "/tmp/b.mid", "/tmp/c.zt"}));
    EXPECT_EQ(window.firstCut, "/tmp/fi");  // cut to the buffer, always ended
}

// While a top window is disabled nothing inside it takes input, whichever way it comes; a
// dialog opened meanwhile (a progress window) is a window of its own and enabled.
TEST(DisabledWindows, PassNoInputToWhatIsInsideThem) {
    TWindow top(nullptr, "busy");
    top.Attr.W = 200;
    top.Attr.H = 100;
    LoggingWindow pane(&top, "pane", TRect(0, 0, 100, 100));
    DropWindow inner(&top, "");
    inner.Attr.X = 100;
    inner.Attr.W = inner.Attr.H = 100;
    // Setting the style before Create makes the window accept files from the start, without a call
    // to DragAcceptFiles.
    inner.Attr.ExStyle |= WS_EX_ACCEPTFILES;
    TDialog owned(&top, 4070);
    ASSERT_TRUE(top.Create());
    top.Show(SW_SHOW);
    pane.SetFocus();
    TDialogTester::Pump();

    top.EnableWindow(false);
    // Created after its owner was disabled, and still expected to be enabled itself.
    ASSERT_TRUE(owned.Create());
    pane.Clear();
    TWindowTester hand(pane);
    hand.MoveMouse(TPoint(10, 10));
    hand.ButtonDown(MK_LBUTTON, TPoint(10, 10));
    hand.ButtonUp(MK_LBUTTON, TPoint(10, 10));
    TWindowTester(pane).PressMouse(TPoint(10, 10));
    hand.Wheel(WHEEL_DELTA, TPoint(10, 10));
    hand.PressKey('A', 0, "a");
    TWindowTester(inner).DropFiles({"/tmp/a.zt"}, TPoint(5, 5));
    // Prints the entries on failure, so the kind of input that got through can be seen.
    EXPECT_TRUE(pane.log.empty()) << testing::PrintToString(pane.log);
    EXPECT_TRUE(inner.files.empty());
    // Only the top window was disabled, yet the pane reports itself disabled too: the state takes
    // in the parents.
    EXPECT_FALSE(pane.IsWindowEnabled());
    EXPECT_TRUE(owned.IsWindowEnabled());

    // The same kinds of input now arrive, so the silence above was due to the disabled window and
    // not to the setup. One entry in each list also shows that the input refused earlier was
    // dropped, not kept for later.
    top.EnableWindow(true);
    TWindowTester(inner).DropFiles({"/tmp/a.zt"}, TPoint(5, 5));
    hand.ButtonDown(MK_LBUTTON, TPoint(10, 10));
    EXPECT_EQ(inner.files, std::vector<std::string>{"/tmp/a.zt"});
    EXPECT_EQ(pane.log, std::vector<std::string>{"ldown 1 10,10"});
}

TEST(SystemMetrics, GiveTheMeasuresTheWindowsRead) {
    EXPECT_GT(GetSystemMetrics(SM_CXHSCROLL), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
    const TRect desktop = GetDesktopWindowRect();
    EXPECT_EQ(desktop.Width(), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(desktop.Height(), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_GT(desktop.Width(), 0);
    // An index the function does not know gives 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

TEST(WindowPlacement, ChildrenStartWhereTheirAttributesSayAndStackOnRequest) {
    TWindow top(nullptr, "placement");
    TWindow lower(&top);
    TWindow upper(&top);
    // The last four values are left, top, width and height, so the window reaches from 30 down to
    // 30 + 100 = 130.
    lower.Attr = {WS_CHILD | WS_VISIBLE, 0, 0, 30, 470, 100};
    upper.Attr = {WS_CHILD, 0, 10, 10, 50, 50};  // made hidden
    ASSERT_TRUE(top.Create());
    top.Show(SW_SHOW);
    EXPECT_EQ(lower.GetWindowRect(), TRect(0, 30, 470, 130));
    EXPECT_FALSE(upper.IsWindowVisible());
    upper.Show(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(upper.IsWindowVisible());
    // SWP_NOSIZE makes the two zero sizes count for nothing: the window moves to 0,0 and stays 50
    // by 50.
    ASSERT_TRUE(upper.SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE));
    EXPECT_EQ(upper.GetWindowRect(), TRect(0, 0, 50, 50));
    // SWP_NOMOVE does the reverse: 5,5 is ignored and only the size changes.
    ASSERT_TRUE(upper.SetWindowPos(HWND_TOP, 5, 5, 20, 20, SWP_NOMOVE));
    EXPECT_EQ(upper.GetWindowRect(), TRect(0, 0, 20, 20));
}

class ShownWindow : public TWindow {
public:
    using TWindow::TWindow;
    std::vector<bool> shows;
    void EvShowWindow(bool show, UINT) override {
        shows.push_back(show);
        // Passes the message on after recording it, so the toolkit still gets to act on the
        // change.
        DefaultProcessing();
    }
};

TEST(WindowPlacement, ShowingAndHidingAreReported) {
    TWindow top(nullptr, "work");
    ShownWindow palette(&top);
    ASSERT_TRUE(top.Create());
    top.Show(SW_SHOW);
    // Showing the parent may have reported the palette as shown, so the list starts afresh for the
    // two calls below.
    palette.shows.clear();
    palette.Show(SW_HIDE);
    palette.Show(SW_SHOWNOACTIVATE);
    EXPECT_EQ(palette.shows, (std::vector<bool>{false, true}));
    EXPECT_TRUE(palette.IsWindowVisible());
}

TEST(WindowPlacement, SplashAndPaletteWindowsStayOnTop) {
    TWindow splash(nullptr, "ZTW Title");
    splash.Attr.Style = WS_POPUP | WS_BORDER;
    // Topmost is asked for before creation here, while the palette gets it later, when it is
    // already on screen.
    splash.Attr.ExStyle = WS_EX_TOPMOST;
    splash.Attr.W = 400;
    splash.Attr.H = 240;
    TWindow palette(nullptr, "Notes");
    ASSERT_TRUE(splash.Create());
    ASSERT_TRUE(palette.Create());
    palette.Show(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(TWindowTester(splash).IsTopmost());
    EXPECT_FALSE(TWindowTester(palette).IsTopmost());
    const TRect before = palette.GetWindowRect();
    // Both flags are set, so the four zeros are ignored and only the stacking changes. The palette
    // must keep its place and size and stay visible.
    ASSERT_TRUE(palette.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(TWindowTester(palette).IsTopmost());
    EXPECT_TRUE(palette.IsWindowVisible());
    EXPECT_EQ(palette.GetWindowRect(), before);
}

}  // namespace windowinput_test
