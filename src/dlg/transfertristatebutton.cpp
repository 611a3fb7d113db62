/*
 * Turns valueIn into a button state held in a local, so a transfer toward the box leaves valueOut
 * alone.
 */
#include "dlg/transfertristatebutton.h"

void TransferTriStateButton(const owl::TTransferInfo& info, int id, int valueIn, int& valueOut) {
    UINT state = valueIn == 0 ? BF_UNCHECKED : valueIn == 1 ? BF_CHECKED : BF_INDETERMINATE;
    owl::TransferCheckBoxData(info, id, state);
    if (info.Operation == owl::tdGetData) valueOut = static_cast<int>(state);
}
