#include "dlg/validatorerror.h"

#include "platform/dialogs/messagebox.h"

namespace zt::dlg {

void ShowValidatorError(owl::TWindow* owner, const std::string& text) {
    // With no owner the box still shows (over no window): the user must learn why OK failed.
    ::MessageBox(owner, text, {}, MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace zt::dlg
