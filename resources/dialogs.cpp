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
    // Clear of the "Velocity" label, which reaches down to the button's top row.
    CustomControl("ColourControl", 3540, 7, 91, 22, 12),
    PushButton("Color...", 3541, 32, 90, 36, 14),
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

// MIDI filters: the basic form shows the upper left; the advanced form adds the controller
// list on the right and the MIDI event boxes below.
constexpr TControlTemplate kMidiFilters[] = {
    GroupBox("Tracks", -1, 7, 4, 80, 36),
    AutoRadioButton("Tracks", 3482, 11, 14, 75, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Use current track", 3481, 11, 26, 75, 10),
    GroupBox("Staves", -1, 92, 4, 80, 36),
    AutoRadioButton("Staves", 3486, 95, 14, 76, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Use current stave", 3485, 95, 26, 76, 10),
    GroupBox("Items", -1, 7, 42, 165, 68),
    AutoCheckBox("Time Signatures", 3488, 13, 52, 75, 10, WS_GROUP),
    AutoCheckBox("Key Signatures", 3489, 13, 63, 75, 10),
    AutoCheckBox("Tempo", 3490, 13, 74, 75, 10),
    AutoCheckBox("Track name", 3491, 13, 85, 75, 10),
    AutoCheckBox("Instrument name", 3492, 13, 96, 75, 10),
    AutoCheckBox("Lyrics", 3493, 92, 52, 75, 10),
    AutoCheckBox("Extended Flag", 3494, 92, 63, 75, 10),
    AutoCheckBox("System exclusive", 3495, 92, 74, 75, 10),
    AutoCheckBox("Guitar Tab", 3496, 92, 85, 75, 10),
    AutoCheckBox("Ornament", 3497, 92, 96, 75, 10),
    GroupBox("Filter", -1, 7, 112, 165, 48),
    AutoRadioButton("Input", 3515, 13, 122, 45, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Output", 3516, 60, 122, 60, 10),
    AutoRadioButton("Merge", 3517, 124, 122, 45, 10),
    AutoRadioButton("Paste", 3518, 13, 134, 45, 10),
    AutoRadioButton("Paste Special", 3519, 60, 134, 60, 10),
    AutoRadioButton("Play", 3520, 124, 134, 45, 10),
    AutoRadioButton("Record", 3521, 13, 146, 52, 10),
    DefPushButton("Ok", IDOK, 7, 164, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 62, 164, 50, 14),
    PushButton("Advanced >>", 3483, 117, 164, 55, 14),
    GroupBox("Control Changes", 3507, 184, 4, 130, 178),
    // Fourteen whole rows in the dialog face.
    ListBox(3509, 190, 14, 118, 113, WS_VSCROLL),
    AutoCheckBox("On", 3511, 190, 138, 60, 10),
    PushButton("All On", 3512, 190, 150, 56, 14),
    PushButton("All Off", 3513, 252, 150, 56, 14),
    PushButton("Restore", 3510, 190, 166, 118, 14),
    GroupBox("MIDI Events", 3506, 7, 188, 307, 40),
    // Columns wide enough for the longest label in the dialog face.
    Auto3State("MIDI Events", 3487, 13, 198, 62, 10),
    AutoCheckBox("Note On/Off", 3498, 77, 198, 60, 10),
    AutoCheckBox("Patch", 3499, 139, 198, 75, 10),
    AutoCheckBox("Pitch Bend", 3500, 216, 198, 96, 10),
    AutoCheckBox("After Touch", 3501, 77, 212, 60, 10),
    AutoCheckBox("Channel Pressure", 3502, 139, 212, 75, 10),
    Auto3State("Defeat Control Changes", 3504, 216, 212, 96, 10),
};

constexpr TDialogTemplate kDialogs[] = {
    {4070, "Multi-bar Rest", 18, 16, 97, 58, "MS Shell Dlg", 8, kModalDialog, kMultiBarRest},
    {4052, "Processing...", 40, 40, 180, 40, "MS Shell Dlg", 8, kProgressDialog, kProcessing},
    {4071, "Zentavo", 20, 20, 200, 105, "MS Shell Dlg", 8, kModalDialog, kWarning},
    {4033, "Set Filters", 20, 20, 321, 236, "MS Shell Dlg", 8, kModalDialog, kMidiFilters},
    {4049, "Edit Track", 20, 20, 170, 186, "MS Shell Dlg", 8, kModalDialog, kEditTrack},
};
}  // namespace

std::span<const owl::TDialogTemplate> owl::res::DialogTable() { return kDialogs; }
