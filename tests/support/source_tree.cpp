#include "source_tree.h"

namespace zt::test {

std::filesystem::path SourceFile(const std::filesystem::path& relative) {
    return std::filesystem::path(ZT_SOURCE_DIR) / relative;
}

}  // namespace zt::test
