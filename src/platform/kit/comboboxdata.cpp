/*
 * Keeps a combo box record's selection index and selection text in step. Adding with select and
 * finding a matching text both go through Select, and clearing the items drops the selection with
 * them.
 */
#include "platform/kit/comboboxdata.h"

namespace owl {

void TComboBoxData::AddString(const std::string& text, bool select) {
    AddStringItem(text, 0, select);
}

void TComboBoxData::AddStringItem(const std::string& text, std::uintptr_t itemData, bool select) {
    const int index = AppendItem(text, itemData);
    if (select) Select(index);
}

void TComboBoxData::Clear() {
    ClearItems();
    ResetSelections();
}

void TComboBoxData::Select(int index) {
    // Guards the subscript below: with three items, 3 or -1 clears both index and text.
    if (index < 0 || index >= static_cast<int>(Size())) {
        ResetSelections();
        return;
    }
    m_selIndex = index;
    m_selString = GetStrings()[static_cast<std::size_t>(index)];
}

void TComboBoxData::SelectString(const std::string& text) {
    if (const int index = IndexOfText(text); index >= 0) {
        Select(index);
        return;
    }
    m_selIndex = -1;
    m_selString = text;
}

void TComboBoxData::ResetSelections() {
    m_selIndex = -1;
    m_selString.clear();
}

}  // namespace owl
