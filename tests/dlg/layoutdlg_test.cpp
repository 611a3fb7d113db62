// The Layout dialog: the record made from the context, the edits brought into range when left,
// the scroll bars and edits following each other, the divisions readout, and what OK hands back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/context.h"
#include "dlg/layoutdlg.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/scrollbar.h"
#include "platform/kit/windefs.h"

namespace layoutdlg_test {

namespace dlg = zt::dlg;
using Dlg = dlg::LayoutDlg;

// The id must belong to a scroll bar of the open dialog, as the pointer is dereferenced unchecked;
// the reference is of use only while that dialog lives.
owl::TScrollBar& Bar(owl::TDialogTester& t, int id) {
    return *t.Dialog().GetControl<owl::TScrollBar>(id);
}

TEST(LayoutArgs, TheContextGivesTheIndexOfItsStaveSizeAndTheFactorsFromAQuarterToFour) {
    // The index counts steps of 25 from a width of 50: 100 gives (100 - 50) / 25 = 2, and 74 still
    // gives 0. Below 50 it stays at 0, but there is no upper bound here: 500 gives 18, and the
    // dialog limits that when it opens.
    struct Case {
        int width;
        int index;
    } const cases[] = {{100, 2}, {50, 0}, {74, 0}, {75, 1}, {20, 0}, {250, 8}, {500, 18}};
    for (const Case& c : cases) {
        zt::Context context;
        context.SetWidth(c.width);
        EXPECT_EQ(dlg::MakeLayoutArgs(context).staveSizeIndex, c.index) << c.width;
    }
    zt::Context context;
    // The names cross over: the context's stave size becomes the width percentage, while its width
    // gave the stave size index above.
    context.SetStaveSize(130);
    context.SetDivisionFactor(0.5);
    context.SetTicksPerDivision(60);
    dlg::LayoutArgs args = dlg::MakeLayoutArgs(context);
    EXPECT_EQ(args.widthPercent, 130);
    EXPECT_EQ(args.ticksPerDivision, 60);
    EXPECT_EQ(args.divisionFactors.GetStrings(), (std::vector<std::string>{"0.25", "0.5", "1", "2", "4"}));
    EXPECT_EQ(args.divisionFactors.GetSelString(), "0.5");
    // A factor that is not among the five listed selects nothing, hence -1.
    context.SetDivisionFactor(3.0);
    EXPECT_EQ(dlg::MakeLayoutArgs(context).divisionFactors.GetSelIndex(), -1);
}

class LayoutDialog : public ::testing::Test {
protected:
    LayoutDialog() {
        // The size shown is the width behind the index divided by this factor: index 2 stands for
        // 50 + 2 * 25 = 100, and 100 / 50 gives "2.00 mm".
        args.unitsFactor = 50.0;
        args.unitName = "mm";
        args.crotchetDuration = 240;
        args.ticksPerDivision = 60;
        // The second argument marks the selected entry; "1" is the one text that begins with that
        // character.
        for (const char* text : {"0.25", "0.5", "1", "2", "4"}) args.divisionFactors.AddString(text, text[0] == '1');
    }
    int Run(const std::function<void(owl::TDialogTester&)>& act, int button = IDOK) {
        owl::TDialogDriverScope driver([&](owl::TDialog& dialog) {
            owl::TDialogTester tester(dialog);
            act(tester);
            tester.Press(button);
        });
        return Dlg(nullptr, args).Execute();
    }

    // The record is new for each test but shared by the Runs within one, so a loop that presses OK
    // has to put back what it changed.
    dlg::LayoutArgs args;
};

TEST_F(LayoutDialog, OpeningBringsTheContextsValuesIntoRangeAndShowsTheSizeInTheUsersUnit) {
    // The index is held to 0 to 8 and the width to 50 to 200. The size follows the limited index:
    // 18 becomes 8, which stands for 250 and reads "5.00 mm".
    struct Case {
        int index;
        int width;
        const char* indexShown;
        const char* widthShown;
        const char* size;
    } const cases[] = {
        {2, 100, "2", "100", "2.00 mm"},
        {18, 300, "8", "200", "5.00 mm"},
        {-3, 20, "0", "50", "1.00 mm"},
    };
    for (const Case& c : cases) {
        args.staveSizeIndex = c.index;
        args.widthPercent = c.width;
        Run(
            [&](owl::TDialogTester& t) {
                EXPECT_EQ(t.Caption(), "Layout");
                EXPECT_EQ(t.Text(Dlg::kStaveSizeId), c.indexShown);
                EXPECT_EQ(t.Text(Dlg::kWidthId), c.widthShown);
                EXPECT_EQ(std::to_string(Bar(t, Dlg::kStaveSizeBarId).GetPosition()), c.indexShown);
                EXPECT_EQ(std::to_string(Bar(t, Dlg::kWidthBarId).GetPosition()), c.widthShown);
                EXPECT_EQ(t.Text(Dlg::kStaveSizeTextId), c.size);
            },
            IDCANCEL);
    }
}

TEST_F(LayoutDialog, TheDivisionsBarSetsTheTicksPerDivisionAndItsReadout) {
    // Each position doubles the ticks, from 30 at position 0 to 480 at position 4, and the readout
    // is half the ticks.
    struct Case {
        int position;
        const char* readout;
        int ticks;
    } const cases[] = {{0, "15", 30}, {1, "30", 60}, {2, "60", 120}, {3, "120", 240}, {4, "240", 480}};
    for (const Case& c : cases) {
        Run([&](owl::TDialogTester& t) {
            EXPECT_EQ(Bar(t, Dlg::kDivisionsBarId).GetPosition(), 1);  // 60 ticks
            Bar(t, Dlg::kDivisionsBarId).UserScroll(SB_THUMBPOSITION, c.position);
            EXPECT_EQ(t.Text(Dlg::kDivisionsTextId), c.readout);
        });
        EXPECT_EQ(args.ticksPerDivision, c.ticks) << c.position;
        // These Runs end with OK and store the new ticks, so the 60 that the next case expects to
        // open on must be restored.
        args.ticksPerDivision = 60;
    }
    // Ticks per division between the steps open at the step that first reaches them (100 at
    // 120 ticks); beyond them, at the end.
    args.ticksPerDivision = 100;
    Run([](owl::TDialogTester& t) { EXPECT_EQ(Bar(t, Dlg::kDivisionsBarId).GetPosition(), 2); }, IDCANCEL);
    // The last step is 480 ticks, so 5000 opens at position 4.
    args.ticksPerDivision = 5000;
    Run([](owl::TDialogTester& t) { EXPECT_EQ(Bar(t, Dlg::kDivisionsBarId).GetPosition(), 4); }, IDCANCEL);
}

TEST_F(LayoutDialog, ALeftEditIsBoundedAndMovesItsBarAndAMovedBarWritesItsEdit) {
    struct Case {
        int edit;
        int bar;
        const char* typed;
        const char* shown;  // the edit once left
        int position;
    } const cases[] = {
        {Dlg::kStaveSizeId, Dlg::kStaveSizeBarId, "5", "5", 5},
        {Dlg::kStaveSizeId, Dlg::kStaveSizeBarId, "12", "8", 8},
        {Dlg::kStaveSizeId, Dlg::kStaveSizeBarId, "-4", "0", 0},
        {Dlg::kStaveSizeId, Dlg::kStaveSizeBarId, "x", "x", 2},  // unreadable: left alone
        {Dlg::kStaveSizeId, Dlg::kStaveSizeBarId, "", "2", 2},   // empty: the bar's position
        {Dlg::kWidthId, Dlg::kWidthBarId, "150", "150", 150},
        {Dlg::kWidthId, Dlg::kWidthBarId, "999", "200", 200},
        {Dlg::kWidthId, Dlg::kWidthBarId, "7", "50", 50},
    };
    for (const Case& c : cases) {
        // Each case opens with its bar at 2 or 100. The "x" and empty cases rely on this, as the
        // bar does not move for them.
        args.staveSizeIndex = 2;
        args.widthPercent = 100;
        Run(
            [&](owl::TDialogTester& t) {
                t.Type(c.edit, c.typed);
                // Limiting takes place when the edit loses the focus, so the focus has to move to
                // another control before anything is checked.
                t.Focus(Dlg::kTripletsId);
                EXPECT_EQ(t.Text(c.edit), c.shown) << c.typed;
                EXPECT_EQ(Bar(t, c.bar).GetPosition(), c.position) << c.typed;
            },
            IDCANCEL);
    }
    Run(
        [](owl::TDialogTester& t) {
            // The second argument is the position the bar arrives at: one line down from 2 is 3.
            // The size becomes (50 + 3 * 25) / 50 = 2.50.
            Bar(t, Dlg::kStaveSizeBarId).UserScroll(SB_LINEDOWN, 3);
            EXPECT_EQ(t.Text(Dlg::kStaveSizeId), "3");
            EXPECT_EQ(t.Text(Dlg::kStaveSizeTextId), "2.50 mm");
            // A page is 10, so one page down from 100 arrives at 110.
            Bar(t, Dlg::kWidthBarId).UserScroll(SB_PAGEDOWN, 110);
            EXPECT_EQ(t.Text(Dlg::kWidthId), "110");
            EXPECT_EQ(Bar(t, Dlg::kWidthBarId).GetPageMagnitude(), 10);
        },
        IDCANCEL);
}

TEST_F(LayoutDialog, OkHandsBackTheEditsSwitchesAndTypedFactorAndCancelNothing) {
    Run([](owl::TDialogTester& t) {
        t.Type(Dlg::kStaveSizeId, "4");
        t.Type(Dlg::kWidthId, "120");
        t.Click(Dlg::kTripletsId);
        t.Click(Dlg::kMatchNoteId);
        // The factor may be typed freely: 1.5 is not in the list, yet it comes back as the
        // selected string.
        t.Type(Dlg::kDivisionFactorId, "1.5");
    });
    EXPECT_EQ(args.staveSizeIndex, 4);
    EXPECT_EQ(args.widthPercent, 120);
    EXPECT_TRUE(args.triplets);
    EXPECT_TRUE(args.matchNote);
    EXPECT_EQ(args.divisionFactors.GetSelString(), "1.5");

    // The copy is taken after the OK above, so the comparison is with the values stored there and
    // not with the fixture's first ones.
    const dlg::LayoutArgs before = args;
    EXPECT_EQ(Run(
                  [](owl::TDialogTester& t) {
                      // 60 lies within the range, so the width stays as it was because of Cancel
                      // and not because of a limit.
                      t.Type(Dlg::kWidthId, "60");
                      t.Click(Dlg::kTripletsId);
                  },
                  IDCANCEL),
              IDCANCEL);
    EXPECT_EQ(args.widthPercent, before.widthPercent);
    EXPECT_EQ(args.triplets, before.triplets);
}

}  // namespace layoutdlg_test
