#pragma once
// Show Directories: the music folder, the settings file and the song file in use. It only
// shows them; OK closes it.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt::dlg {

struct ConfigurationArgs {
    std::string musicDirectory;
    std::string configurationFile;
    std::string songFile;
};

class ConfigurationDlg : public owl::TTransferDialog<ConfigurationArgs> {
public:
    static constexpr int kResourceId = ids::kConfigurationDialog;
    static constexpr int kMusicDirectoryId = ids::kConfigurationMusicFolder;
    static constexpr int kConfigurationFileId = ids::kConfigurationFile;
    static constexpr int kSongFileId = ids::kConfigurationSongFile;

    ConfigurationDlg(owl::TWindow* parent, ConfigurationArgs& args) : TTransferDialog(parent, kResourceId, args) {}

protected:
    void DoTransferData(const owl::TTransferInfo& info, ConfigurationArgs& args) override;
};

}  // namespace zt::dlg
