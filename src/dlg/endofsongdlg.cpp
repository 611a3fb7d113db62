#include "dlg/endofsongdlg.h"

namespace zt::dlg {

void EndOfSongDlg::DoTransferData(const owl::TTransferInfo& info, EndOfSongArgs& args) {
    // The group runs Ignore, End of Part, End of Song, top to bottom.
    owl::TransferRadioButtonData(info, kIgnoreId, args.choice);
    owl::TransferCheckBoxData(info, kJustifyId, args.justifySystem);
}

}  // namespace zt::dlg
