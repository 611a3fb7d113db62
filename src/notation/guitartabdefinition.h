#pragma once
// One guitar chord diagram: its name, the title drawn in the guitar tab font, the six string
// marks, the nut row and the grid cells that are not the plain string. Read at start-up from
// the guitar tab definition file and looked up by name.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zt {

class GuitarTabDefinition {
public:
    // The plain string of a grid row; it leaves no cell.
    static constexpr char kPlainString = '\xB3';
    // The first character of the nut row.
    static constexpr char kNut = '\xD5';

    // A grid cell: column in bits 0 to 3 and row in bits 4 to 7 of position, then the character.
    struct Cell {
        std::uint8_t position;
        char character;
        bool operator==(const Cell&) const = default;
    };

    // Marks and nut keep their first six characters, padded with blanks.
    GuitarTabDefinition(std::string name, std::string glyphText, const std::string& marks, const std::string& nut);

    // Appends the cells of the next grid row: every character of its six strings but the plain
    // string, blanks included, at its column. Rows after the 16th are left out.
    void ParseGridRow(const std::string& row);

    // The packed form embedded in a song file's chord record: name, glyph text, marks and
    // nut each behind a length byte, the cells behind their count, then the row count. Names,
    // texts and cell lists longer than a length byte can count are cut.
    [[nodiscard]] std::vector<std::uint8_t> ToBytes() const;
    // Reads a packed form from the start of bytes; used, when given, receives the number of
    // bytes read. Empty when a length runs past the end of bytes. A marks or nut field whose
    // length byte is not 6 keeps its first six bytes at most, padded with blanks.
    [[nodiscard]] static std::optional<GuitarTabDefinition> FromBytes(std::span<const std::uint8_t> bytes,
                                                                      std::size_t* used = nullptr);

    [[nodiscard]] std::string GetName() const { return m_name; }
    [[nodiscard]] std::string GetGlyphText() const { return m_glyphText; }
    [[nodiscard]] std::string GetStringMarks() const { return {m_marks.begin(), m_marks.end()}; }
    [[nodiscard]] std::string GetNutRow() const { return {m_nut.begin(), m_nut.end()}; }
    [[nodiscard]] std::int32_t GetRowCount() const { return m_rowCount; }
    [[nodiscard]] const std::vector<Cell>& GetCells() const { return m_cells; }

private:
    std::int32_t m_rowCount = 0;
    std::string m_name;
    std::string m_glyphText;
    std::array<char, 6> m_marks{};
    std::array<char, 6> m_nut{};
    std::vector<Cell> m_cells;
};

using GuitarTabDefinitions = std::vector<std::shared_ptr<GuitarTabDefinition>>;

// The first definition whose name equals name exactly; empty when none does.
std::shared_ptr<GuitarTabDefinition> FindGuitarTabDefinition(const GuitarTabDefinitions& list, const std::string& name);
// Appends a copy of the definition unless one of the same name is listed; true when appended.
bool AddGuitarTabDefinition(GuitarTabDefinitions& list, const GuitarTabDefinition& definition);

}  // namespace zt
