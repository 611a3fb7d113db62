/*
 * Keeps the buttons of a palette in m_records, finds them by id, and passes the last prototype
 * made to the current tool. A derived Command calls BeginCommand first, then Light and HandOver:
 * BeginCommand releases all the buttons, so a button lit earlier would go dark, and it picks the
 * note tool that HandOver then addresses.
 */
#include "tools/prototypepalette.h"

#include <utility>

#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
#include "display/qrbbitbutton.h"
#include "song/musicobjectimpl.h"

PrototypePalette::PrototypePalette(owl::TWindow* parent, const std::string& caption, zt::IContext* context,
                                   zt::INotifier* notifier, int columns, int rows)
    : Palette(parent, caption, context, notifier) {
    const owl::TSize size = GridSize(columns, rows);
    Attr.W = size.cx;
    Attr.H = size.cy;
}

void PrototypePalette::AddButton(int id, int column, double row, std::uint16_t up, std::uint16_t down, int x) {
    PaletteButtonRecord record{id, column, row, up, down, 0, {}};
    record.MakeButton(this);
    if (x >= 0) {
        // Only the height is taken from the grid cell; the given x replaces the column's left
        // edge.
        const owl::TPoint at = CellPlace(0, row);
        record.button->SetPlacement(owl::TRect(x, at.y, x + kCellWidth, at.y + kCellHeight));
    }
    m_records.push_back(std::move(record));
}

zt::QRBBitButton* PrototypePalette::GetButton(int id) const {
    const PaletteButtonRecord* record = FindButtonRecord(m_records, id);
    return record ? record->button.get() : nullptr;
}

void PrototypePalette::ResetButtons() {
    ReleaseButtons(m_records);
}

bool PrototypePalette::EvCommand(int id, int) {
    Command(id);
    return true;
}

void PrototypePalette::BeginCommand() {
    m_context->SetMusicTool(kNoteToolType);
    MakeCurrent(true);
    ResetButtons();
}

void PrototypePalette::Light(int id) const {
    if (const PaletteButtonRecord* record = FindButtonRecord(m_records, id))
        record->SetState(zt::QRBBitButton::kPressed);
}

void PrototypePalette::HandOver(std::shared_ptr<MusicObjectImpl> prototype) {
    // Null keeps the earlier prototype, which is handed over again; the tool gets an empty pointer
    // only if none was ever made.
    if (prototype) m_prototype = std::move(prototype);
    if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(m_prototype);
}
