#include "io/filedialogs.h"

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/resourceids.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/resource.h"

namespace zt {

namespace {

// The path a Windows name buffer of 260 bytes could hold.
constexpr std::size_t kMaxFileName = 259;

std::filesystem::path Run(owl::TWindow* owner, owl::TOpenSaveData& data, int filterId, int extensionId, bool save) {
    data.filter = owl::LoadString(filterId);
    data.defaultExt = owl::LoadString(extensionId);
    if (data.filter.empty() || data.defaultExt.empty()) return {};
    data.filterIndex = 1;
    if (owl::TOpenSaveDialog(owner, data, save).Execute() != IDOK) return {};
    return data.fileName;
}

}  // namespace

std::filesystem::path ShowOpenFileDialog(void*, owl::TWindow* owner, int filterId, int extensionId,
                                         const std::string& initialFile, const std::string& initialFolder) {
    owl::TOpenSaveData data;
    data.flags = owl::OFN_FILEMUSTEXIST | owl::OFN_PATHMUSTEXIST;
    data.fileName = initialFile.substr(0, kMaxFileName);
    data.initialDir = initialFolder;
    data.title = "Open Music File";
    return Run(owner, data, filterId, extensionId, false);
}

std::filesystem::path ShowSaveFileDialog(void*, owl::TWindow* owner, int filterId, int extensionId,
                                         const std::string& initialFolder, const std::string& title,
                                         const std::string& initialFile) {
    owl::TOpenSaveData data;
    data.flags = owl::OFN_OVERWRITEPROMPT;
    data.fileName = initialFile.substr(0, kMaxFileName);
    data.initialDir = initialFolder;
    data.title = title;
    return Run(owner, data, filterId, extensionId, true);
}

std::filesystem::path ShowOpenMusicFileDialog(IContext* context, void* instance, owl::TWindow* owner,
                                              const std::string& initialFile) {
    const AppSettings* settings = context ? context->GetAppSettings() : nullptr;
    std::string folder = settings ? settings->loadDataFolder.string() : std::string("music\\");
    return ShowOpenFileDialog(instance, owner, ids::kOpenSongFilterString, ids::kSongExtensionString, initialFile,
                              folder);
}

}  // namespace zt
