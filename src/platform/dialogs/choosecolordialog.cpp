#include "platform/dialogs/choosecolordialog.h"

#include <QBoxLayout>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <vector>

#include "platform/gdi/color_p.h"
#include "platform/kit/fonts_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {

// The toolkit's colour dialog shows its colour picker, value fields and "Add to Custom
// Colors" all the time. Closed, the choice shows only the basic and custom colour wells, as
// the caller asks without CC_FULLOPEN; "Define Custom Colors >>" opens the rest unless
// CC_PREVENTFULLOPEN forbids it.
std::vector<QWidget*> CustomColourPanel(QColorDialog& dialog) {
    std::vector<QWidget*> panel;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool picker = child->inherits("QColorPicker") || child->inherits("QColorLuminancePicker") ||
                            child->inherits("QColorShower");
        const auto* button = qobject_cast<QPushButton*>(child);
        const bool addButton =
            button != nullptr && button->text().remove(QLatin1Char('&')) == QStringLiteral("Add to Custom Colors");
        if (picker || addButton) panel.push_back(child);
    }
    return panel;
}

// The box layout that holds widget, searched from layout down.
QBoxLayout* BoxHolding(QLayout* layout, QWidget* widget) {
    if (layout == nullptr) return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box != nullptr && box->indexOf(widget) >= 0) return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout* found = BoxHolding(layout->itemAt(i)->layout(), widget)) return found;
    }
    return nullptr;
}

// "Define Custom Colors >>" under the custom colours, where the panel's "Add to Custom
// Colors" stands when it is open; in the button row when the toolkit lays it out otherwise.
QPushButton* AddOpenButton(QColorDialog& dialog, const std::vector<QWidget*>& panel) {
    const QString text = QStringLiteral("&Define Custom Colors >>");
    for (QWidget* part : panel) {
        if (qobject_cast<QPushButton*>(part) == nullptr) continue;
        if (QBoxLayout* column = BoxHolding(dialog.layout(), part)) {
            auto* open = new QPushButton(text, &dialog);
            column->insertWidget(column->indexOf(part) + 1, open);
            return open;
        }
    }
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    return buttons != nullptr ? buttons->addButton(text, QDialogButtonBox::ActionRole) : nullptr;
}

void StartClosed(QColorDialog& dialog, bool preventOpening) {
    const std::vector<QWidget*> panel = CustomColourPanel(dialog);
    if (panel.empty()) return;  // a toolkit version laid out otherwise: leave it whole
    QPushButton* open = AddOpenButton(dialog, panel);
    if (open == nullptr) return;
    for (QWidget* part : panel) part->hide();
    open->setAutoDefault(false);
    open->setEnabled(!preventOpening);
    QObject::connect(open, &QPushButton::clicked, &dialog, [&dialog, open, panel] {
        for (QWidget* part : panel) part->show();
        open->setEnabled(false);
        dialog.adjustSize();
    });
    dialog.adjustSize();
}

}  // namespace

TChooseColorDriver SetChooseColorDriver(TChooseColorDriver driver) {
    return ReplaceDriver(std::move(driver));
}

int TChooseColorDialog::Execute() {
    if (const TChooseColorDriver driver = InstalledDriver<TChooseColorDriver>()) {
        TChooseColorData answer = m_data;
        if (driver(answer) != IDOK) return IDCANCEL;
        // Only the colour's three bytes are a colour.
        answer.color &= 0x00FFFFFF;
        m_data = answer;
        return IDOK;
    }
    QColorDialog dialog(gdi::ToQColor(m_data.color), WidgetOf(m_parent));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    UseDialogFace(&dialog);
    if ((m_data.flags & CC_FULLOPEN) == 0) StartClosed(dialog, (m_data.flags & CC_PREVENTFULLOPEN) != 0);
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, gdi::ToQColor(m_data.customColors[static_cast<std::size_t>(i)]));
    if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
    m_data.color = gdi::FromQRgb(dialog.selectedColor().rgb());
    for (int i = 0; i < 16 && i < QColorDialog::customCount(); ++i)
        m_data.customColors[static_cast<std::size_t>(i)] = gdi::FromQRgb(QColorDialog::customColor(i).rgb());
    return IDOK;
}

}  // namespace owl
