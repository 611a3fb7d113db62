/*
 * Edits a note's accidental through a local record: EditAccidental fills it from the note, the
 * dialog changes only the record, and OK writes it back. The same units factor converts the offset
 * both ways, so the record is in the user's unit and the note in page units.
 */
#include "dlg/accidentdlg.h"

#include "core/icontext.h"
#include "core/inotifier.h"
#include "core/isong.h"
#include "core/resourcestrings.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/notationeditor.h"
#include "dlg/noteeditor.h"
#include "dlg/transferhelpers.h"
#include "notes/note.h"

namespace zt::dlg {

void AccidentDlg::DoTransferData(const owl::TTransferInfo& info, AccidentArgs& args) {
    TransferLengthEdit(info, m_offset, args.offset);
    owl::TransferCheckBoxData(info, kShowId, args.showAccidental);
    owl::TransferStaticData(info, kUnitsId, args.units);
    // Made anew at every transfer: typing is filtered from the moment the dialog opens.
    m_offset.SetValidator(std::make_shared<DoubleRangeValidator>(-m_limit, m_limit));
}

bool AccidentDlg::CanClose() {
    // The validator is first set by a data transfer; before that there is no range to test.
    if (m_offset.GetValidator() == nullptr) return true;
    if (!m_offset.IsValid(true)) return false;
    return TTransferDialog::CanClose();
}

bool EditAccidental(IContext& context, const std::shared_ptr<Note>& note) {
    const auto song = context.GetSong();
    if (!note || !song || IsSongPlaying(context)) return false;
    const double units = context.GetUnitsFactor();
    // With a units factor of 10, a stored offset of 25 is shown as 2.5.
    AccidentArgs args{note->GetAccidentalOffset() / units, note->GetShowAccidental(), context.GetUnitsName()};
    AccidentDlg dialog(context.GetMainWindowHandle(), args, SidewaysOffsetLimit(AccidentDlg::kLimit, units));
    if (dialog.Execute() != IDOK) return false;
    // Opened before the first setter, so that both changes belong to this operation.
    song->StartNewOperation(LoadResString(ids::kEditAccidentalString));
    note->SetAccidentalOffset(WholeUnitsCut(args.offset, units));
    note->SetShowAccidental(args.showAccidental);
    if (auto* notifier = context.GetNotifier()) {
        notifier->FireAction(ActionType::Changed, std::static_pointer_cast<const IPersistable>(note));
    }
    return true;
}

}  // namespace zt::dlg
