#pragma once
// The thin ruler above the page window: a tick for every mark of the page's current line,
// bar and beat numbers, and a marker line under the mouse. It registers itself with the
// context as the context's ruler window; the context repaints it when the zoom changes.

#include "platform/kit/window.h"

namespace zt {
class IContext;
}

class RulerWindow : public owl::TWindow {
public:
    RulerWindow(owl::TWindow* parent, zt::IContext* context);
};
