#pragma once
// How the model reaches the user: warnings that can be switched off, message boxes of the
// string table, yes/no questions and the progress window of a long operation. The dialogs
// implement it on the platform layer and the application installs them at start-up
// (SetUserDialogs); model tests install a recording one, so the model never needs the window
// toolkit.

#include <memory>
#include <optional>
#include <string>

#include "core/iprogresswindow.h"
#include "platform/wintypes.h"

namespace zt {

class IUserDialogs {
public:
    virtual ~IUserDialogs() = default;

    // The warning dialog over the main window: the message, OK, Cancel and "Don't show me this
    // message again". Without a caption it takes the main window's, or keeps its own when there
    // is no main window. True on OK; on OK with the box ticked dontShowAgain becomes true,
    // otherwise it is left as it was.
    virtual bool ShowWarning(const std::string& message, const std::optional<std::string>& caption,
                             bool& dontShowAgain) = 0;
    // A message box of the string-table text of stringId under the product name, over the main
    // window; the id of the button pressed.
    virtual int ShowMessage(int stringId, UINT style) = 0;
    // A message box of a literal text under the product name, over no window (it may come
    // before the main window exists); the id of the button pressed.
    virtual int ShowMessageText(const std::string& text, UINT style) = 0;
    // The string-table text of stringId as a yes/no question with a warning icon, over the
    // main window; true for Yes.
    virtual bool AskYesNo(int stringId) = 0;
    // A window that shows what a long operation is doing until it goes; none when the program
    // runs without windows.
    virtual std::unique_ptr<IProgressWindow> MakeProgressWindow() = 0;
};

}  // namespace zt
