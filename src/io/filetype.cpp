/*
 * Turns a path's extension into a file type, the type into a kind of file object, and the kind
 * into a loader or saver. Errors met while loading or saving become a log line and, if the setting
 * asks for it, a dialog whose button goes back to the caller. A type of -1 kind has to be caught
 * between the steps, since the factories don't refuse it.
 */
#include "io/filetype.h"

#include <boost/log/trivial.hpp>

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/resourceids.h"
#include "core/resourcestrings.h"
#include "core/settingkeys.h"
#include "core/userdialogs.h"
#include "io/midifile.h"
#include "io/zt2file.h"
#include "platform/kit/windefs.h"

namespace zt::io {

FileType FileTypeByExtension(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    // The last dot counts, so "a.mid.zto" gives ".zto"; a file named just ".mid" gives ".mid",
    // where path::extension() would give nothing.
    auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    extension = ToLowerCopy(extension);
    // ".midi" is what several engravers write their Standard MIDI Files as.
    if (extension == ".mid" || extension == ".midi") return kMidiFileType;
    if (extension == ".ztw") return kZtwFileType;
    if (extension == ".zto") return kZtoFileType;
    if (extension == ".dmp") return kDumpFileType;
    return kNativeFileType;
}

// Types and kinds number differently: MIDI is type 0 but kind 1, so a type passed on as a kind
// would pick the wrong object.
int FileObjectKind(FileType type) {
    if (type == kMidiFileType) return kMidiFileObjectKind;
    if (type == kDumpFileType) return -1;
    return kNativeFileObjectKind;
}

// Kind -1 would get a native object here.
std::shared_ptr<IFileLoader> MakeFileObject(int kind, IContext* context, const std::string& productName) {
    if (kind == kMidiFileObjectKind) return std::make_shared<MidiFile>(context, productName);
    return std::make_shared<ZT2File>(context, productName);
}

// Makes a new object, which shares nothing with a loader made earlier by MakeFileObject.
std::shared_ptr<IFileSaver> MakeFileSaver(int kind, IContext* context, const std::string& productName) {
    if (kind == kMidiFileObjectKind) return std::make_shared<MidiFile>(context, productName);
    return std::make_shared<ZT2File>(context, productName);
}

namespace {

std::string FormatFileError(FileOperation operation, const std::string& text1, const std::string& text2) {
    const std::string format = LoadResString(ids::kFileErrorString);
    const char* doing = operation == FileOperation::Saving ? "saving" : "loading";
    // The 32 spare bytes take "loading" or "saving" and the closing zero; snprintf cuts a longer
    // text off at the buffer's end.
    std::vector<char> buffer(format.size() + text1.size() + text2.size() + 32);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), doing, text1.c_str(), text2.c_str());
    return buffer.data();
}

}  // namespace

// The context must not be null.
bool FileErrorsShown(IContext* context) {
    try {
        return zt::setting::Get(*context->GetConfig(), zt::setting::kDebugShowError);
    } catch (const std::runtime_error&) {
        return false;
    }
}

int ReportFileError(bool shown, std::string_view source, FileOperation operation, const std::string& text1,
                    const std::string& text2) {
    // The message is made only for a log that keeps it or a dialog that shows it: a damaged file
    // reports every record it drops, and reading one must not wait on texts nobody sees.
    BOOST_LOG_TRIVIAL(error) << source << " " << FormatFileError(operation, text1, text2);
    // Unshown errors answer like a pressed OK, so a caller that stops on Cancel carries on.
    if (!shown) return IDOK;
    return UserDialogs().ShowMessageText(FormatFileError(operation, text1, text2), MB_OKCANCEL);
}

int ReportFileError(IContext* context, std::string_view source, FileOperation operation, const std::string& text1,
                    const std::string& text2) {
    return ReportFileError(FileErrorsShown(context), source, operation, text1, text2);
}

}  // namespace zt::io
