#pragma once
// Reading a long song's objects in order while the processor fetches the ones a few places on.
// A walk over tens of thousands of objects that lie far apart in memory (a track's notes among
// the other tracks' notes of the same bars, pieces made long after the notes they follow)
// otherwise waits for memory at each object; with the next ones asked for meanwhile, the waits
// overlap, and a long song costs per object what a short one does.

#include <cstddef>
#include <iterator>
#include <utility>

namespace zt {

// Asks for the first `bytes` of the object; a null object asks for nothing. Only a hint: the
// memory is not read, so an object about to go may be named as well.
inline void FetchObject(const void* object, std::size_t bytes) {
    constexpr std::size_t kLine = 64;
    const auto* at = static_cast<const char*>(object);
    // The test inside the loop's condition: with an early return before it, the compiler
    // drops the whole loop.
    for (std::size_t offset = 0; at && offset < bytes; offset += kLine) __builtin_prefetch(at + offset);
}

// The elements of a range in order; `address` names the object an element leads to (null for
// one not worth fetching), whose first `bytes` are asked for a few elements ahead. A range
// given as a temporary is kept for the loop.
template <typename Range, typename Address>
class FetchingAhead {
public:
    FetchingAhead(Range&& range, std::size_t bytes, Address address)
        : m_range(std::forward<Range>(range)), m_bytes(bytes), m_address(std::move(address)) {}

    using Inner = decltype(std::begin(std::declval<std::remove_reference_t<Range>&>()));

    class Iterator {
    public:
        Iterator(Inner at, Inner end, const FetchingAhead* owner) : m_at(at), m_ahead(at), m_end(end), m_owner(owner) {
            for (int step = 0; step < kAhead && m_ahead != m_end; ++step) Fetch();
        }
        decltype(auto) operator*() const { return *m_at; }
        Iterator& operator++() {
            ++m_at;
            if (m_ahead != m_end) Fetch();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        void Fetch() {
            FetchObject(m_owner->m_address(*m_ahead), m_owner->m_bytes);
            ++m_ahead;
        }
        Inner m_at;
        Inner m_ahead;
        Inner m_end;
        const FetchingAhead* m_owner;
    };

    Iterator begin() { return {std::begin(m_range), std::end(m_range), this}; }
    Iterator end() { return {std::end(m_range), std::end(m_range), this}; }

private:
    // Enough to cover the wait for memory with the work of the elements in between.
    static constexpr int kAhead = 6;
    Range m_range;
    std::size_t m_bytes;
    Address m_address;
};

template <typename Range, typename Address>
FetchingAhead(Range&&, std::size_t, Address) -> FetchingAhead<Range, Address>;

}  // namespace zt
