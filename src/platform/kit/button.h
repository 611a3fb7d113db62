#pragma once
// A push button; a click sends its id to the parent as a command. With the owner-drawn style
// the button shows only what its Paint draws.

#include "platform/kit/control.h"

namespace owl {

class TButton : public TControl {
public:
    TButton(TWindow* parent, int id);
    bool IsDefault() const;
    int SetFocusCode() const override { return BN_SETFOCUS; }
    int KillFocusCode() const override { return BN_KILLFOCUS; }

protected:
    void MakeWidget() override;
};

}  // namespace owl
