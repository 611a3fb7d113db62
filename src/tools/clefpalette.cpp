/*
 * Builds a one-column palette of four clef buttons from a table and, on a click, creates a clef of
 * the chosen type and hands it to the note tool.
 */
#include "tools/clefpalette.h"

#include "notation/clef.h"
#include "tools/keysigpalettepictures.h"
#include "tools/paletteframe.h"

namespace {

struct ClefButtonRow {
    int id;
    std::uint16_t up;
    std::uint16_t down;
    int clefType;
};

// One column, top to bottom.
constexpr ClefButtonRow kClefButtonRows[] = {
    {2400, 2267, 2268, 0}, {2401, 2015, 2016, 1}, {2402, 2012, 2013, 2}, {2403, 2255, 2256, 3}};

}  // namespace

ClefPalette::ClefPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : ButtonPalette(parent, "Clefs", context, notifier, 1, 4) {
    zt::pictures::AddClefPalettePictures();
    double row = 0;
    for (const ClefButtonRow& entry : kClefButtonRows)
        AddButton({{entry.id, 0, row++, entry.up, entry.down, 0, {}}, entry.clefType});
}

void ClefPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->ToggleClefPalette();
    Palette::OnClose();
}

void ClefPalette::Command(int id) {
    BeginClick();
    const ClefButtonRecord* record = Find(id);
    // BeginClick has already run, so an unknown id still selects the note tool and releases the
    // buttons, while the last clef type and prototype stay as they were.
    if (!record) return;
    record->button->SetPressed();
    m_clefType = record->clefType;
    m_prototype = CreateClef(
        zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, {}, 0, m_clefType);
    HandToTool(m_prototype);
}
