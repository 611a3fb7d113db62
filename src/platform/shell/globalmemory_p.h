#pragma once
// The block behind a memory handle, for the clipboard that takes blocks over and hands out new
// ones.

#include <vector>

#include "platform/shell/globalmemory.h"
#include "platform/timer/handles_p.h"

namespace zt::platform {

class GlobalBlock : public KernelObject {
public:
    explicit GlobalBlock(std::size_t size) : bytes(size, 0) {}
    std::vector<char> bytes;
    int locks = 0;
};

HGLOBAL NewGlobalBlock(std::vector<char> bytes);

}  // namespace zt::platform
