/*
 * Gives the kit's whole-number range check its error texts. A text that was set takes precedence;
 * otherwise one is made from the limits, and Error shows the result through ShowValidatorError.
 */
#include "dlg/rangevalidator.h"

#include "dlg/validatorerror.h"

namespace zt::dlg {

RangeValidator::RangeValidator(int low, int high) : owl::TRangeValidator(low, high) {}

std::string RangeValidator::GetErrorString() const {
    if (!m_errorText.empty()) return m_errorText;
    // Limits of 1 and 16 give "value must be in range 1 to 16".
    return "value must be in range " + std::to_string(GetMin()) + " to " + std::to_string(GetMax());
}

void RangeValidator::Error(owl::TWindow* owner) {
    ShowValidatorError(owner, GetErrorString());
}

// Built by appending: GCC 12 warns falsely about string concatenation with operator+ at -O2.
std::string NamedRangeText(const std::string& name, int low, int high) {
    std::string text = name;
    text += " must be between values ";
    text += std::to_string(low);
    text += " and ";
    text += std::to_string(high);
    text += '.';
    return text;
}

// The limits are fixed in the text here, so it does not follow a later change of the range.
std::shared_ptr<RangeValidator> MakeNamedRangeValidator(const std::string& name, int low, int high) {
    auto validator = std::make_shared<RangeValidator>(low, high);
    validator->SetErrorString(NamedRangeText(name, low, high));
    return validator;
}

}  // namespace zt::dlg
