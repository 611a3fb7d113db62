#pragma once
// The open-file and save-file dialogs through which the user picks song and support files.
// Filter and default extension come from the string table.

#include <filesystem>
#include <string>

namespace owl {
class TWindow;
}

namespace zt {

class IContext;

// The chosen path; empty when the user cancels or a string-table text is missing.
std::filesystem::path ShowOpenFileDialog(void* instance, owl::TWindow* owner, int filterId, int extensionId,
                                         const std::string& initialFile, const std::string& initialFolder);

// The chosen path, after the overwrite prompt; empty when the user cancels or a string-table
// text is missing. initialFile is the name the dialog offers (empty: none).
std::filesystem::path ShowSaveFileDialog(void* instance, owl::TWindow* owner, int filterId, int extensionId,
                                         const std::string& initialFolder, const std::string& title = "Save Music File",
                                         const std::string& initialFile = {});

// The open dialog for songs: the song filter (string 2), extension "ztw" (string 3), starting
// in the setting "Directories.LoadData".
std::filesystem::path ShowOpenMusicFileDialog(IContext* context, void* instance, owl::TWindow* owner,
                                              const std::string& initialFile);

}  // namespace zt
