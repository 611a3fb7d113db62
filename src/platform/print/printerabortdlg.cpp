#include "platform/print/printerabortdlg.h"

namespace owl {

std::string PrintingPageText(int page, int lastPage) {
    return "Page " + std::to_string(page) + " of " + std::to_string(lastPage);
}

void TPrinterAbortDlg::SetPage(int page, int lastPage) {
    SetStep(PrintingPageText(page, lastPage));
}

}  // namespace owl
