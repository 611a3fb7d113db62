#include "dlg/markerdlg.h"

namespace zt::dlg {

void MarkerDlg::DoTransferData(const owl::TTransferInfo& info, MarkerArgs& args) {
    owl::TransferEditData(info, kBeatId, args.beat);
}

}  // namespace zt::dlg
