#pragma once
// A text that must match a regular expression (ECMAScript grammar, whole text): one pattern
// for the finished text and one that every partly typed text must match.

#include <regex>
#include <string>

#include "platform/kit/validator.h"

namespace zt::dlg {

class RegexValidator : public owl::TValidator {
public:
    // An empty error text keeps the standard one. Throws std::regex_error for a bad pattern.
    RegexValidator(const std::string& fullPattern, const std::string& inputPattern, const std::string& errorText = {});

    void Error(owl::TWindow* owner) override;
    bool IsValidInput(std::string& input, bool suppressFill) override;
    bool IsValid(const std::string& input) override;

    std::string GetErrorString() const;

    // Longer texts never match: the matcher recurses per character and would exhaust the stack.
    static constexpr std::size_t kMaxTextLength = 1000;

private:
    std::string m_fullPattern;
    std::string m_inputPattern;
    std::string m_errorText;
    std::regex m_full;
    std::regex m_input;
};

}  // namespace zt::dlg
