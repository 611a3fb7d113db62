#include "platform/kit/comboboxdata.h"

#include "platform/kit/textcompare.h"

namespace owl {

void TComboBoxData::AddString(const std::string& text, bool select) { AddStringItem(text, 0, select); }

void TComboBoxData::AddStringItem(const std::string& text, std::uintptr_t itemData, bool select) {
    strings_.push_back(text);
    itemDatas_.push_back(itemData);
    if (select)
        Select(static_cast<int>(strings_.size()) - 1);
}

void TComboBoxData::Clear() {
    strings_.clear();
    itemDatas_.clear();
    ResetSelections();
}

void TComboBoxData::Select(int index) {
    if (index < 0 || index >= static_cast<int>(strings_.size())) {
        ResetSelections();
        return;
    }
    selIndex_ = index;
    selString_ = strings_[static_cast<std::size_t>(index)];
}

void TComboBoxData::SelectString(const std::string& text) {
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        if (EqualIgnoringCase(strings_[i], text)) {
            Select(static_cast<int>(i));
            return;
        }
    }
    selIndex_ = -1;
    selString_ = text;
}

void TComboBoxData::ResetSelections() {
    selIndex_ = -1;
    selString_.clear();
}

}  // namespace owl
