#include "io/filetype.h"

#include "core/helpers.h"
#include "io/midifile.h"
#include "io/zt2file.h"

namespace zt::io {

FileType FileTypeByExtension(const std::filesystem::path& path) {
    std::string name = path.filename().string();
    auto dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    extension = ToLowerCopy(extension);
    if (extension == ".mid") return MidiFileType;
    if (extension == ".ztw") return ZtwFileType;
    if (extension == ".zto") return ZtoFileType;
    if (extension == ".dmp") return DumpFileType;
    return NativeFileType;
}

int FileObjectKind(FileType type) {
    if (type == MidiFileType) return 1;
    if (type == DumpFileType) return -1;
    return 0;
}

std::shared_ptr<IFileLoader> MakeFileObject(int kind, IContext* context, const std::string& productName) {
    if (kind == 1) return std::make_shared<MidiFile>(context, productName);
    return std::make_shared<ZT2File>(context, productName);
}

std::shared_ptr<IFileSaver> MakeFileSaver(int kind, IContext* context, const std::string& productName) {
    if (kind == 1) return std::make_shared<MidiFile>(context, productName);
    return std::make_shared<ZT2File>(context, productName);
}

}  // namespace zt::io
