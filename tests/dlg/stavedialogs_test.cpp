// The Edit Stave and Stave Titles dialogs, opened from their launchers on a stave of a real
// song and worked as a person would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/addstaveargs.h"
#include "core/font.h"
#include "core/iselectlist.h"
#include "dlg/addstavedlg.h"
#include "dlg/staveeditor.h"
#include "dlg/stavetitledlg.h"
#include "platform/dialogs/choosefontdialog.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/displayobjecttype.h"
#include "support/dialog_person.h"
#include "support/message_boxes.h"
#include "support/note_world.h"

namespace stavedialogs_test {

using namespace owl;
using zt::dlg::AddStaveDlg;
using zt::dlg::StaveTitleDlg;
using D = AddStaveDlg;
using T = StaveTitleDlg;

// Works the Edit Stave and Stave Titles dialogs on a song with a treble stave, two notes and a
// second stave called Bass, and checks what OK, Cancel and refused input leave behind. A test
// first queues scripted answers through Person, then opens a dialog by activating the stave or
// calling the launcher function. The script runs inside that call, so stave, context, notifier and
// undo store can be read as soon as it returns. The counter shown tells how many dialogs really
// opened.
class StaveDialogsTest : public ::testing::Test {
protected:
    // The second stave serves the duplicate title and current stave tests, the two notes the note
    // count and selection. Forget comes last, so that events and undo steps of this setup don't
    // mix with those the tests expect from an edit alone.
    StaveDialogsTest() {
        bass = MakeStave(world.Services(), {}, "Bass", 1);
        world.song->GetStaveList()->AddStave(bass);
        world.Listed();
        world.Listed({.tick = 240});
        world.context.SetStaveEditor(&editor);
        world.Forget();
    }

    // Steps answer dialogs in the order in which these open, so a dialog opened from inside
    // another takes the next step. Keep the returned scope in a local for as long as dialogs may
    // open.
    TDialogDriverScope Person(std::vector<zt::test::DialogStep> steps) {
        return zt::test::AnswerDialogs(shown, std::move(steps));
    }

    zt::test::NoteWorld world;
    std::shared_ptr<Stave> bass;
    // Built from world.context, so it has to stay declared after world.
    zt::dlg::StaveEditor editor{world.context};
    int shown = 0;
};

TEST_F(StaveDialogsTest, EditStaveShowsTheStaveAndAppliesEveryFieldInOneOperation) {
    auto treble = world.stave;
    auto person = Person({[&](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(d.GetTemplateId(), D::kResourceId);
        EXPECT_EQ(t.Caption(), "Edit Stave");
        EXPECT_EQ(t.Text(D::kTitleId), "Treble");
        EXPECT_EQ(t.Check(D::kClefId), BF_CHECKED);
        EXPECT_EQ(t.Check(D::kVisibleId), BF_CHECKED);
        EXPECT_EQ(t.Check(D::kSelectNotesId), BF_INDETERMINATE);
        EXPECT_EQ(t.Text(D::kNotesId), "2");
        t.Type(D::kTitleId, "Right Hand");
        // The clef buttons map to stave types: bass is read back below as type 1, where the treble
        // clef was 0. The bracket likewise comes back as brace type 1.
        t.Click(zt::ids::kEditStaveBass);
        t.Click(D::kHideBarLinesId);
        t.Click(D::kJoinId);
        t.Click(zt::ids::kEditStaveBracket);
        t.Click(D::kSelectedId);
        t.Click(D::kSelectNotesId);  // indeterminate -> clear
        t.Click(D::kSelectNotesId);  // clear -> ticked
        t.Type(D::kSpaceAboveId, "4");
        t.Type(D::kSpaceBelowId, "3");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    }});
    // The last argument picks the dialog: Stave leads to Edit Stave, StaveTitle to Stave Titles.
    treble->Activate(0, 0, static_cast<int>(zt::DisplayObjectType::Stave));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(treble->GetName(), "Right Hand");
    EXPECT_EQ(treble->GetStaveType(), 1);
    EXPECT_TRUE(treble->GetHideBarLines());
    EXPECT_TRUE(treble->GetJoinToLast());
    EXPECT_EQ(treble->GetBraceType(), 1);
    EXPECT_EQ(treble->GetSpaceAbove(), 4);
    EXPECT_EQ(treble->GetSpaceBelow(), 3);
    EXPECT_TRUE(treble->IsSelected());
    EXPECT_EQ(world.song->GetSelectList()->size(), 3) << "the stave and its two notes";
    // Accepted values also become the context's last settings, the ones a stave of unknown type
    // falls back on.
    EXPECT_EQ(world.context.GetAddStaveArgs()->title, "Right Hand");
    EXPECT_EQ(world.context.GetEditMode(), 0);
    ASSERT_FALSE(world.notifier.events.empty());
    EXPECT_EQ(world.notifier.events.back(), zt::StaveListChanged);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Stave");
    // One Undo brings back name, type and spacing together, which shows that OK recorded a single
    // operation and not one per field.
    world.song->Undo();
    EXPECT_EQ(treble->GetName(), "Treble");
    EXPECT_EQ(treble->GetStaveType(), 0);
    EXPECT_EQ(treble->GetSpaceAbove(), 0);
}

TEST_F(StaveDialogsTest, CancelOrPlayingChangesNothing) {
    // A copy and not the pointer, so that a change made to the context's settings could not alter
    // the value compared with.
    const zt::data::AddStaveArgs before = *world.context.GetAddStaveArgs();
    const int position = world.context.GetStaveTitlePosition();
    auto person = Person({
        [](TDialog&, TDialogTester& t) {
            t.Type(D::kTitleId, "Changed");
            t.Click(D::kVisibleId);
            t.Press(IDCANCEL);
        },
        [](TDialog&, TDialogTester& t) {
            t.Type(T::kTitleId, "Changed");
            t.Click(T::kDisableId);
            t.Press(IDCANCEL);
        },
    });
    // The launchers are called in the order of the two steps above. With play busy both return
    // false before a dialog opens, so two steps are enough for four calls.
    EXPECT_FALSE(zt::dlg::EditStave(world.context, world.stave));
    EXPECT_FALSE(zt::dlg::EditStaveTitles(world.context, world.stave));
    world.context.SetPlayBusy(true);
    EXPECT_FALSE(zt::dlg::EditStave(world.context, world.stave));
    EXPECT_FALSE(zt::dlg::EditStaveTitles(world.context, world.stave));
    EXPECT_EQ(shown, 2) << "no dialog while playing";
    EXPECT_EQ(world.context.GetStaveTitlePosition(), position);
    EXPECT_EQ(world.stave->GetName(), "Treble");
    EXPECT_TRUE(world.stave->IsVisible());
    EXPECT_EQ(world.context.GetAddStaveArgs()->title, before.title);
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
    EXPECT_TRUE(world.notifier.events.empty());
}

// Another stave's title in other letter case is refused, empty titles only by Edit Stave,
// the stave's own title (in any case) is accepted.
TEST_F(StaveDialogsTest, TitlesOfOtherStavesAreRefusedInBothDialogs) {
    zt::test::MessageBoxRecorder boxes;
    auto person = Person({
        [&](TDialog& d, TDialogTester& t) {
            // Refused input leaves the dialog open, so one script can try several titles in a row.
            // The first dialog gives two message boxes, the second one, and the accepted titles
            // give none: three in all.
            t.Type(D::kTitleId, "");
            t.Press(IDOK);
            EXPECT_FALSE(d.IsEnded());
            t.Type(D::kTitleId, "BASS");
            t.Press(IDOK);
            EXPECT_FALSE(d.IsEnded());
            EXPECT_EQ(t.FocusedId(), D::kTitleId);
            // Differs from the stave's present title only in case. A duplicate check that didn't
            // leave out the edited stave itself would refuse it.
            t.Type(D::kTitleId, "TREBLE");
            t.Press(IDOK);
            EXPECT_TRUE(d.IsEnded());
        },
        [&](TDialog& d, TDialogTester& t) {
            t.Type(T::kTitleId, "bass");
            t.Press(IDOK);
            EXPECT_FALSE(d.IsEnded());
            t.Type(T::kTitleId, "");
            t.Press(IDOK);
            EXPECT_TRUE(d.IsEnded());
        },
    });
    EXPECT_TRUE(zt::dlg::EditStave(world.context, world.stave));
    EXPECT_EQ(world.stave->GetName(), "TREBLE");
    EXPECT_TRUE(zt::dlg::EditStaveTitles(world.context, world.stave));
    EXPECT_EQ(world.stave->GetName(), "");
    ASSERT_EQ(boxes.Count(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, "You must enter a title for this stave. Staves cannot be unnamed.");
    // The message quotes the title as typed, not as the other stave spells it.
    EXPECT_EQ(boxes.Shown()[1].text, "stave BASS already exists");
    EXPECT_EQ(boxes.Shown()[1].caption, "Zentavo");
    EXPECT_EQ(boxes.Shown()[2].text, "stave bass already exists");
}

TEST_F(StaveDialogsTest, SpacingOutOfRangeIsRefusedWithTheDialogsMessage) {
    zt::test::MessageBoxRecorder boxes;
    auto person = Person({[&](TDialog& d, TDialogTester& t) {
        t.Type(D::kSpaceAboveId, "51");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        // 50 is the upper limit and still allowed, 51 just above it is not. From here on only the
        // space below can cause a refusal, so the second box belongs to the 500.
        t.Type(D::kSpaceAboveId, "50");
        // Type returns what the field holds afterwards: the minus is dropped and the digit stays.
        EXPECT_EQ(t.Type(D::kSpaceBelowId, "-1"), "1") << "no sign can be typed";
        t.Type(D::kSpaceBelowId, "500");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(D::kSpaceBelowId, "0");
        t.Press(IDOK);
    }});
    EXPECT_TRUE(zt::dlg::EditStave(world.context, world.stave));
    EXPECT_EQ(world.stave->GetSpaceAbove(), 50);
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "Space above must be between values 0 and 50.");
}

TEST_F(StaveDialogsTest, HidingTheCurrentStaveMovesTheCurrentStaveOn) {
    auto* staves = world.song->GetStaveList();
    // Both staves belong to the current line, which gives the current stave somewhere to go once
    // the treble is hidden.
    staves->SetCurrentLine(world.stave, bass);
    staves->SetCurrentStave(world.stave);
    auto person = Person({[](TDialog&, TDialogTester& t) {
        t.Click(D::kVisibleId);
        t.Press(IDOK);
    }});
    EXPECT_TRUE(zt::dlg::EditStave(world.context, world.stave));
    EXPECT_FALSE(world.stave->IsVisible());
    EXPECT_EQ(staves->GetCurrentStave(), bass);
}

TEST_F(StaveDialogsTest, UnknownStaveTypeKeepsTheLastSettingsClef) {
    // Type 7 matches no clef button. The dialog then ticks the clef of the last settings, 3 for
    // tenor, and OK writes that 3 to the stave although nothing was clicked.
    world.stave->SetStaveType(7);
    zt::data::AddStaveArgs last;
    last.clefType = 3;
    world.context.SetAddStaveArgs(last);
    world.Forget();
    auto person = Person({[](TDialog&, TDialogTester& t) {
        EXPECT_EQ(t.Check(zt::ids::kEditStaveTenor), BF_CHECKED);
        t.Press(IDOK);
    }});
    EXPECT_TRUE(zt::dlg::EditStave(world.context, world.stave));
    EXPECT_EQ(world.stave->GetStaveType(), 3);
}

TEST_F(StaveDialogsTest, StaveTitlesSetsTheTitlePositionAndFontForEveryStave) {
    LOGFONTA chosen{};
    chosen.lfHeight = -20;
    // The face name is a fixed array; snprintf cuts a longer name to fit and still ends it with a
    // null.
    std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "Serif");
    // The font dialog has a driver of its own and isn't counted in shown, which stays 1 below.
    TChooseFontDriverScope fonts([&](TChooseFontData& data) {
        // Masked, so further flags may be set. These two ask for screen fonts and for the dialog
        // to start from the font passed in.
        EXPECT_EQ(data.flags & (CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT), CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT);
        data.logFont = chosen;
        return IDOK;
    });
    auto person = Person({[](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(d.GetTemplateId(), T::kResourceId);
        EXPECT_EQ(t.Text(T::kTitleId), "Treble");
        EXPECT_EQ(t.Check(T::kAboveId), BF_CHECKED);
        t.Click(T::kLeftId);
        t.Press(T::kFontId);
        t.Type(T::kTitleId, "Upper");
        t.Press(IDOK);
    }});
    world.stave->Activate(0, 0, static_cast<int>(zt::DisplayObjectType::StaveTitle));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(world.stave->GetName(), "Upper");
    EXPECT_EQ(world.context.GetStaveTitlePosition(), 2) << "Left is index 2 whatever its place";
    // Title position and font live in the context, not in the stave, which is why they hold for
    // all staves. The cast is needed to reach the LOGFONT, and ASSERT stops the test before a null
    // font is used.
    auto* font = dynamic_cast<zt::Font*>(world.context.GetStaveTitleFont());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetLogFont().lfHeight, -20);
    EXPECT_STREQ(font->GetLogFont().lfFaceName, "Serif");
    EXPECT_EQ(world.Store().GetUndoDescription(), "Stave Titles");
    world.song->Undo();
    EXPECT_EQ(world.stave->GetName(), "Treble");
}

// The Titles... button runs the Stave Titles command over the Edit Stave dialog, which then
// shows the new title and keeps it on OK.
TEST_F(StaveDialogsTest, TitlesButtonOpensStaveTitlesOverEditStave) {
    auto person = Person({
        [this](TDialog&, TDialogTester& t) {
            // Press returns only after the inner dialog has closed, so the second step has run by
            // the next line and shown is already 2.
            t.Press(D::kTitlesId);
            EXPECT_EQ(shown, 2);
            EXPECT_EQ(t.Text(D::kTitleId), "Melody");
            // If the outer dialog still held the old title, this OK would write Treble back over
            // Melody.
            t.Press(IDOK);
        },
        [](TDialog&, TDialogTester& t) {
            t.Click(T::kDisableId);
            t.Type(T::kTitleId, "Melody");
            t.Press(IDOK);
        },
    });
    EXPECT_TRUE(zt::dlg::EditStave(world.context, world.stave));
    EXPECT_EQ(world.stave->GetName(), "Melody");
    EXPECT_EQ(world.context.GetStaveTitlePosition(), 3);
}

}  // namespace stavedialogs_test
