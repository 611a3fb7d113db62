/*
 * Lists the context's chord definitions by name and turns a chosen name into a number recorded in
 * the context and a new chord diagram for the note tool. Filling and choosing both read the
 * definitions afresh, so no copy of them is kept here.
 */
#include "tools/guitartabpalette.h"

#include "core/icontext.h"
#include "core/inotifier.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "tools/paletteframe.h"

namespace {

// The context's chosen chord: one more than the definition's place in the list, 0 for none.
int ChordNumber(const zt::GuitarTabDefinitionList& definitions, const std::string& name) {
    // The number follows the order of the definitions, not of the sorted names on show: the third
    // definition gives 3, an unknown name 0.
    const auto found = zt::FindGuitarTabDefinition(definitions, name);
    if (!found) return 0;
    for (std::size_t i = 0; i < definitions.size(); ++i)
        if (definitions[i] == found) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace

GuitarTabPalette::GuitarTabPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : DefinitionListPalette(parent, "Guitar Chords", context, notifier, kListId, zt::GuitarTabDefinitionsChanged) {}

void GuitarTabPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleGuitarTabPalette();
    Palette::OnClose();
}

void GuitarTabPalette::FillChordList() {
    std::vector<std::string> names;
    for (const auto& definition : m_context->GetGuitarTabDefinitions()) names.push_back(definition->GetName());
    Fill(names);
}

void GuitarTabPalette::Choose(const std::string& text) {
    BeginChoice();
    m_context->SetGuitarTabIndex(ChordNumber(m_context->GetGuitarTabDefinitions(), text));
    HandOver(CreatePaletteGuitarTab(
        zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, text));
}
