#include "platform/print/textdocument.h"
#include "platform/print/textdocument_p.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <system_error>

namespace owl {

namespace {

constexpr double kMarginMillimetres = 20.0;
constexpr int kBodyPointSize = 10;

// The reader's own flag for tables; the document's dialects offer tables only together with
// strike-through (a "~" pair), underline and automatic links, which the guides do not mean.
constexpr int kMarkdownTables = 0x0100;

// Tables as read have their text against the cell lines and doubled borders: give them room
// and single lines.
void SpaceOutTables(QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        QTextTableFormat format = table->format();
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorderCollapse(true);
        table->setFormat(format);
    }
}

}  // namespace

void SetDocumentMarkdown(QTextDocument& document, const std::string& markdown) {
    const QTextDocument::MarkdownFeatures features(QTextDocument::MarkdownDialectCommonMark | kMarkdownTables |
                                                   QTextDocument::MarkdownNoHTML);
    document.setMarkdown(QString::fromUtf8(markdown.data(), static_cast<qsizetype>(markdown.size())), features);
}

bool WriteMarkdownAsPdf(const std::string& markdown, const std::string& title, const std::filesystem::path& path) {
    const std::filesystem::path partial = path.string() + ".part";
    {
        QPdfWriter writer(QString::fromStdString(partial.string()));
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Zentavo"));
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                        QPageLayout::Millimeter));
        QTextDocument document;
        QFont body(QStringLiteral("DejaVu Sans"));
        body.setPointSize(kBodyPointSize);
        document.setDefaultFont(body);
        SetDocumentMarkdown(document, markdown);
        SpaceOutTables(document);
        document.setMetaInformation(QTextDocument::DocumentTitle, QString::fromStdString(title));
        document.print(&writer);
    }
    std::error_code error;
    if (std::filesystem::file_size(partial, error) == 0 || error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, path, error);
    return !error;
}

}  // namespace owl
