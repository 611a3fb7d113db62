// The main window's stave, track and region commands on the prototype song: adding, deleting
// and merging staves and tracks as one undo operation each, nothing while the song plays,
// the Staves and Tracks palettes refilled at once, Insert and Delete Region through their
// dialogs, and Go To.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/qrbbitbutton.h"
#include "dlg/choosetrackdlg.h"
#include "dlg/deletedlg.h"
#include "dlg/gotodlg.h"
#include "dlg/insertdlg.h"
#include "dlg/regioneditor.h"
#include "notes/note.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windefs.h"
#include "platform/kit/windowtester.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/main_frame.h"
#include "tools/stavepalette.h"
#include "tools/trackpalette.h"
#include "tools/workwindow.h"

namespace zt::test {
namespace {

// Runs the stave, track and region commands on a real main window and checks the song, the
// palettes and the undo stack against each other. Tests set up staves, tracks and notes through
// the helpers, then act through Command, a direct call on the frame or a palette's EvCommand.
// Where a dialog is to open, Answer must be called first and its scope kept alive, as it fills in
// the dialog, presses the button and notes the caption in asked. Results are read back as names,
// note ticks and list entries, so most checks compare whole lists.
class StaveTrackCommands : public MainFrameTest {
protected:
    StaveTrackCommands() : MainFrameTest(IDNO) {
        OpenFrame("", owl::TRect(0, 0, 900, 700));
        auto config = Ctx().GetConfig();
        config->SetBool("Warnings.SetCurrentTrack", false);
        config->SetBool("Warnings.CreateTrack", false);
    }

    zt::Context& Ctx() { return Context(); }
    ISong& Song() { return *Context().GetSong(); }
    StaveList& Staves() { return *Song().GetStaveList(); }
    TrackList& Tracks() { return *Song().GetTrackList(); }
    StavePalette& StavesPalette() {
        return *dynamic_cast<StavePalette*>(frame->GetWorkWindow()->FindPalette("StavePalette"));
    }
    TrackPalette& TracksPalette() {
        return *dynamic_cast<TrackPalette*>(frame->GetWorkWindow()->FindPalette("TrackPalette"));
    }
    // Drops the first four characters of each entry, three flags and a tab, so "VP \tPiano" gives
    // "Piano". An entry shorter than four characters would make substr throw.
    std::vector<std::string> Names(const owl::TListBox& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetString(i).substr(4));
        return names;
    }
    std::vector<std::string> StaveNames() {
        std::vector<std::string> names;
        for (const auto& stave : Staves()) names.push_back(stave->GetName());
        return names;
    }
    std::shared_ptr<Stave> AddStave(const std::string& name, bool visible = true, bool printable = true) {
        // The number given is the count of staves before this one joins the list: with three
        // staves present, numbered from 0, the new one gets 3.
        auto stave = MakeStave(zt::ModelServices{&Ctx(), Ctx().GetSong(), Ctx().GetNotifier(), Ctx().GetUndoManager()},
                               {}, name, Staves().size(), visible, printable);
        stave->AddToSongList(0);
        return stave;
    }
    std::shared_ptr<Track> AddTrack(const std::string& name, bool editable = true, bool visible = true,
                                    bool printable = true) {
        // The helper takes editable first, but TrackFlags takes visible, printable and then
        // editable. AddTrack("Alto", true, true, false) thus makes a track that can be edited and
        // seen but not printed.
        auto track = MakeTrack(zt::ModelServices{&Ctx(), {}, Ctx().GetNotifier(), Ctx().GetUndoManager()}, name, 1, 0,
                               "", 0, 0, 100, 0, TrackFlags(1, visible, printable, editable));
        Tracks().AddTrack(track);
        return track;
    }
    std::shared_ptr<Note> AddNote(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave, int tick) {
        // Every note made here has the same tone and duration, so the tests tell notes apart by
        // tick, track and stave.
        auto note = CreateNote(zt::ModelServices{&Ctx(), Ctx().GetSong(), Ctx().GetNotifier(), Ctx().GetUndoManager()},
                               track, stave, {.tick = tick, .tone = 35}, {.duration = 240, .velocity = 100});
        Song().GetNoteList()->Attach(note);
        return note;
    }
    std::string UndoName() { return Ctx().GetUndoManager()->GetUndo().GetUndoDescription(); }
    int NotesOn(const std::shared_ptr<Track>& track) { return Song().CountNotesAndEventsOnTrack(track); }
    std::vector<int> NoteTicks(const std::shared_ptr<Stave>& stave) {
        std::vector<int> ticks;
        for (const auto& entry : *Song().GetNoteList()) {
            // The list can hold objects that are not notes; the cast gives null for those and they
            // are passed over.
            auto note = std::dynamic_pointer_cast<Note>(entry.second);
            if (note && note->GetStave() == stave) ticks.push_back(note->GetTick());
        }
        // Sorted so that the expected ticks can be written in rising order, whatever order the
        // list yields.
        std::sort(ticks.begin(), ticks.end());
        return ticks;
    }
    // Answers every dialog with the act, then the button.
    owl::TDialogDriverScope Answer(std::function<void(owl::TDialogTester&)> act, int button = IDOK) {
        // The act and the button are captured by value, so they last as long as the returned
        // scope. The caller must keep that scope in a variable, because a scope that is dropped at
        // once no longer answers when the command opens its dialog.
        return owl::TDialogDriverScope([this, act, button](owl::TDialog& dialog) {
            owl::TDialogTester tester(dialog);
            // Noted before the act runs, so the caption is on record even if the act presses a
            // button itself.
            asked.push_back(tester.Caption());
            // An empty act is allowed and means that the button alone is pressed, as in the tests
            // that just cancel.
            if (act) act(tester);
            tester.Press(button);
        });
    }

    // The captions of the answered dialogs in the order they opened. It grows over the whole test
    // and is not cleared between two drivers.
    std::vector<std::string> asked;
};

TEST_F(StaveTrackCommands, AddStaveNumbersAfterTheLastNamesTheFirstFreeUntitledAndUndoesAsOne) {
    while (Staves().size() < 3) AddStave("Stave " + std::to_string(Staves().size()));
    AddStave("Untitled Stave 2");
    const auto before = StaveNames();
    Command(cmd::kAddStave);
    ASSERT_EQ(Staves().size(), static_cast<int>(before.size()) + 1);
    const auto added = Staves().GetStaves().back();
    EXPECT_EQ(added->GetName(), "Untitled Stave 3");
    // Numbers start at 0, so the new stave's number equals the count before it was added.
    EXPECT_EQ(added->GetNumber(), static_cast<int>(before.size()));
    EXPECT_TRUE(added->GetJoinToLast());
    EXPECT_TRUE(added->GetBraceToLast());
    EXPECT_EQ(added->GetStaveType(), 0);
    // The palette showed it at once.
    EXPECT_EQ(Names(StavesPalette().GetList()).back(), "Untitled Stave 3");
    EXPECT_EQ(UndoName(), "Add Stave");
    // A single Undo must give back the earlier names, which shows that the command left no second
    // operation behind.
    Song().Undo();
    EXPECT_EQ(StaveNames(), before);
}

TEST_F(StaveTrackCommands, ThePalettesAddButtonsAddStavesOfTheirKind) {
    for (int kind = 0; kind <= 4; ++kind) {
        // The ids of the add buttons follow one another, so the offset from the first id is the
        // kind of stave: kAddFirstId + 3 adds kind 3.
        StavesPalette().EvCommand(StavePalette::kAddFirstId + kind, BN_CLICKED);
        // Handles waiting messages before the check, so the test does not rely on the stave being
        // added within EvCommand itself.
        owl::TDialogTester::Pump();
        EXPECT_EQ(Staves().GetStaves().back()->GetStaveType(), kind) << kind;
    }
    // A stave of a kind the palette has no button for is of the last kind.
    frame->CmAddStaveOfKind(9);
    EXPECT_EQ(Staves().GetStaves().back()->GetStaveType(), 4);
}

TEST_F(StaveTrackCommands, WhilePlayingStavesAndTracksAreNeitherAddedNorDeleted) {
    // Track and stave are made before playing starts, so the delete and merge calls have real
    // targets and only the busy flag can hold them back.
    const auto track = AddTrack("Bass");
    const auto stave = AddStave("Low");
    const int staves = Staves().size();
    const int tracks = Tracks().size();
    Ctx().SetPlayBusy(true);
    Command(cmd::kAddStave);
    Command(cmd::kAddTrack);
    frame->DeleteTrack(track);
    frame->DeleteStave(stave);
    // False does not by itself mean refused, since a merge that succeeds returns false as well;
    // the counts below are what show that nothing happened.
    EXPECT_FALSE(frame->MergeTrack(track));
    Ctx().SetPlayBusy(false);
    EXPECT_EQ(Staves().size(), staves);
    EXPECT_EQ(Tracks().size(), tracks);
    EXPECT_TRUE(asked.empty());
}

TEST_F(StaveTrackCommands, AddTrackNamesItUntitledWithVolume64AndRefillsTheTracksPaletteAtOnce) {
    const int before = Tracks().size();
    Command(cmd::kAddTrack);
    ASSERT_EQ(Tracks().size(), before + 1);
    const auto track = Tracks().GetTracks().back();
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the number after it open.
    EXPECT_EQ(track->GetName().rfind("Untitled Track ", 0), 0u);
    EXPECT_EQ(track->GetVolume(), 64);
    EXPECT_TRUE(track->IsEditable() && track->IsVisible() && track->IsPrintable());
    // Looked for anywhere in the list, not at its end, because the Tracks palette sorts its
    // entries.
    const auto names = Names(TracksPalette().GetList());
    EXPECT_NE(std::find(names.begin(), names.end(), track->GetName()), names.end());
    EXPECT_EQ(UndoName(), "Add Track");
    Song().Undo();
    EXPECT_EQ(Tracks().size(), before);
}

TEST_F(StaveTrackCommands, DeleteTrackTakesItsObjectsWithItAndUndoBringsAllBack) {
    const auto stave = AddStave("Piano");
    const auto keep = AddTrack("Keep");
    const auto gone = AddTrack("Gone");
    AddNote(keep, stave, 0);
    AddNote(gone, stave, 240);
    AddNote(gone, stave, 480);
    // Closes the set-up as an operation of its own. Without this, the later Undo could take back
    // the tracks and notes made above along with the deletion.
    Song().StartNewOperation("Set up");
    frame->DeleteTrack(gone);
    EXPECT_FALSE(Tracks().FindTrackByName("Gone"));
    EXPECT_EQ(NoteTicks(stave), std::vector<int>{0});
    EXPECT_EQ(UndoName(), "Delete Track");
    Song().Undo();
    EXPECT_TRUE(Tracks().FindTrackByName("Gone"));
    // One Undo has to return the track and both of its notes, at 240 and 480, while the note at 0
    // on the other track was there throughout.
    EXPECT_EQ(NoteTicks(stave), (std::vector<int>{0, 240, 480}));
}

TEST_F(StaveTrackCommands, DeletingTheCurrentStaveMakesTheNextOneOnTheLineCurrentWhenItWasFirst) {
    while (Staves().size() > 0) Staves().RemoveStave(Staves().GetStaves().front());
    const auto first = AddStave("One");
    const auto second = AddStave("Two");
    const auto third = AddStave("Three");
    AddNote(Tracks().GetCurrentTrack(), first, 0);
    // The line runs from One to Three and One is current, so the deleted stave is the first of its
    // line and the choice must pass to Two.
    Staves().SetCurrentLine(first, third);
    Staves().SetCurrentStave(first);
    frame->SendMessage(msg::kDeleteCurrentStave);
    EXPECT_EQ(StaveNames(), (std::vector<std::string>{"Two", "Three"}));
    EXPECT_EQ(Staves().GetCurrentStave(), second);
    // The shared pointer keeps the removed stave alive, so the song can still be asked for notes
    // that refer to it; the one at tick 0 must be gone.
    EXPECT_TRUE(NoteTicks(first).empty());
    EXPECT_EQ(Names(StavesPalette().GetList()), (std::vector<std::string>{"Two", "Three"}));
    // Not the first of its line: the first becomes current.
    Staves().SetCurrentLine(second, third);
    Staves().SetCurrentStave(third);
    frame->SendMessage(msg::kDeleteCurrentStave);
    EXPECT_EQ(Staves().GetCurrentStave(), second);
    EXPECT_EQ(UndoName(), "Delete Stave");
    // Takes back only the second deletion: Three returns, while One, deleted by an operation of
    // its own, stays away.
    Song().Undo();
    EXPECT_EQ(StaveNames(), (std::vector<std::string>{"Two", "Three"}));
}

TEST_F(StaveTrackCommands, MergeMovesEveryObjectToTheChosenTrackAndDeletesTheSource) {
    const auto stave = AddStave("Piano");
    const auto target = AddTrack("Right Hand");
    const auto source = AddTrack("Left Hand");
    AddNote(source, stave, 0);
    AddNote(source, stave, 240);
    // Taken before the merge, because the source is no longer among the names afterwards. The
    // dialog is expected to offer this same list, with the source itself in it.
    const auto names = Tracks().GetTrackNames();
    std::vector<std::string> offered;
    auto driver = Answer([&](owl::TDialogTester& t) {
        offered = t.Items(zt::dlg::ChooseTrackDlg::kTrackId);
        // The first entry is chosen when the dialog opens, so the act has to pick the target
        // itself.
        EXPECT_EQ(t.SelIndex(zt::dlg::ChooseTrackDlg::kTrackId), 0);
        t.Select(zt::dlg::ChooseTrackDlg::kTrackId,
                 static_cast<int>(std::find(offered.begin(), offered.end(), "Right Hand") - offered.begin()));
    });
    // The return value is false although the merge goes through; the missing source track and the
    // two notes on the target prove the merge.
    EXPECT_FALSE(frame->MergeTrack(source));
    EXPECT_EQ(asked, std::vector<std::string>{"Select Track"});
    EXPECT_EQ(offered, names);
    EXPECT_FALSE(Tracks().FindTrackByName("Left Hand"));
    EXPECT_EQ(NotesOn(target), 2);
    // Two operations: the move, then the deletion of the emptied track.
    Song().Undo();
    EXPECT_TRUE(Tracks().FindTrackByName("Left Hand"));
    EXPECT_EQ(NotesOn(target), 2);
    Song().Undo();
    EXPECT_EQ(NotesOn(source), 2);
    EXPECT_EQ(NotesOn(target), 0);
}

TEST_F(StaveTrackCommands, MergeIntoItselfCancelledOrFromALockedTrackChangesNothing) {
    const auto stave = AddStave("Piano");
    const auto source = AddTrack("Solo");
    // The second argument turns editable off, which is what makes this track locked.
    const auto locked = AddTrack("Locked", false);
    AddNote(source, stave, 0);
    {
        // The inner block ends this driver before the next one is made, so that OK and Cancel are
        // never both waiting to answer the same dialog.
        auto driver = Answer([&](owl::TDialogTester& t) {
            const auto items = t.Items(zt::dlg::ChooseTrackDlg::kTrackId);
            t.Select(zt::dlg::ChooseTrackDlg::kTrackId,
                     static_cast<int>(std::find(items.begin(), items.end(), "Solo") - items.begin()));
        });
        frame->MergeTrack(source);
    }
    {
        auto driver = Answer({}, IDCANCEL);
        frame->MergeTrack(source);
        frame->MergeTrack(locked);
    }
    // Three merges but two dialogs: the locked track is turned down before the person is asked for
    // a target.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(Tracks().FindTrackByName("Solo"));
    EXPECT_TRUE(Tracks().FindTrackByName("Locked"));
    EXPECT_EQ(NotesOn(source), 1);
}

TEST_F(StaveTrackCommands, DeleteRegionOnTheCurrentStaveOrOnAllStaves) {
    const auto upper = AddStave("Upper");
    const auto lower = AddStave("Lower");
    const auto track = Tracks().GetCurrentTrack();
    // The time at which the second bar begins, counting bars from 0, which is also the length of
    // one bar measured from the start of the song.
    const int bar = Song().GetGlobalList()->BarToTime(1, Ctx().GetCrotchetDuration());
    for (const auto& stave : {upper, lower}) {
        AddNote(track, stave, 0);
        AddNote(track, stave, bar);
        AddNote(track, stave, 2 * bar);
    }
    // Both commands work from this marker, so the notes at 0 lie before the region and have to
    // stay where they are.
    Ctx().SetMarkerTick(bar);
    Staves().SetCurrentStave(upper);
    {
        auto driver = Answer([](owl::TDialogTester& t) {
            EXPECT_EQ(t.Text(zt::dlg::DeleteDlg::kLengthId), "");
            EXPECT_EQ(t.Check(zt::dlg::DeleteDlg::kCurrentStaveId), BF_CHECKED);
            t.Type(zt::dlg::DeleteDlg::kLengthId, "1");
        });
        Command(cmd::kDeleteRegion);
    }
    // One bar is cut out at the marker: the note at 1 bar goes and the one at 2 bars moves back to
    // 1. The lower stave keeps all three, since only the current stave was asked for.
    EXPECT_EQ(NoteTicks(upper), (std::vector<int>{0, bar}));
    EXPECT_EQ(NoteTicks(lower), (std::vector<int>{0, bar, 2 * bar}));
    {
        auto driver = Answer([](owl::TDialogTester& t) {
            t.Type(zt::dlg::InsertDlg::kLengthId, "2");
            t.Click(zt::dlg::InsertDlg::kAllStavesId);
        });
        Command(cmd::kInsertRegion);
    }
    // Two bars inserted at the same marker push on everything from the marker, a note exactly on
    // it included: 1 bar becomes 3, and on the lower stave 2 bars become 4.
    EXPECT_EQ(NoteTicks(upper), (std::vector<int>{0, 3 * bar}));
    EXPECT_EQ(NoteTicks(lower), (std::vector<int>{0, 3 * bar, 4 * bar}));
    EXPECT_EQ(asked, (std::vector<std::string>{"Delete Region", "Insert Region"}));
}

TEST_F(StaveTrackCommands, ARegionLengthThatIsNoPositionIsToldAndChangesNothing) {
    const auto stave = AddStave("Upper");
    AddNote(Tracks().GetCurrentTrack(), stave, 960);
    Staves().SetCurrentStave(stave);
    const std::size_t before = boxes.Count();
    // The dialog stays open with the typed text, for the person to put it right.
    for (const char* text : {"abc", "-1", "99999999999"}) {
        auto driver = Answer([text](owl::TDialogTester& t) {
            t.Type(zt::dlg::InsertDlg::kLengthId, text);
            // OK is pressed inside the act so the dialog can be examined while still open; the
            // Cancel that Answer presses afterwards closes it and lets the command return.
            t.Press(IDOK);
            EXPECT_FALSE(t.Dialog().IsEnded()) << text;
            EXPECT_EQ(t.Text(zt::dlg::InsertDlg::kLengthId), text);
        }, IDCANCEL);
        Command(cmd::kInsertRegion);
        EXPECT_EQ(NoteTicks(stave), std::vector<int>{960}) << text;
    }
    // One message for each refused text. Stopping here on a wrong count also keeps the later
    // indexes into the shown boxes within range.
    ASSERT_EQ(boxes.Count(), before + 3);
    // "Current Stave" with no current stave is not every stave, and the person is told so.
    Staves().SetCurrentStave(nullptr);
    {
        auto driver = Answer([](owl::TDialogTester& t) { t.Type(zt::dlg::DeleteDlg::kLengthId, "1"); });
        Command(cmd::kDeleteRegion);
    }
    EXPECT_EQ(NoteTicks(stave), std::vector<int>{960});
    EXPECT_NE(boxes.Shown()[before].text.find("\"abc\""), std::string::npos);
    ASSERT_EQ(boxes.Count(), before + 4);
    EXPECT_EQ(boxes.Shown()[before + 3].text, zt::dlg::RegionEditor::kNoCurrentStaveText);
}

TEST_F(StaveTrackCommands, GoToAPageOrTheFirstPageOfABarAndNothingForZero) {
    auto* table = Ctx().GetBarLayoutTable();
    ASSERT_TRUE(table);
    const auto run = [&](const std::string& text) {
        auto driver = Answer([text](owl::TDialogTester& t) {
            EXPECT_EQ(t.Text(zt::dlg::GotoDlg::kTargetId), "p1");
            t.Type(zt::dlg::GotoDlg::kTargetId, text);
        });
        // Back to page 1 before each run, which is why the dialog opens with "p1" each time and
        // why a target that does nothing gives 1.
        Ctx().SetPageCount(1);
        Command(cmd::kGoto);
        // This value acts as the page being shown: it reads 3 after "p3" and 2 after a bare "2",
        // which is taken as a page.
        return Ctx().GetPageCount();
    };
    EXPECT_EQ(run("p3"), 3);
    EXPECT_EQ(run("2"), 2);
    // Pages and bars count from 1, so zero names neither and the page stays as it was.
    EXPECT_EQ(run("p0"), 1);
    EXPECT_EQ(run("b0"), 1);
    EXPECT_EQ(run("b1"), 1);
    // Bars count from 1: the first bar of page 2 goes there, the one before it stays on page 1.
    const int crotchet = Ctx().GetCrotchetDuration();
    // Finds the first bar that lies on page 2. BarToTime counts from 0 and the typed bar from 1,
    // hence bar - 1 in the loop. The limit of 500 ends the search if the layout has no second
    // page, and the assertion then stops the test.
    int bar = 1;
    while (bar < 500 && table->FindPage(Song().GetGlobalList()->BarToTime(bar - 1, crotchet)) < 2) ++bar;
    ASSERT_LT(bar, 500);
    EXPECT_EQ(run("b" + std::to_string(bar)), 2);
    EXPECT_EQ(run("b" + std::to_string(bar - 1)), 1);
    // Far beyond the song: the last page the limit allows.
    EXPECT_EQ(run("99999999999"), 1);
}

// Takes the front stave until none is left, reading the list afresh each time, so no iterator is
// held across a removal. It works on the list directly and not through the frame's delete command.
void RemoveAllStaves(StaveList& staves) {
    while (!staves.empty()) staves.RemoveStave(staves.GetStaves().front());
}

// Keeps the flags and the tab, unlike Names, for the tests that check the whole entry.
std::vector<std::string> Entries(const owl::TListBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.GetCount(); ++i) entries.push_back(list.GetString(i));
    return entries;
}

// Gives the row of the first entry with this name after its four leading characters, or -1 if
// there is none. Tests use it because a row in a sorted palette is not the order of adding.
int IndexOf(const owl::TListBox& list, const std::string& name) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetString(i).substr(4) == name) return i;
    return -1;
}

TEST_F(StaveTrackCommands, TheStavesPaletteListsStavesInOrderBehindTheirFlags) {
    RemoveAllStaves(Staves());
    AddStave("Piano");
    AddStave("Bass", true, false);
    AddStave("Hidden", false, true);
    // The first place is V for visible and the second P for printable, with a blank where the flag
    // is off; the third is blank here and a tab comes before the name. Bass is visible but not
    // printable, hence "V  \tBass".
    EXPECT_EQ(Entries(StavesPalette().GetList()), (std::vector<std::string>{"VP \tPiano", "V  \tBass", " P \tHidden"}));
}

TEST_F(StaveTrackCommands, ChoosingAStaveMakesItCurrentUnlessHiddenAndHandsTheFocusToThePage) {
    RemoveAllStaves(Staves());
    const auto piano = AddStave("Piano");
    AddStave("Hidden", false, true);
    auto& list = StavesPalette().GetList();
    list.UserSelect({IndexOf(list, "Piano")});
    EXPECT_EQ(Staves().GetCurrentStave(), piano);
    // Takes the focus away from the page after the first choice, so the check at the end shows
    // that choosing a hidden stave hands it over too.
    frame->SetFocus();
    list.UserSelect({IndexOf(list, "Hidden")});
    EXPECT_EQ(Staves().GetCurrentStave(), piano);
    EXPECT_TRUE(frame->GetPageWindow()->HasFocus());
}

TEST_F(StaveTrackCommands, ThePalettesDeleteButtonsRemoveTheChosenEntryAtOnceAndDoNothingWithoutOne) {
    RemoveAllStaves(Staves());
    AddStave("Piano");
    AddStave("Bass");
    AddTrack("Drums");
    const int tracks = Tracks().size();
    StavesPalette().EvCommand(StavePalette::kDeleteId, BN_CLICKED);
    // Lets go of any choice in the Tracks list, so that the three buttons are pressed with no
    // entry to act on.
    TracksPalette().ResetButtons();
    for (int id : {TrackPalette::kDeleteId, TrackPalette::kMergeId, TrackPalette::kEditId})
        TracksPalette().EvCommand(id, BN_CLICKED);
    // Both staves and all tracks must still be there, so a press without a choice does not fall
    // back on the first entry.
    EXPECT_EQ(StaveNames().size(), 2u);
    EXPECT_EQ(Tracks().size(), tracks);
    EXPECT_TRUE(asked.empty());
    auto& staves = StavesPalette().GetList();
    staves.SetSelIndex(IndexOf(staves, "Piano"));
    StavesPalette().EvCommand(StavePalette::kDeleteId, BN_CLICKED);
    EXPECT_EQ(Names(staves), std::vector<std::string>{"Bass"});
    auto& list = TracksPalette().GetList();
    list.SetSelIndex(IndexOf(list, "Drums"));
    TracksPalette().EvCommand(TrackPalette::kDeleteId, BN_CLICKED);
    // The entry must be gone from the palette without any further event being sent, and the next
    // check asks the same of the song.
    EXPECT_EQ(IndexOf(list, "Drums"), -1);
    EXPECT_FALSE(Tracks().FindTrackByName("Drums"));
}

// Edit and Delete (and the Tracks palette's Merge) act on the chosen entry: greyed until one
// is chosen, so that a click never does nothing without a word, and greyed again when the
// list is filled anew or its choice let go.
TEST_F(StaveTrackCommands, ThePalettesEntryButtonsAreGreyedUntilAnEntryIsChosen) {
    RemoveAllStaves(Staves());
    AddStave("Piano");
    AddStave("Bass");
    AddTrack("Drums");
    // Fills both lists anew, which drops any choice, so that each case starts with nothing chosen.
    Ctx().GetNotifier()->FireEvent(StaveListChanged);
    Ctx().GetNotifier()->FireEvent(TrackListChanged);
    struct Case {
        NameListPalette* palette;
        std::vector<int> ids;
        const char* entry;
    };
    const Case cases[] = {
        {&StavesPalette(), {StavePalette::kEditId, StavePalette::kDeleteId}, "Bass"},
        {&TracksPalette(), {TrackPalette::kMergeId, TrackPalette::kEditId, TrackPalette::kDeleteId}, "Drums"},
    };
    for (const auto& [palette, ids, entry] : cases) {
        // Reads the buttons afresh on each call, so one helper serves before and after the choice.
        // The init-captures name the structured bindings because a lambda cannot capture those by
        // default before C++20.
        const auto enabled = [&, &ids = ids, &palette = palette] {
            std::vector<bool> states;
            for (int id : ids) states.push_back(palette->GetPushButton(id)->IsWindowEnabled());
            return states;
        };
        EXPECT_EQ(enabled(), std::vector<bool>(ids.size(), false)) << entry;
        auto& list = palette->GetList();
        // The row is looked up by name, since the entry's place depends on the palette's own
        // order.
        list.UserSelect({IndexOf(list, entry)});
        EXPECT_EQ(enabled(), std::vector<bool>(ids.size(), true)) << entry;
    }
    Ctx().GetNotifier()->FireEvent(StaveListChanged);
    EXPECT_FALSE(StavesPalette().GetPushButton(StavePalette::kEditId)->IsWindowEnabled()) << "filled anew";
    TracksPalette().ResetButtons();
    EXPECT_FALSE(TracksPalette().GetPushButton(TrackPalette::kEditId)->IsWindowEnabled()) << "let go";
}

TEST_F(StaveTrackCommands, TheTracksPaletteSortsByTheWholeEntryAndChoosingMakesTheTrackCurrent) {
    AddTrack("Alto", true, true, false);
    AddTrack("Zither");
    AddTrack("Muted", false, false, false);
    auto& list = TracksPalette().GetList();
    const auto entries = Entries(list);
    // The comparison starts with the flags, not the name: "   \tMuted" comes before "EV \tAlto",
    // and that before "EVP\tZither", because a blank sorts below a letter.
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
    EXPECT_EQ(entries[static_cast<std::size_t>(IndexOf(list, "Zither"))], "EVP\tZither");
    EXPECT_EQ(entries[static_cast<std::size_t>(IndexOf(list, "Alto"))], "EV \tAlto");
    EXPECT_EQ(entries[static_cast<std::size_t>(IndexOf(list, "Muted"))], "   \tMuted");
    list.UserSelect({IndexOf(list, "Zither")});
    EXPECT_EQ(Tracks().GetCurrentTrack()->GetName(), "Zither");
    // Another palette becoming current clears the choice.
    TracksPalette().OnCurrentPaletteChanged("Notes");
    EXPECT_EQ(list.GetSelIndex(), -1);
}

TEST_F(StaveTrackCommands, TheNewAndAddButtonsReachTheMainWindowAndTheAddButtonsNeverLight) {
    const int staves = Staves().size();
    const int tracks = Tracks().size();
    StavesPalette().EvCommand(StavePalette::kAddFirstId + 1, BN_CLICKED);
    TracksPalette().EvCommand(TrackPalette::kNewId, BN_CLICKED);
    owl::TDialogTester::Pump();
    EXPECT_EQ(Staves().size(), staves + 1);
    EXPECT_EQ(Staves().GetStaves().back()->GetStaveType(), 1);
    EXPECT_EQ(Tracks().size(), tracks + 1);
    // Goes through every add button, not just the one pressed, as these start an action and hold
    // no state to show.
    for (int id = StavePalette::kAddFirstId; id <= StavePalette::kAddLastId; ++id)
        EXPECT_EQ(StavesPalette().GetAddButton(id)->state, QRBBitButton::kUp) << id;
}

TEST_F(StaveTrackCommands, ThePaletteMenuTogglesAndADoubleClickCloseBothPalettes) {
    // Opens the menu anew on each call, so the check mark is the present one. An id that is not in
    // the menu gives false, the same as an unchecked item.
    const auto shown = [this](int id) {
        owl::TWindowTester tester(*frame);
        for (const auto& item : tester.OpenMenu(4))
            if (item.id == static_cast<UINT>(id)) return item.checked;
        return false;
    };
    for (int id : {cmd::kStavePalette, cmd::kTrackPalette}) {
        Command(id);
        EXPECT_TRUE(shown(id)) << id;
    }
    // Sets the palettes side by side so that neither covers the other in the saved picture.
    StavesPalette().SetWindowPos(HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE);
    TracksPalette().SetWindowPos(HWND_TOP, 200, 10, 0, 0, SWP_NOSIZE);
    StavesPalette().GetList().SetSelIndex(0);
    owl::TDialogTester::Pump();
    EXPECT_GT(StavesPalette().GetList().GetCount(), 0);
    EXPECT_GT(TracksPalette().GetList().GetCount(), 0);
    // The folder must exist before the picture is saved into it; an existing folder is left as it
    // is.
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(owl::TWindowTester(*frame).SaveShownImage("pictures/stave-and-track-palettes.png"));
    owl::TWindowTester(StavesPalette()).DoubleClick(MK_LBUTTON, {60, 5});
    owl::TWindowTester(TracksPalette()).DoubleClick(MK_LBUTTON, {60, 5});
    owl::TDialogTester::Pump();
    EXPECT_FALSE(StavesPalette().IsWindowVisible());
    EXPECT_FALSE(TracksPalette().IsWindowVisible());
    EXPECT_FALSE(shown(cmd::kStavePalette));
    // The default of true would be returned if the setting were missing, so false here shows that
    // closing the palette was written to the configuration.
    EXPECT_FALSE(Ctx().GetConfig()->GetBool("Layout.TrackPalette.Visible", true));
}

TEST_F(StaveTrackCommands, ADoubleClickOnAnEntryOpensItsEditDialog) {
    AddTrack("Drums");
    // One driver serves both dialogs and cancels each, so the test sees only that they open and
    // changes no stave or track.
    auto driver = Answer({}, IDCANCEL);
    auto& staves = StavesPalette().GetList();
    // The double click acts on the chosen row, so a row is chosen first. Row 0 relies on the song
    // having a stave from the start, as this test adds none.
    staves.SetSelIndex(0);
    StavesPalette().EvCommand(StavePalette::kListId, LBN_DBLCLK);
    auto& tracks = TracksPalette().GetList();
    tracks.SetSelIndex(IndexOf(tracks, "Drums"));
    TracksPalette().EvCommand(TrackPalette::kListId, LBN_DBLCLK);
    EXPECT_EQ(asked, (std::vector<std::string>{"Edit Stave", "Edit Track"}));
    EXPECT_TRUE(frame->GetPageWindow()->HasFocus());
}

}  // namespace
}  // namespace zt::test
