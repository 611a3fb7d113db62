// Frame windows: the menu bar and its run-time changes, enablers, command routing, the
// accelerators, pop-up menus and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/driverhook.h"
#include "platform/kit/framewindow.h"
#include "platform/kit/menu.h"
#include "platform/kit/windowtester.h"

namespace {

using namespace owl;

// Drives a frame window with a menu template, two accelerator tables and one child, and checks
// which commands come out. The fixture registers a logging handler on the frame for the command
// ids it lists, so a test chooses a menu item, presses a key or calls EvCommand, then reads the
// arrivals in order from the shared commands list. Handlers and enablers must be in place before
// the input they answer, and a posted message must be pumped before its result is checked. Closing
// is tested apart, on a frame that can refuse.
constexpr TMenuItemTemplate kMenuItems[] = {
    {0, 0, "&File", MF_POPUP},        {1, 24331, "&New\tCtrl+N"},  {1, 24332, "&Open...\tCtrl+O"},
    {1, 0, "", MF_SEPARATOR},         {1, 24310, "E&xit"},         {0, 0, "&View", MF_POPUP},
    {1, 520, "Pl&ayer", MF_CHECKED},  {1, 0, "&Zoom", MF_POPUP},   {2, 512, "Zoom &In"},
    {2, 513, "Zoom &Out", MF_GRAYED}, {0, 0, "P&layer", MF_POPUP}, {1, 322, "P&lay\tCtrl+L"},
    {1, 328, "A&uto Rewind"},
};
// The first number of an item is its depth, and an item belongs to the nearest pop-up above it
// that is one level shallower. "&File" at 0 holds the four rows at 1 that follow it, and "&Zoom"
// at 1 holds 512 and 513 at 2. Moving a row can therefore change its parent and the positions the
// tests use.
constexpr TMenuTemplate kMenu{7001, kMenuItems, "TEST_MENU"};

// Entries with FVIRTKEY match a virtual key together with its modifiers, so Ctrl+N gives 24331 and
// N alone 32792. Entries without it match a character: Ctrl+L arrives as 'L' - 64, that is 76 - 64
// = 12.
constexpr TAccelEntry kFullKeys[] = {
    {FVIRTKEY | FCONTROL, 'N', 24331},
    {FVIRTKEY, 'N', 32792},  // a single key
    {0, 12, 322},            // Ctrl+L as its control character
    {0, '.', 32777},
    {FVIRTKEY | FSHIFT, VK_TAB, 32796},
    {FVIRTKEY, VK_TAB, 32795},
};
constexpr TAcceleratorTemplate kFullTable{1000, kFullKeys};
// Has no entry for a bare 'N', so that key can be typed while this table is in force.
constexpr TAccelEntry kEditKeys[] = {
    {FVIRTKEY | FCONTROL, 'N', 24331},
    {FVIRTKEY, VK_TAB, 32795},
};
constexpr TAcceleratorTemplate kEditTable{133, kEditKeys};

// A child that takes some commands itself while it has the focus, and logs its keys.
class FocusChild : public TWindow {
public:
    explicit FocusChild(TWindow* parent) : TWindow(parent) {
        Attr.X = 10;
        Attr.Y = 10;
        Attr.W = 200;
        Attr.H = 100;
    }
    std::vector<std::string> keys;
    // Runs only for a key that no accelerator took, so an empty list shows that the table caught
    // them all.
    void EvChar(UINT ch, UINT, UINT) override { keys.push_back(std::string(1, static_cast<char>(ch))); }
    void Paint(TDC& dc, bool, TRect&) override {
        TBrush blue(TColor(0, 0, 255));
        dc.FillRect(TRect(0, 0, 200, 100), blue);
    }
};

struct Frame : ::testing::Test {
    // Must stand before child, which takes its address as parent. Members are destroyed in reverse
    // order, so the child goes before its parent.
    TFrameWindow frame{nullptr, "Zentavo"};
    FocusChild child{&frame};
    std::vector<std::string> commands;

    void SetUp() override {
        frame.Attr.W = 420;
        frame.Attr.H = 260;
        // Each handler captures its id by value, because the loop variable is gone when the
        // command arrives. The "frame " prefix tells these entries from those of a handler set on
        // the child.
        for (int id : {24331, 24332, 520, 512, 513, 322, 328, 32792, 32777, 32795, 32796})
            frame.SetCommandHandler(id, [this, id] { commands.push_back("frame " + std::to_string(id)); });
        // A fatal failure in SetUp keeps the test body from running, so no test works on a frame
        // without a window.
        ASSERT_TRUE(frame.Create());
        frame.SetMenu(TMenu(kMenu));
        frame.Show(SW_SHOW);
        TDialogTester::Pump();
    }
};

TEST_F(Frame, TheMenuBarShowsTheTopItemsAndTheFrameKeepsChildrenInItsClientArea) {
    TWindowTester look(frame);
    EXPECT_EQ(look.MenuBarTexts(), (std::vector<std::string>{"&File", "&View", "P&layer"}));
    EXPECT_EQ(child.GetWindowRect(), TRect(10, 10, 210, 110));  // client pixels, below the bar
    EXPECT_EQ(look.SaveShownImage("screenshots/frame-with-menu.png"), true);
    frame.SetMenu(TMenu::None());
    EXPECT_TRUE(look.MenuBarTexts().empty());
}

TEST_F(Frame, MenuItemsChangeAtRunTimeByCommandAndByPosition) {
    // Changes made through this menu and its sub-menus reach the frame's own bar: OpenMenu shows
    // them at the end of the test.
    TMenu menu = frame.GetMenu();
    TMenu view = menu.GetSubMenu(1);
    ASSERT_TRUE(view.IsOK());
    EXPECT_FALSE(menu.GetSubMenu(5).IsOK());
    EXPECT_EQ(view.GetMenuItemCount(), 2);
    EXPECT_EQ(view.GetMenuItemID(1), 0xFFFFFFFFu);  // a pop-up

    // By command, searching the pop-ups: the previous state comes back.
    EXPECT_EQ(menu.CheckMenuItem(512, MF_BYCOMMAND | MF_CHECKED), static_cast<int>(MF_UNCHECKED));
    // The answer is the state before the call, so it also confirms that the check made just above
    // took effect.
    EXPECT_EQ(menu.CheckMenuItem(512, MF_BYCOMMAND | MF_UNCHECKED), static_cast<int>(MF_CHECKED));
    EXPECT_EQ(menu.EnableMenuItem(513, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
    // MF_BYCOMMAND is zero, so leaving it out still searches by command. An unknown id answers -1,
    // which is no valid state.
    EXPECT_EQ(menu.CheckMenuItem(9999, MF_CHECKED), -1);
    // For a pop-up the high byte of the state carries its item count: View has two items, so 2 <<
    // 8 = 0x200, and MF_POPUP (0x10) makes it 0x210.
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION), MF_POPUP | (2u << 8));

    // The recent files of the File menu: a separator and items appended, taken out by id
    // and by position.
    TMenu file = menu.GetSubMenu(0);
    file.AppendMenu(MF_SEPARATOR);
    file.AppendMenu(MF_STRING, 120, "/music/one.zt");
    file.AppendMenu(MF_STRING, 121, "/music/two.zt");
    EXPECT_EQ(file.GetMenuItemCount(), 7);
    EXPECT_TRUE(file.DeleteMenu(120, MF_BYCOMMAND));
    EXPECT_TRUE(file.DeleteMenu(121, MF_BYCOMMAND));
    // The separator was added without an id, so it goes by position. With 120 and 121 gone five
    // items are left and it is the last, at 4; the same call then fails because the positions end
    // at 3.
    EXPECT_TRUE(file.DeleteMenu(4, MF_BYPOSITION));
    EXPECT_FALSE(file.DeleteMenu(4, MF_BYPOSITION));
    EXPECT_EQ(file.GetMenuItemCount(), 4);

    EXPECT_TRUE(file.ModifyMenu(0, MF_BYPOSITION | MF_STRING, 24331, "&New Song"));
    TWindowTester look(frame);
    const auto shown = look.OpenMenu(0);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "&New Song");
    EXPECT_TRUE(shown[2].separator);
    const auto zoom = look.OpenMenu(1);
    EXPECT_TRUE(zoom[0].checked);  // Player, checked by the resource
    EXPECT_TRUE(zoom[1].popup);
}

TEST_F(Frame, EnablersSetWhatTheMenuShowsWhenItOpens) {
    // The enablers hold this by reference, so flipping it changes what the next opening shows
    // without registering them again.
    bool playing = false;
    frame.SetCommandEnabler(24331, [&](TCommandEnabler& ce) { ce.Enable(!playing); });
    frame.SetCommandEnabler(322, [&](TCommandEnabler& ce) { ce.SetText(playing ? "&Stop\tCtrl+L" : "P&lay\tCtrl+L"); });
    // Checks the item straight in the menu bar, as the palette and tool enablers do.
    frame.SetCommandEnabler(328, [&](TCommandEnabler&) {
        // Position 2 in the bar is the "P&layer" menu. The enabler has to run before the items are
        // read, or the check mark would lag one opening behind.
        frame.GetMenu().GetSubMenu(2).CheckMenuItem(328, MF_BYCOMMAND | (playing ? MF_CHECKED : MF_UNCHECKED));
    });
    TWindowTester look(frame);
    playing = true;
    auto file = look.OpenMenu(0);
    EXPECT_FALSE(file[0].enabled);
    EXPECT_TRUE(file[1].enabled);  // no enabler: as it was
    auto player = look.OpenMenu(2);
    EXPECT_EQ(player[0].text, "&Stop\tCtrl+L");
    EXPECT_TRUE(player[1].checked);
    EXPECT_FALSE(look.ChooseMenuItem(0, 24331));  // greyed: nothing happens
    EXPECT_TRUE(commands.empty());

    playing = false;
    EXPECT_TRUE(look.ChooseMenuItem(0, 24331));
    EXPECT_EQ(commands, std::vector<std::string>{"frame 24331"});
    player = look.OpenMenu(2);
    EXPECT_EQ(player[0].text, "P&lay\tCtrl+L");
    EXPECT_FALSE(player[1].checked);
    EXPECT_FALSE(look.ChooseMenuItem(1, 513));  // greyed by the resource
}

TEST_F(Frame, CommandsGoToTheFocusWindowFirst) {
    child.SetCommandHandler(32795, [this] { commands.push_back("child 32795"); });
    child.SetCommandEnabler(24332, [](TCommandEnabler& ce) { ce.Enable(false); });
    child.SetFocus();
    TDialogTester::Pump();
    frame.EvCommand(32795, 0);
    // Posted, so it waits for Pump, while the direct EvCommand above runs its handler at once. The
    // child has no handler for 32796, so the command passes on to the frame.
    frame.PostMessage(WM_COMMAND, 32796);
    TDialogTester::Pump();
    EXPECT_EQ(commands, (std::vector<std::string>{"child 32795", "frame 32796"}));
    EXPECT_FALSE(TWindowTester(frame).OpenMenu(0)[1].enabled);  // the child's enabler answered

    // The child keeps its handler for 32795 but no longer has the focus, so the same command now
    // ends at the frame.
    frame.SetFocus();
    TDialogTester::Pump();
    frame.EvCommand(32795, 0);
    EXPECT_EQ(commands.back(), "frame 32795");
}

TEST_F(Frame, AcceleratorsSendCommandsAndTheTableSwitchesAtRunTime) {
    child.SetFocus();
    TWindowTester keys(child);
    frame.SetAcceleratorTable(&kFullTable);
    EXPECT_EQ(frame.GetAcceleratorTable(), 1000);
    keys.PressKey('N', MK_CONTROL);
    // The last argument is the text the key types; if the accelerator let the key pass, the child
    // would log it.
    keys.PressKey('N', 0, "n");
    keys.PressKey('L', MK_CONTROL);
    keys.PressKey(VK_OEM_PERIOD, 0, ".");
    keys.PressKey(VK_TAB, MK_SHIFT, "\t");
    keys.PressKey(VK_TAB, 0, "\t");
    EXPECT_EQ(commands, (std::vector<std::string>{"frame 24331", "frame 32792", "frame 322", "frame 32777",
                                                  "frame 32796", "frame 32795"}));
    EXPECT_TRUE(child.keys.empty());  // the keys never reached the window

    // The editing table: letters type into the focus window, Ctrl+N still commands.
    commands.clear();
    frame.SetAcceleratorTable(&kEditTable);
    keys.PressKey('N', 0, "n");
    keys.PressKey('N', MK_CONTROL);
    EXPECT_EQ(child.keys, std::vector<std::string>{"n"});
    EXPECT_EQ(commands, std::vector<std::string>{"frame 24331"});
}

TEST_F(Frame, ADisabledCommandsAcceleratorSendsNothing) {
    frame.SetAcceleratorTable(&kFullTable);
    bool busy = true;
    // The enabler is consulted at each key press, so clearing busy is enough to let the second
    // Ctrl+N through.
    frame.SetCommandEnabler(24331, [&](TCommandEnabler& ce) { ce.Enable(!busy); });
    child.SetFocus();
    TWindowTester keys(child);
    keys.PressKey('N', MK_CONTROL);
    EXPECT_TRUE(commands.empty());
    busy = false;
    keys.PressKey('N', MK_CONTROL);
    EXPECT_EQ(commands, std::vector<std::string>{"frame 24331"});
}

TEST_F(Frame, APopupMenuSendsTheChosenCommandToItsOwner) {
    TPopupMenu menu;
    menu.AppendMenu(MF_STRING, 24331, "Cut");
    menu.AppendMenu(MF_STRING | MF_GRAYED, 24332, "Paste");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 520, "Select All");
    std::vector<std::string> seen;
    UINT answer = 520;
    // Takes the place of the user: it sees the menu and the point, and returns the id to choose.
    // It reads answer by reference, so each later assignment decides the next call.
    TDriverScope<TPopupMenuDriver> driver([&](const TMenu& shown, const TPoint& at) {
        for (int i = 0; i < shown.GetMenuItemCount(); ++i)
            seen.push_back(shown.GetMenuString(static_cast<UINT>(i), MF_BYPOSITION));
        EXPECT_EQ(at, TPoint(30, 40));
        return answer;
    });
    // Without TPM_RETURNCMD the result is only 1 for a command sent or 0 for none; the id itself
    // goes to the owner's handler.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTBUTTON, TPoint(30, 40), 0, &frame), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Cut", "Paste", "", "Select All"}));
    EXPECT_EQ(commands, std::vector<std::string>{"frame 520"});

    answer = 24332;  // greyed: cannot be chosen
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTBUTTON, TPoint(30, 40), 0, &frame), 0);
    answer = 0;  // dismissed
    EXPECT_EQ(menu.TrackPopupMenu(TPM_LEFTBUTTON, TPoint(30, 40), 0, &frame), 0);
    answer = 24331;
    // With TPM_RETURNCMD the result is the chosen id, and the owner hears nothing, so commands
    // still holds just the earlier "frame 520".
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, TPoint(30, 40), 0, &frame), 24331);
    EXPECT_EQ(commands.size(), 1u);  // returned, not sent
}

// Counts how often it is asked to close and refuses until allow is set, so a test can tell a
// refusal from a question never put.
class GuardedFrame : public TFrameWindow {
public:
    using TFrameWindow::TFrameWindow;
    bool allow = false;
    int asked = 0;
    bool CanClose() override {
        ++asked;
        return allow;
    }
};

TEST(FrameClosing, ExitAsksCanCloseFirst) {
    GuardedFrame frame(nullptr, "closing");
    ASSERT_TRUE(frame.Create());
    frame.Show(SW_SHOW);
    // The refusal must leave the window standing, so that the second CM_EXIT still has a frame to
    // close.
    frame.EvCommand(CM_EXIT, 0);
    EXPECT_EQ(frame.asked, 1);
    EXPECT_TRUE(frame.IsCreated());
    frame.allow = true;
    frame.EvCommand(CM_EXIT, 0);
    EXPECT_FALSE(frame.IsCreated());
}

}  // namespace
