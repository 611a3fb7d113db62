/*
 * Shows three paths in static controls, which the user cannot type into, so the dialog serves for
 * display only.
 */
#include "dlg/configurationdlg.h"

namespace zt::dlg {

void ConfigurationDlg::DoTransferData(const owl::TTransferInfo& info, ConfigurationArgs& args) {
    owl::TransferStaticData(info, kMusicDirectoryId, args.musicDirectory);
    owl::TransferStaticData(info, kConfigurationFileId, args.configurationFile);
    owl::TransferStaticData(info, kSongFileId, args.songFile);
}

}  // namespace zt::dlg
