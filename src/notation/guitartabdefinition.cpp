#include "notation/guitartabdefinition.h"

#include <algorithm>
#include <utility>

namespace zt {

namespace {

// A grid's size: the strings of a row, and its rows.
constexpr std::size_t kStrings = 6;
constexpr std::int32_t kMaxRows = 16;

std::array<char, 6> SixCharacters(const std::string& text) {
    std::array<char, 6> field;
    field.fill(' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), field.size()), field.begin());
    return field;
}

// Reads the fields of a packed form in order, refusing any length that runs past the end.
class PackedTabReader {
public:
    explicit PackedTabReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<std::uint8_t> Byte() {
        if (m_at >= m_bytes.size()) return std::nullopt;
        return m_bytes[m_at++];
    }
    // A length byte and that many bytes.
    std::optional<std::string> Counted() {
        const auto length = Byte();
        if (!length || *length > m_bytes.size() - m_at) return std::nullopt;
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), *length);
        m_at += *length;
        return text;
    }
    std::size_t Used() const { return m_at; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

void AppendCounted(std::vector<std::uint8_t>& bytes, const std::string& text) {
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

GuitarTabDefinition::GuitarTabDefinition(std::string name, std::string glyphText, const std::string& marks,
                                         const std::string& nut)
    : m_name(std::move(name)),
      m_glyphText(std::move(glyphText)),
      m_marks(SixCharacters(marks)),
      m_nut(SixCharacters(nut)) {}

void GuitarTabDefinition::ParseGridRow(const std::string& row) {
    // One byte holds a cell's row and column, and a signed one the row count: further rows
    // would draw the first rows' cells again, and further columns lie off the diagram.
    if (m_rowCount >= kMaxRows) return;
    const std::size_t strings = std::min(row.size(), kStrings);
    for (std::size_t column = 0; column < strings; ++column) {
        if (row[column] == kPlainString) continue;
        const auto position = static_cast<std::uint8_t>(column | (static_cast<std::size_t>(m_rowCount) << 4));
        m_cells.push_back({position, row[column]});
    }
    ++m_rowCount;
}

std::vector<std::uint8_t> GuitarTabDefinition::ToBytes() const {
    std::vector<std::uint8_t> bytes;
    AppendCounted(bytes, m_name);
    AppendCounted(bytes, m_glyphText);
    AppendCounted(bytes, GetStringMarks());
    AppendCounted(bytes, GetNutRow());
    const std::size_t count = std::min<std::size_t>(m_cells.size(), 255);
    bytes.push_back(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(m_cells[i].position);
        bytes.push_back(static_cast<std::uint8_t>(m_cells[i].character));
    }
    bytes.push_back(static_cast<std::uint8_t>(m_rowCount));
    return bytes;
}

std::optional<GuitarTabDefinition> GuitarTabDefinition::FromBytes(std::span<const std::uint8_t> bytes,
                                                                  std::size_t* used) {
    PackedTabReader reader(bytes);
    auto name = reader.Counted();
    auto glyph = name ? reader.Counted() : std::nullopt;
    const auto marks = glyph ? reader.Counted() : std::nullopt;
    const auto nut = marks ? reader.Counted() : std::nullopt;
    const auto count = nut ? reader.Byte() : std::nullopt;
    if (!count) return std::nullopt;
    GuitarTabDefinition definition(std::move(*name), std::move(*glyph), *marks, *nut);
    for (int i = 0; i < *count; ++i) {
        const auto position = reader.Byte();
        const auto character = reader.Byte();
        if (!character) return std::nullopt;
        definition.m_cells.push_back({*position, static_cast<char>(*character)});
    }
    const auto rows = reader.Byte();
    if (!rows) return std::nullopt;
    // Stored as a signed byte; a negative count draws no rows.
    definition.m_rowCount = std::max(0, static_cast<int>(static_cast<std::int8_t>(*rows)));
    if (used) *used = reader.Used();
    return definition;
}

std::shared_ptr<GuitarTabDefinition> FindGuitarTabDefinition(const GuitarTabDefinitions& list,
                                                             const std::string& name) {
    for (const auto& definition : list) {
        if (definition && definition->GetName() == name) return definition;
    }
    return nullptr;
}

bool AddGuitarTabDefinition(GuitarTabDefinitions& list, const GuitarTabDefinition& definition) {
    if (FindGuitarTabDefinition(list, definition.GetName())) return false;
    list.push_back(std::make_shared<GuitarTabDefinition>(definition));
    return true;
}

}  // namespace zt
