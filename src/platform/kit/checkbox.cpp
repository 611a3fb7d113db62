/*
 * Keeps the check state in m_state and makes the Qt widget follow it. A click arrives at
 * nextCheckState, which passes it to Clicked instead of letting Qt change the box; Clicked either
 * toggles the state or shows the present one again, and both ways end in ApplyState.
 */
#include "platform/kit/checkbox.h"

#include <QCheckBox>

#include "platform/kit/controls_p.h"
#include "platform/kit/window_p.h"

namespace owl {

void ClickableCheckBox::nextCheckState() {
    if (auto* box = dynamic_cast<TCheckBox*>(OwnerOf(this))) box->Clicked();
}

TCheckBox::TCheckBox(TWindow* parent, int id) : TControl(parent, id) {}

bool TCheckBox::IsThreeState() const {
    const DWORD kind = GetStyle() & BS_TYPEMASK;
    return kind == BS_3STATE || kind == BS_AUTO3STATE;
}

bool TCheckBox::IsAutomatic() const {
    const DWORD kind = GetStyle() & BS_TYPEMASK;
    // A box without a template is automatic whatever its style says.
    return GetTemplate() == nullptr || kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON;
}

void TCheckBox::MakeWidget() {
    auto* box = new ClickableCheckBox(WidgetOf(GetParent()));
    box->setTristate(IsThreeState());
    AttachButton(*this, box);
    PlaceWidget();
    // Shows a state that was set before the widget existed.
    ApplyState();
}

void TCheckBox::ApplyState() {
    // Null until the widget is made; until then SetCheck changes only m_state.
    auto* button = qobject_cast<QAbstractButton*>(GetImpl().widget.data());
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        box->setCheckState(m_state == BF_CHECKED     ? Qt::Checked
                           : m_state == BF_UNCHECKED ? Qt::Unchecked
                                                     : Qt::PartiallyChecked);
    } else if (button != nullptr) {
        // A button that is not a QCheckBox has no third look here, so an indeterminate state shows
        // as unchecked.
        button->setChecked(m_state == BF_CHECKED);
    }
}

UINT TCheckBox::GetCheck() const {
    return m_state;
}

void TCheckBox::SetCheck(UINT state) {
    if (state != BF_UNCHECKED && state != BF_CHECKED) state = IsThreeState() ? BF_INDETERMINATE : BF_CHECKED;
    m_state = state;
    ApplyState();
}

void TCheckBox::Toggle() {
    if (!IsThreeState()) {
        SetCheck(m_state == BF_CHECKED ? BF_UNCHECKED : BF_CHECKED);
        return;
    }
    SetCheck(m_state == BF_UNCHECKED ? BF_CHECKED : m_state == BF_CHECKED ? BF_INDETERMINATE : BF_UNCHECKED);
}

void TCheckBox::Clicked() {
    if (IsAutomatic())
        Toggle();
    else
        ApplyState();
}

}  // namespace owl
