#pragma once
// The list part of the transfer records of list boxes and combo boxes: texts with their item
// data. Each record adds its own kind of selection.

#include <cstdint>
#include <string>
#include <vector>

namespace owl {

class TStringItems {
public:
    const std::vector<std::string>& GetStrings() const { return m_strings; }
    const std::vector<std::uintptr_t>& GetItemDatas() const { return m_itemDatas; }
    std::size_t Size() const { return m_strings.size(); }

protected:
    // Appends an item; returns its index.
    int AppendItem(const std::string& text, std::uintptr_t itemData);
    void ClearItems();
    // The first text equal to text (letter case ignored), or -1.
    int IndexOfText(const std::string& text) const;

private:
    std::vector<std::string> m_strings;
    std::vector<std::uintptr_t> m_itemDatas;
};

}  // namespace owl
