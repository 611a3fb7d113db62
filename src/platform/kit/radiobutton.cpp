/*
 * Routes a toolkit click to the owning control, which checks an automatic button and then unchecks
 * the other radio buttons its dialog counts in the same group.
 */
#include "platform/kit/radiobutton.h"

#include "platform/kit/controls_p.h"
#include "platform/kit/dialog.h"
#include "platform/kit/window_p.h"

namespace owl {

void ClickableRadioButton::nextCheckState() {
    if (auto* radio = dynamic_cast<TRadioButton*>(OwnerOf(this))) radio->Clicked();
}

TRadioButton::TRadioButton(TWindow* parent, int id) : TCheckBox(parent, id) {}

void TRadioButton::MakeWidget() {
    AttachButton(*this, new ClickableRadioButton(WidgetOf(GetParent())));
    PlaceWidget();
    ApplyState();
}

void TRadioButton::Clicked() {
    // A button that is not automatic gains no check here, and its group is left alone.
    if (!IsAutomatic()) {
        ApplyState();
        return;
    }
    SetCheck(BF_CHECKED);
    auto* dialog = dynamic_cast<TDialog*>(GetParent());
    // Groups are known to the dialog, so under another kind of parent no other button is
    // unchecked.
    if (dialog == nullptr) return;
    for (TControl* other : dialog->GroupOf(*this)) {
        auto* radio = dynamic_cast<TRadioButton*>(other);
        if (radio != nullptr && radio != this) radio->Uncheck();
    }
}

}  // namespace owl
