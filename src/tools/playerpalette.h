#pragma once
// The "Play Marks" palette: the marks where playing and recording start and end. A click
// lights the button and hands the note tool a mark of that kind, which moves the song's mark
// to where the user clicks.

#include <memory>
#include <string>
#include <vector>

#include "tools/notepalettebuttons.h"
#include "tools/palette.h"

class Marker;

class PlayerPalette : public Palette {
public:
    PlayerPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "PlayerPalette"; }
    void ResetButtons() override;
    void OnClose() override;
    // Every command is the palette's: unknown ids are swallowed too.
    bool EvCommand(int id, int notifyCode) override;

    // An id outside the palette leaves the note tool with nothing to place.
    void Command(int id);

    [[nodiscard]] zt::QRBBitButton* GetButton(int id) const;
    [[nodiscard]] const std::shared_ptr<Marker>& GetPrototype() const { return m_prototype; }

private:
    struct Record : PaletteButtonRecord {
        unsigned markerKind = 0;
    };

    std::vector<Record> m_records;
    std::shared_ptr<Marker> m_prototype;
};
