#pragma once
// The model's user dialogs on the platform layer: the warning dialog, string-table message
// boxes and the "Processing..." window, over the context's main window.

#include "core/iuserdialogs.h"

namespace zt {
class IContext;
}

namespace zt::dlg {

class UserDialogs : public IUserDialogs {
public:
    // A null context shows everything over no window.
    explicit UserDialogs(IContext* context) : m_context(context) {}

    // The main frame hands its context over once it has made it.
    void SetContext(IContext* context) { m_context = context; }

    bool ShowWarning(const std::string& message, const std::optional<std::string>& caption,
                     bool& dontShowAgain) override;
    int ShowMessage(int stringId, UINT style) override;
    int ShowMessageText(const std::string& text, UINT style) override;
    bool AskYesNo(int stringId) override;
    std::unique_ptr<IProgressWindow> MakeProgressWindow() override;

private:
    IContext* m_context;
};

}  // namespace zt::dlg
