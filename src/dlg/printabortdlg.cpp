/*
 * Keeps the message from construction until SetupWindow can put it in the text control.
 */
#include "dlg/printabortdlg.h"

#include <utility>

namespace zt::dlg {

PrintAbortDlg::PrintAbortDlg(owl::TWindow* parent, IContext* context, std::string message, const std::string& caption)
    : owl::TDialog(parent, kResourceId),
      m_context(context),
      m_message(std::move(message)),
      m_messageText(this, kMessageId, kMessageLimit) {
    if (!caption.empty()) SetCaption(caption);
}

void PrintAbortDlg::SetupWindow() {
    owl::TDialog::SetupWindow();
    // A message shorter than the limit is passed whole, since substr stops at the end.
    m_messageText.SetText(m_message.substr(0, kMessageLimit));
}

}  // namespace zt::dlg
