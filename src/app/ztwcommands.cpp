// The main window's command table: every command's handler and enabler. A menu item whose
// command has no handler in this program yet stays in the menu, greyed. Also the Player
// menu's commands and the messages that the play window's callbacks post from the timer thread.
#include <boost/log/trivial.hpp>

#include <chrono>
#include <set>
#include <thread>

#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/flagscope.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/resourceids.h"
#include "core/sharedtexts.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/qrbbitbutton.h"
#include "platform/dialogs/messagebox.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/application.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/menu.h"
#include "platform/kit/resource.h"
#include "platform/kit/waitcursor.h"
#include "platform/kit/windefs.h"
#include "play/playwindow.h"
#include "song/globallist.h"
#include "song/playrangemarkers.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

// Commands that stay available while the song plays are the ones without this rule.
// The recent files and the spare ids follow the same rule.
constexpr int kNotBusyCommands[] = {zt::cmd::kFileNew,           zt::cmd::kFileOpenSpecial,
                                    zt::cmd::kFileOpen,          zt::cmd::kMidiDevices,
                                    zt::cmd::kResetDevices,      zt::cmd::kShowDirectories,
                                    zt::cmd::kFileMerge,         zt::cmd::kQuantise,
                                    zt::cmd::kTranspose,         zt::cmd::kReservedSongOperation,
                                    zt::cmd::kReplicate,         zt::cmd::kShift,
                                    zt::cmd::kCompressExpand,    zt::cmd::kTranslatePatches,
                                    zt::cmd::kEditCopy,          zt::cmd::kEditClear,
                                    zt::cmd::kEditCut,           zt::cmd::kEditPaste,
                                    zt::cmd::kPasteSpecial,      zt::cmd::kEditSelectedNotes,
                                    zt::cmd::kAddStave,          zt::cmd::kAddTrack,
                                    zt::cmd::kMergeCurrentTrack, zt::cmd::kDeleteCurrentTrack,
                                    zt::cmd::kStepRecord,        zt::cmd::kAutoLayout,
                                    zt::cmd::kPlayCurrentTrack,  zt::cmd::kPlayCurrentStave,
                                    zt::cmd::kPlaySelection,     zt::cmd::kInsertRegion,
                                    zt::cmd::kDeleteRegion};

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
    command(kHelpAbout, [this] { CmHelpAbout(); });
    command(kZoomOut, [this] {
        if (m_pageWindow) m_pageWindow->ZoomOut(4);
    });
    command(kZoomPageWidth, [this] {
        if (m_pageWindow) m_pageWindow->ZoomPageWidth();
    });
    command(kZoomPage, [this] {
        if (m_pageWindow) m_pageWindow->ZoomPage();
    });
    handled.insert(kExit);  // the frame closes itself, asking CanClose first

    const auto notBusy = [this](int id) { SetCommandEnabler(id, [this](owl::TCommandEnabler& e) { CeNotBusy(e); }); };
    for (int id : kNotBusyCommands) notBusy(id);
    for (int n = 0; n < kRecentFileCommands; ++n) notBusy(kRecentFileFirst + n);
    for (int id : kSpareNotBusyCommands) notBusy(id);
    RegisterPlayerCommands(command);
    RegisterViewCommands(command);
    RegisterNavCommands(command);
    RegisterStaveCommands(command);
    RegisterAutoLayoutCommands(command);
    RegisterToolPropertyCommands(command);
    RegisterSettingsCommands(command);
    RegisterPreferencesCommands(command);
    RegisterOperationCommands(command);
    RegisterClipboardCommands(command);
    RegisterEditCommands(command);
    RegisterPrintCommands(command);
    RegisterSelectLayoutCommands(command);

    // The rest of the menu: commands whose handlers are still to come (Hide Selected and Show
    // Selected among them) are shown greyed, so that none is chosen and silently does nothing.
    if (const owl::TMenuTemplate* menu = owl::FindMenuTemplate(kMainMenuName)) {
        for (const owl::TMenuItemTemplate& item : menu->items) {
            if (item.id == 0 || handled.count(item.id) != 0) continue;
            SetCommandEnabler(item.id, [](owl::TCommandEnabler& e) { e.Enable(false); });
        }
    }
    // Undo and Redo show their state whoever handles them.
    RegisterUndoStateEnablers();
}

namespace {

// The player's side. The pitch argument that puts the page's marker on the stave's middle line.
constexpr std::int16_t kMarkerPitch = 35;
// How long closing waits for a player that does not end; it ends within a timer period.
constexpr auto kStopWait = std::chrono::seconds(5);

}  // namespace

void CZTBaseWnd::RegisterPlayerCommands(const std::function<void(int, std::function<void()>)>& command) {
    using namespace zt::cmd;
    command(kPlay, [this] { CmPlay(); });
    command(kPlayCurrentTrack, [this] { CmPlayCurrentTrack(); });
    command(kPlayCurrentStave, [this] { CmPlayCurrentStave(); });
    command(kPlaySelection, [this] { CmPlaySelection(); });
    command(kRecord, [this] { CmRecord(); });
    command(kStepRecord, [this] { CmStepRecord(); });
    command(kPause, [this] { CmPause(); });
    command(kRewind, [this] { CmRewind(); });
    command(kAutoRewind, [this] { CmAutoRewind(); });
    command(kAutoRepeat, [this] { CmAutoRepeat(); });
    command(kResetDevices, [this] { CmResetDevices(); });
    SetCommandEnabler(kPlay, [this](owl::TCommandEnabler& e) { CePlay(e); });
    SetCommandEnabler(kPause, [this](owl::TCommandEnabler& e) { CePause(e); });
    SetCommandEnabler(kRecord, [this](owl::TCommandEnabler& e) { CeRecord(e); });
    SetCommandEnabler(kAutoRewind, [this](owl::TCommandEnabler& e) {
        e.SetCheck(m_context->GetAppSettings()->autoRewind ? BF_CHECKED : BF_UNCHECKED);
    });
    SetCommandEnabler(kAutoRepeat, [this](owl::TCommandEnabler& e) {
        e.SetCheck(m_context->GetAppSettings()->autoRepeat ? BF_CHECKED : BF_UNCHECKED);
    });
}

void CZTBaseWnd::RegisterPlayerMessages() {
    using namespace zt::msg;
    SetMessageHandler(kShowPlayPosition, [this](WPARAM w, LPARAM l) { return WMPlayPosition(w, l); });
    SetMessageHandler(kPlayerTick, [this](WPARAM w, LPARAM l) { return WMPlayerTick(w, l); });
    SetMessageHandler(kPlayerFinished, [this](WPARAM w, LPARAM l) { return WMPlayerFinished(w, l); });
    SetMessageHandler(kStopPlayer, [this](WPARAM w, LPARAM l) { return WMStopPlayer(w, l); });
    SetMessageHandler(kStartMidiIn, [this](WPARAM w, LPARAM l) { return WMStartMidiIn(w, l); });
    SetMessageHandler(kStopMidiIn, [this](WPARAM w, LPARAM l) { return WMStopMidiIn(w, l); });
}

bool CZTBaseWnd::PreparePlay() {
    m_stepRecord = false;
    if (!m_playWindow) return false;
    if (const auto song = m_context->GetSong()) song->GetGlobalList()->ApplyPlayRangeMarkers();
    return true;
}

// Each of the play group starts, or stops when the play window is busy, so the same command
// toggles.
void CZTBaseWnd::CmPlay() {
    if (PreparePlay()) m_playWindow->CmPlay();
}

void CZTBaseWnd::CmPlayCurrentTrack() {
    if (PreparePlay()) m_playWindow->PlayCurrentTrack();
}

void CZTBaseWnd::CmPlayCurrentStave() {
    if (PreparePlay()) m_playWindow->PlayCurrentStave();
}

void CZTBaseWnd::CmPlaySelection() {
    if (PreparePlay()) m_playWindow->PlaySelection();
}

void CZTBaseWnd::CmRecord() {
    if (PreparePlay()) m_playWindow->CmRecord();
}

void CZTBaseWnd::CmStepRecord() {
    if (!m_playWindow) return;
    m_stepRecord = true;
    m_playWindow->CmStepRecord();
}

void CZTBaseWnd::CmPause() {
    if (m_playWindow) m_playWindow->Pause();
}

void CZTBaseWnd::CmRewind() {
    if (m_playWindow) m_playWindow->Rewind();
}

void CZTBaseWnd::CmAutoRewind() {
    ToggleAutoSwitch(m_context->GetAppSettings()->autoRewind, zt::cmd::kAutoRewind);
}

void CZTBaseWnd::CmAutoRepeat() {
    ToggleAutoSwitch(m_context->GetAppSettings()->autoRepeat, zt::cmd::kAutoRepeat);
}

void CZTBaseWnd::ToggleAutoSwitch(bool& member, int commandId) {
    if (!m_playWindow) return;
    member = !member;
    owl::TMenu player = GetMenu().GetSubMenu(zt::cmd::kPlayerMenuPosition);
    player.CheckMenuItem(static_cast<UINT>(commandId), MF_BYCOMMAND | (member ? MF_CHECKED : MF_UNCHECKED));
}

void CZTBaseWnd::CmResetDevices() {
    if (!m_playWindow) return;
    owl::TWaitCursor wait;
    m_playWindow->ResetDevices();
}

void CZTBaseWnd::CePlay(owl::TCommandEnabler& enabler) {
    if (!m_playWindow || m_playWindow->IsRecording()) {
        enabler.Enable(false);
        return;
    }
    enabler.Enable(true);
    enabler.SetText(m_playWindow->IsPlaying() ? kStopMenuText : kPlayMenuText);
}

void CZTBaseWnd::CePause(owl::TCommandEnabler& enabler) {
    const bool playing = m_playWindow && m_playWindow->IsPlaying();
    // Named also while greyed: a text left from a paused run would offer to resume nothing.
    enabler.SetText(playing && m_playWindow->IsPaused() ? kResumeMenuText : kPauseMenuText);
    enabler.Enable(playing);
}

void CZTBaseWnd::CeRecord(owl::TCommandEnabler& enabler) {
    enabler.Enable(m_playWindow && !m_playWindow->IsPlaying() && !m_playWindow->IsRecording());
}

LRESULT CZTBaseWnd::WMPlayPosition(WPARAM, LPARAM tick) {
    // A nested message loop (a marker that scrolls the page) may deliver the next position
    // while this one is still being shown: that one is dropped.
    static bool busy = false;
    if (busy) return 0;
    busy = true;
    struct Reset {
        ~Reset() { busy = false; }
    } reset;
    const auto song = m_context->GetSong();
    PlayRangeMarkers* range = song ? song->GetPlayRangeMarkers() : nullptr;
    if (!range || range->GetCurrentPosition() == static_cast<int>(tick)) return 0;
    range->SetCurrentPosition(static_cast<int>(tick));
    if (!m_context->GetAppSettings()->showPlayPosition || !m_playWindow) return 0;
    if (!m_playWindow->IsPlaying() && !m_playWindow->IsRecording()) return 0;
    if (!m_pageWindow || !m_pageWindow->IsCreated()) return 0;
    const auto stave = song->GetStaveList()->GetCurrentStave();
    owl::TClientDC dc(*m_pageWindow);
    m_pageWindow->SetWorld(dc);
    m_pageWindow->SetMarkerPos(dc, static_cast<int>(tick), kMarkerPitch, stave ? stave->GetNumber() : 0, true);
    m_pageWindow->ShowMarker(dc);
    return 0;
}

LRESULT CZTBaseWnd::WMPlayerTick(WPARAM, LPARAM) {
    if (m_playWindow) m_playWindow->UpdatePlayPosition();
    return 0;
}

LRESULT CZTBaseWnd::WMPlayerFinished(WPARAM run, LPARAM) {
    // The end of an earlier pass can arrive after a new one started: it must not end that one.
    if (!m_playWindow || !m_playWindow->IsCurrentRun(static_cast<unsigned>(run))) return 0;
    m_playWindow->Stop();
    const AppSettings& settings = *m_context->GetAppSettings();
    if (settings.autoRepeat)
        m_playWindow->PlaySong(-1, -1);
    else if (settings.autoRewind)
        m_playWindow->Rewind();
    return 0;
}

LRESULT CZTBaseWnd::WMStopPlayer(WPARAM, LPARAM) {
    if (m_playWindow) m_playWindow->Stop();
    return 0;
}

LRESULT CZTBaseWnd::WMStartMidiIn(WPARAM, LPARAM) {
    if (!m_playWindow || m_playWindow->StartMidiIn() != MMSYSERR_NOERROR) return 0;
    if (auto* button = m_playWindow->GetButton(PlayWindow::kRecordButtonId)) button->SetPressed();
    return 0;
}

LRESULT CZTBaseWnd::WMStopMidiIn(WPARAM, LPARAM) {
    if (!m_playWindow) return 0;
    m_playWindow->StopMidiIn();
    if (auto* button = m_playWindow->GetButton(PlayWindow::kRecordButtonId)) {
        button->state = zt::QRBBitButton::kUp;
        button->Invalidate(false);
    }
    return 0;
}

void CZTBaseWnd::StopPlayerForClose() {
    if (!m_playWindow) return;
    m_playWindow->Stop();
    // The player's last notices are handled before its devices go.
    const auto end = std::chrono::steady_clock::now() + kStopWait;
    while ((m_playWindow->IsPlaying() || m_playWindow->IsRecording() || m_playWindow->IsTimerRunning()) &&
           std::chrono::steady_clock::now() < end) {
        if (auto* app = owl::TApplication::Current()) app->PumpWaitingMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (auto* app = owl::TApplication::Current()) app->PumpWaitingMessages();
    m_playWindow->CloseRecordDevices();
}

void CZTBaseWnd::CommandStarting(int, int) {
    CommandUndoMark mark;
    if (const auto song = m_context ? m_context->GetSong() : nullptr) mark = {song, song->SetUndoMark()};
    m_commandMarks.push_back(std::move(mark));
}

void CZTBaseWnd::CommandEnded(int, int) {
    if (!m_commandMarks.empty()) m_commandMarks.pop_back();
}

void CZTBaseWnd::CommandFailed(int id, int notifyCode, const std::string& what) {
    BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwcommands.cpp") << " command " << id << " (code " << notifyCode
                             << ") failed: " << (what.empty() ? "an unknown exception" : what);
    if (!m_commandMarks.empty()) RestoreBeforeCommand(m_commandMarks.back());
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(false);
    ::MessageBox(this,
                 "The command could not be completed" + (what.empty() ? std::string() : ": " + what) +
                     ". The song is as it was before the command.",
                 owl::LoadString(zt::ids::kProductNameString), MB_OK | MB_ICONERROR);
}

// A command that failed half-way may have recorded changes, into operations of its own or
// into the one that was open, or left its undo group open: exactly what it recorded is undone.
void CZTBaseWnd::RestoreBeforeCommand(const CommandUndoMark& mark) {
    const auto song = mark.song.lock();
    if (!song || song != m_context->GetSong()) return;
    const zt::FlagScope suppress(m_suppressDisplayUpdates);
    song->RevertToUndoMark(mark.undo);
}
