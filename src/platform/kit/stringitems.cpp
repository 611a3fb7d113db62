/*
 * Stores texts and item data in two parallel vectors. Appending and clearing change both together,
 * so one index serves both and their sizes stay equal. The search goes front to back, so the first
 * match wins.
 */
#include "platform/kit/stringitems.h"

#include <algorithm>

#include "platform/kit/textcompare.h"

namespace owl {

int TStringItems::AppendItem(const std::string& text, std::uintptr_t itemData) {
    m_strings.push_back(text);
    m_itemDatas.push_back(itemData);
    return static_cast<int>(m_strings.size()) - 1;
}

void TStringItems::ClearItems() {
    m_strings.clear();
    m_itemDatas.clear();
}

int TStringItems::IndexOfText(const std::string& text) const {
    auto it = std::find_if(m_strings.begin(), m_strings.end(),
                           [&](const std::string& s) { return EqualIgnoringCase(s, text); });
    return it == m_strings.end() ? -1 : static_cast<int>(it - m_strings.begin());
}

}  // namespace owl
