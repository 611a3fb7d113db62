#pragma once
// The "Ornaments" palette: trills, turns, mordents, the arpeggio, the fermata, the pedal and
// octave marks, segno, coda and the bowings, each a glyph of the music font that the note
// tool places as an ornament. It also steps through its ornaments on the next-ornament
// command (key O).

#include <vector>

#include "tools/prototypepalette.h"

class OrnamentPalette : public PrototypePalette {
public:
    static constexpr int kNextOrnamentId = 2317;
    static constexpr int kFirstId = 2600;

    OrnamentPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "OrnamentPalette"; }
    void OnClose() override;
    void Command(int id) override;

    // The glyph of each button, in the order of the ids from 2600.
    [[nodiscard]] static const std::vector<int>& Glyphs();
    [[nodiscard]] int GetIndex() const { return m_index; }

private:
    // The ornament last chosen; it survives hiding and the current palette's changes.
    int m_index = 0;
};
