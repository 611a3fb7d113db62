/*
 * Keeps a list of objects in step with the selected mark each of them carries: the mark, not a
 * search of the list, tells Add whether an object is already in. Small changes go through
 * MarkSelected and MarkDeselected, object by object. Past zt::kMaxSingleDisplayChanges, AddAll and
 * Clear set marks quietly through StoreSelected and ask the display updater for one page redraw.
 */
#include "song/selectlist.h"

#include <utility>

#include "core/idisplayupdater.h"
#include "core/iselectable.h"
#include "song/simpleselectlist.h"

SelectList::SelectList(zt::IContext* context, zt::IUndoManager* undoManager)
    : zt::SelectListBase(context, {}), m_undoManager(undoManager) {}

// The copy takes over entries and updater without touching marks, so both lists share the objects'
// marks: clearing either one deselects the objects while the other still lists them.
std::unique_ptr<zt::ISelectList> SelectList::Clone() const {
    auto copy = std::make_unique<SelectList>(m_context, m_undoManager);
    copy->m_entries = m_entries;
    copy->m_displayUpdater = m_displayUpdater;
    return copy;
}

void SelectList::Add(const Entry& entry, bool keep) {
    if (!entry) return;
    // With keep false this works as a toggle: adding the same object twice leaves it deselected
    // and unlisted.
    if (entry->IsSelected()) {
        if (!keep) Remove(*entry);
        return;
    }
    entry->MarkSelected();
    m_entries.push_back(entry);
}

void SelectList::AddAll(std::vector<Entry> entries) {
    if (entries.size() <= zt::kMaxSingleDisplayChanges) {
        for (const auto& entry : entries) Add(entry, true);
        return;
    }
    const std::size_t before = m_entries.size();
    m_entries.reserve(before + entries.size());
    for (auto& entry : entries) {
        // One pass, touching each object once: an object already selected, or met twice, is
        // left as it is.
        if (entry && entry->StoreSelected(true)) m_entries.push_back(std::move(entry));
    }
    // Skipped when nothing joined, such as when each entry was null or already marked, so no
    // needless redraw is asked for.
    if (m_entries.size() != before && m_displayUpdater) m_displayUpdater->RedrawPage();
}

void SelectList::Remove(zt::ISelectable& object) {
    object.MarkDeselected();
    EraseAll(object);
}

void SelectList::Remove(const Entry& entry) {
    if (entry) Remove(*entry);
}

void SelectList::Clear() {
    if (m_entries.size() > zt::kMaxSingleDisplayChanges) {
        // Marked quietly, nothing reaches back into the list: no copy to walk.
        for (const auto& entry : m_entries) {
            if (entry) entry->StoreSelected(false);
        }
        m_entries.clear();
        if (m_displayUpdater) m_displayUpdater->RedrawPage();
        return;
    }
    // Each notice may reach back into this list; walk a copy.
    const auto listed = m_entries;
    for (const auto& entry : listed) {
        if (entry) entry->MarkDeselected();
    }
    m_entries.clear();
}

void SelectList::DeleteObjects() {
    DeleteListed(true);
}

namespace zt {

std::unique_ptr<ISelectList> CreateSelectList(bool simple, IContext* context, IUndoManager* undoManager) {
    if (simple) return std::make_unique<SimpleSelectList>(context);
    return std::make_unique<SelectList>(context, undoManager);
}

}  // namespace zt
