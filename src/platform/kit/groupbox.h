#pragma once
// A group box: a titled frame drawn behind the controls it surrounds.

#include "platform/kit/control.h"

namespace owl {

class TGroupBox : public TControl {
public:
    TGroupBox(TWindow* parent, int id);

protected:
    void MakeWidget() override;
};

}  // namespace owl
