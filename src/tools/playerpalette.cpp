/*
 * Builds a two by two grid of mark buttons from a constant table and turns a click into a new
 * marker for the tool. The picture numbers and the marker kind travel together in each button's
 * record, so Command needs only the id to find both the button to light and the kind to create.
 */
#include "tools/playerpalette.h"

#include "notation/marker.h"
#include "tools/midieventpalettepictures.h"
#include "tools/paletteframe.h"

namespace {

struct MarkButtonRow {
    int id;
    int column;
    int row;
    std::uint16_t up;
    std::uint16_t down;
    unsigned markerKind;
};

// Play From, Play To; Record From, Record To.
constexpr MarkButtonRow kMarkButtonRows[] = {{2700, 0, 0, 2183, 2184, 36},
                                             {2701, 1, 0, 2181, 2182, 37},
                                             {2702, 0, 1, 2193, 2194, 34},
                                             {2703, 1, 1, 2191, 2192, 35}};

}  // namespace

PlayerPalette::PlayerPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : ButtonPalette(parent, "Play Marks", context, notifier, 2, 2) {
    zt::pictures::AddPlayerPalettePictures();
    for (const MarkButtonRow& row : kMarkButtonRows)
        AddButton({{row.id, row.column, static_cast<double>(row.row), row.up, row.down, 0, {}}, row.markerKind});
}

void PlayerPalette::OnClose() {
    // The toggle lets the frame hide the palette and remember that; without a frame only the base
    // class handles the close.
    if (IPaletteFrame* frame = GetFrame()) frame->CmTogglePlayerPalette();
    Palette::OnClose();
}

void PlayerPalette::Command(int id) {
    // Emptied first, so an id that Find does not know hands over an empty pointer and not the
    // previous mark.
    m_prototype.reset();
    BeginClick();
    if (const PlayerButtonRecord* record = Find(id)) {
        record->button->SetPressed();
        m_prototype =
            CreateMarker(zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()}, 0,
                         record->markerKind);
    }
    HandToTool(m_prototype);
}
