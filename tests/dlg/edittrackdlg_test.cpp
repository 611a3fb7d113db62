// The Edit Track dialog worked as a person would: the record shown, fields changed and read
// back on OK, the title refusals, the patch edit and instrument list kept in step, and the
// colour chooser.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "dlg/colourcontrol.h"
#include "dlg/edittrackdlg.h"
#include "platform/dialogs/choosecolordialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/message_boxes.h"
#include "support/track_world.h"

namespace edittrackdlg_test {

using namespace owl;
using zt::dlg::EditTrackArgs;
using zt::dlg::EditTrackDlg;

using D = EditTrackDlg;

class EditTrackDlgTest : public ::testing::Test {
protected:
    EditTrackDlgTest() {
        piano = world.Listed("Piano");
        bass = world.Listed("Bass");
        for (int i = 0; i < 128; ++i)
            world.context.GetSupportLists().patchNames.push_back("Instrument " + std::to_string(i));
        OneBased(true);
    }

    void OneBased(bool on) { world.context.GetAppSettings()->oneBasedPatches = on; }

    // The record as the Edit Track command fills it for the piano track.
    EditTrackArgs Args(int patchShown) {
        EditTrackArgs a;
        a.title = "Piano";
        const auto names = world.context.GetPatchNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            a.instruments.AddString(names[i], static_cast<int>(i) == patchShown - 1);
        a.visible = true;
        a.editable = false;
        a.printable = true;
        a.selected = false;
        a.selectNotes = 2;
        a.channel = 3;
        a.patch = patchShown;
        a.pitchOffset = -3;
        a.velocity = 100;
        a.notesCount = std::to_string(42);
        a.beamsCount = std::to_string(7);
        a.tiesCount = std::to_string(3);
        a.slursCount = std::to_string(1);
        return a;
    }

    // Runs the dialog over the piano track; act works it and ends it.
    template <class Act>
    int RunDialog(EditTrackArgs& args, Act act) {
        EditTrackDlg dialog(
            nullptr, args, &world.context, piano,
            [this](const std::string& name) { return world.Tracks().FindTrackByName(name); }, colour);
        TDialogDriverScope driver([&](TDialog& d) {
            TDialogTester t(d);
            act(d, t);
            if (!d.IsEnded()) t.Press(IDCANCEL);
        });
        return dialog.Execute();
    }

    zt::test::TrackWorld world;
    std::shared_ptr<Track> piano;
    std::shared_ptr<Track> bass;
    COLORREF colour = RGB(10, 20, 30);
};

TEST_F(EditTrackDlgTest, ShowsTheRecordAndReadsTheChangedFieldsBackOnOk) {
    EditTrackArgs args = Args(6);
    EXPECT_EQ(RunDialog(args,
                        [&](TDialog& d, TDialogTester& t) {
                            EXPECT_EQ(t.Caption(), "Edit Track");
                            EXPECT_EQ(t.Text(D::kTitleId), "Piano");
                            EXPECT_EQ(t.Items(D::kInstrumentId).size(), 128u);
                            EXPECT_EQ(t.SelIndex(D::kInstrumentId), 5);  // shown 6, one-based
                            EXPECT_EQ(t.Check(D::kVisibleId), BF_CHECKED);
                            EXPECT_EQ(t.Check(D::kEditableId), BF_UNCHECKED);
                            EXPECT_EQ(t.Check(D::kPrintableId), BF_CHECKED);
                            EXPECT_EQ(t.Check(D::kSelectedId), BF_UNCHECKED);
                            EXPECT_EQ(t.Check(D::kSelectNotesId), BF_INDETERMINATE);
                            EXPECT_EQ(t.Text(D::kChannelId), "3");
                            EXPECT_EQ(t.Text(D::kPatchId), "6");
                            EXPECT_EQ(t.Text(D::kPitchOffsetId), "-3");
                            EXPECT_EQ(t.Text(D::kVelocityId), "100");
                            EXPECT_EQ(t.Text(D::kNotesId), "42");
                            EXPECT_EQ(t.Text(D::kBeamsId), "7");
                            EXPECT_EQ(t.Text(D::kTiesId), "3");
                            EXPECT_EQ(t.Text(D::kSlursId), "1");
                            auto* shown = d.GetControl<zt::dlg::TColourControl>(D::kColourId);
                            ASSERT_NE(shown, nullptr);
                            EXPECT_EQ(shown->GetColour(), RGB(10, 20, 30));

                            t.Type(D::kTitleId, "Grand");
                            t.Click(D::kVisibleId);
                            t.Click(D::kEditableId);
                            t.Click(D::kSelectedId);
                            t.Click(D::kSelectNotesId);  // indeterminate -> unchecked
                            t.Type(D::kChannelId, "10");
                            t.Type(D::kPitchOffsetId, "12");
                            t.Type(D::kVelocityId, "64");
                            t.Select(D::kInstrumentId, 40);
                            t.Press(IDOK);
                            EXPECT_TRUE(d.IsEnded());
                        }),
              IDOK);
    EXPECT_EQ(args.title, "Grand");
    EXPECT_FALSE(args.visible);
    EXPECT_TRUE(args.editable);
    EXPECT_TRUE(args.printable);
    EXPECT_TRUE(args.selected);
    EXPECT_EQ(args.selectNotes, 0);
    EXPECT_EQ(args.channel, 10);
    EXPECT_EQ(args.patch, 41);
    EXPECT_EQ(args.pitchOffset, 12);
    EXPECT_EQ(args.velocity, 64);
    EXPECT_EQ(args.instruments.GetSelIndex(), 40);
    EXPECT_EQ(args.notesCount, "42");
}

TEST_F(EditTrackDlgTest, SelectNotesLeftIndeterminateReadsBackTwo) {
    EditTrackArgs args = Args(1);
    args.selectNotes = 5;
    RunDialog(args, [](TDialog&, TDialogTester& t) { t.Press(IDOK); });
    EXPECT_EQ(args.selectNotes, 2);
}

TEST_F(EditTrackDlgTest, OkIsRefusedForAnEmptyTitleOrAnotherTracksName) {
    struct Case {
        const char* title;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"", "You must enter a title for this track. Tracks cannot be unnamed."},
        {"bass", "track bass already exists"},
        {"BASS", "track BASS already exists"},
        {"100% Bass", nullptr},
        {"pIANO", nullptr},  // its own name in other letter case
        {"Piano", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("title '") + c.title + "'");
        EditTrackArgs args = Args(1);
        zt::test::MessageBoxRecorder recorder;
        const int result = RunDialog(args, [&](TDialog& d, TDialogTester& t) {
            t.Type(D::kTitleId, c.title);
            t.Type(D::kVelocityId, "55");
            t.Focus(D::kVelocityId);
            t.Press(IDOK);
            if (c.message == nullptr) {
                EXPECT_TRUE(d.IsEnded());
                return;
            }
            EXPECT_FALSE(d.IsEnded());
            ASSERT_EQ(recorder.Count(), 1u);
            const auto& box = recorder.Shown()[0];
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, "Zentavo");
            EXPECT_EQ(box.style, static_cast<UINT>(MB_OK));
            EXPECT_EQ(box.owner, &d);
            EXPECT_EQ(t.FocusedId(), D::kTitleId);
        });
        if (c.message == nullptr) {
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(recorder.Count(), 0u);
            EXPECT_EQ(args.title, c.title);
            EXPECT_EQ(args.velocity, 55);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(args.title, "Piano");  // the refused OK moved nothing
            EXPECT_EQ(args.velocity, 100);
        }
    }
}

TEST_F(EditTrackDlgTest, LeavingThePatchEditKeepsTheInstrumentListInStep) {
    struct Case {
        bool oneBased;
        const char* typed;
        int selected;  // the instrument list's selection after leaving the edit
        bool keepsFocus;
    };
    const Case cases[] = {
        {true, "1", 0, false},          {true, "128", 127, false},        {true, "129", 5, true},
        {true, "0", -1, false},         {true, "-7", -1, false},          {true, "abc", 5, false},
        {true, "", 5, false},           {true, "2x", 5, false},           {false, "0", 0, false},
        {false, "127", 127, false},     {false, "128", 6, true},          {false, " 9 ", 9, false},
        {false, "2147483647", 6, true}, {true, "-2147483648", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oneBased ? "one-based '" : "zero-based '") + c.typed + "'");
        OneBased(c.oneBased);
        EditTrackArgs args = Args(6);
        RunDialog(args, [&](TDialog&, TDialogTester& t) {
            ASSERT_EQ(t.SelIndex(D::kInstrumentId), c.oneBased ? 5 : 6);
            t.Type(D::kPatchId, c.typed);
            t.Focus(D::kVelocityId);
            EXPECT_EQ(t.SelIndex(D::kInstrumentId), c.selected);
            EXPECT_EQ(t.FocusedId(), c.keepsFocus ? D::kPatchId : D::kVelocityId);
            EXPECT_EQ(t.Text(D::kPatchId), c.typed);  // the edit's text is never rewritten
        });
    }
}

TEST_F(EditTrackDlgTest, ChoosingAnInstrumentWritesItsPatchNumber) {
    for (const bool oneBased : {true, false}) {
        SCOPED_TRACE(oneBased);
        OneBased(oneBased);
        EditTrackArgs args = Args(1);
        RunDialog(args, [&](TDialog&, TDialogTester& t) {
            t.Select(D::kInstrumentId, 9);
            EXPECT_EQ(t.Text(D::kPatchId), oneBased ? "10" : "9");
            t.Press(IDOK);
        });
        EXPECT_EQ(args.patch, oneBased ? 10 : 9);
        EXPECT_EQ(args.title, "Piano");  // the instrument name is not the title
    }
}

TEST_F(EditTrackDlgTest, ColourChooserStartsOnTheColourAndOnlyConfirmingChangesIt) {
    for (const int answer : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(answer);
        colour = RGB(10, 20, 30);
        std::vector<TChooseColorData> seen;
        TChooseColorDriverScope chooser([&](TChooseColorData& data) {
            seen.push_back(data);
            data.color = RGB(200, 0, 50);
            return answer;
        });
        EditTrackArgs args = Args(1);
        RunDialog(args, [&](TDialog& d, TDialogTester& t) {
            t.Click(D::kColourButtonId);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].color, RGB(10, 20, 30));
            EXPECT_EQ(seen[0].flags, CC_PREVENTFULLOPEN);
            for (const COLORREF custom : seen[0].customColors) EXPECT_EQ(custom, 0xFFFFFFu);
            const COLORREF expected = answer == IDOK ? RGB(200, 0, 50) : RGB(10, 20, 30);
            EXPECT_EQ(colour, expected);
            EXPECT_EQ(d.GetControl<zt::dlg::TColourControl>(D::kColourId)->GetColour(), expected);
        });
    }
}

TEST_F(EditTrackDlgTest, CancelAfterChangesLeavesTheRecordAsFilled) {
    EditTrackArgs args = Args(6);
    EXPECT_EQ(RunDialog(args,
                        [&](TDialog&, TDialogTester& t) {
                            t.Type(D::kTitleId, "Other");
                            t.Click(D::kPrintableId);
                            t.Click(D::kSelectNotesId);
                            t.Select(D::kInstrumentId, 20);
                            t.Type(D::kChannelId, "9");
                            t.PressEscape();
                        }),
              IDCANCEL);
    const EditTrackArgs filled = Args(6);
    EXPECT_EQ(args.title, filled.title);
    EXPECT_EQ(args.printable, filled.printable);
    EXPECT_EQ(args.selectNotes, 2);
    EXPECT_EQ(args.patch, 6);
    EXPECT_EQ(args.channel, 3);
    EXPECT_EQ(args.instruments.GetSelIndex(), filled.instruments.GetSelIndex());
}

}  // namespace edittrackdlg_test
