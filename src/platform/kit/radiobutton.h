#pragma once
// A radio button. Buttons belong to a group: from a control with WS_GROUP up to the next one.
// A click by the user checks an automatic button and unchecks the others of its group.

#include "platform/kit/checkbox.h"

namespace owl {

class TRadioButton : public TCheckBox {
public:
    TRadioButton(TWindow* parent, int id);
    void Clicked() override;

protected:
    void MakeWidget() override;
};

}  // namespace owl
