/*
 * Moves values between transfer records and the controls of a window, in the direction given by
 * info.Operation: tdSetData fills the controls, tdGetData reads them back. Functions that take an
 * id look the control up with ControlOf first, and those with a counterpart for the control itself
 * hand over to it. List and combo box selections are translated on the way, because a sorting
 * control may hold its items in another order than the record. Numbers pass through the validator
 * of an edit control.
 */
#include "platform/kit/transfer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/kit/checkbox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/edit.h"
#include "platform/kit/listbox.h"
#include "platform/kit/radiobutton.h"

namespace owl {

namespace {
// Dialogs are asked through GetControl, other windows through ChildWithId. A null window, an
// unknown id and a control of another class all leave the cast null and end in the same exception,
// so callers get a valid reference.
template <class T>
T& ControlOf(const TTransferInfo& info, int id) {
    TWindow* child = nullptr;
    if (auto* dialog = dynamic_cast<TDialog*>(info.Window))
        child = dialog->GetControl(id);
    else if (info.Window != nullptr)
        child = info.Window->ChildWithId(id);
    auto* control = dynamic_cast<T*>(child);
    if (control == nullptr)
        throw std::invalid_argument("no control of the expected kind with id " + std::to_string(id));
    return *control;
}

// The index in the record's list of the control's item: the same index unless the control
// sorts, then the first record text equal to it.
int RecordIndex(const std::vector<std::string>& strings, bool sorted, int controlIndex, const std::string& text) {
    if (controlIndex < 0) return -1;
    if (!sorted) return controlIndex;
    // For a record of "pear", "apple", a sorting control shows "apple" at 0, which is index 1 in
    // the record. With equal texts the first one is taken.
    auto it = std::find(strings.begin(), strings.end(), text);
    return it == strings.end() ? -1 : static_cast<int>(it - strings.begin());
}

// False means nothing was moved: the operation only asks for a size, the edit has no validator
// with voTransfer, or the validator's Transfer returned 0. The edit and the value are then left as
// they were.
template <class Value>
bool ThroughValidator(const TTransferInfo& info, int id, Value& value) {
    if (info.Operation == tdSizeData) return false;
    auto& edit = ControlOf<TEdit>(info, id);
    TValidator* validator = edit.GetValidator();
    if (validator == nullptr || !validator->HasOption(voTransfer)) return false;
    std::string text = edit.GetText();
    TValidatorData data;
    // When reading, data starts empty of the caller's value and is for the validator to fill.
    if (info.Operation == tdSetData) data = value;
    if (validator->Transfer(text, data, info.Operation) == 0) return false;
    // The control and the value change only after the validator has done its part. When reading,
    // value is replaced only if data holds exactly its type.
    if (info.Operation == tdSetData) {
        edit.SetText(text);
    } else if (auto* read = std::get_if<Value>(&data)) {
        value = *read;
    }
    return true;
}
}  // namespace

// An operation other than setting or getting changes neither side.
void TransferEditData(const TTransferInfo& info, TEdit& edit, std::string& text) {
    if (info.Operation == tdSetData)
        edit.SetText(text);
    else if (info.Operation == tdGetData)
        text = edit.GetText();
}

void TransferEditData(const TTransferInfo& info, int id, std::string& text) {
    TransferEditData(info, ControlOf<TEdit>(info, id), text);
}

void TransferStaticData(const TTransferInfo& info, int id, std::string& text) {
    auto& control = ControlOf<TControl>(info, id);
    if (info.Operation == tdSetData)
        control.SetText(text);
    else if (info.Operation == tdGetData)
        text = control.GetText();
}

void TransferCheckBoxData(const TTransferInfo& info, int id, bool& checked) {
    auto& box = ControlOf<TCheckBox>(info, id);
    // A bool has no room for a third state: anything but BF_CHECKED reads back as false. The UINT
    // overloads carry the state unchanged.
    if (info.Operation == tdSetData)
        box.SetCheck(checked ? BF_CHECKED : BF_UNCHECKED);
    else if (info.Operation == tdGetData)
        checked = box.GetCheck() == BF_CHECKED;
}

void TransferCheckBoxData(const TTransferInfo& info, TCheckBox& box, UINT& state) {
    if (info.Operation == tdSetData)
        box.SetCheck(state);
    else if (info.Operation == tdGetData)
        state = box.GetCheck();
}

void TransferCheckBoxData(const TTransferInfo& info, int id, UINT& state) {
    TransferCheckBoxData(info, ControlOf<TCheckBox>(info, id), state);
}

void TransferComboBoxData(const TTransferInfo& info, int id, std::string& text) {
    auto& combo = ControlOf<TComboBox>(info, id);
    if (info.Operation == tdSetData) {
        // The edit text is set after the selection, so a text that is not in the list still shows
        // in a combo box with an edit.
        combo.SetSelIndex(combo.FindStringExact(text));
        if (combo.HasEdit()) combo.SetText(text);
    } else if (info.Operation == tdGetData) {
        text = combo.HasEdit() ? combo.GetText() : combo.GetSelString();
    }
}

void TransferComboBoxData(const TTransferInfo& info, TComboBox& combo, TComboBoxData& data) {
    if (info.Operation == tdSetData) {
        combo.ClearList();
        for (std::size_t i = 0; i < data.Size(); ++i) {
            // AddString tells where the item landed, which in a sorting combo box need not be i;
            // the item data must follow it there.
            const int index = combo.AddString(data.GetStrings()[i]);
            combo.SetItemData(index, data.GetItemDatas()[i]);
        }
        const int selected = data.GetSelIndex();
        int index = -1;
        // In a sorting combo box the record's index may point at another item, so the selection is
        // found again by its text.
        if (selected >= 0) index = combo.IsSorted() ? combo.FindStringExact(data.GetSelString()) : selected;
        combo.SetSelIndex(index);
        // A selected text outside the list can be shown only where there is an edit.
        if (index < 0 && combo.HasEdit()) combo.SetText(data.GetSelString());
        return;
    }
    if (info.Operation != tdGetData) return;
    const int index = combo.GetSelIndex();
    const std::string text = combo.HasEdit() ? combo.GetText() : combo.GetSelString();
    const int recordIndex = RecordIndex(data.GetStrings(), combo.IsSorted(), index, text);
    // A typed text with no selected item has index -1 and is kept in the record as text. Without
    // an edit there is nothing to keep, so the selection is cleared.
    if (recordIndex >= 0)
        data.Select(recordIndex);
    else if (combo.HasEdit())
        data.SelectString(text);
    else
        data.ResetSelections();
}

void TransferComboBoxData(const TTransferInfo& info, int id, TComboBoxData& data) {
    TransferComboBoxData(info, ControlOf<TComboBox>(info, id), data);
}

void TransferListBoxData(const TTransferInfo& info, TListBox& list, TListBoxData& data) {
    const bool sorted = (list.GetStyle() & LBS_SORT) != 0;
    if (info.Operation == tdSetData) {
        list.ClearList();
        for (std::size_t i = 0; i < data.Size(); ++i) {
            const int index = list.AddString(data.GetStrings()[i]);
            list.SetItemData(index, data.GetItemDatas()[i]);
        }
        // Selections are worked out once all items are in, since each insertion into a sorted list
        // can shift the indexes after it. With "pear" selected in a record of "pear", "apple", the
        // record index 0 becomes 1 in the sorted list.
        std::vector<int> indexes;
        for (int selected : data.GetSelIndices()) {
            const std::string& text = data.GetStrings()[static_cast<std::size_t>(selected)];
            indexes.push_back(sorted ? list.FindExactString(text) : selected);
        }
        list.SetSelIndexes(indexes);
        return;
    }
    if (info.Operation != tdGetData) return;
    // Earlier selections go first, so that the record ends up with the control's present ones
    // only.
    data.ResetSelections();
    for (int index : list.GetSelIndexes())
        data.Select(RecordIndex(data.GetStrings(), sorted, index, list.GetString(index)));
}

void TransferListBoxData(const TTransferInfo& info, int id, TListBoxData& data) {
    TransferListBoxData(info, ControlOf<TListBox>(info, id), data);
}

void TransferRadioButtonData(const TTransferInfo& info, int firstId, int& index) {
    // Returns before the lookup, so a size request does not throw for a missing button.
    if (info.Operation == tdSizeData) return;
    auto& first = ControlOf<TRadioButton>(info, firstId);
    auto* dialog = dynamic_cast<TDialog*>(info.Window);
    std::vector<TRadioButton*> radios;
    // The group is the run of controls that the dialog gives from the first button; outside a
    // dialog it is that button alone. Other kinds of control in the run are skipped and not
    // counted: in radio, check box, radio, the last has index 1.
    for (TControl* control : dialog ? dialog->RunFrom(first) : std::vector<TControl*>{&first}) {
        if (auto* radio = dynamic_cast<TRadioButton*>(control)) radios.push_back(radio);
    }
    if (info.Operation == tdSetData) {
        // Each button is set, so an index outside the group, such as -1, leaves all of them
        // unchecked.
        for (std::size_t i = 0; i < radios.size(); ++i)
            radios[i]->SetCheck(static_cast<int>(i) == index ? BF_CHECKED : BF_UNCHECKED);
        return;
    }
    // Stays -1 when no button qualifies; a checked button that is disabled does not count as a
    // choice.
    index = -1;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        if (radios[i]->IsChecked() && radios[i]->IsWindowEnabled()) {
            index = static_cast<int>(i);
            return;
        }
    }
}

void TransferScrollBarData(const TTransferInfo& info, int id, TScrollBarData& data) {
    auto& bar = ControlOf<TScrollBar>(info, id);
    if (info.Operation == tdSetData) {
        // The range goes in first, so the position is given to a bar that already has its new
        // bounds.
        bar.SetRange(data.lowValue, data.highValue);
        bar.SetPosition(data.position);
    } else if (info.Operation == tdGetData) {
        bar.GetRange(data.lowValue, data.highValue);
        data.position = bar.GetPosition();
    }
}

// The type of value picks what is stored in TValidatorData and expected back: a validator that
// leaves a double there does not change an std::int32_t.
bool TransferValidatorData(const TTransferInfo& info, int id, std::int32_t& value) {
    return ThroughValidator(info, id, value);
}

bool TransferValidatorData(const TTransferInfo& info, int id, double& value) {
    return ThroughValidator(info, id, value);
}

}  // namespace owl
