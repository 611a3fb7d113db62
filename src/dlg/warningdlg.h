#pragma once
// A warning the user can switch off: the text, OK, Cancel and a "Don't show me this message
// again" box. The choice is kept in the settings under a key beginning with "Warnings.".

#include <optional>
#include <string>

#include "core/resourceids.h"
#include "platform/kit/transfer.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

struct WarningArgs {
    std::string text;
    bool dontShowAgain = false;
};

class WarningDlg : public owl::TTransferDialog<WarningArgs> {
public:
    static constexpr int kResourceId = zt::ids::kWarningDialog;
    static constexpr int kTextId = zt::ids::kWarningText;
    static constexpr int kDontShowAgainId = zt::ids::kWarningDontShowAgain;

    // An empty caption keeps the resource's caption.
    WarningDlg(owl::TWindow* parent, WarningArgs& args, const std::string& caption);

    void SetupWindow() override;

protected:
    void DoTransferData(const owl::TTransferInfo& info, WarningArgs& args) override;

private:
    std::string m_caption;
};

}  // namespace zt::dlg

// Runs the warning dialog modally over the main window with the message (empty when none)
// and the caption (the resource's when empty). True when the user pressed OK; on OK with the
// box ticked dontShow becomes true, otherwise it is left as it was.
bool ShowWarningDlg(zt::IContext* context, const std::optional<std::string>& message, const std::string& caption,
                    bool& dontShow);
