// The main window: construction, set-up, layout of the bars and the page, closing, and the
// routing of the song's change reports to the page display.
#include "app/ztwbase.h"
#include "core/logsource.h"
#include "core/settingkeys.h"
#include "platform/print/printer.h"

#include <algorithm>

#include <boost/log/trivial.hpp>

#include "app/contextstartup.h"
#include "app/statuswindow.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/idisplayupdater.h"
#include "core/imusictool.h"
#include "core/ipersistable.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/midifilter.h"
#include "core/resourceids.h"
#include "core/sharedtexts.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "display/rulerwindow.h"
#include "dlg/notationeditor.h"
#include "dlg/noteeditor.h"
#include "dlg/regioneditor.h"
#include "dlg/staveeditor.h"
#include "platform/dialogs/messagebox.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/dropinfo.h"
#include "platform/kit/resource.h"
#include "platform/kit/systemmetrics.h"
#include "play/playwindow.h"
#include "play/recordingstate.h"
#include "song/musicobjectimpl.h"
#include "tools/iconwindow.h"
#include "tools/workwindow.h"

namespace {

// Builds the frame around one context, which supplies the song, the settings and the notifier that
// the bars, editors and page work with. The constructor makes the objects, SetupWindow finishes
// the work that needs a real window, and closing stores the settings before the destructor takes
// things apart. Changes to the song travel from the notifier through a locked queue and one posted
// message to the display list, which refreshes single objects or is rebuilt whole. A busy flag
// shuts out commands and closing while a long operation runs.
constexpr int kStatusHeight = 24;
constexpr int kBarHeight = 28;
constexpr int kBarStep = 27;

const char* const kDeviceNotice =
    "MIDI devices have been configured to default values. If you are unable to record or play from Zentavo, "
    "you may need to choose the Configure Devices Option from the Play menu, and change settings. If you are "
    "still unable to Play or Record, use the Zentavo Diagnostic utility to identify devices on your system.";

// The frame's size at the first start: three quarters of the desktop wide, two thirds high.
owl::TRect FirstStartRect() {
    // The division comes first, so the result can fall a little short of the exact fraction: a
    // desktop of 1366 by 768 gives 341 * 3 = 1023 by 256 * 2 = 512.
    const owl::TRect desktop = owl::GetDesktopWindowRect();
    return owl::TRect(0, 0, (desktop.right / 4) * 3, (desktop.bottom / 3) * 2);
}

}  // namespace

CZTBaseWnd::CZTBaseWnd(const std::string& title, const std::string& configPath,
                       const std::filesystem::path& installationFolder)
    : owl::TFrameWindow(nullptr, title) {
    const owl::TRect first = FirstStartRect();
    Attr.X = first.left;
    Attr.Y = first.top;
    Attr.W = first.Width();
    Attr.H = first.Height();
    SetAcceleratorTable(zt::cmd::kMainAccelerators);

    // The context comes before the bars, the editors and the handlers, since CreateBars and
    // InstallEditors pass it on and the notifier is taken from it.
    m_context = zt::StartContext({configPath, installationFolder});
    m_notifier = m_context->GetNotifier();
    m_context->SetApplicationTitle(kProductName);
    m_context->SetSongFilePath({});
    // Kept as a fallback for StoreClosingSettings, which divides by this value and may find the
    // context's own at zero by then.
    m_lastTicksPerDivision = m_context->GetTicksPerDivision();

    CreateBars();
    InstallEditors();

    SetMessageHandler(zt::msg::kRefreshDisplayed, [this](WPARAM w, LPARAM l) { return WMRefreshDisplayed(w, l); });
    SetMessageHandler(zt::msg::kRemoveFromDisplay, [this](WPARAM w, LPARAM l) { return WMRemoveFromDisplay(w, l); });
    SetMessageHandler(zt::msg::kAddToDisplay, [this](WPARAM w, LPARAM l) { return WMAddToDisplay(w, l); });
    SetMessageHandler(zt::msg::kDisplayChanges, [this](WPARAM w, LPARAM l) { return WMDisplayChanges(w, l); });
    RegisterPlayerMessages();
    RegisterRecordingMessages();
    RegisterCommands();
}

CZTBaseWnd::~CZTBaseWnd() {
    // The subscribed handlers capture this, so they are cut off first; a report sent during the
    // teardown below would otherwise reach windows that are already gone.
    for (auto& connection : m_connections) connection.disconnect();
    if (m_context) {
        if (auto* undo = m_context->GetUndoManager()) undo->Enable(false);
        // The context holds bare pointers to editors that this window owns, so they are taken back
        // while both sides still exist.
        m_context->SetStaveEditor(nullptr);
        m_context->SetNoteEditor(nullptr);
        m_context->SetNotationEditor(nullptr);
    }
    // The windows go before the context they draw from; the context's end writes the settings.
    m_workWindow.reset();
    // The page window was borrowed from the work window, so the pointer is cleared as soon as its
    // owner is gone. GetDisplayList and the other users test it for null.
    m_pageWindow = nullptr;
    m_rulerWindow.reset();
    m_playWindow.reset();
    m_statusWindow.reset();
    m_iconWindow.reset();
    // Its buffers go back to the record input, and its song references go, before the context.
    m_recording.reset();
    if (m_context) {
        m_context->SetBarLayoutTable(nullptr);
        m_context->SetPageLayout(nullptr);
    }
    m_context.reset();
}

void CZTBaseWnd::CreateBars() {
    auto* context = m_context.get();
    m_iconWindow = std::make_unique<IconWindow>(this, context, m_notifier);
    m_statusWindow = std::make_unique<StatusWindow>(this, context, m_notifier);
    m_playWindow = std::make_unique<PlayWindow>(this, context, m_notifier);
    // The play window is given the address of a member of this frame, so it must not outlive the
    // frame; the destructor resets it explicitly.
    m_playWindow->SetStepRecordFlag(&m_stepRecord);
    m_rulerWindow = std::make_unique<RulerWindow>(this, context);
    m_context->SetRulerRepainter([](RulerWindow& ruler) { ruler.Invalidate(true); });
    m_workWindow = std::make_unique<WorkWindow>(this, context, m_notifier);
    m_pageWindow = m_workWindow->GetPageWindow();
}

// Ownership stays here and the context gets plain pointers. Replacing an editor later means
// setting the new pointer in the context before the old object is freed.
void CZTBaseWnd::InstallEditors() {
    m_staveEditor = std::make_unique<zt::dlg::StaveEditor>(*m_context);
    m_noteEditor = std::make_unique<zt::dlg::NoteEditor>(*m_context);
    m_notationEditor = std::make_unique<zt::dlg::NotationEditor>(*m_context);
    m_context->SetStaveEditor(m_staveEditor.get());
    m_context->SetNoteEditor(m_noteEditor.get());
    m_context->SetNotationEditor(m_notationEditor.get());
}

// Runs when the frame's window exists. The base class goes first, the saved palettes and position
// follow, and the notifier is subscribed before the prototype song is opened, so the reports of
// that opening already reach the caption and the display queue.
void CZTBaseWnd::SetupWindow() {
    owl::TFrameWindow::SetupWindow();
    m_context->SetMainWindowHandle(this);
    auto config = m_context->GetConfig();
    const bool fullMenu = zt::setting::Get(*config, zt::setting::kPlayerMenuType) == 1;
    // Only the full menu ships; without the other the accelerators still reach every command.
    if (!AssignMenu(std::string(fullMenu ? zt::cmd::kMainMenuName : "ZTW_NOEDIT_MENU"))) SetMenu(owl::TMenu::None());
    m_workWindow->RestorePaletteLayout();
    RestoreSavedLocation();
    DragAcceptFiles(true);
    BuildRecentFilesMenu();
    ConfigureMidiDevicesOnce();
    m_context->GetSong()->StartOperationWithoutUndo();
    SubscribeToNotifier();
    auto* undo = m_context->GetUndoManager();
    // Undo is off while the prototype song is opened, so that the user cannot undo back past the
    // starting song.
    undo->Enable(false);
    OpenPrototypeSong();
    undo->Enable(true);
    // Uses the no-activate form so that showing a bar does not take the activation. The bars get
    // their visibility before LayoutChildren runs, because it leaves no room for hidden ones.
    const auto shown = [&config](const zt::setting::BoolKey& key) {
        return zt::setting::Get(*config, key) ? SW_SHOWNOACTIVATE : SW_HIDE;
    };
    m_iconWindow->Show(shown(zt::setting::kLayoutToolBarVisible));
    m_playWindow->Show(shown(zt::setting::kLayoutPlayerVisible));
    m_rulerWindow->Show(shown(zt::setting::kLayoutRulerVisible));
    LayoutChildren();
    m_pageWindow->Show(SW_SHOWNOACTIVATE);
}

// Reads back the number written by StoreClosingSettings: 2 opens the frame maximised, while 1
// (normal) and 3 (minimised) both open it at normal size, so a frame closed as an icon does not
// come back as one.
int CZTBaseWnd::GetStartShowCommand() const {
    constexpr int kClosedMaximised = 2;
    return zt::setting::Get(*m_context->GetConfig(), zt::setting::kModesMainWindow) == kClosedMaximised ? SW_SHOWMAXIMIZED
                                                                                                      : SW_SHOW;
}

void CZTBaseWnd::RestoreSavedLocation() {
    auto config = m_context->GetConfig();
    if (!zt::setting::Get(*config, zt::setting::kPreferencesUseSavedLocation)) return;
    // A missing entry reads as an empty rectangle, which the width test below rejects.
    const owl::TRect saved = config->GetRect(zt::setting::kLayoutMain.name, owl::TRect(0, 0, 0, 0));
    const owl::TRect current = GetWindowRect();
    const owl::TRect desktop = owl::GetDesktopWindowRect();
    // Takes the overlap of the saved and the current rectangle. With a current frame of (0, 0,
    // 1440, 720) and a saved one of (100, 50, 1600, 900) the result is (100, 50, 1440, 720), or
    // 1340 by 670.
    owl::TRect placed(std::max(saved.left, current.left), std::max(saved.top, current.top),
                      std::min(saved.right, current.right), std::min(saved.bottom, current.bottom));
    const bool onScreen = saved.left < desktop.right && saved.right > desktop.left && saved.top < desktop.bottom &&
                          saved.bottom > desktop.top;
    // A layout that is missing, or off every screen, keeps the first-start size: an empty
    // window could not be found again.
    if (!onScreen || placed.Width() <= 0 || placed.Height() <= 0) return;
    SetWindowPos(HWND_TOP, placed.left, placed.top, placed.Width(), placed.Height(),
                 SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// The setting works as a one-time request: it is cleared at the end, after the defaults are set
// and the notice has been answered, so later starts return at the first test.
void CZTBaseWnd::ConfigureMidiDevicesOnce() {
    auto config = m_context->GetConfig();
    if (!zt::setting::Get(*config, zt::setting::kConfigureMidiDevices)) return;
    m_context->SetDefaultMidiOutDevices();
    m_context->SetDefaultMidiInDevice();
    ::MessageBox(nullptr, kDeviceNotice, owl::LoadString(zt::ids::kProductNameString), MB_ICONINFORMATION);
    config->SetBool(zt::setting::kConfigureMidiDevices.name, false);
}

// Every connection is kept in m_connections because the destructor disconnects them from there; a
// handler that captures this must be added to the same list.
void CZTBaseWnd::SubscribeToNotifier() {
    m_connections.push_back(
        m_notifier->ConnectAction([this](zt::ActionType action, std::shared_ptr<const zt::IPersistable> object) {
            RouteModelChange(action, object);
        }));
    for (const char* name : {"File.Load", "File.New", "File.Save", "StartNewOperation"})
        m_connections.push_back(m_notifier->Subscribe(name, true, [this](const std::string&) { UpdateCaption(); }));
    // An operation opened and taken back unused leaves the song as changed as it was before.
    m_connections.push_back(
        m_notifier->Subscribe("OperationTakenBack", false, [this](const std::string&) { UpdateCaption(); }));
    m_connections.push_back(m_notifier->Subscribe("Context.TicksPerDivision", false, [this](const std::string&) {
        // Zero or negative values are skipped, so the member keeps the last usable one for the
        // division in StoreClosingSettings.
        if (m_context->GetTicksPerDivision() > 0) m_lastTicksPerDivision = m_context->GetTicksPerDivision();
    }));
}

// Stacks the visible bars from the top, pins the status bar to the bottom and gives the page what
// is left. It is called again on every size change and whenever the frame is shown, so it works
// from the current client area and keeps no state.
void CZTBaseWnd::LayoutChildren() {
    if (!IsCreated()) return;
    const owl::TRect client = GetClientRect();
    const UINT flags = SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE;
    int y = 0;
    // Each bar goes at (-1, y), client width + 2 by 28 pixels, and moves y on by 27, so that
    // its side borders lie outside the client area and each overlaps the one above by a pixel.
    for (owl::TWindow* bar :
         {static_cast<owl::TWindow*>(m_iconWindow.get()), static_cast<owl::TWindow*>(m_playWindow.get()),
          static_cast<owl::TWindow*>(m_rulerWindow.get())}) {
        if (!bar || !bar->IsCreated() || !bar->IsWindowVisible()) continue;
        bar->SetWindowPos(HWND_TOP, -1, y, client.Width() + 2, kBarHeight, flags);
        y += kBarStep;
    }
    // With three visible bars y ends at 81, so a client height of 700 leaves 700 - 81 - 24 = 595
    // for the page. The lower limit of 0 keeps a very small frame from asking for a negative
    // height.
    const int pageHeight = std::max(0, client.Height() - y - kStatusHeight);
    if (m_workWindow) m_workWindow->SetWindowPos(HWND_TOP, 0, y, client.Width(), pageHeight, flags);
    // The page is placed at (0, 0) because its position is relative to the work window, which
    // already stands at y.
    if (m_pageWindow) m_pageWindow->SetWindowPos(HWND_TOP, 0, 0, client.Width(), pageHeight, flags);
    if (m_statusWindow)
        m_statusWindow->SetWindowPos(HWND_TOP, -1, client.Height() - kStatusHeight, client.Width() + 2, kStatusHeight,
                                     flags);
}

void CZTBaseWnd::EvSize(UINT sizeType, const owl::TSize& size) {
    owl::TFrameWindow::EvSize(sizeType, size);
    LayoutChildren();
}

void CZTBaseWnd::EvShowWindow(bool show, UINT status) {
    owl::TFrameWindow::EvShowWindow(show, status);
    if (show) LayoutChildren();
}

// The frame passes the keyboard on to the page, so that keys reach the music after the frame is
// activated.
void CZTBaseWnd::EvSetFocus(owl::TWindow*) {
    if (m_pageWindow && m_pageWindow->IsCreated()) m_pageWindow->SetFocus();
}

// Tidies up after the tool when the pointer is over a window other than the page. It returns false
// on every path, so the normal cursor handling still takes place.
bool CZTBaseWnd::EvSetCursor(owl::TWindow* cursorWindow, UINT, UINT) {
    const auto tool = m_context->GetMusicTool();
    if (!tool || !m_pageWindow || cursorWindow == m_pageWindow) return false;
    // The page may have taken the cursor away already as the mouse left it.
    if (tool->IsActive()) {
        owl::TClientDC dc(*m_pageWindow);
        // The page's coordinate system must be set on the device context before the tool erases,
        // or the erasing would land in the wrong place.
        m_pageWindow->SetWorld(dc);
        tool->EraseUserCursor(dc);
    }
    if (tool->GetNotePlayer()) tool->ReleaseNotePlayer();
    return false;
}

void CZTBaseWnd::EvDropFiles(owl::TDropInfo dropInfo) {
    std::vector<std::string> paths;
    for (UINT i = 0; i < dropInfo.DragQueryFileCount(); ++i) {
        // The extra character is room for the terminating null. A name of 8 characters gets a
        // buffer of 9, and DragQueryFile returns 8, so the resize drops the null again.
        std::string path(dropInfo.DragQueryFileNameLen(i) + 1, '\0');
        path.resize(dropInfo.DragQueryFile(i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(path);
    }
    // DragFinish frees the drop data, so the names are copied out before it is called.
    dropInfo.DragFinish();
    // One song at a time: the first file dropped is opened.
    if (!paths.empty()) OpenSongFile(paths.front(), MidiFilterKind::Default);
}

bool CZTBaseWnd::EvCommand(int id, int notifyCode) {
    // Reports the command as handled without running it. Messages are still pumped during an Auto
    // Layout run, so a posted command or an accelerator can arrive here in the middle of it.
    if (m_busy) return true;
    return owl::TFrameWindow::EvCommand(id, notifyCode);
}

bool CZTBaseWnd::EvCommandEnable(owl::TCommandEnabler& enabler) {
    if (!m_busy) return owl::TFrameWindow::EvCommandEnable(enabler);
    enabler.Enable(false);
    return true;
}

void CZTBaseWnd::StoreClosingSettings() {
    auto config = m_context->GetConfig();
    // The last positive value stands in when the context has none. If neither is positive the
    // setting is left as it was, which also avoids a division by zero. A crotchet of 480 with 120
    // ticks stores 4.
    const int ticks = m_context->GetTicksPerDivision() > 0 ? m_context->GetTicksPerDivision() : m_lastTicksPerDivision;
    if (ticks > 0) config->SetInt(zt::setting::kLimitsDivisionGap.name, m_context->GetCrotchetDuration() / ticks);
    config->SetInt(zt::setting::kModesMainWindow.name, IsIconic() ? 3 : IsZoomed() ? 2 : 1);
    // The rectangle is stored for a normal frame only; the bounds of a maximised or minimised one
    // would replace the size to return to.
    if (!IsIconic() && !IsZoomed()) config->SetRect(zt::setting::kLayoutMain.name, GetWindowRect());
    config->SetBool(zt::setting::kModesSnap.name, m_context->GetSnap() == 1);
    m_workWindow->SavePaletteLayout();
    m_context->SaveColors();
    m_context->SaveMidiFilters();
}

bool CZTBaseWnd::CanClose() {
    // Closing would take the song away from the Auto Layout worker.
    if (m_busy) return false;
    // Stored before the question, so a cancelled close has already updated the settings in memory;
    // SaveSettingsNow is called further down only if the close goes ahead.
    StoreClosingSettings();
    bool result = true;
    if (m_context->GetUndoManager()->IsInGroup() && AskSaveChanges() == SaveAnswer::Cancel) result = false;
    // Also when the close is cancelled: the song does not play on behind a kept window.
    StopPlayerForClose();
    // Written while the window stands, so that the user sees a warning when they cannot be.
    if (result) m_context->SaveSettingsNow();
    return result;
}

// Called by the application's termination handler when the process is asked to end. The settings
// are saved before CloseWindow, while the window and the context still exist.
void CZTBaseWnd::EndSession() {
    if (!IsCreated()) return;
    StoreClosingSettings();
    m_context->SaveSettingsNow();
    CloseWindow();
}

bool CZTBaseWnd::IsPlaying() const {
    return m_context->IsPlayBusy();
}

// A plain flag, not a counter: with two overlapping users, the first to finish would free the
// window for both. CmAutoLayout sets it through a scope object, so it is cleared however the run
// ends.
void CZTBaseWnd::SetBusy(bool busy) {
    m_busy = busy;
    EnableWindow(!busy);
    // Disabling took the keyboard away from the page.
    if (!busy && m_pageWindow && m_pageWindow->IsCreated()) m_pageWindow->SetFocus();
}

void CZTBaseWnd::CeNotBusy(owl::TCommandEnabler& enabler) {
    enabler.Enable(!IsPlaying() && !m_busy);
}

DisplayList* CZTBaseWnd::GetDisplayList() const {
    return m_pageWindow ? m_pageWindow->GetDisplayList() : nullptr;
}

// Filters the song's reports before they are queued. While updates are suppressed they are
// dropped, not kept, so whoever suppresses them must have the display list rebuilt afterwards, as
// CmAutoLayout does.
void CZTBaseWnd::RouteModelChange(zt::ActionType action, const std::shared_ptr<const zt::IPersistable>& object) {
    if (m_suppressDisplayUpdates) return;
    // No object: many changed at once; id 0 in the queue rebuilds the page.
    if (!object) {
        QueueDisplayChange(zt::ActionType::Changed, 0);
        return;
    }
    const int id = object->GetId();
    // In the queue an id of 0 means the whole page, so an object without an id must not get
    // through or it would force a full rebuild.
    if (id == 0) return;
    const int kind = static_cast<int>(action);
    if (kind < 0 || kind > 2) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwbase.cpp") << " unknown actiontype " << kind;
        return;
    }
    if (!dynamic_cast<const MusicObjectImpl*>(object.get())) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwbase.cpp") << " unable to cast MusicObjectImpl";
        return;
    }
    if (action == zt::ActionType::Changed)
        BOOST_LOG_TRIVIAL(info) << zt::LogAt("ztwbase.cpp") << " sending object id " << id << " to be refreshed";
    QueueDisplayChange(action, id);
}

// Only the change that finds the queue empty posts a message, so a burst of reports costs one:
// three changes queued before the message loop runs arrive as one message and a list of three.
void CZTBaseWnd::QueueDisplayChange(zt::ActionType action, int id) {
    bool first = false;
    {
        const std::lock_guard lock(m_displayChangesMutex);
        first = m_displayChanges.empty();
        m_displayChanges.push_back({action, id});
    }
    // Posted, so the display is updated later from the window's own message loop and not inside
    // the code that is changing the song. The lock has been released by then.
    if (first) PostMessage(zt::msg::kDisplayChanges, 0, 0);
}

LRESULT CZTBaseWnd::WMDisplayChanges(WPARAM, LPARAM) {
    std::vector<DisplayChange> changes;
    {
        const std::lock_guard lock(m_displayChangesMutex);
        // Swapping empties the shared queue and keeps the lock short. A change reported during the
        // work below finds the queue empty and posts a new message, so it is not lost.
        changes.swap(m_displayChanges);
    }
    if (changes.empty()) return 0;
    const bool wholeSong =
        std::any_of(changes.begin(), changes.end(), [](const auto& change) { return change.id == 0; });
    // A batch of exactly kMaxSingleDisplayChanges is still handled one by one; one more switches
    // to the rebuild. A single id of 0 does so whatever the size.
    if (wholeSong || changes.size() > zt::kMaxSingleDisplayChanges) {
        // One rebuild of the page shows them all, where one by one each would look its object
        // up and repaint.
        if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
        if (m_pageWindow) m_pageWindow->Invalidate(false);
        return 0;
    }
    // SendMessage returns after the handler has run, so the changes are applied in the order they
    // were reported. An object added and then removed must not be handled the other way round.
    for (const auto& [action, id] : changes) {
        switch (action) {
        case zt::ActionType::Added:
            SendMessage(zt::msg::kAddToDisplay, 0, id);
            break;
        case zt::ActionType::Removed:
            SendMessage(zt::msg::kRemoveFromDisplay, 0, id);
            break;
        case zt::ActionType::Changed:
            SendMessage(zt::msg::kRefreshDisplayed, 0, id);
            break;
        }
    }
    return 0;
}

// This handler and the two below take the object's id in LPARAM and do nothing but log when there
// is no page window or it has no display list.
LRESULT CZTBaseWnd::WMRefreshDisplayed(WPARAM, LPARAM id) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("ztwbase.cpp") << " WMRefreshDisplayed id " << id;
    if (auto* list = GetDisplayList()) list->RefreshObject(static_cast<int>(id));
    return 0;
}

LRESULT CZTBaseWnd::WMRemoveFromDisplay(WPARAM, LPARAM id) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("ztwbase.cpp") << " WMRemoveFromDisplay id " << id;
    if (auto* list = GetDisplayList()) list->ClearObjectFromDisplay(static_cast<int>(id));
    return 0;
}

LRESULT CZTBaseWnd::WMAddToDisplay(WPARAM, LPARAM id) {
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("ztwbase.cpp") << " WMAddToDisplay id " << id;
    if (auto* list = GetDisplayList()) list->AddObjectToDisplay(static_cast<int>(id));
    return 0;
}
