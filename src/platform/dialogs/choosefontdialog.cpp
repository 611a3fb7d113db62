/*
 * Lets the user choose a font over the caller's LOGFONTA, through an installed driver if there is
 * one, else through Qt's own font dialog. On the dialog path InitialFont turns the data into the
 * font shown first, and StoreFont writes the accepted one back, leaving the height to StoreHeight.
 * Both paths touch the caller's data only once the choice is accepted.
 */
#include "platform/dialogs/choosefontdialog.h"

#include <QFontDialog>
#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/kit/fonts_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {

constexpr double kScreenPixelsPerPoint = 96.0 / 72.0;

// The height in points or in screen pixels, as the data keeps it, and the size in tenths of a point.
void StoreHeight(const QFont& font, TChooseFontData& data) {
    // A QFont is sized in points or in pixels and gives -1 for the other, so a 16 pixel font is
    // worked back to 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() / kScreenPixelsPerPoint;
    if (data.heightInPoints) {
        data.logFont.lfHeight = -static_cast<LONG>(std::lround(points));
        data.pointSize = static_cast<int>(std::lround(points * 10.0));
        return;
    }
    // The tenths of a point follow from the whole pixels: 10 points give 13 pixels, and those give
    // 97, not 100.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(points * kScreenPixelsPerPoint + 0.5);
    data.logFont.lfHeight = -pixels;
    data.pointSize = pixels * 720 / 96;
}

QFont InitialFont(const TChooseFontData& data) {
    QFont font = FontFromLogFont(data.logFont);
    // A height of 0 asks for no particular size, and Qt refuses a point size of 0, so the font
    // then keeps the size it has.
    if (data.heightInPoints && data.logFont.lfHeight != 0) font.setPointSizeF(std::abs(data.logFont.lfHeight));
    return font;
}

void StoreFont(const QFont& font, TChooseFontData& data) {
    LOGFONTA& lf = data.logFont;
    StoreHeight(font, data);
    lf.lfWidth = 0;
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    SetFaceName(lf, font.family().toStdString());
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
        const int height = std::abs(static_cast<int>(answer.logFont.lfHeight));
        // Whatever point size the driver left is replaced by the one its height gives: 12 in
        // points or 16 in pixels both make 120.
        answer.pointSize = answer.heightInPoints ? height * 10 : height * 720 / 96;
        m_data = answer;
        return IDOK;
    }
    QFontDialog dialog(InitialFont(m_data), WidgetOf(m_parent));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    UseDialogFace(&dialog);
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    StoreFont(dialog.selectedFont(), m_data);
    return IDOK;
}

}  // namespace owl
