// The Auto Layout command: the options dialog, then the layout engine on the selection as one
// undo operation. The engine runs on a worker while this thread waits in one-second slices
// and handles the queued messages between them, so the window stays drawn and the progress
// dialog shows each step's text.
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include <boost/log/trivial.hpp>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/displaysettings.h"
#include "core/iconfig.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/notelengths.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/autolayoutdlg.h"
#include "dlg/editmodescope.h"
#include "dlg/processdlg.h"
#include "platform/kit/application.h"
#include "platform/kit/waitcursor.h"
#include "platform/kit/windefs.h"
#include "song/tracklist.h"
#include "tools/autolayout.h"

namespace {

constexpr auto kWaitSlice = std::chrono::seconds(1);

// Clears the pointer and takes the window down however the run ends.
class ProgressDialogScope {
public:
    ProgressDialogScope(owl::TWindow* parent, zt::dlg::ProcessDlg*& pointer)
        : m_dialog(std::make_unique<zt::dlg::ProcessDlg>(parent)), m_pointer(pointer) {
        m_pointer = m_dialog.get();
        m_dialog->Create();
        m_dialog->Show(SW_SHOW);
    }
    ~ProgressDialogScope() {
        m_pointer = nullptr;
        if (m_dialog->IsCreated()) m_dialog->Destroy();
    }
    ProgressDialogScope(const ProgressDialogScope&) = delete;
    ProgressDialogScope& operator=(const ProgressDialogScope&) = delete;

    zt::dlg::ProcessDlg& Dialog() { return *m_dialog; }

private:
    std::unique_ptr<zt::dlg::ProcessDlg> m_dialog;
    zt::dlg::ProcessDlg*& m_pointer;
};

// Sets a flag of the frame for the scope.
class FrameFlagScope {
public:
    explicit FrameFlagScope(std::function<void(bool)> set) : m_set(std::move(set)) { m_set(true); }
    ~FrameFlagScope() { m_set(false); }
    FrameFlagScope(const FrameFlagScope&) = delete;
    FrameFlagScope& operator=(const FrameFlagScope&) = delete;

private:
    std::function<void(bool)> m_set;
};

}  // namespace

void CZTBaseWnd::RegisterAutoLayoutCommands(const std::function<void(int, std::function<void()>)>& command) {
    command(zt::cmd::kAutoLayout, [this] { CmAutoLayout(); });
}

void CZTBaseWnd::CmAutoLayout() {
    // Busy also covers a command reaching here again through the messages handled during a run.
    if (IsPlaying() || IsBusy()) return;
    zt::Context& context = *m_context;
    const auto song = context.GetSong();
    const auto settings = context.GetConfig();
    const DurationNameTable* names = context.GetDurationNames();
    if (!song || !settings || !names) return;

    zt::dlg::AutoLayoutArgs args;
    args.Load(*settings);
    for (const auto& entry : names->GetEntries())
        args.resolutionList.AddString(entry.name, entry.name == args.Resolution);
    if (zt::dlg::AutoLayoutDlg(this, args).Execute() != IDOK) return;
    args.Resolution = args.resolutionList.GetSelIndex() >= 0 ? args.resolutionList.GetSelString() : std::string();
    args.Save(*settings);
    // The engine only works on the selection: without one there is nothing to change, and an
    // empty operation would still count as an unsaved change and an undo step.
    if (song->GetSelectionCount() == 0) return;

    const FrameFlagScope busy([this](bool on) { SetBusy(on); });
    const zt::dlg::EditModeScope editMode(context, 2);
    const owl::TWaitCursor waitCursor;
    song->StartNewOperation("Auto Layout");
    {
        ProgressDialogScope progress(this, m_progressDialog);
        progress.Dialog().SetProgressText("Initialising...");
        // Drawn before the first wait: the dialog with its text, and the page where the
        // options dialog stood, instead of that dialog's picture for a second.
        if (auto* app = owl::TApplication::Current()) app->PumpWaitingMessages();
        const FrameFlagScope longOperation([this](bool on) { SetSuppressDisplayUpdates(on); });
        // The page keeps its last picture: painting would read the objects the worker
        // changes. (Being busy keeps every click and key from the page.)
        const FrameFlagScope pageHeld([this](bool on) {
            if (m_pageWindow) m_pageWindow->SetRedraw(!on);
        });

        const bool allowDoubleDots = DisplaySettingsOf(&context).AllowDoubleDottedNotes != 0;
        auto engine = zt::CreateAutoLayout(song, context.GetCrotchetDuration(), *names, &args, allowDoubleDots,
                                           zt::MakeSongRestCreator(context));
        engine->ConnectProgress(
            [poster = progress.Dialog().GetTextPoster()](const std::string& text) { poster(text); });
        // A voice the run gives a stave of its own comes as a track: the track palette hears
        // of it here, on this thread, once the run is over.
        std::optional<TrackList::ChangeHold> trackListHold;
        if (auto* tracks = song->GetTrackList()) trackListHold.emplace(*tracks);
        auto run = std::async(std::launch::async, [engine] { return engine->Run(); });
        for (;;) {
            const bool finished = run.wait_for(kWaitSlice) == std::future_status::ready;
            if (auto* app = owl::TApplication::Current()) app->PumpWaitingMessages();
            if (finished) break;
        }
        try {
            run.get();
        } catch (const std::exception& error) {
            BOOST_LOG_TRIVIAL(error) << zt::LogAt("ztwautolayout.cpp") << " " << error.what();
        }
    }
    if (auto* list = GetDisplayList()) list->SetNeedsRebuild(true);
    if (m_pageWindow) m_pageWindow->Invalidate(true);
}
