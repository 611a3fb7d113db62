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
    // The commands that ask to stop; the window offers no control for them itself.
    static constexpr int kAbortCommand = 273;
    static constexpr int kAbortButton = 3070;

    // An empty caption keeps the template's.
    PrintAbortDlg(owl::TWindow* parent, IContext* context, std::string message, const std::string& caption);

    void SetupWindow() override;
    // Asks the main window to stop the job (its abort message).
    void CmAbort();

private:
    IContext* m_context;
    std::string m_message;
    owl::TStatic m_messageText;
};

}  // namespace zt::dlg
