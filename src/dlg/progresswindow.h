#pragma once
// The progress window of the model's long operations: a "Processing..." dialog without a
// parent, shown from construction until the object goes.

#include <memory>
#include <string>

#include "core/iprogresswindow.h"
#include "dlg/processdlg.h"

namespace zt::dlg {

class ProgressWindow : public IProgressWindow {
public:
    ProgressWindow();
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void SetText(const std::string& text) override;
    void PumpMessages() override;

    ProcessDlg& GetDialog() { return m_dialog; }

private:
    ProcessDlg m_dialog;
};

// Makes the window; none when the program runs without windows.
std::unique_ptr<IProgressWindow> MakeProgressWindow();

}  // namespace zt::dlg
