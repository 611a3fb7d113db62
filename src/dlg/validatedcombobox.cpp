/*
 * Holds a share in the validator and gives it to the edit field both when it is set and at setup,
 * so either order works.
 */
#include "dlg/validatedcombobox.h"

#include "platform/kit/edit.h"

namespace zt::dlg {

void ValidatedComboBox::SetValidator(std::shared_ptr<owl::TValidator> validator) {
    m_validator = std::move(validator);
    if (owl::TEdit* edit = GetEdit()) edit->SetValidator(m_validator);
}

void ValidatedComboBox::SetupWindow() {
    owl::TComboBox::SetupWindow();
    if (owl::TEdit* edit = GetEdit(); edit != nullptr && m_validator) edit->SetValidator(m_validator);
}

}  // namespace zt::dlg
