/*
 * Owns a ProcessDlg whose window is created and destroyed with the object, and lets waiting
 * messages through during long work.
 */
#include "dlg/progresswindow.h"

#include "platform/kit/application.h"

namespace zt::dlg {

ProgressWindow::ProgressWindow() : m_dialog(nullptr) {
    m_dialog.Create();
}

ProgressWindow::~ProgressWindow() {
    // The window may never have been created, or may already be gone.
    if (m_dialog.IsCreated()) m_dialog.Destroy(IDCANCEL);
}

void ProgressWindow::SetText(const std::string& text) {
    m_dialog.SetProgressText(text);
}

void ProgressWindow::PumpMessages() {
    if (auto* application = owl::TApplication::Current()) application->PumpWaitingMessages();
}

std::unique_ptr<IProgressWindow> MakeProgressWindow() {
    // Callers must be ready for a null pointer.
    if (!owl::TApplication::Current()) return nullptr;
    return std::make_unique<ProgressWindow>();
}

}  // namespace zt::dlg
