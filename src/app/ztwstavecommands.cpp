// The main window's stave, track and region commands: adding, deleting and merging staves and
// tracks, Insert and Delete Region, Go To, and the Staves and Tracks palette toggles.
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/ztwbase.h"
#include "core/addstaveargs.h"
#include "core/cleftype.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/displaysettings.h"
#include "core/editselectedargs.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/resourceids.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/rulerlist.h"
#include "dlg/choosetrackdlg.h"
#include "dlg/deletedlg.h"
#include "dlg/editmodescope.h"
#include "dlg/gotodlg.h"
#include "dlg/insertdlg.h"
#include "dlg/regioneditor.h"
#include "dlg/staveeditor.h"
#include "dlg/trackeditor.h"
#include "platform/kit/resource.h"
#include "platform/kit/waitcursor.h"
#include "song/globallist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

constexpr int kNewTrackVolume = 64;
// Every new stave joins and brackets to the one above it.
constexpr int kNewStaveBraceType = 1;

bool MergeAllowsDoubleDots(const zt::Context& context) {
    const auto* display = context.GetDisplaySettings();
    return display == nullptr || display->AllowDoubleDottedNotes != 0;
}

// A page or bar number: digits only, not all zeros.
bool IsGotoNumber(const std::string& text) {
    if (text.empty()) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return text.find_first_not_of('0') != std::string::npos;
}

// Deletes the stave or track with every object on it, as one bulk change of the selection.
void DeleteWithItsObjects(zt::Context& context, ISong& song, const zt::ISelectList::Entry& owner,
                          const std::function<void()>& selectObjects) {
    zt::ISelectList& selection = *song.GetSelectList();
    selection.Clear();
    // Kept selected even if it was selected before.
    selection.Add(owner, true);
    selectObjects();
    const zt::dlg::EditModeScope mode(context, 2);
    selection.DeleteObjects();
}

}  // namespace

void CZTBaseWnd::RegisterStaveCommands(const std::function<void(int, std::function<void()>)>& command) {
    namespace cmd = zt::cmd;
    m_regionEditor = std::make_unique<zt::dlg::RegionEditor>(*m_context);
    command(cmd::kAddStave, [this] { CmAddStave(); });
    for (int id = cmd::kAddStaveOfKindFirst; id <= cmd::kAddStaveOfKindLast; ++id)
        command(id, [this, id] { CmAddStaveOfKind(id - cmd::kAddStaveOfKindFirst); });
    command(cmd::kAddTrack, [this] { CmAddTrack(); });
    command(cmd::kPaletteAddTrack, [this] { CmAddTrack(); });
    command(cmd::kMergeCurrentTrack, [this] { CmMergeCurrentTrack(); });
    command(cmd::kDeleteCurrentTrack, [this] { CmDeleteCurrentTrack(); });
    command(cmd::kInsertRegion, [this] { CmInsertRegion(); });
    command(cmd::kDeleteRegion, [this] { CmDeleteRegion(); });
    command(cmd::kGoto, [this] { CmGoto(); });
    SetMessageHandler(zt::msg::kDeleteCurrentStave, [this](WPARAM w, LPARAM l) { return WMDeleteCurrentStave(w, l); });
}

void CZTBaseWnd::CmToggleStavePalette() {
    TogglePalette("StavePalette");
}
void CZTBaseWnd::ToggleTrackPalette() {
    TogglePalette("TrackPalette");
}

void CZTBaseWnd::CmAddStave() {
    CmAddStaveOfKind(0);
}

void CZTBaseWnd::CmAddStaveOfKind(int kind) {
    if (IsPlaying()) return;
    const auto song = m_context->GetSong();
    if (!song) return;
    if (!zt::IsClefCode(kind)) kind = zt::ClefCode(zt::kLastClefType);
    song->StartNewOperation(owl::LoadString(zt::ids::kAddStaveString));
    // The new stave is placed on the page's lines, which need a first page.
    const RulerList* layout = m_context->GetPageLayout();
    if (layout && layout->GetCount() == 0 && m_pageWindow && m_pageWindow->IsCreated()) {
        if (auto* table = m_context->GetBarLayoutTable()) table->LayoutPages(1);
    }
    StaveList& staves = *song->GetStaveList();
    const zt::data::AddStaveArgs* last = m_context->GetAddStaveArgs();
    Stave::Layout shape;
    shape.staveType = kind;
    shape.spaceAbove = last ? last->spaceAbove : 0;
    shape.spaceBelow = last ? last->spaceBelow : 0;
    shape.joinToLast = true;
    shape.braceToLast = true;
    shape.braceType = kNewStaveBraceType;
    int number = 0;
    for (const auto& each : staves) number = std::max(number, each->GetNumber() + 1);
    auto stave = MakeStave(zt::ModelServices{m_context.get(), song, m_notifier, m_context->GetUndoManager()}, shape,
                           staves.MakeUniqueStaveName(), number);
    // Recorded in the open operation unless it is already part of it.
    stave->AddToSongList(0);
    RedrawPage();
    m_notifier->FireEvent(zt::StaveListChanged);
}

void CZTBaseWnd::CmAddTrack() {
    if (IsPlaying()) return;
    const auto song = m_context->GetSong();
    if (!song) return;
    song->StartNewOperation(owl::LoadString(zt::ids::kAddTrackString));
    TrackList& tracks = *song->GetTrackList();
    auto track =
        MakeTrack(zt::ModelServices{m_context.get(), {}, m_notifier, m_context->GetUndoManager()},
                  tracks.MakeUniqueTrackName(""), 0, 0, "", 0, 0, kNewTrackVolume, 0, TrackFlags(1, true, true, true));
    tracks.AddTrack(track);
    // A new track has no objects: the page stays as it is.
    m_notifier->FireEvent(zt::TrackListChanged);
}

void CZTBaseWnd::CmMergeCurrentTrack() {
    const auto song = m_context->GetSong();
    if (!song) return;
    MergeTrack(song->GetTrackList()->GetCurrentTrack());
    m_notifier->FireEvent(zt::TrackListChanged);
}

void CZTBaseWnd::CmDeleteCurrentTrack() {
    const auto song = m_context->GetSong();
    if (!song) return;
    DeleteTrack(song->GetTrackList()->GetCurrentTrack());
    m_notifier->FireEvent(zt::TrackListChanged);
}

LRESULT CZTBaseWnd::WMDeleteCurrentStave(WPARAM, LPARAM) {
    const auto song = m_context->GetSong();
    if (!song) return 0;
    DeleteStave(song->GetStaveList()->GetCurrentStave());
    m_notifier->FireEvent(zt::StaveListChanged);
    return 0;
}

bool CZTBaseWnd::EditStave(const std::shared_ptr<Stave>& stave) {
    return zt::dlg::EditStave(*m_context, stave);
}

bool CZTBaseWnd::EditTrack(const std::shared_ptr<Track>& track) {
    return zt::dlg::EditTrack(*m_context, track);
}

void CZTBaseWnd::DeleteStave(const std::shared_ptr<Stave>& stave) {
    const auto song = m_context->GetSong();
    if (IsPlaying() || !song || !stave) return;
    owl::TWaitCursor wait;
    song->StartNewOperation(owl::LoadString(zt::ids::kDeleteStaveString));
    StaveList& staves = *song->GetStaveList();
    if (staves.GetCurrentStave() == stave) {
        // The first shown stave of the page's current line.
        const auto first = staves.GetNextStaveOnLine(nullptr);
        staves.SetCurrentStave(first == stave ? staves.GetNextStaveOnLine(stave) : first);
    }
    DeleteWithItsObjects(*m_context, *song, stave, [&] { song->SelectObjectsOnStave(stave); });
    m_notifier->FireEvent(zt::TrackListChanged);
    RedrawPage();
}

void CZTBaseWnd::DeleteTrack(const std::shared_ptr<Track>& track) {
    const auto song = m_context->GetSong();
    if (IsPlaying() || !song || !track) return;
    owl::TWaitCursor wait;
    song->StartNewOperation(owl::LoadString(zt::ids::kDeleteTrackString));
    DeleteWithItsObjects(*m_context, *song, track, [&] { track->SelectAllObjects(); });
    m_notifier->FireEvent(zt::TrackListChanged);
    RedrawPage();
}

bool CZTBaseWnd::MergeTrack(const std::shared_ptr<Track>& track) {
    const auto song = m_context->GetSong();
    // While the song plays the source track could not be deleted afterwards: nothing starts.
    if (IsPlaying() || !song || !track || !track->IsEditable()) return false;
    TrackList& tracks = *song->GetTrackList();
    zt::dlg::ChooseTrackArgs choice;
    for (const auto& each : tracks) choice.AddString(each->GetName(), each == tracks.GetTracks().front());
    if (zt::dlg::ChooseTrackDlg(this, choice).Execute() != IDOK) return false;
    // Merging a track into itself would only delete it with everything on it.
    const auto target = tracks.FindTrackByName(choice.GetSelString());
    if (!target || target == track) return false;
    zt::dlg::EditSelectedArgs edit;
    edit.trackName = target->GetName();
    zt::ISelectList& selection = *song->GetSelectList();
    selection.Clear();
    track->SelectAllObjects();
    {
        const zt::dlg::EditModeScope mode(*m_context, 2);
        song->EditSelected(edit, MergeAllowsDoubleDots(*m_context));
    }
    // Anything the edit could not move keeps the track, so that deleting it loses nothing.
    selection.Clear();
    track->SelectAllObjects();
    const bool emptied = selection.empty();
    selection.Clear();
    if (emptied) {
        DeleteTrack(track);
    } else {
        m_notifier->FireEvent(zt::TrackListChanged);
        RedrawPage();
    }
    return false;
}

void CZTBaseWnd::CmInsertRegion() {
    zt::dlg::InsertArgs args;
    if (zt::dlg::InsertDlg(this, args).Execute() != IDOK) return;
    m_regionEditor->InsertRegion(args, this);
}

void CZTBaseWnd::CmDeleteRegion() {
    zt::dlg::DeleteArgs args;
    if (zt::dlg::DeleteDlg(this, args).Execute() != IDOK) return;
    m_regionEditor->DeleteRegion(args, this);
}

void CZTBaseWnd::CmGoto() {
    zt::dlg::GotoArgs args{"p1", true};
    if (zt::dlg::GotoDlg(this, args).Execute() != IDOK) return;
    if (!IsGotoNumber(args.target) || !m_pageWindow) return;
    int number = 0;
    try {
        number = std::stoi(args.target);
    } catch (const std::out_of_range&) {
        return;  // beyond any page or bar
    }
    int page = number;
    if (!args.page) {
        auto* table = m_context->GetBarLayoutTable();
        const auto song = m_context->GetSong();
        if (!table || !song) return;
        // Bars are shown counted from 1.
        const int tick = song->GetGlobalList()->BarToTime(number - 1, m_context->GetCrotchetDuration());
        page = table->FindPage(tick);
        if (page < 1) return;
    }
    auto* table = m_context->GetBarLayoutTable();
    if (!table) return;
    // Past the song's end no further than Next Page goes; the scroll position stays.
    ShowPageNumber(std::min(page, std::max(table->GetMaxPages(), LastSongPage())));
}
