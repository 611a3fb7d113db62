#pragma once
// Validators that can give their error text without showing it, so that a composite can
// join the texts of its members into one message.

#include <string>

namespace zt::dlg {

class IHasErrorString {
public:
    virtual ~IHasErrorString() = default;
    virtual std::string GetErrorString() const = 0;
};

}  // namespace zt::dlg
