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
    if (noFolder) folder = "/tmp";
    const auto isFree = [](const std::filesystem::path& path) {
        std::error_code error;
        return !std::filesystem::exists(std::filesystem::symlink_status(path, error));
    };
    std::filesystem::path path;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(model);
        for (char& c : name)
            if (c == '%') c = kHex[digit(source)];
        path = folder / name;
        if (isFree(path)) return path;
    }
    // Random names keep missing the few free ones of a model with few "%": count through the
    // names in order (as far as 65536 of them). With none free, the last try is given as it is.
    for (unsigned number = 0; number < 65536; ++number) {
        std::string name(model);
        unsigned rest = number;
        for (auto c = name.rbegin(); c != name.rend(); ++c) {
            if (*c != '%') continue;
            *c = kHex[rest % 16];
            rest /= 16;
        }
        if (rest != 0) break;  // every name of the model has been tried
        if (isFree(folder / name)) return folder / name;
    }
    return path;
}

}  // namespace zt::shell
