#pragma once
// The "Midi" palette: a control change, a pitch wheel change, a channel pressure, a system
// exclusive message and a tempo change, top to bottom. A click lights the button and hands
// the note tool such an object to place (the MIDI events open their edit dialog as they are
// placed).

#include <functional>
#include <memory>
#include <string>

#include "tools/buttonpalette.h"

struct MidiEventButtonRecord : PaletteButtonRecord {
    std::function<std::shared_ptr<MusicObjectImpl>()> make;
};

class MidiEventPalette : public ButtonPalette<MidiEventButtonRecord> {
public:
    MidiEventPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "MidiEventPalette"; }
    void OnClose() override;
    // An id outside the palette still selects the note tool and hands it the last prototype.
    void Command(int id) override;

    [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetPrototype() const { return m_prototype; }

private:
    std::shared_ptr<MusicObjectImpl> m_prototype;
};
