/*
 * Passes the clef's size between the record and its edit as a whole number.
 */
#include "dlg/clefdlg.h"

#include "dlg/transferhelpers.h"

namespace zt::dlg {

void ClefDlg::DoTransferData(const owl::TTransferInfo& info, ClefArgs& args) {
    TransferIntEdit(info, kSizeId, args.displaySize);
}

}  // namespace zt::dlg
