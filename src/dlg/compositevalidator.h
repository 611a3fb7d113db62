#pragma once
// A text accepted by any one of several validators. When it fails, the members that rejected
// it report together: the texts of those that can give them are joined into one message, the
// others show their own.

#include <memory>
#include <vector>

#include "platform/kit/validator.h"

namespace zt::dlg {

class CompositeValidator : public owl::TValidator {
public:
    // Null members are left out.
    explicit CompositeValidator(const std::vector<std::shared_ptr<owl::TValidator>>& members);

    void Error(owl::TWindow* owner) override;
    bool IsValidInput(std::string& input, bool suppressFill) override;
    bool IsValid(const std::string& input) override;

private:
    struct Member {
        bool lastResult = false;
        std::shared_ptr<owl::TValidator> validator;
    };

    // Asks every member (none skipped, so each keeps its own answer); true when any accepts.
    template <class Ask>
    bool AskAll(Ask ask);

    std::vector<Member> m_members;
};

}  // namespace zt::dlg
