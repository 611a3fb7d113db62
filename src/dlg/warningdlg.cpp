/*
 * Shows a warning with its tick box and reports the answer. ShowWarningDlg owns the arguments for
 * the length of the modal run and reads the tick back from them after OK.
 */
#include "dlg/warningdlg.h"

#include "core/icontext.h"

namespace zt::dlg {

WarningDlg::WarningDlg(owl::TWindow* parent, WarningArgs& args, const std::string& caption)
    : owl::TTransferDialog<WarningArgs>(parent, kResourceId, args), m_caption(caption) {}

void WarningDlg::SetupWindow() {
    owl::TTransferDialog<WarningArgs>::SetupWindow();
    if (!m_caption.empty()) SetCaption(m_caption);
}

void WarningDlg::DoTransferData(const owl::TTransferInfo& info, WarningArgs& args) {
    owl::TransferStaticData(info, kTextId, args.text);
    owl::TransferCheckBoxData(info, kDontShowAgainId, args.dontShowAgain);
}

}  // namespace zt::dlg

bool ShowWarningDlg(zt::IContext* context, const std::optional<std::string>& message, const std::string& caption,
                    bool& dontShow) {
    // The box starts unticked whatever dontShow holds on entry.
    zt::dlg::WarningArgs args{message.value_or(std::string()), false};
    owl::TWindow* owner = context ? context->GetMainWindowHandle() : nullptr;
    zt::dlg::WarningDlg dialog(owner, args, caption);
    // Leaving here before the tick is read means that ticking the box and then cancelling switches
    // nothing off.
    if (dialog.Execute() != IDOK) return false;
    if (args.dontShowAgain) dontShow = true;
    return true;
}
