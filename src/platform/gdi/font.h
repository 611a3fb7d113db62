#pragma once
// A font made from a logical font description: owns its handle and releases it when it goes.
// A device context keeps a copy of a selected font.

#include "platform/gdi/gdi.h"
#include "platform/gdi/ownedhandle.h"

namespace owl {

class TFont {
public:
    explicit TFont(const LOGFONTA& description);
    // height: negative is the character height, positive the cell height (logical units).
    TFont(const char* face, int height, int width = 0, int escapement = 0, int orientation = 0, int weight = FW_NORMAL,
          BYTE pitchAndFamily = DEFAULT_PITCH, BYTE italic = 0, BYTE underline = 0, BYTE strikeout = 0,
          BYTE charSet = DEFAULT_CHARSET);

    operator HFONT() const { return m_handle.Get(); }
    LOGFONTA GetObject() const;

private:
    gdi::OwnedHandle<HFONT> m_handle;
};

}  // namespace owl
