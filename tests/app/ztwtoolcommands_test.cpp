// The main window and the music tools: the single keys that choose how new notes are made,
// and the user cursor taken away when the mouse leaves the page for another window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/iconfig.h"
#include "core/imusictool.h"
#include "display/pagewindow.h"
#include "display/qrbbitbutton.h"
#include "dlg/timesigdlg.h"
#include "notation/timesig.h"
#include "notes/note.h"
#include "notes/tie.h"
#include "platform/gdi/dc.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windefs.h"
#include "platform/kit/windowtester.h"
#include "play/playwindow.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/dialog_person.h"
#include "support/main_frame.h"
#include "support/null_music_tool.h"
#include "support/temp_dir.h"
#include "support/written_notes.h"
#include "tools/notepalette.h"
#include "tools/toolproperties.h"
#include "tools/workwindow.h"

namespace zt::test {
namespace {

class FrameTools : public MainFrameTest {
protected:
    FrameTools() : MainFrameTest(IDNO) { OpenFrame(); }
    ToolProperties& Properties() { return *frame->GetContext().GetToolProperties(); }
};

TEST_F(FrameTools, TheNoteValueKeysSetAndCycleTheValueOfNewNotes) {
    owl::TWindowTester keys(*frame);
    keys.PressKey('C', 0, "c");
    EXPECT_EQ(Properties().NoteType, 4);
    std::vector<int> values;
    for (int i = 0; i < 5; ++i) {
        keys.PressKey('N', 0, "n");
        values.push_back(Properties().NoteType);
    }
    EXPECT_EQ(values, (std::vector<int>{3, 2, 1, 0, 7}));
    keys.PressKey('R', 0, "r");
    EXPECT_EQ(Properties().NoteType, 6) << "R is N's twin";

    struct Direct {
        UINT key;
        int noteType;
    };
    for (const auto& [key, noteType] :
         {Direct{'1', 7}, Direct{'M', 5}, Direct{'4', 3}, Direct{'S', 2}, Direct{'B', 7}}) {
        keys.PressKey(key);
        EXPECT_EQ(Properties().NoteType, noteType) << static_cast<char>(key);
    }
}

TEST_F(FrameTools, TheDotAccidentalArticulationAndHeadKeysStepThroughTheirCycles) {
    owl::TWindowTester keys(*frame);
    std::vector<int> dots;
    std::vector<int> accidentals;
    std::vector<int> accents;
    std::vector<int> heads;
    for (int i = 0; i < 3; ++i) {
        keys.PressKey(VK_OEM_PERIOD, 0, ".");
        dots.push_back(Properties().Dot);
    }
    for (int i = 0; i < 6; ++i) {
        keys.PressKey('A', 0, "a");
        accidentals.push_back(Properties().SharpOrFlat);
        keys.PressKey('E', 0, "e");
        accents.push_back(Properties().Accent);
    }
    for (int i = 0; i < 2; ++i) {
        keys.PressKey('H', 0, "h");
        heads.push_back(Properties().HeadType);
    }
    EXPECT_EQ(dots, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(accidentals, (std::vector<int>{3, 6, 2, 5, 4, 1}));
    EXPECT_EQ(accents, (std::vector<int>{2, 3, 4, 5, 6, 1}));
    EXPECT_EQ(heads, (std::vector<int>{2, 1}));
}

// F flips the stem of new notes through the Notes palette, which becomes current and lights
// its stem button while the stem is down.
TEST_F(FrameTools, TheStemKeyPressesTheNotesPalettesStemButton) {
    auto* notes = dynamic_cast<NotePalette*>(frame->GetWorkWindow()->FindPalette("NotePalette"));
    ASSERT_NE(notes, nullptr);
    owl::TWindowTester keys(*frame);
    keys.PressKey('F', 0, "f");
    EXPECT_EQ(Properties().Orientation, 0);
    EXPECT_EQ(frame->GetCurrentPalette(), notes);
    EXPECT_EQ(notes->GetButton(NotePalette::kStemId)->state, 1);
    keys.PressKey('F', 0, "f");
    EXPECT_EQ(Properties().Orientation, 1);
    EXPECT_EQ(notes->GetButton(NotePalette::kStemId)->state, 0);
}

// A note tool that keeps what a palette hands it.
class HandedTool : public NullMusicTool {
public:
    int GetType() const override { return 2; }
    void SetDragObject(std::shared_ptr<MusicObjectImpl> object) override { handed = std::move(object); }
    std::shared_ptr<MusicObjectImpl> handed;
};

// The note tool taken from the tool bar has nothing to place. A note chosen by key gives it that
// note through the Notes palette, which lights the choice, so that Space places it; a palette
// already current and other tools keep what they have.
TEST_F(FrameTools, ANoteChosenByKeyGivesTheBareNoteToolThatNote) {
    auto* notes = dynamic_cast<NotePalette*>(frame->GetWorkWindow()->FindPalette("NotePalette"));
    auto* rests = frame->GetWorkWindow()->FindPalette("RestPalette");
    ASSERT_NE(notes, nullptr);
    ASSERT_NE(rests, nullptr);
    auto tool = std::make_shared<HandedTool>();
    frame->GetContext().SetMusicToolFactory([&](IContext*, INotifier*, int type) -> std::shared_ptr<IMusicTool> {
        if (type == 2) return tool;
        return std::make_shared<NullMusicTool>();
    });
    owl::TWindowTester keys(*frame);

    frame->GetContext().SetMusicTool(1);
    keys.PressKey('C', 0, "c");
    EXPECT_EQ(frame->GetCurrentPalette(), nullptr) << "the pointer stays the pointer";
    EXPECT_EQ(frame->GetContext().GetMusicTool()->GetType(), 1);

    frame->GetContext().SetMusicTool(2);
    ASSERT_EQ(frame->GetCurrentPalette(), nullptr);
    ASSERT_EQ(tool->handed, nullptr);
    keys.PressKey('M', 0, "m");
    EXPECT_EQ(frame->GetCurrentPalette(), notes);
    const auto minim = std::dynamic_pointer_cast<Note>(tool->handed);
    ASSERT_NE(minim, nullptr);
    EXPECT_EQ(minim->GetDuration(), 2 * frame->GetContext().GetCrotchetDuration());
    EXPECT_EQ(notes->GetButton(2106)->state, 1) << "the minim button lights";

    // With the Rests palette current the key chooses the rest's value, as before.
    frame->SetCurrentPalette(rests);
    keys.PressKey('3', 0, "3");
    EXPECT_EQ(frame->GetCurrentPalette(), rests);

    // The dot and the accidental keys are note choices too.
    struct Choice {
        UINT key;
        const char* text;
    };
    for (const auto& [key, text] : {Choice{VK_OEM_PERIOD, "."}, Choice{'A', "a"}}) {
        frame->SetCurrentPalette(nullptr);
        tool->handed.reset();
        keys.PressKey(key, 0, text);
        EXPECT_EQ(frame->GetCurrentPalette(), notes) << text;
        EXPECT_NE(tool->handed, nullptr) << text;
    }
}

class HeldNotePlayer : public INotePlayer {
public:
    void PlayNote(int, int, int, int, int) override {}
};

// A tool whose user cursor is shown and which holds a note player.
class ShowingTool : public NullMusicTool {
public:
    int GetType() const override { return 2; }
    bool IsActive() const override { return active; }
    void EraseUserCursor(owl::TDC&) override {
        ++erased;
        active = false;
    }
    INotePlayer* GetNotePlayer() const override { return player.get(); }
    void ReleaseNotePlayer() override { player.reset(); }

    bool active = true;
    int erased = 0;
    std::unique_ptr<INotePlayer> player;
};

TEST_F(FrameTools, OverAnotherWindowTheUserCursorGoesAndTheNotePlayerIsReleased) {
    auto tool = std::make_shared<ShowingTool>();
    frame->GetContext().SetMusicToolFactory([&](IContext*, INotifier*, int type) {
        return type == 2 ? std::static_pointer_cast<IMusicTool>(tool) : nullptr;
    });
    frame->GetContext().SetMusicTool(2);
    // The tool bar lets go of a note player when a tool becomes current: this one takes it up
    // while dragging.
    tool->player = std::make_unique<HeldNotePlayer>();
    // The bars above the page, as the frame places them once it is shown.
    frame->LayoutChildren();

    owl::TWindowTester page(*frame->GetPageWindow());
    page.MoveMouse(owl::TPoint(40, 40));
    EXPECT_EQ(tool->erased, 0) << "over the page the tool keeps its cursor";
    EXPECT_NE(tool->player, nullptr);

    owl::TWindowTester bar(*frame->GetPlayWindow());
    bar.MoveMouse(owl::TPoint(5, 5));
    EXPECT_EQ(tool->erased, 1);
    EXPECT_EQ(tool->player, nullptr);

    bar.MoveMouse(owl::TPoint(6, 5));
    EXPECT_EQ(tool->erased, 1) << "a cursor that is not shown is not erased again";
    frame->GetContext().SetMusicToolFactory(nullptr);
}

// What a window shows now, as the bytes of a picture of it.
std::string ShownPicture(owl::TWindow& window, const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "shown.png";
    owl::TWindowTester(window).SaveShownImage(file.string());
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The note tool's cursor, with a crotchet from the palette, goes and leaves the page as it
// was when another tool is chosen, when the mouse goes up to the menu bar, and when it
// leaves the window.
TEST_F(FrameTools, TheNoteCursorLeavesNothingBehindWhenTheToolChangesOrTheMouseGoes) {
    frame->MoveWindow(owl::TRect(0, 0, 1000, 760));
    auto* notes = dynamic_cast<NotePalette*>(frame->GetWorkWindow()->FindPalette("NotePalette"));
    ASSERT_NE(notes, nullptr);
    PageWindow& pageWindow = *frame->GetPageWindow();
    // The last: the mouse goes to the palette, where another note value is chosen.
    enum Away { kOtherTool, kMenuBar, kOffTheWindow, kOtherValue };
    for (const Away away : {kOtherTool, kMenuBar, kOffTheWindow, kOtherValue}) {
        SCOPED_TRACE(away);
        frame->EvCommand(cmd::kPointerTool, 0);
        owl::TDialogTester::Pump();
        const std::string before = ShownPicture(pageWindow, home.Path());
        notes->EvCommand(2107, BN_CLICKED);
        owl::TWindowTester page(pageWindow);
        // Down the page until the cursor shows on a stave.
        for (int y = 20; y < 400 && !frame->GetContext().GetMusicTool()->IsActive(); y += 7) page.MoveMouse({300, y});
        ASSERT_TRUE(frame->GetContext().GetMusicTool()->IsActive());
        ASSERT_NE(ShownPicture(pageWindow, home.Path()), before);
        switch (away) {
        case kOtherTool:
            frame->EvCommand(cmd::kPointerTool, 0);
            break;
        case kMenuBar:
            owl::TWindowTester(*frame).MoveMouse({20, -8});
            break;
        case kOffTheWindow:
            page.MouseLeaves();
            break;
        case kOtherValue:
            page.MouseLeaves();
            notes->EvCommand(2108, BN_CLICKED);
            break;
        }
        owl::TDialogTester::Pump();
        EXPECT_EQ(ShownPicture(pageWindow, home.Path()), before);
    }
}

// A click with the palette's "?/?" asks for the signature's values in a dialog. The window
// system takes the mouse from the page as the dialog opens: the cursor the click erased does
// not come back with a paint while the dialog is open, nor after it closed where the mouse
// was before.
TEST_F(FrameTools, ATimeSignatureAskedForInADialogLeavesNoCursorBehind) {
    frame->MoveWindow(owl::TRect(0, 0, 1000, 760));
    frame->GetContext().GetConfig()->SetBool("Warnings.SetCurrentTrack", false);
    auto* times = frame->GetWorkWindow()->FindPalette("TimeSignaturePalette");
    ASSERT_NE(times, nullptr);
    PageWindow& pageWindow = *frame->GetPageWindow();
    const std::string before = ShownPicture(pageWindow, home.Path());
    times->EvCommand(2309, BN_CLICKED);
    owl::TWindowTester page(pageWindow);
    owl::TPoint point;
    for (point = {300, 20}; point.y < 400 && !frame->GetContext().GetMusicTool()->IsActive(); point.y += 7)
        page.MoveMouse(point);
    ASSERT_TRUE(frame->GetContext().GetMusicTool()->IsActive());
    ASSERT_NE(ShownPicture(pageWindow, home.Path()), before);

    int shown = 0;
    const owl::TDialogDriverScope driver(ActOnDialog(shown, dlg::TimeSigDlg::kResourceId, [&](owl::TDialogTester& t) {
        page.MouseLeaves();
        pageWindow.Invalidate(false);
        pageWindow.UpdateWindow();
        EXPECT_EQ(ShownPicture(pageWindow, home.Path()), before) << "while the dialog is open";
        t.Type(dlg::TimeSigDlg::kNumeratorId, "12");
        t.Type(dlg::TimeSigDlg::kDenominatorId, "8");
        t.Press(IDOK);
    }));
    page.PressMouse(point);
    page.ReleaseMouse(point);
    owl::TDialogTester::Pump();
    ASSERT_EQ(shown, 1);
    const std::string placed = ShownPicture(pageWindow, home.Path());
    // The same page drawn afresh, with no tool that could show a cursor.
    frame->EvCommand(cmd::kPointerTool, 0);
    pageWindow.Invalidate(false);
    pageWindow.UpdateWindow();
    EXPECT_EQ(placed, ShownPicture(pageWindow, home.Path())) << "after the dialog closed";
}

// A tool that writes down where its button went down and up.
class PressedTool : public NullMusicTool {
public:
    bool OnLButtonDown(owl::TDC&, int x, int y, unsigned keys) override {
        presses.push_back({0, x, y, static_cast<int>(keys)});
        return true;
    }
    bool OnLButtonUp(owl::TDC&, const owl::TPoint& point, unsigned keys) override {
        presses.push_back({1, point.x, point.y, static_cast<int>(keys)});
        return true;
    }
    std::vector<std::vector<int>> presses;  // {0 down or 1 up, x, y, keys}
};

TEST_F(FrameTools, SpaceClicksTheToolAtTheKeyboardMarker) {
    auto tool = std::make_shared<PressedTool>();
    frame->GetContext().SetMusicToolFactory([&](IContext*, INotifier*, int type) {
        return type == 1 ? std::static_pointer_cast<IMusicTool>(tool) : nullptr;
    });
    frame->GetContext().SetMusicTool(0);
    frame->GetContext().SetMusicTool(1);
    frame->GetPageWindow()->SetMarkerPoint(owl::TPoint(2500, 3100));
    owl::TWindowTester keys(*frame);
    keys.PressKey(VK_SPACE, 0, " ");
    EXPECT_EQ(tool->presses, (std::vector<std::vector<int>>{{0, 2500, 3100, 0}, {1, 2500, 3100, 0}}))
        << "the button comes up again where it went down";
    frame->GetContext().SetMusicToolFactory(nullptr);
}

// A new song in 6/8, the marker at 1:1, a quaver chosen, then . Space Right 5 . . Space Right 4
// Space, and a dotted crotchet typed on the fifth quaver (3 . Space): it lasts past the bar line,
// so it is written as a crotchet tied over the bar line to a quaver, undone in one step, and so
// it comes back from the song file.
TEST_F(FrameTools, ANoteTypedPastTheBarLineIsTiedOverIt) {
    auto& context = frame->GetContext();
    context.GetConfig()->SetBool("Warnings.SetCurrentTrack", false);
    const auto song = context.GetSong();
    const int crotchet = song->GetCrotchetDuration();
    CreateTimeSig(ModelServices{&context, song, context.GetNotifier(), context.GetUndoManager()}, 0, 6, 8, false)
        ->AddToSongList(0);
    const int bar = song->GetGlobalList()->BarToTime(1, crotchet);
    ASSERT_EQ(bar, 3 * crotchet);
    const auto stave = song->GetStaveList()->GetStaves().front();
    {
        const auto dc = frame->GetPageWindow()->MakeClientDC();
        frame->GetPageWindow()->SetMarkerPos(*dc, 0, 35, stave->GetNumber(), true);
    }
    context.SetMusicTool(2);
    owl::TWindowTester keys(*frame);
    const auto press = [&keys](const std::string& typed) {
        for (const char key : typed) {
            if (key == ' ') keys.PressKey(VK_SPACE, 0, " ");
            else if (key == '>') keys.PressKey(VK_RIGHT);
            else if (key == '.') keys.PressKey(VK_OEM_PERIOD, 0, ".");
            else keys.PressKey(static_cast<UINT>(key), 0, std::string(1, key).c_str());
        }
        owl::TDialogTester::Pump();
    };
    press("4. >5.. >4 ");
    const auto before = WrittenNotes(*song);
    ASSERT_EQ(before.size(), 3u);
    // The dotted crotchet on the fifth quaver, as the keys put it.
    const int quaver = crotchet / 2;
    {
        const auto dc = frame->GetPageWindow()->MakeClientDC();
        frame->GetPageWindow()->SetMarkerPos(*dc, 4 * quaver, 35, stave->GetNumber(), true);
    }
    press("3. ");

    const std::vector<Written> tied{{4 * quaver, 2 * quaver, true}, {bar, quaver, false}};
    auto expected = before;
    expected.insert(expected.end(), tied.begin(), tied.end());
    const auto written = WrittenNotes(*song);
    EXPECT_EQ(written, expected);
    for (const auto& note : written) EXPECT_TRUE(note.tick >= bar || note.tick + note.duration <= bar);

    Command(cmd::kEditUndo);
    EXPECT_EQ(WrittenNotes(*song), before) << "one step takes the note and its tie away";
    Command(cmd::kEditRedo);
    EXPECT_EQ(WrittenNotes(*song), expected);

    TempDir folder;
    const auto path = folder / "dotted.ztw";
    ASSERT_TRUE(frame->SaveSongToPath(path));
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    owl::TDialogTester::Pump();
    EXPECT_EQ(WrittenNotes(*frame->GetContext().GetSong()), expected);
}

}  // namespace
}  // namespace zt::test
