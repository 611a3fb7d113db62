#include "platform/kit/fonts_p.h"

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

}  // namespace owl
