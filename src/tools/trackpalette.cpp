/*
 * Shows the song's tracks in a list and turns clicks into actions on one of them. No track is kept
 * between clicks: the selected name is looked up in the current song each time, so a track that
 * has gone is simply not found. Changes to tracks are left to the main frame, and the track list
 * event refills the list.
 */
#include "tools/trackpalette.h"

#include "core/commandids.h"
#include "core/icontext.h"
#include "core/isong.h"
#include "platform/kit/windefs.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "tools/stavetrackframe.h"

namespace {

constexpr int kUpperRowY = 118;
constexpr int kLowerRowY = 144;

}  // namespace

TrackPalette::TrackPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : NameListPalette(parent, "Tracks", context, notifier, kListId, true) {
    AddPushButton(kNewId, 0, kUpperRowY, "New");
    AddPushButton(kMergeId, 90, kUpperRowY, "Merge");
    AddPushButton(kEditId, 0, kLowerRowY, "Edit");
    AddPushButton(kDeleteId, 90, kLowerRowY, "Delete");
    // The buttons that act on a chosen entry; New needs none and is left out.
    m_entryButtons = {kMergeId, kEditId, kDeleteId};
    SetCommandHandler(kNewId, [this] { PostToFrame(zt::cmd::kPaletteAddTrack); });
    // Here and in the two handlers below, a click without a frame or without a matching track does
    // nothing.
    SetCommandHandler(kDeleteId, [this] {
        const auto track = SelectedTrack();
        if (auto* frame = GetStaveTrackFrame(); frame && track) frame->DeleteTrack(track);
    });
    SetCommandHandler(kEditId, [this] {
        const auto track = SelectedTrack();
        if (auto* frame = GetStaveTrackFrame(); frame && track) frame->EditTrack(track);
    });
    SetCommandHandler(kMergeId, [this] {
        const auto track = SelectedTrack();
        if (auto* frame = GetStaveTrackFrame(); frame && track) frame->MergeTrack(track);
    });
    SetNotifyHandler(kListId, LBN_SELCHANGE, [this] { SelectionChanged(); });
    SetNotifyHandler(kListId, LBN_DBLCLK, [this] { DoubleClicked(); });
    if (m_notifier) m_refill = m_notifier->ConnectEvent(zt::TrackListChanged, [this] { FillList(); });
}

TrackPalette::~TrackPalette() {
    // The refill handler captures this, so it is cut before the list and the base class are
    // destroyed.
    m_refill.disconnect();
}

void TrackPalette::SetupWindow() {
    NameListPalette::SetupWindow();
    // The list box needs its window before it can take entries, so the base class sets up first.
    FillList();
}

std::string TrackPalette::EntryOf(const Track& track) {
    return EntryText(track.GetName(),
                     {{'E', track.IsEditable()}, {'V', track.IsVisible()}, {'P', track.IsPrintable()}});
}

void TrackPalette::FillList() {
    owl::TListBox& list = GetList();
    list.ClearList();
    const auto song = m_context ? m_context->GetSong() : nullptr;
    if (!song) return;
    for (const auto& track : *song->GetTrackList()) list.AddString(EntryOf(*track));
    // Clearing the list dropped the selection, so the palette's state is brought into line with
    // it.
    ShowWhetherChosen();
}

void TrackPalette::ResetButtons() {
    // Index -1 selects nothing. A selection set by the program sends no LBN_SELCHANGE, hence the
    // direct call that follows.
    GetList().SetSelIndex(-1);
    ShowWhetherChosen();
}

void TrackPalette::OnClose() {
    if (auto* frame = GetStaveTrackFrame()) frame->ToggleTrackPalette();
    Palette::OnClose();
}

std::shared_ptr<Track> TrackPalette::SelectedTrack() const {
    const auto song = m_context ? m_context->GetSong() : nullptr;
    return song ? song->GetTrackList()->FindTrackByName(SelectedName()) : nullptr;
}

void TrackPalette::SelectionChanged() {
    ShowWhetherChosen();
    if (const auto song = m_context ? m_context->GetSong() : nullptr)
        song->GetTrackList()->SetCurrentTrackByName(SelectedName());
    FocusPage();
}

void TrackPalette::DoubleClicked() {
    // Does the same as the Edit button.
    if (const auto track = SelectedTrack()) {
        if (auto* frame = GetStaveTrackFrame()) frame->EditTrack(track);
    }
    FocusPage();
}
