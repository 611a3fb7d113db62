#pragma once
// A font description holding the window system's logical font record; copyable.

#include "core/ifont.h"
#include "platform/wintypes.h"

namespace zt {

class Font : public IFont {
public:
    Font() = default;
    explicit Font(const LOGFONTA& logFont) : m_logFont(logFont) {}

    LOGFONTA GetLogFont() const { return m_logFont; }
    void SetLogFont(const LOGFONTA& logFont) { m_logFont = logFont; }

private:
    LOGFONTA m_logFont{};
};

}  // namespace zt
