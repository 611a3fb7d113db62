#pragma once
// A font description holding the window system's logical font record; copyable.

#include "core/ifont.h"
#include "platform/wintypes.h"

namespace zt {

// Page units (1/50 mm) to the point, negative: a font height in points times this asks for
// that character height in page units.
inline constexpr double kPointsToPageUnits = -17.63888888888889;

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
