// The page window's mouse and keys: each message goes to the context's current tool.
#include <memory>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/isong.h"
#include "core/musictooltype.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/cursor.h"
#include "platform/kit/keystate.h"
#include "platform/kit/windefs.h"
#include "song/stavelist.h"

// A client context with the page mapping set, and the mouse position in page units. The context is
// held by pointer so that the whole can be returned; it is released when this goes.
struct PageWindow::MouseContext {
    std::unique_ptr<owl::TClientDC> dc;
    owl::TPoint point;
};

PageWindow::MouseContext PageWindow::PrepareMouse(const owl::TPoint& point) {
    MouseContext mouse{std::make_unique<owl::TClientDC>(*this), point};
    // The mapping must be set before DPtoLP, or the point would stay in pixels.
    SetWorld(*mouse.dc);
    mouse.dc->DPtoLP(&mouse.point, 1);
    return mouse;
}

void PageWindow::EvMouseMove(UINT modKeys, const owl::TPoint& point) {
    const auto tool = m_context->GetMusicTool();
    if (tool) owl::SetCursor(tool->GetCursor());
    auto mouse = PrepareMouse(point);
    const int x = mouse.point.x;
    const int y = mouse.point.y;
    auto* lines = m_context->GetPageLayout();
    // A page without lines: the tool hears of the move before the lookup as well.
    if (tool && (!lines || !lines->GetCurrentRuler())) tool->OnMouseMove(*mouse.dc, x, y, modKeys);
    // The line under the mouse must be made current before it is read below for the tick.
    if (lines) lines->SetCurrentRuler(y);

    const auto song = m_context->GetSong();
    const StaveList* staves = song ? song->GetStaveList() : nullptr;
    if (staves) {
        // The stave of the last move is held weakly, so one deleted since gives null. The search
        // starts from it if it is still there and otherwise tries the current stave; if neither
        // gives a stave, it searches without a hint.
        auto hint = m_staveUnderCursor.lock();
        std::shared_ptr<Stave> stave = hint ? staves->GetStaveAtY(hint, y) : staves->GetCurrentStave();
        if (!stave) stave = staves->GetStaveAtY(nullptr, y);
        if (stave) {
            m_staveUnderCursor = stave;
            const auto line = lines ? lines->GetCurrentRuler() : nullptr;
            // A tick of -1 stands for no line under the mouse.
            const int tick = line ? line->XToTick(x, m_context->GetSnap()) : -1;
            const auto position = staves->YToStavePosition(stave, y, tick);
            NotifyCursorLocation(tick, static_cast<std::int16_t>(position.displayPitch));
        }
    }
    // The tool comes last, when the current line and the reported location already match this
    // position.
    if (tool) tool->OnMouseMove(*mouse.dc, x, y, modKeys);
}

void PageWindow::EvMouseLeave() {
    const auto tool = m_context->GetMusicTool();
    // Told even with its cursor taken away: a click that opens a dialog erases the cursor
    // first, and the tool must not show it again until the mouse is back.
    if (!tool) return;
    owl::TClientDC dc(*this);
    SetWorld(dc);
    tool->OnMouseLeave(dc);
}

void PageWindow::EvLButtonDown(UINT modKeys, const owl::TPoint& point) {
    // Taking the focus on a click brings later key presses to EvKeyDown.
    SetFocus();
    auto mouse = PrepareMouse(point);
    if (const auto tool = m_context->GetMusicTool())
        tool->OnLButtonDown(*mouse.dc, mouse.point.x, mouse.point.y, modKeys);
}

void PageWindow::EvLButtonUp(UINT modKeys, const owl::TPoint& point) {
    auto mouse = PrepareMouse(point);
    if (const auto tool = m_context->GetMusicTool()) tool->OnLButtonUp(*mouse.dc, mouse.point, modKeys);
}

void PageWindow::EvLButtonDblClk(UINT modKeys, const owl::TPoint& point) {
    // Reports the marker's tick and pitch, replacing the mouse position that the last move
    // reported.
    NotifyCursorLocation(m_context->GetMarkerTick(), m_context->GetMarkerPitch());
    auto mouse = PrepareMouse(point);
    if (const auto tool = m_context->GetMusicTool())
        tool->OnLButtonDblClk(*mouse.dc, mouse.point.x, mouse.point.y, modKeys);
}

void PageWindow::EvRButtonDown(UINT modKeys, const owl::TPoint& point) {
    const AppSettings* settings = m_context->GetAppSettings();
    // Without the setting a right click does nothing: the tool is neither told nor changed.
    if (!settings || !settings->rightButtonSetsPointer) return;
    {
        // The inner block releases the context before the tool is switched. The old tool gets the
        // click first, and only then does the pointer take over.
        auto mouse = PrepareMouse(point);
        if (const auto tool = m_context->GetMusicTool())
            tool->OnRButtonDown(*mouse.dc, mouse.point.x, mouse.point.y, modKeys);
    }
    m_context->SetMusicTool(kPointerToolType);
}

void PageWindow::EvRButtonDblClk(UINT modKeys, const owl::TPoint& point) {
    auto mouse = PrepareMouse(point);
    if (const auto tool = m_context->GetMusicTool())
        tool->OnRButtonDblClk(*mouse.dc, mouse.point.x, mouse.point.y, modKeys);
}

void PageWindow::EvKeyDown(UINT key, UINT repeatCount, UINT flags) {
    const auto tool = m_context->GetMusicTool();
    // Without a tool, and for keys not handled below, the base class gets the key.
    if (!tool) {
        owl::TWindow::EvKeyDown(key, repeatCount, flags);
        return;
    }
    switch (key) {
    case VK_ESCAPE:
        tool->OnEscapeKey();
        break;
    case VK_TAB:
        // GetKeyState is negative while the key is down, as the high bit is then set.
        if (owl::GetKeyState(VK_SHIFT) < 0)
            tool->OnShiftTabKey();
        else
            tool->OnTabKey();
        break;
    case VK_RETURN:
        tool->OnEnterKey();
        break;
    default:
        owl::TWindow::EvKeyDown(key, repeatCount, flags);
        break;
    }
}

// A focus change leaves the page as it is, and the base class is not called.
void PageWindow::EvSetFocus(owl::TWindow*) {}

void PageWindow::EvKillFocus(owl::TWindow*) {}

void PageWindow::EvSize(UINT, const owl::TSize&) {
    // A new size repaints the whole client area with its background, not just the strip that came
    // into view.
    Invalidate(true);
}
