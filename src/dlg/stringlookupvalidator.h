#pragma once
// A text that must be one of a list, with the program's error text.

#include <memory>
#include <string>
#include <vector>

#include "dlg/ihaserrorstring.h"
#include "platform/kit/stringlookupvalidator.h"

namespace zt::dlg {

// A new sorted array holding the texts.
std::unique_ptr<owl::TSortedStringArray> MakeSortedStringArray(const std::vector<std::string>& texts);

class StringLookupValidator : public owl::TStringLookupValidator, public IHasErrorString {
public:
    explicit StringLookupValidator(std::unique_ptr<owl::TSortedStringArray> strings);

    void Error(owl::TWindow* owner) override;
    std::string GetErrorString() const override;
    // An empty text brings back the standard one.
    void SetErrorString(const std::string& text) { m_errorText = text; }

private:
    std::string m_errorText;
};

}  // namespace zt::dlg
