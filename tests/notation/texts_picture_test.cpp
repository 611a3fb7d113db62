// A picture of a stave with a title, ornaments, rests, dynamics, a symbol and a line of
// lyrics, for a person to look at.

#include <gtest/gtest.h>

#include <memory>

#include "notation/lyric.h"
#include "notation/ornament.h"
#include "notation/symbol.h"
#include "notation/text.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

// Draws text-like objects directly onto a canvas, saves the picture and checks a few areas for
// ink. The objects are created but never added to the song; their places come from the DisplayItem
// positions given here, not from a page layout. Marks, symbol and lyrics follow one rule for their
// height: tone 35 is the middle line and each step up is half a spacing, so a position and its
// object's tone must be changed together.
LOGFONTA Serif(LONG height) {
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWeight = 400;
    SetFaceName(font, "Times New Roman");
    return font;
}

TEST(TextsPicture, DrawsTitleOrnamentsRestsDynamicsSymbolAndLyrics) {
    NotationWorld world;
    constexpr int s = 100;
    world.context.SetWidth(s);
    world.context.SetSongTitle("Sonatina");
    world.context.SetCurrentPage(2);
    auto stave = world.ListedStave("Treble");
    auto* c = &world.context;
    auto song = world.model.song;
    auto* n = &world.model.notifier;
    auto* u = &world.model.manager;
    // The definition must be in the context's list before the symbol named after it is drawn.
    world.context.GetSymbolDefinitions()->push_back(
        std::make_shared<SymbolDefinition>("Fine", "Times New Roman", 8, "Fine", 0, 0));
    NotationCanvas picture(4400, 2200, s, 4);
    constexpr int y = 1000;  // the stave's middle line
    picture.Draw(*stave, {.kind = 0, .position = {100, y}, .rect = {100, y - 2 * s, 4300, y + 2 * s}});

    // The codes expand when the text is drawn, from the song title and current page set above.
    auto title = CreateText(zt::ModelServices{c, song, n, u}, {}, {2200, 350}, AllPages, "&t, page &p",
                            SharedFont(Serif(-14)), zt::text::kAlignCentre);
    picture.Draw(*title, {.kind = 51, .position = {2200, 350}});

    // Ornaments above the top line, rests on the stave, dynamics below it.
    const struct {
        int glyph, x, tone;
    } marks[] = {{148, 400, 41}, {132, 800, 41}, {134, 1200, 41}, {140, 1600, 41}, {154, 2000, 41},
                 {115, 400, 37}, {114, 800, 35}, {116, 1200, 31}, {117, 1600, 31}, {118, 2000, 31},
                 {161, 400, 25}, {166, 800, 25}, {168, 1200, 25}, {171, 1600, 25}};
    for (const auto& m : marks) {
        auto ornament = CreateOrnament(zt::ModelServices{c, song, n, u}, {}, stave, 0, m.tone, m.glyph, 0);
        // Tone 41 gives y - 300, one spacing above the top line; tone 25 gives y + 500, below the
        // stave.
        picture.Draw(*ornament, {.kind = 11, .position = {m.x, y - (m.tone - 35) * s / 2}});
    }
    auto fine = CreateSymbol(zt::ModelServices{c, song, n, u}, {}, stave, 0, 41, "fine", 0);
    picture.Draw(*fine, {.kind = 85, .position = {3400, y - 3 * s}});

    const char* words[] = {"Twin-", "kle,", "twin-", "kle"};
    for (int i = 0; i < 4; ++i) {
        auto lyric = CreateLyric(zt::ModelServices{c, song, n, u}, {}, stave, 0, 23, 0, words[i],
                                 SharedFont(Serif(-10)), zt::text::kAlignCentre);
        // Tone 23 is twelve steps below the middle line, hence six spacings.
        picture.Draw(*lyric, {.kind = 50, .position = {2600 + i * 400, y + 6 * s}});
    }
    EXPECT_TRUE(picture.Save("texts_ornaments.png"));
    EXPECT_TRUE(picture.InkIn({1500, 150, 2900, 400})) << "the title";
    EXPECT_TRUE(picture.InkIn({3300, 350, 3800, 800})) << "the symbol";
    EXPECT_TRUE(picture.InkIn({2400, 1450, 4200, 1650})) << "the lyrics";
    // The area starts right of the last rest at x 2000 and ends above the lyrics, whose baseline
    // area is checked separately.
    EXPECT_FALSE(picture.InkIn({2500, 1250, 4300, 1420})) << "nothing between stave and lyrics";
}

}  // namespace
}  // namespace zt::test
