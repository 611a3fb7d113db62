#pragma once
// A colour value as the drawing calls take it; converts to and from COLORREF.

#include "platform/wintypes.h"

namespace owl {

class TColor {
public:
    constexpr TColor() = default;
    constexpr TColor(COLORREF value) : m_value(value & 0x00FFFFFF) {}  // NOLINT: used as COLORREF
    constexpr TColor(int r, int g, int b)
        : m_value(RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b))) {}

    constexpr operator COLORREF() const { return m_value; }
    [[nodiscard]] constexpr BYTE Red() const { return GetRValue(m_value); }
    [[nodiscard]] constexpr BYTE Green() const { return GetGValue(m_value); }
    [[nodiscard]] constexpr BYTE Blue() const { return GetBValue(m_value); }
    constexpr bool operator==(const TColor&) const = default;

    static const TColor Black;
    static const TColor White;
    static const TColor LtGray;

private:
    COLORREF m_value = 0;
};

inline constexpr TColor TColor::Black{0, 0, 0};
inline constexpr TColor TColor::White{255, 255, 255};
inline constexpr TColor TColor::LtGray{192, 192, 192};

}  // namespace owl
