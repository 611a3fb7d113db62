/*
 * Accepts text that passes the character filter, parses completely as a decimal number and lies
 * between two inclusive bounds. The lower bound also decides whether a minus sign may be typed, so
 * the filter is rebuilt when it changes.
 */
#include "platform/kit/rangevalidator.h"

#include <charconv>
#include <cstdlib>

namespace owl {

namespace {
// The whole text as a decimal number with an optional sign; false when it is not one.
bool ParseWhole(const std::string& text, long& value) {
    const std::size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
    if (start == text.size()) return false;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    // std::from_chars takes a minus but no plus, so the plus is skipped by hand; without this test
    // "+-5" would read as -5.
    if (start == 1 && *first == '-') return false;
    auto [end, error] = std::from_chars(first, last, value);
    // Trailing characters ("12a") and numbers too large for a long both fail.
    return error == std::errc() && end == last;
}
}  // namespace

TRangeValidator::TRangeValidator(long min, long max) : TFilterValidator("0-9+-"), m_min(min), m_max(max) {
    UpdateSigns();
}

void TRangeValidator::UpdateSigns() {
    TCharSet chars("0-9+");
    if (m_min < 0) chars += '-';
    SetValidChars(chars);
}

void TRangeValidator::SetMin(long min) {
    m_min = min;
    UpdateSigns();
}

void TRangeValidator::SetMax(long max) {
    m_max = max;
}

bool TRangeValidator::IsValid(const std::string& input) {
    if (!TFilterValidator::IsValid(input)) return false;
    long value = 0;
    return ParseWhole(input, value) && value >= m_min && value <= m_max;
}

void TRangeValidator::Error(TWindow* owner) {
    if (owner != nullptr)
        owner->MessageBox("Value is not in the range " + std::to_string(m_min) + " to " + std::to_string(m_max) + ".",
                          {}, MB_ICONEXCLAMATION | MB_OK);
}

std::size_t TRangeValidator::Transfer(std::string& text, TValidatorData& data, TTransferDirection direction) {
    if (!HasOption(voTransfer)) return 0;
    if (direction == tdGetData) {
        long value = 0;
        // Text that is no number is transferred as 0; the range is not checked here.
        data = static_cast<std::int32_t>(ParseWhole(text, value) ? value : 0);
    } else if (direction == tdSetData) {
        // Data holding another type than a 32-bit number sets the text to "0".
        const auto* value = std::get_if<std::int32_t>(&data);
        text = std::to_string(value ? *value : 0);
    }
    return sizeof(std::int32_t);
}

}  // namespace owl
