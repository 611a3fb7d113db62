// The main window's selection, undo, page set-up and information commands, and the keys that
// act at the keyboard marker or choose the pointer tool, on an example song.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/idisplayupdater.h"
#include "core/imusictool.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/logging.h"
#include "core/songlayoutsettings.h"
#include "display/displaylist.h"
#include "display/pagesize.h"
#include "display/pagewindow.h"
#include "dlg/configurationdlg.h"
#include "dlg/informationdlg.h"
#include "dlg/statisticsdlg.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "platform/print/printdialog.h"
#include "song/displayobjecttype.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/objectids.h"
#include "support/main_frame.h"

namespace fs = std::filesystem;

namespace {

// Sends the main window its commands by id, and its keys, then reads the outcome from the song,
// the context, the page's display list, the undo manager and the caption. The constructor opens
// the frame, so a window stands before any test body runs; a test that needs notes loads the
// example itself. Dialogs are answered by driver lambdas, which must be in scope before the
// command that opens the dialog. Where a test looks at the rebuild flag straight after a command,
// it calls EvCommand itself and reads the flag before pumping, since the paint that follows
// rebuilds the page and clears it.
class EditCommands : public zt::test::MainFrameTest {
protected:
    EditCommands() { OpenFrame(); }
    DisplayList& Display() { return *frame->GetPageWindow()->GetDisplayList(); }
};

TEST_F(EditCommands, SelectAllTakesEveryObjectAndDeselectAllNone) {
    OpenExample();
    Command(zt::cmd::kSelectAll);
    // The selection may hold objects that the note list does not count, so the list's size is only
    // a lower bound.
    EXPECT_GE(Song()->GetSelectionCount(), NoteListSize());
    Command(zt::cmd::kDeselectAll);
    EXPECT_EQ(Song()->GetSelectionCount(), 0);
}

// More objects than the page refreshes one by one change their marks without a notice each:
// the page is still shown afresh, each note with its highlighted handle, then with none.
TEST_F(EditCommands, ThePageShowsEveryNotesHandleAfterSelectAllAndNoneAfterDeselectAll) {
    OpenExample();
    // With fewer objects the marks could be refreshed one by one, and the test would pass without
    // ever reaching the whole-page refresh it is about.
    ASSERT_GT(static_cast<std::size_t>(NoteListSize()), zt::kMaxSingleDisplayChanges);
    auto* page = frame->GetPageWindow();
    owl::TWindowTester shown(*page);
    const owl::TColor highlight(Context().GetHighlightColor());
    // Whether each note's handle on the page shows in the highlight colour.
    const int reach = page->HandleHalfSize() + 1;
    // Gives one value for each note in view, in the display list's order. The list, the mapping
    // and the pixels are read anew on every call, so the same lambda serves before and after each
    // command.
    const auto handles = [&] {
        std::vector<bool> highlighted;
        owl::TClientDC dc(*page);
        // Entry positions are in the page's logical units; LPtoDP below turns them into window
        // pixels only once the page's mapping is set on this device context.
        page->SetWorld(dc);
        const owl::TRect client = page->GetClientRect();
        for (const auto& entry : Display().GetObjects()) {
            const auto object = entry->GetMusicObject();
            // Entries without a music object are passed over, and so are entries of a note whose
            // kind is not Note: they would add values for something other than the note's handle.
            if (!object || !object->IsNote() || entry->GetKind() != zt::DisplayObjectType::Note) continue;
            owl::TPoint at = entry->GetPosition();
            dc.LPtoDP(&at);
            // A note scrolled out of view has no pixel in the window to read, so it gives no value
            // rather than a false one.
            if (!client.Contains(at)) continue;
            // The handle: a square on the point, or a frame round it at this zoom.
            bool lit = false;
            // Reads one row of pixels through the point and stops at the first hit. With a half
            // size of 3 the reach is 4, so up to 9 pixels are read: a filled square is met near
            // the middle, a frame at its sides, which the extra pixel still takes in.
            for (int x = at.x - reach; x <= at.x + reach && !lit; ++x) lit = shown.ShownPixel(x, at.y) == highlight;
            highlighted.push_back(lit);
        }
        return highlighted;
    };
    const auto before = handles();
    // Each() holds for an empty vector too, so without this the check below would say nothing if
    // no note were in view.
    ASSERT_FALSE(before.empty());
    // The highlight colour must not be there beforehand, or the pixels found after Select All
    // would prove nothing.
    EXPECT_THAT(before, testing::Each(false));

    Command(zt::cmd::kSelectAll);
    EXPECT_THAT(handles(), testing::Each(true));
    Command(zt::cmd::kDeselectAll);
    EXPECT_THAT(handles(), testing::Each(false));
}

// The undone objects' reports are not routed one by one; the page is rebuilt once instead.
TEST_F(EditCommands, UndoAndRedoStepTheSongAndRebuildThePage) {
    OpenExample();
    const int size = NoteListSize();
    Command(zt::cmd::kSelectAll);
    Command(zt::cmd::kEditClear);
    // Undo and redo can only be told apart below if the clearing really took objects away.
    ASSERT_LT(NoteListSize(), size);
    // Undo has to come first, as redo has nothing to step to before it. The 0 is a mark, not a
    // count: from a list of 50, undo must bring back exactly 50, while redo need only leave fewer
    // than 50.
    for (const auto& [id, expected] : {std::pair{zt::cmd::kEditUndo, size}, std::pair{zt::cmd::kEditRedo, 0}}) {
        // Cleared before each step, so that a set flag can only come from this command.
        Display().SetNeedsRebuild(false);
        frame->EvCommand(id, 0);
        EXPECT_TRUE(Display().NeedsRebuild()) << id;
        EXPECT_FALSE(frame->GetSuppressDisplayUpdates()) << id;
        owl::TDialogTester::Pump();
        if (expected == 0)
            EXPECT_LT(NoteListSize(), size);
        else
            EXPECT_EQ(NoteListSize(), expected);
    }
}

TEST_F(EditCommands, PageSetupRunsAsThePageSetupDialogAndCancelKeepsThePaper) {
    auto* pageSize = dynamic_cast<zt::PageSize*>(Context().GetPageSize());
    ASSERT_NE(pageSize, nullptr);
    const owl::TSize paper = pageSize->GetPaperSize();
    std::vector<owl::TPrintDialogKind> kinds;
    // The driver holds this by reference and reads it at each run, so one driver first cancels
    // and, after the change further down, confirms.
    int answer = IDCANCEL;
    owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
        kinds.push_back(data.Kind());
        // Written whatever the answer is: the paper staying as it was after the cancelled run
        // shows that the command drops the dialog's data, not that nothing was entered.
        data.PaperSize = owl::TSize(14800, 21000);
        return answer;
    });
    Command(zt::cmd::kPageSetup);
    EXPECT_EQ(pageSize->GetPaperSize(), paper);
    EXPECT_EQ(pageSize->GetFlags(), static_cast<unsigned>(owl::PD_PRINTSETUP));
    EXPECT_EQ(pageSize->GetPageSetupFlags(), static_cast<unsigned>(owl::PSD_MARGINS));
    EXPECT_TRUE(pageSize->GetDoPageSetup());

    answer = IDOK;
    Display().SetNeedsRebuild(false);
    frame->EvCommand(zt::cmd::kPageSetup, 0);
    // The dialog's figures are twice the stored ones: 14800 by 21000 comes back as 7400 by 10500.
    EXPECT_EQ(pageSize->GetPaperSize(), owl::TSize(7400, 10500));
    EXPECT_TRUE(Display().NeedsRebuild());
    EXPECT_EQ(kinds,
              (std::vector<owl::TPrintDialogKind>{owl::TPrintDialogKind::PageSetup, owl::TPrintDialogKind::PageSetup}));
}

// The paper and margins are stored in the song file, so a change of them makes the song one to save.
TEST_F(EditCommands, PageSetupMarksTheSongChangedOnlyWhenThePaperOrMarginsChanged) {
    OpenExample();
    auto* undo = Context().GetUndoManager();
    // The open group is what the loop below takes as the mark of a changed song, so loading the
    // example must not have left one open.
    ASSERT_FALSE(undo->IsInGroup());
    struct Case {
        const char* name;
        int answer;
        std::function<void(owl::TPrintDialog::TData&)> edit;
        bool changed;
    };
    // The cancelled case makes the same edit as the margin case, so only the answer can account
    // for the different outcome. The landscape case counts as a change only while the paper's
    // width and height differ.
    const Case cases[] = {
        {"OK unchanged", IDOK, [](owl::TPrintDialog::TData&) {}, false},
        {"cancelled", IDCANCEL, [](owl::TPrintDialog::TData& d) { d.Margin.top = 1000; }, false},
        {"margin", IDOK, [](owl::TPrintDialog::TData& d) { d.Margin.top = 1000; }, true},
        {"landscape", IDOK, [](owl::TPrintDialog::TData& d) { std::swap(d.PaperSize.cx, d.PaperSize.cy); }, true},
    };
    for (const Case& c : cases) {
        // Takes away the mark the case before left. Without it the landscape case would pass on
        // the margin case's mark even if swapping the sides marked nothing.
        undo->ResetGroup();
        owl::TPrintDialogDriverScope driver([&](owl::TPrintDialog::TData& data) {
            c.edit(data);
            return c.answer;
        });
        Command(zt::cmd::kPageSetup);
        EXPECT_EQ(undo->IsInGroup(), c.changed) << c.name;
        EXPECT_EQ(frame->GetCaption().find(" - edited - ") != std::string::npos, c.changed) << c.name;
    }
}

TEST_F(EditCommands, CompositionInfoShowsTheSongsTextsAndWritesThemBackOnOk) {
    Context().SetSongTitle("Evening Song");
    Context().SetComposer("Someone");
    Context().SetCopyright("(c) 2026");
    Song()->GetLayoutSettings()->startPageNumber = 4;
    std::vector<std::string> shown;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        // The fields are read before anything is typed, so the list holds what the command filled
        // in, not the test's own input.
        for (int id : {zt::dlg::InformationDlg::kSongTitleId, zt::dlg::InformationDlg::kComposerId,
                       zt::dlg::InformationDlg::kCopyrightId, zt::dlg::InformationDlg::kStartPageId})
            shown.push_back(t.Text(id));
        // An emptied field has to be written back as an empty text, not taken as a field left
        // alone.
        t.Type(zt::dlg::InformationDlg::kComposerId, "");
        t.Type(zt::dlg::InformationDlg::kUserString3Id, "for strings");
        t.Type(zt::dlg::InformationDlg::kStartPageId, "7");
        t.Press(IDOK);
    });
    Command(zt::cmd::kCompositionInfo);
    EXPECT_EQ(shown, (std::vector<std::string>{"Evening Song", "Someone", "(c) 2026", "4"}));
    EXPECT_EQ(Context().GetSongTitle(), "Evening Song");
    EXPECT_EQ(Context().GetComposer(), "");
    EXPECT_EQ(Context().GetUserString3(), "for strings");
    EXPECT_EQ(Context().GetCopyright(), "(c) 2026");
    // The start page lives in the song's layout settings as a number, unlike the texts in the
    // context: 4 is shown as "4", and the typed "7" is stored as 7.
    EXPECT_EQ(Song()->GetLayoutSettings()->startPageNumber, 7);
}

// The texts are stored in the song file: a changed text makes the song one to save, and the page
// shows the texts in its fields again. Confirming without a change, or cancelling, does neither.
TEST_F(EditCommands, CompositionInfoMarksTheSongChangedOnlyWhenATextChanged) {
    OpenExample();
    auto* undo = Context().GetUndoManager();
    ASSERT_FALSE(undo->IsInGroup());
    struct Case {
        const char* title;
        int answer;
        bool changed;
    };
    // The order matters, as the group is not reset between cases: the one that marks the song
    // comes last. It also relies on the cancelled case before it, for had that stored its title,
    // confirming the same title would be no change.
    for (const Case& c : {Case{"", IDOK, false}, Case{"A New Title", IDCANCEL, false}, Case{"A New Title", IDOK, true}}) {
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            owl::TDialogTester t(d);
            // An empty title stands for leaving the field as the dialog filled it.
            if (*c.title) t.Type(zt::dlg::InformationDlg::kSongTitleId, c.title);
            t.Press(c.answer);
        });
        Display().SetNeedsRebuild(false);
        frame->EvCommand(zt::cmd::kCompositionInfo, 0);
        EXPECT_EQ(undo->IsInGroup(), c.changed) << c.title << " " << c.answer;
        EXPECT_EQ(Display().NeedsRebuild(), c.changed) << c.title << " " << c.answer;
        EXPECT_EQ(frame->GetCaption().find(" - edited - ") != std::string::npos, c.changed);
    }
}

TEST_F(EditCommands, ShowDirectoriesShowsTheMusicFolderTheSettingsFileAndTheSong) {
    OpenExample();
    std::vector<std::string> shown;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        for (int id : {zt::dlg::ConfigurationDlg::kMusicDirectoryId, zt::dlg::ConfigurationDlg::kConfigurationFileId,
                       zt::dlg::ConfigurationDlg::kSongFileId})
            shown.push_back(t.Text(id));
        t.Press(IDOK);
    });
    Command(zt::cmd::kShowDirectories);
    // Stops the test if the dialog never ran, as the list would then be empty and the indexing
    // below would read past its end.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], Context().GetAppSettings()->loadDataFolder.string());
    EXPECT_EQ(shown[1], (home / "xdg" / "Zentavo2.6" / "zt.config").string());
    EXPECT_EQ(shown[2], ExamplePath().string());
}

TEST_F(EditCommands, ShowStatisticsListsEveryTypeInOrderThenTheProgramsCounts) {
    OpenExample();
    std::vector<std::string> lines;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        // The rows are copied while the dialog is open, since its list goes with it; the driver
        // then closes it without pressing a button.
        lines = owl::TDialogTester(d).Items(zt::dlg::StatisticsDlg::kListId);
        d.CloseWindow(IDOK);
    });
    Command(zt::cmd::kShowStatistics);
    // The order is part of the check, and the row numbers used below depend on it: 2 is Note, 31
    // Selected, 32 Displayed, 33 Undo List and 35 Current Id. A name put in before them shifts
    // these.
    const std::vector<std::string> names = {"Stave",
                                            "Track",
                                            "Note",
                                            "Key Signature",
                                            "Clef",
                                            "Time Signature",
                                            "Tempo",
                                            "Pad",
                                            "Space",
                                            "Tie",
                                            "Beam",
                                            "Slur",
                                            "Triplet",
                                            "Rest",
                                            "Ornament",
                                            "Event",
                                            "Pitch Wheel",
                                            "Channel Pressure",
                                            "System Exclusive",
                                            "After Touch",
                                            "Text",
                                            "Lyric",
                                            "Guitar Tab",
                                            "Region",
                                            "Pedal Region",
                                            "Crescendo",
                                            "Decrescendo",
                                            "Low Octave",
                                            "High Octave",
                                            "Repeat Region",
                                            "Repeat Continue",
                                            "Selected",
                                            "Displayed",
                                            "Undo List",
                                            "Redo List",
                                            "Current Id"};
    ASSERT_EQ(lines.size(), names.size());
    // Each row is a name, a tab and a count, so "Note\t12" is compared as "Note".
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(lines[i].substr(0, lines[i].find('\t')), names[i]) << i;
    EXPECT_EQ(lines[2], "Note\t" + std::to_string(Song()->CountObjectsOfType(15)));
    EXPECT_NE(lines[2], "Note\t0") << "the example has notes";
    EXPECT_EQ(lines[31], "Selected\t0");
    EXPECT_EQ(lines[32], "Displayed\t" + std::to_string(Display().GetObjects().size()));
    EXPECT_EQ(lines[33], "Undo List\t" + std::to_string(Context().GetUndoManager()->GetUndo().GetUndoCount()));
    // The id is read after the dialog has closed, so the two agree only if no new id was given out
    // since the row was made.
    EXPECT_EQ(lines[35], "Current Id\t" + std::to_string(zt::CurrentObjectId()));
}

TEST_F(EditCommands, EscapeChoosesThePointerAndTabStepsTheMarkerForwardAndBack) {
    OpenExample();
    Command(zt::cmd::kNoteTool);
    // Another tool than the pointer, type 1, must be chosen first, or Escape would have nothing to
    // change.
    ASSERT_NE(Context().GetMusicTool()->GetType(), 1);
    owl::TWindowTester keys(*frame);
    keys.PressKey(VK_ESCAPE);
    EXPECT_EQ(Context().GetMusicTool()->GetType(), 1);

    keys.PressKey(VK_TAB);
    // The first Tab only gives a base, wherever it puts the marker. From a base of 0 and a
    // division of 240, the next Tab gives 240 and Shift+Tab gives 0 again.
    const int first = Context().GetMarkerTick();
    keys.PressKey(VK_TAB);
    EXPECT_EQ(Context().GetMarkerTick(), first + Context().GetTicksPerDivision());
    keys.PressKey(VK_TAB, MK_SHIFT);
    EXPECT_EQ(Context().GetMarkerTick(), first);
    keys.PressKey(VK_RETURN);
    EXPECT_EQ(Context().GetMusicTool()->GetType(), 1) << "Enter does nothing";
}

}  // namespace
