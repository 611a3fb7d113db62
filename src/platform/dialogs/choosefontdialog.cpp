#include "platform/dialogs/choosefontdialog.h"

#include <QFontDialog>
#include <QFontInfo>
#include <algorithm>
#include <cstring>

#include "platform/kit/fonts_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
void StoreFont(const QFont& font, TChooseFontData& data) {
    LOGFONTA& lf = data.logFont;
    const QFontInfo info(font);
    const int pixels =
        font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
    lf.lfHeight = -pixels;
    lf.lfWidth = 0;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    SetFaceName(lf, font.family().toStdString());
    data.pointSize = pixels * 720 / 96;
}
}  // namespace

TChooseFontDriver SetChooseFontDriver(TChooseFontDriver driver) {
    return ReplaceDriver(std::move(driver));
}

int TChooseFontDialog::Execute() {
    if (const TChooseFontDriver driver = InstalledDriver<TChooseFontDriver>()) {
        TChooseFontData answer = m_data;
        if (driver(answer) != IDOK) return IDCANCEL;
        answer.logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
        const int pixels = answer.logFont.lfHeight < 0 ? -answer.logFont.lfHeight : answer.logFont.lfHeight;
        answer.pointSize = pixels * 720 / 96;
        m_data = answer;
        return IDOK;
    }
    QFontDialog dialog(FontFromLogFont(m_data.logFont), WidgetOf(m_parent));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    UseDialogFace(&dialog);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    StoreFont(dialog.selectedFont(), m_data);
    return IDOK;
}

}  // namespace owl
