// The main window's clipboard commands on an example song: what Copy and Cut put on the
// clipboard, where Paste puts it back, Clear, and a clipboard that names something else than
// a song file of ours (the clipboard is shared with every program).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/ipagesize.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/logging.h"
#include "core/midifilter.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/pastespecialdlg.h"
#include "dlg/warningdlg.h"
#include "notes/note.h"
#include "platform/gdi/metafiledc.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/shell/clipboard.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/main_frame.h"

namespace fs = std::filesystem;

namespace {

// Drives the main window's commands on an open song and checks both what lands on the clipboard
// and how the song changes. A test calls Open first, since the helpers reach the song through the
// frame. The helpers reduce the note list to a map from tick to object count, so a paste, cut or
// undo can be checked by comparing whole maps. The static helpers work on the real shared
// clipboard and have to close it again, or the next command could not open it.
class Clipboard : public zt::test::MainFrameTest {
protected:
    // The settings text goes in before the song is opened. The clipboard is emptied last, so
    // nothing an earlier test left there can pass for this test's result.
    void Open(const std::string& settings = "") {
        OpenFrame(settings);
        OpenExample();
        ClearClipboard();
    }
    // The ticks of the notes and events of the note list, with how many stand at each.
    std::map<int, int> Ticks() {
        std::map<int, int> ticks;
        for (const auto& [key, object] : *Song()->GetNoteList())
            if (auto item = std::dynamic_pointer_cast<MusicObjectImpl>(object)) ++ticks[item->GetTick()];
        return ticks;
    }
    // Counts as Ticks does but leaves out whatever is not a note, for tests in which other events
    // may be pasted as well.
    std::map<int, int> NoteTicks() {
        std::map<int, int> ticks;
        for (const auto& [key, object] : *Song()->GetNoteList())
            if (auto item = std::dynamic_pointer_cast<MusicObjectImpl>(object); item && item->IsNote())
                ++ticks[item->GetTick()];
        return ticks;
    }
    // Selects the note list's objects in the tick range; answers their ticks.
    std::map<int, int> SelectRange(int first, int last) {
        // Both ends of the range count: 960 to 1919 takes an object at 1919 but not one at 1920.
        // The old selection goes first, so the returned map describes the whole selection made
        // here. It is empty when nothing stands in the range, and then begin() must not be
        // dereferenced.
        Song()->DeselectAll();
        std::map<int, int> ticks;
        for (const auto& [key, object] : *Song()->GetNoteList()) {
            auto item = std::dynamic_pointer_cast<MusicObjectImpl>(object);
            if (!item || item->GetTick() < first || item->GetTick() > last) continue;
            item->Select();
            ++ticks[item->GetTick()];
        }
        return ticks;
    }
    // The name of the operation Undo would take back. Tests use it to see whether a command opened
    // an operation of its own.
    std::string UndoName() { return Context().GetUndoManager()->GetUndo().GetUndoDescription(); }

    // Registering a name again gives the same number within the session, so calling this on each
    // use names one format.
    static UINT Format() { return RegisterClipboardFormatA("ztw"); }
    static void ClearClipboard() {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        CloseClipboard();
    }
    // The path on the clipboard under "ztw", or empty.
    static std::string ClipboardPath() {
        // The "?" keeps a clipboard that could not be opened apart from one without the format, so
        // a check that the path is empty fails instead of passing by accident.
        if (!OpenClipboard(nullptr)) return "?";
        std::string path;
        if (HANDLE block = GetClipboardData(Format())) {
            // The block still belongs to the clipboard: its text is copied while it is locked, and
            // it is not freed here.
            path = static_cast<const char*>(GlobalLock(block));
            GlobalUnlock(block);
        }
        CloseClipboard();
        return path;
    }
    // What another program (or a damaged copy) may leave under "ztw".
    static void PutOnClipboard(const std::string& bytes) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The block is exactly as long as the bytes given and no end byte is added, so a caller
        // that wants a terminated path has to include the '\0' itself.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        // Once this succeeds the system owns the block, which is why it is not freed afterwards.
        ASSERT_NE(SetClipboardData(Format(), block), nullptr);
        CloseClipboard();
    }
};

// Shifts every tick of the map by delta.
std::map<int, int> Shifted(const std::map<int, int>& ticks, int delta) {
    // For example {960: 2, 1200: 1} shifted by 6720 becomes {7680: 2, 7920: 1}; the counts stay as
    // they are.
    std::map<int, int> shifted;
    for (const auto& [tick, n] : ticks) shifted[tick + delta] += n;
    return shifted;
}

// Adds the counts of b to a.
std::map<int, int> Plus(std::map<int, int> a, const std::map<int, int>& b) {
    // A tick that a lacks starts from 0 through operator[]. Since a is taken by value, the
    // caller's map stays unchanged and can be compared again later.
    for (const auto& [tick, n] : b) a[tick] += n;
    return a;
}

TEST_F(Clipboard, CopyThenPasteAtTheMarkerAddsTheSelectionFromThereAsOneUndoablePaste) {
    Open();
    const std::map<int, int> before = Ticks();
    const std::map<int, int> chosen = SelectRange(960, 1919);
    ASSERT_FALSE(chosen.empty());
    // The map is sorted, so this is the earliest selected tick, the one the paste puts at the
    // marker. With a base of 960 and the marker at 7680 everything moves by 6720, and an object
    // from 1200 lands at 7920.
    const int base = chosen.begin()->first;
    Command(zt::cmd::kEditCopy);
    const std::string path = ClipboardPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::path(path).parent_path(), home.Path());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT)) << "no picture unless asked for";
    EXPECT_EQ(Ticks(), before) << "copying changes nothing";

    Context().SetMarkerTick(7680);
    Command(zt::cmd::kEditPaste);
    EXPECT_EQ(Ticks(), Plus(before, Shifted(chosen, 7680 - base)));
    EXPECT_EQ(UndoName(), "Paste");

    // Undo has to give back exactly the old counts in one step, and redo the pasted ones, which
    // shows that the paste is a single operation.
    Command(zt::cmd::kEditUndo);
    EXPECT_EQ(Ticks(), before);
    Command(zt::cmd::kEditRedo);
    EXPECT_EQ(Ticks(), Plus(before, Shifted(chosen, 7680 - base)));
}

// A note pasted so that it lasts past a bar line is written tied over it, and the paste's one
// undo step takes both pieces and their tie away.
TEST_F(Clipboard, ANotePastedAcrossABarLineIsTiedOverIt) {
    Open();
    const auto first = std::dynamic_pointer_cast<Note>(FirstNote());
    ASSERT_TRUE(first);
    const int length = first->GetDuration();
    // Half the length must be at least 1, or the pasted note would start on the bar line and there
    // would be nothing to tie.
    ASSERT_GE(length, 2);
    Song()->DeselectAll();
    first->Select();
    Command(zt::cmd::kEditCopy);
    const int crotchet = Song()->GetCrotchetDuration();
    const auto* globals = Song()->GetGlobalList();
    // The start of the bar after the one that holds tick 7680, found through the song's own bars
    // instead of an assumed bar length.
    const int barLine = globals->BarToTime(globals->TimeToBar(7680, crotchet) + 1, crotchet);
    // Puts the middle of the note on the bar line. A length of 480 gives 240 ticks on either side;
    // an odd length such as 5 gives 2 before and 3 after.
    const int at = barLine - length / 2;
    // The tie is kept in the extras list and not among the notes, so it is counted separately here
    // to show that it comes and goes.
    const std::size_t extras = Song()->GetExtrasList()->size();
    const std::map<int, int> before = NoteTicks();

    Context().SetMarkerTick(at);
    Command(zt::cmd::kEditPaste);
    std::shared_ptr<Note> pasted;
    for (const auto& [key, object] : *Song()->GetNoteList())
        if (auto note = std::dynamic_pointer_cast<Note>(object); note && note->GetTick() == at) pasted = note;
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->GetDuration(), barLine - at);
    const auto tie = pasted->GetTieRight();
    ASSERT_TRUE(tie);
    // Follows the tie to its far end, so the second piece is found by its link to the first and
    // not merely by its tick.
    const auto second = std::dynamic_pointer_cast<Note>(dynamic_cast<zt::IConnector&>(*tie).GetToNote());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetTick(), barLine);
    // What is left of the original length after the bar line; together the two pieces last as long
    // as the copied note.
    EXPECT_EQ(second->GetDuration(), at + length - barLine);
    EXPECT_EQ(Song()->GetExtrasList()->size(), extras + 1);

    Command(zt::cmd::kEditUndo);
    EXPECT_EQ(NoteTicks(), before);
    EXPECT_EQ(Song()->GetExtrasList()->size(), extras) << "the tie goes with the paste";
}

// The notes of a stave the other song lacks bring their stave and track with them; the
// paste's undo step takes those away too, and its redo brings them back.
TEST_F(Clipboard, APasteIntoAnotherSongUndoesTheStaveAndTrackItAdded) {
    Open();
    const auto chords = Song()->GetStaveList()->FindStaveByName("Chords");
    ASSERT_TRUE(chords);
    Song()->DeselectAll();
    chords->SelectAllObjects();
    Command(zt::cmd::kEditCopy);
    // From here on Song() is the other song, while the clipboard still names the file written from
    // the first one.
    ASSERT_TRUE(frame->OpenSongFile(MusicPath("little-waltz.ztw"), MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    // Asks for Song() anew at each call, so the same lambda stays right after a song has been
    // opened, pasted into or undone.
    const auto counts = [this] {
        return std::pair{Song()->GetStaveList()->size(), Song()->GetTrackList()->size()};
    };
    const auto before = counts();
    const int notes = NoteListSize();
    Context().SetMarkerTick(0);
    Command(zt::cmd::kEditPaste);
    ASSERT_EQ(counts(), std::pair(before.first + 1, before.second + 1));
    const auto pasted = Song()->GetStaveList()->FindStaveByName("Chords");
    ASSERT_TRUE(pasted);

    Command(zt::cmd::kEditUndo);
    EXPECT_EQ(counts(), before);
    EXPECT_EQ(NoteListSize(), notes);
    EXPECT_FALSE(Song()->GetStaveList()->FindStaveByName("Chords"));

    Command(zt::cmd::kEditRedo);
    EXPECT_EQ(counts(), std::pair(before.first + 1, before.second + 1));
    // Compares pointers: redo must bring back the very stave that undo took out, not an equal new
    // one. Holding it in pasted also keeps its address from being reused.
    EXPECT_EQ(Song()->GetStaveList()->FindStaveByName("Chords"), pasted);
    EXPECT_GT(NoteListSize(), notes);
}

// A marker of -1 stands for unset. Both pastes then start at tick 0, so the second lies on top of
// the first instead of following it.
TEST_F(Clipboard, APasteWithTheMarkerUnsetGoesToTheStartAndTheSongsClipboardPathIsKeptForAnotherPaste) {
    Open();
    const std::map<int, int> chosen = SelectRange(1920, 2879);
    ASSERT_FALSE(chosen.empty());
    Command(zt::cmd::kEditCopy);
    const std::map<int, int> before = Ticks();
    Context().SetMarkerTick(-1);
    Command(zt::cmd::kEditPaste);
    Command(zt::cmd::kEditPaste);
    // Moves the earliest copied tick to 0: if that is 1920, an object from 2400 lands at 480. The
    // result is added twice, once for each paste.
    const std::map<int, int> once = Shifted(chosen, -chosen.begin()->first);
    EXPECT_EQ(Ticks(), Plus(Plus(before, once), once));
}

// The picture setting is switched on here on purpose, to show that Cut leaves the picture out even
// where Copy would add it. The removal is recorded under the name "Clear".
TEST_F(Clipboard, CutTakesTheSelectionAwayAsClearAndPasteBringsItBack) {
    Open("MetaFile\n{\n    UseCopyOperation 1\n}\n");
    const std::map<int, int> before = Ticks();
    const std::map<int, int> chosen = SelectRange(960, 1919);
    Command(zt::cmd::kEditCut);
    EXPECT_FALSE(ClipboardPath().empty());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT)) << "Cut never adds the picture";
    EXPECT_EQ(UndoName(), "Clear");
    // Works out what must remain. A tick whose count falls to 0 is erased, because a map holding a
    // 0 entry is not equal to one without that entry, and Ticks only has entries for ticks that
    // hold something.
    std::map<int, int> left = before;
    for (const auto& [tick, n] : chosen)
        if ((left[tick] -= n) == 0) left.erase(tick);
    EXPECT_EQ(Ticks(), left);

    // With the marker at the earliest tick that was cut, the paste shifts by 0 and the song must
    // match its first state exactly.
    Context().SetMarkerTick(chosen.begin()->first);
    Command(zt::cmd::kEditPaste);
    EXPECT_EQ(Ticks(), before);
}

// An empty selection is no error: Copy still writes a song file, and pasting that file adds no
// objects and shows no message box.
TEST_F(Clipboard, CopyWithThePictureSettingOffersThePageTooAndNothingSelectedStillGivesASongFile) {
    Open("MetaFile\n{\n    UseCopyOperation 1\n}\n");
    const std::size_t shown = boxes.Count();
    Song()->DeselectAll();
    Command(zt::cmd::kEditCopy);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    const std::string path = ClipboardPath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the main window is enabled again";
    const int size = NoteListSize();
    Command(zt::cmd::kEditPaste);
    EXPECT_EQ(NoteListSize(), size);
    EXPECT_EQ(boxes.Count(), shown);
}

// Only the file the clipboard names now is kept: the one before it can no longer be pasted.
TEST_F(Clipboard, ASecondCopyRemovesTheFirstCopysFile) {
    Open();
    SelectRange(0, 959);
    Command(zt::cmd::kEditCopy);
    const std::string first = ClipboardPath();
    SelectRange(960, 1919);
    Command(zt::cmd::kEditCopy);
    const std::string second = ClipboardPath();
    // The second copy has to go to a file of another name, not overwrite the first, so a path kept
    // from the earlier copy leads nowhere.
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::exists(second));
}

// The dialog is closed with Cancel before anything is read into the song, so both the objects and
// the undo list must be as they were.
TEST_F(Clipboard, PasteSpecialCancelledOpensNoOperationAndPastesNothing) {
    Open();
    SelectRange(960, 1919);
    Command(zt::cmd::kEditCopy);
    // A named operation to look for afterwards: if the cancelled command had opened one of its
    // own, the undo name would no longer be "Before".
    Song()->StartNewOperation("Before");
    const std::map<int, int> before = Ticks();
    std::string caption;
    // The driver has to be in place before the command is sent, because it answers the dialog
    // while the command is still running. What it captures by reference is declared before it and
    // so outlives it.
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        caption = owl::TDialogTester(d).Caption();
        owl::TDialogTester(d).Press(IDCANCEL);
    });
    Command(zt::cmd::kPasteSpecial);
    EXPECT_EQ(caption, "Paste Special");
    EXPECT_EQ(Ticks(), before);
    EXPECT_EQ(UndoName(), "Before");
}

// The filter stops the notes but not the paste itself, which still opens a "Paste" operation. Only
// notes are compared, since other events in the range may pass.
TEST_F(Clipboard, PasteSpecialThroughAFilterThatStopsNotesPastesNoNotes) {
    Open();
    const std::map<int, int> before = NoteTicks();
    SelectRange(960, 1919);
    Command(zt::cmd::kEditCopy);
    owl::TDialogDriverScope driver([](owl::TDialog& d) {
        owl::TDialogTester t(d);
        // A click toggles the box, so it is made only when the box is checked; otherwise it would
        // let the notes through.
        if (t.Check(zt::dlg::PasteSpecialDlg::kNoteOnOffId) == BF_CHECKED)
            t.Click(zt::dlg::PasteSpecialDlg::kNoteOnOffId);
        t.Press(IDOK);
    });
    Context().SetMarkerTick(7680);
    Command(zt::cmd::kPasteSpecial);
    EXPECT_EQ(UndoName(), "Paste");
    EXPECT_EQ(NoteTicks(), before);
    EXPECT_FALSE(Context().GetMidiFilters()[MidiFilterKind::PasteSpecial].PassesNoteOnOff())
        << "the dialog's edit is kept";
}

// Onto the current track: with none current the song's first track becomes it, and the user
// is told that alone. The trial read of the clipboard's file made up a track of its own in its
// scratch song, and told of that as if the song had a new track.
TEST_F(Clipboard, PasteSpecialOntoTheCurrentTrackTellsOnlyOfTheSongsOwnTrack) {
    Open();
    SelectRange(960, 1919);
    Command(zt::cmd::kEditCopy);
    const int tracks = Song()->GetTrackList()->size();
    const std::string first = (*Song()->GetTrackList()->begin())->GetName();
    std::vector<std::string> told;
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        // One driver answers both dialogs and tells them apart by template id. Warnings are noted
        // down before they are confirmed, in the order they appear.
        if (d.GetTemplateId() == zt::dlg::WarningDlg::kResourceId) {
            told.push_back(t.Text(zt::dlg::WarningDlg::kTextId));
        } else {
            t.Click(zt::dlg::PasteSpecialDlg::kUseCurrentTrackId);
        }
        t.Press(IDOK);
    });
    Context().SetMarkerTick(7680);
    Command(zt::cmd::kPasteSpecial);
    // The whole list is compared, so a second warning or one naming another track fails the test,
    // not just a missing one.
    EXPECT_EQ(told, std::vector<std::string>{"Track \"" + first + "\" set current."});
    EXPECT_EQ(Song()->GetTrackList()->size(), tracks);
}

// Onto the current stave: with none current the loader would leave every note out, so the
// paste says so and changes nothing; with one current the notes land on it.
TEST_F(Clipboard, PasteSpecialOntoTheCurrentStaveNeedsOneAndSaysSoWithoutIt) {
    Open();
    const std::map<int, int> before = NoteTicks();
    SelectRange(960, 1919);
    Command(zt::cmd::kEditCopy);
    auto& staves = *Song()->GetStaveList();
    // Takes the current stave away for the first paste; the second half of the test sets one and
    // sends the same command again.
    staves.SetCurrentStave(nullptr);
    owl::TDialogDriverScope driver([](owl::TDialog& d) {
        owl::TDialogTester t(d);
        if (d.GetTemplateId() == zt::dlg::PasteSpecialDlg::kResourceId)
            t.Click(zt::dlg::PasteSpecialDlg::kUseCurrentStaveId);
        t.Press(IDOK);
    });
    Song()->StartNewOperation("Before");
    Context().SetMarkerTick(7680);
    const std::size_t shown = boxes.Count();
    Command(zt::cmd::kPasteSpecial);
    EXPECT_EQ(NoteTicks(), before);
    EXPECT_EQ(UndoName(), "Before");
    ASSERT_EQ(boxes.Count(), shown + 1);
    // rfind with start position 0 can only match at the very beginning, so this checks that the
    // text starts with the sentence, whatever follows it.
    EXPECT_EQ(boxes.Shown().back().text.rfind("Nothing was pasted.", 0), 0u);

    const auto chords = staves.FindStaveByName("Chords");
    ASSERT_TRUE(chords);
    staves.SetCurrentStave(chords);
    Command(zt::cmd::kPasteSpecial);
    // The successful paste must add no message box to the one already shown.
    EXPECT_EQ(boxes.Count(), shown + 1);
    int pasted = 0;
    for (const auto& [key, object] : *Song()->GetNoteList())
        if (auto item = std::dynamic_pointer_cast<MusicObjectImpl>(object); item && item->IsNote())
            if (item->GetTick() >= 7680) {
                EXPECT_EQ(item->GetStave(), chords);
                ++pasted;
            }
    EXPECT_GT(pasted, 0);
}

// Whatever the clipboard names, a paste reads only a regular file that holds a song, and
// otherwise says so and leaves the song as it was; a pipe must not hang it.
TEST_F(Clipboard, APasteOfAnythingButASongFileChangesNothingAndSaysSo) {
    Open();
    const fs::path damaged = home / "damaged.zt";
    // The length of 21 is given because the text holds null bytes; without it the string would end
    // after its first 7 characters.
    std::ofstream(damaged, std::ios::binary) << std::string("zentavo\0\0\0\0\0\0\0\0\0\0\0\0\0J", 21) << "garbage";
    const fs::path folder = home / "folder";
    fs::create_directories(folder);
    const fs::path pipe = home / "pipe.zt";
    // Opening a pipe for reading waits until somebody writes to it, and nobody does here, so the
    // paste has to see that it is no regular file before opening it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path prototype = Context().GetPrototypeFilePath();
    // bytes is the raw content of the clipboard block, end byte included where there is one; what
    // names the case when a check fails.
    const struct {
        std::string bytes;
        const char* what;
    } cases[] = {
        {damaged.string() + '\0', "a damaged song"},
        {folder.string() + '\0', "a folder"},
        {pipe.string() + '\0', "a pipe"},
        {std::string("/dev/zero") + '\0', "a device"},
        {(home / "gone.zt").string() + '\0', "a file that is gone"},
        {std::string("relative.zt") + '\0', "a relative path"},
        {std::string(), "nothing at all"},
        {prototype.string(), "a path without its end byte"},
    };
    SelectRange(0, 959);
    Context().SetMarkerTick(7680);
    for (const auto& c : cases) {
        Song()->StartNewOperation("Before");
        const std::map<int, int> before = Ticks();
        const std::size_t shown = boxes.Count();
        PutOnClipboard(c.bytes);
        Command(zt::cmd::kEditPaste);
        // This runs for the path without an end byte too, before the loop moves on. That case does
        // paste, so the prototype file must bring no notes or events with it.
        EXPECT_EQ(Ticks(), before) << c.what;
        if (c.bytes == prototype.string()) continue;  // the whole block is the path: it pastes
        ASSERT_EQ(boxes.Count(), shown + 1) << c.what;
        EXPECT_EQ(boxes.Shown().back().caption, "Zentavo") << c.what;
        EXPECT_EQ(boxes.Shown().back().text.rfind("Nothing was pasted.", 0), 0u) << c.what;
    }
}

// The extents are those of METAFILEPICT, in hundredths of a millimetre: 21000 by 29700 is an A4
// sheet of 210 by 297 mm.
struct PageCopyCase {
    const char* settings;
    int xExt, yExt;
    const char* picture;  // written under the build folder, to be looked at
};

// Adds the size cases to the clipboard fixture, so its helpers serve the parameterised test
// unchanged.
class CopyPage : public Clipboard, public testing::WithParamInterface<PageCopyCase> {};

// The page's picture alone, at the paper's size or at the size the settings give.
TEST_P(CopyPage, PutsThePagesPictureOnTheClipboardAtItsSize) {
    const PageCopyCase& c = GetParam();
    Open(c.settings);
    // Puts a song file on the clipboard first. Without it the later check that the path is gone
    // would pass even if the page's picture replaced nothing.
    SelectRange(0, 959);
    Command(zt::cmd::kEditCopy);
    // Fixes the paper after the song is open, so the result does not hang on the song's own page.
    // These units are twice as coarse as the picture's: 10500 by 14850 becomes 21000 by 29700.
    Context().GetPageSize()->SetPaperSize(owl::TSize(10500, 14850));
    Command(zt::cmd::kCopyPage);
    EXPECT_TRUE(frame->IsWindowEnabled());
    // The page is drawn to another target for the picture; the context has to be back on the
    // screen afterwards.
    EXPECT_EQ(Context().GetDrawTarget(), zt::kScreenTarget);
    EXPECT_TRUE(ClipboardPath().empty()) << "the picture replaces what was there";
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL block = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(block, nullptr);
    METAFILEPICT picture;
    std::memcpy(&picture, GlobalLock(block), sizeof picture);
    GlobalUnlock(block);
    // The first call, with no buffer, only answers the size, and the second fills the string. Both
    // come before CloseClipboard because the metafile handle belongs to the clipboard, not to this
    // test.
    std::string svg(GetMetaFileBitsEx(picture.hMF, 0, nullptr), '\0');
    GetMetaFileBitsEx(picture.hMF, static_cast<UINT>(svg.size()), svg.data());
    CloseClipboard();
    EXPECT_EQ(picture.xExt, c.xExt);
    EXPECT_EQ(picture.yExt, c.yExt);
    const std::vector<unsigned char> png =
        owl::TMetaFilePict(svg, owl::TSize(picture.xExt, picture.yExt)).RenderPng(72);
    ASSERT_FALSE(png.empty());
    fs::create_directories("screenshots");
    std::ofstream(fs::path("screenshots") / c.picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Without settings the paper decides the size. In the second case XSize 100 and YSize 50 are
// millimetres and win over the same paper, giving 10000 by 5000.
INSTANTIATE_TEST_SUITE_P(Sizes, CopyPage,
                         testing::Values(PageCopyCase{"", 21000, 29700, "copy-page-a4.png"},
                                         PageCopyCase{"MetaFile\n{\n    SizeMethod 0\n    XSize 100\n    YSize 50\n}\n",
                                                      10000, 5000, "copy-page-100x50.png"}));

// Ctrl+W: the same picture to the clipboard, or to the file the settings name.
TEST_F(Clipboard, WriteMetaFileGoesToTheClipboardOrToTheNamedFile) {
    const fs::path file = home / "page.svg";
    Open("MetaFile\n{\n    FileName \"" + file.string() + "\"\n}\n");
    // A file name alone is not enough: with WriteToFile not set the picture still goes to the
    // clipboard and no file appears.
    Command(zt::cmd::kWriteMetaFile);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_FALSE(fs::exists(file));
    // Emptied between the two commands, so that the picture from the first cannot be taken for one
    // from the second.
    ClearClipboard();
    Context().GetConfig()->SetBool("MetaFile.WriteToFile", true);
    Command(zt::cmd::kWriteMetaFile);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    ASSERT_TRUE(fs::is_regular_file(file));
    std::ifstream in(file);
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(Context().GetDrawTarget(), zt::kScreenTarget);
}

// With no file named in the settings the picture goes beside the song, named after it.
TEST_F(Clipboard, WriteMetaFileWithoutANamedFileWritesAnSvgBesideTheSong) {
    Open("MetaFile\n{\n    WriteToFile true\n}\n");
    const fs::path folder = home / "songs";
    fs::create_directories(folder);
    // The song is opened from a folder of its own under a name with a space; the picture must take
    // over both the folder and that name.
    fs::copy_file(Context().GetPrototypeFilePath(), folder / "my tune.ztw");
    ASSERT_TRUE(frame->OpenSongFile(folder / "my tune.ztw", MidiFilterKind::Default));
    const fs::path working = fs::current_path();
    // Working from the home folder makes a picture written to a relative path land where the last
    // check looks for it. In this file system "c:\zt.wmf" is just a file name with a backslash in
    // it.
    fs::current_path(home.Path());
    Command(zt::cmd::kWriteMetaFile);
    // Restored before the first ASSERT, which would leave the test early and let later tests run
    // in the wrong folder.
    fs::current_path(working);
    ASSERT_TRUE(fs::is_regular_file(folder / "my tune.svg"));
    std::ifstream in(folder / "my tune.svg");
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "c:\\zt.wmf"));
}

// The setting is a limit that has to be exceeded: clearing 3 notes leaves the page's rebuild flag
// unset, clearing 4 sets it. Each round ends with an undo, so the second starts from the same
// song.
TEST_F(Clipboard, ClearDeletesTheSelectionAsOneOperationAndALargeOneRebuildsThePageOnce) {
    Open("Performance\n{\n    waitToClearCount 3\n}\n");
    for (const int selected : {3, 4}) {
        const std::map<int, int> before = Ticks();
        const int size = NoteListSize();
        Song()->DeselectAll();
        int n = 0;
        for (const auto& [key, object] : *Song()->GetNoteList()) {
            auto item = std::dynamic_pointer_cast<MusicObjectImpl>(object);
            if (item && item->IsNote() && n < selected) {
                item->Select();
                ++n;
            }
        }
        ASSERT_EQ(Song()->GetSelectionCount(), selected);
        // Resets the flag that opening, selecting or the previous round may have set, so that what
        // is read afterwards comes from Clear alone.
        frame->GetPageWindow()->GetDisplayList()->SetNeedsRebuild(false);
        // The command goes straight to the frame, and the flag is read before Pump lets waiting
        // messages run.
        frame->EvCommand(zt::cmd::kEditClear, 0);
        EXPECT_EQ(UndoName(), "Clear");
        // At least the selected notes must go; objects that go along with them may lower the count
        // further.
        EXPECT_LE(NoteListSize(), size - selected);
        EXPECT_EQ(Song()->GetSelectionCount(), 0);
        EXPECT_EQ(frame->GetPageWindow()->GetDisplayList()->NeedsRebuild(), selected > 3) << selected;
        owl::TDialogTester::Pump();
        Command(zt::cmd::kEditUndo);
        EXPECT_EQ(Ticks(), before) << selected;
    }
}

}  // namespace
