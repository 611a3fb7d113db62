/*
 * Runs the open and save dialogs over the caller's TOpenSaveData, through an installed driver or
 * Qt's file dialog. ParseFileFilter splits the filter string into pairs, QtFilter rewrites each
 * for Qt, and the position in that list links Qt's chosen filter to the data's index, which counts
 * from 1. On both paths an accepted name passes through AddDefaultExtension last.
 */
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
        // Only the last bracketed group goes: "Music (old) (*.ztw)" keeps "Music (old)". A name
        // that is nothing but brackets stays whole, so that it does not become empty.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open > 0) name = name.left(open).trimmed();
    }
    QString patterns = QString::fromStdString(entry.second);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return name + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
}

void AddDefaultExtension(TOpenSaveData& data) {
    if (data.defaultExt.empty() || data.fileName.empty()) return;
    // An ending is what follows the last dot, so with "ztw" as default "song" becomes "song.ztw",
    // while "song.v2" stays as it is.
    if (QFileInfo(QString::fromStdString(data.fileName)).suffix().isEmpty()) data.fileName += "." + data.defaultExt;
}
}  // namespace

TFileDialogDriver SetFileDialogDriver(TFileDialogDriver driver) {
    return ReplaceDriver(std::move(driver));
}

std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c != '|') {
            part += c;
            continue;
        }
        // Empty parts are kept here, since dropping one would shift names and patterns against
        // each other for the rest of the list.
        parts.push_back(part);
        part.clear();
    }
    if (!part.empty()) parts.push_back(part);
    std::vector<std::pair<std::string, std::string>> pairs;
    // "A|*.a|B" gives three parts and one pair: the step from B would need a fourth part.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

int TOpenSaveDialog::Execute() {
    if (const TFileDialogDriver driver = InstalledDriver<TFileDialogDriver>()) {
        // The driver works on a copy, so a cancelled answer leaves no half-made changes in the
        // caller's data.
        TOpenSaveData answer = m_data;
        const int result = driver(m_save, answer);
        if (result != IDOK) return IDCANCEL;
        m_data = answer;
        AddDefaultExtension(m_data);
        return IDOK;
    }
    QFileDialog dialog(WidgetOf(m_parent), QString::fromStdString(m_data.title),
                       QString::fromStdString(m_data.initialDir));
    UseDialogFace(&dialog);
    dialog.setAcceptMode(m_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(m_save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt asks before overwriting unless told not to, the reverse of the flag, so the option is set
    // when the flag is missing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (m_data.flags & OFN_OVERWRITEPROMPT) == 0);
    QStringList filters;
    for (const auto& entry : ParseFileFilter(m_data.filter)) filters << QtFilter(entry);
    dialog.setNameFilters(filters);
    // An index of 0 or past the end selects nothing, and the dialog keeps its own first choice.
    if (m_data.filterIndex >= 1 && m_data.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[m_data.filterIndex - 1]);
    if (!m_data.defaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(m_data.defaultExt));
    if (!m_data.fileName.empty()) dialog.selectFile(QString::fromStdString(m_data.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
    m_data.fileName = dialog.selectedFiles().front().toStdString();
    // The second filter is found at 1 and stored as 2; a filter not in the list gives -1 and so 0.
    m_data.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    AddDefaultExtension(m_data);
    return IDOK;
}

}  // namespace owl
