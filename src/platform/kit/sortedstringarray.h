#pragma once
// Texts kept in ascending order (byte-wise, letter case counts).

#include <algorithm>
#include <string>
#include <vector>

namespace owl {

class TSortedStringArray {
public:
    TSortedStringArray() = default;
    explicit TSortedStringArray(std::vector<std::string> texts) : texts_(std::move(texts)) {
        std::sort(texts_.begin(), texts_.end());
    }

    // Inserts in order; returns the index.
    std::size_t Add(const std::string& text) {
        auto it = std::upper_bound(texts_.begin(), texts_.end(), text);
        return static_cast<std::size_t>(texts_.insert(it, text) - texts_.begin());
    }
    bool Contains(const std::string& text) const { return std::binary_search(texts_.begin(), texts_.end(), text); }
    // The index of the text, or -1.
    int Find(const std::string& text) const {
        auto it = std::lower_bound(texts_.begin(), texts_.end(), text);
        return it != texts_.end() && *it == text ? static_cast<int>(it - texts_.begin()) : -1;
    }
    std::size_t Size() const { return texts_.size(); }
    bool Empty() const { return texts_.empty(); }
    const std::string& operator[](std::size_t i) const { return texts_.at(i); }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
};

}  // namespace owl
