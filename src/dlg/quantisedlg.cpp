/*
 * Moves the quantise settings between QuantiseArgs and the controls, with info deciding the
 * direction for each call.
 */
#include "dlg/quantisedlg.h"

namespace zt::dlg {

void QuantiseDlg::DoTransferData(const owl::TTransferInfo& info, QuantiseArgs& args) {
    owl::TransferCheckBoxData(info, kAdjustPositionId, args.adjustPosition);
    owl::TransferRadioButtonData(info, kLeaveAloneId, args.noteLengths);
    owl::TransferComboBoxData(info, kQuantiseValueId, args.quantiseValue);
}

}  // namespace zt::dlg
