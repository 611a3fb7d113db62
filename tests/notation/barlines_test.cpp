// The bar-line marks on the page: where they stand on their line, how far their bars reach
// on joined staves, what each draws, and placing and dragging them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/undo.h"
#include "notation/doublebar.h"
#include "notation/endofsong.h"
#include "notation/repeatend.h"
#include "notation/repeatstart.h"
#include "song/globallist.h"
#include "support/list_objects.h"
#include "support/page_world.h"

namespace zt::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class BarLinesTest : public ::testing::Test {
protected:
    // Puts the mark in the song and hands back the same pointer, so a test can create and list it
    // in one expression. Marks that skip this are prototypes or are drawn directly.
    template <typename T>
    std::shared_ptr<T> Listed(std::shared_ptr<T> mark) {
        mark->AddToSongList(0);
        return mark;
    }
    // Reads the song's own list, so a count taken here shows what the song holds, not what the
    // test created.
    template <typename T>
    std::vector<std::shared_ptr<T>> MarksOf() const {
        return ObjectsOf<T>(*world.song->GetGlobalList());
    }
    // Light stave lines under the marks, for the picture only (lighter than ink).
    void DrawStaveLines(Canvas& canvas, int from, int to) {
        owl::TPen grey(owl::TColor(170, 170, 170), 4);
        canvas.Dc().SelectObject(grey);
        for (const auto& stave : world.song->GetStaveList()->GetStaves()) {
            // Top line of this stave. With the first stave's top at 200, a stave at offset 800
            // with no space above has its top line at 1000 and, four spacings of 100 further down,
            // its bottom line at 1400.
            const int top = world.page.lineTop + stave->GetScreenOffset() + stave->GetSpaceAbove() * 100;
            for (int line = 0; line < 5; ++line) {
                canvas.Dc().MoveTo(from, top + line * 100);
                canvas.Dc().LineTo(to, top + line * 100);
            }
        }
        // The grey pen must be out of the device context before it is destroyed at the end of this
        // function.
        canvas.Dc().RestorePen();
    }

    // Must stay the first member: the pointers below are initialised from it and point into it.
    PageWorld world;
    IContext* c = &world.context;
    INotifier* n = &world.notifier;
    IUndoManager* u = world.context.GetUndoManager();
};

TEST_F(BarLinesTest, AnEndMarkOnALinesLastTickMovesToTheLinesEndTick) {
    world.AddStave("Treble");
    // The x differs from the tick on purpose, so an anchor at 1900 shows that this entry was used.
    world.page.markX[{13, 1920}] = 1900;
    auto mark = Listed(CreateEndOfSong(zt::ModelServices{c, world.song, n, u}, 1919));
    const auto objects = mark->Placements();
    EXPECT_EQ(mark->GetTick(), 1920);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].kind, 100);
    EXPECT_EQ(objects[0].anchor, (owl::TPoint{1900, 400}));
    // The rectangle reaches 100 to each side of the anchor and 200 above and below the middle line
    // at 400, which is the full height of the stave.
    EXPECT_EQ(objects[0].rect, (owl::TRect{1800, 200, 2000, 600}));

    // Elsewhere on the line it stays, at the interpolated x when no bar mark stands there.
    auto inside = Listed(CreateEndOfSong(zt::ModelServices{c, world.song, n, u}, 960));
    EXPECT_EQ(inside->Placements().at(0).anchor.x, 960);
    EXPECT_EQ(inside->GetTick(), 960);
}

TEST_F(BarLinesTest, OnAJoinedStaveTheRepeatBarReachesTheStaveAboveAndEachStaveHasItsDots) {
    world.AddStave("Upper");
    world.AddStave("Lower", {.joinToLast = true}, 800);
    world.page.markX[{13, 960}] = 960;
    auto mark = Listed(CreateRepeatEnd(zt::ModelServices{c, world.song, n, u}, 960));
    const auto objects = mark->Placements();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].kind, 100);
    // 150 to each side of 960, wider than an end mark's 100, which takes in the dots at 860.
    EXPECT_EQ(objects[0].rect, (owl::TRect{810, 200, 1110, 600}));
    // The lower stave's middle line is at 1200; its bar starts at the upper stave's bottom line.
    EXPECT_EQ(objects[1].kind, 2040);
    EXPECT_EQ(objects[1].rect, (owl::TRect{810, 600, 1110, 1400}));

    Canvas canvas(1400, 1600);
    DrawStaveLines(canvas, 500, 1200);
    // Each placement is drawn on its own. The bar comes out unbroken only because the second
    // rectangle starts at 600, where the first one ends.
    for (const auto& object : objects) {
        const auto item = ItemFor(mark, object);
        mark->Draw(canvas.Dc(), object.anchor.x, object.anchor.y, item);
    }
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(PageWorld::PicturePath("repeat-end-joined")));
    // One unbroken thick bar from the upper top line to the lower bottom line.
    for (int y = 210; y < 1390; y += 20) EXPECT_TRUE(IsInk(canvas.Bitmap().GetPixel(960, y))) << y;
    // Dots left of the bars, half a spacing above and below each middle line.
    for (const int y : {350, 450, 1150, 1250}) EXPECT_TRUE(IsInk(canvas.Bitmap().GetPixel(860, y))) << y;
    // The gap between the two upper dots. A grey stave line crosses this very pixel, so the check
    // also depends on IsInk not counting that grey.
    EXPECT_FALSE(IsInk(canvas.Bitmap().GetPixel(860, 400)));
}

// Plain bar lines stop at the edges of a stave that is not joined to the one above; so do
// the thick and thin lines of a repeat.
TEST_F(BarLinesTest, OnAStaveNotJoinedTheRepeatBarStopsAtItsOwnTopLine) {
    world.AddStave("Upper");
    // Same layout as the joined case but without joinToLast, which moves the top of the second
    // rectangle from 600 down to 1000.
    world.AddStave("Lower", {}, 800);
    world.page.markX[{13, 960}] = 960;
    auto mark = Listed(CreateRepeatEnd(zt::ModelServices{c, world.song, n, u}, 960));
    const auto objects = mark->Placements();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].rect, (owl::TRect{810, 1000, 1110, 1400})) << "from the lower top line to its bottom line";

    Canvas canvas(1400, 1600);
    for (const auto& object : objects) mark->Draw(canvas.Dc(), object.anchor.x, object.anchor.y, ItemFor(mark, object));
    // The thick bar is at 960 and the thin one 50 to its left. The space between the staves, 600
    // to 1000, must be empty, while the pixels just inside each stave prove that the bars were
    // drawn at all.
    for (const int x : {960, 910}) {
        for (int y = 620; y < 990; y += 20) EXPECT_FALSE(IsInk(canvas.Bitmap().GetPixel(x, y))) << x << ", " << y;
        EXPECT_TRUE(IsInk(canvas.Bitmap().GetPixel(x, 1010)));
        EXPECT_TRUE(IsInk(canvas.Bitmap().GetPixel(x, 590)));
    }
}

struct BarCase {
    const char* name;
    std::function<std::shared_ptr<MusicObjectImpl>(IContext*, std::shared_ptr<Song>, INotifier*, IUndoManager*)> make;
    // Expected page calls in drawing order; the first number follows the anchor's x, here 500.
    std::vector<std::string> bars;
    int dotsX;  // 0: none
};

TEST_F(BarLinesTest, EachMarkDrawsItsBarsAndDots) {
    world.AddStave("Treble");
    const BarCase cases[] = {
        {"EndOfSong",
         [](auto c, auto s, auto n, auto u) {
             return CreateEndOfSong(zt::ModelServices{c, s, n, u}, 960);
         },
         {"BarLine(500,50)", "BarLine(450,12)"},
         0},
        {"RepeatStart",
         [](auto c, auto s, auto n, auto u) {
             return CreateRepeatStart(zt::ModelServices{c, s, n, u}, 960);
         },
         {"BarLine(500,50)", "BarLine(550,12)"},
         600},
        {"RepeatEnd",
         [](auto c, auto s, auto n, auto u) {
             return CreateRepeatEnd(zt::ModelServices{c, s, n, u}, 960);
         },
         {"BarLine(500,50)", "BarLine(450,12)"},
         400},
        {"DoubleBar",
         [](auto c, auto s, auto n, auto u) {
             return CreateDoubleBar(zt::ModelServices{c, s, n, u}, 960);
         },
         {"BarLine(500,12)", "BarLine(467,12)"},
         0},
    };
    for (const auto& each : cases) {
        Canvas canvas(1000, 800);
        auto mark = each.make(c, world.song, n, u);
        // Drops whatever creating the mark may have recorded, because the match below is exact in
        // both content and order.
        world.page.calls.clear();
        mark->Draw(
            canvas.Dc(), 500, 400,
            DisplayItem(Item{.kind = 100, .position = {500, 400}, .rect = {350, 200, 650, 600}, .object = mark}));
        EXPECT_THAT(world.page.calls, ElementsAreArray(each.bars)) << each.name;
        // Both dots must be inked, 50 above and below the middle line. With dotsX 0 the condition
        // stops before any pixel is read.
        const bool dots = each.dotsX != 0 && IsInk(canvas.Bitmap().GetPixel(each.dotsX, 350)) &&
                          IsInk(canvas.Bitmap().GetPixel(each.dotsX, 450));
        EXPECT_EQ(dots, each.dotsX != 0) << each.name;
        EXPECT_TRUE(canvas.Bitmap().SaveAsPng(PageWorld::PicturePath(std::string("bar-") + each.name)));
    }
}

TEST_F(BarLinesTest, AnEndMarkAddedWhereOneStandsTakesTheNewMarksValuesInOneUndoStep) {
    auto existing = Listed(CreateEndOfSong(zt::ModelServices{c, world.song, n, u}, 960));
    // Gives the set-up its own undo step, so that the single Undo below returns to these values
    // and not to those of a fresh mark.
    world.song->StartNewOperation("Edit End of Song");
    existing->SetEndOfSong(false);
    existing->SetIgnore(true);
    existing->SetJustifySystem(false);
    // The prototype is never listed and its own tick of 0 does not matter; the 960 passed to
    // Incorporate decides where the mark goes.
    auto prototype = CreateEndOfSong(zt::ModelServices{c, world.song, n, u}, 0);
    prototype->SetIgnore(true);  // a prototype's flags are not copied
    world.page.calls.clear();
    prototype->Incorporate(0, nullptr, nullptr, 960, 0);
    const auto marks = MarksOf<EndOfSong>();
    // One mark means the existing one was reused. It must hold before marks[0] is read.
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_TRUE(marks[0]->IsEndOfSong());
    EXPECT_TRUE(marks[0]->IsJustifySystem());
    EXPECT_FALSE(marks[0]->IsIgnore());
    EXPECT_THAT(world.page.calls, Contains("RebuildPage"));
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add End of Song");
    // The pointers in marks stay valid across the undo, so the restored values are read through
    // them without fetching the list again.
    world.song->Undo();
    EXPECT_TRUE(marks[0]->IsIgnore());
    EXPECT_FALSE(marks[0]->IsEndOfSong());
}

// Unlike end marks, a second repeat start at the same tick does not merge with the first, and one
// prototype can be incorporated repeatedly.
TEST_F(BarLinesTest, RepeatStartsAddedAtOneTickAreTwoMarks) {
    auto prototype = CreateRepeatStart(zt::ModelServices{c, world.song, n, u}, 0);
    prototype->Incorporate(0, nullptr, nullptr, 480, 0);
    prototype->Incorporate(0, nullptr, nullptr, 480, 0);
    EXPECT_EQ(MarksOf<RepeatStart>().size(), 2u);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Bar zt::IPersistable");
}

TEST_F(BarLinesTest, DraggingADoubleBarIsOneUndoStepAndNothingWhilePlaying) {
    auto bar = Listed(CreateDoubleBar(zt::ModelServices{c, world.song, n, u}, 480));
    // A drag is a MoveTo followed by a DropAt. One Undo must take back both, from 1440 straight to
    // 480.
    bar->MoveTo({}, 100);
    bar->DropAt({}, {}, nullptr, 1440, 0, 100);
    EXPECT_EQ(bar->GetTick(), 1440);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Bar zt::IPersistable");
    world.song->Undo();
    EXPECT_EQ(bar->GetTick(), 480);

    // The undo left the bar at 480, so finding it there again shows that the drop on 960 was
    // refused. The count of one shows that nothing was added at 240 either.
    world.context.SetPlayBusy(true);
    bar->DropAt({}, {}, nullptr, 960, 0, 100);
    CreateDoubleBar(zt::ModelServices{c, world.song, n, u}, 0)->Incorporate(0, nullptr, nullptr, 240, 0);
    EXPECT_EQ(bar->GetTick(), 480);
    EXPECT_EQ(MarksOf<DoubleBar>().size(), 1u);
}

TEST_F(BarLinesTest, TheDragOutlineRunsFromTheFirstStavesTopLineToTheLastStavesBottomLine) {
    world.AddStave("Upper", {.spaceAbove = 1});
    world.AddStave("Lower", {.spaceAbove = 2}, 900);
    // The size is irrelevant, since the outline is checked through the recorded page call and not
    // through pixels.
    Canvas canvas(10, 10);
    auto bar = CreateRepeatStart(zt::ModelServices{c, world.song, n, u}, 480);
    bar->DrawDragImage(canvas.Dc(), {}, 480, 0, nullptr, false);
    EXPECT_THAT(world.page.calls, ElementsAre("XorRect(455,300)(505,1700)"));
}

}  // namespace
}  // namespace zt::test
