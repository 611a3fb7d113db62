/*
 * Holds menus as trees of shared data and shows them through toolkit menus built on demand. A
 * TMenu is a handle: copies and sub-menus refer to the same data, so a change through one is seen
 * by all, and a handle without data stands for no menu. Most operations find their item by
 * position or command id, change it, then run the handler of the menu that holds it. Popping up a
 * menu fills a toolkit menu from the data, or asks an installed driver, and turns the choice into
 * a return value or a command to the owner.
 */
#include "platform/kit/menu.h"

#include <QCursor>

#include "platform/kit/driverhook.h"
#include "platform/kit/menu_p.h"
#include "platform/kit/window.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {

using Item = TMenu::Data::Item;
constexpr UINT kNoItem = 0xFFFFFFFF;
// The bits an item stores; addressing bits such as MF_BYPOSITION are stripped before storing.
constexpr UINT kStateBits = MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP;

// The item an address names: by position in this menu, or by command id here or in a pop-up.
struct Found {
    // The menu that directly holds the item, perhaps a nested pop-up. The index is good only until
    // that menu's items change.
    TMenu::Data* menu = nullptr;
    std::size_t index = 0;
    Item* item() const { return menu ? &menu->items[index] : nullptr; }
};

Found FindByCommand(TMenu::Data& data, UINT id) {
    for (std::size_t i = 0; i < data.items.size(); ++i) {
        Item& item = data.items[i];
        if (item.popup) {
            // Depth first in item order, so the first match wins. A pop-up is searched but never
            // matches itself, and separators are skipped; both can be reached by position only.
            if (Found inner = FindByCommand(*item.popup, id); inner.menu) return inner;
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id) {
            return {&data, i};
        }
    }
    return {};
}

Found Find(TMenu::Data* data, UINT item, UINT flags) {
    if (data == nullptr) return {};
    // A position is looked up in this menu alone, without going into pop-ups.
    if (flags & MF_BYPOSITION) return item < data->items.size() ? Found{data, item} : Found{};
    return FindByCommand(*data, item);
}

void Changed(TMenu::Data& data) {
    if (data.changed) data.changed();
}

// Reads the flat template from index on, at this depth, into data; returns the next index.
std::size_t ReadItems(std::span<const TMenuItemTemplate> items, std::size_t index, int depth, TMenu::Data& data) {
    // An entry of lesser depth ends this level. With depths 0, 1, 1, 0 and the first entry a
    // pop-up, the inner call reads entries 1 and 2 and returns 3, where the outer loop goes on.
    while (index < items.size() && items[index].depth >= depth) {
        const TMenuItemTemplate& entry = items[index];
        Item item{static_cast<UINT>(entry.id), entry.text ? entry.text : "", entry.flags & kStateBits, nullptr};
        ++index;
        if (entry.flags & MF_POPUP) {
            item.popup = std::make_shared<TMenu::Data>();
            index = ReadItems(items, index, depth + 1, *item.popup);
        }
        data.items.push_back(std::move(item));
    }
    return index;
}

}  // namespace

TMenu::TMenu() : m_data(std::make_shared<Data>()) {}

TMenu::TMenu(const TMenuTemplate& source) : TMenu() {
    ReadItems(source.items, 0, 0, *m_data);
}

TMenu TMenu::Load(int id) {
    const TMenuTemplate* source = FindMenuTemplate(id);
    return source ? TMenu(*source) : None();
}

TMenu TMenu::Load(const std::string& name) {
    const TMenuTemplate* source = FindMenuTemplate(name);
    return source ? TMenu(*source) : None();
}

TMenu TMenu::None() {
    // Differs from an empty menu: there is no data at all, so the count is -1 and additions fail.
    return TMenu(std::shared_ptr<Data>());
}

int TMenu::GetMenuItemCount() const {
    return m_data ? static_cast<int>(m_data->items.size()) : -1;
}

UINT TMenu::GetMenuItemID(int position) const {
    // A negative position becomes a huge unsigned number and fails the range check.
    const Found found = Find(m_data.get(), static_cast<UINT>(position), MF_BYPOSITION);
    if (found.item() == nullptr || found.item()->popup) return kNoItem;
    return found.item()->id;
}

TMenu TMenu::GetSubMenu(int position) const {
    const Found found = Find(m_data.get(), static_cast<UINT>(position), MF_BYPOSITION);
    if (found.item() == nullptr || !found.item()->popup) return None();
    // Shares the pop-up's data rather than copying it, so changes through the result show in this
    // menu.
    return TMenu(found.item()->popup);
}

bool TMenu::AppendMenu(UINT flags, UINT newItemId, const std::string& text) {
    if (!m_data) return false;
    m_data->items.push_back(
        Item{newItemId, (flags & MF_SEPARATOR) ? std::string() : text, flags & kStateBits, nullptr});
    Changed(*m_data);
    return true;
}

bool TMenu::AppendMenu(UINT flags, const TMenu& popup, const std::string& text) {
    if (!m_data || !popup.m_data) return false;
    // The pop-up stays shared with the caller's handle. It gets id 0, as it is never found by
    // command.
    m_data->items.push_back(Item{0, text, (flags & kStateBits) | MF_POPUP, popup.m_data});
    Changed(*m_data);
    return true;
}

bool TMenu::ModifyMenu(UINT item, UINT flags, UINT newItemId, const std::string& text) {
    const Found found = Find(m_data.get(), item, flags);
    Item* target = found.item();
    if (target == nullptr) return false;
    target->id = newItemId;
    target->text = (flags & MF_SEPARATOR) ? std::string() : text;
    // An item that has a pop-up keeps it, and MF_POPUP with it, whatever flags the caller passes.
    target->flags = (flags & kStateBits) | (target->popup ? MF_POPUP : 0);
    Changed(*found.menu);
    return true;
}

bool TMenu::DeleteMenu(UINT item, UINT flags) {
    const Found found = Find(m_data.get(), item, flags);
    if (found.menu == nullptr) return false;
    // Releases one reference to a pop-up; its data lives on while another handle holds it.
    found.menu->items.erase(found.menu->items.begin() + static_cast<std::ptrdiff_t>(found.index));
    Changed(*found.menu);
    return true;
}

int TMenu::CheckMenuItem(UINT item, UINT check) {
    return SetStateBits(item, check, MF_CHECKED);
}

int TMenu::EnableMenuItem(UINT item, UINT enable) {
    return SetStateBits(item, enable, MF_GRAYED | MF_DISABLED);
}

int TMenu::SetStateBits(UINT item, UINT flags, UINT mask) {
    const Found found = Find(m_data.get(), item, flags);
    Item* target = found.item();
    if (target == nullptr) return -1;
    // flags carries both the way of addressing and the new state, and mask picks out the state.
    // Unchecking a checked, grayed item returns MF_CHECKED and leaves MF_GRAYED set.
    const int before = static_cast<int>(target->flags & mask);
    target->flags = (target->flags & ~mask) | (flags & mask);
    Changed(*found.menu);
    return before;
}

UINT TMenu::GetMenuState(UINT item, UINT flags) const {
    const Found found = Find(m_data.get(), item, flags);
    const Item* target = found.item();
    if (target == nullptr) return kNoItem;
    if (target->popup)  // a pop-up's count of items in the high byte, as the platform gives it
        return (target->flags & kStateBits) | (static_cast<UINT>(target->popup->items.size()) << 8);
    return target->flags & kStateBits;
}

std::string TMenu::GetMenuString(UINT item, UINT flags) const {
    const Found found = Find(m_data.get(), item, flags);
    return found.item() ? found.item()->text : std::string();
}

bool TMenu::SetMenuItemText(UINT item, UINT flags, const std::string& text) {
    const Found found = Find(m_data.get(), item, flags);
    if (found.item() == nullptr) return false;
    found.item()->text = text;
    Changed(*found.menu);
    return true;
}

void TMenu::SetChangeHandler(std::function<void()> handler) {
    // The handler belongs to the shared data, so it also runs for changes made through other
    // handles. A pop-up has a handler of its own.
    if (m_data) m_data->changed = std::move(handler);
}

void FillQtMenu(QMenu& menu, const TMenu::Data& data, const std::function<void(UINT)>& command,
                const std::function<void(TMenu::Data&)>& opening) {
    // Sub-menus of an earlier filling go too (the toolkit's clear keeps them); one of them
    // may be sending the signal that got here.
    for (QMenu* old : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    menu.clear();
    for (const Item& item : data.items) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        const QString text = TextFromBytes(item.text);
        const bool enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
        if (item.popup) {
            QMenu* sub = menu.addMenu(text);
            sub->setEnabled(enabled);
            std::shared_ptr<TMenu::Data> subData = item.popup;
            // A sub-menu is filled each time it is about to show, after opening has had the chance
            // to change its data. The captured shared pointer keeps that data alive even if the
            // item is deleted meanwhile.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subData, command, opening] {
                if (opening) opening(*subData);
                FillQtMenu(*sub, *subData, command, opening);
            });
            continue;
        }
        QAction* action = menu.addAction(text);
        action->setEnabled(enabled);
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
        action->setData(item.id);
        // Copied, so that the action doesn't depend on the item, which may change or go while the
        // menu is up.
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, action, [command, id] { command(id); });
    }
}

int TPopupMenu::TrackPopupMenu(UINT flags, const TPoint& screenPoint, int, TWindow* owner, const TRect*) {
    UINT chosen = 0;
    // An installed driver replaces the toolkit menu entirely and returns the chosen id, 0 for
    // none.
    if (const auto& driver = InstalledDriver<TPopupMenuDriver>()) {
        chosen = driver(*this, screenPoint);
    } else if (GetData() != nullptr) {
        QMenu menu;
        // Capturing chosen by reference works because exec returns only once the menu has closed.
        // The null handler means that sub-menus open without notice.
        FillQtMenu(
            menu, *GetData(), [&chosen](UINT id) { chosen = id; }, nullptr);
        menu.exec(QPoint(screenPoint.x, screenPoint.y));
    }
    // Only an item that is there and enabled can be chosen.
    if (chosen != 0 && (GetMenuState(chosen, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0) chosen = 0;
    // With TPM_RETURNCMD the caller gets the id and the owner is sent nothing; otherwise the owner
    // gets the command and the result only tells whether something was chosen.
    if (flags & TPM_RETURNCMD) return static_cast<int>(chosen);
    if (chosen != 0 && owner != nullptr) owner->EvCommand(static_cast<int>(chosen), 0);
    return chosen != 0 ? 1 : 0;
}

}  // namespace owl
