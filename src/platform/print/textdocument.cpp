#include "platform/print/textdocument.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <system_error>

namespace owl {

namespace {

constexpr double kMarginMillimetres = 20.0;
constexpr int kBodyPointSize = 10;

}  // namespace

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
        document.setMarkdown(QString::fromUtf8(markdown.data(), static_cast<qsizetype>(markdown.size())));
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
