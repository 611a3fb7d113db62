#pragma once
// The kind of song file a path names, told by its extension, and the file object for a kind.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zt {
class IContext;
}

namespace zt::io {

class IFileLoader;
class IFileSaver;

// 0 Standard MIDI File (".mid"), 1 native (".zt", and any other or no extension), 2 native
// (".ztw"), 3 native (".zto"), 4 debug dump (".dmp", read by no file object).
using FileType = int;
inline constexpr FileType kMidiFileType = 0;
inline constexpr FileType kNativeFileType = 1;
inline constexpr FileType kZtwFileType = 2;
inline constexpr FileType kZtoFileType = 3;
inline constexpr FileType kDumpFileType = 4;

// Letter case of the extension does not matter.
[[nodiscard]] FileType FileTypeByExtension(const std::filesystem::path& path);

// The kind argument of MakeFileObject and MakeFileSaver.
inline constexpr int kNativeFileObjectKind = 0;
inline constexpr int kMidiFileObjectKind = 1;
// The kind of file object for the type; -1 for a file type that no file object handles.
[[nodiscard]] int FileObjectKind(FileType type);

// The MIDI kind is a Standard MIDI File object, any other kind a native one.
std::shared_ptr<IFileLoader> MakeFileObject(int kind, IContext* context, const std::string& productName);
std::shared_ptr<IFileSaver> MakeFileSaver(int kind, IContext* context, const std::string& productName);

// What a file object was doing when it met an error.
enum class FileOperation { Loading, Saving };

// The error report of every file object: "Error %s %s %s" with "loading" or "saving" and the
// two texts, logged under the source's name, and shown with OK and Cancel when
// "Debug.ShowError" is set. The button pressed; IDOK when nothing is shown.
int ReportFileError(IContext* context, std::string_view source, FileOperation operation, const std::string& text1,
                    const std::string& text2);
// The same with "Debug.ShowError" read beforehand (FileErrorsShown), by a reader that reports
// many errors in one load.
int ReportFileError(bool shown, std::string_view source, FileOperation operation, const std::string& text1,
                    const std::string& text2);
// Whether "Debug.ShowError" is set; false where the settings cannot be read.
[[nodiscard]] bool FileErrorsShown(IContext* context);

}  // namespace zt::io
