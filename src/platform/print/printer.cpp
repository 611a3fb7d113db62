#include "platform/print/printer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QStandardPaths>

#include <malloc.h>

#include <algorithm>
#include <cmath>

#include "platform/dialogs/messagebox.h"
#include "platform/gdi/devicecontext_p.h"
#include "platform/gdi/printdc.h"
#include "platform/print/printerabortdlg.h"
#include "platform/print/pdfcompression_p.h"
#include "platform/print/printout.h"
#include "platform/print/qtprinter_p.h"
#include "platform/shell/largepageheap.h"

namespace owl {

namespace {

// The printout's title as a file name in the documents folder: characters that a file name
// cannot hold, or that would lead elsewhere, become "_".
std::string DefaultPdfPath(const std::string& title) {
    QString name = QString::fromStdString(title).trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 32) c = QLatin1Char('_');
    if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("print"));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf")).toStdString();
}

gdi::DeviceCaps PrinterCaps(const QPageLayout& layout, int resolution) {
    const QRect printable = layout.paintRectPixels(resolution);
    const QRect sheet = layout.fullRectPixels(resolution);
    const QRectF printableMm = layout.paintRect(QPageLayout::Millimeter);
    gdi::DeviceCaps caps;
    caps.technology = DT_RASPRINTER;
    caps.logPixelsX = caps.logPixelsY = resolution;
    caps.horzRes = printable.width();
    caps.vertRes = printable.height();
    caps.horzSize = static_cast<int>(std::lround(printableMm.width()));
    caps.vertSize = static_cast<int>(std::lround(printableMm.height()));
    caps.physicalWidth = sheet.width();
    caps.physicalHeight = sheet.height();
    caps.physicalOffsetX = printable.left() - sheet.left();
    caps.physicalOffsetY = printable.top() - sheet.top();
    return caps;
}

// Where the pages go, as the Printing window says it.
std::string DeviceText(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return "to " + QFileInfo(printer.outputFileName()).fileName().toStdString();
    return "on " + printer.printerName().toStdString();
}

// Qt's PDF writer takes two buffers of 10 MB for every page it compresses and lets them go
// again. With the allocator's defaults each page maps and unmaps them (or grows and trims the
// heap), which costs more than drawing the page; during a job they stay in the heap, and the
// memory goes back when it ends.
// A heap reserved for reuse at start keeps them already, and keeps its settings.
class TPageBufferScope {
public:
    TPageBufferScope() : m_active(!zt::platform::HeapKeptForReuse()) {
        if (!m_active) return;
        mallopt(M_MMAP_THRESHOLD, kHeldBytes);
        mallopt(M_TRIM_THRESHOLD, 2 * kHeldBytes);
    }
    ~TPageBufferScope() {
        if (!m_active) return;
        mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
        mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
        malloc_trim(0);
    }
    TPageBufferScope(const TPageBufferScope&) = delete;
    TPageBufferScope& operator=(const TPageBufferScope&) = delete;

private:
    static constexpr int kHeldBytes = 32 * 1024 * 1024;
    static constexpr int kDefaultThreshold = 128 * 1024;
    bool m_active;
};

// Between pages the Printing window (and the rest of the program) handles what happened while
// the page printed: a Cancel then stops the job before the next page.
void AnswerBetweenPages(TPrinterAbortDlg& dialog, int page) {
    QCoreApplication::processEvents();
    if (const TPrinterAbortDriver driver = InstalledDriver<TPrinterAbortDriver>()) driver(dialog, page);
}

}  // namespace

TPrinter::TPrinter() = default;

void TPrinter::Setup(TWindow* parent) {
    TPrintDialog::TData data = m_data;
    data.Flags = PD_PRINTSETUP;
    data.DoPageSetup = false;
    if (TPrintDialog(parent, data).Execute() == IDOK) {
        m_data.PrinterName = data.PrinterName;
        m_data.OutputFile = data.OutputFile;
    }
}

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt) {
    m_error = 0;
    int minPage = 1;
    int maxPage = 1;
    int selFrom = 0;
    int selTo = 0;
    printout.GetDialogInfo(minPage, maxPage, selFrom, selTo);
    // This job's choices: the printer stays chosen for the next job, a file named after this
    // printout does not.
    TPrintDialog::TData data = m_data;
    data.MinPage = minPage;
    data.MaxPage = maxPage;
    const bool selected = selFrom > 0 && selTo >= selFrom;
    data.FromPage = selected ? selFrom : minPage;
    data.ToPage = selected ? selTo : maxPage;
    data.Flags = (data.Flags & ~(PD_PRINTSETUP | PD_PAGENUMS)) | (selected ? PD_PAGENUMS : 0);
    data.DoPageSetup = false;
    if (!print::HasPrinter() && data.OutputFile.empty()) data.OutputFile = DefaultPdfPath(printout.GetTitle());
    if (prompt && TPrintDialog(parent, data).Execute() != IDOK) return false;
    m_data.PrinterName = data.PrinterName;
    m_data.Copies = data.Copies;

    int from = minPage;
    int to = maxPage;
    if (data.Flags & PD_PAGENUMS) {
        from = std::max(data.FromPage, minPage);
        to = std::min(data.ToPage, maxPage);
    }
    if (to < from || !printout.HasPage(from)) {
        m_error = SP_ERROR;
        return false;
    }

    QPrinter printer(QPrinter::HighResolution);
    print::ApplyData(data, printer);
    printer.setDocName(QString::fromStdString(printout.GetTitle()));
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    // The pages and fonts are compressed as the painter writes them, up to its end.
    const print::DefaultCompressionScope compression(print::kPdfCompressionLevel);
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_error = toFile ? SP_OUTOFDISK : SP_ERROR;
        ::MessageBox(parent,
                     toFile ? "The file \"" + data.OutputFile + "\" could not be written."
                            : std::string("The printer could not be started."),
                     "Print", MB_OK | MB_ICONERROR);
        return false;
    }
    const gdi::DeviceCaps caps = PrinterCaps(printer.pageLayout(), printer.resolution());
    bool cancelled = false;
    TPrinterAbortDlg dialog(parent, printout.GetTitle(), DeviceText(printer), [&cancelled] { cancelled = true; });
    dialog.Create();
    {
        TPageBufferScope buffers;
        TPrintDC dc(gdi::CreatePainterDC(&painter, caps));
        printout.SetPrintParams(&dc, TSize(caps.horzRes, caps.vertRes));
        printout.BeginPrinting();
        printout.BeginDocument(from, to, 0);
        for (int page = from; page <= to && printout.HasPage(page); ++page) {
            if (page != from) gdi::FlushDrawing(*dc.GetHDC());
            if (page != from && !printer.newPage()) {
                m_error = SP_ERROR;
                break;
            }
            dialog.SetPage(page, to);
            TRect band(0, 0, caps.horzRes, caps.vertRes);
            printout.PrintPage(page, band, 0);
            AnswerBetweenPages(dialog, page);
            if (cancelled) {
                m_error = SP_USERABORT;
                break;
            }
        }
        printout.EndDocument();
        gdi::FlushDrawing(*dc.GetHDC());
        painter.end();
        printout.SetPrintParams(nullptr, TSize());
        printout.EndPrinting();
    }
    if (dialog.IsCreated()) dialog.Destroy(IDCANCEL);
    return m_error == 0;
}

bool PrintPageToPng(TPrintout& printout, int page, const TPrintDialog::TData& setup, int dotsPerInch,
                    const std::string& path) {
    if (dotsPerInch <= 0 || !printout.HasPage(page)) return false;
    const TSize paper = setup.PaperSize.cx > 0 && setup.PaperSize.cy > 0 ? setup.PaperSize : TSize(21000, 29700);
    const QPageLayout layout(print::SheetSize(paper), print::SheetOrientation(paper), QMarginsF(0, 0, 0, 0),
                             QPageLayout::Millimeter);
    const gdi::DeviceCaps caps = PrinterCaps(layout, dotsPerInch);
    QImage image(caps.physicalWidth, caps.physicalHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    {
        TPrintDC dc(gdi::CreatePainterDC(&painter, caps));
        printout.SetPrintParams(&dc, TSize(caps.horzRes, caps.vertRes));
        printout.BeginPrinting();
        printout.BeginDocument(page, page, 0);
        TRect band(0, 0, caps.horzRes, caps.vertRes);
        printout.PrintPage(page, band, 0);
        printout.EndDocument();
        printout.SetPrintParams(nullptr, TSize());
        printout.EndPrinting();
    }
    painter.end();
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace owl
