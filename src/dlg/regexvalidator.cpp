/*
 * Checks text against two regular expressions, a looser use for input still being typed and a full
 * one for the finished value, both through MatchesWhole.
 */
#include "dlg/regexvalidator.h"

#include "dlg/validatorerror.h"

namespace zt::dlg {

namespace {
bool MatchesWhole(const std::string& text, const std::regex& pattern) {
    // Long texts are refused before matching, which bounds the work the expression can cause.
    if (text.size() > RegexValidator::kMaxTextLength) return false;
    try {
        return std::regex_match(text, pattern);
    } catch (const std::regex_error&) {
        return false;  // too complex to decide: not accepted
    }
}
}  // namespace

// Both patterns are compiled here, so a malformed one throws std::regex_error from the
// constructor.
RegexValidator::RegexValidator(const std::string& fullPattern, const std::string& inputPattern,
                               const std::string& errorText)
    : m_fullPattern(fullPattern), m_inputPattern(inputPattern), m_full(fullPattern), m_input(inputPattern) {
    if (!errorText.empty()) m_errorText = errorText;
}

// The input pattern must also accept the unfinished texts that lead to a valid value.
bool RegexValidator::IsValidInput(std::string& input, bool) {
    return MatchesWhole(input, m_input);
}

bool RegexValidator::IsValid(const std::string& input) {
    return MatchesWhole(input, m_full);
}

std::string RegexValidator::GetErrorString() const {
    return m_errorText.empty() ? "value does not match expression " + m_fullPattern : m_errorText;
}

void RegexValidator::Error(owl::TWindow* owner) {
    ShowValidatorError(owner, GetErrorString());
}

}  // namespace zt::dlg
