// The Display and User Preferences commands in the main window: what their dialogs show of
// the settings, what OK stores (settings record, keys, song layout) and redraws, and that
// Cancel changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/displaysettings.h"
#include "core/iconfig.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/songlayoutsettings.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/displayprefsdlg.h"
#include "dlg/userprefsdlg.h"
#include "platform/kit/dialogdriver.h"
#include "support/main_frame.h"

namespace {

using Display = zt::dlg::DisplayPreferencesDlg;
using User = zt::dlg::PreferencesDlg;

// Fixture over an open main window. The helpers fetch the live objects at each call, so a check
// after a command reads what the command left behind and not a copy from before.
class Preferences : public zt::test::MainFrameTest {
protected:
    Preferences() { OpenFrame(); }
    zt::IConfig& Config() { return *Context().GetConfig(); }
    DisplaySettings& Shown() { return *Context().GetDisplaySettings(); }
    SongLayoutSettings& Layout() { return *Song()->GetLayoutSettings(); }
    DisplayList& List() { return *frame->GetPageWindow()->GetDisplayList(); }
    // Runs a command whose dialog the act answers. Nothing is painted afterwards, so that
    // the display list still shows whether the command asked for a rebuild.
    void Answer(int command, const std::function<void(owl::TDialogTester&)>& act) {
        // The driver is in force only while this scope lives, and the command runs its dialog
        // within it. So `act` has finished when Answer() returns, and may capture the test's
        // locals by reference.
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            act(t);
        });
        frame->EvCommand(command, 0);
    }
};

// A box with three states gives false both when unchecked and when indeterminate; a test that must
// tell these apart asks t.Check() itself.
bool Checked(owl::TDialogTester& t, int id) {
    return t.Check(id) == BF_CHECKED;
}

// "Display.MidiEvents" as shown, and kept by OK when nothing is changed.
TEST_F(Preferences, DisplayShowsTheStoredMidiEventsAndOkWithoutChangesKeepsThem) {
    struct Case {
        int stored;
        bool shown, single;
        std::string number;
    };
    // One number holds both switches: -1 is off, 128 is all events, and 0 to 127 is a single
    // event. "All" is selected in the dialog for -1 too, and the number field shows "0" whenever
    // no single event is stored.
    const Case cases[] = {
        {-1, false, false, "0"}, {128, true, false, "0"}, {42, true, true, "42"}, {0, true, true, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Shown().MidiEvents = c.stored;
        Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
            EXPECT_EQ(Checked(t, Display::kMidiEventsId), c.shown);
            EXPECT_EQ(Checked(t, Display::kAllEventsId), !c.single);
            EXPECT_EQ(Checked(t, Display::kSingleEventId), c.single);
            EXPECT_EQ(t.Text(Display::kEventNumberId), c.number);
            if (c.stored == 0) t.Type(Display::kEventNumberId, "1");  // 0 is no event to show
            t.Press(IDOK);
        });
        EXPECT_EQ(Shown().MidiEvents, c.stored == 0 ? 1 : c.stored);
        // The default 99 is none of the values stored here, so a key that was not written cannot
        // pass.
        EXPECT_EQ(Config().GetInt("Display.MidiEvents", 99), Shown().MidiEvents);
    }
}

TEST_F(Preferences, DisplayOkStoresTheValuesWritesTheKeysAndRebuildsThePage) {
    ASSERT_TRUE(Song());
    // Custom numbering with an interval of 6 is set so that two things show: the dialog does not
    // offer the 6 while another type is in force, and OK does not overwrite it.
    Layout().barNumberType = BarNumberType::Custom;
    Layout().customBarNumbers = "1,4,8";
    Layout().barNumberInterval = 6;
    // Lowered first, so that the flag found raised at the end comes from this command.
    List().SetNeedsRebuild(false);
    Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(Display::kBarLineThicknessId), "2");
        EXPECT_EQ(t.Text(Display::kCustomTextId), "1,4,8");
        EXPECT_EQ(t.Text(Display::kIntervalId), "2");  // the interval shows only for "Every"
        EXPECT_EQ(t.Check(Display::kTabMatrixId), static_cast<UINT>(BF_INDETERMINATE));
        t.Type(Display::kBarLineThicknessId, "7");
        t.Type(Display::kMinimumRegionSpanId, "960");
        t.Type(Display::kStartBarNumberId, "0");
        t.Click(Display::kAllId);
        // MIDI events start switched off, so this click turns them on. Then "Single" is chosen and
        // its number typed, and 64 is stored in place of -1.
        t.Click(Display::kMidiEventsId);
        t.Click(Display::kSingleEventId);
        t.Type(Display::kEventNumberId, "64");
        // A click flips the box: the layout marks were on and are stored as 0, while the square
        // triplets in the next line were off and become 1.
        t.Click(Display::kLayoutMarksId);
        t.Click(Display::kSquareTripletsId);
        t.Click(Display::kTabMatrixId);  // indeterminate to unchecked
        t.Press(IDOK);
    });
    EXPECT_EQ(Shown().BarLineThickness, 7);
    EXPECT_EQ(Shown().MinimumRegionSpan, 960);
    EXPECT_EQ(Shown().MidiEvents, 64);
    EXPECT_EQ(Shown().LayoutMarks, 0);
    EXPECT_EQ(Shown().UseSquareTriplets, 1);
    EXPECT_TRUE(!Shown().ShowTabBodies);
    // -9 is no value any of these keys is expected to hold, so a missing key shows up as a
    // failure.
    EXPECT_EQ(Config().GetInt("Display.BarLineThickness", -9), 7);
    EXPECT_EQ(Config().GetInt("Display.MinimumRegionSpan", -9), 960);
    // This field was not touched in the dialog, yet its key must be there: OK writes unchanged
    // values as well.
    EXPECT_EQ(Config().GetInt("Display.StaveLineThickness", -9), 1);
    EXPECT_EQ(Config().GetInt("Display.MidiEvents", -9), 64);
    EXPECT_EQ(Config().GetInt("Display.LayoutMarks", -9), 0);
    EXPECT_EQ(Config().GetInt("Display.UseSquareTriplets", -9), 1);
    // Kept as text, unlike the numbers above.
    EXPECT_EQ(Config().GetString("Display.ShowTabBodies", ""), "false");
    EXPECT_EQ(Layout().startBarNumber, 0);
    EXPECT_EQ(Layout().barNumberType, BarNumberType::All);
    // Leaving "Custom" keeps the song's custom text and interval for a later return.
    EXPECT_EQ(Layout().customBarNumbers, "1,4,8");
    EXPECT_EQ(Layout().barNumberInterval, 6);
    EXPECT_TRUE(List().NeedsRebuild());
}

// The bar numbering is saved with the song, the rest with the settings: only a change to the
// former makes the song one to save.
TEST_F(Preferences, DisplayMarksTheSongChangedOnlyWhenItsBarNumberingChanged) {
    ASSERT_TRUE(Song());
    auto* undo = Context().GetUndoManager();
    // Asserted at the start, since the open undo group serves below as the sign that the song was
    // changed.
    ASSERT_FALSE(undo->IsInGroup());
    Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
        t.Type(Display::kBarLineThicknessId, "5");
        t.Press(IDOK);
    });
    // The line thickness belongs to the settings, so changing it alone must not open a group.
    EXPECT_FALSE(undo->IsInGroup());
    Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
        t.Click(Display::kEveryId);
        t.Type(Display::kIntervalId, "4");
        t.Press(IDOK);
    });
    EXPECT_TRUE(undo->IsInGroup());
    // The title bar must agree with the undo manager about the unsaved change.
    EXPECT_NE(frame->GetCaption().find(" - edited - "), std::string::npos);
}

TEST_F(Preferences, DisplayStoresTheIntervalForEveryAndMinusOneWhenMidiEventsAreOff) {
    ASSERT_TRUE(Song());
    // With 12 stored the dialog opens with MIDI events on and a single event chosen, so the one
    // click below switches them off. The 12 still in the field must not win over -1.
    Shown().MidiEvents = 12;
    Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
        t.Click(Display::kEveryId);
        t.Type(Display::kIntervalId, "999");
        t.Click(Display::kMidiEventsId);  // off, whatever "Single" and its number hold
        t.Press(IDOK);
    });
    EXPECT_EQ(Layout().barNumberType, BarNumberType::EveryN);
    EXPECT_EQ(Layout().barNumberInterval, 999);
    EXPECT_EQ(Shown().MidiEvents, -1);
}

// Values that came into the settings out of range are brought within it when stored.
TEST_F(Preferences, DisplayLimitsStoredValuesThatAreOutOfRange) {
    Shown().SpaceAfterBarLine = 900;
    Shown().CurveAccuracy = -5;
    Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
        t.Type(zt::ids::kDisplaySpaceAfterBarLine, "500");
        t.Type(zt::ids::kDisplayCurveAccuracy, "0");
        t.Press(IDOK);
    });
    EXPECT_EQ(Shown().SpaceAfterBarLine, 500);
    EXPECT_EQ(Shown().CurveAccuracy, 0);
}

// Typed numbers out of range are not refused: OK stores them limited to their ranges.
TEST_F(Preferences, DisplayOkLimitsTypedNumbersToTheirRanges) {
    // `stored` is a function because the value has to be read after OK, when the dialog has
    // written it. `want` is the nearest end of the range: 30 gives 20 for the thickness, -3 gives
    // 0.
    struct Case {
        int id;
        const char* typed;
        std::function<int()> stored;
        int want;
    };
    const Case cases[] = {
        {Display::kBarLineThicknessId, "30", [&] { return Shown().BarLineThickness; }, 20},
        {Display::kBarLineThicknessId, "-3", [&] { return Shown().BarLineThickness; }, 0},
        {zt::ids::kDisplayMinimumRegionSpan, "5000", [&] { return Shown().MinimumRegionSpan; }, 960},
        {Display::kEventNumberId, "0", [&] { return Shown().MidiEvents; }, 1},
        {Display::kEventNumberId, "200", [&] { return Shown().MidiEvents; }, 127},
        {Display::kIntervalId, "1", [&] { return Layout().barNumberInterval; }, 2},
        {Display::kIntervalId, "5000", [&] { return Layout().barNumberInterval; }, 999},
    };
    // The rows share one window and build on each other's results, so each sets only the controls
    // it needs from the state it finds.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        bool ended = false;
        Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
            if (c.id == Display::kEventNumberId) {
                // The first MIDI row switches the events on, and the second finds them on already.
                // A plain click there would switch them off and store -1. A typed 200 ends at 127,
                // not at 128, which would mean all events.
                if (!Checked(t, Display::kMidiEventsId)) t.Click(Display::kMidiEventsId);
                t.Click(Display::kSingleEventId);
            }
            // The interval is stored only when "Every" is the chosen numbering, so it is chosen
            // before the number is typed.
            if (c.id == Display::kIntervalId) t.Click(Display::kEveryId);
            t.Type(c.id, c.typed);
            t.Press(IDOK);
            // Read inside the callback, while the dialog still exists. It tells a value limited by
            // OK from one the dialog refused by staying open.
            ended = t.Dialog().IsEnded();
        });
        EXPECT_TRUE(ended) << "refused";
        EXPECT_EQ(c.stored(), c.want);
    }
    // Left by the row that typed 200; the interval rows after it press OK too and must not disturb
    // it.
    EXPECT_EQ(Config().GetInt("Display.MidiEvents", -9), 127);
}

TEST_F(Preferences, DisplayCancelChangesNothing) {
    ASSERT_TRUE(Song());
    const BarNumberType type = Layout().barNumberType;
    // The key may be absent, in which case both reads give -9. The test asks only that Cancel
    // makes no difference, not that a value is there.
    const int storedThickness = Config().GetInt("Display.BarLineThickness", -9);
    List().SetNeedsRebuild(false);
    Answer(zt::cmd::kDisplayPreferences, [&](owl::TDialogTester& t) {
        // Several kinds of setting are changed before Cancel: a number, the song's bar numbering
        // and the MIDI events. Each is then checked where it would have been stored.
        t.Type(Display::kBarLineThicknessId, "9");
        t.Click(Display::kNoneId);
        t.Click(Display::kMidiEventsId);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(Shown().BarLineThickness, 2);
    EXPECT_EQ(Shown().MidiEvents, -1);
    EXPECT_EQ(Config().GetInt("Display.BarLineThickness", -9), storedThickness);
    EXPECT_EQ(Layout().barNumberType, type);
    EXPECT_FALSE(List().NeedsRebuild());
}

TEST_F(Preferences, UserPatchesChoiceSetsThePatchNumbering) {
    struct Case {
        int button;
        // The third row goes back to the first choice, so the switch is tried in both directions.
        bool oneBased;
    } const cases[] = {{User::kZeroBasedId, false}, {User::kZeroBasedId + 1, true}, {User::kZeroBasedId, false}};
    for (const auto& c : cases) {
        Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
            t.Click(c.button);
            t.Press(IDOK);
        });
        EXPECT_EQ(Context().GetAppSettings()->oneBasedPatches, c.oneBased) << c.button;
        // The dialog opens again on the numbering in force.
        Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
            EXPECT_TRUE(Checked(t, c.button));
            // The two buttons have neighbouring ids and exclude each other, so the one not chosen
            // must be clear.
            EXPECT_FALSE(Checked(t, c.oneBased ? User::kZeroBasedId : User::kZeroBasedId + 1));
            t.Press(IDCANCEL);
        });
    }
}

TEST_F(Preferences, UserLanguageSwitchWritesTheLibraryAndTellsOfTheRestartOnce) {
    const std::string message = "Changes to language settings will take effect the next time the program is started.";
    struct Step {
        int button;
        std::string stored;
        // The total of messages since the test began, not those of one step. The second step
        // chooses the same language again and stays at 1; the third changes it and reaches 2.
        std::size_t messages;
    };
    const Step steps[] = {
        {User::kAmericanId, "ztwusa", 1}, {User::kAmericanId, "ztwusa", 1}, {User::kAmericanId + 1, "ztweng", 2}};
    const std::size_t before = boxes.Count();  // what opening the window showed
    for (const Step& s : steps) {
        Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
            t.Click(s.button);
            t.Press(IDOK);
        });
        EXPECT_EQ(Config().GetString("Preferences.Language", ""), s.stored);
        // An assertion, because the lines below take the last box shown, and there must be one.
        ASSERT_EQ(boxes.Count() - before, s.messages);
        EXPECT_EQ(boxes.Shown().back().text, message);
        EXPECT_EQ(boxes.Shown().back().caption, "Zentavo");
        EXPECT_EQ(boxes.Shown().back().owner, frame.get());
    }
}

TEST_F(Preferences, UserUnitsSetTheFactorNameAndKey) {
    struct Case {
        // Offset from the first unit's button, as the ids follow one another. `factor` and `key`
        // are the same number, once as a value and once as the text in the settings. The last row
        // returns to millimetres.
        int index;
        double factor;
        std::string name, key;
    };
    const Case cases[] = {{1, 500, "cm", "500"},
                          {3, 211.6667, "picas", "211.6667"},
                          {4, 17.63889, "points", "17.63889"},
                          {0, 50, "mm", "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
            t.Click(User::kMillimetresId + c.index);
            t.Press(IDOK);
        });
        // Compared exactly, so the factor must be the very number in the table and not one
        // recalculated with rounding.
        EXPECT_EQ(Context().GetUnitsFactor(), c.factor);
        EXPECT_EQ(Context().GetUnitsName(), c.name);
        EXPECT_EQ(Config().GetString("Preferences.Units", ""), c.key);
        Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
            EXPECT_TRUE(Checked(t, User::kMillimetresId + c.index));
            t.Press(IDCANCEL);
        });
    }
}

TEST_F(Preferences, UserHidingWarningsEmptiesTheStoredChoices) {
    // Warnings are made to show first, so that the box opens checked and the click turns them off.
    // A stored answer of false gives the clearing something to remove.
    Context().SetDisableWarnings(false);
    Config().SetBool("Warnings.CreateTrack", false);
    Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
        EXPECT_TRUE(Checked(t, User::kShowWarningsId));
        t.Click(User::kShowWarningsId);
        t.Press(IDOK);
    });
    EXPECT_TRUE(Context().GetDisableWarnings());
    EXPECT_TRUE(Config().GetBool("Preferences.DisableWarnings", false));
    EXPECT_TRUE(Config().GetBool("Warnings.CreateTrack", true));  // asks again once warnings show
    // The "?" would come back if the entry were missing. The empty text shows that it exists and
    // holds nothing, so the stored choice above falls back to its default.
    EXPECT_EQ(Config().GetString("Warnings", "?"), "");
}

TEST_F(Preferences, UserOkStoresTheSwitchesAndKeepsTheUndoLimit) {
    IUndo& undo = Context().GetUndoManager()->GetUndo();
    // A limit set by the program and not offered in this test's clicks; pressing OK must leave it
    // at 37.
    undo.SetLimit(37);
    Context().GetAppSettings()->printAllColorsBlack = false;
    Context().SetWidth(100);
    List().SetNeedsRebuild(false);
    Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
        EXPECT_FALSE(Checked(t, User::kForceBlackId));
        EXPECT_EQ(t.Text(User::kRecentFilesId), std::to_string(Context().GetFileListSize()));
        // Every box is flipped once, so the results below depend on how each began: snap, opening
        // at the last location and following playback were on and go off, the others go on.
        for (int id : {User::kForceBlackId, User::kAudibleDragId, User::kShowHandlesId, User::kSnapId,
                       User::kOpenAtLastLocationId, User::kFollowPlaybackId, User::kDisplayWhileRecordingId})
            t.Click(id);
        t.Type(User::kRecentFilesId, "3");
        t.Press(IDOK);
    });
    // Refers to the live record, so the checks see what OK stored.
    const AppSettings& settings = *Context().GetAppSettings();
    EXPECT_TRUE(settings.printAllColorsBlack);
    EXPECT_TRUE(Config().GetBool("Print.AllColorsToBlack", false));
    EXPECT_TRUE(Context().GetPlayNoteWhenDragging());
    EXPECT_TRUE(Context().GetShowHandles());
    EXPECT_EQ(Context().GetSnap(), 0);
    EXPECT_FALSE(Config().GetBool("Preferences.OpenFilesAtLastLocation", true));
    EXPECT_FALSE(settings.showPlayPosition);
    EXPECT_TRUE(settings.showNotesWhileRecording);
    EXPECT_EQ(Context().GetFileListSize(), 3);
    EXPECT_EQ(Config().GetInt("Preferences.FileListSize", -1), 3);
    EXPECT_EQ(undo.GetLimit(), 37);
    EXPECT_EQ(Context().GetHorizontalScale(), 130);
    // The flag was lowered before the dialog opened, so OK asked for this rebuild.
    EXPECT_TRUE(List().NeedsRebuild());
    Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
        EXPECT_TRUE(Checked(t, User::kForceBlackId));
        t.Press(IDCANCEL);
    });
}

TEST_F(Preferences, UserCancelChangesNothing) {
    const AppSettings& settings = *Context().GetAppSettings();
    // Copied as a value. `settings` is a reference and would follow a change, leaving nothing to
    // compare with.
    const bool oneBased = settings.oneBasedPatches;
    const int recent = Context().GetFileListSize();
    const std::string language = Config().GetString("Preferences.Language", "none");
    const std::size_t shown = boxes.Count();
    Answer(zt::cmd::kUserPreferences, [&](owl::TDialogTester& t) {
        t.Click(User::kMillimetresId + 2);
        t.Click(User::kAmericanId);
        // Picks whichever numbering is not in force, so that a choice stored in spite of Cancel
        // would show.
        t.Click(oneBased ? User::kZeroBasedId : User::kZeroBasedId + 1);
        t.Type(User::kRecentFilesId, "1");
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(Context().GetUnitsFactor(), 50);
    EXPECT_EQ(settings.oneBasedPatches, oneBased);
    EXPECT_EQ(Context().GetFileListSize(), recent);
    EXPECT_EQ(Config().GetString("Preferences.Language", "none"), language);
    // The language was changed in the dialog, but the message about restarting belongs to OK and
    // must not appear.
    EXPECT_EQ(boxes.Count(), shown);
}

}  // namespace
