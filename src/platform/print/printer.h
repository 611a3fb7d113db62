#pragma once
// owl::TPrinter: prints a printout on the system's default printer (or the one the print
// dialog chose). With no printer on the system the pages go to a PDF file: the one the print
// dialog names, or else the printout's title with ".pdf" in the user's documents folder.

#include <string>

#include "platform/print/printdialog.h"

namespace owl {

class TPrintout;
class TWindow;

// Error codes of a print job.
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;

class TPrinter {
public:
    TPrinter();
    virtual ~TPrinter() = default;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Prints the printout's pages in the chosen range, asking with the print dialog first
    // when prompt is set. While the pages go out the "Printing" window (TPrinterAbortDlg)
    // shows the page being printed, and no other window takes input; the program handles its
    // messages between pages, never while one is drawn. False when the person cancelled the
    // print dialog, no page was in the range, the job failed (GetError tells which; a failure
    // is also shown in a message box), or Cancel in the Printing window stopped the job after
    // the page being printed (SP_USERABORT; the pages printed before it stay printed).
    virtual bool Print(TWindow* parent, TPrintout& printout, bool prompt);
    // The printer set-up dialog over this printer's data.
    virtual void Setup(TWindow* parent);

    TPrintDialog::TData& GetSetup() { return m_data; }
    // 0 after a job that printed, else one of the SP_ codes.
    int GetError() const { return m_error; }

private:
    TPrintDialog::TData m_data;
    int m_error = 0;
};

// Draws one page of the printout on a white picture of the sheet that setup describes (its
// paper, or A4), as a printer at that resolution with no unprintable border would get it,
// and writes the picture as a PNG file. False when the printout has no such page or the file
// could not be written.
bool PrintPageToPng(TPrintout& printout, int page, const TPrintDialog::TData& setup, int dotsPerInch,
                    const std::string& path);

}  // namespace owl
