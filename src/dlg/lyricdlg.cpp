/*
 * Edits a lyric through a dialog and applies the result either to that lyric alone or to its whole
 * line, meaning the lyrics that share its stave and tone. EditLyric fills the record in the user's
 * units, runs the dialog, and converts back after OK. The font travels outside the record, as a
 * local copy that the dialog changes by reference. Each changed lyric is announced to the notifier
 * once its setters have run.
 */
#include "dlg/lyricdlg.h"

#include <cmath>
#include <vector>

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "notation/lyric.h"
#include "song/notelist.h"
#include "song/stavelist.h"
#include "song/tracklist.h"

namespace zt::dlg {

// The context and font are held by reference and must outlive the dialog. The font button writes
// straight into the caller's LOGFONTA, so Cancel has no effect only because the caller then drops
// that copy.
LyricDlg::LyricDlg(owl::TWindow* parent, LyricArgs& args, IContext& context, LOGFONTA& font)
    : TTransferDialog(parent, kResourceId, args), m_context(context), m_font(font) {
    SetCommandHandler(kFontId, [this] { ChooseTextFont(this, m_font); });
}

void LyricDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    if (auto* units = GetControl(kUnitsId)) units->SetText(m_context.GetUnitsName());
    // The limits are in the user's units, the ones named beside the field, not in logical units.
    auto xOffset = std::make_shared<DoubleRangeValidator>(-500.0, 500.0);
    xOffset->SetErrorString("X Offset must be between values -500 and 500.");
    m_xOffset.SetValidator(xOffset);
    m_yPosition.SetValidator(MakeNamedRangeValidator("Y Position", -kFarthestStaveStep, kFarthestStaveStep));
}

bool LyricDlg::CanClose() {
    // Stops at the first field that fails, so the later checks do not run after it.
    return m_yPosition.IsValid(true) && m_xOffset.IsValid(true) && TTransferDialog::CanClose();
}

void LyricDlg::DoTransferData(const owl::TTransferInfo& info, LyricArgs& args) {
    owl::TransferComboBoxData(info, kStaveId, args.staves);
    owl::TransferComboBoxData(info, kTrackId, args.tracks);
    owl::TransferEditData(info, kTextId, args.text);
    TransferIntEdit(info, m_yPosition, args.yPosition);
    TransferLengthEdit(info, m_xOffset, args.xOffset);
    owl::TransferCheckBoxData(info, kApplyToLineId, args.applyToEntireLine);
    owl::TransferRadioButtonData(info, kLeftId, args.alignment);
}

namespace {

// The lyrics of the note list on that very stave and step, in list order.
std::vector<std::shared_ptr<Lyric>> LyricsOfLine(const ISong& song, const std::shared_ptr<Stave>& stave, int tone) {
    std::vector<std::shared_ptr<Lyric>> line;
    if (!song.GetNoteList()) return line;
    for (const auto& [key, entry] : *song.GetNoteList()) {
        // The note list holds other kinds of entry too; the cast gives null for those and they are
        // passed over.
        auto lyric = std::dynamic_pointer_cast<Lyric>(entry);
        if (lyric && lyric->GetStave() == stave && lyric->GetTone() == tone) line.push_back(lyric);
    }
    return line;
}

void Announce(IContext& context, const std::shared_ptr<Lyric>& lyric) {
    if (auto* notifier = context.GetNotifier()) {
        notifier->FireAction(ActionType::Changed, std::static_pointer_cast<const IPersistable>(lyric));
    }
}

}  // namespace

bool EditLyric(IContext& context, const std::shared_ptr<Lyric>& lyric) {
    const auto song = context.GetSong();
    if (!lyric || !song || IsSongPlaying(context)) return false;
    const double units = context.GetUnitsFactor();
    // The dialog shows the tone relative to 35: a tone of 40 appears as 5 and is turned back to 40
    // after OK. The offset is likewise divided by the units factor here and multiplied by it
    // later.
    LyricArgs args{StaveNames(*song, lyric->GetStave()),
                   TrackNames(*song, lyric->GetTrack()),
                   lyric->GetText(),
                   lyric->GetTone() - 35,
                   lyric->GetXOffset() / units,
                   false,
                   AlignmentToIndex(lyric->GetAlignment())};
    LOGFONTA font = lyric->GetFont().GetLogFont();
    if (LyricDlg(context.GetMainWindowHandle(), args, context, font).Execute() != IDOK) return false;
    // Reached only after OK, so Cancel starts no operation; it precedes the first setter so that
    // the changes belong to it.
    song->StartNewOperation(LoadResString(ids::kEditLyricString));
    const auto stave =
        song->GetStaveList() ? song->GetStaveList()->FindStaveByName(args.staves.GetSelString()) : nullptr;
    const auto track =
        song->GetTrackList() ? song->GetTrackList()->FindTrackByName(args.tracks.GetSelString()) : nullptr;
    const auto tone = static_cast<std::int16_t>(args.yPosition + 35);
    const int alignment = IndexToAlignment(args.alignment);
    const SharedFont chosen(font);
    if (!args.applyToEntireLine) {
        lyric->SetStave(stave);
        lyric->SetTrack(track);
        lyric->SetText(args.text);
        lyric->SetTone(tone);
        lyric->SetAlignment(alignment);
        lyric->SetHorizontalOffset(WholeUnitsCut(args.xOffset, units));
        lyric->SetFont(chosen);
        Announce(context, lyric);
        return true;
    }
    // The whole line takes the placing, alignment and font; only the edited lyric takes the
    // typed text, the others keep their words.
    for (const auto& each : LyricsOfLine(*song, lyric->GetStave(), lyric->GetTone())) {
        each->SetStave(stave);
        each->SetTrack(track);
        if (each == lyric) each->SetText(args.text);
        each->SetTone(tone);
        each->SetAlignment(alignment);
        each->SetHorizontalOffset(args.xOffset * units);
        each->SetFont(chosen);
        Announce(context, each);
    }
    return true;
}

}  // namespace zt::dlg
