#include "dlg/regexvalidator.h"

#include "dlg/validatorerror.h"

namespace zt::dlg {

namespace {
bool MatchesWhole(const std::string& text, const std::regex& pattern) {
    if (text.size() > RegexValidator::kMaxTextLength)
        return false;
    try {
        return std::regex_match(text, pattern);
    } catch (const std::regex_error&) {
        return false;  // too complex to decide: not accepted
    }
}
}  // namespace

RegexValidator::RegexValidator(const std::string& fullPattern, const std::string& inputPattern,
                               const std::string& errorText)
    : fullPattern_(fullPattern), inputPattern_(inputPattern), full_(fullPattern), input_(inputPattern) {
    if (!errorText.empty())
        errorText_ = errorText;
}

bool RegexValidator::IsValidInput(std::string& input, bool) { return MatchesWhole(input, input_); }

bool RegexValidator::IsValid(const std::string& input) { return MatchesWhole(input, full_); }

std::string RegexValidator::GetErrorString() const {
    return errorText_.empty() ? "value does not match expression " + fullPattern_ : errorText_;
}

void RegexValidator::Error(owl::TWindow* owner) { ShowValidatorError(owner, GetErrorString()); }

}  // namespace zt::dlg
