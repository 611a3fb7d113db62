#include "tools/ornamentpalette.h"

#include "core/icontext.h"
#include "notation/ornament.h"
#include "tools/ornamentpalettepictures.h"
#include "tools/paletteframe.h"

namespace {

// In id order from 2600: column 0 and 1 alternate, two to a row.
constexpr zt::pictures::GlyphPicture kOrnamentRows[] = {
    {2151, 2152, 130}, {2163, 2164, 131}, {2165, 2166, 132}, {2167, 2168, 133}, {2169, 2170, 134}, {2171, 2172, 135},
    {2173, 2174, 136}, {2175, 2176, 137}, {2177, 2178, 138}, {2131, 2132, 139}, {2133, 2134, 140}, {2135, 2136, 145},
    {2137, 2138, 146}, {2139, 2140, 147}, {2141, 2142, 148}, {2143, 2144, 149}, {2145, 2146, 150}, {2147, 2148, 151},
    {2149, 2150, 152}, {2153, 2154, 153}, {2155, 2156, 154}, {2157, 2158, 155}, {2159, 2160, 156}, {2161, 2162, 160}};

constexpr int kOrnamentCount = static_cast<int>(std::size(kOrnamentRows));

}  // namespace

OrnamentPalette::OrnamentPalette(owl::TWindow* parent, zt::IContext* context, zt::INotifier* notifier)
    : PrototypePalette(parent, "Ornaments", context, notifier, 2, kOrnamentCount / 2) {
    zt::pictures::AddGlyphPictures(kOrnamentRows);
    for (int i = 0; i < kOrnamentCount; ++i)
        AddButton(kFirstId + i, i % 2, i / 2, kOrnamentRows[i].up, kOrnamentRows[i].down);
}

const std::vector<int>& OrnamentPalette::Glyphs() {
    static const std::vector<int> glyphs = [] {
        std::vector<int> all;
        for (const zt::pictures::GlyphPicture& row : kOrnamentRows) all.push_back(row.glyph);
        return all;
    }();
    return glyphs;
}

void OrnamentPalette::OnClose() {
    if (IPaletteFrame* frame = GetFrame()) frame->CmToggleOrnamentPalette();
    Palette::OnClose();
}

void OrnamentPalette::Command(int id) {
    BeginCommand();
    if (id == kNextOrnamentId)
        m_index = (m_index + 1) % kOrnamentCount;
    else if (id >= kFirstId && id < kFirstId + kOrnamentCount)
        m_index = id - kFirstId;
    Light(kFirstId + m_index);
    HandOver(CreatePaletteOrnament(
        zt::ModelServices{m_context, m_context->GetSong(), m_notifier, m_context->GetUndoManager()},
        kOrnamentRows[m_index].glyph));
}
