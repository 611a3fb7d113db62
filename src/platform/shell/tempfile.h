#pragma once
// Unique names for temporary files in the system's temporary folder ($TMPDIR, else /tmp).

#include <filesystem>
#include <string_view>

namespace zt::shell {

// A path in the temporary folder whose file name is the model with each "%" replaced by a
// random hexadecimal digit, for a file that does not exist yet (the file is not created).
std::filesystem::path UniqueTempFilePath(std::string_view model);

}  // namespace zt::shell
