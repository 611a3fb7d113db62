#include "core/colors.h"

#include <string>

#include "core/context.h"
#include "core/iconfig.h"

namespace zt {
namespace {

struct ColorKey {
    const char* name;
    COLORREF ContextColors::*member;
    COLORREF fallback;
};

constexpr ColorKey kColorKeys[] = {
    {"PageColor", &ContextColors::page, RGB(255, 255, 255)},
    {"MarginColor", &ContextColors::margin, RGB(252, 252, 252)},
    {"HandleColor", &ContextColors::handle, RGB(255, 0, 0)},
    {"HighlightColor", &ContextColors::highlight, RGB(0, 0, 255)},
    {"RulerDivisionColor", &ContextColors::rulerDivision, RGB(0, 0, 0)},
    {"RulerTripletColor", &ContextColors::rulerTriplet, RGB(0, 255, 0)},
    {"RulerBarColor", &ContextColors::rulerBar, RGB(255, 0, 0)},
    {"RulerMarkerColor", &ContextColors::rulerMarker, RGB(0, 0, 0)},
};

std::string KeyOf(const ColorKey& c, const char* part) {
    return std::string("Colors.") + c.name + part;
}

}  // namespace

void LoadColors(Context& context) {
    for (const ColorKey& c : kColorKeys) {
        auto settings = context.GetConfig();
        const int red = settings->GetInt(KeyOf(c, ".red"), GetRValue(c.fallback));
        const int green = settings->GetInt(KeyOf(c, ".green"), GetGValue(c.fallback));
        const int blue = settings->GetInt(KeyOf(c, ".blue"), GetBValue(c.fallback));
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
