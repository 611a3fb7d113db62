#pragma once
// The state of a key while a message is handled: negative (the high bit set) while it is
// down. Known for the modifiers (VK_SHIFT, VK_CONTROL, VK_MENU); other keys read as up.

#include "platform/wintypes.h"

namespace owl {

short GetKeyState(int virtualKey);

}  // namespace owl
