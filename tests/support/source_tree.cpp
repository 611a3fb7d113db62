#include "support/source_tree.h"

namespace zt::test {

// ZT_SOURCE_DIR is defined for this file alone, so that the absolute path of one clone stays
// out of every other compile command and another clone still hits the compiler cache.
std::filesystem::path SourceTree() {
    return ZT_SOURCE_DIR;
}

}  // namespace zt::test
