#pragma once
// The finished text must equal one of a sorted list of texts, which the validator owns.

#include <memory>

#include "platform/kit/lookupvalidator.h"
#include "platform/kit/sortedstringarray.h"

namespace owl {

class TStringLookupValidator : public TLookupValidator {
public:
    explicit TStringLookupValidator(std::unique_ptr<TSortedStringArray> strings);

    void Error(TWindow* owner) override;
    bool Lookup(const std::string& input) override;

    const TSortedStringArray& GetStrings() const { return *m_strings; }
    void NewStringList(std::unique_ptr<TSortedStringArray> strings);

private:
    std::unique_ptr<TSortedStringArray> m_strings;
};

}  // namespace owl
