#include "platform/dialogs/choosecolordialog.h"

#include <QColorDialog>

#include "platform/kit/window_p.h"

namespace owl {

namespace {
QColor ColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF RefOf(const QColor& c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}
}  // namespace

TChooseColorDriver SetChooseColorDriver(TChooseColorDriver driver) { return ReplaceDriver(std::move(driver)); }

int TChooseColorDialog::Execute() {
    if (const TChooseColorDriver driver = InstalledDriver<TChooseColorDriver>()) {
        TChooseColorData answer = data_;
        if (driver(answer) != IDOK)
            return IDCANCEL;
        // Only the colour's three bytes are a colour.
        answer.color &= 0x00FFFFFF;
        data_ = answer;
        return IDOK;
    }
    QColorDialog dialog(ColorOf(data_.color), WidgetOf(parent_));
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, ColorOf(data_.customColors[static_cast<std::size_t>(i)]));
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    data_.color = RefOf(dialog.selectedColor());
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        data_.customColors[static_cast<std::size_t>(i)] = RefOf(QColorDialog::customColor(i));
    return IDOK;
}

}  // namespace owl
