#pragma once
// The "Regions" palette: what spans a stretch of the score or marks a bar line (pedal,
// hairpins, octave marks, repeat endings, the multi-bar rest, double bar, end of song, repeat
// start and end) and the two spacing objects (pad and custom space). The note tool places a
// copy of the chosen kind.

#include "tools/prototypepalette.h"

class RegionPalette : public PrototypePalette {
public:
    static constexpr int kFirstId = 3000;
    static constexpr int kLastId = 3014;

    RegionPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "RegionPalette"; }
    void OnClose() override;
    void Command(int id) override;
};
