#pragma once
// Message boxes with the product's caption are a core service, used below the dialogs too.
#include "core/resmessagebox.h"
