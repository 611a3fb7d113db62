#pragma once
// The searches of an item list that list boxes and combo boxes share. The list is seen
// through its item count and a function giving the text of an item.

#include <functional>
#include <string>

namespace owl {

using TItemText = std::function<std::string(int index)>;

// Where text goes in a list sorted ignoring letter case: after the items that equal it.
int SortedInsertIndex(int count, const TItemText& item, const std::string& text);

// The first item after indexStart (wrapping round; -1 searches from the start) that starts
// with text, or with exact that equals it; letter case ignored. -1 when none.
int FindItem(int count, const TItemText& item, const std::string& text, int indexStart, bool exact);

}  // namespace owl
