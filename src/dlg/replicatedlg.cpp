/*
 * Moves bars, beats and count between the record and their three edits, in the direction info
 * gives.
 */
#include "dlg/replicatedlg.h"

#include "dlg/transferhelpers.h"

namespace zt::dlg {

void ReplicateDlg::DoTransferData(const owl::TTransferInfo& info, ReplicateArgs& args) {
    TransferIntEdit(info, kBarsId, args.bars);
    TransferIntEdit(info, kBeatsId, args.beats);
    TransferIntEdit(info, kCountId, args.count);
}

}  // namespace zt::dlg
