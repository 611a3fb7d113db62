#pragma once
// The transfer record of a list box: its texts with item data and the selected indexes.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/stringitems.h"

namespace owl {

class TListBoxData : public TStringItems {
public:
    void AddString(const std::string& text, bool select = false);
    void AddStringItem(const std::string& text, std::uintptr_t itemData, bool select = false);
    void Clear();

    // Adds an index to the selection (out of range: ignored).
    void Select(int index);
    // Adds the first text equal to text (case ignored) to the selection.
    void SelectString(const std::string& text);
    void ResetSelections() { m_selIndices.clear(); }
    // Ascending.
    const std::vector<int>& GetSelIndices() const { return m_selIndices; }
    int GetSelCount() const { return static_cast<int>(m_selIndices.size()); }
    // The first selected text, or empty.
    std::string GetSelString() const;

private:
    std::vector<int> m_selIndices;
};

}  // namespace owl
