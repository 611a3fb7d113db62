#pragma once
// A validator whose finished text must be found by a lookup; the base finds everything.

#include "platform/kit/validator.h"

namespace owl {

class TLookupValidator : public TValidator {
public:
    bool IsValid(const std::string& input) override { return Lookup(input); }
    virtual bool Lookup(const std::string& input);
};

}  // namespace owl
