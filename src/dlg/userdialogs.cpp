/*
 * Passes each request on to the function that shows it, looking the main window up at every call,
 * so a context handed over later counts from the next dialog on.
 */
#include "dlg/userdialogs.h"

#include "core/icontext.h"
#include "core/resmessagebox.h"
#include "dlg/progresswindow.h"
#include "dlg/warningdlg.h"
#include "platform/kit/window.h"

namespace zt::dlg {

namespace {

owl::TWindow* MainWindow(IContext* context) {
    return context ? context->GetMainWindowHandle() : nullptr;
}

}  // namespace

bool UserDialogs::ShowWarning(const std::string& message, const std::optional<std::string>& caption,
                              bool& dontShowAgain) {
    // A given caption wins even when it is empty; without one the main window's is taken, and with
    // no window either the string stays empty.
    std::string shownCaption;
    if (caption) {
        shownCaption = *caption;
    } else if (owl::TWindow* mainWindow = MainWindow(m_context)) {
        shownCaption = mainWindow->GetCaption();
    }
    return ShowWarningDlg(m_context, message, shownCaption, dontShowAgain);
}

int UserDialogs::ShowMessage(int stringId, UINT style) {
    return ResMessageBox(MainWindow(m_context), stringId, style);
}

int UserDialogs::ShowMessageText(const std::string& text, UINT style) {
    return ResMessageBoxText(MainWindow(m_context), text, style);
}

bool UserDialogs::AskYesNo(int stringId) {
    return ShowMessage(stringId, MB_YESNO | MB_ICONWARNING) == IDYES;
}

std::unique_ptr<IProgressWindow> UserDialogs::MakeProgressWindow() {
    // The dlg:: qualifier is needed: the bare name would find this member first and call itself
    // without end.
    return dlg::MakeProgressWindow();
}

}  // namespace zt::dlg
