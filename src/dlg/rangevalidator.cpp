#include "dlg/rangevalidator.h"

#include "dlg/validatorerror.h"

namespace zt::dlg {

RangeValidator::RangeValidator(int low, int high) : owl::TRangeValidator(low, high) {}

std::string RangeValidator::GetErrorString() const {
    if (!m_errorText.empty()) return m_errorText;
    return "value must be in range " + std::to_string(GetMin()) + " to " + std::to_string(GetMax());
}

void RangeValidator::Error(owl::TWindow* owner) {
    ShowValidatorError(owner, GetErrorString());
}

}  // namespace zt::dlg
