/*
 * Builds a row of picture buttons from a fixed table and routes their clicks by id. A click either
 * sets the context's tool or posts a menu command to the main window. Lighting takes a separate
 * path: the notifier announces the tool's name, and the handler raises the old button and presses
 * the matching one. That subscription is made in SetupWindow, so no button follows the tool before
 * then, and the destructor ends it.
 */
#include "tools/iconwindow.h"

#include "core/icontext.h"
#include "core/imusictool.h"
#include "display/qrbbitbutton.h"
#include "tools/toolbarpictures.h"

namespace {

struct ButtonRow {
    int id;
    double position;
    std::uint16_t up;
    std::uint16_t down;
    MusicToolType tool;
    int command;
};

// Groups are 5 pixels apart: file, tools, zoom, divisions and width.
constexpr double kGroupGap = 5.0 / 36;
// Each row has either a tool or a command, with 0 for the other. Positions count in button widths,
// so the gap of 5/36 is 5 pixels: button 2001 stands at about 4 * 36 + 5 = 149.
constexpr ButtonRow kToolBarButtons[] = {
    {4073, 0, 132, 0, 0, 24331},
    {4001, 1, 2088, 0, 0, 24332},
    {4002, 2, 2240, 0, 0, 24333},
    {4003, 3, 2190, 0, 0, 24337},
    {2001, 4 + kGroupGap, 2187, 2188, 1, 0},
    {2002, 5 + kGroupGap, 2129, 2130, 2, 0},
    {2015, 6 + kGroupGap, 2017, 2018, 7, 0},
    {2014, 7 + kGroupGap, 2259, 2260, 4, 0},
    {2018, 8 + kGroupGap, 2243, 2244, 5, 0},
    {2012, 9 + kGroupGap, 2269, 2270, 6, 0},
    {2019, 10 + kGroupGap, 2091, 2092, 9, 0},
    {2013, 11 + kGroupGap, 2257, 2258, 10, 0},
    {2006, 12 + 2 * kGroupGap, 2289, 2290, 8, 0},
    {2007, 13 + 2 * kGroupGap, 2291, 0, 0, 513},
    {2021, 14 + 2 * kGroupGap, 2293, 0, 0, 514},
    {2020, 15 + 2 * kGroupGap, 2292, 0, 0, 515},
    {2008, 16 + 3 * kGroupGap, 2024, 0, 0, 545},
    {2009, 17 + 3 * kGroupGap, 2022, 0, 0, 546},
    {2010, 18 + 3 * kGroupGap, 2262, 0, 0, 547},
    {2011, 19 + 3 * kGroupGap, 2090, 0, 0, 548},
};

// The right edge of the client area at the last size change, shared by all tool bars.
int lastToolBarRightEdge = 0;

}  // namespace

IconWindow::IconWindow(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : owl::TWindow(parent, "IconWindow"), m_context(context), m_notifier(notifier) {
    Attr.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER;
    zt::pictures::AddToolBarPictures();
    for (const ButtonRow& row : kToolBarButtons) {
        ButtonEntry entry;
        entry.id = row.id;
        entry.position = row.position;
        entry.upBitmap = row.up;
        entry.downBitmap = row.down;
        entry.toolType = row.tool;
        entry.command = row.command;
        const int x = static_cast<int>(row.position * kButtonWidth);
        entry.button = std::make_unique<zt::QRBBitButton>(this, row.id, x, entry.y, kButtonWidth, kButtonHeight, row.up,
                                                          row.down, 0, 0);
        // The handler keeps the id by value and looks the entry up at each click, because entries
        // move in memory while the vector grows.
        const int id = row.id;
        SetCommandHandler(id, [this, id] { ButtonClicked(id); });
        m_buttons.push_back(std::move(entry));
    }
    m_context->SetIconWindow(this);
}

IconWindow::~IconWindow() {
    // The subscribed callback holds this window's pointer, so it must be cut off before the
    // members go.
    m_toolConnection.disconnect();
    // Another tool bar may have registered itself since; its registration is left alone.
    if (m_context->GetIconWindow() == this) m_context->SetIconWindow(nullptr);
}

void IconWindow::SetupWindow() {
    owl::TWindow::SetupWindow();
    SetBkgndColor(kBackground);
    if (auto* parent = GetParent()) {
        const owl::TRect mine = GetWindowRect();
        // SWP_NOMOVE and SWP_NOZORDER make the call ignore the position and HWND_TOP, so only the
        // size changes: a parent 800 pixels wide inside gives a bar of 790 by 28.
        SetWindowPos(HWND_TOP, mine.left, mine.top, parent->GetClientRect().Width() - 10, 28,
                     SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
    }
    if (m_notifier)
        m_toolConnection =
            m_notifier->Subscribe("Context.MusicTool", true, [this](const std::string& name) { OnMusicTool(name); });
}

zt::QRBBitButton* IconWindow::GetButton(int id) const {
    for (const auto& entry : m_buttons)
        if (entry.id == id) return entry.button.get();
    return nullptr;
}

void IconWindow::ButtonClicked(int id) {
    for (const auto& entry : m_buttons) {
        if (entry.id != id) continue;
        // The button lights when the context announces the tool, not on the click.
        if (entry.toolType != 0) {
            m_context->SetMusicTool(entry.toolType);
        } else if (entry.command != 0) {
            // Posting queues the command, so this click handler returns before the main window
            // acts on it.
            if (auto* main = m_context->GetMainWindowHandle()) main->PostMessage(WM_COMMAND, entry.command, 0);
        }
        return;
    }
}

void IconWindow::OnMusicTool(const std::string& name) {
    // This comes before the name is looked up, so the current tool gives up its note player even
    // when no button stands for the new tool.
    if (const auto tool = m_context->GetMusicTool(); tool && tool->GetNotePlayer()) tool->ReleaseNotePlayer();
    for (auto& entry : m_buttons) {
        if (entry.button->state == zt::QRBBitButton::kUp) continue;
        entry.button->state = zt::QRBBitButton::kUp;
        entry.button->Invalidate(false);
    }
    const MusicToolType type = MusicToolTypeFromName(name);
    // Command buttons carry tool type 0 as well; without this return an unknown name would light
    // the first of them.
    if (type == 0) return;
    for (auto& entry : m_buttons) {
        if (entry.toolType != type) continue;
        if (entry.button->state != zt::QRBBitButton::kPressed) {
            entry.button->state = zt::QRBBitButton::kPressed;
            entry.button->Invalidate(false);
        }
        return;
    }
}

void IconWindow::EvSize(UINT, const owl::TSize&) {
    owl::TRect strip = GetClientRect();
    // Only the strip from 5 pixels inside the old right edge is repainted: growing from 800 to
    // 1000 repaints 795 to 1000. An old edge below 6, as at the first size change, repaints the
    // whole width.
    strip.left = lastToolBarRightEdge < 6 ? 0 : lastToolBarRightEdge - 5;
    lastToolBarRightEdge = strip.right;
    InvalidateRect(strip, true);
}
