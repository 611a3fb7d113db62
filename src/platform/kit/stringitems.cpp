#include "platform/kit/stringitems.h"

#include <algorithm>

#include "platform/kit/textcompare.h"

namespace owl {

int TStringItems::AppendItem(const std::string& text, std::uintptr_t itemData) {
    strings_.push_back(text);
    itemDatas_.push_back(itemData);
    return static_cast<int>(strings_.size()) - 1;
}

void TStringItems::ClearItems() {
    strings_.clear();
    itemDatas_.clear();
}

int TStringItems::IndexOfText(const std::string& text) const {
    auto it = std::find_if(strings_.begin(), strings_.end(), [&](const std::string& s) { return EqualIgnoringCase(s, text); });
    return it == strings_.end() ? -1 : static_cast<int>(it - strings_.begin());
}

}  // namespace owl
