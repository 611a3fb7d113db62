#include "platform/shell/tempfile.h"

#include <random>
#include <string>

namespace zt::shell {

std::filesystem::path UniqueTempFilePath(std::string_view model) {
    static constexpr const char* kHex = "0123456789abcdef";
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::error_code noFolder;
    std::filesystem::path folder = std::filesystem::temp_directory_path(noFolder);
    if (noFolder)
        folder = "/tmp";
    std::filesystem::path path;
    // A model with few "%" may run out of free names; the last try is given as it is.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(model);
        for (char& c : name)
            if (c == '%')
                c = kHex[digit(source)];
        path = folder / name;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            break;
    }
    return path;
}

}  // namespace zt::shell
