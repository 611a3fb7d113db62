// The MIDI filter dialog worked as a person would: each filter's bits shown, edits read back
// on OK for every filter visited, Cancel leaving the map alone, the enabling rules, the
// controller list and its buttons, and the basic and advanced forms.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dlg/pastespecialdlg.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"

namespace pastespecialdlg_test {

using namespace owl;
using zt::dlg::PasteSpecialDlg;
using D = PasteSpecialDlg;
using Map = PasteSpecialDlg::FilterMap;

// One name for each of the 128 MIDI controllers, 0 to 127, in order. Row n of the list is
// therefore controller n, and the tests select a row by controller number.
std::vector<std::string> ControllerNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i) names.push_back("Controller " + std::to_string(i));
    return names;
}

// A filter that shows something different on every control: tracks and the current stave,
// alternate items on, note on/off and patch on, the rest of the MIDI events off, controllers by
// their bits (only 7 and 10 on), and the two unshown bits 12 and 20 set.
MidiFilter Mixed() {
    MidiFilter f;
    // A default filter already has many flags on, Lyrics, Ornament and bit 20 among them, so
    // everything is cleared before the chosen ones are set.
    f.Flags.reset();
    f.SetTracks(true);
    f.SetUseCurrentStave(true);
    f.SetTimeSignatures(true);
    f.SetTempo(true);
    f.SetInstrumentName(true);
    f.SetExtendedFlag(true);
    f.SetGuitarTab(true);
    f.SetNoteOnOff(true);
    f.SetPatch(true);
    // No control shows these two bits, so they can come back from OK only if the dialog carries
    // them through; the test of OK compares whole filters and would notice a loss.
    f.Flags.set(12);
    f.Flags.set(20);
    // The override has three states: true lets every controller pass, and indeterminate leaves the
    // decision to each controller's own bit in ControlChanges.
    f.OverrideControlChange = boost::logic::indeterminate;
    f.ControlChanges.reset();
    f.ControlChanges.set(7);
    f.ControlChanges.set(10);
    return f;
}

// Every kind has an entry, and only FileIn, the filter behind the first button, differs from the
// default. A test can thus tell which filter is shown and whether an edit reached the wrong one.
Map Filters() {
    Map map;
    for (MidiFilterKind kind : kMidiFilterKinds) map[kind] = MidiFilter();
    map[MidiFilterKind::FileIn] = Mixed();
    return map;
}

class PasteSpecialDlgTest : public ::testing::Test {
protected:
    // The dialog gets the address of the fixture's map, so what OK writes is read from the map
    // after Run returns. kChooseFilterIndex leaves the filter buttons free, while the index of a
    // filter fixes the dialog to that one. A dialog the actions leave open is cancelled, which
    // keeps the map as it was.
    template <class Act>
    int Run(int index, Act act, const std::string& caption = "Set Filters") {
        PasteSpecialDlg dialog(nullptr, ControllerNames(), &map, index, caption);
        TDialogDriverScope driver([&](TDialog& d) {
            TDialogTester t(d);
            act(t);
            if (!d.IsEnded()) t.Press(IDCANCEL);
        });
        return dialog.Execute();
    }

    // GoogleTest builds a new fixture for each test, so no test sees the edits of another.
    Map map = Filters();
};

// An indeterminate box counts as not checked here; tests of the three-state boxes call Check
// directly to tell the two apart.
bool Checked(const TDialogTester& t, int id) {
    return t.Check(id) == BF_CHECKED;
}

TEST_F(PasteSpecialDlgTest, ShowsEachBitOfTheFilterAndItsControllers) {
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Set Filters");
        EXPECT_EQ(t.Items(D::kControllerListId), ControllerNames());
        // Within each excluding pair one box is on and the other off, and the remaining values
        // mostly alternate, so a control tied to a neighbour's bit is likely to show up.
        const std::pair<int, bool> shown[] = {
            {D::kTracksId, true},
            {D::kUseCurrentTrackId, false},
            {D::kStavesId, false},
            {D::kUseCurrentStaveId, true},
            {D::kTimeSignaturesId, true},
            {D::kKeySignaturesId, false},
            {D::kTempoId, true},
            {D::kTrackNameId, false},
            {D::kInstrumentNameId, true},
            {D::kLyricsId, false},
            {D::kExtendedFlagId, true},
            {D::kSystemExclusiveId, false},
            {D::kGuitarTabId, true},
            {D::kOrnamentId, false},
            {D::kNoteOnOffId, true},
            {D::kPatchId, true},
            {D::kPitchBendId, false},
            {D::kAfterTouchId, false},
            {D::kChannelPressureId, false},
        };
        for (const auto& [id, on] : shown) EXPECT_EQ(Checked(t, id), on) << id;
        EXPECT_EQ(t.Check(D::kDefeatControlChangesId), BF_INDETERMINATE);
        // The six boxes differ, whatever bit 4 holds.
        EXPECT_EQ(t.Check(D::kMidiEventsId), BF_INDETERMINATE);
        EXPECT_TRUE(Checked(t, D::kFirstFilterButtonId));
        // The "On" box speaks for the selected row: controller 7 is set in Mixed and its neighbour
        // 8 is not.
        t.Select(D::kControllerListId, 7);
        EXPECT_TRUE(Checked(t, D::kOnId));
        t.Select(D::kControllerListId, 8);
        EXPECT_FALSE(Checked(t, D::kOnId));
    });
}

TEST_F(PasteSpecialDlgTest, OkGivesBackExactlyTheEditedBits) {
    // A copy taken before the dialog opens, for showing at the end that filters never visited are
    // left alone.
    const Map before = map;
    const int result = Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        t.Click(D::kLyricsId);           // on
        t.Click(D::kTempoId);            // off
        t.Click(D::kUseCurrentTrackId);  // replaces Tracks
        t.Click(D::kStavesId);           // replaces Use current stave
        t.Click(D::kPitchBendId);        // on
        // "On" acts on the selected controller, so the row has to be chosen before each click.
        t.Select(D::kControllerListId, 64);
        t.Click(D::kOnId);  // controller 64 on
        t.Select(D::kControllerListId, 7);
        t.Click(D::kOnId);  // controller 7 off
        t.Press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The expected filter starts from Mixed and repeats the edits one by one. Tracks and Use
    // current stave are cleared explicitly because choosing the other box of the pair turns them
    // off, and bits 12 and 20 stay set.
    MidiFilter expected = Mixed();
    expected.SetLyrics(true);
    expected.SetTempo(false);
    expected.SetTracks(false);
    expected.SetUseCurrentTrack(true);
    expected.SetUseCurrentStave(false);
    expected.SetStaves(true);
    expected.SetPitchBend(true);
    expected.ControlChanges.set(64);
    expected.ControlChanges.reset(7);
    EXPECT_EQ(map.at(MidiFilterKind::FileIn).Flags, expected.Flags);
    EXPECT_EQ(map.at(MidiFilterKind::FileIn), expected);
    for (MidiFilterKind kind : kMidiFilterKinds) {
        if (kind != MidiFilterKind::FileIn) {
            EXPECT_EQ(map.at(kind), before.at(kind));
        }
    }
}

TEST_F(PasteSpecialDlgTest, EditsOfEveryFilterVisitedSurviveSwitchingAndAreAppliedByOk) {
    // The filter buttons have consecutive ids in the order of MidiFilterKind, so a kind's number
    // added to the first id gives its button. Reordering either side would send these clicks to
    // another filter.
    const int play = D::kFirstFilterButtonId + static_cast<int>(MidiFilterKind::Play);
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        t.Click(D::kLyricsId);
        t.Click(play);
        EXPECT_TRUE(Checked(t, D::kLyricsId));  // Play's own default
        // Both boxes are on in Play's default, so each click clears one.
        t.Click(D::kOrnamentId);
        t.Click(D::kNoteOnOffId);
        // Going back and forth shows that the dialog keeps a working state for each filter
        // visited; reading again from the map at every switch would lose the edits, as nothing is
        // written there before OK.
        t.Click(D::kFirstFilterButtonId);
        EXPECT_TRUE(Checked(t, D::kLyricsId));  // Input's edit kept
        EXPECT_TRUE(Checked(t, D::kNoteOnOffId));
        t.Click(play);
        EXPECT_FALSE(Checked(t, D::kOrnamentId));
        EXPECT_FALSE(Checked(t, D::kNoteOnOffId));
        t.Press(IDOK);
    });
    EXPECT_TRUE(map.at(MidiFilterKind::FileIn).Test(MidiFilterFlag::Lyrics));
    const MidiFilter& played = map.at(MidiFilterKind::Play);
    EXPECT_FALSE(played.Test(MidiFilterFlag::Ornament));
    EXPECT_FALSE(played.Test(MidiFilterFlag::NoteOnOff));
    // "MIDI Events" is stored only while all six boxes are checked.
    EXPECT_FALSE(played.Test(MidiFilterFlag::MidiEvents));
    // Bit 20 is set in the default filter and has no control, so it must still be there after Play
    // was edited.
    EXPECT_TRUE(played.Flags.test(20));
}

TEST_F(PasteSpecialDlgTest, CancelLeavesEveryFilterAsItWas) {
    const Map before = map;
    const int result = Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        t.Click(D::kLyricsId);
        t.Click(D::kAllOffId);
        // A second filter is edited too, so Cancel has to discard both the filter on screen and
        // the one switched away from.
        t.Click(D::kFirstFilterButtonId + 3);
        t.Click(D::kMidiEventsId);
        t.Click(D::kDefeatControlChangesId);
        t.Click(D::kAllOnId);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(map, before);
}

// The commands that edit one given filter: its button is checked and none can be pressed.
TEST_F(PasteSpecialDlgTest, AGivenFilterIsShownAndCannotBeSwitched) {
    // The numbers are MidiFilterKind values, each with the caption of the command that opens the
    // dialog for that filter.
    const std::pair<int, const char*> cases[] = {{0, "Open Special"}, {1, "Save As Special"}, {4, "Paste Special"}};
    for (const auto& [index, caption] : cases) {
        map[static_cast<MidiFilterKind>(index)] = Mixed();
        // Index and caption are copied into the lambda by name because C++17 does not let a lambda
        // capture structured bindings directly.
        Run(
            index,
            [&, index = index, caption = caption](TDialogTester& t) {
                EXPECT_EQ(t.Caption(), caption);
                for (int i = 0; i < D::kFilterButtonCount; ++i) {
                    EXPECT_EQ(Checked(t, D::kFirstFilterButtonId + i), i == index) << caption << i;
                    EXPECT_FALSE(t.IsEnabled(D::kFirstFilterButtonId + i)) << caption << i;
                }
                // Tracks is on in Mixed, which together with the button check shows that the given
                // filter is the one loaded.
                EXPECT_TRUE(Checked(t, D::kTracksId));
                // Ornament is off in Mixed, so this click turns it on, and the map must have it
                // under the given index after OK.
                t.Click(D::kOrnamentId);
                t.Press(IDOK);
            },
            caption);
        EXPECT_TRUE(map.at(static_cast<MidiFilterKind>(index)).Test(MidiFilterFlag::Ornament)) << caption;
    }
}

TEST_F(PasteSpecialDlgTest, WithoutTrackAndStaveChoicesOnlyTheFreeItemsCanBeChanged) {
    // The four lowest flags are the track and stave choices. The mask 0xF covers just these, so
    // its complement clears them and leaves the rest of Mixed unchanged.
    map[MidiFilterKind::FileIn].Flags &= ~std::bitset<MidiFilter::kFlagCount>(0xF);
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        for (int id : {D::kTracksId, D::kUseCurrentTrackId, D::kStavesId, D::kUseCurrentStaveId})
            EXPECT_FALSE(Checked(t, id));
        for (int id :
             {D::kMidiEventsId, D::kTimeSignaturesId, D::kKeySignaturesId, D::kTempoId, D::kTrackNameId,
              D::kInstrumentNameId, D::kExtendedFlagId, D::kNoteOnOffId, D::kPatchId, D::kPitchBendId, D::kAfterTouchId,
              D::kChannelPressureId, D::kDefeatControlChangesId, D::kOnId, D::kAllOnId, D::kAllOffId, D::kRestoreId})
            EXPECT_FALSE(t.IsEnabled(id)) << id;
        // These four depend on neither a track nor a stave choice and so stay usable.
        for (int id : {D::kLyricsId, D::kSystemExclusiveId, D::kGuitarTabId, D::kOrnamentId})
            EXPECT_TRUE(t.IsEnabled(id)) << id;
        // A stave choice alone brings the signatures and tempo; a track choice as well the rest.
        t.Click(D::kStavesId);
        EXPECT_TRUE(t.IsEnabled(D::kTempoId));
        EXPECT_FALSE(t.IsEnabled(D::kTrackNameId));
        // This choice is added to Staves, which remains on; the two pairs are independent of each
        // other.
        t.Click(D::kUseCurrentTrackId);
        EXPECT_TRUE(t.IsEnabled(D::kTrackNameId));
        EXPECT_TRUE(t.IsEnabled(D::kMidiEventsId));
        EXPECT_TRUE(t.IsEnabled(D::kAllOnId));  // the override is "by controller" here
    });
}

TEST_F(PasteSpecialDlgTest, ControllerButtonsWorkOnlyWhileEachControllerDecides) {
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        // Mixed starts indeterminate, so the first click gives unchecked and the second checked.
        // In both states one answer holds for all controllers, and editing single ones would have
        // no effect.
        for (UINT expected : {BF_UNCHECKED, BF_CHECKED}) {
            t.Click(D::kDefeatControlChangesId);  // indeterminate -> unchecked -> checked
            ASSERT_EQ(t.Check(D::kDefeatControlChangesId), expected);
            // The list still takes a selection while its buttons are disabled.
            t.Select(D::kControllerListId, 3);
            EXPECT_EQ(t.SelIndex(D::kControllerListId), 3);
            for (int id : {D::kOnId, D::kAllOnId, D::kAllOffId, D::kRestoreId}) EXPECT_FALSE(t.IsEnabled(id)) << id;
        }
        // The third click completes the cycle. Controller 3, still selected, is off in Mixed, so
        // "On" is enabled but clear.
        t.Click(D::kDefeatControlChangesId);
        EXPECT_EQ(t.Check(D::kDefeatControlChangesId), BF_INDETERMINATE);
        EXPECT_TRUE(t.IsEnabled(D::kOnId));
        EXPECT_FALSE(Checked(t, D::kOnId));
        // Play lets every controller pass; once each decides, "On" shows the controller's bit,
        // not what the former override let through.
        t.Click(D::kFirstFilterButtonId + static_cast<int>(MidiFilterKind::Play));
        t.Select(D::kControllerListId, 100);
        // Play's default override is true. From checked a single click leads to indeterminate, so
        // the start state has to be certain before the next step.
        ASSERT_EQ(t.Check(D::kDefeatControlChangesId), BF_CHECKED);
        t.Click(D::kDefeatControlChangesId);
        EXPECT_FALSE(Checked(t, D::kOnId));
        t.Click(D::kOnId);
        t.Press(IDOK);
    });
    // Three clicks brought this filter round to its first state, and OK must store that as
    // indeterminate, not as true or false.
    EXPECT_TRUE(boost::logic::indeterminate(map.at(MidiFilterKind::FileIn).OverrideControlChange));
    const MidiFilter& played = map.at(MidiFilterKind::Play);
    EXPECT_TRUE(boost::logic::indeterminate(played.OverrideControlChange));
    EXPECT_TRUE(played.ControlChanges.test(100));
    // The default filter has 64 controller bits set; switching on controller 100 makes 65.
    // Changing the override must therefore not have touched the bits themselves.
    EXPECT_EQ(played.ControlChanges.count(), 65u);
}

TEST_F(PasteSpecialDlgTest, MidiEventsChecksAndClearsTheSixBoxesBelowIt) {
    // The sixth box is the controller override, which has three states of its own but follows
    // "MIDI Events" to plain checked or unchecked.
    const int boxes[] = {D::kNoteOnOffId,  D::kPatchId,           D::kPitchBendId,
                         D::kAfterTouchId, D::kChannelPressureId, D::kDefeatControlChangesId};
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        t.Click(D::kMidiEventsId);  // from mixed: unchecked
        for (int id : boxes) EXPECT_EQ(t.Check(id), BF_UNCHECKED) << id;
        // After Touch is disabled while all six boxes are clear and comes back below once Note
        // On/Off is checked.
        EXPECT_FALSE(t.IsEnabled(D::kAfterTouchId));
        t.Click(D::kMidiEventsId);
        EXPECT_EQ(t.Check(D::kMidiEventsId), BF_CHECKED);
        for (int id : boxes) EXPECT_EQ(t.Check(id), BF_CHECKED) << id;
        EXPECT_FALSE(t.IsEnabled(D::kOnId));  // every controller passes
        // A checked box can be cleared again by a click.
        t.Click(D::kMidiEventsId);
        EXPECT_EQ(t.Check(D::kMidiEventsId), BF_UNCHECKED);
        for (int id : boxes) EXPECT_EQ(t.Check(id), BF_UNCHECKED) << id;
        // One box on and five off is a mixed state again, so the parent turns indeterminate by
        // itself.
        t.Click(D::kNoteOnOffId);
        EXPECT_EQ(t.Check(D::kMidiEventsId), BF_INDETERMINATE);
        EXPECT_TRUE(t.IsEnabled(D::kAfterTouchId));
        // From mixed the first click clears all six boxes and the second checks them, so two
        // clicks are needed to reach checked.
        t.Click(D::kMidiEventsId);
        t.Click(D::kMidiEventsId);
        EXPECT_EQ(t.Check(D::kMidiEventsId), BF_CHECKED);
        t.Press(IDOK);
    });
    const MidiFilter& f = map.at(MidiFilterKind::FileIn);
    EXPECT_TRUE(f.Test(MidiFilterFlag::MidiEvents));
    EXPECT_TRUE(f.Test(MidiFilterFlag::AfterTouch));
    // Comparing an indeterminate tribool with true is not true in a condition, so this passes only
    // when the override is definitely on.
    EXPECT_TRUE(f.OverrideControlChange == true);
}

TEST_F(PasteSpecialDlgTest, RestoreBringsBackTheBitsTheFilterOpenedWith) {
    // The bits as opened are those of controllers 7 and 10 only; the test selects 10 because its
    // box changes with All off and with Restore.
    const auto opened = map.at(MidiFilterKind::FileIn).ControlChanges;
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        t.Select(D::kControllerListId, 10);
        t.Click(D::kAllOffId);
        EXPECT_FALSE(Checked(t, D::kOnId));
        // Leaving the filter and coming back must keep the cleared bits, yet must not make them
        // the new state to restore: Restore goes back to what the dialog opened with, not to what
        // was last loaded on a switch.
        t.Click(D::kFirstFilterButtonId + 5);
        t.Click(D::kFirstFilterButtonId);
        t.Select(D::kControllerListId, 10);
        EXPECT_FALSE(Checked(t, D::kOnId));
        t.Click(D::kRestoreId);
        EXPECT_TRUE(Checked(t, D::kOnId));
        // Restore has to work more than once, so the bits are changed again after its first use.
        t.Click(D::kAllOnId);
        t.Click(D::kAllOffId);
        t.Click(D::kRestoreId);
        t.Press(IDOK);
    });
    EXPECT_EQ(map.at(MidiFilterKind::FileIn).ControlChanges, opened);
}

TEST_F(PasteSpecialDlgTest, AllOnSetsEveryControllerOfTheShownFilterOnly) {
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        t.Click(D::kAllOnId);
        EXPECT_TRUE(Checked(t, D::kOnId));
        t.Press(IDOK);
    });
    EXPECT_TRUE(map.at(MidiFilterKind::FileIn).ControlChanges.all());
    // The default has only 64 of the 128 bits set, so an All on that reached Play as well would be
    // seen here.
    EXPECT_EQ(map.at(MidiFilterKind::Play).ControlChanges, MidiFilter().ControlChanges);
}

TEST_F(PasteSpecialDlgTest, OpensBasicAndTogglesBetweenTheTwoForms) {
    Run(D::kChooseFilterIndex, [&](TDialogTester& t) {
        TDialog& d = t.Dialog();
        EXPECT_EQ(t.Text(D::kAdvancedId), "Advanced >>");
        // The window is measured before the first click, as the basic form is the state to return
        // to.
        const TRect basic = d.GetWindowRect();
        const TRect changes = t.Rect(D::kControlChangesGroupId);
        const TRect events = t.Rect(D::kMidiEventsGroupId);
        // The basic form ends 5 short of the two groups it leaves out, and the advanced form
        // reaches 20 past them. With a group from 200 to 320 the widths would be 195 and 340.
        EXPECT_EQ(basic.Width(), changes.left - 5);
        EXPECT_EQ(basic.Height(), events.top - 5);
        t.Click(D::kAdvancedId);
        EXPECT_EQ(t.Text(D::kAdvancedId), "<< Basic");
        const TRect advanced = d.GetWindowRect();
        EXPECT_EQ(advanced.Width(), changes.right + 20);
        EXPECT_EQ(advanced.Height(), events.bottom + 20);
        // Only the size may change; the upper left corner must stay where it is.
        EXPECT_EQ(advanced.left, basic.left);
        EXPECT_EQ(advanced.top, basic.top);
        t.Click(D::kAdvancedId);
        EXPECT_EQ(t.Text(D::kAdvancedId), "Advanced >>");
        EXPECT_EQ(d.GetWindowRect(), basic);
    });
}

}  // namespace pastespecialdlg_test

namespace pastespecialdlg_test {

// Callers outside the usual: an index no filter has lets the user choose, and filters missing
// from the map are shown and given back as the default filter.
TEST_F(PasteSpecialDlgTest, AnUnknownIndexAndMissingFiltersFallBackToChoiceAndDefaults) {
    // With the map empty, every filter the dialog shows has to come from the default.
    map.clear();
    // One index below the filters' range and one above it. The map is not cleared between the two
    // passes, so the second also meets the entries that the first gave back.
    for (int index : {-1, 9}) {
        Run(index, [&](TDialogTester& t) {
            for (int i = 0; i < D::kFilterButtonCount; ++i)
                EXPECT_TRUE(t.IsEnabled(D::kFirstFilterButtonId + i)) << index << ' ' << i;
            // With no filter given, the dialog starts on the first one.
            EXPECT_TRUE(Checked(t, D::kFirstFilterButtonId));
            EXPECT_TRUE(Checked(t, D::kMidiEventsId));
            t.Click(D::kFirstFilterButtonId + 6);
            t.Press(IDOK);
        });
    }
    // at() throws for a missing key, so these lines also prove that OK added entries to the
    // emptied map.
    EXPECT_EQ(map.at(MidiFilterKind::FileIn), MidiFilter());
    EXPECT_EQ(map.at(MidiFilterKind::Record), MidiFilter());
}

}  // namespace pastespecialdlg_test
