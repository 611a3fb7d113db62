// The accelerator tables: 1000, the main window's, and 133, the same without the keys that
// type text, installed while the status line's text field is open.
#include <array>

#include "core/commandids.h"
#include "platform/kit/resource.h"

namespace {

using owl::TAccelEntry;

// Marks the entry's key as a virtual-key code, so the letter names the key itself and Caps Lock
// makes no difference. An entry with flags 0 is matched against the typed character instead:
// ControlCharacter('L') is 76 - 65 + 1 = 12, the character that Ctrl+L types. With no modifier in
// the flags, the plain 'X' entry leaves Ctrl+X to the Cut entry.
constexpr BYTE kVirt = FVIRTKEY;
// FVIRTKEY has to stay in: held with Ctrl, the N key types character 14, so a character entry for
// 'N' would not match Ctrl+N.
constexpr BYTE kCtrl = FVIRTKEY | FCONTROL;
// Keeps the older editing keys apart from the plain ones: Shift+Delete cuts, while Delete alone
// clears.
constexpr BYTE kShift = FVIRTKEY | FSHIFT;
// Serves Alt+Backspace, the second key for Undo beside Ctrl+Z.
constexpr BYTE kAlt = FVIRTKEY | FALT;
// Both modifiers must be down, which lets one key carry several commands: F5 redraws and
// Ctrl+Shift+F5 refreshes; C picks the crotchet, Ctrl+C copies and Ctrl+Shift+C reloads the
// settings.
constexpr BYTE kCtrlShift = FVIRTKEY | FCONTROL | FSHIFT;
// The player's Ctrl keys are their control characters, as typed.
constexpr WORD ControlCharacter(char letter) { return static_cast<WORD>(letter - 'A' + 1); }

// Keys both tables hold.
constexpr TAccelEntry kSharedKeys[] = {
    {kCtrl, 'N', zt::cmd::kFileNew},
    {kCtrl, 'O', zt::cmd::kFileOpen},
    {kCtrl, 'S', zt::cmd::kFileSave},
    {kCtrl, 'P', zt::cmd::kFilePrint},
    {kCtrl, 'Z', zt::cmd::kEditUndo},
    {kAlt, VK_BACK, zt::cmd::kEditUndo},
    {kCtrl, 'Y', zt::cmd::kEditRedo},
    {kCtrl, 'X', zt::cmd::kEditCut},
    {kShift, VK_DELETE, zt::cmd::kEditCut},
    {kCtrl, 'C', zt::cmd::kEditCopy},
    {kCtrl, VK_INSERT, zt::cmd::kEditCopy},
    {kCtrl, 'B', zt::cmd::kCopyPage},
    {kCtrl, 'V', zt::cmd::kEditPaste},
    {kShift, VK_INSERT, zt::cmd::kEditPaste},
    {kCtrl, 'A', zt::cmd::kSelectAll},
    {kVirt, VK_DELETE, zt::cmd::kEditClear},
    {kVirt, VK_PRIOR, zt::cmd::kPageUp},
    {kVirt, VK_NEXT, zt::cmd::kPageDown},
    {kCtrl, VK_HOME, zt::cmd::kGotoStart},
    {kCtrl, VK_END, zt::cmd::kGotoEnd},
    {kCtrl, 'G', zt::cmd::kGoto},
    {kCtrlShift, VK_F5, zt::cmd::kRefresh},
    {kCtrl, 'F', zt::cmd::kMidiFilters},
    {0, ControlCharacter('L'), zt::cmd::kPlay},
    {0, ControlCharacter('U'), zt::cmd::kPause},
    {0, ControlCharacter('R'), zt::cmd::kRecord},
    {0, ControlCharacter('T'), zt::cmd::kStepRecord},
    {kVirt, VK_F1, zt::cmd::kViewHelp},
    {kVirt, VK_F5, zt::cmd::kRedraw},
    {kVirt, VK_LEFT, zt::cmd::kLeft},
    {kVirt, VK_RIGHT, zt::cmd::kRight},
    {kVirt, VK_UP, zt::cmd::kUp},
    {kVirt, VK_DOWN, zt::cmd::kDown},
    {kCtrl, 'D', zt::cmd::kToggleTriplets},
    {kCtrl, 'W', zt::cmd::kWriteMetaFile},
    {kVirt, VK_TAB, zt::cmd::kTabKey},
    {kShift, VK_TAB, zt::cmd::kShiftTabKey},
    {kVirt, VK_RETURN, zt::cmd::kEnterKey},
    {kVirt, VK_ESCAPE, zt::cmd::kEscapeKey},
};

// Keys of the main table alone: single keys that would type into a text field, and the
// settings reload.
constexpr TAccelEntry kMainOnlyKeys[] = {
    {kCtrlShift, 'C', zt::cmd::kReloadConfig},
    {kVirt, 'X', zt::cmd::kToggleShowHandles},
    {kVirt, 'I', zt::cmd::kToggleDivisionsMatchNote},
    {kVirt, 'P', zt::cmd::kTogglePlayNoteWhenDragging},
    {kVirt, 'L', zt::cmd::kToggleSnap},
    {kVirt, 'F', zt::cmd::kFlipStem},
    {kVirt, 'N', zt::cmd::kNextNoteValue},
    {kVirt, 'R', zt::cmd::kNextNoteValueOther},
    {0, '.', zt::cmd::kCycleDot},
    {kVirt, 'A', zt::cmd::kCycleSharpOrFlat},
    {kVirt, 'E', zt::cmd::kCycleAccent},
    {kVirt, 'H', zt::cmd::kCycleHeadType},
    {kVirt, 'O', zt::cmd::kNextOrnament},
    {kVirt, '1', zt::cmd::kBreve},
    {kVirt, 'B', zt::cmd::kBreve},
    {kVirt, '2', zt::cmd::kMinim},
    {kVirt, 'M', zt::cmd::kMinim},
    {kVirt, '3', zt::cmd::kCrotchet},
    {kVirt, 'C', zt::cmd::kCrotchet},
    {kVirt, '4', zt::cmd::kQuaver},
    {kVirt, 'Q', zt::cmd::kQuaver},
    {kVirt, '5', zt::cmd::kSemiQuaver},
    {kVirt, 'S', zt::cmd::kSemiQuaver},
    {kVirt, VK_SPACE, zt::cmd::kSpaceKey},
};

// Joins the two key lists at compile time. The length comes from the lists themselves, here 39
// shared and 24 main-only keys, 63 in total, so a key added to either list needs no count changed.
constexpr auto Joined() {
    // The empty braces give the array a value from the start, which a constant expression needs
    // before C++20.
    std::array<TAccelEntry, std::size(kSharedKeys) + std::size(kMainOnlyKeys)> all{};
    // Runs on through both loops: the main-only keys fill places 0 to 23 and the shared ones 24 to
    // 62, so no place is left empty.
    std::size_t at = 0;
    // The order of the two loops decides no command, because no pair of flags and key stands in
    // both lists. A key added to both would make it matter.
    for (const TAccelEntry& entry : kMainOnlyKeys) all[at++] = entry;
    for (const TAccelEntry& entry : kSharedKeys) all[at++] = entry;
    return all;
}
// Held at namespace scope so that the keys last as long as the program, as the table below that
// names them does.
constexpr auto kMainKeys = Joined();

// Ties each list to the id it is loaded by. The typing table is the shared list alone, so a key
// that must keep working while text is typed belongs in kSharedKeys, and one that would swallow a
// typed letter belongs in kMainOnlyKeys.
constexpr owl::TAcceleratorTemplate kTables[] = {
    {zt::cmd::kMainAccelerators, kMainKeys},
    {zt::cmd::kTypingAccelerators, kSharedKeys},
};

}  // namespace

// The span views the constant array without copying it and stays valid for the whole run. This
// function stands outside the unnamed namespace because other source files reach the tables
// through it.
std::span<const owl::TAcceleratorTemplate> owl::res::AcceleratorTable() { return kTables; }
