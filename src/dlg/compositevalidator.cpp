/*
 * Accepts a text if at least one member does, and explains a refusal by the members that rejected
 * it. Both checks record each member's answer, and Error reads those records, so it describes the
 * latest check and has to come after it.
 */
#include "dlg/compositevalidator.h"

#include <string>

#include "dlg/ihaserrorstring.h"
#include "dlg/validatorerror.h"

namespace zt::dlg {

CompositeValidator::CompositeValidator(const std::vector<std::shared_ptr<owl::TValidator>>& members) {
    for (const auto& validator : members) {
        if (validator) m_members.push_back({false, validator});
    }
}

template <class Ask>
bool CompositeValidator::AskAll(Ask ask) {
    // With no members nothing can accept, so the answer is false.
    bool any = false;
    for (Member& member : m_members) {
        member.lastResult = ask(*member.validator);
        any = any || member.lastResult;
    }
    return any;
}

bool CompositeValidator::IsValidInput(std::string& input, bool suppressFill) {
    // The members share one input string, so a change made by one is seen by the next.
    return AskAll([&](owl::TValidator& v) { return v.IsValidInput(input, suppressFill); });
}

bool CompositeValidator::IsValid(const std::string& input) {
    return AskAll([&](owl::TValidator& v) { return v.IsValid(input); });
}

void CompositeValidator::Error(owl::TWindow* owner) {
    std::string joined;
    bool any = false;
    for (const Member& member : m_members) {
        if (member.lastResult) continue;
        const auto* texts = dynamic_cast<const IHasErrorString*>(member.validator.get());
        if (texts == nullptr) {
            member.validator->Error(owner);
            continue;
        }
        // Two rejecting texts "A" and "B" become "A or", a line break and "B".
        if (any) joined += " or\n";
        joined += texts->GetErrorString();
        any = true;
    }
    if (any) ShowValidatorError(owner, joined);
}

}  // namespace zt::dlg
