#pragma once
// A whole number within low..high (both included).

#include "platform/kit/filtervalidator.h"

namespace owl {

class TRangeValidator : public TFilterValidator {
public:
    TRangeValidator(long min, long max);

    void Error(TWindow* owner) override;
    bool IsValid(const std::string& input) override;
    // With voTransfer the value moves as a 32-bit number (4 bytes).
    std::size_t Transfer(std::string& text, TValidatorData& data, TTransferDirection direction) override;

    long GetMin() const { return m_min; }
    long GetMax() const { return m_max; }
    void SetMin(long min);
    void SetMax(long max);

private:
    void UpdateSigns();
    long m_min;
    long m_max;
};

}  // namespace owl
