#pragma once
// A pen: owns its handle and releases it when it goes. A device context keeps a copy of a
// selected pen, so a pen may go before the context it was selected into.

#include "platform/gdi/color.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/ownedhandle.h"

namespace owl {

class TPen {
public:
    // width in logical units; 0 draws one device pixel whatever the mapping.
    explicit TPen(const TColor& color, int width = 1, int style = PS_SOLID);

    operator HPEN() const { return m_handle.Get(); }

private:
    gdi::OwnedHandle<HPEN> m_handle;
};

}  // namespace owl
