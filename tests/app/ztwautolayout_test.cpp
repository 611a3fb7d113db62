// The Auto Layout command in the main window: the options dialog as a person answers it, the
// run on the selection while the window keeps handling messages, the page afterwards, and one
// Undo giving the song back.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/iselectlist.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/notelengths.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "dlg/processdlg.h"
#include "notation/ornament.h"
#include "notes/note.h"
#include "platform/kit/commandenabler.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windefs.h"
#include "platform/kit/windowtester.h"
#include "play/playwindow.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stavelist.h"
#include "song/tracklist.h"
#include "support/dialog_person.h"
#include "support/main_frame.h"
#include "support/null_music_tool.h"
#include "support/song_state.h"
#include "tools/stavepalette.h"
#include "tools/trackpalette.h"
#include "tools/workwindow.h"

namespace zt::test {
namespace {

constexpr int kOptionsDialog = 4002;

class FrameAutoLayout : public MainFrameTest {
protected:
    FrameAutoLayout() : MainFrameTest(IDNO) {
        OpenFrame("", owl::TRect(0, 0, 1000, 700));
        song = std::dynamic_pointer_cast<::Song>(Context().GetSong());
    }
    IConfig& Settings() { return *Context().GetConfig(); }

    // A note as played in, listed and (unless told) selected.
    std::shared_ptr<Note> Played(int tick, int tone, int duration, bool selected = true) {
        const auto stave = *song->GetStaveList()->begin();
        const auto track = *song->GetTrackList()->begin();
        auto note =
            CreateNote(zt::ModelServices{&Context(), song, Context().GetNotifier(), Context().GetUndoManager()}, track,
                       stave, {.tick = tick, .tone = tone, .channel = 0}, {.duration = duration, .velocity = 90});
        song->GetNoteList()->Attach(note);
        if (selected) song->GetSelectList()->Add(note, true);
        return note;
    }
    // A small phrase as a player leaves it: a little early, a little late, a held note, a gap.
    void PlayPhrase() {
        Played(4, 37, 112);
        Played(118, 38, 110);
        Played(236, 39, 118);
        Played(362, 40, 104);
        Played(480, 41, 470);
        Played(484, 37, 230);
        Played(1450, 39, 226);
        Played(1686, 38, 120);
        Played(1805, 37, 118);
    }
    std::string Notes() const {
        std::ostringstream out;
        for (const auto& [key, entry] : *song->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get())) {
                out << "n" << note->GetTick() << ":" << note->GetTone() << "/" << note->GetDuration()
                    << (note->IsStemUp() ? "u" : "d") << (note->GetTieRight() ? "~" : "")
                    << (note->GetBeam() ? "=" : "") << " ";
            } else if (const auto* rest = dynamic_cast<const Ornament*>(entry.get())) {
                out << "r" << rest->GetTick() << ":" << rest->GetGlyph() << " ";
            }
        }
        return out.str();
    }

    std::shared_ptr<::Song> song;
};

TEST_F(FrameAutoLayout, OptionsComeFromTheDefaultsAndTheRunIsOneUndoableOperation) {
    ASSERT_TRUE(song);
    ASSERT_FALSE(song->GetStaveList()->empty());
    ASSERT_FALSE(song->GetTrackList()->empty());
    PlayPhrase();
    const std::string before = DumpSongState(*song);

    // What the progress dialog shows when the interface thread next handles its messages.
    constexpr UINT kLook = WM_USER + 900;
    std::string progressText;
    frame->SetMessageHandler(kLook, [&](WPARAM, LPARAM) -> LRESULT {
        if (auto* dialog = frame->GetProgressDialog()) progressText = owl::TDialogTester(*dialog).Text(3000);
        return 0;
    });
    // What the frame looks like while the worker changes the song.
    std::atomic<bool> seen{false}, busy{false}, quiet{false}, progress{false}, pageHeld{false};
    auto watch = Context().GetNotifier()->ConnectAction([&](ActionType, const std::shared_ptr<const IPersistable>&) {
        if (seen.exchange(true)) return;
        busy = frame->IsBusy();
        quiet = frame->GetSuppressDisplayUpdates();
        progress = frame->GetProgressDialog() != nullptr;
        pageHeld = !frame->GetPageWindow()->IsRedrawOn();
        frame->PostMessage(kLook);
    });

    int shown = 0;
    const auto& names = Context().GetDurationNames()->GetEntries();
    ASSERT_GT(names.size(), 3u);
    {
        auto person = AnswerDialogs(shown, {[&](owl::TDialog&, owl::TDialogTester& t) {
                                        EXPECT_EQ(t.Caption(), "Auto Layout");
                                        for (int id : {3018, 3001, 3013, 3019, 3004, 3005, 3006, 3007, 3008}) {
                                            EXPECT_EQ(t.Check(id), static_cast<UINT>(BF_CHECKED)) << id;
                                        }
                                        EXPECT_EQ(t.Check(3000), static_cast<UINT>(BF_UNCHECKED));
                                        EXPECT_EQ(t.Check(3002), static_cast<UINT>(BF_CHECKED));
                                        EXPECT_EQ(t.Check(3009), static_cast<UINT>(BF_CHECKED));
                                        const auto items = t.Items(3012);
                                        ASSERT_EQ(items.size(), names.size());
                                        EXPECT_EQ(items.front(), names.front().name);
                                        EXPECT_EQ(t.SelIndex(3012), -1);
                                        t.Select(3012, 3);
                                        t.Click(3011);  // heavy staccato compensation
                                        owl::TDialogTester::Pump();
                                        std::filesystem::create_directories("pictures");
                                        EXPECT_TRUE(t.SaveImage("pictures/autolayout-options.png"));
                                        t.Press(IDOK);
                                    }},
                                    kOptionsDialog);
        EXPECT_TRUE(frame->EvCommand(cmd::kAutoLayout, 0));
    }
    EXPECT_EQ(shown, 1);
    watch.disconnect();

    // The answers are remembered.
    EXPECT_EQ(Settings().GetString("Dialogs.AutoLayout.Resolution", ""), names[3].name);
    EXPECT_EQ(Settings().GetInt("Dialogs.AutoLayout.StaccatoIndex", 0), 2);
    EXPECT_TRUE(Settings().GetBool("Dialogs.AutoLayout.AutoBeam", false));

    EXPECT_TRUE(seen);
    EXPECT_TRUE(busy);
    EXPECT_TRUE(quiet);
    EXPECT_TRUE(progress);
    EXPECT_TRUE(pageHeld);
    // The first change is made while visual quantising; the texts before it were shown in turn.
    EXPECT_EQ(progressText, "Visual quantising...");
    EXPECT_TRUE(frame->GetPageWindow()->IsRedrawOn());
    EXPECT_FALSE(frame->IsBusy());
    EXPECT_FALSE(frame->GetSuppressDisplayUpdates());
    EXPECT_EQ(frame->GetProgressDialog(), nullptr);
    EXPECT_EQ(Context().GetEditMode(), 0);
    EXPECT_EQ(song->GetLastOperationText(), "Auto Layout");

    // Quavers beamed by the beat; the minim held over a crotchet is the upper voice, the
    // crotchet a lower one with its own rests; rests in the gap.
    EXPECT_EQ(Notes(),
              "r0:114 n0:37/120u= n120:38/120u= n240:39/120u= n360:40/120u= n480:37/240d n480:41/480u r720:116 "
              "r960:114 n1440:39/240u n1680:38/120u= n1800:37/120u= ");

    // The page as the musician reads it: nothing selected, close enough to read.
    song->DeselectAll();
    Context().SetShowHandles(false);
    Context().SetZoom(1.4);
    ASSERT_NE(frame->GetPageWindow(), nullptr);
    if (auto* list = frame->GetPageWindow()->GetDisplayList()) list->SetNeedsRebuild(true);
    frame->GetPageWindow()->Invalidate(true);
    owl::TDialogTester::Pump();
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(owl::TWindowTester(*frame->GetPageWindow()).SaveShownImage("pictures/autolayout-page.png"));

    // Edit > Undo gives the song back, and the caption's mark and the question on closing
    // agree on whether anything is left to save.
    EXPECT_TRUE(frame->EvCommand(cmd::kEditUndo, 0));
    EXPECT_EQ(DumpSongState(*song), before);
    EXPECT_EQ(frame->GetCaption().find(" - edited - ") != std::string::npos,
              Context().GetUndoManager()->IsInGroup());
}

// A tool that counts what the page hands it.
class PressCountingTool : public NullMusicTool {
public:
    bool OnLButtonDown(owl::TDC&, int, int, unsigned) override { return ++presses, false; }
    bool OnLButtonUp(owl::TDC&, const owl::TPoint&, unsigned) override { return ++presses, false; }
    bool OnMouseMove(owl::TDC&, int, int, unsigned) override { return ++presses, false; }
    void OnEnterKey() override { ++presses; }
    int presses = 0;
};

TEST_F(FrameAutoLayout, CommandsAndClicksDuringTheRunAreRefused) {
    auto tool = std::make_shared<PressCountingTool>();
    Context().SetMusicToolFactory([tool](IContext*, INotifier*, int) { return tool; });
    Context().SetMusicTool(2);  // not the tool the window starts with, so the factory makes it
    ASSERT_EQ(Context().GetMusicTool(), tool);
    PlayPhrase();
    auto apart = Played(2400, 35, 240, false);
    const std::string before = DumpSongState(*song);

    // What a person does while the worker runs, handled among the run's messages: the edit
    // commands, a click and a drag on the page, Enter on the page.
    constexpr UINT kMeddle = WM_USER + 901;
    std::vector<int> greyed;
    frame->SetMessageHandler(kMeddle, [&](WPARAM, LPARAM) -> LRESULT {
        for (int id : {cmd::kEditUndo, cmd::kEditRedo, cmd::kSelectAll, cmd::kEditCut, cmd::kEditPaste, cmd::kFileSave,
                       cmd::kAutoLayout}) {
            owl::TCommandEnabler enabler(id);
            frame->EvCommandEnable(enabler);
            if (!enabler.Enabled().value_or(true)) greyed.push_back(id);
            frame->EvCommand(id, 0);
        }
        owl::TWindowTester page(*frame->GetPageWindow());
        page.PressMouse({40, 40});
        page.MoveMouse({300, 300}, MK_LBUTTON);
        page.ReleaseMouse({300, 300});
        page.PressKey(VK_RETURN);
        return 0;
    });
    std::atomic<bool> seen{false};
    auto watch = Context().GetNotifier()->ConnectAction([&](ActionType, const std::shared_ptr<const IPersistable>&) {
        if (!seen.exchange(true)) frame->PostMessage(kMeddle);
    });
    int shown = 0;
    {
        auto person =
            AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) { t.Press(IDOK); }}, kOptionsDialog);
        EXPECT_TRUE(frame->EvCommand(cmd::kAutoLayout, 0));
    }
    watch.disconnect();
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, 1);  // no second run, no Save As
    EXPECT_EQ(greyed.size(), 7u);
    EXPECT_EQ(tool->presses, 0);
    EXPECT_EQ(Notes(),
              "r0:114 n0:37/120u= n120:38/120u= n240:39/120u= n360:40/120u= n480:37/240d n480:41/480u r720:116 "
              "r960:114 n1440:39/240u n1680:38/120u= n1800:37/120u= n2400:35/240u ");
    EXPECT_FALSE(apart->IsSelected());
    EXPECT_EQ(song->GetLastOperationText(), "Auto Layout");

    // After the run the page and the commands work again, and one Undo takes the whole
    // layout back.
    owl::TWindowTester(*frame->GetPageWindow()).PressMouse({40, 40});
    EXPECT_EQ(tool->presses, 1);
    EXPECT_TRUE(frame->EvCommand(cmd::kEditUndo, 0));
    EXPECT_EQ(DumpSongState(*song), before);
}

// The palettes, the player bar and a file dropped on the window reach the song without a
// command of the frame: each of them is tried while the worker runs, by hand.
TEST_F(FrameAutoLayout, PalettesPlayerBarAndDroppedFilesDuringTheRunAreRefused) {
    PlayPhrase();
    auto* work = frame->GetWorkWindow();
    auto* staves = dynamic_cast<StavePalette*>(work->FindPalette("StavePalette"));
    auto* tracks = dynamic_cast<TrackPalette*>(work->FindPalette("TrackPalette"));
    ASSERT_TRUE(staves && tracks);
    staves->GetList().SetSelIndex(0);
    tracks->GetList().SetSelIndex(0);
    const int staveCount = song->GetStaveList()->size();
    const int trackCount = song->GetTrackList()->size();
    const std::size_t boxesBefore = boxes.Count();
    const auto click = [](owl::TWindow* parent, int id) {
        ASSERT_NE(parent->ChildWithId(id), nullptr) << id;
        owl::TWindowTester hand(*parent->ChildWithId(id));
        hand.PressMouse({4, 4});
        hand.ReleaseMouse({4, 4});
    };

    constexpr UINT kMeddle = WM_USER + 902;
    frame->SetMessageHandler(kMeddle, [&](WPARAM, LPARAM) -> LRESULT {
        for (int id : {TrackPalette::kEditId, TrackPalette::kMergeId, TrackPalette::kDeleteId}) click(tracks, id);
        for (int id : {StavePalette::kEditId, StavePalette::kDeleteId}) click(staves, id);
        for (int id : {PlayWindow::kPlayButtonId, PlayWindow::kRecordButtonId}) click(frame->GetPlayWindow(), id);
        owl::TWindowTester(*frame).DropFiles({ExamplePath().string()}, {200, 200});
        return 0;
    });
    std::atomic<bool> seen{false};
    auto watch = Context().GetNotifier()->ConnectAction([&](ActionType, const std::shared_ptr<const IPersistable>&) {
        if (!seen.exchange(true)) frame->PostMessage(kMeddle);
    });
    int shown = 0;
    {
        auto person =
            AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) { t.Press(IDOK); }}, kOptionsDialog);
        EXPECT_TRUE(frame->EvCommand(cmd::kAutoLayout, 0));
    }
    watch.disconnect();
    EXPECT_TRUE(seen);
    EXPECT_EQ(shown, 1);  // no edit or merge dialog
    EXPECT_EQ(boxes.Count(), boxesBefore);
    EXPECT_EQ(Context().GetSong(), song);  // the dropped song was not opened
    EXPECT_EQ(song->GetStaveList()->size(), staveCount);
    // None deleted: the one more is the lower voice the run wrote.
    EXPECT_EQ(song->GetTrackList()->size(), trackCount + 1);
    EXPECT_FALSE(Context().IsPlayBusy());
    EXPECT_EQ(Notes(),
              "r0:114 n0:37/120u= n120:38/120u= n240:39/120u= n360:40/120u= n480:37/240d n480:41/480u r720:116 "
              "r960:114 n1440:39/240u n1680:38/120u= n1800:37/120u= ");

    // Afterwards the window takes input again, the page the keys.
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_TRUE(frame->GetPageWindow()->HasFocus());
}

// Before the run takes the interface thread into its one-second waits, the window handles what
// is waiting once: the progress dialog shows its first text and the page is drawn again where
// the options dialog stood, instead of the dialog's picture staying there for a second.
TEST_F(FrameAutoLayout, TheProgressDialogAndThePageAreDrawnBeforeTheRun) {
    PlayPhrase();
    constexpr UINT kLook = WM_USER + 901;
    std::string firstText;
    bool pageDrawn = false;
    bool seen = false;
    frame->SetMessageHandler(kLook, [&](WPARAM, LPARAM) -> LRESULT {
        if (seen) return 0;
        seen = true;
        if (auto* dialog = frame->GetProgressDialog()) firstText = owl::TDialogTester(*dialog).Text(3000);
        pageDrawn = frame->GetPageWindow()->IsRedrawOn();
        return 0;
    });
    int shown = 0;
    {
        auto person = AnswerDialogs(shown, {[&](owl::TDialog&, owl::TDialogTester& t) {
                                        t.Press(IDOK);
                                        // Handled at the first look the command takes at its messages.
                                        frame->PostMessage(kLook);
                                    }},
                                    kOptionsDialog);
        EXPECT_TRUE(frame->EvCommand(cmd::kAutoLayout, 0));
    }
    ASSERT_TRUE(seen);
    EXPECT_EQ(firstText, "Initialising...");
    EXPECT_TRUE(pageDrawn);
}

TEST_F(FrameAutoLayout, CancelChangesNeitherTheSettingsNorTheSong) {
    PlayPhrase();
    Settings().SetString("Dialogs.AutoLayout.Resolution", "no such length");
    const std::string before = DumpSongState(*song);
    int shown = 0;
    {
        auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) {
                                        EXPECT_EQ(t.SelIndex(3012), -1);
                                        t.Click(3008);
                                        t.Press(IDCANCEL);
                                    }},
                                    kOptionsDialog);
        EXPECT_TRUE(frame->EvCommand(cmd::kAutoLayout, 0));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Settings().GetString("Dialogs.AutoLayout.Resolution", ""), "no such length");
    EXPECT_TRUE(Settings().GetBool("Dialogs.AutoLayout.AutoBeam", true));
    EXPECT_EQ(DumpSongState(*song), before);
}

// With nothing selected the run would change nothing: the answers are still remembered, but
// the song gets no undo step and File > Exit has nothing to ask.
TEST_F(FrameAutoLayout, NothingSelectedLeavesTheSongUnchanged) {
    Played(4, 37, 112, false);
    Played(118, 38, 110, false);
    ASSERT_EQ(song->GetSelectionCount(), 0);
    ASSERT_FALSE(Context().GetUndoManager()->IsInGroup());
    const std::string before = DumpSongState(*song);
    const std::string operation = song->GetLastOperationText();
    const int undoRecords = Context().GetUndoManager()->GetUndo().GetUndoCount();
    int shown = 0;
    {
        auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) {
                                        t.Select(3012, 2);
                                        t.Press(IDOK);
                                    }},
                                    kOptionsDialog);
        EXPECT_TRUE(frame->EvCommand(cmd::kAutoLayout, 0));
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Settings().GetString("Dialogs.AutoLayout.Resolution", ""),
              Context().GetDurationNames()->GetEntries()[2].name);
    EXPECT_EQ(DumpSongState(*song), before);
    EXPECT_EQ(song->GetLastOperationText(), operation);
    EXPECT_FALSE(Context().GetUndoManager()->IsInGroup());
    EXPECT_EQ(Context().GetUndoManager()->GetUndo().GetUndoCount(), undoRecords);
}

TEST_F(FrameAutoLayout, NothingHappensWhileTheSongPlays) {
    PlayPhrase();
    const std::string before = DumpSongState(*song);
    Context().SetPlayBusy(true);
    int shown = 0;
    {
        auto person = AnswerDialogs(shown, {[](owl::TDialog&, owl::TDialogTester& t) { t.Press(IDOK); }});
        frame->CmAutoLayout();
    }
    Context().SetPlayBusy(false);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(DumpSongState(*song), before);
}

}  // namespace
}  // namespace zt::test
