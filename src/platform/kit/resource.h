#pragma once
// The program's resources as plain data: string table, dialog templates, menus and
// accelerators. The tables themselves live in resources/*.cpp (one file per kind); the
// layer finds an entry by its id.

#include <span>
#include <string>

#include "platform/geometry.h"
#include "platform/kit/windefs.h"

namespace owl {

// The window class of a control in a dialog template; the style bits say which kind of
// button, static, combo box and so on it is.
enum class TControlClass { Static, Edit, Button, ComboBox, ListBox, ScrollBar, UrlLink, Custom };

// One control of a dialog template. Position and size are in dialog units.
struct TControlTemplate {
    int id = -1;
    TControlClass cls = TControlClass::Static;
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    const char* text = "";
    // Custom controls only: the window class the program's control class registers.
    const char* windowClass = "";
};

struct TDialogTemplate {
    int id = 0;
    const char* caption = "";
    int x = 0;
    int y = 0;
    int cx = 0;  // client size in dialog units
    int cy = 0;
    const char* fontName = "MS Shell Dlg";
    int pointSize = 8;
    DWORD style = 0;
    std::span<const TControlTemplate> controls;
};

struct TStringEntry {
    UINT id = 0;
    const char* text = "";
};

// A menu as a flat list: each item names its depth (0 = on the bar), popups hold the items of
// the next depth that follow them.
struct TMenuItemTemplate {
    int depth = 0;
    int id = 0;
    const char* text = "";
    UINT flags = MF_STRING;
};

struct TMenuTemplate {
    int id = 0;
    std::span<const TMenuItemTemplate> items;
    // Menus named in place of a number ("ZTW_MENU") carry the name; empty otherwise.
    const char* name = "";
};

struct TAccelEntry {
    BYTE flags = FVIRTKEY;
    WORD key = 0;  // virtual key code, or the character when FVIRTKEY is not set
    WORD command = 0;
};

struct TAcceleratorTemplate {
    int id = 0;
    std::span<const TAccelEntry> entries;
};

// Builders that read like the usual resource statements, with their usual default styles.
constexpr TControlTemplate LText(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Static, SS_LEFT | WS_GROUP | style, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate EditText(int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Edit, ES_LEFT | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy, "", ""};
}
constexpr TControlTemplate PushButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Button, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate DefPushButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Button, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate AutoCheckBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Button, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate Auto3State(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Button, BS_AUTO3STATE | WS_TABSTOP | style, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate AutoRadioButton(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Button, BS_AUTORADIOBUTTON | style, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate GroupBox(const char* text, int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::Button, BS_GROUPBOX | style, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate ComboBox(int id, int x, int y, int cx, int cy, DWORD style) {
    return {id, TControlClass::ComboBox, WS_TABSTOP | style, x, y, cx, cy, "", ""};
}
constexpr TControlTemplate ListBox(int id, int x, int y, int cx, int cy, DWORD style = 0) {
    return {id, TControlClass::ListBox, LBS_NOTIFY | WS_BORDER | WS_TABSTOP | style, x, y, cx, cy, "", ""};
}
constexpr TControlTemplate ScrollBar(int id, int x, int y, int cx, int cy, DWORD style = SBS_HORZ) {
    return {id, TControlClass::ScrollBar, style, x, y, cx, cy, "", ""};
}
constexpr TControlTemplate Picture(const char* image, int id, int x, int y, int cx, int cy) {
    return {id, TControlClass::Static, SS_BITMAP, x, y, cx, cy, image, ""};
}
constexpr TControlTemplate UrlLink(const char* text, int id, int x, int y, int cx, int cy) {
    return {id, TControlClass::UrlLink, WS_TABSTOP, x, y, cx, cy, text, ""};
}
constexpr TControlTemplate CustomControl(const char* windowClass, int id, int x, int y, int cx, int cy,
                                         DWORD style = 0) {
    return {id, TControlClass::Custom, style, x, y, cx, cy, "", windowClass};
}

// Lookups by id; null when the id has no entry.
const TDialogTemplate* FindDialogTemplate(int id);
const TMenuTemplate* FindMenuTemplate(int id);
const TMenuTemplate* FindMenuTemplate(const std::string& name);
const TAcceleratorTemplate* FindAcceleratorTemplate(int id);

// The string-table text of an id, cut to bufferSize - 1 characters as a caller's buffer of
// that size would hold it; empty when the id has no text or the buffer holds nothing.
std::string LoadString(UINT id, int bufferSize = 1024);

// The average character width and the height of a dialog font in pixels: the dialog's
// horizontal unit is a quarter of the first, its vertical unit an eighth of the second.
TSize GetDialogBaseUnits(const std::string& fontName, int pointSize);
// A rectangle in dialog units (left, top, right, bottom) as pixels for those base units.
TRect MapDialogRect(const TRect& dialogUnits, const TSize& baseUnits);

namespace res {
// The tables, defined in resources/*.cpp.
std::span<const TDialogTemplate> DialogTable();
std::span<const TStringEntry> StringTable();
std::span<const TMenuTemplate> MenuTable();
std::span<const TAcceleratorTemplate> AcceleratorTable();
}  // namespace res

}  // namespace owl
