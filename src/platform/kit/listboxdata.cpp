/*
 * Fills a list box's transfer record. Additions go to the base class's items, and the selection is
 * a separate ascending list of indexes into them.
 */
#include "platform/kit/listboxdata.h"

#include <algorithm>

namespace owl {

void TListBoxData::AddString(const std::string& text, bool select) {
    AddStringItem(text, 0, select);
}

void TListBoxData::AddStringItem(const std::string& text, std::uintptr_t itemData, bool select) {
    const int index = AppendItem(text, itemData);
    if (select) Select(index);
}

void TListBoxData::Clear() {
    ClearItems();
    // Indexes left behind would point past the emptied items, and GetSelString doesn't check them.
    ResetSelections();
}

void TListBoxData::Select(int index) {
    if (index < 0 || index >= static_cast<int>(Size())) return;
    auto it = std::lower_bound(m_selIndices.begin(), m_selIndices.end(), index);
    // Keeps order without duplicates: adding 3 to {1, 4} gives {1, 3, 4}.
    if (it == m_selIndices.end() || *it != index) m_selIndices.insert(it, index);
}

void TListBoxData::SelectString(const std::string& text) {
    Select(IndexOfText(text));
}

std::string TListBoxData::GetSelString() const {
    return m_selIndices.empty() ? std::string() : GetStrings()[static_cast<std::size_t>(m_selIndices.front())];
}

}  // namespace owl
