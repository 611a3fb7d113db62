/*
 * Holds a vector of strings that is sorted on construction and kept sorted by each insertion, so
 * that lookups can use binary search. Outside access is by const reference only, as a changed
 * element could break the order the searches rely on.
 */
#pragma once
// Texts kept in ascending order (byte-wise, letter case counts).

#include <algorithm>
#include <string>
#include <vector>

namespace owl {

class TSortedStringArray {
public:
    TSortedStringArray() = default;
    explicit TSortedStringArray(std::vector<std::string> texts) : m_texts(std::move(texts)) {
        std::sort(m_texts.begin(), m_texts.end());
    }

    // Inserts in order; returns the index.
    std::size_t Add(const std::string& text) {
        // An equal text goes in after those already there, and duplicates stay: adding "b" to a,
        // b, c returns 2.
        auto it = std::upper_bound(m_texts.begin(), m_texts.end(), text);
        return static_cast<std::size_t>(m_texts.insert(it, text) - m_texts.begin());
    }
    bool Contains(const std::string& text) const { return std::binary_search(m_texts.begin(), m_texts.end(), text); }
    // The index of the text, or -1.
    int Find(const std::string& text) const {
        // With duplicates this lands on the first of them.
        auto it = std::lower_bound(m_texts.begin(), m_texts.end(), text);
        return it != m_texts.end() && *it == text ? static_cast<int>(it - m_texts.begin()) : -1;
    }
    std::size_t Size() const { return m_texts.size(); }
    bool Empty() const { return m_texts.empty(); }
    const std::string& operator[](std::size_t i) const { return m_texts.at(i); }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};

}  // namespace owl
