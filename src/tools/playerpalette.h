#pragma once
// The "Play Marks" palette: the marks where playing and recording start and end. A click
// lights the button and hands the note tool a mark of that kind, which moves the song's mark
// to where the user clicks.

#include <memory>
#include <string>

#include "tools/buttonpalette.h"

class Marker;

struct PlayerButtonRecord : PaletteButtonRecord {
    unsigned markerKind = 0;
};

class PlayerPalette : public ButtonPalette<PlayerButtonRecord> {
public:
    PlayerPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "PlayerPalette"; }
    void OnClose() override;
    // An id outside the palette leaves the note tool with nothing to place.
    void Command(int id) override;

    [[nodiscard]] const std::shared_ptr<Marker>& GetPrototype() const { return m_prototype; }

private:
    std::shared_ptr<Marker> m_prototype;
};
