#pragma once
// Where the source tree lies, for tests that read its committed files.

#include <filesystem>

namespace zt::test {

// The top of the source tree this build was configured from.
std::filesystem::path SourceTree();

}  // namespace zt::test
