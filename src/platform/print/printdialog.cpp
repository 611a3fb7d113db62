#include "platform/print/printdialog.h"

#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

#include "platform/kit/window_p.h"
#include "platform/print/qtprinter_p.h"

namespace owl {

namespace {

// The page set-up dialog edits the paper and margins only.
void ReadPageSetup(const QPrinter& printer, TPrintDialog::TData& data) {
    TPrintDialog::TData read = data;
    print::ReadData(printer, read);
    data.PaperSize = read.PaperSize;
    data.Margin = read.Margin;
}

// Set-up only chooses the printer and its settings; nothing prints when it is confirmed.
void ShowAsPrintSetup(QPrintDialog& dialog) {
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) accept->setText(QStringLiteral("OK"));
    }
}

int RunQtDialog(TWindow* parent, TPrintDialog::TData& data) {
    QPrinter printer(QPrinter::HighResolution);
    print::ApplyData(data, printer);
    if (data.Kind() == TPrintDialogKind::PageSetup) {
        if (data.PageSetupFlags & PSD_MARGINS)
            printer.setPageMargins(QMarginsF(data.Margin.left / 100.0, data.Margin.top / 100.0,
                                             data.Margin.right / 100.0, data.Margin.bottom / 100.0),
                                   QPageLayout::Millimeter);
        QPageSetupDialog dialog(&printer, WidgetOf(parent));
        if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
        ReadPageSetup(printer, data);
        return IDOK;
    }
    QPrintDialog dialog(&printer, WidgetOf(parent));
    if (data.Kind() == TPrintDialogKind::PrintSetup) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        ShowAsPrintSetup(dialog);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, (data.Flags & PD_NOPAGENUMS) == 0);
        dialog.setOption(QAbstractPrintDialog::PrintSelection,
                         (data.Flags & PD_NOSELECTION) == 0 && (data.Flags & PD_SELECTION) != 0);
        if (data.MinPage > 0 && data.MaxPage >= data.MinPage) dialog.setMinMax(data.MinPage, data.MaxPage);
    }
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    print::ReadData(printer, data);
    return IDOK;
}

}  // namespace

TPrintDialogDriver SetPrintDialogDriver(TPrintDialogDriver driver) {
    return ReplaceDriver(std::move(driver));
}

int TPrintDialog::Execute() {
    TData answer = m_data;
    int result = IDCANCEL;
    if (const TPrintDialogDriver driver = InstalledDriver<TPrintDialogDriver>())
        result = driver(answer);
    else
        result = RunQtDialog(m_parent, answer);
    if (result != IDOK) return IDCANCEL;
    m_data = answer;
    return IDOK;
}

}  // namespace owl

BOOL PrintDlgA(PRINTDLGA* record) {
    if (!record) return FALSE;
    owl::TPrintDialog::TData data;
    data.Flags = record->Flags;
    data.FromPage = record->nFromPage;
    data.ToPage = record->nToPage;
    data.MinPage = record->nMinPage;
    data.MaxPage = record->nMaxPage;
    data.Copies = record->nCopies;
    if (owl::TPrintDialog(record->hwndOwner, data).Execute() != IDOK) return FALSE;
    record->Flags = data.Flags;
    record->nFromPage = static_cast<WORD>(std::max(data.FromPage, 0));
    record->nToPage = static_cast<WORD>(std::max(data.ToPage, 0));
    record->nCopies = static_cast<WORD>(std::max(data.Copies, 1));
    return TRUE;
}
