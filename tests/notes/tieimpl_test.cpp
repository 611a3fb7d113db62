// The curved connectors: shape limits, points, the handle drag, flipping and unlinking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "core/ipagesize.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "support/log_capture.h"
#include "tests/notes/connector_world.h"

using namespace zt::test;

namespace {

// Checks the geometry, editing and undo of the connectors drawn between two notes. The fixture
// builds a tie in a test world; the tests then change it through setters, drags or flips and read
// back the stored values, the undo store and the recorded notifications. The expected numbers rest
// on one scale: a unit of offset, extension or curvature is 10 page units, y grows downward, and
// flip 1 puts the curve above the heads. MakeTie must run before MakeSlur, which joins the same
// two notes. The last test needs no fixture and checks how ArchClearOf bends a curve piece around
// boxes.
class TieImplTest : public ::testing::Test {
protected:
    // A tie from a note at tick 1000 to one at 1240, both at step 9: heads at y 550.
    std::shared_ptr<Tie> MakeTie(int flip, int startExtension = 2, int endExtension = 2, int curvature = 4) {
        from = world.Note({.tick = 1000, .tone = 9});
        to = world.Note({.tick = 1240, .tone = 9});
        auto tie = CreateTie(world.Services(), world.track, world.stave, from, to, flip, startExtension, endExtension,
                             curvature);
        // The notes hold their own links to the tie, apart from the tie's links to them; the
        // DetachAttachments test depends on both directions being set.
        from->SetTieRight(tie);
        to->SetTieLeft(tie);
        tie->AddToSongList(0);
        // Tests count snapshots and notifications from zero, so the traces of building the tie
        // must be gone before it is handed over.
        world.Forget();
        world.Manager().NextOperationNumber();
        return tie;
    }
    // A slur over the tie's notes, linked from them.
    std::shared_ptr<Slur> MakeSlur() {
        // from and to are null until MakeTie has run. Unlike the tie, this slur is not added to
        // the song list.
        auto slur = CreateSlur(world.Services(), world.track, world.stave, from, to, 0, 2, 2, 4);
        from->SetSlurRight(slur);
        to->SetSlurLeft(slur);
        return slur;
    }
    int SnapshotCount() { return world.Store().GetUndoCount(); }

    ConnectorWorld world;
    std::shared_ptr<LinkNote> from, to;
};

TEST_F(TieImplTest, ShapeSettersClampToTheDisplayLimits) {
    // Member pointers let one loop drive every setter. A value must end up different from what
    // MakeTie stored, since a setter that changes nothing takes no snapshot and the count of 1
    // would fail.
    struct Case {
        const char* name;
        void (TieImpl::*set)(int);
        int (TieImpl::*get)() const;
        int value, stored;
    } cases[] = {
        {"curvature below", &TieImpl::SetCurvature, &TieImpl::GetCurvature, 1, 5},
        {"curvature above", &TieImpl::SetCurvature, &TieImpl::GetCurvature, 500, 100},
        {"start extension", &TieImpl::SetStartCurveExtension, &TieImpl::GetStartCurveExtension, -3, 0},
        {"end extension", &TieImpl::SetEndCurveExtension, &TieImpl::GetEndCurveExtension, 70, 50},
        {"end offset", &TieImpl::SetEndCurveOffset, &TieImpl::GetEndCurveOffset, -250, -200},
        {"start offset", &TieImpl::SetStartCurveOffset, &TieImpl::GetStartCurveOffset, 201, 200},
        {"flip is not clamped", &TieImpl::SetFlip, &TieImpl::GetFlip, 7, 7},
    };
    for (const auto& c : cases) {
        // A new tie for each case brings the snapshot count back to 0, so the 1 expected below
        // belongs to this setter alone.
        auto tie = MakeTie(0);
        ((*tie).*c.set)(c.value);
        EXPECT_EQ(((*tie).*c.get)(), c.stored) << c.name;
        EXPECT_EQ(SnapshotCount(), 1) << c.name;
        // Stops the test here if nothing was announced, because back() on an empty container is
        // undefined.
        ASSERT_FALSE(world.notifier.actions.empty()) << c.name;
        EXPECT_EQ(world.notifier.actions.back().action, zt::ActionType::Changed) << c.name;
    }
}

TEST_F(TieImplTest, LimitsComeFromTheSettings) {
    // A second world with its own settings, so the fixture's default limits of 5 to 100 play no
    // part here.
    ConnectorWorld tight("Display { MaxCurvature 30 MinCurvature 10 MaxCurveOffset 20 }");
    auto a = tight.Note({.tick = 0}), b = tight.Note({.tick = 240});
    auto tie = CreateTie(tight.Services(), tight.track, tight.stave, a, b, 0, 2, 2, 4);
    tie->SetCurvature(50);
    EXPECT_EQ(tie->GetCurvature(), 30);
    tie->SetCurvature(1);
    EXPECT_EQ(tie->GetCurvature(), 10);
    // One setting bounds the offset on both sides: a MaxCurveOffset of 20 allows -20 to 20, so -99
    // becomes -20.
    tie->SetStartCurveOffset(-99);
    EXPECT_EQ(tie->GetStartCurveOffset(), -20);
}

TEST_F(TieImplTest, TheStoredValueChangesNothingEvenOutsideTheLimits) {
    auto tie = MakeTie(0, 2, 2, 500);  // made unclamped
    // The setter must compare with the stored value before it clamps. Clamping first would turn
    // 500 into 100, see a difference and store it.
    tie->SetCurvature(500);
    EXPECT_EQ(tie->GetCurvature(), 500);
    EXPECT_EQ(SnapshotCount(), 0);
    EXPECT_TRUE(world.notifier.actions.empty());
}

TEST_F(TieImplTest, ALockedTrackRefusesEveryShapeChange) {
    auto tie = MakeTie(0);
    // The lock covers the links as well as the numbers, so SetFromNote(nullptr) below must leave
    // the note in place.
    world.track->SetEditable(false);
    tie->SetCurvature(50);
    tie->SetFlip(1);
    tie->SetFromNote(nullptr);
    EXPECT_EQ(tie->GetCurvature(), 4);
    EXPECT_EQ(tie->GetFlip(), 0);
    EXPECT_EQ(tie->GetFromNote(), from);
}

TEST_F(TieImplTest, ControlPointsTopAndHandleRadius) {
    // With flip 1 the start point is 550 - 50 = 500. An extension of 2 lifts the control points by
    // 20 to 480, and a curvature of 4 lifts the top by another 40 to 440.
    auto tie = MakeTie(1);
    EXPECT_EQ(tie->GetStartPoint(true), (owl::TPoint{1000, 500})) << "half a line above the head";
    EXPECT_EQ(tie->GetStartControlPoint(), (owl::TPoint{1000, 480}));
    EXPECT_EQ(tie->GetEndControlPoint(), (owl::TPoint{1240, 480}));
    EXPECT_EQ(tie->GetMidPoint(), (owl::TPoint{1120, 480}));
    EXPECT_EQ(tie->GetCurveHeight(), -40);
    EXPECT_EQ(tie->GetCurveTop(), (owl::TPoint{1120, 440}));
    EXPECT_EQ(tie->GetHandleRadius(), 25);

    // Flip 0 mirrors the sums below the heads: 550 + 50 = 600 for the start point, 620 for the
    // control points, 660 for the top. The offset of -3 moves the start control point 30 to the
    // left, to 970.
    tie->SetFlip(0);
    tie->SetStartCurveOffset(-3);
    EXPECT_EQ(tie->GetStartPoint(true), (owl::TPoint{1000, 600})) << "half a line below the head";
    EXPECT_EQ(tie->GetStartControlPoint(), (owl::TPoint{970, 620}));
    EXPECT_EQ(tie->GetCurveTop().y, 660);
}

TEST_F(TieImplTest, EndPointsAtFlippedHeadsAndStemEnds) {
    // A flipped head moves its end point sideways by this width: right to 1130 with the stem up,
    // left to 870 with the stem down.
    world.context.SetHorizontalScale(130);
    // The tie stays at the head in each case. On the stem side the slur goes 50 beyond the stem
    // end, 550 - 350 - 50 = 150, while the tuplet goes 25 beyond it, to 175, and half a head width
    // sideways, to 1065. On the head side the tuplet keeps 75 from the head where the others keep
    // 50.
    struct Case {
        int stem;
        bool headFlipped;
        int flip;
        owl::TPoint tie, slur, tuplet;
    } cases[] = {
        // head at (1000, 550); the stem end is 350 above (stem up) or below (down)
        {1, false, 0, {1000, 600}, {1000, 600}, {1000, 625}},
        {1, true, 0, {1130, 600}, {1130, 600}, {1130, 625}},
        {0, true, 1, {870, 500}, {870, 500}, {870, 475}},
        {1, false, 1, {1000, 500}, {1000, 150}, {1065, 175}},  // on the stem side
        {0, false, 0, {1000, 600}, {1000, 950}, {935, 925}},
    };
    for (const auto& c : cases) {
        auto a = world.Note({.tick = 1000, .tone = 9, .stem = c.stem, .headFlipped = c.headFlipped});
        auto b = world.Note({.tick = 1240, .tone = 9, .stem = c.stem, .headFlipped = c.headFlipped});
        // All three factories take the same arguments, so one tuple builds three connectors over
        // the same pair of notes.
        auto args = std::make_tuple(world.Services(), world.track, world.stave, a, b, c.flip, 2, 2, 4);
        auto tie = std::apply(CreateTie, args);
        auto slur = std::apply(CreateSlur, args);
        auto tuplet = std::apply(CreateTriplet, args);
        EXPECT_EQ(tie->GetStartPoint(true), c.tie) << c.stem << c.headFlipped << c.flip;
        // Both notes share stem and head, so the end point is the start point moved by the 240
        // between their ticks.
        EXPECT_EQ(tie->GetEndPoint(true), (owl::TPoint{c.tie.x + 240, c.tie.y}));
        EXPECT_EQ(slur->GetStartPoint(true), c.slur) << c.stem << c.headFlipped << c.flip;
        EXPECT_EQ(tuplet->GetStartPoint(true), c.tuplet) << c.stem << c.headFlipped << c.flip;
    }
}

TEST_F(TieImplTest, DraggingTheStartHandleStoresOffsetAndExtension) {
    auto tie = MakeTie(1);
    // 1000 curve units right and 3 units above the start point (1000, 500).
    const auto shape = tie->ComputeCurve(1000 + 10000, 470, 1010, false);
    // The drag asks for 10000 / 10 = 1000 and is held at the limit of 200, which puts the start
    // control point at 1000 + 200 * 10 = 3000 instead of under the pointer.
    EXPECT_EQ(tie->GetStartCurveOffset(), 200);
    EXPECT_EQ(tie->GetStartCurveExtension(), 3);
    EXPECT_EQ(shape.startControl, (owl::TPoint{3000, 470}));
    EXPECT_EQ(shape.endControl, tie->GetEndControlPoint());
    EXPECT_EQ(shape.top.x, (1240 - 3000) / 2 + 3000);
    EXPECT_EQ(shape.top.y, (480 - 470) / 2 + 470 - 40);
    // Offset and extension both changed, yet one drag takes a single snapshot.
    EXPECT_EQ(SnapshotCount(), 1);
    EXPECT_EQ(world.notifier.actions.back().object, tie);
}

TEST_F(TieImplTest, DraggingTheCurveSetsTheCurvatureFromThePull) {
    auto tie = MakeTie(0);
    // The control points' midpoint lies at y 620; a pull 150 below gives curvature 15.
    auto shape = tie->ComputeCurve(1100, 770, 20, false);
    EXPECT_EQ(tie->GetCurvature(), 15);
    EXPECT_EQ(shape.top.y, 770);
    // A y of 600 lies above 620 while the curve hangs below, so the pull is negative and clamps to
    // 5. Part 2050 drags the curve just as part 20 does.
    tie->ComputeCurve(1100, 600, 2050, false);  // pulled the wrong way: the minimum
    EXPECT_EQ(tie->GetCurvature(), 5);
}

TEST_F(TieImplTest, APreviewDragChangesNothing) {
    auto tie = MakeTie(1);
    // The start handle, the end handle and the curve itself. The last argument, true, makes
    // ComputeCurve return the shape without storing it.
    for (int part : {1010, 1011, 20}) {
        const auto shape = tie->ComputeCurve(4000, 100, part, true);
        EXPECT_NE(shape.top, tie->GetCurveTop()) << part << ": the preview shows the new curve";
    }
    EXPECT_EQ(tie->GetStartCurveOffset(), 0);
    EXPECT_EQ(tie->GetEndCurveOffset(), 0);
    EXPECT_EQ(tie->GetStartCurveExtension(), 2);
    EXPECT_EQ(tie->GetCurvature(), 4);
    EXPECT_EQ(SnapshotCount(), 0);
    EXPECT_TRUE(world.notifier.actions.empty());
}

// The page breaks its line at tick 1100, and the paper's right edge lies at x 9000.
class TwoLinePage : public TestPageView {
public:
    // The tie's notes at ticks 1000 and 1240 get different line tops, which is what makes the tie
    // cross a line break.
    int GetLineTop(int tick) const override { return tick < 1100 ? 0 : 3000; }
};

TEST_F(TieImplTest, DraggingACurveAcrossLinesRunsItToTheRightMargin) {
    TwoLinePage page;
    // Set far beyond the paper, so the expected 9000 can only come from the paper width of 10000
    // less the margin of 1000.
    page.lineEnd = 100000;
    world.context.SetPageView(&page);
    world.context.GetPageSize()->SetPaperSize({10000, 14000});
    world.context.GetPageSize()->SetMargins({500, 500, 1000, 500});
    auto tie = MakeTie(0);
    const auto shape = tie->ComputeCurve(1100, 800, 20, false);
    EXPECT_EQ(shape.endControl, (owl::TPoint{9000, 620})) << "at the start control point's height";
    EXPECT_EQ(shape.top.x, (9000 - 1000) / 2 + 1000);
    // (800 - 620) / 10 = 18: the end control point at the margin keeps the height 620, so the
    // midpoint does too.
    EXPECT_EQ(tie->GetCurvature(), 18);  // the pull from 620
    // The page is a local that dies before the fixture does, so the context must not keep pointing
    // at it.
    world.context.SetPageView(&world.page);
}

TEST_F(TieImplTest, DropAtAppliesTheDragAtTheEndPoint) {
    auto tie = MakeTie(0);
    // The end point is (1240, 600), so the drop gives 50 / 10 = 5 for the offset and (650 - 600) /
    // 10 = 5 for the extension.
    tie->DropAt({0, 0}, {1240 + 50, 650}, nullptr, 0, 0, 1011);
    EXPECT_EQ(tie->GetEndCurveOffset(), 5);
    EXPECT_EQ(tie->GetEndCurveExtension(), 5);
}

TEST_F(TieImplTest, FlippingATieTwiceLeavesTwoFlipOperations) {
    auto tie = MakeTie(0);
    tie->Activate(0, 0, 20);
    EXPECT_EQ(tie->GetFlip(), 1);
    tie->Activate(0, 0, 20);
    EXPECT_EQ(tie->GetFlip(), 0);
    // Newest first: the first undo takes back the second flip and gives 1, the next gives 0. Had
    // the two flips merged into one operation, the second pass would fail.
    for (const int flipBefore : {1, 0}) {
        EXPECT_EQ(world.Store().GetUndoDescription(), "Flip Tie");
        world.song->Undo();
        EXPECT_EQ(tie->GetFlip(), flipBefore);
    }
}

TEST_F(TieImplTest, FlipUndoTextsAndDragOperations) {
    auto tie = MakeTie(0);
    auto slur = CreateSlur(world.Services(), world.track, world.stave, from, to, 0, 15, 15, 20);
    auto tuplet = CreateTriplet(world.Services(), world.track, world.stave, from, to, 1, 15, 15, 20);
    slur->Activate(0, 0, 20);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Flip Slur");
    // A tuplet is flipped through its own part number, 45, where the tie and slur use 20. It was
    // made with flip 1, so flipping gives 0.
    tuplet->Activate(0, 0, 45);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Flip Triplet");
    EXPECT_EQ(tuplet->GetFlip(), 0);
    // MoveTo alone opens the operation: no shape has changed yet when its name is read.
    tie->MoveTo({}, 1010);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Tie");
    slur->MoveTo({}, 1010);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Slur");
    tuplet->MoveTo({}, 1140);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Triplet");
}

TEST_F(TieImplTest, FlippingWithoutASongLogsAndChangesNothing) {
    auto tie = MakeTie(0);
    auto slur = MakeSlur();
    LogCapture log;
    // The context drops its pointer before the song is released, so it never refers to a song that
    // is gone. Both connectors are built earlier, while there still is one.
    world.context.SetSong(nullptr);
    world.song.reset();
    tie->Activate(0, 0, 20);
    slur->Activate(0, 0, 20);
    EXPECT_EQ(tie->GetFlip(), 0);
    EXPECT_EQ(slur->GetFlip(), 0);
    EXPECT_THAT(log.Text(), ::testing::HasSubstr("tie 103 attempting to lock song"));
    EXPECT_THAT(log.Text(), ::testing::HasSubstr("slur 107 attempting to lock song"));
}

TEST_F(TieImplTest, DetachAttachmentsClearsTheNotesLinksToItOnly) {
    auto tie = MakeTie(0);
    auto slur = MakeSlur();
    // The same two notes carry both connectors, so this shows that detaching the slur leaves the
    // tie's links alone.
    slur->DetachAttachments();
    EXPECT_EQ(from->GetSlurRight(), nullptr);
    EXPECT_EQ(to->GetSlurLeft(), nullptr);
    EXPECT_EQ(from->GetTieRight(), tie);
    EXPECT_EQ(to->GetTieLeft(), tie);
    tie->DetachAttachments();
    EXPECT_EQ(from->GetTieRight(), nullptr);
    EXPECT_EQ(to->GetTieLeft(), nullptr);
    // Detaching works on the notes' side only; each connector still knows its two notes. The casts
    // give the list a single element type.
    for (const TieImpl* connector : {static_cast<TieImpl*>(tie.get()), static_cast<TieImpl*>(slur.get())}) {
        EXPECT_EQ(connector->GetFromNote(), from);
        EXPECT_EQ(connector->GetToNote(), to);
    }
}

TEST_F(TieImplTest, SettingTheLinkedNoteAgainChangesNothing) {
    auto tie = MakeTie(0);
    tie->SetFromNote(from);
    tie->SetToNote(to);
    EXPECT_EQ(SnapshotCount(), 0);
    // Clearing a link is a real change and takes a snapshot. With one end missing the tie no
    // longer counts as lying on one stave.
    tie->SetToNote(nullptr);
    EXPECT_EQ(tie->GetToNote(), nullptr);
    EXPECT_FALSE(tie->IsOnOneStave());
    EXPECT_EQ(SnapshotCount(), 1);
}

TEST_F(TieImplTest, DumpNamesTheNotesTicksOrTheMissingNote) {
    auto tie = MakeTie(0);
    std::ostringstream out;
    tie->Dump(out);
    EXPECT_EQ(out.str(), "Tie Beat -1 from 1000 to 1240");
    // The note must lose its holders before the tie can see it gone: the note list, whatever the
    // undo store keeps, and the fixture's own pointer. The tie itself does not keep its note
    // alive.
    world.song->GetNoteList()->Detach(to, 1);
    world.Forget();
    to.reset();
    std::ostringstream gone;
    tie->Dump(gone);
    EXPECT_EQ(gone.str(), "Tie Beat -1 from 1000 ***ERROR*** to nullptr note ");
}

TEST_F(TieImplTest, UndoRestoresShapeAndLinks) {
    auto tie = MakeTie(0);
    // All three changes fall into one operation, so a single Undo takes back the numbers and the
    // link together.
    world.song->StartNewOperation("Edit Tie");
    tie->SetCurvature(30);
    tie->SetEndCurveOffset(12);
    tie->SetToNote(nullptr);
    world.song->Undo();
    EXPECT_EQ(tie->GetCurvature(), 4);
    EXPECT_EQ(tie->GetEndCurveOffset(), 0);
    EXPECT_EQ(tie->GetToNote(), to);
    tie->SetCurvature(31);
    EXPECT_EQ(tie->GetCurvature(), 31);
    EXPECT_GT(SnapshotCount(), 0) << "a change after the undo takes a new snapshot";
}

TEST_F(TieImplTest, SelectedNotesBringTheirConnectorIntoTheSelection) {
    auto tie = MakeTie(0);
    tie->SelectIfMatching({});
    EXPECT_FALSE(tie->IsSelected());
    // One selected end is enough; from stays unselected.
    to->Select();
    tie->SelectIfMatching({});
    tie->SelectIfMatching({});
    EXPECT_TRUE(tie->IsSelected()) << "and it never toggles off";
}

TEST_F(TieImplTest, IdentityOfTheThreeConnectors) {
    auto tie = MakeTie(0);
    auto slur = CreateSlur(world.Services(), world.track, world.stave, from, to, 0, 15, 15, 20);
    auto tuplet = CreateTriplet(world.Services(), world.track, world.stave, from, to, 0, 15, 15, 20);
    // The part numbers are the ones other tests pass to Activate, MoveTo and ComputeCurve, so a
    // changed value here also changes what those calls must be given.
    EXPECT_EQ(std::make_tuple(tie->GetKind(), tie->GetObjectType(), tie->GetListType(), tie->GetMainDisplayKind()),
              std::make_tuple(338, 7, 2, 20));
    EXPECT_EQ(std::make_tuple(slur->GetKind(), slur->GetObjectType(), slur->GetLeftHandleKind(), slur->GetCurveKind()),
              std::make_tuple(325, 8, 1010, 2050));
    EXPECT_EQ(std::make_tuple(tuplet->GetKind(), tuplet->GetObjectType(), tuplet->GetMainDisplayKind(),
                              tuplet->GetLeftHandleKind(), tuplet->GetRightHandleKind(), tuplet->GetCurveKind()),
              std::make_tuple(343, 22, 45, 1140, 1141, 2070));
    EXPECT_EQ(tie->GetTick(), -1);
    EXPECT_EQ(tie->GetTone(), -1);
    EXPECT_EQ(tuplet->GetDisplayObjectType(), 20);
    EXPECT_TRUE(tie->IsInSongList());
}

}  // namespace

// A piece of curve arched clear of boxes of ink between its ends: from (1000, 500) to
// (2000, 500), a spacing of 100 page units, bent two spacings up (or down).
TEST(ArchClearOf, DeepensTheCrownOrMovesAnEndAsTheInkUnderItNeeds) {
    // fromY, toY and deeper hold the expected direction of change and not an amount, so the table
    // stands even if the exact clearance differs.
    struct Case {
        const char* name;
        int height;
        owl::TRect box;
        // -1: less than it was, 0: as it was, 1: more.
        int fromY;
        int toY;
        int deeper;
    };
    const Case cases[] = {
        {"a note under the chord, out of its way", -200, {1400, 600, 1500, 700}, 0, 0, 0},
        {"a high note in the middle", -200, {1450, 300, 1550, 600}, 0, 0, 1},
        {"a high note beside the start", -200, {1020, 300, 1080, 600}, -1, 0, 0},
        {"a high note beside the end", -200, {1920, 300, 1980, 600}, 0, -1, 0},
        {"a note too high for the deepest crown", -200, {1450, -1000, 1550, 600}, -1, -1, 1},
        {"a low note in the middle, under", 200, {1450, 400, 1550, 700}, 0, 0, 1},
    };
    constexpr int kSpacing = 100;
    const CurvePiece piece{{1000, 500}, {2000, 500}, 0};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CurvePiece given = piece;
        given.height = each.height;
        const std::vector<owl::TRect> ink{each.box};
        const auto cleared = ArchClearOf(given, ink, kSpacing / 4, kSpacing / 4, kSpacing, 64);
        // Gives the sign of a change. As y grows downward, -1 for an end means it moved up;
        // heights are compared by absolute value so that upward and downward curves read alike.
        const auto compare = [](int now, int was) { return now < was ? -1 : (now > was ? 1 : 0); };
        EXPECT_EQ(cleared.from.x, 1000);
        EXPECT_EQ(cleared.to.x, 2000);
        EXPECT_EQ(compare(cleared.from.y, 500), each.fromY);
        EXPECT_EQ(compare(cleared.to.y, 500), each.toY);
        EXPECT_EQ(compare(std::abs(cleared.height), std::abs(each.height)), each.deeper);
        // Never deeper than a quarter of its length, and clear: arching it again changes nothing.
        EXPECT_LE(std::abs(cleared.height), 250);
        // A second pass over the result must find nothing left to move, which proves that the
        // first one finished its work.
        const auto again = ArchClearOf(cleared, ink, kSpacing / 4, kSpacing / 4, kSpacing, 64);
        EXPECT_EQ(again.from, cleared.from);
        EXPECT_EQ(again.to, cleared.to);
        EXPECT_EQ(again.height, cleared.height);
    }
}
