#include "platform/print/qtprinter_p.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace owl::print {

namespace {
double Millimetres(int hundredths) {
    return hundredths / 100.0;
}
int Hundredths(double millimetres) {
    return static_cast<int>(std::lround(millimetres * 100));
}
}  // namespace

QPageSize SheetSize(const TSize& paper) {
    const int shorter = std::min(paper.cx, paper.cy);
    const int longer = std::max(paper.cx, paper.cy);
    return QPageSize(QSizeF(Millimetres(shorter), Millimetres(longer)), QPageSize::Millimeter, QString(),
                     QPageSize::ExactMatch);
}

QPageLayout::Orientation SheetOrientation(const TSize& paper) {
    return paper.cx > paper.cy ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool HasPrinter() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void ApplyData(const TPrintDialog::TData& data, QPrinter& printer) {
    const QString name = QString::fromStdString(data.PrinterName);
    const bool toPrinter = HasPrinter() && data.OutputFile.empty();
    if (toPrinter) {
        if (!name.isEmpty()) printer.setPrinterName(name);
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(data.OutputFile));
        // A file has no unprintable border: the printable area is the whole sheet.
        printer.setFullPage(true);
    }
    if (data.PaperSize.cx > 0 && data.PaperSize.cy > 0) {
        printer.setPageSize(SheetSize(data.PaperSize));
        printer.setPageOrientation(SheetOrientation(data.PaperSize));
    }
    if (toPrinter)
        printer.setPageMargins(QMarginsF(Millimetres(data.MinMargin.left), Millimetres(data.MinMargin.top),
                                         Millimetres(data.MinMargin.right), Millimetres(data.MinMargin.bottom)),
                               QPageLayout::Millimeter);
    else
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setCopyCount(std::max(data.Copies, 1));
    if ((data.Flags & PD_PAGENUMS) && data.FromPage > 0 && data.ToPage >= data.FromPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(data.FromPage, data.ToPage);
    }
}

void ReadData(const QPrinter& printer, TPrintDialog::TData& data) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        data.OutputFile = printer.outputFileName().toStdString();
    else
        data.PrinterName = printer.printerName().toStdString();
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    data.PaperSize = TSize(Hundredths(paper.width()), Hundredths(paper.height()));
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    data.Margin = TRect(Hundredths(margins.left()), Hundredths(margins.top()), Hundredths(margins.right()),
                        Hundredths(margins.bottom()));
    data.Copies = printer.copyCount();
    data.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
    if (printer.printRange() == QPrinter::PageRange) {
        data.Flags |= PD_PAGENUMS;
        data.FromPage = printer.fromPage();
        data.ToPage = printer.toPage();
    }
}

}  // namespace owl::print
