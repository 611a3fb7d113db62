#pragma once
// The searches of an item list that list boxes and combo boxes share. The list is seen
// through its item count and a function giving the text of an item.

#include <functional>
#include <string>
#include <vector>

namespace owl {

using TItemText = std::function<std::string(int index)>;

// Where text goes in a list sorted ignoring letter case: after the items that equal it.
int SortedInsertIndex(int count, const TItemText& item, const std::string& text);

// The order a list takes when its items are sorted in one by one, as a sorted list adds them:
// for each place, the index the item had. Equal items keep their order.
std::vector<int> SortedOrder(int count, const TItemText& item);

// Puts items in order (for each place, the index the item had); returns the place of the item
// that was at tracked (-1 for -1).
template <class Item>
int Reorder(std::vector<Item>& items, const std::vector<int>& order, int tracked) {
    std::vector<Item> ordered;
    int place = -1;
    for (int from : order) {
        if (from == tracked) place = static_cast<int>(ordered.size());
        ordered.push_back(std::move(items[static_cast<std::size_t>(from)]));
    }
    items = std::move(ordered);
    return place;
}

// The first item after indexStart (wrapping round; -1 searches from the start) that starts
// with text, or with exact that equals it; letter case ignored. -1 when none.
int FindItem(int count, const TItemText& item, const std::string& text, int indexStart, bool exact);

}  // namespace owl
