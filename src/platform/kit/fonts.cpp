#include "platform/kit/fonts_p.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cstring>

namespace owl {

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

QFont DialogFont(const std::string& face, int pointSize) {
    QFont font(QString::fromStdString(face.empty() ? std::string("MS Shell Dlg") : face));
    const int points = pointSize > 0 ? pointSize : 8;
    font.setPixelSize((points * 96 + 36) / 72);
    return font;
}

QFont FontFromLogFont(const LOGFONTA& lf) {
    QFont font(QString::fromLatin1(lf.lfFaceName, static_cast<qsizetype>(strnlen(lf.lfFaceName, LF_FACESIZE))));
    if (lf.lfHeight < 0) {
        font.setPixelSize(-lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // The cell height includes the internal leading; the pixel size is the em height.
        font.setPixelSize(lf.lfHeight);
        const QFontMetricsF metrics(font);
        const qreal cell = metrics.ascent() + metrics.descent();
        if (cell > 0)
            font.setPixelSize(std::max(1, static_cast<int>(lf.lfHeight * lf.lfHeight / cell + 0.5)));
    }
    if (lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}

}  // namespace owl
