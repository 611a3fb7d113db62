#pragma once
// owl::TMenu: a menu bar or pop-up menu as a handle on shared menu data, so that the frame,
// its enablers and the code that changes items at run time all see the same menu. Items
// are addressed by command id (MF_BYCOMMAND, searching the pop-ups too) or by position
// (MF_BYPOSITION). An empty handle (IsOK false) stands for "no menu".

#include <functional>
#include <memory>
#include <string>

#include "platform/kit/resource.h"

namespace owl {

class TWindow;

class TMenu {
public:
    // A new empty menu.
    TMenu();
    // The menu of a resource template.
    explicit TMenu(const TMenuTemplate& source);
    // The menu resource with this id or name; an empty handle when there is none.
    static TMenu Load(int id);
    static TMenu Load(const std::string& name);
    // A handle on no menu.
    static TMenu None();

    bool IsOK() const { return m_data != nullptr; }
    bool operator==(const TMenu& other) const { return m_data == other.m_data; }

    int GetMenuItemCount() const;
    // The command id at a position; 0xFFFFFFFF for a pop-up or a position past the end.
    UINT GetMenuItemID(int position) const;
    // The pop-up at a position (an empty handle when the item is none).
    TMenu GetSubMenu(int position) const;

    // Appends a command (MF_STRING with its flags) or a separator (MF_SEPARATOR).
    bool AppendMenu(UINT flags, UINT newItemId = 0, const std::string& text = {});
    // Appends a pop-up.
    bool AppendMenu(UINT flags, const TMenu& popup, const std::string& text);
    // Replaces an item's id, text and flags; false when there is no such item.
    bool ModifyMenu(UINT item, UINT flags, UINT newItemId, const std::string& text);
    // Takes an item out.
    bool DeleteMenu(UINT item, UINT flags);
    bool RemoveMenu(UINT item, UINT flags) { return DeleteMenu(item, flags); }
    // Set MF_CHECKED or MF_UNCHECKED; return the state before, or -1 without the item.
    int CheckMenuItem(UINT item, UINT check);
    // Set MF_ENABLED, MF_GRAYED or MF_DISABLED; return the state before, or -1.
    int EnableMenuItem(UINT item, UINT enable);
    // MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_SEPARATOR, MF_POPUP bits; 0xFFFFFFFF without
    // the item.
    UINT GetMenuState(UINT item, UINT flags) const;
    std::string GetMenuString(UINT item, UINT flags) const;
    // Sets the item's text, keeping its id and state.
    bool SetMenuItemText(UINT item, UINT flags, const std::string& text);

    // Called after every change of this menu's own items (not of its pop-ups' items).
    void SetChangeHandler(std::function<void()> handler);

    struct Data;
    Data* GetData() const { return m_data.get(); }

protected:
    explicit TMenu(std::shared_ptr<Data> data) : m_data(std::move(data)) {}

private:
    // Sets the bits of mask to those in flags; returns the bits before, or -1.
    int SetStateBits(UINT item, UINT flags, UINT mask);

    std::shared_ptr<Data> m_data;
};

// A pop-up (context) menu, shown at a point on the screen until the user chooses an item
// or dismisses it.
class TPopupMenu : public TMenu {
public:
    TPopupMenu() = default;

    // Shows the menu at the screen point. The chosen command goes to the owner as a menu
    // command (its EvCommand); with TPM_RETURNCMD it is returned instead. Without
    // TPM_RETURNCMD the result says whether an item was chosen. An installed
    // TPopupMenuDriver answers in the user's place.
    int TrackPopupMenu(UINT flags, const TPoint& screenPoint, int reserved, TWindow* owner,
                       const TRect* rect = nullptr);
};

// Answers a pop-up menu in tests: given the menu and the point, returns the chosen command
// id, or 0 to dismiss it.
using TPopupMenuDriver = std::function<UINT(const TMenu& menu, const TPoint& screenPoint)>;

}  // namespace owl
