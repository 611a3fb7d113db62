// The dialog templates: positions and sizes in dialog units.
#include "platform/kit/resource.h"
#include "core/resourceids.h"

namespace {
using namespace owl;
namespace ids = zt::ids;

// The window style of the dialogs in kDialogs, apart from the two progress ones. DS_SETFONT says
// that the template carries a font, the face and size given in its kDialogs row; Windows reads
// them just when this flag is set. The font also sets the scale: a horizontal dialog unit is a
// quarter of the font's average character width and a vertical one an eighth of its height, so
// another font resizes the boxes and what stands in them together. WS_CAPTION and WS_SYSMENU go
// together, as the close box is drawn in the caption.
constexpr DWORD kModalDialog = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// About: the picture fills the box; the texts and links stand on its white top and bottom.
constexpr TControlTemplate kAbout[] = {
    Picture("2265", -1, 0, 0, 301, 154),
    LText("Zentavo", -1, 90, 30, 60, 10),
    UrlLink("zentavo.org", ids::kAboutSiteLink, 90, 40, 101, 10),
    LText("", ids::kAboutBuildLabel, 170, 30, 114, 10),
    LText("", ids::kAboutBuildText, 170, 40, 81, 10),
    UrlLink("Copyright (C) The Zentavo developers", ids::kAboutRightsLink, 20, 138, 128, 10),
    DefPushButton("OK", IDOK, 258, 136, 32, 14),
};

// MIDI File Preferences: two switches and the choice of the stave that becomes a bass stave.
constexpr TControlTemplate kMidiFilePreferences[] = {
    AutoCheckBox("Create Multiple Staves", ids::kMidiFileMultipleStaves, 8, 6, 120, 10),
    AutoCheckBox("Patches from Text", ids::kMidiFilePatchesFromText, 8, 19, 120, 10),
    GroupBox("Change Stave to Bass", -1, 6, 34, 134, 52),
    AutoRadioButton("Select by Track Name", ids::kMidiFileByTrackName, 12, 45, 120, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Select by Average Note Pitch", ids::kMidiFileByTrackName + 1, 12, 57, 124, 10, WS_TABSTOP),
    AutoRadioButton("Leave Alone", ids::kMidiFileByTrackName + 2, 12, 69, 120, 10, WS_TABSTOP),
    DefPushButton("OK", IDOK, 22, 94, 46, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 78, 94, 46, 14),
};

// MIDI Devices: the player, pass-through and metronome groups, then the note player and the
// recorder.
constexpr DWORD kDeviceList = CBS_DROPDOWNLIST | WS_VSCROLL;
// The three groups repeat at steps of 44 units (tops at 1, 45 and 89), 41 high with 3 between
// them. A combo box's height counts its dropped list, not just the closed box: the player's runs
// from 14 to 75 on paper, yet the check box at 28 stays clear because the closed box is about one
// line high. The recorder's list likewise reaches 165 + 50 = 215 in a dialog 197 high, which works
// because the list drops as a window of its own. The order of the entries is also the Tab order.
constexpr TControlTemplate kMidiDevices[] = {
    GroupBox("Player", ids::kMidiDevicesPlayerGroup, 3, 1, 147, 41),
    ComboBox(ids::kMidiDevicesPlayer, 7, 14, 139, 61, kDeviceList),
    AutoCheckBox("Send all output to Player Device", ids::kMidiDevicesSendAll, 8, 28, 132, 12),
    GroupBox("Pass Through", ids::kMidiDevicesPassThroughGroup, 3, 45, 147, 41),
    ComboBox(ids::kMidiDevicesPassThrough, 6, 58, 139, 50, kDeviceList),
    AutoCheckBox("Echo while recording", ids::kMidiDevicesEcho, 8, 72, 100, 12),
    GroupBox("Metronome", ids::kMidiDevicesMetronomeGroup, 3, 89, 147, 41),
    ComboBox(ids::kMidiDevicesMetronome, 6, 100, 139, 50, kDeviceList),
    AutoCheckBox("Record", ids::kMidiDevicesMetronomeRecord, 8, 115, 40, 12),
    AutoCheckBox("Play", ids::kMidiDevicesMetronomePlay, 56, 115, 34, 12),
    LText("Note Player", ids::kMidiDevicesNotePlayerLabel, 6, 133, 60, 8),
    ComboBox(ids::kMidiDevicesNotePlayer, 6, 142, 139, 50, kDeviceList),
    LText("Recorder", -1, 6, 156, 60, 8),
    ComboBox(ids::kMidiDevicesRecorder, 6, 165, 139, 50, kDeviceList),
    PushButton("Default", ids::kMidiDevicesDefault, 13, 181, 33, 14),
    DefPushButton("Ok", IDOK, 58, 181, 33, 14),
    PushButton("Cancel", IDCANCEL, 103, 181, 33, 14),
};

// Metronome Configuration: the device, the down and up clicks in two columns beside their row
// labels, the count-in, when it sounds, and the test and closing buttons.
constexpr TControlTemplate kMetronome[] = {
    ComboBox(ids::kMetronomeDevice, 6, 6, 126, 65, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Count in (bars)", ids::kMetronomeCountInLabel, 138, 8, 52, 8),
    EditText(ids::kMetronomeCountIn, 192, 6, 30, 12, ES_NUMBER),
    GroupBox("Metronome", ids::kMetronomeGroup, 6, 24, 140, 138),
    LText("Patch", -1, 12, 50, 34, 8),
    LText("Channel", -1, 12, 68, 34, 8),
    LText("Pitch", -1, 12, 86, 34, 8),
    LText("Velocity", -1, 12, 104, 34, 8),
    LText("Duration", -1, 12, 122, 34, 8),
    GroupBox("Down", ids::kMetronomeDownGroup, 48, 36, 42, 120),
    EditText(ids::kMetronomeDownPatch, 54, 48, 30, 12),
    EditText(ids::kMetronomeDownChannel, 54, 66, 30, 12),
    EditText(ids::kMetronomeDownPitch, 54, 84, 30, 12),
    EditText(ids::kMetronomeDownVelocity, 54, 102, 30, 12),
    EditText(ids::kMetronomeDownDuration, 54, 120, 30, 12),
    PushButton("Note", ids::kMetronomeDownNote, 54, 138, 30, 14),
    GroupBox("Up", ids::kMetronomeUpGroup, 96, 36, 42, 120),
    EditText(ids::kMetronomeUpPatch, 102, 48, 30, 12),
    EditText(ids::kMetronomeUpChannel, 102, 66, 30, 12),
    EditText(ids::kMetronomeUpPitch, 102, 84, 30, 12),
    EditText(ids::kMetronomeUpVelocity, 102, 102, 30, 12),
    EditText(ids::kMetronomeUpDuration, 102, 120, 30, 12),
    PushButton("Note", ids::kMetronomeUpNote, 102, 138, 30, 14),
    GroupBox("On", ids::kMetronomeOnGroup, 150, 24, 72, 48),
    AutoCheckBox("Record", ids::kMetronomeOnRecord, 156, 36, 60, 12),
    AutoCheckBox("Play", ids::kMetronomeOnPlay, 156, 54, 60, 12),
    PushButton("Play", ids::kMetronomeTest, 156, 78, 60, 14),
    DefPushButton("Ok", IDOK, 156, 126, 60, 14),
    PushButton("Cancel", IDCANCEL, 156, 144, 60, 14),
};

// Edit Selected Notes: each value in its own box down the left, the pitch, the flags and the
// articulation on the right. The left boxes are wide enough for the longest note-length name
// of either wording.
constexpr TControlTemplate kEditSelected[] = {
    GroupBox("Beat", ids::kSelectedBeatGroup, 6, 2, 148, 28),
    ComboBox(ids::kSelectedBeat, 12, 13, 136, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    GroupBox("Velocity", ids::kSelectedVelocityGroup, 6, 31, 148, 28),
    ComboBox(ids::kSelectedVelocity, 12, 42, 136, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    GroupBox("Duration", ids::kSelectedDurationGroup, 6, 60, 148, 28),
    ComboBox(ids::kSelectedDuration, 12, 71, 136, 120, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    GroupBox("Patch", ids::kSelectedPatchGroup, 6, 89, 148, 28),
    ComboBox(ids::kSelectedPatch, 12, 100, 136, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    GroupBox("Channel", ids::kSelectedChannelGroup, 6, 118, 148, 28),
    ComboBox(ids::kSelectedChannel, 12, 129, 136, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    GroupBox("Track", ids::kSelectedTrackGroup, 6, 147, 148, 28),
    ComboBox(ids::kSelectedTrack, 12, 158, 136, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    GroupBox("Stave", ids::kSelectedStaveGroup, 6, 176, 148, 28),
    ComboBox(ids::kSelectedStave, 12, 187, 136, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    GroupBox("Pitch", ids::kSelectedPitchGroup, 160, 2, 154, 116),
    LText("Octave", ids::kSelectedOctaveLabel, 166, 15, 30, 8),
    ComboBox(ids::kSelectedOctave, 198, 13, 66, 120, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    LText("Note", ids::kSelectedNoteLabel, 166, 31, 30, 8),
    ComboBox(ids::kSelectedNote, 198, 29, 66, 100, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    LText("MIDI", ids::kSelectedMidiLabel, 166, 47, 30, 8),
    ComboBox(ids::kSelectedMidi, 198, 45, 66, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    LText("Drum", ids::kSelectedDrumLabel, 166, 63, 30, 8),
    ComboBox(ids::kSelectedDrum, 198, 61, 110, 120, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    AutoRadioButton("None", ids::kSelectedNone, 166, 78, 64, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Sharp", ids::kSelectedNone + 1, 238, 78, 64, 10),
    AutoRadioButton("Flat", ids::kSelectedNone + 2, 166, 91, 64, 10),
    AutoRadioButton("Natural", ids::kSelectedNone + 3, 238, 91, 64, 10),
    AutoRadioButton("Double Sharp", ids::kSelectedNone + 4, 166, 104, 64, 10),
    AutoRadioButton("Double Flat", ids::kSelectedNone + 5, 238, 104, 64, 10),
    Auto3State("Stem down", ids::kSelectedStemDown, 162, 124, 72, 10, WS_GROUP),
    Auto3State("Head Flipped", ids::kSelectedHeadFlipped, 238, 124, 72, 10),
    Auto3State("Drum Head", ids::kSelectedDrumHead, 162, 136, 72, 10),
    Auto3State("Triplet Note", ids::kSelectedTripletNote, 238, 136, 72, 10),
    Auto3State("Grace Note", ids::kSelectedGraceNote, 162, 148, 72, 10),
    AutoCheckBox("Detach Beam", ids::kSelectedDetachBeam, 238, 148, 72, 10),
    AutoCheckBox("Select attached notes", ids::kSelectedSelectAttached, 162, 160, 148, 10),
    GroupBox("Accent", ids::kSelectedAccentGroup, 160, 172, 154, 28),
    ComboBox(ids::kSelectedAccent, 166, 183, 142, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    DefPushButton("OK", IDOK, 202, 208, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 260, 208, 50, 14),
};

// Compress/Expand: the two percentages in one box, what they change in the other.
constexpr TControlTemplate kCompress[] = {
    GroupBox("", -1, 6, 2, 92, 44),
    LText("Beat %", -1, 12, 14, 36, 8),
    EditText(ids::kCompressBeatPercent, 52, 12, 38, 12, ES_NUMBER),
    LText("Pitch %", -1, 12, 30, 36, 8),
    EditText(ids::kCompressPitchPercent, 52, 28, 38, 12, ES_NUMBER),
    GroupBox("", -1, 104, 2, 92, 44),
    AutoCheckBox("Adjust Start Beat", ids::kCompressAdjustStartBeat, 110, 11, 82, 10),
    AutoCheckBox("Adjust Length", ids::kCompressAdjustLength, 110, 22, 82, 10),
    AutoCheckBox("Adjust Pitch", ids::kCompressAdjustPitch, 110, 33, 82, 10),
    DefPushButton("OK", IDOK, 46, 52, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 104, 52, 50, 14),
};

// A label is 8 units high and an edit 12, so the label starts 2 lower to share its edit's middle:
// 10 + 4 and 8 + 6 both give 14, and in the second row 26 + 4 and 24 + 6 give 30. ES_NUMBER
// refuses typed characters other than digits, so a minus sign can't be typed here, unlike in the
// Transpose fields, which leave the flag out. It does not stop a field from being left empty. The
// buttons end at 44 + 14 = 58, inside the height of 64 given in kDialogs.
constexpr TControlTemplate kShiftTemplate[] = {
    LText("Bars", -1, 8, 10, 28, 8),
    EditText(ids::kShiftBars, 40, 8, 48, 12, ES_NUMBER),
    LText("Beats", -1, 8, 26, 28, 8),
    EditText(ids::kShiftBeats, 40, 24, 48, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 4, 44, 42, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 52, 44, 42, 14),
};

// The Shift form with a third row. Rows are 16 units apart (edits at 8, 24 and 40), so the extra
// row moves the buttons from 44 to 60 and the dialog's height in kDialogs from 64 to 80; another
// row would need the same 16 added in both places. The columns and widths match kShiftTemplate,
// but the fields have ids of their own, so code written for one dialog does not find the other's
// fields. ES_NUMBER keeps typed input to digits but still lets through an empty field or a zero,
// in the count as well.
constexpr TControlTemplate kReplicate[] = {
    LText("Bars", -1, 8, 10, 28, 8),
    EditText(ids::kReplicateBars, 40, 8, 48, 12, ES_NUMBER),
    LText("Beats", -1, 8, 26, 28, 8),
    EditText(ids::kReplicateBeats, 40, 24, 48, 12, ES_NUMBER),
    LText("Count", -1, 8, 42, 28, 8),
    EditText(ids::kReplicateCount, 40, 40, 48, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 4, 60, 42, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 52, 60, 42, 14),
};

// Quantise: where the notes' starts and lengths go. The value has a row of its own, wide
// enough for the longest note-length name of either wording.
constexpr TControlTemplate kQuantise[] = {
    AutoCheckBox("Adjust note position", ids::kQuantiseAdjustPosition, 8, 6, 130, 10),
    GroupBox("Note Lengths", -1, 6, 20, 140, 50),
    AutoRadioButton("Leave alone", ids::kQuantiseLeaveAlone, 12, 31, 120, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Round to nearest note", ids::kQuantiseLeaveAlone + 1, 12, 43, 120, 10),
    AutoRadioButton("Use quantise value", ids::kQuantiseLeaveAlone + 2, 12, 55, 120, 10),
    LText("Quantise value", -1, 8, 76, 132, 8, WS_GROUP),
    ComboBox(ids::kQuantiseValue, 8, 87, 138, 120, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    DefPushButton("OK", IDOK, 19, 108, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 83, 108, 50, 14),
};

// Transpose: the interval, the method, the key and the accidentals of the new pitches.
constexpr TControlTemplate kTranspose[] = {
    LText("Octaves", -1, 8, 10, 40, 8),
    EditText(ids::kTransposeOctaves, 52, 8, 34, 12, ES_AUTOHSCROLL),
    LText("Semitones", -1, 8, 26, 40, 8),
    EditText(ids::kTransposeSemitones, 52, 24, 34, 12, ES_AUTOHSCROLL),
    GroupBox("Method", -1, 96, 2, 84, 38),
    AutoRadioButton("Diatonic", ids::kTransposeDiatonic, 102, 13, 72, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Chromatic", ids::kTransposeChromatic, 102, 26, 72, 10),
    LText("Key Signature", -1, 8, 50, 52, 8, WS_GROUP),
    ComboBox(ids::kTransposeKeySignature, 62, 48, 118, 140, CBS_DROPDOWNLIST | WS_VSCROLL),
    AutoCheckBox("Transpose Key Signatures", ids::kTransposeKeySignatures, 8, 66, 150, 10),
    GroupBox("Accidentals", -1, 6, 80, 174, 38),
    AutoRadioButton("Sharp", ids::kTransposeSharp, 12, 91, 50, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Flat", ids::kTransposeFlat, 12, 104, 50, 10),
    LText("Number of Accidentals", -1, 70, 91, 80, 8, WS_GROUP),
    LText("", ids::kTransposeAccidentalCount, 152, 91, 22, 8),
    DefPushButton("OK", IDOK, 36, 124, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 100, 124, 50, 14),
};

// MIDI Event: a control change's position, controller, value and track.
constexpr TControlTemplate kMidiEvent[] = {
    LText("Beat", -1, 7, 9, 36, 8),
    EditText(ids::kMidiEventBeat, 46, 7, 120, 12, ES_AUTOHSCROLL),
    LText("Event", -1, 7, 27, 36, 8),
    ComboBox(ids::kMidiEventController, 46, 25, 120, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Value", -1, 7, 45, 36, 8),
    EditText(ids::kMidiEventValue, 46, 43, 120, 12, ES_AUTOHSCROLL),
    LText("Track", -1, 7, 63, 36, 8),
    ComboBox(ids::kMidiEventTrack, 46, 61, 120, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    DefPushButton("OK", IDOK, 60, 86, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 116, 86, 50, 14),
};

// Pitch Wheel: the change's position, its two data bytes and its track.
constexpr TControlTemplate kPitchWheel[] = {
    LText("Beat", -1, 7, 9, 36, 8),
    EditText(ids::kPitchWheelBeat, 46, 7, 100, 12, ES_AUTOHSCROLL),
    LText("Data 1", -1, 7, 27, 36, 8),
    EditText(ids::kPitchWheelData1, 46, 25, 100, 12, ES_AUTOHSCROLL),
    LText("Data 2", -1, 7, 45, 36, 8),
    EditText(ids::kPitchWheelData2, 46, 43, 100, 12, ES_AUTOHSCROLL),
    LText("Track", -1, 7, 63, 36, 8),
    ComboBox(ids::kPitchWheelTrack, 46, 61, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    DefPushButton("OK", IDOK, 46, 86, 47, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 99, 86, 47, 14),
};

// System Exclusive: the message's position, its bytes as text and its track; the message
// can be saved to and loaded from a file, and its checksum written in.
constexpr TControlTemplate kSystemExclusive[] = {
    LText("Beat", -1, 7, 9, 36, 8),
    EditText(ids::kSysExBeat, 46, 7, 100, 12, ES_AUTOHSCROLL),
    LText("Message", -1, 7, 27, 36, 8),
    EditText(ids::kSysExMessage, 46, 25, 200, 12, ES_AUTOHSCROLL),
    LText("Track", -1, 7, 45, 36, 8),
    ComboBox(ids::kSysExTrack, 46, 43, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    PushButton("Save", ids::kSysExSave, 46, 64, 50, 14),
    PushButton("Load", ids::kSysExLoad, 102, 64, 50, 14),
    PushButton("Checksum", ids::kSysExChecksum, 158, 64, 50, 14),
    DefPushButton("OK", IDOK, 140, 88, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 196, 88, 50, 14),
};

// Select: the beat range across the top, the two pitch sides below it, the note length,
// patch, track and stave lists on the right, with the add switch and the buttons under them.
// The lists are wide enough for the longest note-length name of either wording.
constexpr DWORD kSelectList = CBS_DROPDOWNLIST | WS_VSCROLL;
// For the two MIDI Value boxes, where a number may be typed as well as picked. CBS_DROPDOWN puts
// an edit field above the list, while the CBS_DROPDOWNLIST of kSelectList offers nothing but the
// listed items. The typed text need not match an item, so a reader can't count on the selected
// index and has to take the text. CBS_AUTOHSCROLL lets that text scroll along; without it, typing
// stops when the box, 48 units wide here, is full. WS_VSCROLL gives the dropped list a scroll bar
// when its items do not fit its height.
constexpr DWORD kSelectMidi = CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL;
// The Highest side is the Lowest side moved 106 units right (6 to 112, 12 to 118, 52 to 158), so a
// change to one side needs the same change in the other. The accidentals take consecutive ids from
// kSelectLowFlat and kSelectHighFlat in the order flat, sharp, natural, double flat, double sharp;
// kEditSelected counts from none, then sharp, then flat, so an offset from one dialog means
// something else in the other. WS_GROUP on the first radio button opens the group and WS_GROUP on
// the MIDI Value label ends it, which keeps the two sides from unchecking each other.
constexpr TControlTemplate kSelect[] = {
    GroupBox("Beat", -1, 6, 4, 206, 30),
    LText("Lowest", -1, 12, 17, 30, 8),
    EditText(ids::kSelectLowBeat, 44, 15, 58, 12, ES_AUTOHSCROLL),
    LText("Highest", -1, 112, 17, 30, 8),
    EditText(ids::kSelectHighBeat, 146, 15, 58, 12, ES_AUTOHSCROLL),
    GroupBox("Lowest", -1, 6, 38, 100, 104),
    LText("Octave", -1, 12, 51, 38, 8),
    ComboBox(ids::kSelectLowOctave, 52, 49, 48, 120, kSelectList),
    LText("Pitch", ids::kSelectLowPitchLabel, 12, 67, 38, 8),
    ComboBox(ids::kSelectLowPitch, 52, 65, 48, 100, kSelectList),
    AutoRadioButton("Fl", ids::kSelectLowFlat, 12, 82, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Sh", ids::kSelectLowFlat + 1, 56, 82, 40, 10),
    AutoRadioButton("Nat", ids::kSelectLowFlat + 2, 12, 94, 40, 10),
    AutoRadioButton("Dbl Fl", ids::kSelectLowFlat + 3, 56, 94, 40, 10),
    AutoRadioButton("Dbl Sh", ids::kSelectLowFlat + 4, 12, 106, 40, 10),
    LText("MIDI Value", -1, 12, 124, 38, 8, WS_GROUP),
    ComboBox(ids::kSelectLowMidi, 52, 122, 48, 80, kSelectMidi),
    GroupBox("Highest", -1, 112, 38, 100, 104),
    LText("Octave", -1, 118, 51, 38, 8),
    ComboBox(ids::kSelectHighOctave, 158, 49, 48, 120, kSelectList),
    LText("Pitch", ids::kSelectHighPitchLabel, 118, 67, 38, 8),
    ComboBox(ids::kSelectHighPitch, 158, 65, 48, 100, kSelectList),
    AutoRadioButton("Fl", ids::kSelectHighFlat, 118, 82, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Sh", ids::kSelectHighFlat + 1, 162, 82, 40, 10),
    AutoRadioButton("Nat", ids::kSelectHighFlat + 2, 118, 94, 40, 10),
    AutoRadioButton("Dbl Fl", ids::kSelectHighFlat + 3, 162, 94, 40, 10),
    AutoRadioButton("Dbl Sh", ids::kSelectHighFlat + 4, 118, 106, 40, 10),
    LText("MIDI Value", -1, 118, 124, 38, 8, WS_GROUP),
    ComboBox(ids::kSelectHighMidi, 158, 122, 48, 80, kSelectMidi),
    GroupBox("Duration", -1, 218, 4, 148, 28),
    ComboBox(ids::kSelectDuration, 224, 14, 136, 120, kSelectList),
    GroupBox("Patch", -1, 218, 34, 148, 28),
    ComboBox(ids::kSelectPatch, 224, 44, 136, 120, kSelectList),
    GroupBox("Tracks", -1, 218, 64, 148, 28),
    ComboBox(ids::kSelectTracks, 224, 74, 136, 100, kSelectList),
    GroupBox("Staves", -1, 218, 94, 148, 28),
    ComboBox(ids::kSelectStaves, 224, 104, 136, 100, kSelectList),
    AutoCheckBox("Add to existing selection", ids::kSelectAddToSelection, 220, 130, 144, 10),
    DefPushButton("OK", IDOK, 256, 148, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 312, 148, 50, 14),
};

// Layout: three rows of a scroll bar, its number and a readout, the two switches and the
// division factor.
constexpr TControlTemplate kLayout[] = {
    LText("Stave size", -1, 6, 10, 50, 8),
    ScrollBar(ids::kLayoutStaveSizeBar, 58, 8, 80, 10),
    EditText(ids::kLayoutStaveSize, 144, 7, 24, 12),
    LText("Size", ids::kLayoutStaveSizeText, 174, 9, 50, 8),
    LText("Width", -1, 6, 26, 50, 8),
    ScrollBar(ids::kLayoutWidthBar, 58, 24, 80, 10),
    EditText(ids::kLayoutWidth, 144, 23, 24, 12, ES_NUMBER),
    LText("percent", ids::kLayoutPercentLabel, 174, 25, 50, 8),
    LText("Divisions", -1, 6, 42, 50, 8),
    ScrollBar(ids::kLayoutDivisionsBar, 58, 40, 80, 10),
    LText("", ids::kLayoutDivisionsIcon, 144, 39, 12, 12),
    LText("Div", ids::kLayoutDivisionsText, 174, 41, 50, 8),
    AutoCheckBox("Triplets", ids::kLayoutTriplets, 58, 56, 50, 10),
    AutoCheckBox("Match Note", ids::kLayoutMatchNote, 114, 56, 60, 10),
    LText("Division factor", -1, 6, 74, 50, 8),
    ComboBox(ids::kLayoutDivisionFactor, 58, 72, 50, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    DefPushButton("OK", IDOK, 62, 94, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 118, 94, 50, 14),
};

// Display Preferences: the line and space values down the left; bar numbering, MIDI events and
// the switches on the right.
constexpr TControlTemplate kDisplayPreferences[] = {
    GroupBox("Lines and spaces", -1, 4, 0, 138, 180),
    LText("Bar line thickness", -1, 10, 12, 94, 8),
    EditText(ids::kDisplayBarLineThickness, 106, 10, 30, 12, WS_GROUP),
    LText("Stave line thickness", -1, 10, 27, 94, 8),
    EditText(ids::kDisplayStaveLineThickness, 106, 25, 30, 12, WS_GROUP),
    LText("Ledger line thickness", -1, 10, 42, 94, 8),
    EditText(ids::kDisplayLedgerLineThickness, 106, 40, 30, 12, WS_GROUP),
    LText("Stem line thickness", -1, 10, 57, 94, 8),
    EditText(ids::kDisplayStemLineThickness, 106, 55, 30, 12, WS_GROUP),
    LText("Bar start buffer space", -1, 10, 72, 94, 8),
    EditText(ids::kDisplaySpaceAfterBarLine, 106, 70, 30, 12, WS_GROUP),
    LText("Bar end buffer space", -1, 10, 87, 94, 8),
    EditText(ids::kDisplaySpaceBeforeBarLine, 106, 85, 30, 12, WS_GROUP),
    LText("Default beam extension", -1, 10, 102, 94, 8),
    EditText(ids::kDisplayDefaultBeamExtension, 106, 100, 30, 12, WS_GROUP),
    LText("Min beam extension", -1, 10, 117, 94, 8),
    EditText(ids::kDisplayMinBeamExtension, 106, 115, 30, 12, WS_GROUP),
    LText("Max beam extension", -1, 10, 132, 94, 8),
    EditText(ids::kDisplayMaxBeamExtension, 106, 130, 30, 12, WS_GROUP),
    LText("Curve precision", -1, 10, 147, 94, 8),
    EditText(ids::kDisplayCurveAccuracy, 106, 145, 30, 12, WS_GROUP),
    LText("Minimum region span", -1, 10, 162, 94, 8),
    EditText(ids::kDisplayMinimumRegionSpan, 106, 160, 30, 12, WS_GROUP),
    GroupBox("Bar Numbers", -1, 148, 0, 182, 96, WS_GROUP),
    LText("Start bar number", -1, 154, 14, 70, 8),
    EditText(ids::kDisplayStartBarNumber, 228, 12, 30, 12, WS_GROUP),
    LText("Number from bar", -1, 154, 29, 70, 8),
    EditText(ids::kDisplayNumberFromBar, 228, 27, 30, 12, WS_GROUP),
    AutoRadioButton("None", ids::kDisplayBarNumbersNone, 154, 46, 44, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("All", ids::kDisplayBarNumbersAll, 154, 60, 44, 10),
    AutoRadioButton("First", ids::kDisplayBarNumbersFirst, 154, 74, 44, 10),
    AutoRadioButton("Every", ids::kDisplayBarNumbersEvery, 204, 46, 40, 10),
    AutoRadioButton("Custom", ids::kDisplayBarNumbersCustom, 204, 60, 40, 10),
    EditText(ids::kDisplayBarNumberInterval, 248, 45, 30, 12, WS_GROUP),
    EditText(ids::kDisplayCustomBarNumbers, 248, 59, 76, 12, WS_GROUP | ES_AUTOHSCROLL),
    GroupBox("MIDI Events", -1, 148, 100, 182, 42, WS_GROUP),
    AutoCheckBox("MIDI Events", ids::kDisplayMidiEvents, 154, 114, 60, 10, WS_GROUP),
    AutoRadioButton("All", ids::kDisplayAllMidiEvents, 220, 114, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Single", ids::kDisplaySingleMidiEvent, 220, 127, 40, 10),
    EditText(ids::kDisplayMidiEventNumber, 264, 126, 30, 12, WS_GROUP),
    AutoCheckBox("Layout Marks", ids::kDisplayLayoutMarks, 154, 148, 80, 10, WS_GROUP),
    AutoCheckBox("Square Triplets", ids::kDisplaySquareTriplets, 154, 162, 80, 10),
    AutoCheckBox("Cancel key signatures", ids::kDisplayCancelKeySignatures, 238, 148, 90, 10),
    Auto3State("Display Tab Matrix", ids::kDisplayTabMatrix, 238, 162, 90, 10),
    DefPushButton("OK", IDOK, 220, 184, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 280, 184, 50, 14),
};

// User Preferences: the unit, patch and language choices across the top, the switches below,
// and the recent-file count (the undo list size beside it is kept hidden).
constexpr TControlTemplate kUserPreferences[] = {
    GroupBox("Units", -1, 6, 2, 72, 80),
    AutoRadioButton("Millimetres", ids::kUserPrefsMillimetres, 12, 14, 60, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Centimetres", ids::kUserPrefsMillimetres + 1, 12, 27, 60, 10),
    AutoRadioButton("Inches", ids::kUserPrefsMillimetres + 2, 12, 40, 60, 10),
    AutoRadioButton("Picas", ids::kUserPrefsMillimetres + 3, 12, 53, 60, 10),
    AutoRadioButton("Points", ids::kUserPrefsMillimetres + 4, 12, 66, 60, 10),
    GroupBox("Patches", -1, 84, 2, 74, 40, WS_GROUP),
    AutoRadioButton("0 based", ids::kUserPrefsZeroBasedPatches, 90, 14, 60, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("1 based", ids::kUserPrefsZeroBasedPatches + 1, 90, 27, 60, 10),
    GroupBox("Language", -1, 164, 2, 80, 40, WS_GROUP),
    AutoRadioButton("American", ids::kUserPrefsAmerican, 170, 14, 66, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("European", ids::kUserPrefsAmerican + 1, 170, 27, 66, 10),
    LText("Recent files:", -1, 88, 52, 54, 8),
    EditText(ids::kUserPrefsRecentFiles, 144, 50, 30, 12, WS_GROUP),
    LText("Undo list size:", ids::kUserPrefsUndoSizeLabel, 88, 68, 54, 8),
    EditText(ids::kUserPrefsUndoSize, 144, 66, 30, 12, WS_GROUP),
    AutoCheckBox("Audible note drag", ids::kUserPrefsAudibleDrag, 10, 90, 112, 10, WS_GROUP),
    AutoCheckBox("Snap to divisions", ids::kUserPrefsSnap, 10, 103, 112, 10),
    AutoCheckBox("Show object handles", ids::kUserPrefsShowHandles, 10, 116, 112, 10),
    AutoCheckBox("Show warnings", ids::kUserPrefsShowWarnings, 10, 129, 112, 10),
    AutoCheckBox("Open at last location", ids::kUserPrefsOpenAtLastLocation, 128, 90, 112, 10),
    AutoCheckBox("Force black printing", ids::kUserPrefsForceBlack, 128, 103, 112, 10),
    AutoCheckBox("Follow playback", ids::kUserPrefsFollowPlayback, 128, 116, 112, 10),
    AutoCheckBox("Display while recording", ids::kUserPrefsDisplayWhileRecording, 128, 129, 112, 10),
    DefPushButton("OK", IDOK, 66, 146, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 132, 146, 50, 14),
};

// The label stands above its field instead of beside it: label from 4 to 12, edit from 16 to 28,
// buttons from 35 to 49 in a height of 58. IDOK and IDCANCEL are the standard Windows ids: the
// dialog manager presses the default button on Enter and reports Escape as IDCANCEL, so other ids
// here would cut off those keys. ES_NUMBER holds typed input to digits, but the field can still be
// empty or zero when OK is pressed. There are no radio buttons, so no WS_GROUP is needed to close
// a group.
constexpr TControlTemplate kMultiBarRest[] = {
    LText("Number to show", ids::kMultiBarRestLabel, 4, 4, 56, 8),
    EditText(ids::kMultiBarRestNumber, 4, 16, 40, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 3, 35, 38, 14),
    PushButton("Cancel", IDCANCEL, 51, 35, 38, 14),
};

// Go To: a page or a bar number; the letter in the edit and the radio buttons agree.
constexpr TControlTemplate kGoto[] = {
    GroupBox("", ids::kGotoGroup, 6, 2, 110, 46),
    AutoRadioButton("Page", ids::kGotoPage, 14, 13, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Bar", ids::kGotoBar, 14, 31, 40, 10),
    EditText(ids::kGotoTarget, 60, 21, 48, 12, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP),
    DefPushButton("OK", IDOK, 6, 56, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 66, 56, 50, 14),
};

// The height of 100 is that of the opened list, which is why it may exceed the dialog's 49: the
// list drops as a separate window and is not clipped. CBS_DROPDOWNLIST allows no typing, so the
// choice is an item of the list or nothing. Without CBS_SORT, items added at the end keep the
// order they were added in, and an index can stand for a track; the track list in kGuitarTab is
// sorted, and there an index follows the alphabet. The list comes first, so it has the focus when
// the dialog opens.
constexpr TControlTemplate kChooseTrack[] = {
    ComboBox(ids::kChooseTrackList, 7, 7, 140, 100, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    DefPushButton("OK", IDOK, 7, 28, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 97, 28, 50, 14),
};

// Insert Region and Delete Region: a length in bars[:beats[:ticks]] and the staves it acts on.
constexpr TControlTemplate kInsertRegion[] = {
    LText("Bars", -1, 7, 9, 30, 8),
    EditText(ids::kInsertRegionLength, 40, 7, 70, 12, ES_AUTOHSCROLL),
    AutoRadioButton("Current Stave", ids::kInsertRegionCurrentStave, 7, 26, 70, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("All Staves", ids::kInsertRegionAllStaves, 7, 38, 70, 10),
    DefPushButton("OK", IDOK, 7, 56, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 63, 56, 50, 14),
};

// Matches kInsertRegion position for position under ids of its own, and both have the size 120 by
// 77 in kDialogs, so a change to the layout belongs in both. The length field has ES_AUTOHSCROLL
// and not ES_NUMBER because the colons must be typeable: 1:2 is one bar and two beats. Current
// Stave opens the radio group with WS_GROUP and the OK button's WS_GROUP closes it; without the
// first flag neither button would head a group. The margins are 7 units: 63 + 50 = 113 of 120
// across and 56 + 14 = 70 of 77 down.
constexpr TControlTemplate kDeleteRegion[] = {
    LText("Bars", -1, 7, 9, 30, 8),
    EditText(ids::kDeleteRegionLength, 40, 7, 70, 12, ES_AUTOHSCROLL),
    AutoRadioButton("Current Stave", ids::kDeleteRegionCurrentStave, 7, 26, 70, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("All Staves", ids::kDeleteRegionAllStaves, 7, 38, 70, 10),
    DefPushButton("OK", IDOK, 7, 56, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 63, 56, 50, 14),
};

// Repeat Region: the ending number, none or 1 to 4, as one group of radio buttons.
constexpr TControlTemplate kRepeatRegion[] = {
    GroupBox("Number", ids::kRepeatRegionGroup, 15, 6, 62, 65),
    AutoRadioButton("None", ids::kRepeatRegionNone, 22, 16, 41, 12, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("1", ids::kRepeatRegionNone + 1, 22, 26, 41, 12, WS_TABSTOP),
    AutoRadioButton("2", ids::kRepeatRegionNone + 2, 22, 36, 41, 12, WS_TABSTOP),
    AutoRadioButton("3", ids::kRepeatRegionNone + 3, 22, 46, 41, 12, WS_TABSTOP),
    AutoRadioButton("4", ids::kRepeatRegionNone + 4, 22, 56, 41, 12, WS_TABSTOP),
    DefPushButton("OK", IDOK, 3, 80, 38, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 51, 80, 38, 14),
};

// Edit Guitar Tab: the chord at the top, then where it stands, what it shows and its font.
constexpr TControlTemplate kGuitarTab[] = {
    ComboBox(ids::kGuitarTabChord, 7, 7, 140, 120, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL),
    LText("&Track", -1, 7, 27, 40, 8),
    ComboBox(ids::kGuitarTabTrack, 50, 25, 97, 100, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL),
    LText("&Beat", -1, 7, 45, 40, 8),
    EditText(ids::kGuitarTabBeat, 50, 43, 60, 12, ES_AUTOHSCROLL),
    LText("&Position", -1, 7, 63, 40, 8),
    EditText(ids::kGuitarTabPosition, 50, 61, 30, 12, ES_AUTOHSCROLL),
    AutoCheckBox("Show &name", ids::kGuitarTabShowName, 7, 80, 70, 10),
    AutoCheckBox("Show &matrix", ids::kGuitarTabShowMatrix, 7, 93, 70, 10),
    PushButton("&Font...", ids::kGuitarTabFont, 97, 85, 50, 14),
    DefPushButton("OK", IDOK, 7, 112, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 97, 112, 50, 14),
};

// Tuplet: how many notes sound in the time of how many.
constexpr TControlTemplate kTuplet[] = {
    GroupBox("", -1, 6, 2, 155, 34),
    LText("No of Notes", -1, 12, 16, 44, 8),
    EditText(ids::kTupletNotes, 58, 14, 24, 12, ES_NUMBER),
    LText("Span", -1, 92, 16, 24, 8),
    EditText(ids::kTupletSpan, 118, 14, 24, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 30, 42, 46, 14),
    PushButton("Cancel", IDCANCEL, 90, 42, 46, 14),
};

// The label's text is a placeholder; its id lets the code that shows the dialog put the real
// message there. A left-aligned static text wraps at its width, here 186 units, but does not grow:
// the height of 56 holds seven lines of 8 units, and anything beyond that is cut off. A longer
// message needs a taller label, with the check box at 68, the buttons at 84 and the height of 105
// in kDialogs moved by the same amount. The buttons are centred: 46 units are free on the left,
// and 200 - 154 = 46 on the right.
constexpr TControlTemplate kWarning[] = {
    LText("Warning", ids::kWarningText, 7, 7, 186, 56),
    AutoCheckBox("Don't show me this message again", ids::kWarningDontShowAgain, 7, 68, 186, 10),
    DefPushButton("OK", IDOK, 46, 84, 50, 14),
    PushButton("Cancel", IDCANCEL, 104, 84, 50, 14),
};

// Modeless and shown at once; no close box, so only its owner ends it.
constexpr DWORD kProgressDialog = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE;

// There is no button here, and kProgressDialog leaves out WS_SYSMENU, so the user has nothing to
// press, and the code that opens the dialog must also close it on each way out, failures included.
// The text has an id so that it can be replaced while the dialog is up. It has room for two lines
// (20 units, at 8 a line) and leaves a margin of 10 on all sides of the 180 by 40 box. Windows
// paints the text when paint messages are handled, so a long job that handles none can leave the
// box blank.
constexpr TControlTemplate kProcessing[] = {
    LText("Please wait...", ids::kProcessingText, 10, 10, 160, 20),
};

// Shown while the page or the selection goes to the clipboard: what is copied, centred.
constexpr TControlTemplate kCopyProgress[] = {
    LText("Copying to Clipboard", -1, 8, 8, 184, 8, SS_CENTER),
    LText("", ids::kCopyProgressMessage, 8, 22, 184, 20, SS_CENTER),
};

// Show Directories: three paths, each in a group box of its own.
constexpr TControlTemplate kConfiguration[] = {
    GroupBox("Current Music Directory", -1, 6, 4, 288, 28),
    LText("", ids::kConfigurationMusicFolder, 12, 16, 276, 10),
    GroupBox("Configuration File", -1, 6, 36, 288, 28),
    LText("", ids::kConfigurationFile, 12, 48, 276, 10),
    GroupBox("Current Song File", -1, 6, 68, 288, 28),
    LText("", ids::kConfigurationSongFile, 12, 80, 276, 10),
    DefPushButton("OK", IDOK, 125, 102, 50, 14),
};

// Composition Info: the song's six texts and the number of its first page.
constexpr TControlTemplate kInformation[] = {
    LText("Song Title", -1, 7, 9, 70, 8),
    EditText(ids::kInformationSongTitle, 80, 7, 170, 12, ES_AUTOHSCROLL),
    LText("Composer", -1, 7, 25, 70, 8),
    EditText(ids::kInformationComposer, 80, 23, 170, 12, ES_AUTOHSCROLL),
    LText("User String 1", -1, 7, 41, 70, 8),
    EditText(ids::kInformationUserString1, 80, 39, 170, 12, ES_AUTOHSCROLL),
    LText("User String 2", -1, 7, 57, 70, 8),
    EditText(ids::kInformationUserString2, 80, 55, 170, 12, ES_AUTOHSCROLL),
    LText("User String 3", -1, 7, 73, 70, 8),
    EditText(ids::kInformationUserString3, 80, 71, 170, 12, ES_AUTOHSCROLL),
    LText("Copyright", -1, 7, 89, 70, 8),
    EditText(ids::kInformationCopyright, 80, 87, 170, 12, ES_AUTOHSCROLL),
    LText("Start page number", -1, 7, 105, 70, 8),
    EditText(ids::kInformationStartPage, 80, 103, 40, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 142, 124, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 200, 124, 50, 14),
};

// Song Statistics: one line per count, the number in a column of its own.
constexpr TControlTemplate kStatistics[] = {
    ListBox(ids::kStatisticsList, 7, 7, 130, 160, LBS_USETABSTOPS | WS_VSCROLL | WS_BORDER),
    DefPushButton("OK", IDOK, 47, 173, 50, 14),
};

// Auto Layout: the quantising choices on the left, the tidy-up steps on the right. The
// resolution list has a row of its own, wide enough for the longest note-length name of
// either wording ("Double-dotted Double Whole Note").
constexpr TControlTemplate kAutoLayout[] = {
    AutoCheckBox("&Concatenate Tied Notes", ids::kAutoLayoutConcatenate, 10, 8, 140, 10, WS_GROUP),
    GroupBox("Smart Quantising", ids::kAutoLayoutQuantiseGroup, 6, 22, 160, 166),
    AutoCheckBox("Audio &Quantise", ids::kAutoLayoutAudioQuantise, 14, 34, 100, 10),
    AutoCheckBox("&Visual Quantise", ids::kAutoLayoutVisualQuantise, 14, 46, 100, 10),
    GroupBox("Resolution", ids::kAutoLayoutResolutionGroup, 12, 60, 148, 44),
    AutoCheckBox("A&utomatic", ids::kAutoLayoutAutoResolution, 18, 72, 60, 10),
    ComboBox(ids::kAutoLayoutResolution, 18, 85, 136, 110, CBS_DROPDOWNLIST | WS_VSCROLL),
    GroupBox("Note Splitting", ids::kAutoLayoutSplittingGroup, 12, 108, 148, 38),
    AutoRadioButton("Prefer &Dotted Notes", ids::kAutoLayoutPreferDotted, 18, 120, 120, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Prefer &Tied Notes", ids::kAutoLayoutPreferTied, 18, 132, 120, 10),
    GroupBox("Staccato Compensation", ids::kAutoLayoutStaccatoGroup, 12, 150, 148, 30, WS_GROUP),
    AutoRadioButton("&None", ids::kAutoLayoutStaccatoNone, 18, 163, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("&Mild", ids::kAutoLayoutStaccatoMild, 64, 163, 40, 10),
    AutoRadioButton("&Heavy", ids::kAutoLayoutStaccatoHeavy, 110, 163, 44, 10),
    AutoCheckBox("Auto &Split Overlaps", ids::kAutoLayoutAutoSplit, 176, 26, 96, 10, WS_GROUP),
    AutoCheckBox("Auto &Rests", ids::kAutoLayoutAutoRest, 176, 40, 96, 10),
    AutoCheckBox("Auto &Orientation", ids::kAutoLayoutAutoOrient, 176, 54, 96, 10),
    AutoCheckBox("Auto Head &Flip", ids::kAutoLayoutAutoFlip, 176, 68, 96, 10),
    AutoCheckBox("Auto &Accidentals", ids::kAutoLayoutAutoAccident, 176, 82, 96, 10),
    AutoCheckBox("Auto &Beam", ids::kAutoLayoutAutoBeam, 176, 96, 96, 10),
    DefPushButton("OK", IDOK, 194, 152, 56, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 194, 172, 56, 14),
};

// Edit Track: title, instrument, flags, MIDI numbers, colour and the track's counts.
constexpr TControlTemplate kEditTrack[] = {
    LText("Track Title", -1, 7, 9, 46, 8),
    EditText(ids::kEditTrackTitle, 55, 7, 108, 12, ES_AUTOHSCROLL),
    LText("Inst. Name", -1, 7, 25, 46, 8),
    ComboBox(ids::kEditTrackInstrument, 55, 23, 108, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    AutoCheckBox("Visible", ids::kEditTrackVisible, 7, 42, 56, 10),
    AutoCheckBox("Editable", ids::kEditTrackEditable, 7, 54, 56, 10),
    AutoCheckBox("Printable", ids::kEditTrackPrintable, 7, 66, 56, 10),
    AutoCheckBox("Selected", ids::kEditTrackSelected, 7, 78, 56, 10),
    LText("Channel", -1, 70, 43, 44, 8),
    EditText(ids::kEditTrackChannel, 118, 41, 45, 12),
    LText("Patch", -1, 70, 57, 44, 8),
    EditText(ids::kEditTrackPatch, 118, 55, 45, 12),
    LText("Pitch offset", -1, 70, 71, 44, 8),
    EditText(ids::kEditTrackPitchOffset, 118, 69, 45, 12),
    LText("Velocity", -1, 70, 85, 44, 8),
    EditText(ids::kEditTrackVelocity, 118, 83, 45, 12),
    // Clear of the "Velocity" label, which reaches down to the button's top row.
    CustomControl("ColourControl", ids::kEditTrackColour, 7, 91, 22, 12),
    PushButton("Color...", ids::kEditTrackColourButton, 32, 90, 36, 14),
    GroupBox("", ids::kEditTrackSelectNotesGroup, 7, 104, 156, 22),
    Auto3State("Select all notes on track", ids::kEditTrackSelectNotes, 13, 112, 140, 10),
    GroupBox("Statistics", ids::kEditTrackStatisticsGroup, 7, 128, 100, 52),
    LText("Notes", -1, 13, 138, 40, 8),
    LText("0", ids::kEditTrackNotes, 60, 138, 40, 8),
    LText("Ties", -1, 13, 148, 40, 8),
    LText("0", ids::kEditTrackTies, 60, 148, 40, 8),
    LText("Slurs", -1, 13, 158, 40, 8),
    LText("0", ids::kEditTrackSlurs, 60, 158, 40, 8),
    LText("Beams", -1, 13, 168, 40, 8),
    LText("0", ids::kEditTrackBeams, 60, 168, 40, 8),
    DefPushButton("OK", IDOK, 115, 144, 48, 14),
    PushButton("Cancel", IDCANCEL, 115, 164, 48, 14),
};

// Clef: the size of a clef change inside a line.
constexpr TControlTemplate kClef[] = {
    LText("Display size:", ids::kClefSizeLabel, 6, 8, 46, 8),
    EditText(ids::kClefSize, 54, 6, 28, 12, ES_NUMBER),
    LText("%", ids::kClefPercentLabel, 85, 8, 10, 8),
    DefPushButton("OK", IDOK, 6, 26, 38, 14),
    PushButton("Cancel", IDCANCEL, 52, 26, 38, 14),
};

// Custom Space: the position takes the bar:beat:tick text it is filled with, so it is not
// limited to digits.
constexpr TControlTemplate kCustomSpace[] = {
    LText("Bar", ids::kCustomSpaceBarLabel, 6, 8, 30, 8),
    EditText(ids::kCustomSpacePosition, 40, 6, 60, 12, ES_AUTOHSCROLL),
    LText("Factor", ids::kCustomSpaceFactorLabel, 6, 24, 30, 8),
    EditText(ids::kCustomSpaceFactor, 40, 22, 36, 12, ES_NUMBER),
    AutoCheckBox("Relative to global width", ids::kCustomSpaceRelative, 6, 40, 110, 10),
    AutoRadioButton("To end of bar", ids::kCustomSpaceToEndOfBar, 6, 56, 100, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("To end of line", ids::kCustomSpaceToEndOfLine, 6, 68, 100, 10),
    AutoRadioButton("To end of song", ids::kCustomSpaceToEndOfSong, 6, 80, 100, 10),
    DefPushButton("OK", IDOK, 6, 98, 48, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 64, 98, 48, 14),
};

// End of Song Marker: the three choices top to bottom, so that their group runs Ignore, End
// of Part, End of Song.
constexpr TControlTemplate kEndOfSong[] = {
    AutoRadioButton("Ignore", ids::kEndOfSongIgnore, 4, 3, 87, 9, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("End of Part", ids::kEndOfSongEndOfPart, 4, 14, 87, 8, WS_TABSTOP),
    AutoRadioButton("End of Song", ids::kEndOfSongEndOfSong, 4, 25, 87, 8, WS_TABSTOP),
    AutoCheckBox("Justify System", ids::kEndOfSongJustify, 4, 39, 87, 11, WS_GROUP | WS_TABSTOP),
    DefPushButton("OK", IDOK, 5, 54, 38, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 49, 54, 38, 14),
};

// Marker Position.
constexpr TControlTemplate kMarker[] = {
    LText("Beat", -1, 6, 8, 24, 8),
    EditText(ids::kMarkerBeat, 32, 6, 60, 12, ES_AUTOHSCROLL),
    DefPushButton("OK", IDOK, 6, 26, 40, 14),
    PushButton("Cancel", IDCANCEL, 52, 26, 40, 14),
};

// MIDI filters: the basic form shows the upper left; the advanced form adds the controller
// list on the right and the MIDI event boxes below.
constexpr TControlTemplate kMidiFilters[] = {
    GroupBox("Tracks", -1, 7, 4, 80, 36),
    AutoRadioButton("Tracks", ids::kFiltersTracks, 11, 14, 75, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Use current track", ids::kFiltersUseCurrentTrack, 11, 26, 75, 10),
    GroupBox("Staves", -1, 92, 4, 80, 36),
    AutoRadioButton("Staves", ids::kFiltersStaves, 95, 14, 76, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Use current stave", ids::kFiltersUseCurrentStave, 95, 26, 76, 10),
    GroupBox("Items", -1, 7, 42, 165, 68),
    AutoCheckBox("Time Signatures", ids::kFiltersTimeSignatures, 13, 52, 75, 10, WS_GROUP),
    AutoCheckBox("Key Signatures", ids::kFiltersKeySignatures, 13, 63, 75, 10),
    AutoCheckBox("Tempo", ids::kFiltersTempo, 13, 74, 75, 10),
    AutoCheckBox("Track name", ids::kFiltersTrackName, 13, 85, 75, 10),
    AutoCheckBox("Instrument name", ids::kFiltersInstrumentName, 13, 96, 75, 10),
    AutoCheckBox("Lyrics", ids::kFiltersLyrics, 92, 52, 75, 10),
    AutoCheckBox("Extended Flag", ids::kFiltersExtendedFlag, 92, 63, 75, 10),
    AutoCheckBox("System exclusive", ids::kFiltersSystemExclusive, 92, 74, 75, 10),
    AutoCheckBox("Guitar Tab", ids::kFiltersGuitarTab, 92, 85, 75, 10),
    AutoCheckBox("Ornament", ids::kFiltersOrnament, 92, 96, 75, 10),
    GroupBox("Filter", -1, 7, 112, 165, 48),
    AutoRadioButton("Input", ids::kFiltersInput, 13, 122, 45, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Output", ids::kFiltersOutput, 60, 122, 60, 10),
    AutoRadioButton("Merge", ids::kFiltersMerge, 124, 122, 45, 10),
    AutoRadioButton("Paste", ids::kFiltersPaste, 13, 134, 45, 10),
    AutoRadioButton("Paste Special", ids::kFiltersPasteSpecial, 60, 134, 60, 10),
    AutoRadioButton("Play", ids::kFiltersPlay, 124, 134, 45, 10),
    AutoRadioButton("Record", ids::kFiltersRecord, 13, 146, 52, 10),
    DefPushButton("Ok", IDOK, 7, 164, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 62, 164, 50, 14),
    PushButton("Advanced >>", ids::kFiltersAdvanced, 117, 164, 55, 14),
    GroupBox("Control Changes", ids::kFiltersControlChangesGroup, 184, 4, 130, 178),
    // Fourteen whole rows in the dialog face.
    ListBox(ids::kFiltersControllerList, 190, 14, 118, 113, WS_VSCROLL),
    AutoCheckBox("On", ids::kFiltersOn, 190, 138, 60, 10),
    PushButton("All On", ids::kFiltersAllOn, 190, 150, 56, 14),
    PushButton("All Off", ids::kFiltersAllOff, 252, 150, 56, 14),
    PushButton("Restore", ids::kFiltersRestore, 190, 166, 118, 14),
    GroupBox("MIDI Events", ids::kFiltersMidiEventsGroup, 7, 188, 307, 40),
    // Columns wide enough for the longest label in the dialog face.
    Auto3State("MIDI Events", ids::kFiltersMidiEvents, 13, 198, 62, 10),
    AutoCheckBox("Note On/Off", ids::kFiltersNoteOnOff, 77, 198, 60, 10),
    AutoCheckBox("Patch", ids::kFiltersPatch, 139, 198, 75, 10),
    AutoCheckBox("Pitch Bend", ids::kFiltersPitchBend, 216, 198, 96, 10),
    AutoCheckBox("After Touch", ids::kFiltersAfterTouch, 77, 212, 60, 10),
    AutoCheckBox("Channel Pressure", ids::kFiltersChannelPressure, 139, 212, 75, 10),
    Auto3State("Defeat Control Changes", ids::kFiltersDefeatControlChanges, 216, 212, 96, 10),
};

// Edit Tempo: the beat of the tempo change and its value.
constexpr TControlTemplate kEditTempo[] = {
    LText("Beat", -1, 7, 9, 36, 8),
    EditText(ids::kTempoBeat, 46, 7, 60, 12, ES_AUTOHSCROLL),
    LText("Tempo", -1, 7, 27, 36, 8),
    EditText(ids::kTempoValue, 46, 25, 60, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 7, 46, 46, 14),
    PushButton("Cancel", IDCANCEL, 60, 46, 46, 14),
};

// Time Signature: numerator over denominator.
constexpr TControlTemplate kTimeSignature[] = {
    LText("Numerator", -1, 7, 9, 46, 8),
    EditText(ids::kTimeSigNumerator, 56, 7, 40, 12, ES_NUMBER),
    LText("Denominator", -1, 7, 27, 46, 8),
    EditText(ids::kTimeSigDenominator, 56, 25, 40, 12, ES_NUMBER),
    DefPushButton("OK", IDOK, 7, 46, 42, 14),
    PushButton("Cancel", IDCANCEL, 54, 46, 42, 14),
};

// Edit Key Signature: key by name, stave and play start offset.
constexpr TControlTemplate kEditKeySignature[] = {
    LText("&Key Signature", -1, 7, 9, 60, 8),
    ComboBox(ids::kKeySigKey, 70, 7, 130, 120, CBS_DROPDOWN | WS_VSCROLL),
    LText("&Stave", -1, 7, 27, 60, 8),
    ComboBox(ids::kKeySigStave, 70, 25, 130, 100, CBS_DROPDOWN | WS_VSCROLL),
    LText("&Play Start Offset", -1, 7, 45, 60, 8),
    EditText(ids::kKeySigPlayStartOffset, 70, 43, 50, 12, ES_AUTOHSCROLL),
    DefPushButton("OK", IDOK, 98, 64, 48, 14),
    PushButton("Cancel", IDCANCEL, 152, 64, 48, 14),
};

// Edit Lyric: text, place on the stave, font, alignment and the line it may apply to.
constexpr TControlTemplate kEditLyric[] = {
    LText("Text", -1, 7, 9, 40, 8),
    EditText(ids::kLyricText, 50, 7, 160, 12, ES_AUTOHSCROLL),
    LText("&Y Position", -1, 7, 27, 40, 8),
    EditText(ids::kLyricYPosition, 50, 25, 40, 12, ES_AUTOHSCROLL),
    LText("&X Offset", -1, 7, 45, 40, 8),
    EditText(ids::kLyricXOffset, 50, 43, 60, 12, ES_AUTOHSCROLL),
    LText("Units", ids::kLyricUnits, 114, 45, 40, 8),
    LText("Stave", -1, 7, 63, 40, 8),
    ComboBox(ids::kLyricStave, 50, 61, 100, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Track", -1, 7, 81, 40, 8),
    ComboBox(ids::kLyricTrack, 50, 79, 100, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    PushButton("Font...", ids::kLyricFont, 160, 25, 50, 14),
    GroupBox("Alignment", ids::kLyricAlignmentGroup, 7, 97, 143, 26),
    AutoRadioButton("Left", ids::kLyricLeft, 13, 108, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Centre", ids::kLyricCentre, 56, 108, 40, 10),
    AutoRadioButton("Right", ids::kLyricRight, 100, 108, 40, 10),
    AutoCheckBox("Apply to entire line", ids::kLyricApplyToLine, 7, 129, 100, 10, WS_GROUP | WS_TABSTOP),
    DefPushButton("OK", IDOK, 160, 104, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 160, 124, 50, 14),
};

// Edit Ornament, also captioned Edit Rest and Edit Symbol.
constexpr TControlTemplate kEditOrnament[] = {
    LText("Stave", -1, 7, 9, 40, 8),
    ComboBox(ids::kOrnamentStave, 50, 7, 110, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Track", -1, 7, 27, 40, 8),
    ComboBox(ids::kOrnamentTrack, 50, 25, 110, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("&X Offset", -1, 7, 45, 40, 8),
    EditText(ids::kOrnamentXOffset, 50, 43, 56, 12, ES_AUTOHSCROLL),
    LText("Units", ids::kOrnamentUnits, 110, 45, 50, 8),
    DefPushButton("OK", IDOK, 50, 64, 50, 14),
    PushButton("Cancel", IDCANCEL, 110, 64, 50, 14),
};

// Edit Text: the text, its page position, font, track, the pages it shows on and alignment.
constexpr TControlTemplate kEditText[] = {
    LText("Text", -1, 7, 9, 40, 8),
    EditText(ids::kTextText, 50, 7, 189, 12, ES_AUTOHSCROLL),
    LText("Horizontal", -1, 7, 27, 40, 8),
    EditText(ids::kTextHorizontal, 50, 25, 56, 12, ES_AUTOHSCROLL),
    LText("Units", ids::kTextHorizontalUnits, 110, 27, 40, 8),
    LText("Vertical", -1, 7, 45, 40, 8),
    EditText(ids::kTextVertical, 50, 43, 56, 12, ES_AUTOHSCROLL),
    LText("Units", ids::kTextVerticalUnits, 110, 45, 40, 8),
    PushButton("Font...", ids::kTextFont, 189, 25, 50, 14),
    LText("Track", -1, 7, 63, 40, 8),
    ComboBox(ids::kTextTrack, 50, 61, 110, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    GroupBox("Placement", ids::kTextPlacementGroup, 7, 79, 120, 76),
    AutoRadioButton("Page", ids::kTextPage, 13, 90, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("All Pages", ids::kTextAllPages, 13, 102, 100, 10),
    AutoRadioButton("Odd Pages", ids::kTextOddPages, 13, 114, 100, 10),
    AutoRadioButton("Even Pages", ids::kTextEvenPages, 13, 126, 100, 10),
    AutoRadioButton("All Pages Except First", ids::kTextAllButFirst, 13, 138, 100, 10),
    EditText(ids::kTextPageNumber, 56, 89, 30, 12, ES_NUMBER | WS_GROUP),
    GroupBox("Alignment", ids::kTextAlignmentGroup, 133, 79, 50, 50),
    AutoRadioButton("Left", ids::kTextLeft, 139, 90, 42, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Centre", ids::kTextCentre, 139, 102, 42, 10),
    AutoRadioButton("Right", ids::kTextRight, 139, 114, 42, 10),
    DefPushButton("OK", IDOK, 189, 121, 50, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 189, 141, 50, 14),
};

// Edit Stave: title; clefs and brace styles as pictures above their buttons; flags on the
// right; selection, spacing and the note count below. Each picture is the bitmap of that id.
constexpr TControlTemplate kEditStave[] = {
    LText("Stave &Title", -1, 7, 9, 44, 8),
    EditText(ids::kEditStaveTitle, 54, 7, 146, 12, ES_AUTOHSCROLL),
    GroupBox("Clef Type", -1, 7, 23, 122, 67),
    AutoRadioButton("", ids::kEditStaveTreble, 16, 76, 10, 10, WS_GROUP | WS_TABSTOP),
    Picture("2267", -1, 13, 33, 16, 30),
    AutoRadioButton("", ids::kEditStaveBass, 39, 76, 10, 10),
    Picture("2015", -1, 36, 33, 16, 30),
    AutoRadioButton("", ids::kEditStaveAlto, 62, 76, 10, 10),
    Picture("2012", -1, 59, 33, 16, 30),
    AutoRadioButton("", ids::kEditStaveTenor, 85, 76, 10, 10),
    Picture("2255", -1, 82, 33, 16, 30),
    AutoRadioButton("", ids::kEditStaveFifthClef, 108, 76, 10, 10),
    Picture("3007", -1, 105, 33, 16, 30),
    AutoCheckBox("Visible", ids::kEditStaveVisible, 136, 25, 64, 10, WS_GROUP),
    AutoCheckBox("Printable", ids::kEditStavePrintable, 136, 36, 64, 10),
    AutoCheckBox("Hide Clef", ids::kEditStaveHideClef, 136, 47, 64, 10),
    AutoCheckBox("Hide Bar Lines", ids::kEditStaveHideBarLines, 136, 58, 64, 10),
    AutoCheckBox("Join", ids::kEditStaveJoin, 136, 69, 64, 10),
    AutoCheckBox("Brace", ids::kEditStaveBrace, 136, 80, 64, 10),
    GroupBox("Brace Style", -1, 7, 94, 56, 54),
    AutoRadioButton("", ids::kEditStaveBraceStyle, 16, 136, 10, 10, WS_GROUP | WS_TABSTOP),
    Picture("3004", -1, 13, 104, 16, 30),
    AutoRadioButton("", ids::kEditStaveBracket, 42, 136, 10, 10),
    Picture("3005", -1, 39, 104, 16, 30),
    GroupBox("", ids::kEditStaveSelectionGroup, 68, 94, 132, 34, WS_GROUP),
    AutoCheckBox("Selected", ids::kEditStaveSelected, 74, 103, 80, 10, WS_GROUP),
    Auto3State("Select all notes on stave", ids::kEditStaveSelectNotes, 74, 115, 120, 10),
    GroupBox("Buffer Space", ids::kEditStaveBufferGroup, 68, 130, 72, 46),
    LText("&Above", -1, 74, 143, 26, 8),
    EditText(ids::kEditStaveSpaceAbove, 102, 141, 30, 12),
    LText("&Below", -1, 74, 159, 26, 8),
    EditText(ids::kEditStaveSpaceBelow, 102, 157, 30, 12),
    GroupBox("Statistics", ids::kEditStaveStatisticsGroup, 7, 150, 56, 26),
    LText("Notes", -1, 13, 161, 22, 8),
    LText("0", ids::kEditStaveNotes, 36, 161, 24, 8),
    PushButton("Titles...", ids::kEditStaveTitles, 146, 130, 54, 14, WS_GROUP),
    DefPushButton("OK", IDOK, 146, 146, 54, 14),
    PushButton("Cancel", IDCANCEL, 146, 162, 54, 14),
};

// Stave Titles: the four positions in the order Above, Below, Left, Disable (the group box
// after them ends their group), a picture of a titled stave and the font.
constexpr TControlTemplate kStaveTitles[] = {
    LText("Stave &Title", -1, 7, 9, 44, 8),
    EditText(ids::kStaveTitlesTitle, 54, 7, 103, 12, ES_AUTOHSCROLL),
    AutoRadioButton("Above", ids::kStaveTitlesAbove, 13, 36, 40, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Below", ids::kStaveTitlesBelow, 13, 48, 40, 10),
    AutoRadioButton("Left", ids::kStaveTitlesLeft, 56, 36, 40, 10),
    AutoRadioButton("Disable", ids::kStaveTitlesDisable, 56, 48, 40, 10),
    GroupBox("Title Position", ids::kStaveTitlesPositionGroup, 7, 24, 96, 40, WS_GROUP),
    // The stave icon, drawn as bitmap 3008.
    Picture("3008", -1, 120, 26, 16, 30),
    PushButton("Font...", ids::kStaveTitlesFont, 7, 71, 46, 14, WS_GROUP | WS_TABSTOP),
    DefPushButton("OK", IDOK, 60, 71, 46, 14),
    PushButton("Cancel", IDCANCEL, 111, 71, 46, 14),
};

// Edit Accidental: the sideways offset in the user's unit and whether the sign shows.
constexpr TControlTemplate kEditAccidental[] = {
    LText("&Offset", -1, 7, 9, 26, 8),
    EditText(ids::kAccidentalOffset, 34, 7, 36, 12, ES_AUTOHSCROLL),
    LText("Units", ids::kAccidentalUnits, 74, 9, 24, 8),
    AutoCheckBox("&Show Accidental", ids::kAccidentalShow, 7, 25, 88, 10),
    DefPushButton("OK", IDOK, 7, 43, 40, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 54, 43, 40, 14),
};

// Channel Pressure: position, pressure and track; wide enough for a track's whole name.
constexpr TControlTemplate kChannelPressure[] = {
    LText("Beat", ids::kPressureBeatLabel, 7, 9, 30, 8),
    EditText(ids::kPressureBeat, 40, 7, 94, 12, ES_AUTOHSCROLL),
    LText("Pressure", -1, 7, 27, 30, 8),
    EditText(ids::kPressureValue, 40, 25, 94, 12, ES_AUTOHSCROLL),
    LText("Track", ids::kPressureTrackLabel, 7, 45, 30, 8),
    ComboBox(ids::kPressureTrack, 40, 43, 94, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    DefPushButton("OK", IDOK, 40, 68, 44, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 90, 68, 44, 14),
};

// Edit Note: the note's values down the left; its pitch (octave, letter, MIDI number or drum
// in one place, accidental), flags and articulation on the right. The MIDI number and the
// drum list share their place: the Drum Head box shows one of them. The values' column is
// wide enough for the longest note-length name of either wording.
constexpr TControlTemplate kEditNote[] = {
    LText("Beat", -1, 7, 9, 66, 8),
    EditText(ids::kNoteBeat, 76, 7, 136, 12, ES_AUTOHSCROLL),
    LText("Velocity", -1, 7, 25, 66, 8),
    EditText(ids::kNoteVelocity, 76, 23, 136, 12, ES_NUMBER),
    LText("Channel", -1, 7, 41, 66, 8),
    ComboBox(ids::kNoteChannel, 76, 39, 136, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Duration", -1, 7, 57, 66, 8),
    ComboBox(ids::kNoteDuration, 76, 55, 136, 120, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL),
    LText("Patch", -1, 7, 73, 66, 8),
    ComboBox(ids::kNotePatch, 76, 71, 136, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Track", -1, 7, 89, 66, 8),
    ComboBox(ids::kNoteTrack, 76, 87, 136, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Stave", -1, 7, 105, 66, 8),
    ComboBox(ids::kNoteStave, 76, 103, 136, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("After Touch", -1, 7, 121, 66, 8),
    EditText(ids::kNoteAfterTouch, 76, 119, 136, 12, ES_AUTOHSCROLL),
    LText("Horizontal Offset", -1, 7, 137, 66, 8),
    EditText(ids::kNoteHorizontalOffset, 76, 135, 136, 12, ES_AUTOHSCROLL),
    LText("Play Start Offset", -1, 7, 153, 66, 8),
    EditText(ids::kNotePlayStartOffset, 76, 151, 136, 12, ES_AUTOHSCROLL),
    LText("Duration Offset", -1, 7, 169, 66, 8),
    EditText(ids::kNoteDurationOffset, 76, 167, 136, 12, ES_AUTOHSCROLL),
    GroupBox("Pitch", -1, 220, 4, 136, 98),
    LText("Octave", -1, 226, 16, 30, 8),
    ComboBox(ids::kNoteOctave, 260, 14, 40, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Note", -1, 226, 32, 30, 8),
    ComboBox(ids::kNoteLetter, 260, 30, 40, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("Drum", ids::kNoteDrumLabel, 226, 48, 30, 8),
    ComboBox(ids::kNoteDrum, 260, 46, 90, 120, CBS_DROPDOWNLIST | WS_VSCROLL),
    LText("MIDI", ids::kNoteMidiLabel, 226, 48, 30, 8),
    EditText(ids::kNoteMidi, 260, 46, 40, 12, ES_NUMBER),
    AutoRadioButton("None", ids::kNoteNone, 226, 64, 60, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("Sharp", ids::kNoteSharp, 290, 64, 60, 10),
    AutoRadioButton("Flat", ids::kNoteFlat, 226, 76, 60, 10),
    AutoRadioButton("Natural", ids::kNoteNatural, 290, 76, 60, 10),
    AutoRadioButton("Double Sharp", ids::kNoteDoubleSharp, 226, 88, 60, 10),
    AutoRadioButton("Double Flat", ids::kNoteDoubleFlat, 290, 88, 60, 10),
    AutoCheckBox("Head Flipped", ids::kNoteHeadFlipped, 226, 107, 60, 10, WS_GROUP),
    AutoCheckBox("Drum Head", ids::kNoteDrumHead, 290, 107, 60, 10),
    AutoCheckBox("Triplet Note", ids::kNoteTripletNote, 226, 119, 60, 10),
    AutoCheckBox("Grace Note", ids::kNoteGraceNote, 290, 119, 60, 10),
    AutoCheckBox("Detach Beam", ids::kNoteDetachBeam, 226, 131, 60, 10),
    AutoCheckBox("Select Attached", ids::kNoteSelectAttached, 290, 131, 66, 10),
    AutoCheckBox("Hide Tail", ids::kNoteHideTail, 226, 143, 60, 10),
    AutoCheckBox("Stem Down", ids::kNoteStemDown, 290, 143, 60, 10),
    LText("Accent", -1, 226, 161, 30, 8),
    ComboBox(ids::kNoteAccent, 260, 159, 90, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    DefPushButton("OK", IDOK, 250, 184, 48, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 308, 184, 48, 14),
};

// One row per dialog: id, caption, position, width and height, font face and size, window style,
// and the controls. The width and height are those of the inside of the window, as the About row
// shows: its 301 by 154 is the size of the picture that fills it. They are not worked out from the
// controls, so moving a control near an edge means checking its row: in Edit Note, Cancel ends at
// 308 + 48 = 356 of 363 and at 184 + 14 = 198 of 205. Set Filters has the size of its advanced
// form, whose lowest group ends at 188 + 40 = 228 of 236.
constexpr TDialogTemplate kDialogs[] = {
    {ids::kMultiBarRestDialog, "Multi-bar Rest", 18, 16, 97, 58, "MS Shell Dlg", 8, kModalDialog, kMultiBarRest},
    {ids::kSelectDialog, "Select", 20, 20, 372, 168, "MS Shell Dlg", 8, kModalDialog, kSelect},
    {ids::kLayoutDialog, "Layout", 20, 20, 230, 114, "MS Shell Dlg", 8, kModalDialog, kLayout},
    {ids::kEditSelectedDialog, "Edit Selected Notes", 20, 20, 320, 228, "MS Shell Dlg", 8, kModalDialog, kEditSelected},
    {ids::kCompressDialog, "Compress/Expand", 20, 20, 202, 72, "MS Shell Dlg", 8, kModalDialog, kCompress},
    {ids::kShiftDialog, "Shift", 20, 20, 98, 64, "MS Shell Dlg", 8, kModalDialog, kShiftTemplate},
    {ids::kReplicateDialog, "Replicate", 20, 20, 98, 80, "MS Shell Dlg", 8, kModalDialog, kReplicate},
    {ids::kQuantiseDialog, "Quantise", 20, 20, 152, 130, "MS Shell Dlg", 8, kModalDialog, kQuantise},
    {ids::kTransposeDialog, "Transpose", 20, 20, 186, 144, "MS Shell Dlg", 8, kModalDialog, kTranspose},
    {ids::kGotoDialog, "Go To", 20, 20, 123, 77, "MS Shell Dlg", 8, kModalDialog, kGoto},
    {ids::kChooseTrackDialog, "Select Track", 20, 20, 154, 49, "MS Shell Dlg", 8, kModalDialog, kChooseTrack},
    {ids::kInsertRegionDialog, "Insert Region", 20, 20, 120, 77, "MS Shell Dlg", 8, kModalDialog, kInsertRegion},
    {ids::kDeleteRegionDialog, "Delete Region", 20, 20, 120, 77, "MS Shell Dlg", 8, kModalDialog, kDeleteRegion},
    {ids::kProcessingDialog, "Processing...", 40, 40, 180, 40, "MS Shell Dlg", 8, kProgressDialog, kProcessing},
    {ids::kCopyProgressDialog, "Zentavo", 40, 40, 200, 48, "MS Shell Dlg", 8, kProgressDialog, kCopyProgress},
    {ids::kConfigurationDialog, "Configuration", 20, 20, 300, 122, "MS Shell Dlg", 8, kModalDialog, kConfiguration},
    {ids::kInformationDialog, "Information", 20, 20, 257, 145, "MS Shell Dlg", 8, kModalDialog, kInformation},
    {ids::kStatisticsDialog, "Song Statistics", 20, 20, 144, 194, "MS Shell Dlg", 8, kModalDialog, kStatistics},
    {ids::kAutoLayoutDialog, "Auto Layout", 20, 20, 280, 196, "MS Shell Dlg", 8, kModalDialog, kAutoLayout},
    {ids::kWarningDialog, "Zentavo", 20, 20, 200, 105, "MS Shell Dlg", 8, kModalDialog, kWarning},
    {ids::kSetFiltersDialog, "Set Filters", 20, 20, 321, 236, "MS Shell Dlg", 8, kModalDialog, kMidiFilters},
    {ids::kEditTrackDialog, "Edit Track", 20, 20, 170, 186, "MS Shell Dlg", 8, kModalDialog, kEditTrack},
    {ids::kEditTempoDialog, "Edit Tempo", 20, 20, 113, 67, "MS Shell Dlg", 8, kModalDialog, kEditTempo},
    {ids::kTimeSigDialog, "Time Signature", 20, 20, 103, 67, "MS Shell Dlg", 8, kModalDialog, kTimeSignature},
    {ids::kKeySigDialog, "Edit Key Signature", 20, 20, 207, 85, "MS Shell Dlg", 8, kModalDialog, kEditKeySignature},
    {ids::kAboutDialog, "About Zentavo", 0, 0, 301, 154, "MS Shell Dlg", 8, kModalDialog, kAbout},
    {ids::kDisplayPreferencesDialog, "Display Preferences", 20, 20, 334, 204, "MS Shell Dlg", 8, kModalDialog, kDisplayPreferences},
    {ids::kUserPreferencesDialog, "User Preferences", 20, 20, 250, 166, "MS Shell Dlg", 8, kModalDialog, kUserPreferences},
    {ids::kMidiFilePreferencesDialog, "MIDI File Preferences", 20, 20, 146, 114, "MS Shell Dlg", 8, kModalDialog, kMidiFilePreferences},
    {ids::kMidiDevicesDialog, "MIDI Devices", 18, 18, 152, 197, "MS Shell Dlg", 8, kModalDialog, kMidiDevices},
    {ids::kMetronomeDialog, "Metronome Configuration", 18, 18, 231, 170, "MS Shell Dlg", 8, kModalDialog, kMetronome},
    {ids::kClefDialog, "Clef", 18, 16, 98, 46, "MS Shell Dlg", 8, kModalDialog, kClef},
    {ids::kCustomSpaceDialog, "Custom Space", 18, 16, 120, 118, "MS Shell Dlg", 8, kModalDialog, kCustomSpace},
    {ids::kEndOfSongDialog, "End of Song Marker", 18, 16, 97, 71, "MS Shell Dlg", 8, kModalDialog, kEndOfSong},
    {ids::kMarkerDialog, "Marker Position", 18, 16, 100, 46, "MS Shell Dlg", 8, kModalDialog, kMarker},
    {ids::kLyricDialog, "Edit Lyric", 18, 16, 217, 146, "MS Shell Dlg", 8, kModalDialog, kEditLyric},
    {ids::kOrnamentDialog, "Edit Ornament", 18, 16, 167, 85, "MS Shell Dlg", 8, kModalDialog, kEditOrnament},
    {ids::kTextDialog, "Edit Text", 18, 16, 246, 162, "MS Shell Dlg", 8, kModalDialog, kEditText},
    {ids::kRepeatRegionDialog, "Repeat Region", 18, 18, 92, 97, "MS Shell Dlg", 8, kModalDialog, kRepeatRegion},
    {ids::kGuitarTabDialog, "Edit Guitar Tab", 18, 18, 154, 133, "MS Shell Dlg", 8, kModalDialog, kGuitarTab},
    {ids::kTupletDialog, "Tuplet", 20, 20, 167, 61, "MS Shell Dlg", 8, kModalDialog, kTuplet},
    {ids::kEditAccidentalDialog, "Edit Accidental", 20, 20, 101, 64, "MS Shell Dlg", 8, kModalDialog, kEditAccidental},
    {ids::kChannelPressureDialog, "Channel Pressure", 20, 20, 141, 90, "MS Shell Dlg", 8, kModalDialog, kChannelPressure},
    {ids::kMidiEventDialog, "MIDI Event", 20, 20, 173, 108, "MS Shell Dlg", 8, kModalDialog, kMidiEvent},
    {ids::kPitchWheelDialog, "Pitch Wheel", 20, 20, 153, 108, "MS Shell Dlg", 8, kModalDialog, kPitchWheel},
    {ids::kSysExDialog, "System Exclusive", 20, 20, 253, 110, "MS Shell Dlg", 8, kModalDialog, kSystemExclusive},
    {ids::kEditNoteDialog, "Edit Note", 20, 20, 363, 205, "MS Shell Dlg", 8, kModalDialog, kEditNote},
    {ids::kEditStaveDialog, "Edit Stave", 20, 20, 207, 183, "MS Shell Dlg", 8, kModalDialog, kEditStave},
    {ids::kStaveTitlesDialog, "Stave Titles", 20, 20, 164, 92, "MS Shell Dlg", 8, kModalDialog, kStaveTitles},
};
}  // namespace

// The way in to the templates from other source files: the control arrays and kDialogs are in the
// unnamed namespace, so a new control array can't be reached until a row of kDialogs names it. The
// span views the constant table without copying it and takes its length from the array, so a new
// row needs no count changed. The table lasts for the whole run, so the caller may keep the span
// and has nothing to free. The elements are const: changes such as another caption are made on the
// open dialog, not here.
std::span<const owl::TDialogTemplate> owl::res::DialogTable() { return kDialogs; }
