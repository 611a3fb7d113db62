// Clefs on the page: the in-line change drawn at its reduced size with spacing, scale and
// font put back, placing, dragging and the Edit Clef command with its undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/undo.h"
#include "notation/clef.h"
#include "song/keysiglist.h"
#include "support/log_capture.h"
#include "support/page_world.h"

namespace zt::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class ClefTest : public ::testing::Test {
protected:
    std::shared_ptr<CClef> Clef(int tick, int type) { return CreateClef(world.Services(), stave, tick, type); }

    PageWorld world;
    std::shared_ptr<Stave> stave = world.AddStave("Treble", {}, 0);
};

TEST_F(ClefTest, AnInLineClefIsDrawnSmallerHigherAndLeavesSpacingScaleAndFontAsTheyWere) {
    Canvas canvas(1200, 1000);
    world.PrepareCanvas(canvas);
    auto clef = Clef(480, 0);  // "Display.InLineClefSize" unset: 80
    ASSERT_EQ(clef->GetScalePercent(), 80);

    // The middle line at y 400: an in-line change, and the same clef at full size.
    clef->Draw(canvas.Dc(), 100, 400, DisplayItem(Item{.kind = CClef::kDisplayKind, .object = clef}));
    EXPECT_THAT(world.page.calls, ElementsAre("MusicFont(80)", "MusicFont(100)"));
    EXPECT_EQ(world.context.GetWidth(), 100);
    EXPECT_EQ(world.context.GetHorizontalScale(), 130);
    EXPECT_EQ(canvas.Dc().GetCurrentFont(), static_cast<HFONT>(*world.page.musicFont));
    const auto small = canvas.InkBox();
    clef->Draw(canvas.Dc(), 600, 400, DisplayItem(Item{.kind = 2000, .object = clef}));
    const auto full = canvas.BoxOf([](owl::TColor c) { return IsInk(c); });
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(PageWorld::PicturePath("clefs")));

    // The treble glyph reaches 1.54 spacings below its baseline: y + 160 + 1.54 × 80 for the
    // small one, y + 200 + 1.54 × 100 for the full one.
    ASSERT_TRUE(small && full);
    EXPECT_NEAR(small->bottom, 400 + 160 + 123, 4);
    EXPECT_NEAR(full->bottom, 400 + 200 + 154, 4);
    EXPECT_NEAR(small->right - small->left, (full->right - 600) * 80 / 100, 6);
}

TEST_F(ClefTest, AClefStandsAtTheLinesClefMarkOnItsStavesMiddleLine) {
    auto spaced = world.AddStave("Spaced", {.spaceAbove = 1}, 600);
    auto clef = CreateClef(world.Services(), spaced, 480, 0);
    EXPECT_TRUE(clef->Placements().empty());  // no clef mark at the tick
    world.page.markX[{17, 480}] = 470;
    const auto objects = clef->Placements();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].kind, CClef::kDisplayKind);
    // top 200 + offset 600 + (1 + 2) × 100
    EXPECT_EQ(objects[0].anchor, (owl::TPoint{470, 1100}));
    EXPECT_EQ(objects[0].rect, (owl::TRect{470, 700, 870, 1500}));
}

TEST_F(ClefTest, DrawingPutsSpacingBackWhenTheDrawingFails) {
    // An unknown clef type draws nothing but still restores the context.
    Canvas canvas(200, 200);
    world.PrepareCanvas(canvas);
    auto clef = Clef(0, 9);
    clef->Draw(canvas.Dc(), 50, 50, DisplayItem(Item{.kind = CClef::kDisplayKind, .object = clef}));
    EXPECT_EQ(canvas.CountInk(), 0);
    EXPECT_EQ(world.context.GetWidth(), 100);
}

TEST_F(ClefTest, PlacingAddsAClefOfThePrototypesTypeWithTheSettingsSizeInOneOperation) {
    PageWorld sized("Display { InLineClefSize 65 }");
    auto treble = sized.AddStave("Treble");
    auto prototype = CreateClef(sized.Services(), {}, 0, 1);
    prototype->SetScalePercent(150);  // a free prototype: not what a placed clef takes
    prototype->Incorporate(0, treble, nullptr, 960, 0);
    const auto& list = *sized.song->GetKeySigList();
    ASSERT_EQ(list.size(), 1u);
    auto placed = std::dynamic_pointer_cast<CClef>(list.begin()->second);
    ASSERT_TRUE(placed);
    EXPECT_NE(placed, prototype);
    EXPECT_EQ(placed->GetTick(), 960);
    EXPECT_EQ(placed->GetClefType(), 1);
    EXPECT_EQ(placed->GetScalePercent(), 65);
    EXPECT_EQ(placed->GetStave(), treble);
    EXPECT_THAT(sized.page.calls, Contains("RebuildPage"));
    EXPECT_EQ(sized.Store().GetUndoDescription(), "Add Clef");

    sized.context.SetPlayBusy(true);
    prototype->Incorporate(0, treble, nullptr, 480, 0);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(ClefTest, ADragMovesTickAndStaveInOneUndoStep) {
    auto bass = world.AddStave("Bass");
    auto clef = Clef(480, 0);
    clef->AddToSongList(0);
    clef->MoveTo({}, CClef::kDisplayKind);
    clef->DropAt({}, {}, bass, 960, 0, CClef::kDisplayKind);
    EXPECT_EQ(clef->GetTick(), 960);
    EXPECT_EQ(clef->GetStave(), bass);
    world.song->Undo();
    EXPECT_EQ(clef->GetTick(), 480);
    EXPECT_EQ(clef->GetStave(), stave);
}

TEST_F(ClefTest, TheDragOutlineSurroundsTheClefAtTheStavesMiddleLine) {
    Canvas canvas(10, 10);
    auto clef = Clef(480, 0);
    auto spaced = world.AddStave("Spaced", {.spaceAbove = 3}, 1000);
    clef->DrawDragImage(canvas.Dc(), {}, 480, 0, spaced, false);
    // top 200 + offset 1000 + (3 + 2) × 100 = 1700; the box 0..4 s wide, ±4 s high.
    EXPECT_THAT(world.page.calls, ElementsAre("XorRect(480,1300)(880,2100)"));
}

TEST_F(ClefTest, AClefWhoseSongIsGoneLogsItsSourceAndChangesNothing) {
    auto clef = Clef(480, 0);
    LogCapture log;
    world.context.SetSong(nullptr);
    world.song.reset();
    clef->MoveTo({}, CClef::kDisplayKind);
    EXPECT_THAT(log.Text(), ::testing::HasSubstr("clef.cpp"));
    EXPECT_THAT(log.Text(), ::testing::HasSubstr(" attempting to lock song"));
}

}  // namespace
}  // namespace zt::test
