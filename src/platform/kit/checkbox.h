#pragma once
// A check box, two- or three-state (BS_AUTO3STATE, BS_3STATE). A click by the user moves an
// automatic box to its next state (unchecked, checked, then indeterminate for three-state
// boxes) and sends BN_CLICKED to the parent.

#include "platform/kit/control.h"

namespace owl {

class TCheckBox : public TControl {
public:
    TCheckBox(TWindow* parent, int id);

    void Check() { SetCheck(BF_CHECKED); }
    void Uncheck() { SetCheck(BF_UNCHECKED); }
    void Toggle();
    // BF_UNCHECKED, BF_CHECKED or BF_INDETERMINATE.
    UINT GetCheck() const;
    // Any state other than the three counts as indeterminate on a three-state box and as
    // checked on a two-state one.
    void SetCheck(UINT state);
    bool IsChecked() const { return GetCheck() == BF_CHECKED; }
    bool IsIndeterminate() const { return GetCheck() == BF_INDETERMINATE; }
    bool IsThreeState() const;
    bool IsAutomatic() const;

    // The user's click: what a person pressing the box causes.
    virtual void Clicked();

protected:
    void MakeWidget() override;
    void ApplyState();
    UINT m_state = BF_UNCHECKED;
};

}  // namespace owl
