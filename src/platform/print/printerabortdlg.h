#pragma once
// owl::TPrinterAbortDlg: the "Printing" window a print job shows while its pages go out: the
// printout's title, the page being printed and where it goes, with a Cancel that stops the
// job once the page being printed is done. The printer shows it over the job's parent; while it
// shows, no other window of the program takes input.

#include <functional>
#include <string>

#include "platform/kit/dialog.h"
#include "platform/kit/driverhook.h"

namespace owl {

class TPrinterAbortDlg : public TDialog {
public:
    static constexpr int IdTitle = 101;
    static constexpr int IdPage = 102;
    static constexpr int IdDevice = 103;

    // onCancel: what Cancel (the button, or Escape) asks of the job.
    TPrinterAbortDlg(TWindow* parent, const std::string& title, const std::string& device,
                     std::function<void()> onCancel);

    void SetupWindow() override;
    // Shows the page being printed now, at once.
    void SetPage(int page, int lastPage);
    // Asks the job to stop; the window stays until the job ends.
    void CmCancel() override;
    bool IsCancelled() const { return m_cancelled; }

private:
    std::string m_title;
    std::string m_device;
    std::function<void()> m_onCancel;
    bool m_cancelled = false;
};

// "Page 3 of 12".
std::string PrintingPageText(int page, int lastPage);

// Tests act in the person's place through a driver: the printer calls it once after each
// printed page, where the window handles what was done to it while that page printed, with
// the page that the window showed meanwhile.
using TPrinterAbortDriver = std::function<void(TPrinterAbortDlg& dialog, int page)>;
using TPrinterAbortDriverScope = TDriverScope<TPrinterAbortDriver>;

}  // namespace owl
