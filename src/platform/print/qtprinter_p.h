#pragma once
// Between the print dialog's data record and a Qt printer: the printer (or a PDF file when
// there is none), the paper, the margins and the page range.

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "platform/print/printdialog.h"

namespace owl::print {

// Whether the system has a printer at all.
bool HasPrinter();
// Sets up printer from the record: the named or default printer, or PDF output to the
// record's file when there is no printer; the paper and margins; the page range.
void ApplyData(const TPrintDialog::TData& data, QPrinter& printer);
// The sheet of a paper size in hundredths of a millimetre: a paper wider than high is the
// portrait size turned to landscape, as a printer knows it.
QPageSize SheetSize(const TSize& paper);
QPageLayout::Orientation SheetOrientation(const TSize& paper);
// Reads back what a dialog over the printer chose.
void ReadData(const QPrinter& printer, TPrintDialog::TData& data);

}  // namespace owl::print
