#include "dlg/doublerangevalidator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "dlg/validatorerror.h"

namespace zt::dlg {

namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The whole text as [-+]?[0-9]*\.?[0-9]+ gives its value; anything else gives nothing.
// Matched by hand and converted without the locale, so "2.5" reads the same everywhere.
std::optional<double> ParseDecimalNumber(const std::string& text) {
    std::size_t start = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) start = 1;
    const std::size_t point = text.find('.', start);
    const std::size_t fractionStart = point == std::string::npos ? start : point + 1;
    const bool intOk =
        std::all_of(text.begin() + static_cast<long>(start),
                    text.begin() + static_cast<long>(point == std::string::npos ? text.size() : point), IsDecimalDigit);
    const bool fractionOk = fractionStart < text.size() &&
                            std::all_of(text.begin() + static_cast<long>(fractionStart), text.end(), IsDecimalDigit);
    if (!intOk || !fractionOk) return std::nullopt;
    // from_chars takes a leading minus but no plus.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0.0;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) return std::nullopt;
    return value;
}

// Six decimals, as "%f" writes them in the C locale.
std::string Fixed6(double value) {
    std::array<char, 512> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 6);
    if (error != std::errc()) return "0.000000";
    return std::string(buffer.data(), end);
}

}  // namespace

DoubleRangeValidator::DoubleRangeValidator(double minimum, double maximum)
    : owl::TFilterValidator("0-9+-."), m_minimum(minimum), m_maximum(maximum) {
    OrderBounds();
}

void DoubleRangeValidator::OrderBounds() {
    if (m_minimum > m_maximum) std::swap(m_minimum, m_maximum);
    owl::TCharSet chars("0-9.");
    if (m_minimum < 0) chars += '-';
    if (m_maximum > 0) chars += '+';
    SetValidChars(chars);
}

bool DoubleRangeValidator::IsValid(const std::string& input) {
    if (!owl::TFilterValidator::IsValid(input)) return false;
    OrderBounds();
    const std::optional<double> value = ParseDecimalNumber(input);
    return value && *value >= m_minimum && *value <= m_maximum;
}

std::size_t DoubleRangeValidator::Transfer(std::string& text, owl::TValidatorData& data,
                                           owl::TTransferDirection direction) {
    if (!HasOption(owl::voTransfer)) return 0;
    if (direction == owl::tdGetData) {
        data = ParseDecimalNumber(text).value_or(0.0);
    } else if (direction == owl::tdSetData) {
        const double* value = std::get_if<double>(&data);
        text = Fixed6(value ? *value : 0.0);
    }
    return sizeof(double);
}

std::string DoubleRangeValidator::GetErrorString() const {
    if (!m_errorText.empty()) return m_errorText;
    return "value must be in range " + Fixed6(m_minimum) + " to " + Fixed6(m_maximum);
}

void DoubleRangeValidator::Error(owl::TWindow* owner) {
    ShowValidatorError(owner, GetErrorString());
}

}  // namespace zt::dlg
