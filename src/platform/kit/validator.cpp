/*
 * Gives the base validator's neutral behaviour: every text passes, nothing is transferred, and
 * Valid calls Error only when an overriding IsValid refuses.
 */
#include "platform/kit/validator.h"

namespace owl {

void TValidator::Error(TWindow*) {}

bool TValidator::IsValidInput(std::string&, bool) {
    return true;
}

bool TValidator::IsValid(const std::string&) {
    return true;
}

std::size_t TValidator::Transfer(std::string&, TValidatorData&, TTransferDirection) {
    return 0;
}

bool TValidator::Valid(const std::string& input, TWindow* owner) {
    if (IsValid(input)) return true;
    Error(owner);
    return false;
}

}  // namespace owl
