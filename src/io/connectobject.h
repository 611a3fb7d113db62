#pragma once
// While a song file is read, each tie, slur, tuplet and beam waits here under its file id
// until the notes that name it arrive.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class MusicObjectImpl;

namespace zt::io {

struct CConnectObject {
    std::uint16_t fileId = 0;
    std::shared_ptr<MusicObjectImpl> object;
    bool secondEndAttached = false;
    bool firstEndAttached = false;
    // A beam's notes as the load appends them: how many, whether each lies after the one
    // before it (by tick, then tone), and where the last one lies.
    int notesAppended = 0;
    bool notesInOrder = true;
    int lastTick = 0;
    int lastTone = 0;
};

// The entries in the order they were read, found by file id without a search: a song holds
// thousands of connectors, and every note looks its own up.
class PendingLinks {
public:
    using Entries = std::vector<std::shared_ptr<CConnectObject>>;
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;

    [[nodiscard]] iterator begin() { return m_entries.begin(); }
    [[nodiscard]] iterator end() { return m_entries.end(); }
    [[nodiscard]] const_iterator begin() const { return m_entries.begin(); }
    [[nodiscard]] const_iterator end() const { return m_entries.end(); }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    void push_back(std::shared_ptr<CConnectObject> entry);
    void erase(iterator position);
    void clear();
    // The first entry of the file id, or end().
    [[nodiscard]] iterator Find(std::uint16_t fileId);

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // The position of each file id's first entry, kNone for none, indexed by the id: a file
    // numbers its connectors from 1 up, so the table is as long as their count.
    std::vector<std::size_t> m_firstOf;
    Entries m_entries;
};

std::shared_ptr<CConnectObject> MakeConnectObject(std::uint16_t fileId, std::shared_ptr<MusicObjectImpl> object);
// The first entry of the file id, or the end of the table.
PendingLinks::iterator FindConnectObject(PendingLinks& table, std::uint16_t fileId);

}  // namespace zt::io
