/*
 * Keeps entries in reading order beside a table that gives, for each file id, the lowest index
 * holding it. Adding and erasing must keep the two in step, since Find trusts the table without
 * checking the entry.
 */
#include "io/connectobject.h"

#include <algorithm>

namespace zt::io {

std::shared_ptr<CConnectObject> MakeConnectObject(std::uint16_t fileId, std::shared_ptr<MusicObjectImpl> object) {
    auto entry = std::make_shared<CConnectObject>();
    entry->fileId = fileId;
    entry->object = std::move(object);
    return entry;
}

void PendingLinks::push_back(std::shared_ptr<CConnectObject> entry) {
    const std::uint16_t fileId = entry->fileId;
    // Growing at least twofold keeps rising ids from resizing each time: id 5 on an empty table
    // makes 6 slots, then id 6 makes 12.
    if (fileId >= m_firstOf.size())
        m_firstOf.resize(std::max<std::size_t>(fileId + std::size_t{1}, 2 * m_firstOf.size()), kNone);
    // A repeated id keeps its earlier index, so Find goes on returning the first entry.
    if (m_firstOf[fileId] == kNone) m_firstOf[fileId] = m_entries.size();
    m_entries.push_back(std::move(entry));
}

void PendingLinks::erase(iterator position) {
    // The index and id are taken first, as the erase invalidates position, which must not be
    // end().
    const auto erased = static_cast<std::size_t>(position - begin());
    const std::uint16_t fileId = (*position)->fileId;
    m_entries.erase(position);
    for (auto& index : m_firstOf)
        if (index != kNone && index > erased) --index;
    // With ids 3, 4, 3, erasing index 0 moves id 4 to 0, and the search below finds id 3 at 1.
    if (m_firstOf[fileId] != erased) return;
    // The erased entry was its id's first: the next one of the id, if any, takes its place.
    m_firstOf[fileId] = kNone;
    for (std::size_t i = erased; i < m_entries.size(); ++i) {
        if (m_entries[i]->fileId == fileId) {
            m_firstOf[fileId] = i;
            return;
        }
    }
}

void PendingLinks::clear() {
    m_entries.clear();
    m_firstOf.clear();
}

PendingLinks::iterator PendingLinks::Find(std::uint16_t fileId) {
    if (fileId >= m_firstOf.size() || m_firstOf[fileId] == kNone) return end();
    return begin() + static_cast<std::ptrdiff_t>(m_firstOf[fileId]);
}

PendingLinks::iterator FindConnectObject(PendingLinks& table, std::uint16_t fileId) {
    return table.Find(fileId);
}

}  // namespace zt::io
