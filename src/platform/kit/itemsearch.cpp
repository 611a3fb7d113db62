/*
 * Searches an item list through a text callback, keeping no state. The sorted order is an
 * insertion sort built on the single-item search.
 */
#include "platform/kit/itemsearch.h"

#include "platform/kit/textcompare.h"

namespace owl {

int SortedInsertIndex(int count, const TItemText& item, const std::string& text) {
    // Walking past equal items keeps duplicates in arrival order.
    int index = 0;
    while (index < count && !LessIgnoringCase(text, item(index))) ++index;
    return index;
}

std::vector<int> SortedOrder(int count, const TItemText& item) {
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        const int at = SortedInsertIndex(
            static_cast<int>(order.size()), [&](int k) { return item(order[static_cast<std::size_t>(k)]); }, item(i));
        order.insert(order.begin() + at, i);
    }
    return order;
}

int FindItem(int count, const TItemText& item, const std::string& text, int indexStart, bool exact) {
    const int start = indexStart < 0 ? -1 : indexStart;
    for (int step = 1; step <= count; ++step) {
        // With 3 items and start 1 the places tried are 2, 0, 1, so the start item comes last.
        const int index = (start + step) % count;
        const std::string candidate = item(index);
        if (exact ? EqualIgnoringCase(candidate, text) : StartsWithIgnoringCase(candidate, text)) return index;
    }
    return -1;
}

}  // namespace owl
