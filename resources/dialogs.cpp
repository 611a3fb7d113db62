// The dialog templates: positions and sizes in dialog units.
#include "platform/kit/resource.h"

namespace {
using namespace owl;

constexpr DWORD kModalDialog = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

constexpr TControlTemplate kMultiBarRest[] = {
    LText("Number to show", 103, 4, 4, 56, 8),
    EditText(3000, 4, 16, 40, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 3, 35, 38, 14),
    PushButton("Cancel", IDCANCEL, 51, 35, 38, 14),
};

constexpr TControlTemplate kWarning[] = {
    LText("Warning", 3832, 7, 7, 186, 56),
    AutoCheckBox("Don't show me this message again", 3833, 7, 68, 186, 10),
    DefPushButton("OK", IDOK, 46, 84, 50, 14),
    PushButton("Cancel", IDCANCEL, 104, 84, 50, 14),
};

// Modeless and shown at once; no close box, so only its owner ends it.
constexpr DWORD kProgressDialog = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;

constexpr TControlTemplate kProcessing[] = {
    LText("Please wait...", 3000, 10, 10, 160, 20),
};

constexpr TDialogTemplate kDialogs[] = {
    {4070, "Multi-bar Rest", 18, 16, 97, 58, "MS Shell Dlg", 8, kModalDialog, kMultiBarRest},
    {4052, "Processing...", 40, 40, 180, 40, "MS Shell Dlg", 8, kProgressDialog, kProcessing},
    {4071, "Zentavo", 20, 20, 200, 105, "MS Shell Dlg", 8, kModalDialog, kWarning},
};
}  // namespace

std::span<const owl::TDialogTemplate> owl::res::DialogTable() { return kDialogs; }
