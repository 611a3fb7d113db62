/*
 * Makes a column of eleven dynamic-mark buttons with pictures made from font glyphs and, on a
 * click, hands the note tool an ornament of the same glyph. The button id is the common key:
 * GlyphOf turns it into the glyph for both the picture and the ornament.
 */
#include "tools/dynamicpalette.h"

#include <cstdint>
#include <vector>

#include "core/icontext.h"
#include "notation/ornament.h"
#include "tools/ornamentpalettepictures.h"
#include "tools/paletteframe.h"

namespace {

struct DynamicButtonRow {
    int id;
    std::uint16_t up;
    std::uint16_t down;
};

// Top to bottom: ppp, pp, p, mp, m, mf, f, ff, fff, pf, fp.
constexpr DynamicButtonRow kDynamicRows[] = {{2902, 2039, 2040}, {2901, 2037, 2038}, {2900, 2035, 2036},
                                             {2903, 2041, 2042}, {2904, 2043, 2044}, {2905, 2045, 2046},
                                             {2906, 2047, 2048}, {2907, 2049, 2050}, {2908, 2051, 2052},
                                             {2909, 2031, 2032}, {2910, 2033, 2034}};

}  // namespace

DynamicPalette::DynamicPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : PrototypePalette(parent, "Dyn.", context, notifier, 1, static_cast<int>(std::size(kDynamicRows))) {
    std::vector<zt::pictures::GlyphPicture> pictures;
    // The glyph follows the id, not the row: the top button, 2902, gets 161 + 2 = 163, while 2900
    // in the third row gets 161.
    for (const DynamicButtonRow& button : kDynamicRows)
        pictures.push_back({button.up, button.down, GlyphOf(button.id)});
    zt::pictures::AddEvenGlyphPictures(pictures);
    int row = 0;
    for (const DynamicButtonRow& button : kDynamicRows) AddButton(button.id, 0, row++, button.up, button.down);
}

void DynamicPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleDynamicPalette();
    Palette::OnClose();
}

void DynamicPalette::Command(int id) {
    BeginCommand();
    // An id outside the range lights no button and replaces the previous prototype with null.
    if (id < kFirstId || id > kLastId) {
        HandOver(nullptr);
        return;
    }
    Light(id);
    HandOver(CreatePaletteOrnament(
        zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, GlyphOf(id)));
}
