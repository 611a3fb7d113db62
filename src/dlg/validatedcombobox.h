#pragma once
// A combo box whose edit field carries a validator: typing is filtered through it and OK
// asks it, as for a plain edit. The validator may be given before the window exists; the
// edit field gets it when the window is set up.

#include <memory>

#include "platform/kit/combobox.h"
#include "platform/kit/validator.h"

namespace zt::dlg {

class ValidatedComboBox : public owl::TComboBox {
public:
    ValidatedComboBox(owl::TWindow* parent, int id, int textLimit = 0) : owl::TComboBox(parent, id, textLimit) {}

    void SetValidator(std::shared_ptr<owl::TValidator> validator);
    owl::TValidator* GetValidator() const { return m_validator.get(); }

    void SetupWindow() override;

private:
    std::shared_ptr<owl::TValidator> m_validator;
};

}  // namespace zt::dlg
