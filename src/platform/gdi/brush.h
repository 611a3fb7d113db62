#pragma once
// A solid brush: owns its handle and releases it when it goes. A device context keeps a copy
// of a selected brush.

#include "platform/gdi/color.h"
#include "platform/gdi/gdi.h"

namespace owl {

class TBrush {
public:
    explicit TBrush(const TColor& color);
    ~TBrush();
    TBrush(TBrush&& other) noexcept;
    TBrush& operator=(TBrush&& other) noexcept;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;

    operator HBRUSH() const { return handle_; }

private:
    HBRUSH handle_ = nullptr;
};

}  // namespace owl
