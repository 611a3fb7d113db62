#pragma once
// The print dialog over its data record, in its three forms: the print dialog (printer, page
// range, copies), the printer set-up dialog (PD_PRINTSETUP: the printer only) and the page
// set-up dialog (DoPageSetup: paper size and margins, in hundredths of a millimetre). Tests
// answer it through a driver.

#include <functional>
#include <string>

#include "platform/geometry.h"
#include "platform/kit/driverhook.h"
#include "platform/kit/windefs.h"
#include "platform/wintypes.h"

namespace owl {

class TWindow;

// Print-dialog flags.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;

// Page-setup flags.
constexpr DWORD PSD_MINMARGINS = 0x00000001;
constexpr DWORD PSD_MARGINS = 0x00000002;
constexpr DWORD PSD_INHUNDREDTHSOFMILLIMETERS = 0x00000008;

enum class TPrintDialogKind { Print, PrintSetup, PageSetup };

class TPrintDialog {
public:
    struct TData {
        DWORD Flags = PD_ALLPAGES;
        DWORD PageSetupFlags = 0;
        TSize PaperSize;  // hundredths of a millimetre; 0 x 0: the printer's own paper
        TRect MinMargin;
        TRect Margin;
        bool DoPageSetup = false;
        int FromPage = -1;
        int ToPage = -1;
        int MinPage = -1;
        int MaxPage = -1;
        int Copies = 1;
        std::string PrinterName;  // empty: the system's default printer, or a PDF file without one
        std::string OutputFile;   // the PDF file written when there is no printer

        TPrintDialogKind Kind() const {
            if (DoPageSetup) return TPrintDialogKind::PageSetup;
            return (Flags & PD_PRINTSETUP) ? TPrintDialogKind::PrintSetup : TPrintDialogKind::Print;
        }
    };

    TPrintDialog(TWindow* parent, TData& data) : m_parent(parent), m_data(data) {}
    // IDOK with the choices in the data, or IDCANCEL leaving the data as it was.
    int Execute();

private:
    TWindow* m_parent;
    TData& m_data;
};

// Answers a print dialog (data.Kind() tells which): changes the data and returns IDOK, or
// returns IDCANCEL.
using TPrintDialogDriver = std::function<int(TPrintDialog::TData& data)>;
TPrintDialogDriver SetPrintDialogDriver(TPrintDialogDriver driver);
using TPrintDialogDriverScope = TDriverScope<TPrintDialogDriver>;

}  // namespace owl

// The system print dialog over a plain record, as the printer set-up command keeps one.
struct PRINTDLGA {
    DWORD lStructSize = 0;
    owl::TWindow* hwndOwner = nullptr;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
};

// TRUE when the person chose OK; the record then holds the choices.
BOOL PrintDlgA(PRINTDLGA* data);
