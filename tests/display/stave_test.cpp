// Staves: settings with undo, order, list membership, dump, and their drawing on the page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "core/displaysettings.h"
#include "core/font.h"
#include "core/iundo.h"
#include "notation/clef.h"
#include "platform/gdi/dcguards.h"
#include "song/keysiglist.h"
#include "support/canvas.h"
#include "support/log_capture.h"
#include "support/stave_world.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// Drives staves through a StaveWorld and checks what they leave behind: undo records, notifier
// events, log lines and page calls on one side, pixels on the other. The plain tests call setters,
// list operations and drag handlers directly and then read those recordings. StaveDrawingTest
// builds on the same fixture, adding a scaled canvas and a Draw helper that passes a display item
// to the stave, whose kind number selects what is drawn. Recordings pile up within a test, so some
// tests clear them, or whiten the canvas, before the step they measure.
class StaveTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture for each test, so every test starts with its own world
    // and can drop the song or change the layout without putting it back.
    StaveWorld world;
};

// The one snapshot holds the state before the first change, which is why a single Undo resets both
// the space above and the clef flag.
TEST_F(StaveTest, SettersTakeOneSnapshotPerOperationAndAnnounce) {
    auto stave = world.ListedStave("Piano");
    world.model.song->StartNewOperation("Edit Stave");
    // Cleared after the setup so that the two notices counted below come from the setters: one for
    // the space, one for the first SetHideClef.
    world.model.notifier.actions.clear();
    stave->SetSpaceAbove(7);
    stave->SetHideClef(true);
    stave->SetHideClef(true);    // equal: nothing
    stave->SetScreenOffset(40);  // dragging only: no snapshot, no notice
    EXPECT_EQ(world.Store().GetUndoCount(), 2 + 1) << "the operation's markers and one snapshot";
    EXPECT_EQ(world.model.notifier.actions.size(), 2u);
    EXPECT_EQ(stave->GetScreenOffset(), 40);

    world.model.song->Undo();
    EXPECT_EQ(stave->GetSpaceAbove(), 0);
    EXPECT_FALSE(stave->GetHideClef());
}

// The stave numbered 1 goes to -1 and the one numbered 0 goes to 1, which swaps their order. Undo
// must restore the list order as well as the numbers, and must announce the list change so that
// views follow.
TEST_F(StaveTest, UndoOfANumberChangePutsTheStaveBackInItsPlace) {
    auto first = world.ListedStave("One", {}, 0);
    auto second = world.ListedStave("Two", {}, 1);
    world.model.song->StartNewOperation("Renumber");
    second->SetNumber(-1);
    first->SetNumber(1);
    world.model.song->Undo();
    ASSERT_EQ(world.Staves().size(), 2);
    EXPECT_EQ(world.Staves().GetStaves()[0], first);
    EXPECT_EQ(world.Staves().GetStaves()[1], second);
    EXPECT_THAT(world.model.notifier.events, ::testing::Contains(zt::StaveListChanged));
}

// No operation is started here, so the undo list holds just the two records, without the markers
// counted in the setter test. Adding also gives the stave a nonzero id.
TEST_F(StaveTest, AddingAndRemovingWriteUndoRecords) {
    auto stave = world.MakeStave("Flute");
    stave->AddToSongList(0);
    EXPECT_NE(stave->GetId(), 0);
    stave->RemoveFromSongList(0);
    EXPECT_THAT(ViewRecords(world.Store().GetUndoList()),
                ElementsAre(RecordView{UndoKind::Added, ""}, RecordView{UndoKind::Removed, ""}));
    EXPECT_TRUE(world.Staves().empty());
}

// With equal numbers IsBefore answers true in both directions, so it is not a strict ordering and
// does not meet what std::sort requires of a comparison.
TEST_F(StaveTest, EqualNumbersAreBeforeEachOtherBothWays) {
    auto a = world.MakeStave("A", {}, 2), b = world.MakeStave("B", {}, 2), c = world.MakeStave("C", {}, 3);
    EXPECT_TRUE(a->IsBefore(*b));
    EXPECT_TRUE(b->IsBefore(*a));
    EXPECT_TRUE(a->IsBefore(*c));
    EXPECT_FALSE(c->IsBeforeOrSame(*a));
    EXPECT_EQ(c->GetSortKey(), 3u);
}

// The title decides, not the object: the unlisted VIOLIN counts as a member because Violin is
// listed and case is ignored, while a stave with an empty title does not count even after being
// listed.
TEST_F(StaveTest, ListMembershipGoesByTitle) {
    auto listed = world.ListedStave("Violin");
    auto untitled = world.ListedStave("");
    auto outsider = world.MakeStave("VIOLIN");
    auto other = world.MakeStave("Viola");
    EXPECT_TRUE(listed->IsInSongList());
    EXPECT_FALSE(untitled->IsInSongList());
    EXPECT_TRUE(outsider->IsInSongList());
    EXPECT_FALSE(other->IsInSongList());
}

// The screen offset travels with the copy and the mark does not. NameEquals is case-sensitive,
// unlike the title lookup behind IsInSongList: Bass and bass differ here.
TEST_F(StaveTest, ACopyKeepsTheSettingsButNotTheMark) {
    auto stave = world.MakeStave("Bass", {.staveType = 1, .braceType = 1, .hideBarLines = true});
    stave->SetMarked(true);
    stave->SetScreenOffset(12);
    auto copy = std::dynamic_pointer_cast<Stave>(stave->CreateUndoCopy());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsMarked());
    EXPECT_EQ(copy->GetStaveType(), 1);
    EXPECT_EQ(copy->GetName(), "Bass");
    EXPECT_EQ(copy->GetScreenOffset(), 12);
    EXPECT_TRUE(copy->GetHideBarLines());
    EXPECT_TRUE(copy->NameEquals(*stave));
    EXPECT_FALSE(copy->NameEquals(*world.MakeStave("bass")));
}

// Stave type 7 and brace type 2 both come out as 0 in the dump, while the spaces 3 and 4 appear as
// given. Without dump mode 2 the stream stays empty, braces and heading included.
TEST_F(StaveTest, DumpWritesOnlyInTheFullDumpMode) {
    auto stave =
        world.MakeStave("Oboe", {.staveType = 7, .spaceAbove = 3, .spaceBelow = 4, .joinToLast = true, .braceType = 2});
    std::ostringstream quiet;
    stave->Dump(quiet);
    EXPECT_EQ(quiet.str(), "");
    world.context.SetDumpMode(2);
    std::ostringstream out;
    stave->Dump(out);
    EXPECT_EQ(out.str(),
              "Stave\n{\nTitle : Oboe\nNumber : 0,  Stave type : 0,  Space above : 3, below : 4\n"
              "Join to last : yes,  Brace to last : no,  Brace type : 0, Screen offset : 0\n\n}\n");
}

// The new offset is the old one plus the vertical distance dragged: 100 + (800 - 500) = 400. The
// last argument is the display kind, and a drop on kind 1050, the title, is ignored.
TEST_F(StaveTest, DraggingMovesTheStaveInTheListAndKeepsTheOffset) {
    auto stave = world.ListedStave("Horn");
    stave->SetScreenOffset(100);
    stave->DropAt({0, 500}, {0, 800}, nullptr, 0, 0, 1050);  // a part: nothing
    EXPECT_TRUE(world.page.calls.empty());
    stave->DropAt({0, 500}, {0, 800}, nullptr, 0, 0, 0);
    EXPECT_THAT(world.page.calls, ElementsAre("MoveStaveToY(Horn,400)"));
    EXPECT_EQ(stave->GetScreenOffset(), 400);
    EXPECT_THAT(world.model.notifier.events, ElementsAre(zt::StaveListChanged));

    // Without the busy check this drop would add another 900 - 500 and give 800. The flag is taken
    // back before the expectation, which reads just the stored offset.
    world.context.SetPlayBusy(true);
    stave->DropAt({0, 500}, {0, 900}, nullptr, 0, 0, 0);
    world.context.SetPlayBusy(false);
    EXPECT_EQ(stave->GetScreenOffset(), 400) << "nothing moves while the song plays";
}

TEST_F(StaveTest, MoveToOpensTheMoveStaveOperation) {
    auto stave = world.ListedStave("Harp");
    stave->MoveTo({0, 0}, 0);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Stave");
}

// The two drag images differ only in their last flag, yet together they leave a single guide at
// 70. The guide's height is the y of the point passed in, as the 90 from DrawHandles shows as
// well.
TEST_F(StaveTest, TheHandleMakesTheStaveCurrentAndTheDragDrawsAGuide) {
    auto stave = world.ListedStave("Tuba");
    stave->DrawHandleAt(10, 20, 0);
    EXPECT_EQ(world.Staves().GetCurrentStave(), stave);
    Canvas canvas(10, 10);
    stave->DrawDragImage(canvas.Dc(), {5, 70}, 0, 0, nullptr, false);
    stave->DrawDragImage(canvas.Dc(), {5, 70}, 0, 0, nullptr, true);
    stave->DrawHandles(canvas.Dc(), {5, 90}, 0, 0, nullptr, false);
    EXPECT_THAT(world.page.calls, ElementsAre("MakeClientDC", "HGuide(70)", "HGuide(90)"));
}

// Of the three items only the first has both this stave as its object and kind 0, so it alone gets
// a handle. InvalidateAt shows the handle; EraseAt clears the flag and invalidates the area around
// the same point.
TEST_F(StaveTest, HandlesGoOnTheStavesWholeDisplayObjectsOnly) {
    auto stave = world.ListedStave("Cello");
    auto other = world.ListedStave("Bass");
    world.page.items = {Item{.kind = 0, .position = {10, 20}, .object = stave},
                        Item{.kind = 1050, .position = {30, 40}, .object = stave},
                        Item{.kind = 0, .position = {50, 60}, .object = other}};
    Canvas canvas(10, 10);
    stave->InvalidateAt(canvas.Dc());
    EXPECT_TRUE(stave->IsHandleShown());
    stave->EraseAt(canvas.Dc());
    EXPECT_FALSE(stave->IsHandleShown());
    EXPECT_THAT(world.page.calls, ElementsAre("DrawHandle+(10,20)", "InvalidateAround(10,20)"));
}

// The stave is a bass one, whose offset would be -3 with a song present; 3 therefore shows that
// the fallback ignores the type. The log lines are expected in the order of the three calls.
TEST_F(StaveTest, ALostSongIsLoggedAndGivesTheDefaults) {
    Stave::Layout bass;
    bass.staveType = 1;
    auto stave = world.MakeStave("Lost", bass);
    // Both the context's and the model's song have to go, so that the stave finds none left to
    // lock.
    world.context.song.reset();
    world.model.song.reset();
    LogCapture log;
    EXPECT_FALSE(stave->IsInSongList());
    stave->MoveTo({0, 0}, 0);
    EXPECT_EQ(stave->GetClefOffsetAt(0), 3) << "a G clef's offset, whatever the stave type";
    EXPECT_THAT(log.Lines(),
                ElementsAre("stave.cpp 827 attempting to lock song", "stave.cpp 460 attempting to lock song",
                            "stave.cpp 767 attempting to lock song"));
}

// The clef in force on the stave at the tick, else the stave's type; tick -1 is a G clef.
TEST_F(StaveTest, TheClefOffsetFollowsTheClefInForceOnTheStave) {
    // Each row pairs a stave type with the offset expected when no clef change has been attached.
    // Tick -1 skips the type altogether and gives 3 in every row.
    const struct {
        int staveType;
        int offset;
    } types[] = {{0, 3}, {1, -3}, {2, 0}, {3, -1}, {4, 0}};
    for (const auto& type : types) {
        Stave::Layout layout;
        layout.staveType = type.staveType;
        auto stave = world.ListedStave("Type " + std::to_string(type.staveType), layout);
        EXPECT_EQ(stave->GetClefOffsetAt(0), type.offset) << type.staveType;
        EXPECT_EQ(stave->GetClefOffsetAt(-1), 3) << type.staveType;
    }

    auto treble = world.ListedStave("Treble");
    auto other = world.ListedStave("Other");
    // Clef changes are kept in the key signature list, shared by the staves. The other stave's
    // clef at 480 lies before tick 959 of the treble stave and must not affect it, and the treble
    // clef change at 960 must not affect the other stave at 1000.
    auto& keys = *world.model.song->GetKeySigList();
    keys.Attach(CreateClef(world.Services(), treble, 960, 1));
    keys.Attach(CreateClef(world.Services(), other, 480, 3));
    keys.Attach(CreateClef(world.Services(), treble, 1920, 2));
    EXPECT_EQ(treble->GetClefOffsetAt(959), 3) << "before its first change: the stave's own clef";
    EXPECT_EQ(treble->GetClefOffsetAt(960), -3) << "the bass clef from its tick";
    EXPECT_EQ(treble->GetClefOffsetAt(1919), -3);
    EXPECT_EQ(treble->GetClefOffsetAt(5000), 0) << "the alto clef after the second change";
    EXPECT_EQ(other->GetClefOffsetAt(1000), -1) << "each stave reads only its own changes";
}

// Drawing. The canvas shows page units at a tenth: the line spacing of 100 units is 10 pixels.
class StaveDrawingTest : public StaveTest {
protected:
    // Page units per pixel. The 600 by 300 canvas therefore spans 6000 by 3000 units, the size the
    // tests use when they whiten it; change these together.
    static constexpr int kScale = 10;
    Canvas canvas{600, 300};

    void SetUp() override {
        auto& dc = canvas.Dc();
        // The mapping mode comes first because GDI ignores window and viewport extents in the
        // fixed modes. With extents of 10 to 1, page y 1500 lands on pixel row 150.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt({kScale, kScale});
        dc.SetViewportExt({1, 1});
        // Keeps text from filling its background box over what is already drawn.
        dc.SetBkMode(TRANSPARENT);
        LOGFONTA title{};
        title.lfHeight = 12;  // points
        // The structure starts zeroed and the copy stops one short of the field, so the face name
        // stays terminated.
        std::strncpy(title.lfFaceName, "Arial", LF_FACESIZE - 1);
        zt::Font font(title);
        world.context.SetStaveTitleFont(&font);
    }

    // Draws the item as the page does: the music font selected and aligned on the baseline.
    void Draw(Stave& stave, const Item& values) {
        const DisplayItem item(values);
        auto& dc = canvas.Dc();
        owl::TFont music(world.page.GetMusicFont());
        // The guards are declared after the font, so they are destroyed before it and the font is
        // no longer needed by them when it goes.
        owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(music));
        owl::TTextAlignGuard align(dc, TA_BASELINE | TA_LEFT);
        stave.Draw(dc, values.position.x, values.position.y, item);
    }
    int Ink() { return canvas.CountInk(); }
};

// The middle line is at y 1500, so the lines run from 1300 to 1700 in steps of 100, which are
// pixel rows 130 to 170. Rows 125 and 175 lie just outside, and column 5 is left of the
// rectangle's edge at pixel 10.
TEST_F(StaveDrawingTest, TheFiveLinesLieOneSpacingApart) {
    auto stave = world.ListedStave("Piano");
    LogCapture log;
    Draw(*stave, {.kind = 0, .position = {100, 1500}, .rect = {100, 1000, 5000, 2000}});
    for (int y : {130, 140, 150, 160, 170}) {
        EXPECT_TRUE(IsInk(canvas.Bitmap().GetPixel(300, y))) << y;
    }
    EXPECT_FALSE(IsInk(canvas.Bitmap().GetPixel(300, 125)));
    EXPECT_FALSE(IsInk(canvas.Bitmap().GetPixel(300, 175)));
    EXPECT_FALSE(IsInk(canvas.Bitmap().GetPixel(5, 150))) << "the lines start at the rectangle's left";
    EXPECT_THAT(log.Lines(), ::testing::Contains("stave.cpp 549 drawing stave Piano id " +
                                                 std::to_string(stave->GetId()) + " x1 100 x2 5000 y 1500"));
}

TEST_F(StaveDrawingTest, TitlesThatAreEmptyOrStartWithAHashAreNotDrawn) {
    const struct {
        const char* title;
        bool drawn;
    } cases[] = {{"", false}, {"#Piano", false}, {"#", false}, {"Piano", true}, {"Pi#ano", true}};
    for (const auto& c : cases) {
        // Whitens the whole canvas, in page units; ink left from the previous title would
        // otherwise make an undrawn one look drawn.
        canvas.Dc().FillRect({0, 0, 6000, 3000}, owl::TBrush(owl::TColor::White));
        auto stave = world.MakeStave(c.title);
        Draw(*stave, {.kind = 1050, .position = {100, 100}, .rect = {100, 100, 3000, 800}});
        EXPECT_EQ(Ink() > 0, c.drawn) << '"' << c.title << '"';
    }
}

TEST_F(StaveDrawingTest, TheClefFollowsTheDisplayKindAndHideClefSuppressesEveryKind) {
    auto treble = world.MakeStave("Treble", {.staveType = 0});
    auto bass = world.MakeStave("Bass", {.staveType = 1});
    auto hidden = world.MakeStave("Hidden", {.staveType = 0, .hideClef = true});
    // Gives the bounding box of the ink from one clef alone, or an empty result when nothing was
    // drawn. All clefs use the same position, so equal boxes stand for the same glyph and
    // different boxes for different ones.
    auto inkOf = [&](Stave& stave, int kind) {
        canvas.Dc().FillRect({0, 0, 6000, 3000}, owl::TBrush(owl::TColor::White));
        Draw(stave, {.kind = kind, .position = {500, 1700}});
        return canvas.InkBox();
    };
    const auto fromType = inkOf(*bass, 2020);
    const auto fromKind = inkOf(*treble, 2102);
    ASSERT_TRUE(fromType && fromKind);
    EXPECT_EQ(*fromType, *fromKind) << "kind 2102 draws the F clef whatever the stave type";
    const auto gClef = inkOf(*treble, 2020);
    ASSERT_TRUE(gClef);
    EXPECT_NE(*gClef, *fromType);
    EXPECT_FALSE(inkOf(*hidden, 2020));
    EXPECT_FALSE(inkOf(*hidden, 2102));
}

// The index is compared with the item's first and last index to find the line ends. With hidden
// bar lines, bars 1 and 2 vanish in each case, and 0 and 3 come back only through their own layout
// flag.
TEST_F(StaveDrawingTest, HiddenBarLinesKeepOnlyTheLineEndsTheLayoutAsksFor) {
    const struct {
        bool hide, left, right;
        std::vector<int> drawn;
    } cases[] = {
        {false, false, false, {0, 1, 2, 3}},
        {true, false, false, {}},
        {true, true, false, {0}},
        {true, false, true, {3}},
        {true, true, true, {0, 3}},
    };
    for (const auto& c : cases) {
        world.Layout().alwaysShowLeftBarLine = c.left;
        world.Layout().alwaysShowRightBarLine = c.right;
        auto stave = world.MakeStave("Bars", {.hideBarLines = c.hide});
        world.page.calls.clear();
        std::vector<int> drawn;
        for (int index = 0; index < 4; ++index) {
            const Item bar{.kind = 2023,
                           .position = {1000 + 1000 * index, 1000},
                           .rect = {0, 1000, 0, 1400},
                           .index = index,
                           .firstIndex = 0,
                           .lastIndex = 3};
            // A bar line counts as drawn when the page has recorded a further call, so no pixels
            // are needed here.
            const auto before = world.page.calls.size();
            Draw(*stave, bar);
            if (world.page.calls.size() > before) drawn.push_back(index);
        }
        EXPECT_EQ(drawn, c.drawn) << c.hide << c.left << c.right;
    }
    // Reads the last case's final bar, index 3 at x 1000 + 3 * 1000 = 4000. This needs the last
    // row of the table to draw its right-hand line, as the calls are cleared for each case.
    EXPECT_EQ(world.page.calls.back(), "BarLine(4000,10)") << "the width is the thickness setting times 5";
}

// The number is the start number plus the bars before the tick, 960 ticks to a bar. Start 0 at
// tick 0 and start -1 at tick 960 both come to 0, which is not drawn; the other two come to 1.
TEST_F(StaveDrawingTest, BarNumbersCountFromTheLayoutsStartNumber) {
    auto stave = world.MakeStave("Numbers");
    const struct {
        int start, tick;
        bool drawn;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 960, true}, {-1, 960, false}};
    for (const auto& c : cases) {
        canvas.Dc().FillRect({0, 0, 6000, 3000}, owl::TBrush(owl::TColor::White));
        world.Layout().startBarNumber = c.start;
        Draw(*stave, {.kind = 2024, .position = {2000, 1500}, .rect = {1000, 500, 3000, 1500}, .tick = c.tick});
        EXPECT_EQ(Ink() > 0, c.drawn) << c.start << " " << c.tick;
    }
}

// A picture of two braced staves and a bracketed pair, for a person to look at.
TEST_F(StaveDrawingTest, WritesAPictureOfStaves) {
    auto right = world.ListedStave("Right hand", {}, 0);
    auto left = world.ListedStave("Left hand", {.staveType = 1, .braceToLast = true}, 1);
    auto alto = world.ListedStave("Viola", {.staveType = 2, .braceType = 1}, 2);
    auto cello = world.ListedStave("Cello", {.staveType = 1, .braceToLast = true, .braceType = 1}, 3);
    world.Layout().alwaysShowLeftBarLine = true;
    // The line spacing in page units. Y grows downwards, so a stave reaches from two spacings
    // above its middle line to two below.
    const int s = 100;
    const int x0 = 1300, x1 = 5800;
    struct Row {
        std::shared_ptr<Stave> stave;
        int y;  // the middle line
    } rows[] = {{right, 400}, {left, 1000}, {alto, 1800}, {cello, 2400}};
    for (const auto& row : rows) {
        Draw(*row.stave, {.kind = 0, .position = {x0, row.y}, .rect = {x0, row.y - 2 * s, x1, row.y + 2 * s}});
        Draw(*row.stave, {.kind = 1050, .position = {20, row.y - s}, .rect = {20, row.y - s, x0 - 150, row.y + s}});
        Draw(*row.stave, {.kind = 2020, .position = {x0 + 50, row.y + 2 * s}});
        for (int bar = 0; bar < 3; ++bar) {
            // The bar lines fall at 2800, 4300 and 5800, the last one exactly on the stave's right
            // end x1.
            const int x = x0 + 1500 * (bar + 1);
            Draw(*row.stave, {.kind = 2023,
                              .position = {x, row.y},
                              .rect = {x, row.y - 2 * s, x, row.y + 2 * s},
                              .index = bar,
                              .firstIndex = 0,
                              .lastIndex = 2});
        }
    }
    // The layout gives a brace or bracket the span from the upper stave's top line to the lower
    // stave's bottom line, widened by two spacings at each end.
    Draw(*left,
         {.kind = 2021, .position = {x0 - 2 * s, 1000 + 2 * s}, .rect = {x0 - 2 * s, 400 - 4 * s, x0, 1000 + 4 * s}});
    // Viola's top line is at 1600 and Cello's bottom line at 2600, so the widened span is 1400 to
    // 2800. This bracket starts a spacing further left than the brace above.
    Draw(*cello,
         {.kind = 2021, .position = {x0 - 3 * s, 2400 + 2 * s}, .rect = {x0 - 3 * s, 1800 - 4 * s, x0, 2400 + 4 * s}});
    // The picture goes to the directory the test runs in. Apart from the save succeeding, the test
    // asks only for some ink; how the staves look is left to the viewer.
    const auto path = std::filesystem::current_path() / "staves.png";
    EXPECT_TRUE(canvas.Bitmap().SaveAsPng(path.string()));
    EXPECT_GT(Ink(), 0);
}

}  // namespace
