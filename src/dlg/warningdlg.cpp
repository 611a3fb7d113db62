#include "dlg/warningdlg.h"

#include "core/iconfig.h"
#include "core/icontext.h"

namespace zt::dlg {

WarningDlg::WarningDlg(owl::TWindow* parent, WarningArgs& args, const std::string& caption)
    : owl::TTransferDialog<WarningArgs>(parent, kResourceId, args), caption_(caption) {}

void WarningDlg::SetupWindow() {
    owl::TTransferDialog<WarningArgs>::SetupWindow();
    if (!caption_.empty()) SetCaption(caption_);
}

void WarningDlg::DoTransferData(const owl::TTransferInfo& info, WarningArgs& args) {
    owl::TransferStaticData(info, kTextId, args.text);
    owl::TransferCheckBoxData(info, kDontShowAgainId, args.dontShowAgain);
}

}  // namespace zt::dlg

bool ShowWarningDlg(zt::IContext* context, const std::optional<std::string>& message, const std::string& caption,
                    bool& dontShow) {
    zt::dlg::WarningArgs args{message.value_or(std::string()), false};
    owl::TWindow* owner = context ? context->GetMainWindowHandle() : nullptr;
    zt::dlg::WarningDlg dialog(owner, args, caption);
    if (dialog.Execute() != IDOK) return false;
    if (args.dontShowAgain) dontShow = true;
    return true;
}

bool ShowOptionalWarning(zt::IContext& context, const std::string& key, const std::string& message,
                         const std::string& caption) {
    auto settings = context.GetConfig();
    if (!settings->GetBool(key, true)) return true;
    bool dontShow = false;
    const bool ok = ShowWarningDlg(&context, message, caption, dontShow);
    if (ok && dontShow) settings->SetBool(key, false);
    return ok;
}
