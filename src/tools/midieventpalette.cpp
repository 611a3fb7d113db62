#include "tools/midieventpalette.h"

#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/musictooltype.h"
#include "notation/tempo.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "tools/midieventpalettepictures.h"
#include "tools/paletteframe.h"

MidiEventPalette::MidiEventPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : Palette(parent, "Midi", context, notifier) {
    const owl::TSize size = GridSize(1, 5);
    Attr.W = size.cx;
    Attr.H = size.cy;
    zt::pictures::AddMidiEventPalettePictures();
    // Each prototype is made from the song the context holds at the click.
    const auto song = [this] { return m_context->GetSong(); };
    const auto undo = [this] { return m_context->GetUndoManager(); };
    const struct {
        int id;
        std::uint16_t up;
        std::uint16_t down;
        std::function<std::shared_ptr<MusicObjectImpl>()> make;
    } rows[] = {
        {3100, 2097, 2098, [=, this] { return CreatePaletteEvent(m_context, song(), m_notifier, undo()); }},
        {3101, 2099, 2100, [=, this] { return CreatePalettePitchWheel(m_context, song(), m_notifier, undo()); }},
        {3102, 2095, 2096, [=, this] { return CreatePaletteChannelPressure(m_context, song(), m_notifier, undo()); }},
        {3103, 2101, 2102, [=, this] { return CreatePaletteSysEx(m_context, song(), m_notifier, undo()); }},
        {3200, 2253, 2254, [=, this] { return CreateTempo(m_context, song(), m_notifier, undo(), 0, 0); }},
    };
    int row = 0;
    for (const auto& entry : rows) {
        Record record;
        static_cast<PaletteButtonRecord&>(record) = {entry.id, 0, static_cast<double>(row++), entry.up, entry.down,
                                                     0, {}};
        record.make = entry.make;
        record.MakeButton(this);
        m_records.push_back(std::move(record));
    }
}

zt::QRBBitButton* MidiEventPalette::GetButton(int id) const {
    const Record* record = FindButtonRecord(m_records, id);
    return record ? record->button.get() : nullptr;
}

void MidiEventPalette::ResetButtons() { ReleaseButtons(m_records); }

void MidiEventPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleMidiEventPalette();
    Palette::OnClose();
}

bool MidiEventPalette::EvCommand(int id, int) {
    Command(id);
    return true;
}

void MidiEventPalette::Command(int id) {
    m_context->SetMusicTool(kNoteToolType);
    MakeCurrent(true);
    ResetButtons();
    if (const Record* record = FindButtonRecord(m_records, id)) {
        record->button->SetPressed();
        m_prototype = record->make();
    }
    if (auto tool = m_context->GetMusicTool()) tool->SetDragObject(m_prototype);
    m_context->SetMusicTool(kNoteToolType);
}
