#pragma once
// Colours between the program's COLORREF values and the toolkit's.

#include <QColor>

#include "platform/wintypes.h"

namespace owl::gdi {

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The opaque colour of a pixel or a choice; an alpha part is dropped.
inline COLORREF FromQRgb(QRgb rgb) {
    return RGB(static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)), static_cast<BYTE>(qBlue(rgb)));
}

}  // namespace owl::gdi
