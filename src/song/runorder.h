#pragma once
// The entries of one long run of equal keys in their list order, with each entry's place in
// the run found without a walk of it: the run in blocks of a hundred entries or so, and
// the block each entry is in. Auto Layout files thousands of beams and ties under one key, and
// an undo record asks the place of each one it changes or takes out: a walk of the run (or a
// vector of it, moved along at each erase) made those records quadratic.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

template <class Item, class Hash = std::hash<Item>>
class RunOrder {
public:
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }

    void PushBack(Item item) {
        if (m_blocks.empty() || m_blocks.back()->items.size() >= kBlockSize) AddBlock(m_blocks.size());
        Block& block = *m_blocks.back();
        block.items.push_back(item);
        m_blockOf[item] = &block;
        ++m_size;
        Changed(block.index);
    }
    void PushFront(Item item) {
        if (m_blocks.empty()) AddBlock(0);
        InsertInBlock(*m_blocks.front(), 0, item);
    }
    // Right after `before`, which must be in the run.
    void InsertAfter(const Item& before, Item item) {
        Block& block = *m_blockOf.at(before);
        InsertInBlock(block, PlaceInBlock(block, before) + 1, item);
    }
    // False when the item is not in the run.
    bool Erase(const Item& item) {
        const auto found = m_blockOf.find(item);
        if (found == m_blockOf.end()) return false;
        Block& block = *found->second;
        m_blockOf.erase(found);
        block.items.erase(block.items.begin() + static_cast<std::ptrdiff_t>(PlaceInBlock(block, item)));
        --m_size;
        Changed(block.index);
        if (block.items.empty()) RemoveBlock(block.index);
        return true;
    }
    // The item's place, 0 the first; size() when it is not in the run.
    [[nodiscard]] std::size_t RankOf(const Item& item) const {
        // Undo takes a run apart and puts it back from one end or the other.
        if (m_size == 0) return 0;
        if (m_blocks.front()->items.front() == item) return 0;
        if (Back() == item) return m_size - 1;
        const auto found = m_blockOf.find(item);
        if (found == m_blockOf.end()) return m_size;
        const Block& block = *found->second;
        return StartOf(block.index) + PlaceInBlock(block, item);
    }
    // The item at the place, which must be below size().
    [[nodiscard]] const Item& At(std::size_t rank) const {
        if (rank >= m_size) return Back();
        // The last block starting at or before the rank.
        std::size_t low = 0;
        std::size_t high = m_blocks.size() - 1;
        while (low < high) {
            const std::size_t middle = (low + high + 1) / 2;
            if (StartOf(middle) <= rank) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        return m_blocks[low]->items[rank - StartOf(low)];
    }
    [[nodiscard]] const Item& Back() const { return m_blocks.back()->items.back(); }

private:
    // Small enough that a block's own walk and move cost little, large enough that the sum of
    // the blocks before one is a short walk for the longest runs (tens of thousands).
    static constexpr std::size_t kBlockSize = 64;

    struct Block {
        std::vector<Item> items;
        std::size_t index = 0;
        // The place of its first item; kept for the blocks before m_startsKnown.
        std::size_t start = 0;
    };

    // Looked for from both ends at once, as a run is mostly taken apart from one end.
    static std::size_t PlaceInBlock(const Block& block, const Item& item) {
        const std::size_t size = block.items.size();
        for (std::size_t front = 0; front < size; ++front) {
            const std::size_t back = size - 1 - front;
            if (back < front) break;
            if (block.items[front] == item) return front;
            if (block.items[back] == item) return back;
        }
        return size;
    }
    // Counted on from the last block whose start is known: an edit near the end of the run,
    // where most come, leaves the starts before it standing.
    std::size_t StartOf(std::size_t index) const {
        for (; m_startsKnown <= index; ++m_startsKnown) {
            const Block* before = m_startsKnown > 0 ? m_blocks[m_startsKnown - 1].get() : nullptr;
            m_blocks[m_startsKnown]->start = before ? before->start + before->items.size() : 0;
        }
        return m_blocks[index]->start;
    }
    void Changed(std::size_t index) { m_startsKnown = std::min(m_startsKnown, index + 1); }
    void InsertInBlock(Block& block, std::size_t place, Item item) {
        block.items.insert(block.items.begin() + static_cast<std::ptrdiff_t>(place), item);
        m_blockOf[item] = &block;
        ++m_size;
        Changed(block.index);
        if (block.items.size() > 2 * kBlockSize) Split(block);
    }
    // The second half into a block of its own after it.
    void Split(Block& block) {
        Block& next = AddBlock(block.index + 1);
        const auto half = block.items.begin() + static_cast<std::ptrdiff_t>(block.items.size() / 2);
        next.items.assign(half, block.items.end());
        block.items.erase(half, block.items.end());
        for (const Item& moved : next.items) m_blockOf[moved] = &next;
    }
    Block& AddBlock(std::size_t index) {
        const auto at = m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(index), std::make_unique<Block>());
        Renumber(index);
        return **at;
    }
    void RemoveBlock(std::size_t index) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(index));
        Renumber(index);
    }
    void Renumber(std::size_t from) {
        for (std::size_t at = from; at < m_blocks.size(); ++at) m_blocks[at]->index = at;
        m_startsKnown = std::min(m_startsKnown, from);
    }

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::unordered_map<Item, Block*, Hash> m_blockOf;
    std::size_t m_size = 0;
    mutable std::size_t m_startsKnown = 0;
};
