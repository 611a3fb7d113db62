/*
 * Moves the context's colours to and from its settings store, one integer for each red, green and
 * blue part. One table pairs a key name with a ContextColors member, and loading and saving both
 * walk it, so they agree on the keys. A colour without a row there is neither read nor written.
 */
#include "core/colors.h"

#include <string>

#include "core/context.h"
#include "core/iconfig.h"

namespace zt {
namespace {

// Each colour's default is that of a fresh ContextColors.
struct ColorKey {
    const char* name;
    COLORREF ContextColors::*member;
};

constexpr ColorKey kColorKeys[] = {
    {"PageColor", &ContextColors::page},
    {"MarginColor", &ContextColors::margin},
    {"HandleColor", &ContextColors::handle},
    {"HighlightColor", &ContextColors::highlight},
    {"RulerDivisionColor", &ContextColors::rulerDivision},
    {"RulerTripletColor", &ContextColors::rulerTriplet},
    {"RulerBarColor", &ContextColors::rulerBar},
    {"RulerMarkerColor", &ContextColors::rulerMarker},
};

// The part brings its own dot: PageColor with ".red" gives "Colors.PageColor.red".
std::string KeyOf(const ColorKey& c, const char* part) {
    return std::string("Colors.") + c.name + part;
}

}  // namespace

void LoadColors(Context& context) {
    const ContextColors defaults;
    for (const ColorKey& c : kColorKeys) {
        auto settings = context.GetConfig();
        const COLORREF fallback = defaults.*c.member;
        // Each part falls back on its own: if HandleColor has only a green of 10 stored, it loads
        // as RGB(255, 10, 0).
        const int red = settings->GetInt(KeyOf(c, ".red"), GetRValue(fallback));
        const int green = settings->GetInt(KeyOf(c, ".green"), GetGValue(fallback));
        const int blue = settings->GetInt(KeyOf(c, ".blue"), GetBValue(fallback));
        // The casts wrap rather than clamp: 256 becomes 0 and -1 becomes 255.
        context.GetColors().*c.member = RGB(static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue));
    }
}

void SaveColors(Context& context) {
    for (const ColorKey& c : kColorKeys) {
        auto settings = context.GetConfig();
        const COLORREF color = context.GetColors().*c.member;
        settings->SetValue(KeyOf(c, ".red"), GetRValue(color));
        settings->SetValue(KeyOf(c, ".green"), GetGValue(color));
        settings->SetValue(KeyOf(c, ".blue"), GetBValue(color));
    }
}

}  // namespace zt
