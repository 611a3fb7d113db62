/*
 * Tests text byte by byte against a table of 256 bits, one for each byte value. A spec string is
 * expanded into the bits once, and both validity checks share the same lookup, so empty text
 * passes.
 */
#include "platform/kit/filtervalidator.h"

#include <algorithm>

namespace owl {

TCharSet::TCharSet(const std::string& spec) {
    *this += spec;
}

TCharSet& TCharSet::operator+=(char c) {
    m_bits.set(static_cast<unsigned char>(c));
    return *this;
}

TCharSet& TCharSet::operator-=(char c) {
    m_bits.reset(static_cast<unsigned char>(c));
    return *this;
}

TCharSet& TCharSet::operator+=(const std::string& spec) {
    for (std::size_t i = 0; i < spec.size(); ++i) {
        // A dash makes a range only with a character on both sides: "a-c-" sets a, b and c, then
        // the last dash by itself.
        const bool range = i + 2 < spec.size() && spec[i + 1] == '-';
        if (!range) {
            *this += spec[i];
            continue;
        }
        const auto from = static_cast<unsigned char>(spec[i]);
        const auto to = static_cast<unsigned char>(spec[i + 2]);
        // The counter is wider than a byte, so a range up to 255 still ends; a reversed range such
        // as "9-0" sets nothing.
        for (unsigned c = from; c <= to; ++c) m_bits.set(c);
        i += 2;
    }
    return *this;
}

TFilterValidator::TFilterValidator(const std::string& validChars) : m_validChars(validChars) {}

TFilterValidator::TFilterValidator(const TCharSet& validChars) : m_validChars(validChars) {}

bool TFilterValidator::AllAllowed(const std::string& text) const {
    return std::all_of(text.begin(), text.end(), [this](char c) { return m_validChars.Has(c); });
}

bool TFilterValidator::IsValidInput(std::string& input, bool) {
    return AllAllowed(input);
}

bool TFilterValidator::IsValid(const std::string& input) {
    return AllAllowed(input);
}

void TFilterValidator::Error(TWindow* owner) {
    if (owner != nullptr) owner->MessageBox("Invalid character in input", {}, MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace owl
