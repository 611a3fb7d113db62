#pragma once
// owl::TPrinterAbortDlg: the "Printing" window a print job shows while its pages go out: the
// printout's title, the page being printed and where it goes, with a Cancel that stops the
// job once the page being printed is done. The printer shows it over the job's parent; while it
// shows, no other window of the program takes input.

#include <functional>
#include <string>
#include <utility>

#include "platform/dialogs/progressdlg.h"
#include "platform/kit/driverhook.h"

namespace owl {

class TPrinterAbortDlg : public TProgressDlg {
public:
    static constexpr int IdPage = IdStep;
    static constexpr int IdDevice = IdDetail;

    // onCancel: what Cancel (the button, or Escape) asks of the job.
    TPrinterAbortDlg(TWindow* parent, const std::string& title, const std::string& device,
                     std::function<void()> onCancel)
        : TProgressDlg(parent, TProgressKind::Printing, title, device, std::move(onCancel)) {}

    // Shows the page being printed now, at once.
    void SetPage(int page, int lastPage);
};

// "Page 3 of 12".
std::string PrintingPageText(int page, int lastPage);

// Tests act in the person's place through a driver: the printer calls it once after each
// printed page, where the window handles what was done to it while that page printed, with
// the page that the window showed meanwhile.
using TPrinterAbortDriver = std::function<void(TPrinterAbortDlg& dialog, int page)>;
using TPrinterAbortDriverScope = TDriverScope<TPrinterAbortDriver>;

}  // namespace owl
