#include "platform/kit/listboxdata.h"

#include <algorithm>

#include "platform/kit/textcompare.h"

namespace owl {

void TListBoxData::AddString(const std::string& text, bool select) { AddStringItem(text, 0, select); }

void TListBoxData::AddStringItem(const std::string& text, std::uintptr_t itemData, bool select) {
    strings_.push_back(text);
    itemDatas_.push_back(itemData);
    if (select)
        Select(static_cast<int>(strings_.size()) - 1);
}

void TListBoxData::Clear() {
    strings_.clear();
    itemDatas_.clear();
    selIndices_.clear();
}

void TListBoxData::Select(int index) {
    if (index < 0 || index >= static_cast<int>(strings_.size()))
        return;
    auto it = std::lower_bound(selIndices_.begin(), selIndices_.end(), index);
    if (it == selIndices_.end() || *it != index)
        selIndices_.insert(it, index);
}

void TListBoxData::SelectString(const std::string& text) {
    auto it = std::find_if(strings_.begin(), strings_.end(), [&](const std::string& s) { return EqualIgnoringCase(s, text); });
    if (it != strings_.end())
        Select(static_cast<int>(it - strings_.begin()));
}

std::string TListBoxData::GetSelString() const {
    return selIndices_.empty() ? std::string() : strings_[static_cast<std::size_t>(selIndices_.front())];
}

}  // namespace owl
