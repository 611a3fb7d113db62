#pragma once
// Bounds-checked little-endian reading of a byte buffer and writing into a growing one. A read
// that would run past the end throws TruncatedInput, so no reader ever looks beyond its input.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/textcodec.h"

namespace zt::io {

class TruncatedInput : public std::runtime_error {
public:
    TruncatedInput() : std::runtime_error("unexpected end of input") {}
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    [[nodiscard]] std::size_t Position() const { return m_position; }
    [[nodiscard]] std::size_t Remaining() const { return m_bytes.size() - m_position; }
    [[nodiscard]] bool AtEnd() const { return m_position == m_bytes.size(); }
    // What is left to read, not taken.
    [[nodiscard]] std::span<const std::uint8_t> Rest() const { return m_bytes.subspan(m_position); }

    std::uint8_t U8() { return Take(1)[0]; }
    std::uint16_t U16() {
        auto b = Take(2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        auto b = Take(4);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t S32() { return static_cast<std::int32_t>(U32()); }
    // The next count bytes, as a view into the buffer.
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (count > Remaining()) throw TruncatedInput();
        auto slice = m_bytes.subspan(m_position, count);
        m_position += count;
        return slice;
    }
    // A NUL-padded text field of the given width; a field without a NUL is taken whole.
    std::string Text(std::size_t width) { return TextOf(Take(width)); }

    static std::string TextOf(std::span<const std::uint8_t> field) {
        std::size_t length = 0;
        while (length < field.size() && field[length] != 0) ++length;
        return {reinterpret_cast<const char*>(field.data()), length};
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// A record read whole: fields at fixed offsets, zero where the record is shorter than asked.
// origin is the offset of the first byte held, so that offsets can count from a code that was
// read before the body.
class RecordBody {
public:
    explicit RecordBody(std::span<const std::uint8_t> bytes, std::size_t origin = 0)
        : m_bytes(bytes), m_origin(origin) {}

    [[nodiscard]] std::size_t Size() const { return m_bytes.size(); }
    [[nodiscard]] std::uint8_t U8(std::size_t offset) const {
        if (offset < m_origin || offset - m_origin >= m_bytes.size()) return 0;
        return m_bytes[offset - m_origin];
    }
    [[nodiscard, gnu::always_inline]] std::uint16_t U16(std::size_t offset) const {
        // A word wholly inside in one test, inline: a load reads tens of thousands of records.
        if (offset >= m_origin && offset - m_origin + 1 < m_bytes.size()) {
            const std::uint8_t* at = m_bytes.data() + (offset - m_origin);
            return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
        }
        return static_cast<std::uint16_t>(U8(offset) | (U8(offset + 1) << 8));
    }
    [[nodiscard]] std::int16_t S16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    [[nodiscard]] std::int32_t S32(std::size_t offset) const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(U16(offset)) |
                                         (static_cast<std::uint32_t>(U16(offset + 2)) << 16));
    }
    // A text field inside the body, cut at the body's end and at its first NUL.
    [[nodiscard]] std::string Text(std::size_t offset, std::size_t width) const {
        if (offset < m_origin || offset - m_origin >= m_bytes.size()) return {};
        std::size_t start = offset - m_origin;
        return ByteReader::TextOf(m_bytes.subspan(start, std::min(width, m_bytes.size() - start)));
    }

    // The bytes from the offset on, as many as fit in to, zeros where the body ends before.
    template <std::size_t Count>
    void CopyTo(std::array<std::uint8_t, Count>& to, std::size_t offset) const {
        // A whole record is one copy of a size known here.
        if (offset >= m_origin && offset - m_origin <= m_bytes.size() && m_bytes.size() - (offset - m_origin) >= Count) {
            std::memcpy(to.data(), m_bytes.data() + (offset - m_origin), Count);
            return;
        }
        std::fill(to.begin(), to.end(), 0);
        const std::size_t skip = m_origin > offset ? m_origin - offset : 0;
        if (skip >= to.size()) return;
        const auto from = From(offset + skip);
        std::copy_n(from.begin(), std::min(from.size(), to.size() - skip), to.begin() + static_cast<std::ptrdiff_t>(skip));
    }

    // The bytes from the offset to the body's end; empty past it.
    [[nodiscard]] std::span<const std::uint8_t> From(std::size_t offset) const {
        if (offset < m_origin || offset - m_origin >= m_bytes.size()) return {};
        return m_bytes.subspan(offset - m_origin);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_origin;
};

class ByteWriter {
public:
    // Room for a fixed record at once: most writers hold one record.
    ByteWriter() { m_bytes.resize(64); }

    void U8(std::uint8_t value) { *Extend(1) = value; }
    // Inline, with the growth kept apart: a save writes hundreds of thousands of words.
    [[gnu::always_inline]] void U16(std::uint16_t value) {
        std::uint8_t* at = Extend(2);
        at[0] = static_cast<std::uint8_t>(value & 0xFF);
        at[1] = static_cast<std::uint8_t>(value >> 8);
    }
    void S16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
    void U32(std::uint32_t value) {
        std::uint8_t* at = Extend(4);
        for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void S32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    // At most width - 1 characters of the text, then zeros to the width.
    void Text(const std::string& text, std::size_t width) {
        const std::size_t length = owl::TextCutLength(text, width - 1);
        std::uint8_t* at = Extend(width);
        std::copy_n(text.begin(), length, at);
        std::fill(at + length, at + width, 0);
    }
    // Past what is written the storage holds zeros already.
    void Zeros(std::size_t count) { Extend(count); }
    // Room for count bytes, zeros until stored: a record of known size takes its room once and
    // stores its fields without a check for each.
    [[nodiscard]] std::uint8_t* Claim(std::size_t count) { return Extend(count); }
    void Append(std::span<const std::uint8_t> bytes) { std::copy(bytes.begin(), bytes.end(), Extend(bytes.size())); }
    void Append(const ByteWriter& other) { Append(other.View()); }
    // Overwrites a word already written (a length filled in afterwards).
    void PatchU16(std::size_t offset, std::uint16_t value) {
        if (offset + 2 > m_size) throw std::out_of_range("ByteWriter::PatchU16");
        m_bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
        m_bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }

    [[nodiscard]] std::size_t Size() const { return m_size; }
    [[nodiscard]] std::span<const std::uint8_t> View() const { return {m_bytes.data(), m_size}; }
    // A copy of the bytes written.
    [[nodiscard]] std::vector<std::uint8_t> Bytes() const { return {m_bytes.begin(), m_bytes.begin() + Offset()}; }
    // The bytes written, handed over without a copy; the writer is empty afterwards.
    [[nodiscard]] std::vector<std::uint8_t> TakeBytes() {
        m_bytes.resize(m_size);
        m_size = 0;
        return std::exchange(m_bytes, {});
    }
    void Reserve(std::size_t size) {
        if (size > m_bytes.size()) m_bytes.resize(size);
    }

private:
    // The storage is sized to its capacity, zeros past what is written (nothing is stored
    // there but through Extend): a field is stored with one bounds check instead of a vector's
    // growth check per byte, and padding costs no stores.
    [[gnu::always_inline]] std::uint8_t* Extend(std::size_t count) {
        if (m_bytes.size() - m_size < count) Grow(count);
        std::uint8_t* at = m_bytes.data() + m_size;
        m_size += count;
        return at;
    }
    [[gnu::noinline]] void Grow(std::size_t count) { m_bytes.resize(std::max(2 * m_bytes.size(), m_size + count)); }
    [[nodiscard]] std::ptrdiff_t Offset() const { return static_cast<std::ptrdiff_t>(m_size); }

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_size = 0;
};

// Stores the words of a record, little-endian: a record gathered whole as words has every
// value read before any byte is stored, where a store of single bytes would have the compiler
// read the values after it again (a byte may alias anything). A save stores hundreds of
// thousands of them.
template <std::size_t Count>
void StoreWords(ByteWriter& out, const std::array<std::uint16_t, Count>& words) {
    std::uint8_t* at = out.Claim(2 * Count);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, words.data(), 2 * Count);
    } else {
        for (std::size_t i = 0; i < Count; ++i) {
            at[2 * i] = static_cast<std::uint8_t>(words[i] & 0xFF);
            at[2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        }
    }
}

}  // namespace zt::io
