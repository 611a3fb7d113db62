#include "dlg/ornamentdlg.h"

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/notationeditor.h"
#include "dlg/objectcombos.h"
#include "dlg/transferhelpers.h"
#include "notation/ornament.h"
#include "notation/symbol.h"
#include "song/stavelist.h"
#include "song/tracklist.h"

namespace zt::dlg {

void OrnamentDlg::SetupWindow() {
    TTransferDialog::SetupWindow();
    SetCaption(m_caption);
}

bool OrnamentDlg::CanClose() {
    return m_xOffset.IsValid(true) && TTransferDialog::CanClose();
}

void OrnamentDlg::DoTransferData(const owl::TTransferInfo& info, OrnamentArgs& args) {
    owl::TransferComboBoxData(info, kStaveId, args.staves);
    owl::TransferComboBoxData(info, kTrackId, args.tracks);
    TransferLengthEdit(info, m_xOffset, args.xOffset);
    owl::TransferStaticData(info, kUnitsId, args.units);
    m_xOffset.SetValidator(std::make_shared<DoubleRangeValidator>(-100.0, 100.0));
}

namespace {

// The dialog on an object of a stave and a track; on OK the operation, the stave, the track
// and the offset (rounded by the setter), and the change notice.
bool EditPlacedObject(IContext& context, MusicObjectImpl& object, const std::string& caption,
                      const std::string& operation) {
    const auto song = context.GetSong();
    if (!song || IsSongPlaying(context)) return false;
    const double units = context.GetUnitsFactor();
    OrnamentArgs args{StaveNames(*song, object.GetStave()), TrackNames(*song, object.GetTrack()),
                      object.GetXOffset() / units, context.GetUnitsName()};
    if (OrnamentDlg(context.GetMainWindowHandle(), args, caption).Execute() != IDOK) return false;
    song->StartNewOperation(operation);
    object.SetStave(song->GetStaveList() ? song->GetStaveList()->FindStaveByName(args.staves.GetSelString()) : nullptr);
    object.SetTrack(song->GetTrackList() ? song->GetTrackList()->FindTrackByName(args.tracks.GetSelString()) : nullptr);
    object.SetHorizontalOffset(args.xOffset * units);
    if (auto* notifier = context.GetNotifier()) {
        notifier->FireAction(ActionType::Changed, std::static_pointer_cast<const IPersistable>(object.GetSelf()));
    }
    return true;
}

}  // namespace

bool EditOrnament(IContext& context, const std::shared_ptr<Ornament>& ornament) {
    if (!ornament) return false;
    const char* caption = Ornament::IsEditedAsRest(ornament->GetGlyph()) ? "Edit Rest" : "Edit Ornament";
    return EditPlacedObject(context, *ornament, caption, LoadResString(ids::kEditOrnamentString));
}

bool EditSymbol(IContext& context, const std::shared_ptr<Symbol>& symbol) {
    return symbol && EditPlacedObject(context, *symbol, "Edit Symbol", "Edit Symbol");
}

}  // namespace zt::dlg
