#include "dlg/printabortdlg.h"

#include <utility>

#include "core/commandids.h"
#include "core/icontext.h"

namespace zt::dlg {

PrintAbortDlg::PrintAbortDlg(owl::TWindow* parent, IContext* context, std::string message, const std::string& caption)
    : owl::TDialog(parent, kResourceId),
      m_context(context),
      m_message(std::move(message)),
      m_messageText(this, kMessageId, kMessageLimit) {
    if (!caption.empty()) SetCaption(caption);
    SetCommandHandler(kAbortCommand, [this] { CmAbort(); });
    SetCommandHandler(kAbortButton, [this] { CmAbort(); });
}

void PrintAbortDlg::CmAbort() {
    if (!m_context) return;
    if (auto* main = m_context->GetMainWindowHandle()) main->PostMessage(msg::kAbortPrint, 0, 0);
}

void PrintAbortDlg::SetupWindow() {
    owl::TDialog::SetupWindow();
    m_messageText.SetText(m_message.substr(0, kMessageLimit));
}

}  // namespace zt::dlg
