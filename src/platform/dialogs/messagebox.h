#pragma once
// Message boxes: a text, a caption, buttons and an icon chosen by the style (MB_OK,
// MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL, ...; MB_ICONINFORMATION, MB_ICONWARNING,
// MB_ICONERROR, MB_ICONQUESTION), returning the id of the button pressed. Tests answer them
// through a driver that sees what a person would see.

#include <functional>
#include <string>
#include <vector>

#include "platform/kit/driverhook.h"
#include "platform/kit/windefs.h"

namespace owl {

class TWindow;

struct TMessageBoxRequest {
    TWindow* owner = nullptr;
    std::string text;
    std::string caption;
    UINT style = MB_OK;
};

// Answers a message box with the id of a button it has.
using TMessageBoxDriver = std::function<int(const TMessageBoxRequest&)>;

// Installs driver (an empty one removes it) and returns the one it replaces.
TMessageBoxDriver SetMessageBoxDriver(TMessageBoxDriver driver);

// Installs a driver for the scope's lifetime.
using TMessageBoxDriverScope = TDriverScope<TMessageBoxDriver>;

// The ids of the buttons a style shows, in order.
std::vector<int> MessageBoxButtons(UINT style);

}  // namespace owl

// Shows a message box over owner (null: over no window). An empty caption reads "Error".
// Returns the id of the button pressed; closing the box counts as Cancel where there is one,
// else as the only or the last button.
int MessageBox(owl::TWindow* owner, const std::string& text, const std::string& caption, UINT style);
