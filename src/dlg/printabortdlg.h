#pragma once
// The small modeless window shown while the page or the selection goes to the clipboard: a
// fixed title and one line saying what is copied. It has no buttons and no close box; the
// command that made it destroys it.

#include <string>

#include "core/resourceids.h"
#include "platform/kit/dialog.h"
#include "platform/kit/static.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

class PrintAbortDlg : public owl::TDialog {
public:
    static constexpr int kResourceId = ids::kCopyProgressDialog;
    static constexpr int kMessageId = ids::kCopyProgressMessage;
    static constexpr int kMessageLimit = 255;

    // An empty caption keeps the template's.
    PrintAbortDlg(owl::TWindow* parent, IContext* context, std::string message, const std::string& caption);

    void SetupWindow() override;

private:
    IContext* m_context;
    std::string m_message;
    owl::TStatic m_messageText;
};

}  // namespace zt::dlg
