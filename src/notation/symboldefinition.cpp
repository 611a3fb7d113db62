/*
 * Packs a symbol definition into a byte record and back, and searches a list of definitions by
 * name. The record carries no tags, so ToBytes and FromBytes must visit the fields in the same
 * order and with the same widths; a change on one side alone shifts every later field. Writing
 * goes through small append helpers, reading through a cursor that checks each step against the
 * record's end.
 */
#include "notation/symboldefinition.h"

#include <stdexcept>
#include <utility>

#include "platform/kit/textcompare.h"

SymbolDefinition::SymbolDefinition(std::string name, std::string fontName, std::int32_t size, std::string text,
                                   std::int32_t xOffset, std::int32_t yOffset)
    : m_name(std::move(name)),
      m_fontName(std::move(fontName)),
      m_text(std::move(text)),
      m_size(size),
      m_xOffset(xOffset),
      m_yOffset(yOffset) {}

std::shared_ptr<SymbolDefinition> FindSymbolDefinition(const std::vector<std::shared_ptr<SymbolDefinition>>& list,
                                                       const std::string& name) {
    // Null entries are skipped, and of several definitions with the same name the one nearest the
    // front wins.
    for (const auto& definition : list) {
        if (definition && owl::EqualIgnoringCase(definition->GetName(), name)) return definition;
    }
    return nullptr;
}

namespace {

std::string Packable(const std::string& text) {
    // Counts bytes, not characters. A length of 128 would read back as -128 and be refused by
    // PackedSymbolReader::Text.
    return text.substr(0, SymbolDefinition::kMaxPackedText);
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Values from -128 to 127 read back unchanged: -3 is stored as 253, 0, 0, 0. The width must be at
// least 1, since width - 1 is unsigned and would wrap.
void PutNumber(std::vector<std::uint8_t>& out, std::int32_t value, std::size_t width) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.insert(out.end(), width - 1, 0);
}

// Reads the packed fields in order, refusing any that would run past the record.
class PackedSymbolReader {
public:
    explicit PackedSymbolReader(std::span<const std::uint8_t> record) : m_record(record) {}

    std::int32_t SignedByte() {
        Need(1);
        return static_cast<std::int8_t>(m_record[m_at++]);
    }
    // A signed byte, then width - 1 bytes that are not read.
    std::int32_t Number(std::size_t width) {
        Need(width);
        const std::int32_t value = static_cast<std::int8_t>(m_record[m_at]);
        m_at += width;
        return value;
    }
    std::string Text() {
        const std::int32_t length = SignedByte();
        if (length < 0) throw std::out_of_range("packed symbol definition has a negative length");
        Need(static_cast<std::size_t>(length));
        std::string text(reinterpret_cast<const char*>(m_record.data() + m_at), static_cast<std::size_t>(length));
        m_at += static_cast<std::size_t>(length);
        return text;
    }

private:
    void Need(std::size_t count) const {
        // m_at never passes the size, so the subtraction can't wrap, whereas m_at + count could
        // overflow.
        if (m_record.size() - m_at < count) throw std::out_of_range("packed symbol definition runs past its record");
    }

    std::span<const std::uint8_t> m_record;
    std::size_t m_at = 0;
};

}  // namespace

std::vector<std::uint8_t> SymbolDefinition::ToBytes() const {
    std::vector<std::uint8_t> out;
    PutText(out, Packable(m_name));
    PutText(out, Packable(m_fontName));
    PutNumber(out, m_size, 4);
    PutText(out, Packable(m_text));
    PutNumber(out, m_xOffset, 4);
    PutNumber(out, m_yOffset, 1);
    return out;
}

std::shared_ptr<SymbolDefinition> SymbolDefinition::FromBytes(std::span<const std::uint8_t> record) {
    // Each field goes into a local first, because the order in which function arguments are
    // evaluated is not fixed and the reader must move front to back. Bytes after the last field
    // are ignored.
    PackedSymbolReader reader(record);
    auto name = reader.Text();
    auto fontName = reader.Text();
    const std::int32_t size = reader.Number(4);
    auto text = reader.Text();
    const std::int32_t xOffset = reader.Number(4);
    const std::int32_t yOffset = reader.Number(1);
    return std::make_shared<SymbolDefinition>(std::move(name), std::move(fontName), size, std::move(text), xOffset,
                                              yOffset);
}
