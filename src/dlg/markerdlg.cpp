/*
 * Carries the beat text between record and edit, and refuses to close while CheckBeatEdit turns it
 * down.
 */
#include "dlg/markerdlg.h"

#include "dlg/notationeditcommands.h"

namespace zt::dlg {

void MarkerDlg::DoTransferData(const owl::TTransferInfo& info, MarkerArgs& args) {
    owl::TransferEditData(info, m_beat, args.beat);
}

bool MarkerDlg::CanClose() {
    return TTransferDialog::CanClose() && CheckBeatEdit(this, m_beat);
}

}  // namespace zt::dlg
