#pragma once
// A font description shared by an object, its undo snapshots and the dialogs' working
// copies: copies of a SharedFont point to one block, which goes when the last handle does.
// Also the song file's form of a font: 45 little-endian 16-bit words, 90 bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/wintypes.h"

// The block all copies of a SharedFont point to. Fonts are only touched on the user-interface
// thread, so the count needs no atomics of its own.
struct FontBlock {
    LOGFONTA font{};
};

class SharedFont {
public:
    // The size of the stored form.
    static constexpr std::size_t kStoredSize = 90;

    // No block.
    SharedFont() = default;
    // A new block holding a copy of the description.
    explicit SharedFont(const LOGFONTA& font);
    SharedFont(const SharedFont& other) = default;
    SharedFont& operator=(const SharedFont& other) = default;
    virtual ~SharedFont() = default;

    [[nodiscard]] bool HasBlock() const { return m_block != nullptr; }
    // The description; all zero without a block.
    [[nodiscard]] LOGFONTA GetLogFont() const { return m_block ? m_block->font : LOGFONTA{}; }
    // The number of handles on the block; 0 without one.
    [[nodiscard]] long GetCount() const { return m_block.use_count(); }
    [[nodiscard]] bool SharesBlockWith(const SharedFont& other) const { return m_block == other.m_block; }

    // A new block from the 90 bytes at the position, which moves past them. Throws
    // std::out_of_range, reading nothing, when fewer than 90 bytes remain.
    [[nodiscard]] static SharedFont ReadLogFont(std::span<const std::uint8_t> bytes, std::size_t& position);
    // Writes the description's 90 bytes at the position and answers the position after them.
    // Throws std::out_of_range, writing nothing, when they do not fit.
    std::size_t WriteLogFont(std::span<std::uint8_t> bytes, std::size_t position) const;

private:
    std::shared_ptr<FontBlock> m_block;
};

// The five numbers and eight bytes equal, and the face names equal ignoring letter case.
[[nodiscard]] bool SameLogFont(const LOGFONTA& a, const LOGFONTA& b);
