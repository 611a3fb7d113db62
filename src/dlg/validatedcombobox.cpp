#include "dlg/validatedcombobox.h"

#include "platform/kit/edit.h"

namespace zt::dlg {

void ValidatedComboBox::SetValidator(std::shared_ptr<owl::TValidator> validator) {
    validator_ = std::move(validator);
    if (owl::TEdit* edit = GetEdit())
        edit->SetValidator(validator_);
}

void ValidatedComboBox::SetupWindow() {
    owl::TComboBox::SetupWindow();
    if (owl::TEdit* edit = GetEdit(); edit != nullptr && validator_)
        edit->SetValidator(validator_);
}

}  // namespace zt::dlg
