#include "platform/kit/radiobutton.h"

#include "platform/kit/controls_p.h"
#include "platform/kit/dialog.h"
#include "platform/kit/window_p.h"

namespace owl {

void ClickableRadioButton::nextCheckState() {
    if (auto* radio = dynamic_cast<TRadioButton*>(OwnerOf(this)))
        radio->Clicked();
}

TRadioButton::TRadioButton(TWindow* parent, int id) : TCheckBox(parent, id) {}

void TRadioButton::MakeWidget() {
    auto* radio = new ClickableRadioButton(WidgetOf(GetParent()));
    GetImpl().widget = radio;
    GetImpl().setText = [radio](const QString& text) { radio->setText(text); };
    GetImpl().getText = [radio] { return radio->text(); };
    QObject::connect(radio, &QRadioButton::clicked, radio, [radio] {
        if (auto* owner = dynamic_cast<TControl*>(OwnerOf(radio)))
            owner->NotifyParent(BN_CLICKED);
    });
    PlaceWidget();
    ApplyState();
}

void TRadioButton::Clicked() {
    if (!IsAutomatic()) {
        ApplyState();
        return;
    }
    SetCheck(BF_CHECKED);
    auto* dialog = dynamic_cast<TDialog*>(GetParent());
    if (dialog == nullptr)
        return;
    for (TControl* other : dialog->GroupOf(*this)) {
        auto* radio = dynamic_cast<TRadioButton*>(other);
        if (radio != nullptr && radio != this)
            radio->Uncheck();
    }
}

}  // namespace owl
