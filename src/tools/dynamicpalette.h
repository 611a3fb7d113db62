#pragma once
// The "Dyn." palette: the dynamic marks from ppp to fff with m, pf and fp, glyphs of the
// music font that the note tool places as ornaments.

#include "tools/prototypepalette.h"

class DynamicPalette : public PrototypePalette {
public:
    static constexpr int kFirstId = 2900;
    static constexpr int kLastId = 2910;

    DynamicPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier);

    [[nodiscard]] std::string GetClassName() const override { return "DynamicPalette"; }
    void OnClose() override;
    void Command(int id) override;

    // The glyph a button's ornament shows: p (161) for the first id, on in the font's order.
    [[nodiscard]] static int GlyphOf(int id) { return 161 + (id - kFirstId); }
};
