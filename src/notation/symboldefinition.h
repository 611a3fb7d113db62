#pragma once
// What a symbol looks like: a named text drawn in a font of its own, with a size and an
// offset. Read at start-up from the symbol list and looked up by name.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class SymbolDefinition {
public:
    SymbolDefinition(std::string name, std::string fontName, std::int32_t size, std::string text, std::int32_t xOffset,
                     std::int32_t yOffset);

    [[nodiscard]] std::string GetName() const { return m_name; }
    [[nodiscard]] std::string GetFontName() const { return m_fontName; }
    [[nodiscard]] std::string GetText() const { return m_text; }
    // Font size; the height in page units is the stave spacing times size times 0.2351851851851852.
    [[nodiscard]] std::int32_t GetSize() const { return m_size; }
    // Page units added to the drawing position.
    [[nodiscard]] std::int32_t GetXOffset() const { return m_xOffset; }
    [[nodiscard]] std::int32_t GetYOffset() const { return m_yOffset; }

    // The packed form stored with each symbol in a song file: each of name, font name and
    // text as a length byte and its bytes (no terminator), the size and the x offset as their
    // low byte followed by three zero bytes, the y offset as one byte; N + F + T + 12 bytes.
    // Strings longer than 127 bytes are cut to 127, so that the form reads back.
    [[nodiscard]] std::vector<std::uint8_t> ToBytes() const;
    // Reads the packed form at the start of the record; lengths, size and offsets are signed
    // bytes. Throws std::out_of_range, reading nothing past the record, when a length is
    // negative or a field runs past its end.
    [[nodiscard]] static std::shared_ptr<SymbolDefinition> FromBytes(std::span<const std::uint8_t> record);
    // The longest string the packed form holds.
    static constexpr std::size_t kMaxPackedText = 127;

private:
    std::string m_name;
    std::string m_fontName;
    std::string m_text;
    std::int32_t m_size;
    std::int32_t m_xOffset;
    std::int32_t m_yOffset;
};

// The first definition whose name equals name ignoring letter case; empty when none does.
std::shared_ptr<SymbolDefinition> FindSymbolDefinition(const std::vector<std::shared_ptr<SymbolDefinition>>& list,
                                                       const std::string& name);
