#include "platform/kit/listboxdata.h"

#include <algorithm>

namespace owl {

void TListBoxData::AddString(const std::string& text, bool select) { AddStringItem(text, 0, select); }

void TListBoxData::AddStringItem(const std::string& text, std::uintptr_t itemData, bool select) {
    const int index = AppendItem(text, itemData);
    if (select)
        Select(index);
}

void TListBoxData::Clear() {
    ClearItems();
    ResetSelections();
}

void TListBoxData::Select(int index) {
    if (index < 0 || index >= static_cast<int>(Size()))
        return;
    auto it = std::lower_bound(selIndices_.begin(), selIndices_.end(), index);
    if (it == selIndices_.end() || *it != index)
        selIndices_.insert(it, index);
}

void TListBoxData::SelectString(const std::string& text) { Select(IndexOfText(text)); }

std::string TListBoxData::GetSelString() const {
    return selIndices_.empty() ? std::string() : GetStrings()[static_cast<std::size_t>(selIndices_.front())];
}

}  // namespace owl
