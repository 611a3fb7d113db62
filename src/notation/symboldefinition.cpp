#include "notation/symboldefinition.h"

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
    for (const auto& definition : list) {
        if (definition && owl::EqualIgnoringCase(definition->GetName(), name)) return definition;
    }
    return nullptr;
}
