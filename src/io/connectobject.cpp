#include "io/connectobject.h"

namespace zt::io {

std::shared_ptr<CConnectObject> MakeConnectObject(std::uint32_t fileId, std::shared_ptr<MusicObjectImpl> object) {
    auto entry = std::make_shared<CConnectObject>();
    entry->fileId = fileId;
    entry->object = std::move(object);
    return entry;
}

void PendingLinks::push_back(std::shared_ptr<CConnectObject> entry) {
    m_firstOf.try_emplace(entry->fileId, m_entries.size());
    m_entries.push_back(std::move(entry));
}

void PendingLinks::erase(iterator position) {
    const auto erased = static_cast<std::size_t>(position - begin());
    const std::uint32_t fileId = (*position)->fileId;
    m_entries.erase(position);
    for (auto& [id, index] : m_firstOf)
        if (index > erased) --index;
    const auto first = m_firstOf.find(fileId);
    if (first == m_firstOf.end() || first->second != erased) return;
    // The erased entry was its id's first: the next one of the id, if any, takes its place.
    for (std::size_t i = erased; i < m_entries.size(); ++i) {
        if (m_entries[i]->fileId == fileId) {
            first->second = i;
            return;
        }
    }
    m_firstOf.erase(first);
}

void PendingLinks::clear() {
    m_entries.clear();
    m_firstOf.clear();
}

PendingLinks::iterator PendingLinks::Find(std::uint32_t fileId) {
    const auto found = m_firstOf.find(fileId);
    return found == m_firstOf.end() ? end() : begin() + static_cast<std::ptrdiff_t>(found->second);
}

PendingLinks::iterator FindConnectObject(PendingLinks& table, std::uint32_t fileId) {
    return table.Find(fileId);
}

}  // namespace zt::io
