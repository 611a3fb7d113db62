#include "notation/guitartabdefinition.h"

#include <algorithm>
#include <utility>

namespace zt {

namespace {

std::array<char, 6> SixCharacters(const std::string& text) {
    std::array<char, 6> field;
    field.fill(' ');
    std::copy_n(text.begin(), std::min<std::size_t>(text.size(), field.size()), field.begin());
    return field;
}

}  // namespace

GuitarTabDefinition::GuitarTabDefinition(std::string name, std::string glyphText, const std::string& marks,
                                         const std::string& nut)
    : m_name(std::move(name)), m_glyphText(std::move(glyphText)), m_marks(SixCharacters(marks)), m_nut(SixCharacters(nut)) {}

void GuitarTabDefinition::ParseGridRow(const std::string& row) {
    // One byte holds both: a grid is at most 16 rows of six strings.
    std::uint8_t column = 0;
    for (const char character : row) {
        if (character != kPlainString) {
            const auto position = static_cast<std::uint8_t>(column | (m_rowCount << 4));
            m_cells.push_back({position, character});
        }
        ++column;
    }
    ++m_rowCount;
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
