#pragma once
// A combo box: a drop-down list (CBS_DROPDOWNLIST), or a list with an edit field
// (CBS_DROPDOWN, CBS_SIMPLE) whose edit is reachable as an owl::TEdit; sorted with CBS_SORT.
// A choice by the user sends CBN_SELCHANGE, typing CBN_EDITCHANGE; changes made by the
// program send nothing. The combo box keeps its items, their data and the selection itself
// (an editable one its text in its edit) and shows them in its toolkit window.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/control.h"

namespace owl {

class TEdit;

class TComboBox : public TControl {
public:
    TComboBox(TWindow* parent, int id, int textLimit = 0);
    ~TComboBox() override;

    // Adds at the end, or in order when sorted; returns the index.
    int AddString(const std::string& text);
    // index -1 adds at the end; returns the index, -1 when index is out of range.
    int InsertString(const std::string& text, int index);
    // Returns the count left, -1 when index is out of range.
    int DeleteString(int index);
    void ClearList();
    int GetCount() const;
    // The text at index, or empty when index is out of range.
    std::string GetString(int index) const;
    void SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;

    // The first item after indexStart (wrapping round; -1 searches from the start) that starts
    // with text, or equals it; letter case ignored. -1 when none.
    int FindString(const std::string& text, int indexStart = -1) const;
    int FindStringExact(const std::string& text, int indexStart = -1) const;

    // -1 when nothing is selected. Selecting -1 clears the selection (and an edit's text).
    int GetSelIndex() const;
    int SetSelIndex(int index);
    // Selects the first item starting with text; returns its index or -1.
    int SetSelString(const std::string& text, int indexStart = -1);
    std::string GetSelString() const;

    bool HasEdit() const;
    // The edit field of an editable combo box (null for a drop-down list or before creation).
    TEdit* GetEdit() const { return m_edit.get(); }
    bool IsSorted() const { return (GetStyle() & CBS_SORT) != 0; }

    int SetFocusCode() const override { return CBN_SETFOCUS; }
    int KillFocusCode() const override { return CBN_KILLFOCUS; }
    bool CanClose() override;
    // The list goes with the window, as the system's does.
    void Destroy() override;
    // The edit field's EN_CHANGE (the user's typing) reaches the parent as CBN_EDITCHANGE.
    bool EvCommand(int id, int notifyCode) override;

    // What the user choosing an item causes (selection, then CBN_SELCHANGE).
    void UserSelect(int index);

protected:
    void MakeWidget() override;
    // Shows the items and the selection in the toolkit window; the one place that writes it.
    void ApplyState();

private:
    int InsertAt(const std::string& text, int index);
    std::unique_ptr<TEdit> m_edit;
    int m_textLimit;
    std::vector<std::pair<std::string, std::uintptr_t>> m_items;
    int m_selIndex = -1;
};

}  // namespace owl
