/*
 * Edits one guitar tab: EditGuitarTab fills a record from the tab, the song and the context, runs
 * TabDlg on it and, on OK, starts a new operation, writes the values back and rebuilds the page.
 * The font travels as a pointer to a local copy, so ChooseFont can change it at once while the
 * context gets it only after OK.
 */
#include "dlg/tabdlg.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/notationeditcommands.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "notation/notationdrawing.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace zt::dlg {

namespace {

// The definitions' names in ascending byte order, the chord's own selected.
owl::TComboBoxData ChordNames(const IContext& context, const std::string& current) {
    std::vector<std::string> names;
    for (const auto& definition : context.GetGuitarTabDefinitions()) {
        if (definition) names.push_back(definition->GetName());
    }
    std::sort(names.begin(), names.end());
    owl::TComboBoxData chords;
    // If no definition bears the current name, no entry is marked as selected.
    for (const auto& name : names) chords.AddString(name, name == current);
    return chords;
}

}  // namespace

TabDlg::TabDlg(owl::TWindow* parent, TabArgs& args) : TTransferDialog(parent, kResourceId, args) {
    SetCommandHandler(kFontId, [this] { ChooseFont(); });
}

void TabDlg::DoTransferData(const owl::TTransferInfo& info, TabArgs& args) {
    owl::TransferComboBoxData(info, kTrackId, args.tracks);
    owl::TransferComboBoxData(info, kChordId, args.chords);
    owl::TransferEditData(info, m_beat, args.beat);
    TransferIntEdit(info, m_position, args.position);
    owl::TransferCheckBoxData(info, kShowNameId, args.showName);
    owl::TransferCheckBoxData(info, kShowMatrixId, args.showMatrix);
}

void TabDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    // The limits apply to the position relative to the reference step, equally far up and down.
    m_position.SetValidator(MakeNamedRangeValidator("Position", -kFarthestStaveStep, kFarthestStaveStep));
}

bool TabDlg::CanClose() {
    // The checks run from left to right, and a failure skips the later ones.
    return TTransferDialog::CanClose() && CheckBeatEdit(this, m_beat) && m_position.IsValid(true);
}

void TabDlg::ChooseFont() {
    // The record may carry no font; the button then does nothing.
    if (LOGFONTA* font = GetTransferBuffer().font) ChooseTextFont(this, *font);
}

bool EditGuitarTab(IContext& context, const std::shared_ptr<GuitarTab>& tab) {
    const auto song = context.GetSong();
    if (!tab || !song || IsSongPlaying(context)) return false;
    LOGFONTA font = context.GetGuitarTabFont();
    // The position is shown relative to kReferenceStep, so a tone equal to it appears as 0.
    TabArgs args{TrackNames(*song, tab->GetTrack()),
                 ChordNames(context, tab->GetName()),
                 BeatText(*song, tab->GetTick()),
                 tab->GetTone() - GuitarTab::kReferenceStep,
                 tab->IsShowName(),
                 tab->IsShowMatrix(),
                 &font};
    if (TabDlg(context.GetMainWindowHandle(), args).Execute() != IDOK) return false;
    // Read before the operation starts, so an unusable beat leaves neither a change nor an empty
    // operation.
    const auto tick = TickOfBeatText(*song, args.beat);
    if (!tick) return false;
    song->StartNewOperation(LoadResString(ids::kEditTabString));
    // With no chord selected the tab keeps its name.
    if (args.chords.GetSelIndex() >= 0) tab->SetName(args.chords.GetSelString());
    tab->SetTick(*tick);
    // Adds back the reference step that was subtracted when the record was filled.
    tab->SetTone(static_cast<std::int16_t>(args.position + GuitarTab::kReferenceStep));
    // The font belongs to the context, not to this tab.
    context.SetGuitarTabFont(font);
    if (const auto* tracks = song->GetTrackList()) {
        // A track name that is not found leaves the tab on its present track.
        if (auto track = tracks->FindTrackByName(args.tracks.GetSelString())) tab->SetTrack(track);
    }
    tab->SetShowName(args.showName);
    tab->SetShowMatrix(args.showMatrix);
    // Comes last, so that the page is rebuilt from the final values.
    notation::RebuildPage(&context);
    return true;
}

}  // namespace zt::dlg
