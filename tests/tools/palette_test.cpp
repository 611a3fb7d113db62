// The palette base on its own: the family's sizes from the grid, and what another palette
// becoming current does to this one.
#include <gtest/gtest.h>

#include "core/notifier.h"
#include "support/song_world.h"
#include "tools/palette.h"

namespace {

// The expected numbers follow width = columns * 36 + 2 and height = rows * 26 + 20, so two columns
// and ten rows give 74 by 280. The caption is there to name a failing row.
struct GridCase {
    const char* palette;
    double columns, rows;
    int width, height;
};

TEST(PaletteGrid, SizesFollowTheGridWithTheStripAndTheBorder) {
    const GridCase cases[] = {{"Notes", 2, 10, 74, 280},           {"Rests", 2, 4, 74, 124},
                              {"Key Sigs", 2, 7, 74, 202},         {"Clefs", 1, 4, 38, 124},
                              {"Time Signatures", 3, 4, 110, 124}, {"Play Marks", 2, 2, 74, 72}};
    for (const GridCase& c : cases)
        EXPECT_EQ(Palette::GridSize(c.columns, c.rows), owl::TSize(c.width, c.height)) << c.palette;
    // A cell starts at column * 36 across and 18 + row * 26 down, which puts column 1 of the top
    // row at (36, 18).
    EXPECT_EQ(Palette::CellPlace(1, 0), owl::TPoint(36, 18));
    // Fractional rows are cut to whole pixels: 18 + 1.5 * 26 = 57, 18 + 0.3 * 26 = 25.8.
    EXPECT_EQ(Palette::CellPlace(0, 1.5), owl::TPoint(0, 57));
    EXPECT_EQ(Palette::CellPlace(0, 0.3), owl::TPoint(0, 25));
}

// Replaces the base's button reset with a counter and lets a test put a subscription among the
// base's own connections, so that their release can be seen from outside.
class CountingPalette : public Palette {
public:
    CountingPalette(zt::IContext* context, zt::INotifier* notifier) : Palette(nullptr, "Notes", context, notifier) {}
    std::string GetClassName() const override { return "NotePalette"; }
    void ResetButtons() override { ++resets; }
    void Hold(zt::INotifier::Connection connection) { m_connections.push_back(std::move(connection)); }
    [[nodiscard]] std::size_t Held() const { return m_connections.size(); }
    int resets = 0;
};

TEST(PaletteCurrent, AnotherCaptionReleasesTheButtonsAndEndsTheSubscriptionsItsOwnDoesNot) {
    zt::test::SongWorld world;
    zt::Notifier notifier;
    CountingPalette palette(&world.context, &notifier);
    int heard = 0;
    palette.Hold(notifier.Subscribe("ToolProperties.NoteType", false, [&heard](const std::string&) { ++heard; }));

    palette.OnCurrentPaletteChanged("Notes");
    notifier.Notify("ToolProperties.NoteType", "4");
    EXPECT_EQ(palette.resets, 0);
    EXPECT_EQ(heard, 1);

    // The caption is compared whole and case by case.
    for (const char* other : {"notes", "Notes ", "Rests", ""}) {
        // The count is taken anew in each round, because each foreign caption must add exactly one
        // reset, even after the first of them has ended the subscription.
        const int resets = palette.resets;
        palette.OnCurrentPaletteChanged(other);
        EXPECT_EQ(palette.resets, resets + 1) << other;
    }
    notifier.Notify("ToolProperties.NoteType", "5");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(palette.Held(), 0u);
}

TEST(PaletteCurrent, SubscriptionsEndWithThePalette) {
    zt::test::SongWorld world;
    zt::Notifier notifier;
    // The counter and the notifier stand outside the block, so both outlive the palette and the
    // callback's reference stays valid for the last notification.
    int heard = 0;
    {
        CountingPalette palette(&world.context, &notifier);
        palette.Hold(notifier.Subscribe("ToolProperties.NoteType", false, [&heard](const std::string&) { ++heard; }));
    }
    notifier.Notify("ToolProperties.NoteType", "4");
    EXPECT_EQ(heard, 0);
}

}  // namespace
