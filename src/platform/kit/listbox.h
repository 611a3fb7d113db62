#pragma once
// A list box: sorted (LBS_SORT) or not, single or multiple selection (LBS_MULTIPLESEL,
// LBS_EXTENDEDSEL), tab stops in dialog units (LBS_USETABSTOPS). A change of selection by
// the user sends LBN_SELCHANGE; changes made by the program send nothing. The list box keeps
// its items, their data and selection, and the caret itself and shows them in its toolkit
// window.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/control.h"

namespace owl {

class TListBox : public TControl {
public:
    TListBox(TWindow* parent, int id);
    ~TListBox() override;

    int AddString(const std::string& text);
    int InsertString(const std::string& text, int index);
    int DeleteString(int index);
    void ClearList();
    int GetCount() const;
    std::string GetString(int index) const;
    void SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int FindString(const std::string& text, int indexStart = -1) const;
    int FindExactString(const std::string& text, int indexStart = -1) const;

    bool IsMultipleSelection() const;
    // Single selection: the selected index or -1; with multiple selection, the first one.
    int GetSelIndex() const;
    int SetSelIndex(int index);
    std::string GetSelString() const;
    // Every selected index, ascending.
    std::vector<int> GetSelIndexes() const;
    int GetSelCount() const { return static_cast<int>(GetSelIndexes().size()); }
    // Adds or removes one index (multiple selection); -1 means every item.
    void SetSel(int index, bool select);
    void SetSelIndexes(const std::vector<int>& indexes);

    // Tab stops in dialog units (lists with LBS_USETABSTOPS); the text after a tab starts at
    // the next stop.
    void SetTabStops(const std::vector<int>& dialogUnits);
    const std::vector<int>& GetTabStops() const { return m_tabStops; }

    int SetFocusCode() const override { return LBN_SETFOCUS; }
    int KillFocusCode() const override { return LBN_KILLFOCUS; }
    // The list goes with the window, as the system's does.
    void Destroy() override;

    // What the user choosing items causes (the selection, then LBN_SELCHANGE).
    void UserSelect(const std::vector<int>& indexes);

protected:
    void MakeWidget() override;
    // Shows the items, the selection and the caret in the toolkit window; the one place that
    // writes it, but for ShowInsertedRow.
    void ApplyState();

private:
    // Shows the one new item, unselected, and the caret: filling a list a row at a time takes
    // no walk over the rows before. False when the window does not show the other items.
    bool ShowInsertedRow(int index);
    void ApplyTabStops();
    // Changes the selection of one item, or of every item for -1, without showing it.
    void Select(int index, bool select);
    // The user moving the caret (the item the keyboard works from).
    void CaretMoved(int index);
    struct Item {
        std::string text;
        std::uintptr_t data = 0;
        bool selected = false;
    };
    std::vector<Item> m_items;
    int m_caret = -1;
    std::vector<int> m_tabStops;
    bool m_applying = false;
};

}  // namespace owl
