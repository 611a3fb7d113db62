#pragma once
// Records the parts of a window that the toolkit puts on the screen (its paint events), so
// that a test can see that drawing outside a paint is shown without painting again.

#include <memory>
#include <vector>

#include "platform/geometry.h"

namespace owl {
class TWindow;
}

namespace zt::test {

class ScreenUpdates {
public:
    explicit ScreenUpdates(owl::TWindow& window);
    ~ScreenUpdates();
    ScreenUpdates(const ScreenUpdates&) = delete;
    ScreenUpdates& operator=(const ScreenUpdates&) = delete;

    // Whether the parts shown since the recorder was made, or last cleared, cover the rectangle.
    bool Covers(const owl::TRect& rect) const;
    bool Empty() const;
    void Clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zt::test
