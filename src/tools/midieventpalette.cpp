/*
 * Fills a one-column palette whose buttons each carry a factory for the object they stand for. The
 * constructor adds the pictures and then the button records. A click arrives in Command, which
 * finds the record, runs its factory, keeps the result as the prototype, hands it on and selects
 * the note tool.
 */
#include "tools/midieventpalette.h"

#include "notation/tempo.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "tools/midieventpalettepictures.h"
#include "tools/paletteframe.h"

MidiEventPalette::MidiEventPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : ButtonPalette(parent, "Midi", context, notifier, 1, 5) {
    zt::pictures::AddMidiEventPalettePictures();
    // Each prototype is made from the song the context holds at the click.
    const auto song = [this] { return m_context->GetSong(); };
    // The factories copy song and undo, which hold this, so they outlive the constructor but must
    // not outlive the palette.
    const auto undo = [this] { return m_context->GetUndoManager(); };
    const struct {
        int id;
        std::uint16_t up;
        std::uint16_t down;
        std::function<std::shared_ptr<MusicObjectImpl>()> make;
    } rows[] = {
        {3100, 2097, 2098,
         [=, this] {
             return CreatePaletteEvent(zt::ModelServices{m_context, song(), m_notifier, undo()});
         }},
        {3101, 2099, 2100,
         [=, this] {
             return CreatePalettePitchWheel(zt::ModelServices{m_context, song(), m_notifier, undo()});
         }},
        {3102, 2095, 2096,
         [=, this] {
             return CreatePaletteChannelPressure(zt::ModelServices{m_context, song(), m_notifier, undo()});
         }},
        {3103, 2101, 2102,
         [=, this] {
             return CreatePaletteSysEx(zt::ModelServices{m_context, song(), m_notifier, undo()});
         }},
        {3200, 2253, 2254,
         [=, this] {
             return CreateTempo(zt::ModelServices{m_context, song(), m_notifier, undo()}, 0, 0);
         }},
    };
    // Table order sets the place: 3100 gets row 0 and 3200 row 4.
    double row = 0;
    for (const auto& entry : rows) AddButton({{entry.id, 0, row++, entry.up, entry.down, 0, {}}, entry.make});
}

void MidiEventPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleMidiEventPalette();
    Palette::OnClose();
}

void MidiEventPalette::Command(int id) {
    BeginClick();
    // An unknown id leaves m_prototype as the last click made it, or null before the first one.
    if (const MidiEventButtonRecord* record = Find(id)) {
        record->button->SetPressed();
        m_prototype = record->make();
    }
    HandToTool(m_prototype);
    m_context->SetMusicTool(kNoteToolType);
}
