// The main window's bar toggles, the Tools menu's tool choice and the editing-mode toggles,
// with the check marks that show them in the View, Tools and Player menus.
#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/imusictool.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/rulerwindow.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/menu.h"
#include "play/noteplayer.h"
#include "play/playwindow.h"
#include "song/musicobjectimpl.h"
#include "tools/iconwindow.h"
#include "tools/workwindow.h"

namespace {

// Places of the menus on the menu bar of "ZTW_MENU".
constexpr int kViewMenu = 2;
// Win32 counts popups on a menu bar from zero, so 4 is the fifth menu and 5 the sixth. A menu
// added or removed to the left of one of these shifts it, and the constant must follow, or
// CheckMenuItem looks for the command in the wrong popup.
constexpr int kPaletteMenu = 4;
constexpr int kToolsMenu = 5;

// Visible as the window system says; before its window exists, as its style says.
bool IsShown(const owl::TWindow& window) {
    // Win32's test also takes in the parents: a bar whose own style is visible still counts as
    // hidden while its parent window is. The style bit is the only answer available before a
    // handle exists.
    return window.IsCreated() ? window.IsWindowVisible() : (window.Attr.Style & WS_VISIBLE) != 0;
}

// Ties a menu command to the handler that picks the tool and to the type by which its check mark
// is decided. The handler passes its own number to SetMusicTool, so toolType must equal that
// number; otherwise choosing one tool would tick another's item.
struct ToolCommand {
    int command;
    int toolType;
    void (CZTBaseWnd::*handler)();
};

// The types run from 1 to 10 without 3, which no row selects. The order of the rows has no effect,
// since each is registered on its own.
constexpr ToolCommand kToolCommands[] = {
    {zt::cmd::kPointerTool, 1, &CZTBaseWnd::CmPointerTool}, {zt::cmd::kNoteTool, 2, &CZTBaseWnd::CmNoteTool},
    {zt::cmd::kTieTool, 4, &CZTBaseWnd::CmTieTool},         {zt::cmd::kSlurTool, 5, &CZTBaseWnd::CmSlurTool},
    {zt::cmd::kTupletTool, 6, &CZTBaseWnd::CmTupletTool},   {zt::cmd::kBeamTool, 7, &CZTBaseWnd::CmBeamTool},
    {zt::cmd::kZoomIn, 8, &CZTBaseWnd::CmZoomIn},           {zt::cmd::kLyricTool, 9, &CZTBaseWnd::CmLyricTool},
    {zt::cmd::kTextTool, 10, &CZTBaseWnd::CmTextTool},
};

// The layoutName serves the check mark alone; the handler names its palette itself when it calls
// TogglePalette. Both must be the same name, or the tick would follow a different palette from the
// one the command shows and hides.
struct PaletteCommand {
    int command;
    const char* layoutName;
    void (CZTBaseWnd::*handler)();
};

// The palettes this program has; the Palette menu's other commands stay greyed.
constexpr PaletteCommand kPaletteCommands[] = {
    {zt::cmd::kNotePalette, "NotePalette", &CZTBaseWnd::CmToggleNotePalette},
    {zt::cmd::kRestPalette, "RestPalette", &CZTBaseWnd::CmToggleRestPalette},
    {zt::cmd::kKeySignaturePalette, "KeySignaturePalette", &CZTBaseWnd::CmToggleKeySignaturePalette},
    {zt::cmd::kClefPalette, "ClefPalette", &CZTBaseWnd::ToggleClefPalette},
    {zt::cmd::kMidiEventPalette, "MidiEventPalette", &CZTBaseWnd::CmToggleMidiEventPalette},
    {zt::cmd::kTimeSignaturePalette, "TimeSignaturePalette", &CZTBaseWnd::CmToggleTimeSignaturePalette},
    {zt::cmd::kPlayerPalette, "PlayerPalette", &CZTBaseWnd::CmTogglePlayerPalette},
    {zt::cmd::kOrnamentPalette, "OrnamentPalette", &CZTBaseWnd::CmToggleOrnamentPalette},
    {zt::cmd::kDynamicPalette, "DynamicPalette", &CZTBaseWnd::CmToggleDynamicPalette},
    {zt::cmd::kRegionPalette, "RegionPalette", &CZTBaseWnd::CmToggleRegionPalette},
    {zt::cmd::kSymbolPalette, "SymbolPalette", &CZTBaseWnd::CmToggleSymbolPalette},
    {zt::cmd::kGuitarTabPalette, "GuitarTabPalette", &CZTBaseWnd::CmToggleGuitarTabPalette},
    {zt::cmd::kStavePalette, "StavePalette", &CZTBaseWnd::CmToggleStavePalette},
    {zt::cmd::kTrackPalette, "TrackPalette", &CZTBaseWnd::ToggleTrackPalette},
};

}  // namespace

// Hands each command to the given callback and sets the enablers that keep the ticks current. The
// closures hold this, so they must not run after the window is gone. The enablers leave their
// argument alone and work on the menu directly.
void CZTBaseWnd::RegisterViewCommands(const std::function<void(int, std::function<void()>)>& command) {
    using namespace zt::cmd;
    command(kTogglePlayer, [this] { TogglePlayerWindow(); });
    command(kToggleRuler, [this] { ToggleRulerWindow(); });
    command(kToggleToolBar, [this] { ToggleToolBar(); });
    // The window pointer is looked at on each run, not when the enabler is set, so a bar that is
    // created later or is absent is handled: absent simply means no tick.
    SetCommandEnabler(kTogglePlayer, [this](owl::TCommandEnabler&) {
        CheckMenuItem(kViewMenu, kTogglePlayer, m_playWindow && IsShown(*m_playWindow));
    });
    SetCommandEnabler(kToggleRuler, [this](owl::TCommandEnabler&) {
        CheckMenuItem(kViewMenu, kToggleRuler, m_rulerWindow && IsShown(*m_rulerWindow));
    });
    SetCommandEnabler(kToggleToolBar, [this](owl::TCommandEnabler&) {
        CheckMenuItem(kViewMenu, kToggleToolBar, m_iconWindow && IsShown(*m_iconWindow));
    });
    for (const ToolCommand& tool : kToolCommands) {
        // The closure takes its own copy of the member pointer, and the call goes through
        // this->*handler, so one loop serves tools with different handlers.
        const auto handler = tool.handler;
        command(tool.command, [this, handler] { (this->*handler)(); });
        const int id = tool.command;
        const int type = tool.toolType;
        // Zoom In stands in the View menu, the other tools in the Tools menu.
        const int menu = id == kZoomIn ? kViewMenu : kToolsMenu;
        SetCommandEnabler(id, [this, menu, id, type](owl::TCommandEnabler&) { CheckToolItem(menu, id, type); });
    }
    for (const PaletteCommand& palette : kPaletteCommands) {
        const auto handler = palette.handler;
        command(palette.command, [this, handler] { (this->*handler)(); });
        const int id = palette.command;
        const std::string name = palette.layoutName;
        SetCommandEnabler(id, [this, id, name](owl::TCommandEnabler&) {
            // The palette is searched for by name each time instead of keeping a pointer to it, so
            // no work window or no such palette clears the tick.
            const owl::TWindow* window = m_workWindow ? m_workWindow->FindPalette(name) : nullptr;
            CheckMenuItem(kPaletteMenu, id, window && IsShown(*window));
        });
    }
    command(kCascadePalettes, [this] {
        if (m_workWindow) m_workWindow->CascadePalettes();
    });
    // The five mode toggles are registered as plain commands; this function ties no check mark to
    // them.
    command(kToggleTriplets, [this] { CmToggleTriplets(); });
    command(kToggleSnap, [this] { CmToggleSnap(); });
    command(kToggleDivisionsMatchNote, [this] { CmToggleDivisionsMatchNote(); });
    command(kToggleShowHandles, [this] { CmToggleShowHandles(); });
    command(kTogglePlayNoteWhenDragging, [this] { CmTogglePlayNoteWhenDragging(); });
}

// Sets or clears one tick explicitly, so calling it repeatedly with the same state is harmless. A
// window without a menu, or a position that holds no popup, makes it do nothing.
void CZTBaseWnd::CheckMenuItem(int menuPosition, int commandId, bool checked) {
    owl::TMenu menu = GetMenu();
    if (!menu.IsOK()) return;
    owl::TMenu popup = menu.GetSubMenu(menuPosition);
    // MF_UNCHECKED is 0, so the plain MF_BYCOMMAND passed for a false state removes the tick.
    if (popup.IsOK()) popup.CheckMenuItem(static_cast<UINT>(commandId), MF_BYCOMMAND | (checked ? MF_CHECKED : 0));
}

// Compares the current tool's type with the item's. As one tool is current at a time, choosing
// another clears the former item's tick when its enabler next runs; with no tool at all the item
// is unticked.
void CZTBaseWnd::CheckToolItem(int menuPosition, int commandId, int toolType) {
    const auto tool = m_context->GetMusicTool();
    CheckMenuItem(menuPosition, commandId, tool && tool->GetType() == toolType);
}

// Flips the bar from what is on screen, not from the stored setting, and then stores the new state
// under the given key. A null bar changes neither.
void CZTBaseWnd::ToggleBar(owl::TWindow* bar, const zt::setting::BoolKey& key) {
    if (!bar) return;
    auto config = m_context->GetConfig();
    if (IsShown(*bar)) {
        bar->Show(SW_HIDE);
        config->SetBool(key.name, false);
    } else {
        bar->Show(SW_SHOWNOACTIVATE);
        // Showing without activation leaves the keyboard focus where it was, so the bar is raised
        // separately. The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE.
        bar->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        config->SetBool(key.name, true);
    }
    // Needed after hiding as well as after showing, so that the other children take up the freed
    // room or give it back.
    LayoutChildren();
}

void CZTBaseWnd::TogglePlayerWindow() {
    if (!m_playWindow) return;
    // The song the bar shows may change unseen while it is hidden.
    if (IsShown(*m_playWindow)) m_playWindow->MarkSongChanged();
    ToggleBar(m_playWindow.get(), zt::setting::kLayoutPlayerVisible);
}

void CZTBaseWnd::ToggleRulerWindow() {
    ToggleBar(m_rulerWindow.get(), zt::setting::kLayoutRulerVisible);
}

void CZTBaseWnd::ToggleToolBar() {
    ToggleBar(m_iconWindow.get(), zt::setting::kLayoutToolBarVisible);
}

// Each palette has a visibility setting of its own, its key made from kPaletteVisible and the
// layout name. Unlike ToggleBar this lays out no children. An unknown name returns before the
// setting is touched.
void CZTBaseWnd::TogglePalette(const std::string& layoutName) {
    owl::TWindow* palette = m_workWindow ? m_workWindow->FindPalette(layoutName) : nullptr;
    if (!palette) return;
    const std::string key = zt::setting::NameOf(zt::setting::kPaletteVisible, layoutName);
    auto config = m_context->GetConfig();
    if (IsShown(*palette)) {
        palette->Show(SW_HIDE);
        config->SetBool(key, false);
        return;
    }
    // Where it covers no other palette, unless the user put it somewhere.
    m_workWindow->ShowPalette(layoutName);
    config->SetBool(key, true);
}

void CZTBaseWnd::CmToggleNotePalette() {
    TogglePalette("NotePalette");
}
void CZTBaseWnd::CmToggleRestPalette() {
    TogglePalette("RestPalette");
}
void CZTBaseWnd::CmToggleKeySignaturePalette() {
    TogglePalette("KeySignaturePalette");
}
void CZTBaseWnd::ToggleClefPalette() {
    TogglePalette("ClefPalette");
}
void CZTBaseWnd::CmToggleMidiEventPalette() {
    TogglePalette("MidiEventPalette");
}
void CZTBaseWnd::CmToggleTimeSignaturePalette() {
    TogglePalette("TimeSignaturePalette");
}
void CZTBaseWnd::CmTogglePlayerPalette() {
    TogglePalette("PlayerPalette");
}
void CZTBaseWnd::CmToggleOrnamentPalette() {
    TogglePalette("OrnamentPalette");
}
void CZTBaseWnd::CmToggleDynamicPalette() {
    TogglePalette("DynamicPalette");
}
void CZTBaseWnd::CmToggleRegionPalette() {
    TogglePalette("RegionPalette");
}
void CZTBaseWnd::CmToggleSymbolPalette() {
    TogglePalette("SymbolPalette");
}
void CZTBaseWnd::CmToggleGuitarTabPalette() {
    TogglePalette("GuitarTabPalette");
}

// Setting the same palette again sends no notification. The member is changed before Notify, so a
// listener that asks for the current palette already gets the new one. Null means no palette is
// current and is announced as an empty text.
void CZTBaseWnd::SetCurrentPalette(owl::TWindow* palette) {
    if (palette == m_currentPalette) return;
    m_currentPalette = palette;
    m_notifier->Notify("ZTBaseWnd.CurrentPalette", palette ? palette->GetText() : std::string());
}

// The number in each of these handlers must agree with the toolType of its row in kToolCommands.
void CZTBaseWnd::CmPointerTool() {
    m_context->SetMusicTool(1);
}
void CZTBaseWnd::CmNoteTool() {
    m_context->SetMusicTool(2);
}
void CZTBaseWnd::CmTieTool() {
    m_context->SetMusicTool(4);
}
void CZTBaseWnd::CmSlurTool() {
    m_context->SetMusicTool(5);
}
void CZTBaseWnd::CmTupletTool() {
    m_context->SetMusicTool(6);
}
void CZTBaseWnd::CmBeamTool() {
    m_context->SetMusicTool(7);
}
void CZTBaseWnd::CmZoomIn() {
    m_context->SetMusicTool(8);
}
void CZTBaseWnd::CmLyricTool() {
    m_context->SetMusicTool(9);
}
void CZTBaseWnd::CmTextTool() {
    m_context->SetMusicTool(10);
}

void CZTBaseWnd::CmToggleTriplets() {
    m_context->SetUseTriplets(!m_context->GetUseTriplets());
    // The list is marked even without a page window. With one, the fonts are built next and
    // Invalidate comes last, so the repaint it asks for finds both ready.
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (!m_pageWindow) return;
    m_pageWindow->BuildMusicFonts();
    m_pageWindow->Invalidate(false);
}

void CZTBaseWnd::CmToggleSnap() {
    // The snap state is a number, and whatever is not 1 turns into 1: 1 gives 0, 0 gives 1, and 2
    // would give 1.
    m_context->SetSnap(m_context->GetSnap() == 1 ? 0 : 1);
}

void CZTBaseWnd::CmToggleDivisionsMatchNote() {
    m_context->SetDivisionsMatchNote(!m_context->GetDivisionsMatchNote());
}

void CZTBaseWnd::CmToggleShowHandles() {
    m_context->SetShowHandles(!m_context->GetShowHandles());
}

// Switching off always succeeds and also gives up the note player the tool holds. Switching on is
// refused, leaving the flag false, when there is no tool or the tool has no object under the
// cursor.
void CZTBaseWnd::CmTogglePlayNoteWhenDragging() {
    const auto tool = m_context->GetMusicTool();
    if (m_context->GetPlayNoteWhenDragging()) {
        m_context->SetPlayNoteWhenDragging(false);
        if (tool && tool->GetNotePlayer()) tool->ReleaseNotePlayer();
        return;
    }
    // Only a tool that holds an object to place can sound it while dragging.
    const auto object = tool ? tool->GetUserCursorObject() : nullptr;
    if (!object) return;
    m_context->SetPlayNoteWhenDragging(true);
    // A player is opened just for a note, and not if the tool already has one; for other objects
    // the flag alone is set. The tool cannot be null here, because a non-null object came from it.
    if (object->IsNote() && !tool->GetNotePlayer()) tool->SetNotePlayer(zt::play::NotePlayer::Open(*m_context));
}
