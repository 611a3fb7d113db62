// The Edit Track command on a track of a real song: the record it fills, the values it
// applies in one undo operation, the range checks of the numbers typed, and Cancel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/appsettings.h"
#include "core/iselectlist.h"
#include "dlg/edittrackdlg.h"
#include "dlg/trackeditor.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/dialog_person.h"
#include "support/message_boxes.h"
#include "support/note_world.h"

namespace trackeditor_test {

using namespace owl;
using zt::dlg::EditTrackDlg;
using D = EditTrackDlg;

// Runs the Edit Track command on a track with two notes and checks the fields shown, the values
// applied, the refusals and the undo step. Person scripts the answer to the dialog, EditTrack
// opens it and returns true only when the edit was accepted, and the track is then compared with
// what was typed. Channel and patch are stored from zero but may be shown from one, depending on
// the application settings, so typed and stored numbers often differ by one.
class TrackEditorTest : public ::testing::Test {
protected:
    // The instrument list needs a name for each of the 128 MIDI patches, 0 to 127. Patch 4 is set
    // before Forget, so that it counts as the starting state and not as an undoable change.
    TrackEditorTest() {
        for (int i = 0; i < 128; ++i)
            world.context.GetSupportLists().patchNames.push_back("Patch " + std::to_string(i));
        world.Listed();
        world.Listed({.tick = 240});
        world.track->SetPatch(4);
        world.Forget();
    }

    // The one step is bound to the Edit Track resource id. Hold the result in a local while the
    // dialog is opened.
    TDialogDriverScope Person(zt::test::DialogStep act) {
        return zt::test::AnswerDialogs(shown, {std::move(act)}, D::kResourceId);
    }

    zt::test::NoteWorld world;
    // Counts the dialogs opened, which tells a cancelled dialog from one that never appeared.
    int shown = 0;
};

TEST_F(TrackEditorTest, ShowsTheTrackOneBasedAndAppliesEveryFieldInOneOperation) {
    auto person = Person([](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Text(D::kTitleId), "Piano");
        EXPECT_EQ(t.Text(D::kChannelId), "4") << "channel 3 shown one-based";
        // Patch 4 shown from one. The instrument list beside it selects by index and stays at 4.
        EXPECT_EQ(t.Text(D::kPatchId), "5");
        EXPECT_EQ(t.SelIndex(D::kInstrumentId), 4);
        EXPECT_EQ(t.Text(D::kVelocityId), "100");
        EXPECT_EQ(t.Text(D::kNotesId), "2");
        EXPECT_EQ(t.Check(D::kSelectNotesId), BF_INDETERMINATE);
        t.Type(D::kTitleId, "Organ");
        t.Type(D::kChannelId, "16");
        t.Type(D::kPatchId, "1");
        // Velocity is never shifted by one: 90 is stored as 90, while channel 16 becomes 15 and
        // patch 1 becomes 0.
        t.Type(D::kVelocityId, "90");
        // This field takes a minus sign, since an offset can go down as well as up.
        t.Type(D::kPitchOffsetId, "-12");
        t.Click(D::kSelectedId);
        t.Click(D::kSelectNotesId);  // indeterminate -> clear
        t.Click(D::kSelectNotesId);  // clear -> ticked
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_TRUE(zt::dlg::EditTrack(world.context, world.track));
    EXPECT_EQ(world.track->GetName(), "Organ");
    EXPECT_EQ(world.track->GetChannel(), 15);
    EXPECT_EQ(world.track->GetPatch(), 0);
    EXPECT_EQ(world.track->GetVolume(), 90);
    EXPECT_EQ(world.track->GetPitchOffset(), -12);
    EXPECT_TRUE(world.track->IsSelected());
    EXPECT_EQ(world.song->GetSelectList()->size(), 3) << "the track and its two notes";
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Track");
    ASSERT_FALSE(world.notifier.events.empty());
    EXPECT_EQ(world.notifier.events.back(), zt::TrackListChanged);
    // A single Undo restores name, channel and patch, so OK made one operation of them.
    world.song->Undo();
    EXPECT_EQ(world.track->GetName(), "Piano");
    EXPECT_EQ(world.track->GetChannel(), 3);
    EXPECT_EQ(world.track->GetPatch(), 4);
}

// Channel 20 would be written into MIDI status bytes; such numbers never reach the track.
TEST_F(TrackEditorTest, ChannelPatchAndVelocityOutOfRangeAreRefused) {
    struct Case {
        bool oneBased;
        int id;
        const char* typed;
        const char* message;
    };
    // The range follows the numbering: 16 is the last channel when counting from one but already
    // too high when counting from zero. Velocity keeps 0 to 127 even in a one-based row, and text
    // that is no number gets the same range message.
    const Case cases[] = {
        {true, D::kChannelId, "20", "Channel must be between values 1 and 16."},
        {true, D::kChannelId, "0", "Channel must be between values 1 and 16."},
        {false, D::kChannelId, "16", "Channel must be between values 0 and 15."},
        {true, D::kPatchId, "129", "Patch must be between values 1 and 128."},
        {false, D::kPatchId, "128", "Patch must be between values 0 and 127."},
        {true, D::kVelocityId, "128", "Velocity must be between values 0 and 127."},
        {true, D::kChannelId, "x", "Channel must be between values 1 and 16."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set before EditTrack, as the dialog's numbers and messages depend on it.
        world.context.GetAppSettings()->oneBasedChannels = c.oneBased;
        world.context.GetAppSettings()->oneBasedPatches = c.oneBased;
        // New for each case, so the count of exactly one box holds per row.
        zt::test::MessageBoxRecorder boxes;
        auto person = Person([&](TDialog& d, TDialogTester& t) {
            t.Type(c.id, c.typed);
            t.Press(IDOK);
            EXPECT_FALSE(d.IsEnded());
            // The focus goes to the field at fault, ready for a new number.
            EXPECT_EQ(t.FocusedId(), c.id);
        });
        EXPECT_FALSE(zt::dlg::EditTrack(world.context, world.track));
        ASSERT_EQ(boxes.Count(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(world.track->GetChannel(), 3);
        EXPECT_EQ(world.track->GetPatch(), 4);
        EXPECT_EQ(world.Store().GetUndoCount(), 0);
    }
}

// A locked track refuses its setters, so the lock is lifted before and set after the other fields:
// whatever else the same OK changes is kept.
TEST_F(TrackEditorTest, LockingOrUnlockingKeepsTheOtherChangesOfTheSameEdit) {
    for (const bool lockedBefore : {false, true}) {
        SCOPED_TRACE(lockedBefore ? "unlocking" : "locking");
        // Name and visibility are reset before the lock is set, because a locked track would
        // refuse them.
        world.track->SetName("Piano");
        world.track->SetHidden(false);
        world.track->SetEditable(!lockedBefore);
        auto person = Person([](TDialog&, TDialogTester& t) {
            t.Click(D::kEditableId);
            t.Click(D::kVisibleId);
            t.Type(D::kTitleId, "Organ");
            t.Type(D::kChannelId, "16");
            t.Press(IDOK);
        });
        EXPECT_TRUE(zt::dlg::EditTrack(world.context, world.track));
        // The click toggles the lock, so the track is now editable exactly if it was locked
        // before.
        EXPECT_EQ(world.track->IsEditable(), lockedBefore);
        EXPECT_FALSE(world.track->IsVisible());
        EXPECT_EQ(world.track->GetName(), "Organ");
        EXPECT_EQ(world.track->GetChannel(), 15);
        // Undo faces the same obstacle in reverse: in the locking round it has to restore the name
        // and visibility of a track that the edit left locked.
        world.song->Undo();
        EXPECT_EQ(world.track->IsEditable(), !lockedBefore);
        EXPECT_TRUE(world.track->IsVisible());
        EXPECT_EQ(world.track->GetName(), "Piano");
    }
}

TEST_F(TrackEditorTest, CancelOrPlayingChangesNothing) {
    auto person = Person([](TDialog&, TDialogTester& t) {
        t.Type(D::kTitleId, "Organ");
        t.Press(IDCANCEL);
    });
    EXPECT_FALSE(zt::dlg::EditTrack(world.context, world.track));
    world.context.SetPlayBusy(true);
    // Refused before a dialog opens, so the one Cancel step above is enough for both calls.
    EXPECT_FALSE(zt::dlg::EditTrack(world.context, world.track));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(world.track->GetName(), "Piano");
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
    EXPECT_TRUE(world.notifier.events.empty());
}

}  // namespace trackeditor_test
