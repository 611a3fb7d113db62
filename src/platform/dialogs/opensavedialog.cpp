#include "platform/dialogs/opensavedialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/kit/fonts_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
// "Music (*.ztw)" with patterns "*.ztw;*.zt" becomes "Music (*.ztw *.zt)".
QString QtFilter(const std::pair<std::string, std::string>& entry) {
    QString name = QString::fromStdString(entry.first).trimmed();
    if (name.endsWith(QLatin1Char(')'))) {
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open > 0)
            name = name.left(open).trimmed();
    }
    QString patterns = QString::fromStdString(entry.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return name + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
}

void AddDefaultExtension(TOpenSaveData& data) {
    if (data.defaultExt.empty() || data.fileName.empty())
        return;
    if (QFileInfo(QString::fromStdString(data.fileName)).suffix().isEmpty())
        data.fileName += "." + data.defaultExt;
}
}  // namespace

TFileDialogDriver SetFileDialogDriver(TFileDialogDriver driver) { return ReplaceDriver(std::move(driver)); }

std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c != '|') {
            part += c;
            continue;
        }
        parts.push_back(part);
        part.clear();
    }
    if (!part.empty())
        parts.push_back(part);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

int TOpenSaveDialog::Execute() {
    if (const TFileDialogDriver driver = InstalledDriver<TFileDialogDriver>()) {
        TOpenSaveData answer = data_;
        const int result = driver(save_, answer);
        if (result != IDOK)
            return IDCANCEL;
        data_ = answer;
        AddDefaultExtension(data_);
        return IDOK;
    }
    QFileDialog dialog(WidgetOf(parent_), QString::fromStdString(data_.title), QString::fromStdString(data_.initialDir));
    UseDialogFace(&dialog);
    dialog.setAcceptMode(save_ ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save_ ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (data_.flags & OFN_OVERWRITEPROMPT) == 0);
    QStringList filters;
    for (const auto& entry : ParseFileFilter(data_.filter))
        filters << QtFilter(entry);
    dialog.setNameFilters(filters);
    if (data_.filterIndex >= 1 && data_.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[data_.filterIndex - 1]);
    if (!data_.defaultExt.empty())
        dialog.setDefaultSuffix(QString::fromStdString(data_.defaultExt));
    if (!data_.fileName.empty())
        dialog.selectFile(QString::fromStdString(data_.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return IDCANCEL;
    data_.fileName = dialog.selectedFiles().front().toStdString();
    data_.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    AddDefaultExtension(data_);
    return IDOK;
}

}  // namespace owl
