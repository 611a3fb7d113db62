#include "tools/playerpalette.h"

#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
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
constexpr MarkButtonRow kMarkButtonRows[] = {
    {2700, 0, 0, 2183, 2184, 36}, {2701, 1, 0, 2181, 2182, 37}, {2702, 0, 1, 2193, 2194, 34}, {2703, 1, 1, 2191, 2192, 35}};

}  // namespace

PlayerPalette::PlayerPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : Palette(parent, "Play Marks", context, notifier) {
    const owl::TSize size = GridSize(2, 2);
    Attr.W = size.cx;
    Attr.H = size.cy;
    zt::pictures::AddPlayerPalettePictures();
    for (const MarkButtonRow& row : kMarkButtonRows) {
        Record record;
        static_cast<PaletteButtonRecord&>(record) = {row.id, row.column, static_cast<double>(row.row), row.up,
                                                     row.down, 0, {}};
        record.markerKind = row.markerKind;
        record.MakeButton(this);
        m_records.push_back(std::move(record));
    }
}

zt::QRBBitButton* PlayerPalette::GetButton(int id) const {
    const Record* record = FindButtonRecord(m_records, id);
    return record ? record->button.get() : nullptr;
}

void PlayerPalette::ResetButtons() { ReleaseButtons(m_records); }

void PlayerPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmTogglePlayerPalette();
    Palette::OnClose();
}

bool PlayerPalette::EvCommand(int id, int) {
    Command(id);
    return true;
}

void PlayerPalette::Command(int id) {
    m_prototype.reset();
    m_context->SetMusicTool(kNoteToolType);
    MakeCurrent(true);
    ResetButtons();
    if (const Record* record = FindButtonRecord(m_records, id)) {
        record->button->SetPressed();
        m_prototype = CreateMarker(m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager(), 0,
                                   record->markerKind);
    }
    if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(m_prototype);
}
