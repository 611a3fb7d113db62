// The menus.
#include "platform/kit/resource.h"

// Hands out an empty span, so the menu table has no templates.
std::span<const owl::TMenuTemplate> owl::res::MenuTable() { return {}; }
