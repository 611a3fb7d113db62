#pragma once
// Works a dialog's controls by id as a person would: typing (through the edit's filters and
// validator), clicking, choosing from lists, moving the focus, pressing buttons. Meant for
// dialog drivers in tests; every action sends the notifications a person's action sends.

#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/kit/windefs.h"

namespace owl {

class TDialog;
class TControl;

class TDialogTester {
public:
    explicit TDialogTester(TDialog& dialog) : m_dialog(dialog) {}

    TDialog& Dialog() const { return m_dialog; }
    std::string Caption() const;

    // The control's text (for a combo box, its edit field or selected entry).
    std::string Text(int id) const;
    // Puts the focus in the edit (or combo box edit field), selects its text and types text
    // key by key; keys the edit refuses are dropped. Returns the text the edit then holds.
    std::string Type(int id, const std::string& text);
    // A check box's or radio button's state.
    UINT Check(int id) const;
    // Focus to the control, then a click: a button sends its command, a check box moves to
    // its next state, a radio button checks itself.
    void Click(int id);
    // Presses the button with this id; with no such button, sends the command (as the Escape
    // key does for IDCANCEL).
    void Press(int id);

    // The Enter key where the focus is: the focused push button, else the default one.
    void PressEnter();
    // The Escape key: Cancel.
    void PressEscape();

    // Lists: the entries, the selected index (-1 none), and a choice by the user.
    std::vector<std::string> Items(int id) const;
    int SelIndex(int id) const;
    std::vector<int> SelIndexes(int id) const;
    void Select(int id, int index);
    void SelectMany(int id, const std::vector<int>& indexes);

    void Focus(int id);
    // The id of the control that has the focus, or -1.
    int FocusedId() const;
    bool IsEnabled(int id) const;
    bool IsVisible(int id) const;
    // The control's rectangle in the dialog's client pixels.
    TRect Rect(int id) const;
    // Whether the combo box's field beside its arrow (its edit field, when it takes typing)
    // has room for the whole text in the box's font, so that no choice shows cut off.
    bool ShowsWhole(int id, const std::string& text) const;

    // Lets the toolkit handle what is queued (paints, deferred deletes).
    static void Pump();
    // Renders the dialog as it shows now into an image file (the format from the file
    // ending, e.g. ".png"). False when it could not be written.
    bool SaveImage(const std::string& path) const;

private:
    TControl& Control(int id) const;
    TDialog& m_dialog;
};

}  // namespace owl
