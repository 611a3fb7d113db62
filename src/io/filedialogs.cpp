#include "io/filedialogs.h"

#include <algorithm>
#include <system_error>

#include <fnmatch.h>

#include "core/appsettings.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/resourceids.h"
#include "core/settingkeys.h"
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

std::filesystem::path Run(owl::TWindow* owner, owl::TOpenSaveData& data, int filterId, int extensionId, bool save,
                          int filterIndex = 1) {
    data.filter = owl::LoadString(filterId);
    data.defaultExt = owl::LoadString(extensionId);
    if (data.filter.empty() || data.defaultExt.empty()) return {};
    const auto filters = owl::ParseFileFilter(data.filter);
    data.filterIndex = filterIndex >= 1 && filterIndex <= static_cast<int>(filters.size()) ? filterIndex : 1;
    if (owl::TOpenSaveDialog(owner, data, save).Execute() != IDOK) return {};
    return data.fileName;
}

owl::TOpenSaveData OpenData(const std::string& initialFile, const std::string& initialFolder) {
    owl::TOpenSaveData data;
    data.flags = owl::OFN_FILEMUSTEXIST | owl::OFN_PATHMUSTEXIST;
    data.fileName = initialFile.substr(0, kMaxFileName);
    data.initialDir = initialFolder;
    data.title = "Open Music File";
    return data;
}

// Whether one of the ";"-separated patterns takes the file's name, in any case.
bool PatternsTake(const std::string& patterns, const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::size_t start = 0;
    while (start <= patterns.size()) {
        const auto end = std::min(patterns.find(';', start), patterns.size());
        const std::string pattern = patterns.substr(start, end - start);
        if (!pattern.empty() && ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The filter to start at next time: the one the file was chosen under when it shows the file,
// else the first that does (a name typed in under another type).
int FilterIndexFor(const owl::TOpenSaveData& data, const std::filesystem::path& chosen) {
    const auto filters = owl::ParseFileFilter(data.filter);
    const auto chosenIndex = static_cast<std::size_t>(data.filterIndex);
    if (chosenIndex >= 1 && chosenIndex <= filters.size() && PatternsTake(filters[chosenIndex - 1].second, chosen))
        return data.filterIndex;
    for (std::size_t i = 0; i < filters.size(); ++i)
        if (PatternsTake(filters[i].second, chosen)) return static_cast<int>(i + 1);
    return data.filterIndex;
}

}  // namespace

std::filesystem::path ShowOpenFileDialog(void*, owl::TWindow* owner, int filterId, int extensionId,
                                         const std::string& initialFile, const std::string& initialFolder) {
    owl::TOpenSaveData data = OpenData(initialFile, initialFolder);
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

std::filesystem::path ShowKeepOrMakeFileDialog(owl::TWindow* owner, int filterId, int extensionId,
                                               const std::string& initialFolder, const std::string& title) {
    owl::TOpenSaveData data;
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

std::filesystem::path ShowOpenMusicFileDialog(IContext* context, void*, owl::TWindow* owner,
                                              const std::string& initialFile) {
    const auto config = context ? context->GetConfig() : nullptr;
    owl::TOpenSaveData data = OpenData(initialFile, SongDialogFolder(context));
    const int startAt = config ? setting::Get(*config, setting::kDirectoriesLoadFileType) : 1;
    auto chosen = Run(owner, data, ids::kOpenSongFilterString, ids::kSongExtensionString, false, startAt);
    if (!chosen.empty() && config) config->SetInt(setting::kDirectoriesLoadFileType.name, FilterIndexFor(data, chosen));
    return chosen;
}

}  // namespace zt
