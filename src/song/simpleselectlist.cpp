/*
 * Implements the list operations on the entries alone, leaving selected marks and the display as
 * they are except for the drawing that DeleteListed does.
 */
#include "song/simpleselectlist.h"

#include <unordered_set>
#include <utility>

#include "core/iselectable.h"

namespace zt {

SimpleSelectList::SimpleSelectList(IContext* context, std::vector<Entry> entries)
    : SelectListBase(context, std::move(entries)) {}

std::unique_ptr<ISelectList> SimpleSelectList::Clone() const {
    auto copy = std::make_unique<SimpleSelectList>(m_context, m_entries);
    copy->m_displayUpdater = m_displayUpdater;
    return copy;
}

void SimpleSelectList::Add(const Entry& entry, bool) {
    // This scans the whole list on each call, so adding many objects one by one costs quadratic
    // time; AddAll avoids that.
    if (!entry || Contains(*entry)) return;
    m_entries.push_back(entry);
}

void SimpleSelectList::AddAll(std::vector<Entry> entries) {
    std::unordered_set<const ISelectable*> held;
    for (const auto& entry : m_entries) held.insert(entry.get());
    for (auto& entry : entries) {
        // The insert fails for an object already held or met earlier in the batch: with A listed,
        // adding A, B, B appends one B.
        if (entry && held.insert(entry.get()).second) m_entries.push_back(std::move(entry));
    }
}

void SimpleSelectList::Remove(ISelectable& object) {
    EraseAll(object);
}

void SimpleSelectList::Remove(const Entry& entry) {
    if (entry) EraseAll(*entry);
}

void SimpleSelectList::Clear() {
    m_entries.clear();
}

void SimpleSelectList::DeleteObjects() {
    DeleteListed(false);
}

}  // namespace zt
