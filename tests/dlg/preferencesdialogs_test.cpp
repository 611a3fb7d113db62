// The Display and User Preferences dialogs on their own: what they show of a record, which
// controls the choices enable, what the validators refuse, and the tab matrix's changing tip.
#include <gtest/gtest.h>

#include <string>

#include "dlg/displayprefsdlg.h"
#include "dlg/userprefsdlg.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/message_boxes.h"

namespace preferencesdialogs_test {

using namespace owl;
using zt::dlg::DisplayPreferencesArgs;
using zt::dlg::DisplayPreferencesDlg;
using zt::dlg::PreferencesArgs;
using zt::dlg::PreferencesDlg;

using Dlg = DisplayPreferencesDlg;

TEST(DisplayPreferencesDialog, ShowsTheRecordAndOkReadsTheEditsBack) {
    DisplayPreferencesArgs args;
    int value = 3;
    // Each number field gets its own value, 3, 4, 5 and so on, through the pointer to member in
    // the dialog's table. A box tied to the wrong field would show another's number, and a field
    // added to the table is covered without a change here.
    for (const auto& f : Dlg::NumberFields()) args.*f.field = value++;
    args.startBarNumber = 7;
    // Type 4 is the custom choice, which uses the text below; type 3 is "Every", checked after the
    // edits.
    args.barNumberType = 4;
    args.customBarNumbers = "1,5-9";
    args.tabMatrix = 1;
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // Counts up in step with the filling loop, so both rely on the table keeping its order.
        int expected = 3;
        for (const auto& f : Dlg::NumberFields()) EXPECT_EQ(t.Text(f.id), std::to_string(expected++)) << f.id;
        EXPECT_EQ(t.Text(Dlg::kStartBarNumberId), "7");
        EXPECT_EQ(t.Check(Dlg::kCustomId), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Text(Dlg::kCustomTextId), "1,5-9");
        EXPECT_EQ(t.Check(Dlg::kTabMatrixId), static_cast<UINT>(BF_CHECKED));
        t.Type(Dlg::kBarLineThicknessId, "20");
        t.Type(Dlg::kMinimumRegionSpanId, "0");
        // "Every" comes before the typing because the interval box is enabled only with that
        // choice.
        t.Click(Dlg::kEveryId);
        t.Type(Dlg::kIntervalId, "4");
        t.Press(IDOK);
    });
    DisplayPreferencesDlg dialog(nullptr, &args);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.barLineThickness, 20);
    EXPECT_EQ(args.minimumRegionSpan, 0);
    EXPECT_EQ(args.barNumberType, 3);
    EXPECT_EQ(args.everyNBars, 4);
    EXPECT_EQ(args.customBarNumbers, "1,5-9");  // a disabled edit still reads back
}

// The interval follows "Every", the custom text "Custom", the event choice "MIDI Events" and
// the event number both "MIDI Events" and "Single".
TEST(DisplayPreferencesDialog, ChoicesEnableTheControlsThatBelongToThem) {
    // The first three members fill the record, and the last four say which controls should then be
    // enabled.
    struct Case {
        int barNumberType;
        bool events;
        int eventMode;
        bool interval, custom, modes, number;
    };
    // The second row has "Single" chosen but the events off, and the third the events on but
    // "Single" not chosen; the number must be disabled in both, which shows that it needs the two
    // together.
    const Case cases[] = {
        {0, false, 0, false, false, false, false},
        {3, false, 1, true, false, false, false},
        {4, true, 0, false, true, true, false},
        {1, true, 1, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barNumberType);
        DisplayPreferencesArgs args;
        args.barNumberType = c.barNumberType;
        args.midiEventsShown = c.events;
        args.midiEventsMode = c.eventMode;
        TDialogDriverScope driver([&](TDialog& d) {
            TDialogTester t(d);
            EXPECT_EQ(t.IsEnabled(Dlg::kIntervalId), c.interval);
            EXPECT_EQ(t.IsEnabled(Dlg::kCustomTextId), c.custom);
            EXPECT_EQ(t.IsEnabled(Dlg::kAllEventsId), c.modes);
            EXPECT_EQ(t.IsEnabled(Dlg::kSingleEventId), c.modes);
            EXPECT_EQ(t.IsEnabled(Dlg::kEventNumberId), c.number);
            t.Press(IDCANCEL);
        });
        DisplayPreferencesDlg dialog(nullptr, &args);
        dialog.Execute();
    }
    // Clicking follows the same rules while the dialog is open.
    DisplayPreferencesArgs args;
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // The default record has the MIDI events off, so the first click turns them on and makes
        // "Single" available for the next one.
        t.Click(Dlg::kMidiEventsId);
        t.Click(Dlg::kSingleEventId);
        EXPECT_TRUE(t.IsEnabled(Dlg::kEventNumberId));
        // Switching the events off disables the number although "Single" is still the mode last
        // chosen.
        t.Click(Dlg::kMidiEventsId);
        EXPECT_FALSE(t.IsEnabled(Dlg::kEventNumberId));
        EXPECT_FALSE(t.IsEnabled(Dlg::kSingleEventId));
        t.Click(Dlg::kEveryId);
        EXPECT_TRUE(t.IsEnabled(Dlg::kIntervalId));
        t.Click(Dlg::kAllId);
        EXPECT_FALSE(t.IsEnabled(Dlg::kIntervalId));
        t.Press(IDCANCEL);
    });
    DisplayPreferencesDlg dialog(nullptr, &args);
    dialog.Execute();
}

// A number out of its range passes to the record as typed (the command limits it when it
// stores it); a text that is no number is refused with a message, the dialog stays open and
// the record keeps its values.
TEST(DisplayPreferencesDialog, PassesNumbersOutOfRangeAndRefusesTextThatIsNoNumber) {
    // The pointer to member names the record field that belongs to the box, so one loop can check
    // different fields.
    struct Case {
        int id;
        bool needsEvery, needsSingle;
        const char* typed;
        int DisplayPreferencesArgs::*field;
        int read;  // 0 with refused
        bool refused;
    };
    // "-3" is a number and passes; "3-" is made of the same characters but is none, and neither is
    // the empty text.
    const Case cases[] = {
        {Dlg::kBarLineThicknessId, false, false, "30", &DisplayPreferencesArgs::barLineThickness, 30, false},
        {Dlg::kBarLineThicknessId, false, false, "-3", &DisplayPreferencesArgs::barLineThickness, -3, false},
        {Dlg::kMinimumRegionSpanId, false, false, "961", &DisplayPreferencesArgs::minimumRegionSpan, 961, false},
        {Dlg::kIntervalId, true, false, "1", &DisplayPreferencesArgs::everyNBars, 1, false},
        {Dlg::kEventNumberId, false, true, "200", &DisplayPreferencesArgs::singleMidiEvent, 200, false},
        {Dlg::kBarLineThicknessId, false, false, "3-", &DisplayPreferencesArgs::barLineThickness, 0, true},
        {Dlg::kEventNumberId, false, true, "", &DisplayPreferencesArgs::singleMidiEvent, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        DisplayPreferencesArgs args;
        // The record is prepared so that the box to be typed in is enabled: type 3 for the
        // interval, events shown with mode 1 for the event number.
        args.barNumberType = c.needsEvery ? 3 : 1;
        args.midiEventsShown = c.needsSingle;
        args.midiEventsMode = c.needsSingle ? 1 : 0;
        // A value other than 0 makes a refused edit visible: for the empty text the field must
        // still hold 9, while an empty box read as zero would leave 0.
        args.singleMidiEvent = 9;
        const DisplayPreferencesArgs before = args;
        zt::test::MessageBoxRecorder boxes;
        TDialogDriverScope driver([&](TDialog& d) {
            TDialogTester t(d);
            t.Type(c.id, c.typed);
            t.Press(IDOK);
            EXPECT_EQ(d.IsEnded(), !c.refused);
            // An accepted number has already ended the dialog, so there is no message to look for
            // and nothing to cancel.
            if (!c.refused) return;
            ASSERT_EQ(boxes.Count(), 1u);
            EXPECT_EQ(boxes.Shown()[0].text, "value must be a whole number");
            t.Press(IDCANCEL);
        });
        DisplayPreferencesDlg dialog(nullptr, &args);
        EXPECT_EQ(dialog.Execute(), c.refused ? IDCANCEL : IDOK);
        // Refused cases compare with the copy taken before the dialog, accepted ones with the
        // number as typed, for example 30 for "30".
        EXPECT_EQ(args.*c.field, c.refused ? before.*c.field : c.read);
    }
}

TEST(DisplayPreferencesDialog, TabMatrixCyclesItsThreeStatesAndItsTipFollowsTheStateShown) {
    DisplayPreferencesArgs args;
    args.tabMatrix = 1;
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // The driver hands over the base class, but the tips are asked of the derived dialog. A
        // cast to a reference throws if another dialog should turn up.
        auto& dialog = dynamic_cast<DisplayPreferencesDlg&>(d);
        EXPECT_EQ(dialog.TooltipText(Dlg::kTabMatrixId), "Display matrix for all guitar tabs");
        // The box goes from checked to indeterminate to unchecked, so two clicks take the record
        // from 1 to 0. The tip is asked for after each click because it describes the present
        // state.
        t.Click(Dlg::kTabMatrixId);
        EXPECT_EQ(t.Check(Dlg::kTabMatrixId), static_cast<UINT>(BF_INDETERMINATE));
        EXPECT_EQ(dialog.TooltipText(Dlg::kTabMatrixId), "Display guitar tab matrix only where selected");
        t.Click(Dlg::kTabMatrixId);
        EXPECT_EQ(t.Check(Dlg::kTabMatrixId), static_cast<UINT>(BF_UNCHECKED));
        EXPECT_EQ(dialog.TooltipText(Dlg::kTabMatrixId), "Do not display matrix for guitar tabs");
        // These two are tips of other controls, checked here for their fixed wording.
        EXPECT_EQ(dialog.TooltipText(Dlg::kNumberFromBarId), "Skip numbering of first n bars.");
        EXPECT_EQ(dialog.TooltipText(Dlg::kCancelKeySignaturesId),
                  "Display cancellation key signatures before new key signatures");
        t.Press(IDOK);
    });
    DisplayPreferencesDlg dialog(nullptr, &args);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.tabMatrix, 0);
}

TEST(UserPreferencesDialog, ShowsTheChoicesKeepsTheHiddenUndoSizeAndRefusesTooManyRecentFiles) {
    PreferencesArgs args;
    // Units are stored as the offset from the Millimetres button, so 3 is the button three ids
    // further on. The ids must stay consecutive and in the order of the stored values.
    args.units = 3;
    args.patches = 0;
    args.language = 0;
    args.forceBlackPrinting = true;
    args.showWarnings = false;
    args.recentFiles = 4;
    // The undo size has no visible control but is still part of the record; OK must give back 250
    // and not a blank or a zero.
    args.undoListSize = 250;
    zt::test::MessageBoxRecorder boxes;
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        EXPECT_EQ(t.Check(PreferencesDlg::kMillimetresId + 3), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(PreferencesDlg::kZeroBasedId), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(PreferencesDlg::kAmericanId), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(PreferencesDlg::kForceBlackId), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(PreferencesDlg::kShowWarningsId), static_cast<UINT>(BF_UNCHECKED));
        EXPECT_FALSE(t.IsVisible(PreferencesDlg::kUndoSizeId));
        EXPECT_FALSE(t.IsVisible(PreferencesDlg::kUndoSizeLabelId));
        EXPECT_TRUE(t.IsVisible(PreferencesDlg::kRecentFilesId));
        // 9 is just above the limit of 8. Unlike the Display dialog, which passes such numbers on,
        // this one refuses it and stays open.
        t.Type(PreferencesDlg::kRecentFilesId, "9");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "value must be in range 0 to 8");
        // The largest number allowed is accepted in the same dialog, so a refusal does not prevent
        // a later OK.
        t.Type(PreferencesDlg::kRecentFilesId, "8");
        t.Click(PreferencesDlg::kMillimetresId + 1);
        // Warnings were off in the record, so one click turns them on.
        t.Click(PreferencesDlg::kShowWarningsId);
        t.Press(IDOK);
    });
    PreferencesDlg dialog(nullptr, &args);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.units, 1);
    EXPECT_EQ(args.recentFiles, 8);
    EXPECT_EQ(args.undoListSize, 250);
    EXPECT_TRUE(args.showWarnings);
}

}  // namespace preferencesdialogs_test
