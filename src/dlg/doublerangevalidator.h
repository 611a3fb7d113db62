#pragma once
// A real number within minimum..maximum (both included). Only digits, the point and the
// signs the range can use may be typed; the finished text is an optional sign, digits and
// at most one point, with at least one digit after the point.

#include <string>

#include "platform/kit/filtervalidator.h"

namespace zt::dlg {

class DoubleRangeValidator : public owl::TFilterValidator {
public:
    // The bounds may come in either order.
    DoubleRangeValidator(double minimum, double maximum);

    void Error(owl::TWindow* owner) override;
    bool IsValid(const std::string& input) override;
    // With voTransfer the value moves as a double (8 bytes): a text that is not a number
    // reads as 0.0, and a value is written with six decimals.
    std::size_t Transfer(std::string& text, owl::TValidatorData& data, owl::TTransferDirection direction) override;

    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    // The set text, else the standard one with both bounds.
    std::string GetErrorString() const;
    // An empty text brings back the standard one.
    void SetErrorString(const std::string& text) { m_errorText = text; }

private:
    // Puts the bounds in order and allows "-" and "+" only where the range reaches.
    void OrderBounds();

    double m_minimum;
    double m_maximum;
    std::string m_errorText;
};

}  // namespace zt::dlg
