#include "platform/kit/button.h"

#include <QPushButton>

#include "platform/kit/window_p.h"

namespace owl {

TButton::TButton(TWindow* parent, int id) : TControl(parent, id) {}

void TButton::MakeWidget() {
    auto* button = new QPushButton(WidgetOf(GetParent()));
    GetImpl().widget = button;
    button->setAutoDefault(true);
    button->setDefault((GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    GetImpl().setText = [button](const QString& text) { button->setText(text); };
    GetImpl().getText = [button] { return button->text(); };
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        if (auto* owner = dynamic_cast<TControl*>(OwnerOf(button)))
            owner->NotifyParent(BN_CLICKED);
    });
    PlaceWidget();
}

bool TButton::IsDefault() const {
    auto* button = qobject_cast<QPushButton*>(GetImpl().widget.data());
    return button != nullptr ? button->isDefault() : (GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

}  // namespace owl
