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

// A save dialog for a file the program keeps using rather than writes over: an existing file
// is chosen as it is, without the overwrite prompt.
std::filesystem::path ShowKeepOrMakeFileDialog(owl::TWindow* owner, int filterId, int extensionId,
                                               const std::string& initialFolder, const std::string& title);

// The folder the song dialogs start in: the load-data folder (the folder of the song last
// opened or saved, the user's music folder at start) while it is a folder here, else the
// user's music folder, else the home folder. Never a relative or another system's path.
std::string SongDialogFolder(const IContext* context);

// The open dialog for songs: the song filter (string 2), extension "ztw" (string 3), starting
// in SongDialogFolder at the file type a file was last opened under ("Directories.LoadFileType"),
// which it then keeps.
std::filesystem::path ShowOpenMusicFileDialog(IContext* context, void* instance, owl::TWindow* owner,
                                              const std::string& initialFile);

}  // namespace zt
