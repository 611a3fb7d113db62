// The main window's command table: every command's handler and enabler. A menu item whose
// command has no handler in this program yet stays in the menu, greyed.
#include <set>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "display/pagewindow.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/menu.h"
#include "platform/kit/resource.h"

namespace {

// Commands that stay available while the song plays are the ones without this rule.
constexpr int kNotBusyCommands[] = {
    24331, 116, 24332, 120, 121, 122, 123, 124, 125, 126, 127, 427, 463, 462, 518, 110, 310, 311, 312,
    313, 316, 317, 318, 347, 24323, 24326, 24322, 24324, 213, 216, 424, 460, 352, 353, 354, 324, 356,
    330, 331, 332, 319, 320, 220, 221};

}  // namespace

void CZTBaseWnd::RegisterCommands() {
    using namespace zt::cmd;
    std::set<int> handled;
    const auto command = [&](int id, std::function<void()> handler) {
        SetCommandHandler(id, std::move(handler));
        handled.insert(id);
    };
    command(kFileNew, [this] { CmFileNew(); });
    command(kFileOpen, [this] { CmFileOpen(); });
    command(kFileOpenSpecial, [this] { CmFileOpenSpecial(); });
    command(kFileMerge, [this] { CmFileMerge(); });
    command(kFileSave, [this] { CmFileSave(); });
    command(kFileSaveAs, [this] { CmFileSaveAs(); });
    command(kFileSaveAsSpecial, [this] { CmFileSaveAsSpecial(); });
    for (int n = 1; n <= kRecentFileCommands; ++n) command(kRecentFileFirst + n - 1, [this, n] { OpenRecentFile(n); });
    command(kViewHelp, [this] { CmViewHelp(); });
    command(kWhatsNew, [this] { CmWhatsNew(); });
    // Hide and Show Selected do nothing by design.
    command(kHideSelected, [] {});
    command(kShowSelected, [] {});
    command(kZoomOut, [this] {
        if (m_pageWindow) m_pageWindow->ZoomOut(4);
    });
    command(kZoomPageWidth, [this] {
        if (m_pageWindow) m_pageWindow->ZoomPageWidth();
    });
    command(kZoomPage, [this] {
        if (m_pageWindow) m_pageWindow->ZoomPage();
    });
    command(kPageUp, [this] {
        if (m_pageWindow && m_pageWindow->PgUp()) m_pageWindow->Invalidate(true);
    });
    command(kPageDown, [this] {
        if (m_pageWindow && m_pageWindow->PgDn()) m_pageWindow->Invalidate(true);
    });
    handled.insert(kExit);  // the frame closes itself, asking CanClose first

    for (int id : kNotBusyCommands) SetCommandEnabler(id, [this](owl::TCommandEnabler& e) { CeNotBusy(e); });

    // The rest of the menu: commands whose handlers are still to come are shown greyed.
    if (const owl::TMenuTemplate* menu = owl::FindMenuTemplate(kMainMenuName)) {
        for (const owl::TMenuItemTemplate& item : menu->items) {
            if (item.id == 0 || handled.count(item.id) != 0) continue;
            SetCommandEnabler(item.id, [](owl::TCommandEnabler& e) { e.Enable(false); });
        }
    }
}
