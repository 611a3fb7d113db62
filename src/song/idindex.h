#pragma once
// A list's entries by their object ids, without a node for each: one array of slots, an id
// probed for from its hash, slot by slot. Many entries may share an id. Letting a long song's
// index go frees one array, where an index of nodes walks tens of thousands of them scattered
// over the heap. An erased entry leaves no marker behind: the entries after it in its run move
// back, so that taking out and putting in as many entries (a layout replaces every note of a
// song) never makes the array anew.

#include <cstddef>
#include <cstdint>
#include <vector>

template <class Value>
class IdIndex {
public:
    [[nodiscard]] std::size_t Size() const { return m_used; }
    // Room for count entries in all without a rebuild.
    void Reserve(std::size_t count) {
        if (SlotsFor(count) > m_slots.size()) Rebuild(SlotsFor(count));
    }
    void Insert(int id, Value value) {
        if (4 * (m_used + 1) > 3 * m_slots.size()) Rebuild(SlotsFor(m_used + 1));
        Place(id, value);
    }
    // visit(value) for each entry of the id.
    template <class Visit>
    void ForEachOf(int id, Visit visit) const {
        if (m_slots.empty()) return;
        for (std::size_t at = Home(id); m_slots[at].used; at = Next(at)) {
            if (m_slots[at].id == id) visit(m_slots[at].value);
        }
    }
    // Erases one entry of the id whose value meets the test; false when none does.
    template <class Test>
    bool EraseIf(int id, Test test) {
        if (m_slots.empty()) return false;
        for (std::size_t at = Home(id); m_slots[at].used; at = Next(at)) {
            if (m_slots[at].id == id && test(m_slots[at].value)) {
                Erase(at);
                return true;
            }
        }
        return false;
    }
    // The same whatever the id: a walk of every slot.
    template <class Test>
    bool EraseAnyIf(Test test) {
        for (std::size_t at = 0; at < m_slots.size(); ++at) {
            if (m_slots[at].used && test(m_slots[at].value)) {
                Erase(at);
                return true;
            }
        }
        return false;
    }

private:
    struct Slot {
        int id = 0;
        bool used = false;
        Value value{};
    };

    // Never more than three quarters of the slots in use, so that a probe soon meets an empty
    // one; a run of entries stays within a cache line or two.
    static std::size_t SlotsFor(std::size_t count) {
        std::size_t slots = 16;
        while (3 * slots < 4 * count) slots *= 2;
        return slots;
    }
    // Ids come in runs of neighbours, as a load gives them out. A run of 2^kRunBits ids shares
    // a block of as many neighbouring slots, so that filing a long song's objects one after the other
    // fills a block for each run, a few cache lines in one piece, rather than a slot far from
    // the last for each id: the table is mostly empty, and touched slot by slot it is read
    // in whole. The blocks are spread by a multiplicative hash of the run.
    static constexpr unsigned kRunBits = 4;
    std::size_t Home(int id) const {
        const auto value = static_cast<std::uint32_t>(id);
        const std::uint64_t mixed = static_cast<std::uint64_t>(value >> kRunBits) * 0x9E3779B97F4A7C15ull;
        const std::size_t block = static_cast<std::size_t>(mixed >> 32) << kRunBits;
        const std::size_t within = value & ((1u << kRunBits) - 1);
        return (block | within) & (m_slots.size() - 1);
    }
    std::size_t Next(std::size_t at) const { return (at + 1) & (m_slots.size() - 1); }
    // Empties the slot, then moves back into the hole each later entry of the run whose home
    // does not lie between the hole and it: every entry stays reachable from its home
    // without passing an empty slot.
    void Erase(std::size_t hole) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = Next(hole); m_slots[at].used; at = Next(at)) {
            const std::size_t home = Home(m_slots[at].id);
            if (((at - home) & mask) >= ((at - hole) & mask)) {
                m_slots[hole] = m_slots[at];
                hole = at;
            }
        }
        m_slots[hole] = Slot{};
        --m_used;
    }
    // Into a slot known to be there.
    void Place(int id, Value value) {
        std::size_t at = Home(id);
        while (m_slots[at].used) at = Next(at);
        m_slots[at] = {id, true, value};
        ++m_used;
    }
    void Rebuild(std::size_t slots) {
        std::vector<Slot> old(slots);
        old.swap(m_slots);
        m_used = 0;
        for (const auto& slot : old)
            if (slot.used) Place(slot.id, slot.value);
    }

    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};
