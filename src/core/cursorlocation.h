#pragma once

#include <cstdint>
#include <memory>

namespace zt {

class IPersistable;

// Where the mouse is, as the page window reports it for the status line.
struct CursorLocation {
    int page = 0;
    std::weak_ptr<IPersistable> object;  // the stave under the cursor
    int tick = 0;
    std::int16_t pitch = 0;  // stave step
    bool flag = false;       // drum-stave flag
};

}  // namespace zt
