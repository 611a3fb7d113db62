#pragma once
// A solid brush: owns its handle and releases it when it goes. A device context keeps a copy
// of a selected brush.

#include "platform/gdi/color.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/ownedhandle.h"

namespace owl {

class TBrush {
public:
    explicit TBrush(const TColor& color);

    operator HBRUSH() const { return m_handle.Get(); }

private:
    gdi::OwnedHandle<HBRUSH> m_handle;
};

}  // namespace owl
