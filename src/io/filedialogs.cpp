#include "io/filedialogs.h"

#include <system_error>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/resourceids.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/resource.h"
#include "platform/shell/folders.h"

namespace zt {

namespace {

// The path a Windows name buffer of 260 bytes could hold.
constexpr std::size_t kMaxFileName = 259;

// An existing folder named by a whole path.
bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return path.is_absolute() && std::filesystem::is_directory(path, error);
}

// The shell's folder when it exists; empty otherwise.
std::filesystem::path ShellFolder(int folder) {
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
    return path;
}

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

std::string SongDialogFolder(const IContext* context) {
    const AppSettings* settings = context ? context->GetAppSettings() : nullptr;
    // The stored default ("music\\") and a path written on another system name no folder here;
    // a relative one would start the dialog wherever the program happened to be started.
    if (settings && IsFolder(settings->loadDataFolder)) return settings->loadDataFolder.string();
    const std::filesystem::path music = ShellFolder(CSIDL_MYMUSIC);
    return IsFolder(music) ? music.string() : ShellFolder(CSIDL_PROFILE).string();
}

std::filesystem::path ShowOpenMusicFileDialog(IContext* context, void* instance, owl::TWindow* owner,
                                              const std::string& initialFile) {
    return ShowOpenFileDialog(instance, owner, ids::kOpenSongFilterString, ids::kSongExtensionString, initialFile,
                              SongDialogFolder(context));
}

}  // namespace zt
