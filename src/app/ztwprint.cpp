// The File menu's Print and Printer setup, the current font for new text, and the abort
// message of the copy progress window.
#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/ipagesize.h"
#include "core/resourceids.h"
#include "display/printout.h"
#include "dlg/objectcombos.h"
#include "platform/dialogs/messagebox.h"
#include "platform/print/printer.h"

void CZTBaseWnd::RegisterPrintCommands(const std::function<void(int, std::function<void()>)>& command) {
    using namespace zt::cmd;
    command(kFilePrint, [this] { CmFilePrint(); });
    command(kFilePrintOther, [this] { CmFilePrint(); });
    command(kPrinterSetup, [this] { CmPrinterSetup(); });
    command(kCurrentFont, [this] { CmCurrentFont(); });
    SetMessageHandler(zt::msg::kAbortPrint, [this](WPARAM w, LPARAM l) { return WMAbortPrint(w, l); });
}

std::string CZTBaseWnd::SongDocumentName() const {
    const std::filesystem::path path = m_context->GetSongFilePath();
    return path.empty() || path.stem().empty() ? std::string("Untitled") : path.stem().string();
}

void CZTBaseWnd::CmFilePrint() {
    // The player would move the marker and turn the page under the printout.
    StopPlayerForClose();
    // A stop asked for during an earlier job must not blank this one.
    m_context->SetPrintAbort(false);
    zt::Printout printout(SongDocumentName(), m_context.get());
    // Printing no page at all would look like success.
    if (printout.LastPage() < 1) {
        ::MessageBox(this, owl::LoadString(zt::ids::kNothingToPrintString),
                     owl::LoadString(zt::ids::kProductNameString), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_printer) m_printer = std::make_unique<owl::TPrinter>();
    // The pages are drawn at their real size: the sheet is the paper they were laid out on,
    // given in page units (1/50 mm) where the printer's set-up keeps hundredths.
    if (const zt::IPageSize* page = m_context->GetPageSize()) {
        const owl::TSize paper = page->GetPaperSize();
        if (paper.cx > 0 && paper.cy > 0) m_printer->GetSetup().PaperSize = owl::TSize(paper.cx * 2, paper.cy * 2);
    }
    m_printer->Print(this, printout, true);
}

void CZTBaseWnd::CmPrinterSetup() {
    if (!m_printer) m_printer = std::make_unique<owl::TPrinter>();
    m_printer->Setup(this);
}

void CZTBaseWnd::CmCurrentFont() {
    LOGFONTA font = m_context->GetCurrentFont();
    if (zt::dlg::ChooseTextFont(this, font)) m_context->SetCurrentFont(font);
}

LRESULT CZTBaseWnd::WMAbortPrint(WPARAM, LPARAM) {
    m_context->SetPrintAbort(true);
    return 0;
}
