/*
 * Holds the entries and answers questions about them for the lists derived from it, which decide
 * how objects join and leave. Time queries first narrow the entries to notation objects and then
 * compare ticks. Deletion walks a copy, takes each object out of the song, empties the list and
 * only then updates the display. The updater is a plain pointer that may be null, in which case
 * nothing is drawn.
 */
#include "song/selectlistbase.h"

#include <algorithm>
#include <utility>

#include "core/idisplayupdater.h"
#include "core/iselectable.h"
#include "song/musicobjectimpl.h"

namespace zt {

namespace {

using ObjectPtr = std::shared_ptr<MusicObjectImpl>;

// Stored object types whose deletion changes the page layout: stave, key signature, time
// signature, end note, end mark, pad, space.
bool AffectsPageLayout(int objectType) {
    switch (objectType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 31:
    case 50:
    case 60:
        return true;
    default:
        return false;
    }
}

// Notation objects with a position, in list order.
std::vector<ObjectPtr> PlacedObjects(const std::vector<ISelectList::Entry>& entries) {
    std::vector<ObjectPtr> placed;
    for (const auto& entry : entries) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        // A tick of -1 means no position. Left in, such an object would come before one at tick 0
        // and be taken for the earliest.
        if (object && object->GetTick() != -1) placed.push_back(std::move(object));
    }
    return placed;
}

// The first of equal ticks wins.
ObjectPtr Earliest(const std::vector<ObjectPtr>& objects) {
    ObjectPtr earliest;
    for (const auto& object : objects) {
        if (!earliest || object->GetTick() < earliest->GetTick()) earliest = object;
    }
    return earliest;
}

}  // namespace

SelectListBase::SelectListBase(IContext* context, std::vector<Entry> entries)
    : m_context(context), m_entries(std::move(entries)) {}

std::shared_ptr<MusicObjectImpl> SelectListBase::GetEarliest() const {
    return Earliest(PlacedObjects(m_entries));
}

std::pair<std::shared_ptr<MusicObjectImpl>, std::shared_ptr<MusicObjectImpl>> SelectListBase::GetLatestAndEarliest()
    const {
    ObjectPtr latest;
    ObjectPtr earliest;
    for (const auto& object : PlacedObjects(m_entries)) {
        if (!earliest || object->GetTick() < earliest->GetTick()) earliest = object;
        // Ties go to the last entry here but to the first for the earliest. With ticks 0, 480, 480
        // the latest is the third object; with a single object both results are that object.
        if (!latest || object->GetTick() >= latest->GetTick()) latest = object;
    }
    return {latest, earliest};
}

std::shared_ptr<MusicObjectImpl> SelectListBase::GetEarliestOnStave() const {
    std::vector<ObjectPtr> onStave;
    for (const auto& entry : m_entries) {
        auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
        if (object && object->GetStave()) onStave.push_back(std::move(object));
    }
    return Earliest(onStave);
}

// The latest tick comes first in the pair, then the earliest. With no placed object both are 0,
// which can't be told from a real range at tick 0.
std::pair<int, int> SelectListBase::GetTickRange() const {
    auto [latest, earliest] = GetLatestAndEarliest();
    return {latest ? latest->GetTick() : 0, earliest ? earliest->GetTick() : 0};
}

SelectionValues SelectListBase::GetSelectionValues() const {
    SelectionValues values;
    for (const auto& entry : m_entries) {
        if (entry) entry->AddToSelectionSummary(values);
    }
    return values;
}

ISelectList::iterator SelectListBase::begin() {
    return m_entries.begin();
}

ISelectList::const_iterator SelectListBase::begin() const {
    return m_entries.begin();
}

ISelectList::iterator SelectListBase::end() {
    return m_entries.end();
}

ISelectList::const_iterator SelectListBase::end() const {
    return m_entries.end();
}

void SelectListBase::Append(const Entry& entry) {
    // Unlike Add in the derived lists, this checks neither null nor duplicates and sets no mark,
    // so loops over the entries have to test for null.
    m_entries.push_back(entry);
}

void SelectListBase::Reserve(std::size_t count) {
    m_entries.reserve(count);
}

void SelectListBase::Discard() {
    // Drops the entries without deselecting them, whereas Clear in a derived list may also change
    // marks.
    m_entries.clear();
}

void SelectListBase::DiscardIf(const std::function<bool(const Entry&)>& test) {
    std::erase_if(m_entries, test);
}

int SelectListBase::size() const {
    return static_cast<int>(m_entries.size());
}

bool SelectListBase::empty() const {
    return m_entries.empty();
}

void SelectListBase::SetDisplayUpdater(IDisplayUpdater* updater) {
    m_displayUpdater = updater;
}

void SelectListBase::EraseAll(const ISelectable& object) {
    // Objects are matched by address, not by id, so a different object with an equal id stays
    // listed.
    std::erase_if(m_entries, [&object](const Entry& entry) { return entry.get() == &object; });
}

bool SelectListBase::Contains(const ISelectable& object) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&object](const Entry& entry) { return entry.get() == &object; });
}

void SelectListBase::DeleteListed(bool deselect) {
    // Work on a copy: taking objects out of the song may reach back into this list.
    const std::vector<Entry> listed = m_entries;
    bool layoutChanged = false;
    for (const auto& entry : listed) {
        if (!entry) continue;
        // One such object is enough to need the whole page rebuilt, so once the flag is set the
        // remaining types are not looked up.
        layoutChanged = layoutChanged || AffectsPageLayout(entry->GetObjectType());
        if (deselect) entry->MarkDeselected();
        entry->RemoveFromSongList(2);
    }
    // Emptied before the updater is called, so a redraw that looks at this list finds none of the
    // deleted objects.
    m_entries.clear();
    if (!m_displayUpdater) return;
    if (layoutChanged) {
        m_displayUpdater->RebuildPage();
        return;
    }
    // The copy still holds a share of each object, so they can be wiped from the display even
    // though the song has let them go.
    for (const auto& entry : listed) {
        if (auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry)) {
            m_displayUpdater->ClearObjectFromDisplay(*object);
        }
    }
}

}  // namespace zt
