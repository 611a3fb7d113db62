#pragma once
// Looks at a window as a person would see it on the screen: which parts the window has put
// on the screen, and the font its text shows in. Meant for tests.

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/color.h"
#include "platform/geometry.h"
#include "platform/kit/cursor.h"
#include "platform/wintypes.h"

namespace owl {

class TWindow;

class TWindowTester {
public:
    // Starts recording what the window shows from now on.
    explicit TWindowTester(TWindow& window);
    ~TWindowTester();
    TWindowTester(const TWindowTester&) = delete;
    TWindowTester& operator=(const TWindowTester&) = delete;

    // Whether the parts put on the screen since the tester was made cover the rectangle
    // (client pixels).
    bool ShownCovers(const TRect& rect) const;

    // The family of the font the window's text shows in, as the font system resolved it
    // (empty before the window is made).
    std::string FontFamily() const;

    // The colour the window shows at (x, y) in client pixels, painting what is invalid first
    // (black outside the window or before it is made).
    TColor ShownPixel(int x, int y) const;

    // The left mouse button going down and up at a client point, as a user's hand does it.
    void PressMouse(const TPoint& point);
    void ReleaseMouse(const TPoint& point);

    // Input as the desktop delivers it: to the window's top window, which passes it on to
    // the window under the mouse (or holding the capture, or with the focus for keys).
    // Points are the tested window's client pixels; button is MK_LBUTTON or MK_RBUTTON;
    // keys are MK_SHIFT and MK_CONTROL (the buttons held follow the presses).
    void MoveMouse(const TPoint& point, UINT keys = 0);
    void ButtonDown(UINT button, const TPoint& point, UINT keys = 0);
    void ButtonUp(UINT button, const TPoint& point, UINT keys = 0);
    // Down, up, then the second press as a double click, and up.
    void DoubleClick(UINT button, const TPoint& point, UINT keys = 0);
    void Wheel(int delta, const TPoint& point, UINT keys = 0);
    // The mouse going off the window's top window (to a menu, another program or the desktop).
    void MouseLeaves();
    // A key going down and up in the active window (made active first); text is what it
    // types, if anything.
    void PressKey(UINT virtualKey, UINT keys = 0, const std::string& text = {});
    // Files dropped at a client point.
    void DropFiles(const std::vector<std::string>& paths, const TPoint& point);

    // The cursor the window shows, as SetCursor set it (null when none was).
    HCURSOR ShownCursor() const;
    // The tooltip the window shows when the mouse rests on it (empty: none).
    std::string ShowToolTip();

    // A frame's menu as the user sees it when the menu at that position of the bar opens
    // (its enablers have run).
    struct TShownMenuItem {
        UINT id = 0;
        std::string text;
        bool enabled = true;
        bool checked = false;
        bool separator = false;
        bool popup = false;
    };
    std::vector<TShownMenuItem> OpenMenu(int position);
    // Opens the menu and chooses the item with the id; false when it is not there or is
    // disabled.
    bool ChooseMenuItem(int position, UINT id);
    // The texts on the frame's menu bar.
    std::vector<std::string> MenuBarTexts() const;

    // The window's top window on the desktop with its frame and title bar (screen pixels).
    TRect ShownFrameRect() const;

    // Whether the window's top window stays above the other windows.
    bool IsTopmost() const;

    // Writes what the window's top window shows (frame, menu bar, children) as a PNG.
    bool SaveShownImage(const std::string& path) const;
    // Writes what the tested window itself shows as a PNG, painting what is invalid first.
    bool SaveShownClientImage(const std::string& path) const;

private:
    struct Impl;
    struct Input;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace owl
