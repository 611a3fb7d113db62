/*
 * Answers every hooked dialog at once with a recorded test failure and a refusal, so that a run
 * never blocks on input. One installer sets the platform's drivers, the other the model's user
 * dialogs. ADD_FAILURE doesn't stop the test, so the calling code goes on with the cancelling
 * answer and its own cancel path runs. A driver or dialogs object installed later takes the place
 * of the one set here.
 */
#include "support/unexpected_dialogs.h"

#include <gtest/gtest.h>

#include "core/userdialogs.h"
#include "platform/dialogs/choosecolordialog.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/dialogs/messagebox.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/print/printdialog.h"
#include "platform/shell/shellexecute.h"

namespace zt::test {
namespace {

class UnexpectedUserDialogs : public IUserDialogs {
public:
    // Leaves the flag for not showing the warning again as the caller set it, so a refused warning
    // isn't switched off.
    bool ShowWarning(const std::string& message, const std::optional<std::string>&, bool&) override {
        ADD_FAILURE() << "unexpected warning: " << message;
        return false;
    }
    int ShowMessage(int stringId, UINT) override {
        ADD_FAILURE() << "unexpected message box of string " << stringId;
        return IDCANCEL;
    }
    int ShowMessageText(const std::string& text, UINT) override {
        ADD_FAILURE() << "unexpected message box: " << text;
        return IDCANCEL;
    }
    bool AskYesNo(int stringId) override {
        ADD_FAILURE() << "unexpected question of string " << stringId;
        return false;
    }
    // Progress is no question and waits for nobody, so it records no failure; callers get no
    // window.
    std::unique_ptr<IProgressWindow> MakeProgressWindow() override { return nullptr; }
};

}  // namespace

void InstallUnexpectedPlatformDrivers() {
    owl::SetDialogDriver([](owl::TDialog& dialog) {
        ADD_FAILURE() << "unexpected modal dialog " << dialog.GetTemplateId() << " \"" << dialog.GetText() << "\"";
        // Closes the dialog through its own cancel handling, so that the modal call returns.
        dialog.CmCancel();
    });
    owl::SetMessageBoxDriver([](const owl::TMessageBoxRequest& box) {
        ADD_FAILURE() << "unexpected message box \"" << box.caption << "\": " << box.text;
        // Takes the last button of the box's style, since a fixed IDCANCEL might not be among the
        // buttons offered.
        return owl::MessageBoxButtons(box.style).back();
    });
    owl::SetFileDialogDriver([](bool save, owl::TOpenSaveData&) {
        ADD_FAILURE() << "unexpected " << (save ? "save" : "open") << " file dialog";
        return IDCANCEL;
    });
    owl::SetChooseFontDriver([](owl::TChooseFontData&) {
        ADD_FAILURE() << "unexpected font dialog";
        return IDCANCEL;
    });
    owl::SetChooseColorDriver([](owl::TChooseColorData&) {
        ADD_FAILURE() << "unexpected colour dialog";
        return IDCANCEL;
    });
    owl::SetPrintDialogDriver([](owl::TPrintDialog::TData&) {
        ADD_FAILURE() << "unexpected print dialog";
        return IDCANCEL;
    });
    // Never start the desktop's programs from a test.
    zt::shell::SetOpenDocumentDriver([](const std::string& path) {
        ADD_FAILURE() << "unexpected opening of " << path;
        return false;
    });
}

void InstallUnexpectedUserDialogs() {
    // Static because SetUserDialogs is given a bare pointer, which must stay valid after this
    // function returns.
    static UnexpectedUserDialogs unexpected;
    SetUserDialogs(&unexpected);
}

}  // namespace zt::test
