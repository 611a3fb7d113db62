/*
 * Exchanges the scaling percentages and the choice of what to scale with the dialog's controls.
 * The percentages pass as whole numbers, and no range is imposed on them here.
 */
#include "dlg/compressdlg.h"

#include "dlg/transferhelpers.h"

namespace zt::dlg {

void CompressDlg::DoTransferData(const owl::TTransferInfo& info, data::CompressArgs& args) {
    TransferIntEdit(info, kBeatPercentId, args.beatPercent);
    TransferIntEdit(info, kPitchPercentId, args.pitchPercent);
    owl::TransferCheckBoxData(info, kAdjustStartBeatId, args.adjustStartBeat);
    owl::TransferCheckBoxData(info, kAdjustLengthId, args.adjustLength);
    owl::TransferCheckBoxData(info, kAdjustPitchId, args.adjustPitch);
}

}  // namespace zt::dlg
