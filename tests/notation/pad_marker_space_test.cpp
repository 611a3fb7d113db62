// Pads, custom spaces and play or record markers on the page: their layout values, their
// marks shown only on the screen, placing, dragging and undo.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/displaysettings.h"
#include "core/undo.h"
#include "notation/marker.h"
#include "notation/pad.h"
#include "notation/scaleregion.h"
#include "song/globallist.h"
#include "song/playrangemarkers.h"
#include "support/list_objects.h"
#include "support/log_capture.h"
#include "support/page_world.h"

namespace zt::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs three kinds of page object through a simulated page, song and undo store, which gtest
// builds afresh for each test. The Make helpers only construct an object; a test then passes it to
// Incorporate as a prototype, lists it with AddToSongList, or asks an unlisted one for its
// placements and drawing. A drag is MoveTo followed by DropAt with the same kind. Results are read
// from the song, the undo description, the calls the page recorded and the ink on a canvas. The
// draw target, the layout marks setting and the busy flag live in the shared context, so a change
// lasts until the test sets it back.
class LayoutMarksTest : public ::testing::Test {
protected:
    template <typename T>
    std::vector<std::shared_ptr<T>> Listed() const {
        // Reads the list again on each call, so a vector taken before an Incorporate or Undo must
        // not stand in for the state after it.
        return ObjectsOf<T>(*world.song->GetGlobalList());
    }
    std::shared_ptr<Pad> MakePad(int tick, int width) {
        return CreatePad(zt::ModelServices{&world.context, world.song, &world.notifier, world.context.GetUndoManager()},
                         tick, width);
    }
    // The empty argument is the stave: a space made here belongs to none. A test that needs one on
    // a stave calls CreateScaleRegion itself.
    std::shared_ptr<ScaleRegion> MakeSpace(int tick, int factor, bool relative, int extent) {
        return CreateScaleRegion(
            zt::ModelServices{&world.context, world.song, &world.notifier, world.context.GetUndoManager()}, {}, tick,
            factor, relative, extent);
    }
    // The code selects which end of a range is meant: in these tests 36 moves the play start and
    // 35 the record end, while 40 matches none.
    std::shared_ptr<Marker> MakeMarker(int tick, unsigned code) {
        return CreateMarker(
            zt::ModelServices{&world.context, world.song, &world.notifier, world.context.GetUndoManager()}, tick, code);
    }

    PageWorld world;
};

TEST_F(LayoutMarksTest, ANewPadIsTwoHalfSpacingsWideAndReplacesOneAtItsTick) {
    // The width of 7 is deliberately not the expected one: the added pad has width 2, so
    // Incorporate does not take the prototype's width.
    auto prototype = MakePad(0, 7);
    prototype->Incorporate(0, nullptr, nullptr, 960, 0);
    const auto next = world.song->GetGlobalList()->GetNextPad(0);
    EXPECT_TRUE(next.found);
    EXPECT_EQ(next.width, 100);  // 2 × 100 × 0.5 page units at a spacing of 100
    EXPECT_THAT(world.page.calls, ElementsAre("RebuildPage")) << "the line makes room at once";
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Pad Space");

    // Width 9 marks the listed pad. After the second Incorporate, a width of 9 would mean the old
    // pad was left untouched, and two entries that it was not replaced.
    Listed<Pad>()[0]->SetWidth(9);
    prototype->Incorporate(0, nullptr, nullptr, 960, 0);
    ASSERT_EQ(Listed<Pad>().size(), 1u);
    EXPECT_EQ(Listed<Pad>()[0]->GetWidth(), 2);
}

TEST_F(LayoutMarksTest, DraggingAPadsEndMarkChangesItsWidthAndItsBodyItsTick) {
    auto pad = MakePad(480, 2);
    pad->AddToSongList(0);
    world.page.items.push_back(Item{.kind = Pad::kEndKind, .object = pad});
    pad->MoveTo({}, Pad::kEndKind);
    // A drag of 300 units is three spacings of 100, or six half spacings, so the width goes from 2
    // to 8.
    pad->DropAt({1000, 300}, {1300, 300}, nullptr, 0, 0, Pad::kEndKind);  // three spacings right
    EXPECT_EQ(pad->GetWidth(), 8);
    EXPECT_THAT(world.page.calls, Contains("RebuildLine(1040)"));
    pad->MoveTo({}, Pad::kEndKind);
    // 1300 units left is 26 half spacings; 8 - 26 would be negative, so the lower limit of 1
    // applies.
    pad->DropAt({1300, 300}, {0, 300}, nullptr, 0, 0, Pad::kEndKind);  // far left: kept at 1
    EXPECT_EQ(pad->GetWidth(), 1);
    pad->MoveTo({}, Pad::kBodyKind);
    // Both points are empty here: a body drop takes its new place from the tick argument, an end
    // drop from the distance between the points.
    pad->DropAt({}, {}, nullptr, 720, 0, Pad::kBodyKind);
    EXPECT_EQ(pad->GetTick(), 720);
    world.song->Undo();
    EXPECT_EQ(pad->GetTick(), 480);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Pad Space");
}

TEST_F(LayoutMarksTest, PadsShowBodyAndEndOnTheScreenOnlyWithLayoutMarks) {
    auto pad = MakePad(480, 2);
    const auto objects = pad->Placements();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].kind, Pad::kBodyKind);
    EXPECT_EQ(objects[1].kind, Pad::kEndKind);
    EXPECT_EQ(objects[0].anchor, (owl::TPoint{480, 300}));
    // Two spacings to each side of x 480, and one above and below y 300.
    EXPECT_EQ(objects[0].rect, (owl::TRect{280, 200, 680, 400}));

    Canvas canvas(1000, 600);
    world.PrepareCanvas(canvas);
    for (const auto& object : objects) pad->Draw(canvas.Dc(), object.anchor.x, object.anchor.y, ItemFor(pad, object));
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(PageWorld::PicturePath("pad")));
    const auto ink = canvas.InkBox();
    ASSERT_TRUE(ink);
    // Body from x - 2 s, end mark from x; both within two spacings above the baseline y + s.
    EXPECT_GE(ink->left, 280);
    EXPECT_LE(ink->right, 680);
    EXPECT_GE(ink->top, 200);
    EXPECT_LE(ink->bottom, 401);

    world.context.SetDrawTarget(zt::kPrinterTarget);
    Canvas printed(1000, 600);
    world.PrepareCanvas(printed);
    // Placements returns nothing for the printer, so the item found earlier for the screen is
    // drawn again. This shows that Draw checks the target by itself.
    pad->Draw(printed.Dc(), 480, 300, ItemFor(pad, objects[0]));
    EXPECT_EQ(printed.CountInk(), 0);
    EXPECT_THAT(pad->Placements(), IsEmpty());
    // Back to the screen first; otherwise the printer target alone would empty the placements and
    // the setting would go untested.
    world.context.SetDrawTarget(zt::kScreenTarget);
    world.context.GetDisplaySettings()->LayoutMarks = 0;
    EXPECT_THAT(pad->Placements(), IsEmpty());
}

// The end mark is pressed on its own picture, away from the body's anchor: the first of two
// entries at one anchor would always be the one found.
TEST_F(LayoutMarksTest, APadsEndMarkIsPressedOnItsOwnPicture) {
    auto pad = MakePad(480, 2);
    const auto objects = pad->Placements();
    ASSERT_EQ(objects.size(), 2u);
    const auto end = objects[1];
    Canvas canvas(1000, 600);
    world.PrepareCanvas(canvas);
    // Only the end mark is drawn, so the ink box measured below is its own and not the body's.
    pad->Draw(canvas.Dc(), end.anchor.x, end.anchor.y, ItemFor(pad, end));
    const auto ink = canvas.InkBox();
    ASSERT_TRUE(ink);
    EXPECT_NE(end.anchor, objects[0].anchor);
    EXPECT_GT(end.anchor.x, ink->left);
    EXPECT_LT(end.anchor.x, ink->right);
    EXPECT_GE(ink->left, objects[0].anchor.x) << "the end mark stands right of the pad's tick";
}

TEST_F(LayoutMarksTest, ACustomSpacePlacedWhereOneStandsLeavesOneWithTheNewValues) {
    auto first = MakeSpace(480, 100, true, 0);
    first->Incorporate(0, nullptr, nullptr, 0, 0);
    auto second = MakeSpace(480, 150, false, 2);
    // Both calls pass the same tick, so the second space meets the first one already in the list.
    second->Incorporate(0, nullptr, nullptr, 0, 0);
    const auto spaces = Listed<ScaleRegion>();
    ASSERT_EQ(spaces.size(), 1u);
    EXPECT_NE(spaces[0], first);  // a copy joins the list, not the prototype
    EXPECT_EQ(spaces[0]->GetFactor(), 150);
    EXPECT_EQ(spaces[0]->GetExtent(), 2);
    EXPECT_FALSE(spaces[0]->IsRelativeToGlobalWidth());
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Custom Space");
    world.song->Undo();
    // One undo brings back the replaced space, so removing the old and adding the new belong to a
    // single operation.
    EXPECT_EQ(Listed<ScaleRegion>()[0]->GetFactor(), 100);
}

TEST_F(LayoutMarksTest, ACustomSpaceDrawsItsMarkOnTheScreenAndNeverWhilePlayingMoves) {
    auto space = MakeSpace(480, 100, true, 0);
    space->AddToSongList(0);
    Canvas canvas(800, 600);
    world.PrepareCanvas(canvas);
    space->Draw(canvas.Dc(), 480, 200, DisplayItem(Item{.kind = ScaleRegion::kSpaceDisplayKind, .object = space}));
    EXPECT_GT(canvas.CountInk(), 0);
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(PageWorld::PicturePath("custom-space")));
    world.context.SetDrawTarget(zt::kMetafileTarget);
    Canvas metafile(800, 600);
    space->Draw(metafile.Dc(), 480, 200, DisplayItem(Item{.kind = ScaleRegion::kSpaceDisplayKind, .object = space}));
    EXPECT_EQ(metafile.CountInk(), 0);

    world.context.SetPlayBusy(true);
    space->MoveTo({}, ScaleRegion::kSpaceDisplayKind);
    // The drop is ignored while the song plays, and the space stays at 480. Range markers behave
    // differently and may be moved then.
    space->DropAt({}, {}, nullptr, 960, 0, ScaleRegion::kSpaceDisplayKind);
    EXPECT_EQ(space->GetTick(), 480);
}

TEST_F(LayoutMarksTest, ACustomSpacesMarkStandsAtTheTopOfItsLineOrStaveOnTheScreenOnly) {
    auto free = MakeSpace(480, 100, true, 0);
    auto spaced = world.AddStave("Spaced", {.spaceAbove = 2}, 700);
    auto onStave = CreateScaleRegion(
        zt::ModelServices{&world.context, world.song, &world.notifier, world.context.GetUndoManager()}, spaced, 480,
        100, true, 0);
    // Gives this lookup an x that differs from the tick's usual 480, so an anchor at 470 proves
    // the mark takes its x from here.
    world.page.markX[{13, 480}] = 470;
    const auto a = free->Placements();
    const auto b = onStave->Placements();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].kind, ScaleRegion::kSpaceDisplayKind);
    EXPECT_EQ(a[0].anchor, (owl::TPoint{470, 300}));  // line top 200 + s
    // 200 + 700 = 900, without the extra spacing that the space with no stave gets.
    EXPECT_EQ(b[0].anchor, (owl::TPoint{470, 900}));  // line top + the stave's screen offset
    // From half a spacing left of the anchor to three and a half right of it, and one spacing
    // above and below.
    EXPECT_EQ(a[0].rect, (owl::TRect{420, 200, 820, 400}));
    world.context.GetDisplaySettings()->LayoutMarks = 0;
    EXPECT_THAT(free->Placements(), IsEmpty());
    // Switched on again so that the printer target is the only reason left for an empty result.
    world.context.GetDisplaySettings()->LayoutMarks = 1;
    world.context.SetDrawTarget(zt::kPrinterTarget);
    EXPECT_THAT(free->Placements(), IsEmpty());
}

TEST_F(LayoutMarksTest, ACustomSpacesDragLineRunsAcrossTheLinesStaves) {
    world.AddStave("Upper", {.spaceAbove = 1});
    world.AddStave("Lower", {}, 900);
    Canvas canvas(10, 10);
    MakeSpace(0, 100, true, 0)->DrawDragImage(canvas.Dc(), {}, 480, 0, nullptr, false);
    // The x follows the tick dragged to, not the space's own tick 0. The line starts one spacing
    // below the line top, 200 + 100, and ends four spacings below the lower stave's 200 + 900.
    EXPECT_THAT(world.page.calls, ElementsAre("XorLine(480,300)(480,1500)"));
}

TEST_F(LayoutMarksTest, AddingAndDroppingAMarkerMoveTheSongsRangeMarkerEvenWhilePlaying) {
    auto& range = *world.song->GetPlayRangeMarkers();
    auto playFrom = MakeMarker(0, 36);
    playFrom->Incorporate(0, nullptr, nullptr, 960, 0);
    EXPECT_EQ(range.GetPlayFrom(), 960);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Marker");
    // The prototype is not listed: adding a marker only sets the tick of the marker the song
    // already holds.
    EXPECT_TRUE(world.song->GetGlobalList()->empty());

    world.context.SetPlayBusy(true);
    auto recordTo = MakeMarker(0, 35);
    recordTo->MoveTo({}, Marker::kDisplayKind);
    // This marker is a fresh object, yet the drop reaches the song's own record end, and the busy
    // flag does not stop it.
    recordTo->DropAt({}, {}, nullptr, 1440, 0, Marker::kDisplayKind);
    EXPECT_EQ(range.GetRecordTo(), 1440);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Marker");

    // An unknown code still opens its operation but moves nothing.
    MakeMarker(0, 40)->Incorporate(0, nullptr, nullptr, 480, 0);
    EXPECT_EQ(range.GetPlayFrom(), 960);
    EXPECT_EQ(range.GetRecordFrom(), 0);
}

TEST_F(LayoutMarksTest, UndoingAMarkerMoveTellsThePlayWindowTheSongsLastTime) {
    // Takes the song's own marker, because the undo is checked on the very object that was
    // dragged.
    auto playTo = std::dynamic_pointer_cast<Marker>(world.song->GetPlayRangeMarkers()->GetPlayToMarker());
    ASSERT_TRUE(playTo);
    playTo->MoveTo({}, Marker::kDisplayKind);
    playTo->DropAt({}, {}, nullptr, 1800, 0, Marker::kDisplayKind);
    world.song->Undo();
    EXPECT_EQ(playTo->GetTick(), 0);
    // Exactly one entry: the drop to 1800 reported nothing here, and the undo reported the song's
    // last time rather than the marker's restored tick of 0.
    EXPECT_THAT(world.player.markerTicks, ElementsAre(world.song->GetLastTime()));
}

TEST_F(LayoutMarksTest, AMarkerIsDrawnOnTheScreenAndNotPrinted) {
    auto marker = MakeMarker(480, 36);
    const auto objects = marker->Placements();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].anchor, (owl::TPoint{480, 300}));
    // Three spacings on every side of the anchor.
    EXPECT_EQ(objects[0].rect, (owl::TRect{180, 0, 780, 600}));
    Canvas canvas(1000, 700);
    world.PrepareCanvas(canvas);
    marker->Draw(canvas.Dc(), 480, 300, ItemFor(marker, objects[0]));
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(PageWorld::PicturePath("marker-play-from")));
    const auto ink = canvas.InkBox();
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, 380);  // drawn from x - s, on the baseline y + s
    EXPECT_LE(ink->bottom, 401);

    world.context.SetDrawTarget(zt::kPrinterTarget);
    Canvas printed(1000, 700);
    world.PrepareCanvas(printed);
    marker->Draw(printed.Dc(), 480, 300, ItemFor(marker, objects[0]));
    EXPECT_EQ(printed.CountInk(), 0);
}

TEST_F(LayoutMarksTest, AMarkersDragPoleHasItsFlagPointingTheWayItsRangeGoes) {
    world.AddStave("Treble", {.spaceAbove = 1});
    Canvas canvas(10, 10);
    MakeMarker(0, 36)->DrawDragImage(canvas.Dc(), {}, 480, 0, nullptr, false);
    MakeMarker(0, 37)->DrawDragImage(canvas.Dc(), {}, 480, 0, nullptr, false);
    // Each marker draws a pole from 200 to 700 and then a flag two spacings long at its top: code
    // 36 points right to 680, code 37 left to 280.
    EXPECT_THAT(world.page.calls, ElementsAre("XorLine(480,200)(480,700)", "XorLine(480,200)(680,200)",
                                              "XorLine(480,200)(480,700)", "XorLine(480,200)(280,200)"));
}

}  // namespace
}  // namespace zt::test
