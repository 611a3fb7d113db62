/*
 * Fills the list with the names of the context's symbol definitions and turns a chosen name into
 * both the current symbol and an object to place. Choosing works by name throughout, so no
 * definition is held here.
 */
#include "tools/symbolpalette.h"

#include "core/icontext.h"
#include "core/inotifier.h"
#include "notation/symbol.h"
#include "notation/symboldefinition.h"
#include "tools/paletteframe.h"

SymbolPalette::SymbolPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : DefinitionListPalette(parent, "Symbols", context, notifier, kListId, zt::SymbolDefinitionsChanged) {}

void SymbolPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleSymbolPalette();
    Palette::OnClose();
}

void SymbolPalette::FillSymbolList() {
    std::vector<std::string> names;
    if (const auto* definitions = m_context->GetSymbolDefinitions())
        for (const auto& definition : *definitions) names.push_back(definition->GetName());
    Fill(names);
}

// Without definitions the current symbol is left as it was, but a symbol of the chosen name is
// still created and handed over.
void SymbolPalette::Choose(const std::string& text) {
    BeginChoice();
    if (const auto* definitions = m_context->GetSymbolDefinitions())
        m_context->SetCurrentSymbol(FindSymbolDefinition(*definitions, text));
    HandOver(CreatePaletteSymbol(
        zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, text));
}
