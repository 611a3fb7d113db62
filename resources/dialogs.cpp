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

// Edit Track: title, instrument, flags, MIDI numbers, colour and the track's counts.
constexpr TControlTemplate kEditTrack[] = {
    LText("Track Title", -1, 7, 9, 46, 8),
    EditText(3530, 55, 7, 108, 12, ES_AUTOHSCROLL),
    LText("Inst. Name", -1, 7, 25, 46, 8),
    ComboBox(3531, 55, 23, 108, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    AutoCheckBox("Visible", 3532, 7, 42, 56, 10),
    AutoCheckBox("Editable", 3533, 7, 54, 56, 10),
    AutoCheckBox("Printable", 3534, 7, 66, 56, 10),
    AutoCheckBox("Selected", 3535, 7, 78, 56, 10),
    LText("Channel", -1, 70, 43, 44, 8),
    EditText(3536, 118, 41, 45, 12),
    LText("Patch", -1, 70, 57, 44, 8),
    EditText(3537, 118, 55, 45, 12),
    LText("Pitch offset", -1, 70, 71, 44, 8),
    EditText(3538, 118, 69, 45, 12),
    LText("Velocity", -1, 70, 85, 44, 8),
    EditText(3539, 118, 83, 45, 12),
    CustomControl("ColourControl", 3540, 7, 91, 30, 12),
    PushButton("Color...", 3541, 42, 90, 40, 14),
    GroupBox("", 3543, 7, 104, 156, 22),
    Auto3State("Select all notes on track", 3542, 13, 112, 140, 10),
    GroupBox("Statistics", 3544, 7, 128, 100, 52),
    LText("Notes", -1, 13, 138, 40, 8),
    LText("0", 3545, 60, 138, 40, 8),
    LText("Ties", -1, 13, 148, 40, 8),
    LText("0", 3547, 60, 148, 40, 8),
    LText("Slurs", -1, 13, 158, 40, 8),
    LText("0", 3548, 60, 158, 40, 8),
    LText("Beams", -1, 13, 168, 40, 8),
    LText("0", 3546, 60, 168, 40, 8),
    DefPushButton("OK", IDOK, 115, 144, 48, 14),
    PushButton("Cancel", IDCANCEL, 115, 164, 48, 14),
};

constexpr TDialogTemplate kDialogs[] = {
    {4070, "Multi-bar Rest", 18, 16, 97, 58, "MS Shell Dlg", 8, kModalDialog, kMultiBarRest},
    {4052, "Processing...", 40, 40, 180, 40, "MS Shell Dlg", 8, kProgressDialog, kProcessing},
    {4071, "Zentavo", 20, 20, 200, 105, "MS Shell Dlg", 8, kModalDialog, kWarning},
    {4049, "Edit Track", 20, 20, 170, 186, "MS Shell Dlg", 8, kModalDialog, kEditTrack},
};
}  // namespace

std::span<const owl::TDialogTemplate> owl::res::DialogTable() { return kDialogs; }
