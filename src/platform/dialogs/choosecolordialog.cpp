#include "platform/dialogs/choosecolordialog.h"

#include <QColorDialog>

#include "platform/gdi/color_p.h"
#include "platform/kit/window_p.h"

namespace owl {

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
    QColorDialog dialog(gdi::ToQColor(data_.color), WidgetOf(parent_));
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, gdi::ToQColor(data_.customColors[static_cast<std::size_t>(i)]));
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    data_.color = gdi::FromQRgb(dialog.selectedColor().rgb());
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        data_.customColors[static_cast<std::size_t>(i)] = gdi::FromQRgb(QColorDialog::customColor(i).rgb());
    return IDOK;
}

}  // namespace owl
