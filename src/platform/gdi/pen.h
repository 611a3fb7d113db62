#pragma once
// A pen: owns its handle and releases it when it goes. A device context keeps a copy of a
// selected pen, so a pen may go before the context it was selected into.

#include "platform/gdi/color.h"
#include "platform/gdi/gdi.h"

namespace owl {

class TPen {
public:
    // width in logical units; 0 draws one device pixel whatever the mapping.
    explicit TPen(const TColor& color, int width = 1, int style = PS_SOLID);
    ~TPen();
    TPen(TPen&& other) noexcept;
    TPen& operator=(TPen&& other) noexcept;
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;

    operator HPEN() const { return handle_; }

private:
    HPEN handle_ = nullptr;
};

}  // namespace owl
