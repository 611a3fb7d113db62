#pragma once
// Tests answer modal dialogs through a driver: it is called with each dialog once the dialog
// is set up and shown, works its controls as a person would (see dialogtester.h) and ends it
// with a button's id. With no driver the real modal window runs.

#include <functional>

#include "platform/kit/driverhook.h"

namespace owl {

class TDialog;

using TDialogDriver = std::function<void(TDialog&)>;

// Installs driver (an empty one removes it) and returns the one it replaces.
TDialogDriver SetDialogDriver(TDialogDriver driver);
const TDialogDriver& GetDialogDriver();

// Installs a driver for the scope's lifetime.
using TDialogDriverScope = TDriverScope<TDialogDriver>;

}  // namespace owl
