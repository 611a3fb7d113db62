#include "platform/kit/fonts_p.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include "platform/gdi/fontmapping_p.h"

namespace owl {

void InstallFontSubstitutions() {
    for (const auto& substitute : gdi::FaceSubstitutes())
        QFont::insertSubstitution(QLatin1String(substitute.face), QLatin1String(substitute.family));
}

QFont DialogFont(const std::string& face, int pointSize) {
    QFont font(QString::fromStdString(face.empty() ? std::string("MS Shell Dlg") : face));
    const int points = pointSize > 0 ? pointSize : 8;
    font.setPixelSize((points * 96 + 36) / 72);
    return font;
}

void UseDialogFace(QWidget* window) {
    if (window != nullptr) window->setFont(DialogFont("MS Shell Dlg", 8));
}

int TitleBarWidth(const QString& title) {
    constexpr int kButtons = 3;  // minimise, maximise, close
    constexpr int kButtonPadding = 4;
    constexpr int kLabelPadding = 16;  // both ends of the title together
    if (title.isEmpty()) return 0;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The title stands in the middle of the whole bar: the buttons' room is kept on both sides.
    const int buttons = kButtons * (metrics.height() + kButtonPadding);
    return metrics.horizontalAdvance(title) + kLabelPadding + 2 * buttons;
}

QFont FontFromLogFont(const LOGFONTA& lf) {
    // The screen's logical units are pixels, so the drawing layer's font serves as it is made.
    QFont font = gdi::MakeFont(lf);
    // Window text is hinted and kerned like the toolkit's own; with no height it keeps the
    // toolkit's size.
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setKerning(true);
    if (lf.lfHeight == 0) font.setPointSizeF(QGuiApplication::font().pointSizeF());
    return font;
}

}  // namespace owl
