#pragma once
// The desktop's measures and settings that the windows read.

#include "platform/geometry.h"
#include "platform/wintypes.h"

namespace owl {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXHSCROLL = 21;

// A measure in pixels; 0 for one the desktop does not have.
int GetSystemMetrics(int index);

constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
// Reads a desktop setting into *value (a UINT for the wheel lines: the lines one wheel
// notch scrolls, WHEEL_PAGESCROLL for a page); false for a setting it does not know.
bool SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);

// The desktop's rectangle: the primary screen, in screen pixels.
TRect GetDesktopWindowRect();

}  // namespace owl
