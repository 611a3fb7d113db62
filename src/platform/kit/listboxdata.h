#pragma once
// The transfer record of a list box: its texts with item data and the selected indexes.

#include <cstdint>
#include <string>
#include <vector>

namespace owl {

class TListBoxData {
public:
    void AddString(const std::string& text, bool select = false);
    void AddStringItem(const std::string& text, std::uintptr_t itemData, bool select = false);
    void Clear();

    const std::vector<std::string>& GetStrings() const { return strings_; }
    const std::vector<std::uintptr_t>& GetItemDatas() const { return itemDatas_; }
    std::size_t Size() const { return strings_.size(); }

    // Adds an index to the selection (out of range: ignored).
    void Select(int index);
    // Adds the first text equal to text (case ignored) to the selection.
    void SelectString(const std::string& text);
    void ResetSelections() { selIndices_.clear(); }
    // Ascending.
    const std::vector<int>& GetSelIndices() const { return selIndices_; }
    int GetSelCount() const { return static_cast<int>(selIndices_.size()); }
    // The first selected text, or empty.
    std::string GetSelString() const;

private:
    std::vector<std::string> strings_;
    std::vector<std::uintptr_t> itemDatas_;
    std::vector<int> selIndices_;
};

}  // namespace owl
