#pragma once
// A font description holding the window system's logical font record; copyable.

#include "core/ifont.h"
#include "platform/wintypes.h"

namespace zt {

class Font : public IFont {
public:
    Font() = default;
    explicit Font(const LOGFONTA& logFont) : logFont_(logFont) {}

    LOGFONTA GetLogFont() const { return logFont_; }
    void SetLogFont(const LOGFONTA& logFont) { logFont_ = logFont; }

private:
    LOGFONTA logFont_{};
};

}  // namespace zt
