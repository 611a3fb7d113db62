#pragma once
// The transfer record of a combo box: its list (texts with item data) and the selection.

#include <cstdint>
#include <string>

#include "platform/kit/stringitems.h"

namespace owl {

class TComboBoxData : public TStringItems {
public:
    // Adds a text; with select it becomes the selection.
    void AddString(const std::string& text, bool select = false);
    void AddStringItem(const std::string& text, std::uintptr_t itemData, bool select = false);
    void Clear();

    // -1 when nothing is selected.
    int GetSelIndex() const { return m_selIndex; }
    // The selected text; after a transfer out of an editable combo box, the text typed.
    const std::string& GetSelString() const { return m_selString; }
    // Selects an index of the list (-1 or out of range: nothing).
    void Select(int index);
    // Selects the first text equal to text (letter case ignored); otherwise nothing is
    // selected and text stays as the selection text.
    void SelectString(const std::string& text);
    void ResetSelections();

private:
    int m_selIndex = -1;
    std::string m_selString;
};

}  // namespace owl
