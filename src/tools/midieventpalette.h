#pragma once
// The "Midi" palette: a control change, a pitch wheel change, a channel pressure, a system
// exclusive message and a tempo change, top to bottom. A click lights the button and hands
// the note tool such an object to place (the MIDI events open their edit dialog as they are
// placed).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class MusicObjectImpl;

class MidiEventPalette : public Palette {
public:
    MidiEventPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "MidiEventPalette"; }
    void ResetButtons() override;
    void OnClose() override;
    // Every command is the palette's: unknown ids are swallowed too.
    bool EvCommand(int id, int notifyCode) override;

    // An id outside the palette still selects the note tool and hands it the last prototype.
    void Command(int id);

    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] const std::shared_ptr<MusicObjectImpl>& GetPrototype() const { return m_prototype; }

private:
    struct Record : PaletteButtonRecord {
        std::function<std::shared_ptr<MusicObjectImpl>()> make;
    };

    std::vector<Record> m_records;
    std::shared_ptr<MusicObjectImpl> m_prototype;
};
