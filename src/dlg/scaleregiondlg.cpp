/*
 * Carries factor, check box, extent and beat between record and dialog, and tests the beat on
 * closing.
 */
#include "dlg/scaleregiondlg.h"

#include "dlg/notationeditcommands.h"
#include "dlg/transferhelpers.h"

namespace zt::dlg {

void ScaleRegionDlg::DoTransferData(const owl::TTransferInfo& info, ScaleRegionArgs& args) {
    TransferIntEdit(info, kFactorId, args.factor);
    owl::TransferCheckBoxData(info, kRelativeId, args.relativeToGlobalWidth);
    owl::TransferRadioButtonData(info, kToEndOfBarId, args.extent);
    owl::TransferEditData(info, m_beat, args.beat);
}

bool ScaleRegionDlg::CanClose() {
    // The base class's test runs first; the beat is checked only once that passes.
    return TTransferDialog::CanClose() && CheckBeatEdit(this, m_beat);
}

}  // namespace zt::dlg
