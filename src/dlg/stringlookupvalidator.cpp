/*
 * Builds the sorted list that a text is checked against, and reports a failed check with the
 * caller's text or a built-in one.
 */
#include "dlg/stringlookupvalidator.h"

#include "dlg/validatorerror.h"

namespace zt::dlg {

std::unique_ptr<owl::TSortedStringArray> MakeSortedStringArray(const std::vector<std::string>& texts) {
    auto array = std::make_unique<owl::TSortedStringArray>();
    for (const std::string& text : texts) array->Add(text);
    return array;
}

// The validator takes the array over; the caller's pointer is empty afterwards.
StringLookupValidator::StringLookupValidator(std::unique_ptr<owl::TSortedStringArray> strings)
    : owl::TStringLookupValidator(std::move(strings)) {}

std::string StringLookupValidator::GetErrorString() const {
    return m_errorText.empty() ? "value must be selected from dropdown" : m_errorText;
}

void StringLookupValidator::Error(owl::TWindow* owner) {
    ShowValidatorError(owner, GetErrorString());
}

}  // namespace zt::dlg
