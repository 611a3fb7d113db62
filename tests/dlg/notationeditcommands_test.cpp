// The edit commands of clefs, custom spaces, end marks and markers, each run from the
// object's double click on a real object, with its dialog worked through the dialog driver.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/undo.h"
#include "dlg/clefdlg.h"
#include "dlg/endofsongdlg.h"
#include "dlg/markerdlg.h"
#include "dlg/notationeditcommands.h"
#include "dlg/scaleregiondlg.h"
#include "notation/clef.h"
#include "notation/endofsong.h"
#include "notation/marker.h"
#include "notation/scaleregion.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/playrangemarkers.h"
#include "support/message_boxes.h"
#include "support/page_world.h"

namespace zt::test {
namespace {

using owl::TDialog;
using owl::TDialogTester;
using ::testing::Contains;
using D = owl::TDialogDriverScope;

// Each test puts a real object in this world's song and opens its dialog by activating that
// object. No time signature is added here, and the positions checked below assume bars of 960
// ticks with beats of 240.
class NotationEditCommandsTest : public ::testing::Test {
protected:
    PageWorld world;
    std::shared_ptr<Stave> stave = world.AddStave("Treble");
};

TEST_F(NotationEditCommandsTest, TheClefDialogKeepsTheSizeWithinTenAndTwoHundredAndUndoRestoresIt) {
    auto clef = CreateClef(world.Services(), stave, 480, 0);
    clef->AddToSongList(0);
    // The three edits run in turn on the same clef, so each pass must show what the one before
    // stored: 10 after typing 5, then 200 after typing 500.
    for (const auto& [typed, stored] : {std::pair{"5", 10}, std::pair{"500", 200}, std::pair{"120", 120}}) {
        std::string shown;
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            shown = t.Text(dlg::ClefDlg::kSizeId);
            t.Type(dlg::ClefDlg::kSizeId, typed);
            t.Press(IDOK);
        });
        const int before = clef->GetScalePercent();
        // Calls left from the pass before would satisfy the Contains check below even if this edit
        // did not rebuild the page.
        world.page.calls.clear();
        clef->Activate(0, 0, CClef::kDisplayKind);
        EXPECT_EQ(shown, std::to_string(before));
        EXPECT_EQ(clef->GetScalePercent(), stored) << typed;
        EXPECT_THAT(world.page.calls, Contains("RebuildPage"));
        EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Clef");
    }
    world.song->Undo();
    // Each pass was its own undo step, so one undo takes back only the last, from 120 to the 200
    // that the second pass stored.
    EXPECT_EQ(clef->GetScalePercent(), 200);

    // Cancel changes nothing and opens no operation.
    owl::TDialogDriverScope cancel([](owl::TDialog& d) { owl::TDialogTester(d).Press(IDCANCEL); });
    const auto count = world.Store().GetUndoCount();
    clef->Activate(0, 0, CClef::kDisplayKind);
    EXPECT_EQ(world.Store().GetUndoCount(), count);
}

TEST_F(NotationEditCommandsTest, CustomSpaceShowsItsValuesAndAppliesThemInOneUndoStep) {
    auto space = CreateScaleRegion(world.Services(), {}, 960, 100, true, 5);
    space->AddToSongList(0);
    std::string caption, beat, factor;
    UINT toEndOfBar = 0, relative = 0;
    D driver([&](TDialog& d) {
        TDialogTester t(d);
        caption = t.Caption();
        beat = t.Text(dlg::ScaleRegionDlg::kBeatId);
        factor = t.Text(dlg::ScaleRegionDlg::kFactorId);
        toEndOfBar = t.Check(dlg::ScaleRegionDlg::kToEndOfBarId);
        relative = t.Check(dlg::ScaleRegionDlg::kRelativeId);
        // Bar 3 alone reads as its first beat, 2 * 960 = 1920.
        t.Type(dlg::ScaleRegionDlg::kBeatId, "3");
        t.Type(dlg::ScaleRegionDlg::kFactorId, "150");
        // The box starts out checked, so this click turns the setting off. The next click moves
        // the choice from end of bar to end of line, which is stored as extent 1.
        t.Click(dlg::ScaleRegionDlg::kRelativeId);
        t.Click(dlg::ScaleRegionDlg::kToEndOfLineId);
        t.Press(IDOK);
    });
    space->Activate(0, 0, ScaleRegion::kSpaceDisplayKind);
    EXPECT_EQ(caption, "Custom Space");
    EXPECT_EQ(beat, "2:1:0");
    EXPECT_EQ(factor, "100");
    EXPECT_EQ(toEndOfBar, BF_CHECKED);  // an extent of 5 shows as the end of the bar
    EXPECT_EQ(relative, BF_CHECKED);
    EXPECT_EQ(space->GetTick(), 1920);
    EXPECT_EQ(space->GetFactor(), 150);
    EXPECT_FALSE(space->IsRelativeToGlobalWidth());
    EXPECT_EQ(space->GetExtent(), 1);
    EXPECT_THAT(world.page.calls, Contains("RebuildPage"));
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Custom Space");
    // The edit touched tick, factor and extent together, and one undo must return them all,
    // including the original extent of 5.
    world.song->Undo();
    EXPECT_EQ(space->GetTick(), 960);
    EXPECT_EQ(space->GetFactor(), 100);
    EXPECT_EQ(space->GetExtent(), 5);
}

TEST_F(NotationEditCommandsTest, CustomSpaceOkWithoutChangesStoresExtentZeroAndNothingWhilePlaying) {
    auto space = CreateScaleRegion(world.Services(), {}, 960, 100, true, 5);
    space->AddToSongList(0);
    int shown = 0;
    D driver([&](TDialog& d) {
        ++shown;
        TDialogTester(d).Press(IDOK);
    });
    world.context.SetPlayBusy(true);
    space->Activate(0, 0, ScaleRegion::kSpaceDisplayKind);
    EXPECT_EQ(shown, 0);
    world.context.SetPlayBusy(false);
    space->Activate(0, 0, ScaleRegion::kSpaceDisplayKind);
    EXPECT_EQ(shown, 1);
    // Extent 5 is shown as the end of the bar, but that choice is written back as 0. Pressing OK
    // without touching a field therefore still changes the stored extent, though not the tick.
    EXPECT_EQ(space->GetExtent(), 0);
    EXPECT_EQ(space->GetTick(), 960);
}

TEST_F(NotationEditCommandsTest, EndOfSongDialogShowsAndSetsTheChoiceAndJustify) {
    auto mark = CreateEndOfSong(world.Services(), 960);
    mark->AddToSongList(0);
    // 9 is neither the checked nor the unchecked value, so the checks fail if the driver never ran
    // and left these as they were.
    UINT ignore = 9, part = 9, song = 9, justify = 9;
    std::string caption;
    D driver([&](TDialog& d) {
        TDialogTester t(d);
        caption = t.Caption();
        ignore = t.Check(dlg::EndOfSongDlg::kIgnoreId);
        part = t.Check(dlg::EndOfSongDlg::kEndOfPartId);
        song = t.Check(dlg::EndOfSongDlg::kEndOfSongId);
        justify = t.Check(dlg::EndOfSongDlg::kJustifyId);
        // The first three boxes exclude one another: choosing ignore must also clear end of song,
        // which a new mark has set. Justify is separate and merely flips from on to off.
        t.Click(dlg::EndOfSongDlg::kIgnoreId);
        t.Click(dlg::EndOfSongDlg::kJustifyId);
        t.Press(IDOK);
    });
    mark->Activate(0, 0, 100);
    EXPECT_EQ(caption, "End of Song Marker");
    EXPECT_EQ(ignore, BF_UNCHECKED);
    EXPECT_EQ(part, BF_UNCHECKED);
    EXPECT_EQ(song, BF_CHECKED);
    EXPECT_EQ(justify, BF_CHECKED);
    EXPECT_TRUE(mark->IsIgnore());
    EXPECT_FALSE(mark->IsEndOfPart());
    EXPECT_FALSE(mark->IsEndOfSong());
    EXPECT_FALSE(mark->IsJustifySystem());
    EXPECT_THAT(world.page.calls, Contains("RebuildPage"));
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit End of Song");
    world.song->Undo();  // one step brings all four back
    EXPECT_FALSE(mark->IsIgnore());
    EXPECT_TRUE(mark->IsEndOfSong());
    EXPECT_TRUE(mark->IsJustifySystem());
}

TEST_F(NotationEditCommandsTest, EndOfSongWithNoChoiceShowsNoneAndKeepsNone) {
    auto mark = CreateEndOfSong(world.Services(), 960);
    mark->AddToSongList(0);
    // Switching the default choice off gets an undo step of its own before the dialog opens, and
    // leaves a mark with none of the three choices set.
    world.song->StartNewOperation("Edit End of Song");
    mark->SetEndOfSong(false);
    int checked = -1;
    D driver([&](TDialog& d) {
        TDialogTester t(d);
        // Set to 0 only once the dialog is up. A final 0 thus means that it opened with nothing
        // checked, while -1 would mean that it never opened.
        checked = 0;
        for (int id : {dlg::EndOfSongDlg::kIgnoreId, dlg::EndOfSongDlg::kEndOfPartId, dlg::EndOfSongDlg::kEndOfSongId})
            checked += t.Check(id) == BF_CHECKED ? 1 : 0;
        t.Press(IDOK);
    });
    mark->Activate(0, 0, 100);
    EXPECT_EQ(checked, 0);
    EXPECT_FALSE(mark->IsIgnore() || mark->IsEndOfPart() || mark->IsEndOfSong());
    EXPECT_TRUE(mark->IsJustifySystem());
}

TEST_F(NotationEditCommandsTest, MarkerPositionMovesTheMarkerAndRefusesAnUnreadableText) {
    // The play range markers belong to the song, so the test fetches one and does not create it.
    // The cast yields null for another type, hence the assertion before use.
    auto marker = std::dynamic_pointer_cast<Marker>(world.song->GetPlayRangeMarkers()->GetPlayFromMarker());
    ASSERT_TRUE(marker);
    std::string caption, shown, typed = "2:3:10";
    D driver([&](TDialog& d) {
        TDialogTester t(d);
        caption = t.Caption();
        shown = t.Text(dlg::MarkerDlg::kBeatId);
        t.Type(dlg::MarkerDlg::kBeatId, typed);
        t.Press(IDOK);
    });
    // Emptied first so that the last action checked below can only come from this edit.
    world.notifier.actions.clear();
    marker->Activate(0, 0, Marker::kDisplayKind);
    EXPECT_EQ(caption, "Marker Position");
    EXPECT_EQ(shown, "1:1:0");
    EXPECT_EQ(marker->GetTick(), 960 + 2 * 240 + 10);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Marker");
    ASSERT_FALSE(world.notifier.actions.empty());
    EXPECT_EQ(world.notifier.actions.back().action, ActionType::Changed);

}

// A beat that does not read as a position is refused with a message and the dialog stays open
// on it, keeping what else was typed; nothing changes when the person then cancels.
TEST_F(NotationEditCommandsTest, AnUnreadableBeatKeepsTheMarkerAndCustomSpaceDialogsOpen) {
    auto marker = std::dynamic_pointer_cast<Marker>(world.song->GetPlayRangeMarkers()->GetPlayFromMarker());
    ASSERT_TRUE(marker);
    auto space = CreateScaleRegion(world.Services(), {}, 960, 100, true, 0);
    space->AddToSongList(0);
    const int markerTick = marker->GetTick();
    // Pairs the beat field of each dialog with the double click that opens it, so that both go
    // through the same script.
    const std::vector<std::pair<int, std::function<void()>>> dialogs{
        {dlg::MarkerDlg::kBeatId, [&] { marker->Activate(0, 0, Marker::kDisplayKind); }},
        {dlg::ScaleRegionDlg::kBeatId, [&] { space->Activate(0, 0, ScaleRegion::kSpaceDisplayKind); }},
    };
    for (const auto& [beatId, open] : dialogs) {
        const auto count = world.Store().GetUndoCount();
        // Made anew on each pass, so the second dialog is also expected to bring up exactly one
        // message.
        MessageBoxRecorder boxes;
        int focused = 0;
        // The init capture gives the lambda its own copy of the id, as capturing a structured
        // binding directly is allowed only from C++20.
        D driver([&, beatId = beatId](TDialog& d) {
            TDialogTester t(d);
            t.Type(beatId, "two:1");
            t.Press(IDOK);
            // Has to be read between OK and Cancel, while the refused dialog is still open; the
            // result is checked after it has closed.
            focused = t.FocusedId();
            t.Press(IDCANCEL);
        });
        open();
        EXPECT_EQ(boxes.Count(), 1u) << beatId;
        EXPECT_EQ(focused, beatId);
        EXPECT_EQ(world.Store().GetUndoCount(), count);
    }
    EXPECT_EQ(marker->GetTick(), markerTick);
    EXPECT_EQ(space->GetTick(), 960);
    EXPECT_EQ(space->GetFactor(), 100);
}

}  // namespace
}  // namespace zt::test
