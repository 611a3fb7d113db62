#pragma once
// Files of the source tree that tests read (tables, scripts), found whatever folder the test
// runs in and however the compiler spelled the source paths.

#include <filesystem>

namespace zt::test {

// The path of a file given relative to the top of the source tree.
std::filesystem::path SourceFile(const std::filesystem::path& relative);

}  // namespace zt::test
