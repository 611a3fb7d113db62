/*
 * Routes the model's questions to whichever dialogs are installed, falling back to a built-in set
 * that answers as closed boxes. The installed pointer is global, not owned, and read afresh at
 * each call. Optional warnings read their setting first, ask through the same route and write the
 * setting back only after a confirmed tick.
 */
#include "core/userdialogs.h"

#include <optional>

#include "core/iconfig.h"
#include "core/icontext.h"
#include "platform/dialogs/messagebox.h"

namespace zt {
namespace {

// A program without windows: every box is closed as soon as it shows.
class ClosedDialogs : public IUserDialogs {
public:
    bool ShowWarning(const std::string&, const std::optional<std::string>&, bool&) override { return false; }
    int ShowMessage(int, UINT style) override { return Closed(style); }
    int ShowMessageText(const std::string&, UINT style) override { return Closed(style); }
    bool AskYesNo(int) override { return Closed(MB_YESNO) == IDYES; }
    std::unique_ptr<IProgressWindow> MakeProgressWindow() override { return nullptr; }

private:
    static int Closed(UINT style) {
        const auto buttons = owl::MessageBoxButtons(style);
        for (int button : buttons) {
            if (button == IDCANCEL) return IDCANCEL;
        }
        // A style without Cancel is answered by its last button, so a yes/no box ending in No
        // makes AskYesNo false.
        return buttons.empty() ? IDCANCEL : buttons.back();
    }
};

ClosedDialogs closedDialogs;
IUserDialogs* installed = nullptr;

bool ShowOptionalWarning(IContext& context, const setting::BoolKey& key, const std::string& message,
                         const std::optional<std::string>& caption) {
    auto settings = context.GetConfig();
    if (!setting::Get(*settings, key)) return true;
    bool dontShow = false;
    const bool ok = UserDialogs().ShowWarning(message, caption, dontShow);
    // A tick on a cancelled box is not kept: later calls would return true unasked for something
    // the user had refused.
    if (ok && dontShow) settings->SetBool(key.name, false);
    return ok;
}

}  // namespace

IUserDialogs& UserDialogs() {
    return installed ? *installed : closedDialogs;
}

IUserDialogs* SetUserDialogs(IUserDialogs* dialogs) {
    IUserDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

bool ShowOptionalWarning(IContext& context, const setting::BoolKey& key, const std::string& message,
                         const std::string& caption) {
    // The explicit optional picks the helper above; passing the plain string would choose this
    // very overload and recurse without end.
    return ShowOptionalWarning(context, key, message, std::optional<std::string>(caption));
}

bool ShowOptionalWarning(IContext& context, const setting::BoolKey& key, const std::string& message) {
    return ShowOptionalWarning(context, key, message, std::nullopt);
}

}  // namespace zt
