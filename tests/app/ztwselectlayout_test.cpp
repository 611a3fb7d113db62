// The Select and Layout commands run through the command table as the menu runs them: what OK
// selects or sets, the page drawn again, and Cancel changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/commandids.h"
#include "core/iundomanager.h"
#include "core/iselectlist.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/layoutdlg.h"
#include "dlg/selectdlg.h"
#include "notes/note.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/dialog_person.h"
#include "support/main_frame.h"

namespace zt::test {
namespace {

// Drives the two dialogs with scripted answers and compares the song's selection, the context's
// scales and the page's rebuild flag before and after. MakeNotes fills the song with five notes,
// and the expected flags in the tests follow the order of the notes vector. Run clears the rebuild
// flag, plays one step into the dialog and returns the number of dialogs shown, so Redrawn speaks
// only of the latest Run. The selection tests call MakeNotes first; the layout tests work on the
// context alone and set or remember its values before running the command.
class SelectLayoutCommands : public MainFrameTest {
protected:
    SelectLayoutCommands() { OpenFrame(); }

    // A crotchet on a track and stave of its own name, listed.
    std::shared_ptr<Note> Listed(int tick, int tone, const std::shared_ptr<Track>& track) {
        // The stave member must already be set here, which is why MakeNotes makes the stave before
        // its loop of notes.
        auto note =
            CreateNote(zt::ModelServices{&Context(), Song(), Context().GetNotifier(), Context().GetUndoManager()},
                       track, stave, {.tick = tick, .tone = tone}, {.duration = 240, .velocity = 100});
        Song()->GetNoteList()->Attach(note);
        return note;
    }
    std::shared_ptr<Track> AddTrack(const std::string& name) {
        auto track = MakeTrack(zt::ModelServices{&Context(), {}, Context().GetNotifier(), Context().GetUndoManager()},
                               name, 3, 0, "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        Song()->GetTrackList()->AddTrack(track);
        return track;
    }
    void MakeNotes() {
        piano = AddTrack("Left Hand Part");
        flute = AddTrack("Descant");
        stave = MakeStave(zt::ModelServices{&Context(), Song(), Context().GetNotifier(), Context().GetUndoManager()},
                          {}, "Upper", 0);
        Song()->GetStaveList()->AddStave(stave);
        // Gives notes 0 to 3 the ticks 0, 960, 1920 and 2880 and the tones 28, 35, 28 and 35, so
        // time and pitch can each tell them apart.
        for (int bar = 0; bar < 4; ++bar) notes.push_back(Listed(bar * 960, 28 + 7 * (bar % 2), piano));
        // Note 4 has the tick and tone of note 1 and differs from it only by track, so a filter by
        // track is the one thing that can part them.
        notes.push_back(Listed(960, 35, flute));
    }
    // Runs the command with one answer to its dialog; the page is marked drawn before it.
    int Run(int command, int dialogId, DialogStep step) {
        // Without this reset, a rebuild still pending from opening the frame or from an earlier
        // Run would make Redrawn true whatever the command did.
        frame->GetPageWindow()->GetDisplayList()->SetNeedsRebuild(false);
        int shown = 0;
        // The scope has to stay alive while EvCommand runs, since the dialog opens inside that
        // call. The counter is declared before it and so outlives it.
        auto scope = AnswerDialogs(shown, {std::move(step)}, dialogId);
        frame->EvCommand(command, 0);
        return shown;
    }
    bool Redrawn() { return frame->GetPageWindow()->GetDisplayList()->NeedsRebuild(); }
    std::vector<bool> Selected() {
        std::vector<bool> selected;
        for (const auto& note : notes) selected.push_back(note->IsSelected());
        return selected;
    }

    std::shared_ptr<Track> piano;
    std::shared_ptr<Track> flute;
    std::shared_ptr<Stave> stave;
    std::vector<std::shared_ptr<Note>> notes;
};

using Select = dlg::SelectDlg;
using Layout = dlg::LayoutDlg;

TEST_F(SelectLayoutCommands, SelectChoosesByBeatsTrackAndPitchReplacingOrAddingToTheSelection) {
    MakeNotes();
    Song()->GetSelectList()->Add(notes[0], true);
    // Beats 2 to 3 take in the ticks 960 and 1920, which are notes 1, 2 and 4; tick 0 lies before
    // the range and tick 2880 after it. Note 0 was selected beforehand and must drop out, because
    // nothing here asks to add to the selection.
    EXPECT_EQ(Run(cmd::kSelect, Select::kResourceId,
                  [](owl::TDialog&, owl::TDialogTester& t) {
                      t.Type(Select::kLowBeatId, "2");
                      t.Type(Select::kHighBeatId, "3");
                      t.Press(IDOK);
                  }),
              1);
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, true, false, true}));
    EXPECT_TRUE(Redrawn());

    // The dialog opens with the last choices; a track and a pitch narrow them, and the
    // earlier selection stays when asked.
    Song()->DeselectAll();
    // Note 3 lies outside beats 2 to 3, so it can be selected at the end only if the earlier
    // selection was kept.
    Song()->GetSelectList()->Add(notes[3], true);
    Run(cmd::kSelect, Select::kResourceId, [](owl::TDialog&, owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(Select::kLowBeatId), "2");
        EXPECT_EQ(t.Text(Select::kHighBeatId), "3");
        t.Type(Select::kLowMidiId, "60");
        // Moves the focus out of the pitch field before the octave is read below; 60 / 12 gives
        // the expected 5.
        t.Focus(Select::kTracksId);
        const auto tracks = t.Items(Select::kTracksId);
        // Finds the row by name, so the test does not depend on the order of the list. If the name
        // were absent, the index would be one past the end, and the check of the text that follows
        // would fail.
        t.Select(Select::kTracksId,
                 static_cast<int>(std::find(tracks.begin(), tracks.end(), "Left Hand Part") - tracks.begin()));
        EXPECT_EQ(t.Text(Select::kTracksId), "Left Hand Part");
        EXPECT_EQ(t.Text(Select::kLowOctaveId), "5");
        t.Click(Select::kAddToSelectionId);
        t.Press(IDOK);
    });
    // Of the notes in beats 2 to 3, note 2 falls out by its tone of 28 and note 4 by its track,
    // which leaves note 1. Note 3 is the earlier selection.
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false, true, false}));
}

TEST_F(SelectLayoutCommands, CancellingSelectKeepsTheSelectionAndTheRememberedChoices) {
    MakeNotes();
    Song()->GetSelectList()->Add(notes[2], true);
    Run(cmd::kSelect, Select::kResourceId, [](owl::TDialog&, owl::TDialogTester& t) {
        t.Type(Select::kLowBeatId, "4");
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(Redrawn());
    // Stops the test here if there are no arguments, as the next line reads through the pointer.
    // The low beat is still empty, not the typed 4, because Cancel stores nothing.
    ASSERT_NE(Context().GetSelectArgs(), nullptr);
    EXPECT_EQ(Context().GetSelectArgs()->lowBeat, "");
}

TEST_F(SelectLayoutCommands, LayoutOkSetsTheScalesAndGridAndDrawsThePageAgain) {
    Context().SetWidth(100);
    Context().SetStaveSize(100);
    Context().SetDivisionFactor(1.0);
    Run(cmd::kLayout, Layout::kResourceId, [](owl::TDialog&, owl::TDialogTester& t) {
        // A stave size of 100 is shown as step 2, since 50 + 25 x 2 = 100.
        EXPECT_EQ(t.Text(Layout::kStaveSizeId), "2");
        t.Type(Layout::kStaveSizeId, "4");
        t.Type(Layout::kWidthId, "150");
        // The leading blank and the trailing letter are there on purpose: the text still reads as
        // 2.5, so only text with no number at its start is turned down.
        t.Type(Layout::kDivisionFactorId, " 2.5x");
        t.Dialog().GetControl<owl::TScrollBar>(Layout::kDivisionsBarId)->UserScroll(SB_THUMBPOSITION, 4);
        t.Press(IDOK);
    });
    EXPECT_EQ(Context().GetWidth(), 150);  // the stave size: 50 + 25 x 4
    EXPECT_EQ(Context().GetStaveSize(), 150);
    // Position 4 of the bar stands for 16 eighths of a crotchet. The division by 8 comes first and
    // is a whole-number one, so the order of the two steps matters for a duration that 8 does not
    // divide.
    EXPECT_EQ(Context().GetTicksPerDivision(), Context().GetCrotchetDuration() / 8 * 16);
    EXPECT_DOUBLE_EQ(Context().GetDivisionFactor(), 2.5);
    EXPECT_EQ(Context().GetHorizontalScale(), 195);
    EXPECT_TRUE(Redrawn());
}

// A field that does not read as a number, or a division factor the double and halve commands
// cannot work from, keeps the dialog open with a message; the context keeps every value until
// the text is mended.
TEST_F(SelectLayoutCommands, LayoutRefusesOkWhileAFieldIsNoNumberOrTheFactorIsOutOfRange) {
    struct Case {
        int id;
        const char* typed;
        const char* message;
    } const cases[] = {
        {Layout::kDivisionFactorId, "fast", "The division factor must be a number."},
        {Layout::kDivisionFactorId, "", "The division factor must be a number."},
        {Layout::kDivisionFactorId, "1e999", "The division factor must be a number."},
        {Layout::kDivisionFactorId, "0", "value must be in range 0.250000 to 4.000000"},
        {Layout::kDivisionFactorId, "-2", "value must be in range 0.250000 to 4.000000"},
        {Layout::kDivisionFactorId, "4.5", "value must be in range 0.250000 to 4.000000"},
        {Layout::kWidthId, "99999999999", "The width must be a whole number."},
        {Layout::kStaveSizeId, "+", "The stave size must be a whole number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts the same starting values back for each case, so the checks at the end of the loop
        // can compare with fixed numbers.
        Context().SetWidth(100);
        Context().SetStaveSize(100);
        Context().SetDivisionFactor(1.0);
        Context().SetUseTriplets(false);
        const int ticks = Context().GetTicksPerDivision();
        // The boxes add up over the cases, so each case counts from where the last one ended.
        const std::size_t before = boxes.Count();
        bool refused = false;
        Run(cmd::kLayout, Layout::kResourceId, [&](owl::TDialog& d, owl::TDialogTester& t) {
            // Valid changes go into the other controls first, so a partial update would show: if
            // OK stored even one field before finding the bad one, a check below would fail.
            t.Type(Layout::kStaveSizeId, "4");
            t.Type(Layout::kWidthId, "150");
            t.Click(Layout::kTripletsId);
            t.Dialog().GetControl<owl::TScrollBar>(Layout::kDivisionsBarId)->UserScroll(SB_THUMBPOSITION, 4);
            // Typed last, so it replaces the good text when the case concerns the stave size or
            // the width.
            t.Type(c.id, c.typed);
            t.Press(IDOK);
            // Has to be read before Cancel, which ends the dialog in any case and would hide
            // whether OK had been refused.
            refused = !d.IsEnded();
            t.Press(IDCANCEL);
        });
        EXPECT_TRUE(refused);
        ASSERT_EQ(boxes.Count(), before + 1);
        EXPECT_EQ(boxes.Shown().back().text, c.message);
        EXPECT_EQ(Context().GetWidth(), 100);
        EXPECT_EQ(Context().GetStaveSize(), 100);
        EXPECT_FALSE(Context().GetUseTriplets());
        EXPECT_EQ(Context().GetTicksPerDivision(), ticks);
        EXPECT_DOUBLE_EQ(Context().GetDivisionFactor(), 1.0);
        EXPECT_FALSE(Redrawn());
    }
}

// The stave size, the width and the division are kept in the song file: a change of one of
// them makes the song one to save, and leaving the dialog with them as they were does not.
TEST_F(SelectLayoutCommands, LayoutMarksTheSongChangedOnlyWhenAScaleKeptInTheFileChanged) {
    auto* undo = Context().GetUndoManager();
    Context().SetWidth(100);
    Context().SetStaveSize(100);
    struct Case {
        const char* name;
        DialogStep step;
        bool changed;
    };
    // The cases run in this order on one context and nothing is put back between them. Each case
    // marked as a change must therefore pick a value that differs from the one the earlier cases
    // left: the stave size goes from 100 to 150 and the width from 100 to 120.
    const Case cases[] = {
        {"as it was", [](owl::TDialog&, owl::TDialogTester& t) { t.Press(IDOK); }, false},
        {"cancelled",
         [](owl::TDialog&, owl::TDialogTester& t) {
             t.Type(Layout::kWidthId, "150");
             t.Press(IDCANCEL);
         },
         false},
        {"the division factor only",
         [](owl::TDialog&, owl::TDialogTester& t) {
             t.Type(Layout::kDivisionFactorId, "2");
             t.Press(IDOK);
         },
         false},
        {"the stave size",
         [](owl::TDialog&, owl::TDialogTester& t) {
             t.Type(Layout::kStaveSizeId, "4");
             t.Press(IDOK);
         },
         true},
        {"the width",
         [](owl::TDialog&, owl::TDialogTester& t) {
             t.Type(Layout::kWidthId, "120");
             t.Press(IDOK);
         },
         true},
        {"the division",
         [](owl::TDialog&, owl::TDialogTester& t) {
             t.Dialog().GetControl<owl::TScrollBar>(Layout::kDivisionsBarId)->UserScroll(SB_THUMBPOSITION, 0);
             t.Press(IDOK);
         },
         true},
    };
    for (const Case& c : cases) {
        // Clears the group that an earlier case may have opened, so that IsInGroup tells only
        // whether this case changed something to save.
        undo->ResetGroup();
        Run(cmd::kLayout, Layout::kResourceId, c.step);
        EXPECT_EQ(undo->IsInGroup(), c.changed) << c.name;
    }
}

TEST_F(SelectLayoutCommands, LayoutCancelChangesNothing) {
    // Remembers the values the context starts with instead of setting them, so the comparison
    // holds whatever the defaults are.
    const int width = Context().GetWidth();
    const int percent = Context().GetStaveSize();
    const int ticks = Context().GetTicksPerDivision();
    const bool triplets = Context().GetUseTriplets();
    Run(cmd::kLayout, Layout::kResourceId, [](owl::TDialog&, owl::TDialogTester& t) {
        t.Type(Layout::kStaveSizeId, "7");
        t.Type(Layout::kWidthId, "60");
        t.Click(Layout::kTripletsId);
        t.Dialog().GetControl<owl::TScrollBar>(Layout::kDivisionsBarId)->UserScroll(SB_THUMBPOSITION, 0);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(Context().GetWidth(), width);
    EXPECT_EQ(Context().GetStaveSize(), percent);
    EXPECT_EQ(Context().GetTicksPerDivision(), ticks);
    EXPECT_EQ(Context().GetUseTriplets(), triplets);
    EXPECT_FALSE(Redrawn());
}

}  // namespace
}  // namespace zt::test
