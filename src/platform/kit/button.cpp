#include "platform/kit/button.h"

#include <QPushButton>

#include "platform/kit/controls_p.h"
#include "platform/kit/window_p.h"

namespace owl {

TButton::TButton(TWindow* parent, int id) : TControl(parent, id) {}

void TButton::MakeWidget() {
    auto* button = new QPushButton(WidgetOf(GetParent()));
    AttachButton(*this, button);
    button->setAutoDefault(true);
    button->setDefault((GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
    PlaceWidget();
}

bool TButton::IsDefault() const {
    auto* button = qobject_cast<QPushButton*>(GetImpl().widget.data());
    return button != nullptr ? button->isDefault() : (GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

}  // namespace owl
