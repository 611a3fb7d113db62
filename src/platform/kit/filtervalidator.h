#pragma once
// A validator that accepts only characters from a set, written like "0-9+-." (ranges with a
// dash between two characters, a dash at either end stands for itself).

#include <bitset>

#include "platform/kit/validator.h"

namespace owl {

class TCharSet {
public:
    TCharSet() = default;
    explicit TCharSet(const std::string& spec);
    bool Has(char c) const { return m_bits.test(static_cast<unsigned char>(c)); }
    TCharSet& operator+=(char c);
    TCharSet& operator-=(char c);
    TCharSet& operator+=(const std::string& spec);
    bool operator==(const TCharSet&) const = default;

private:
    std::bitset<256> m_bits;
};

class TFilterValidator : public TValidator {
public:
    explicit TFilterValidator(const std::string& validChars);
    explicit TFilterValidator(const TCharSet& validChars);

    void Error(TWindow* owner) override;
    bool IsValidInput(std::string& input, bool suppressFill) override;
    bool IsValid(const std::string& input) override;

    const TCharSet& GetValidChars() const { return m_validChars; }
    void SetValidChars(const TCharSet& chars) { m_validChars = chars; }

protected:
    bool AllAllowed(const std::string& text) const;

private:
    TCharSet m_validChars;
};

}  // namespace owl
