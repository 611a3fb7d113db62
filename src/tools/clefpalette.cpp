#include "tools/clefpalette.h"

#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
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
    : Palette(parent, "Clefs", context, notifier) {
    const owl::TSize size = GridSize(1, 4);
    Attr.W = size.cx;
    Attr.H = size.cy;
    zt::pictures::AddClefPalettePictures();
    int row = 0;
    for (const ClefButtonRow& entry : kClefButtonRows) {
        Record record;
        static_cast<PaletteButtonRecord&>(record) = {entry.id, 0, static_cast<double>(row++), entry.up, entry.down,
                                                     0, {}};
        record.clefType = entry.clefType;
        record.MakeButton(this);
        m_records.push_back(std::move(record));
    }
}

zt::QRBBitButton* ClefPalette::GetButton(int id) const {
    const Record* record = FindButtonRecord(m_records, id);
    return record ? record->button.get() : nullptr;
}

void ClefPalette::ResetButtons() { ReleaseButtons(m_records); }

void ClefPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->ToggleClefPalette();
    Palette::OnClose();
}

bool ClefPalette::EvCommand(int id, int) {
    Command(id);
    return true;
}

void ClefPalette::Command(int id) {
    m_context->SetMusicTool(kNoteToolType);
    MakeCurrent(true);
    ResetButtons();
    const Record* record = FindButtonRecord(m_records, id);
    if (!record) return;
    record->button->SetPressed();
    m_clefType = record->clefType;
    m_prototype = CreateClef(m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager(), {}, 0,
                             m_clefType);
    if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(m_prototype);
}
