#pragma once
// A whole number within low..high, with the program's error text.

#include <memory>
#include <string>

#include "dlg/ihaserrorstring.h"
#include "platform/kit/rangevalidator.h"

namespace zt::dlg {

class RangeValidator : public owl::TRangeValidator, public IHasErrorString {
public:
    RangeValidator(int low, int high);

    void Error(owl::TWindow* owner) override;
    std::string GetErrorString() const override;
    // An empty text brings back the standard one.
    void SetErrorString(const std::string& text) { m_errorText = text; }

private:
    std::string m_errorText;
};

// "<name> must be between values <low> and <high>.", the program's text for a named field.
std::string NamedRangeText(const std::string& name, int low, int high);
// A range validator that refuses with that text.
std::shared_ptr<RangeValidator> MakeNamedRangeValidator(const std::string& name, int low, int high);

}  // namespace zt::dlg
