#pragma once
// What a symbol looks like: a named text drawn in a font of its own, with a size and an
// offset. Read at start-up from the symbol list and looked up by name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SymbolDefinition {
public:
    SymbolDefinition(std::string name, std::string fontName, std::int32_t size, std::string text,
                     std::int32_t xOffset, std::int32_t yOffset);

    [[nodiscard]] std::string GetName() const { return m_name; }
    [[nodiscard]] std::string GetFontName() const { return m_fontName; }
    [[nodiscard]] std::string GetText() const { return m_text; }
    // Font size; the height in page units is the stave spacing times size times 0.2351851851851852.
    [[nodiscard]] std::int32_t GetSize() const { return m_size; }
    // Page units added to the drawing position.
    [[nodiscard]] std::int32_t GetXOffset() const { return m_xOffset; }
    [[nodiscard]] std::int32_t GetYOffset() const { return m_yOffset; }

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
