/*
 * Moves the bar and beat counts between two integer edits and the caller's record.
 */
#include "dlg/shiftdlg.h"

#include "dlg/transferhelpers.h"

namespace zt::dlg {

void ShiftDlg::DoTransferData(const owl::TTransferInfo& info, ShiftArgs& args) {
    TransferIntEdit(info, kBarsId, args.bars);
    TransferIntEdit(info, kBeatsId, args.beats);
}

}  // namespace zt::dlg
