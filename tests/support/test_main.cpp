// The main of every test program: starts the platform's application offscreen so that
// windows, dialogs, fonts and drawing work without a display. A modal dialog, message box or
// common dialog that no test expected would wait for a person for ever; here it fails the
// test and is cancelled instead. Tests install their own drivers over these.
#include <gtest/gtest.h>

#include "platform/dialogs/choosecolordialog.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/dialogs/messagebox.h"
#include "platform/dialogs/opensavedialog.h"
#include "platform/kit/application.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/print/printdialog.h"
#include "platform/shell/shellexecute.h"

namespace {
void InstallUnexpectedDrivers() {
    owl::SetDialogDriver([](owl::TDialog& dialog) {
        ADD_FAILURE() << "unexpected modal dialog " << dialog.GetTemplateId() << " \"" << dialog.GetText() << "\"";
        dialog.CmCancel();
    });
    owl::SetMessageBoxDriver([](const owl::TMessageBoxRequest& box) {
        ADD_FAILURE() << "unexpected message box \"" << box.caption << "\": " << box.text;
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
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    InstallUnexpectedDrivers();
    return RUN_ALL_TESTS();
}
