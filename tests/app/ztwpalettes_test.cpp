// The palettes as the main window keeps them: the current palette set by a click and not by
// a drag, a double click closing a palette back to the one current before, the Palette
// menu's toggles with their check marks, the layout across a restart, and the current
// palette dropped when another tool is chosen.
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
#include "platform/kit/dialogtester.h"
#include "platform/kit/windefs.h"
#include "platform/kit/windowtester.h"
#include "support/log_capture.h"
#include "support/main_frame.h"
#include "tools/palette.h"
#include "tools/paletteframe.h"
#include "tools/workwindow.h"

namespace zt::test {
namespace {

// Index handed to OpenMenu by Checked() and by the restart test, so both read the same menu of the
// main window.
constexpr int kPaletteMenu = 4;

// A button palette of the Notes or Rests kind without buttons: it closes itself through the
// main window's toggle, as the real ones do, and counts how often its buttons were released.
class FamilyPalette : public Palette {
public:
    // One flag picks the caption, the grid, the class name and the toggle, so the two kinds cannot
    // get mixed up. The caption matters to the tests: it is the text heard when the palette
    // becomes current.
    FamilyPalette(owl::TWindow* parent, IContext* context, INotifier* notifier, bool notes)
        : Palette(parent, notes ? "Notes" : "Rests", context, notifier), m_notes(notes) {
        // The window takes its size from the grid alone. For the notes palette, 2 by 10 cells come
        // to the 74 by 280 pixels that the restart test expects.
        const owl::TSize size = GridSize(2, notes ? 10 : 4);
        Attr.W = size.cx;
        Attr.H = size.cy;
    }
    // The settings keys are built on this name, as in "Layout.RestPalette.Visible", so a change
    // here makes the key checks miss.
    std::string GetClassName() const override { return m_notes ? "NotePalette" : "RestPalette"; }
    // Only counts. The click test compares the count before and after, to see that making one
    // palette current releases the buttons of the other.
    void ResetButtons() override { ++resets; }
    void OnClose() override {
        // The toggle runs before the base class closes the window. It goes through the frame so
        // that the stored visibility and the check mark follow the closing; without a frame only
        // the base class's part is done.
        if (IPaletteFrame* frame = GetFrame()) m_notes ? frame->CmToggleNotePalette() : frame->CmToggleRestPalette();
        Palette::OnClose();
    }
    int resets = 0;

private:
    bool m_notes;
};

// Fixture with a main window that holds one palette of each kind and a record of what the notifier
// said about the current palette. The raw palette pointers belong to the work window and are good
// only until the frame is reset; Open() sets them anew.
class FramePalettes : public MainFrameTest {
protected:
    FramePalettes() : MainFrameTest(IDNO) { Open(); }
    ~FramePalettes() override {
        // The subscription's callback writes to `heard` through this object, so it is cut before
        // the frame goes down. Otherwise messages sent during the closing would still be recorded.
        connection.disconnect();
        frame.reset();
    }

    // Used for the first start and again by Restart(). The order counts: both palettes are added
    // and created before the layout is restored, so that the stored places and visibility find
    // them.
    void Open() {
        OpenFrame("", owl::TRect(0, 0, 900, 700));
        WorkWindow* work = frame->GetWorkWindow();
        // The notes palette is added first, then the rests palette. The raw pointer is taken
        // before the move, because the unique_ptr is empty afterwards.
        for (bool noteKind : {true, false}) {
            auto palette = std::make_unique<FamilyPalette>(work, &frame->GetContext(),
                                                           frame->GetContext().GetNotifier(), noteKind);
            (noteKind ? notes : rests) = palette.get();
            work->AddPalette(std::move(palette));
            (noteKind ? notes : rests)->Create();
            (noteKind ? notes : rests)->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        work->RestorePaletteLayout();
        // Subscribed only after the layout is restored. The values arrive in order; an empty
        // string stands for no current palette.
        connection = frame->GetContext().GetNotifier()->Subscribe(
            "ZTBaseWnd.CurrentPalette", false, [this](const std::string& value) { heard.push_back(value); });
        owl::TDialogTester::Pump();
    }
    // Ends the window and opens a new one on the same settings. Palette pointers a test took
    // earlier dangle afterwards, while `notes` and `rests` are replaced. `heard` is not emptied. A
    // failed ASSERT leaves only this helper, not the calling test.
    void Restart() {
        connection.disconnect();
        // Asked before the frame is destroyed, in the order of a real closing.
        ASSERT_TRUE(frame->CanClose());
        frame.reset();
        Open();
    }
    void Show(Palette* palette, owl::TPoint place) {
        // The command is a toggle: sent to a palette already visible it would hide it, hence the
        // check.
        if (!palette->IsWindowVisible()) Command(palette == notes ? cmd::kNotePalette : cmd::kRestPalette);
        // The flags make Windows ignore both the zero size and HWND_TOP, so only the place
        // changes.
        palette->SetWindowPos(HWND_TOP, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Cleared last, so that a test hears only what its own actions cause and nothing from the
        // showing.
        heard.clear();
    }
    // Press and release fall on the same point with no move between, which is what tells a click
    // from a drag. The point counts from the palette's own corner, not the frame's.
    void Click(Palette* palette, owl::TPoint point) {
        owl::TWindowTester hand(*palette);
        hand.ButtonDown(MK_LBUTTON, point);
        hand.ButtonUp(MK_LBUTTON, point);
    }
    // Opens the menu on each call, so the check marks are those of the moment. The ids come in
    // menu order, which callers must heed when they compare several.
    std::vector<UINT> Checked() {
        std::vector<UINT> ids;
        owl::TWindowTester tester(*frame);
        for (const auto& item : tester.OpenMenu(kPaletteMenu))
            if (item.checked) ids.push_back(item.id);
        return ids;
    }
    IConfig& Config() { return *frame->GetContext().GetConfig(); }

    FamilyPalette* notes = nullptr;
    FamilyPalette* rests = nullptr;
    INotifier::Connection connection;
    std::vector<std::string> heard;
};

TEST_F(FramePalettes, AClickMakesThePaletteCurrentOnceAndReleasesTheOthersButtons) {
    Show(notes, {10, 10});
    Show(rests, {200, 10});
    // Read after both palettes are shown, so that resets made while showing do not count as the
    // click's effect.
    const int restResets = rests->resets;
    Click(notes, {20, 5});
    Click(notes, {30, 40});
    // Two clicks, one message: the second finds the palette current already and says nothing.
    EXPECT_EQ(heard, std::vector<std::string>{"Notes"});
    EXPECT_EQ(frame->GetCurrentPalette(), notes);
    EXPECT_GT(rests->resets, restResets);
    EXPECT_FALSE(notes->IsDragging());
}

TEST_F(FramePalettes, ADragMovesThePaletteByTheCursorsWayAndADragBackCountsAsAClick) {
    Show(notes, {10, 10});
    LogCapture log;
    owl::TWindowTester hand(*notes);
    hand.ButtonDown(MK_LBUTTON, {20, 5});
    hand.MoveMouse({50, 45}, MK_LBUTTON);
    // The palette moved with the cursor, which rests on the same point of it.
    hand.ButtonUp(MK_LBUTTON, {20, 5});
    // The cursor went from (20, 5) to (50, 45), so by 30 and 40; the palette goes from (10, 10) to
    // (40, 50).
    EXPECT_EQ(notes->GetWindowRect().TopLeft(), owl::TPoint(40, 50));
    std::vector<std::string> traced;
    // Other log lines are left out, so only the mouse handlers' traces are compared. The move is
    // traced with the point as sent, before the palette follows it.
    for (const auto& line : log.Lines())
        if (line.starts_with("Ev")) traced.push_back(line);
    EXPECT_EQ(traced,
              (std::vector<std::string>{"EvLButtonDown X 20 Y 5", "EvMouseMove X 50 Y 45", "EvLButtonUp X 20 Y 5"}));
    // The release hit the same point of the palette as the press, yet this is no click: what
    // counts is that the palette itself stands elsewhere.
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(frame->GetCurrentPalette(), nullptr);

    owl::TWindowTester again(*notes);
    again.ButtonDown(MK_LBUTTON, {20, 5});
    // From (40, 50) by 40 and 20 to (80, 70). The next move is 40 and 20 the other way, measured
    // again from the pressed point (20, 5).
    again.MoveMouse({60, 25}, MK_LBUTTON);
    // Back by the same way: the palette stands at (80, 70) now.
    again.MoveMouse({-20, -15}, MK_LBUTTON);
    again.ButtonUp(MK_LBUTTON, {20, 5});
    EXPECT_EQ(notes->GetWindowRect().TopLeft(), owl::TPoint(40, 50));
    // The palette ends where it started, so the release counts as a click in spite of the moves
    // between.
    EXPECT_EQ(heard, std::vector<std::string>{"Notes"});
}

TEST_F(FramePalettes, ADoubleClickHidesThePaletteAndGivesBackTheOneCurrentBefore) {
    Show(notes, {10, 10});
    Show(rests, {200, 10});
    Click(notes, {20, 5});
    heard.clear();
    EXPECT_EQ(Checked(), (std::vector<UINT>{cmd::kNotePalette, cmd::kRestPalette}));

    owl::TWindowTester(*rests).DoubleClick(MK_LBUTTON, {20, 5});
    owl::TDialogTester::Pump();
    EXPECT_FALSE(rests->IsWindowVisible());
    // The default given is the opposite of what is expected, so a key that was never written fails
    // the check too.
    EXPECT_FALSE(Config().GetBool("Layout.RestPalette.Visible", true));
    // The double click's first press makes Rests current, closing it leaves none, and then Notes,
    // current before, is set again.
    EXPECT_EQ(heard, (std::vector<std::string>{"Rests", "", "Notes"}));
    EXPECT_EQ(Checked(), std::vector<UINT>{cmd::kNotePalette});

    // Closing the current palette: it remembered itself, so it is current again though hidden.
    heard.clear();
    owl::TWindowTester(*notes).DoubleClick(MK_LBUTTON, {20, 5});
    // Notes was current already, so no message comes first for the click, unlike with Rests above.
    EXPECT_EQ(heard, (std::vector<std::string>{"", "Notes"}));
    EXPECT_TRUE(Checked().empty());
}

TEST_F(FramePalettes, TogglesAndPlacesComeBackAfterARestart) {
    EXPECT_FALSE(notes->IsWindowVisible());
    EXPECT_TRUE(Checked().empty());
    Show(notes, {120, 30});
    Show(rests, {300, 60});
    // Shown and then hidden again, so the restart has to bring back one palette of each state.
    Command(cmd::kRestPalette);
    EXPECT_EQ(Checked(), std::vector<UINT>{cmd::kNotePalette});

    Restart();
    EXPECT_TRUE(notes->IsWindowVisible());
    // Place and size in one: (120, 30) is the stored place, 74 by 280 the size the constructor
    // worked out from the grid.
    EXPECT_EQ(notes->GetWindowRect(), owl::TRect(120, 30, 120 + 74, 30 + 280));
    EXPECT_FALSE(rests->IsWindowVisible());
    EXPECT_EQ(Checked(), std::vector<UINT>{cmd::kNotePalette});
    // Every palette's command is available.
    owl::TWindowTester tester(*frame);
    // Items with id 0, such as separators, carry no command and are passed over.
    for (const auto& item : tester.OpenMenu(kPaletteMenu)) EXPECT_TRUE(item.id == 0 || item.enabled) << item.id;
}

TEST_F(FramePalettes, TheCaptionStripShowsTheTitleInWhiteAboveTheGreyBody) {
    Show(notes, {40, 30});
    // Lets the waiting paint messages through before pixels are read.
    owl::TDialogTester::Pump();
    const owl::TWindowTester shown(*notes);
    const int width = notes->GetClientRect().Width();
    // The strip's right end, clear of the title, and the body under it.
    EXPECT_EQ(shown.ShownPixel(width - 2, 2), owl::TColor(Palette::kCaptionColour));
    EXPECT_EQ(shown.ShownPixel(width - 2, Palette::kCaptionHeight + 2), owl::TColor(Palette::kBackground));
    // Counts near-white pixels in the part of the strip where the title stands. A count with a
    // threshold holds for any font smoothing, where a fixed pixel would not.
    int light = 0;
    for (int x = 4; x < 40; ++x) {
        for (int y = 0; y < Palette::kCaptionHeight; ++y) {
            const owl::TColor pixel = shown.ShownPixel(x, y);
            light += pixel.Red() > 200 && pixel.Green() > 200 && pixel.Blue() > 200;
        }
    }
    EXPECT_GT(light, 20) << "no title in the strip";
    // The path is relative to the working directory; a directory already there is no error.
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(owl::TWindowTester(*frame).SaveShownImage("pictures/palette-over-page.png"));
}

// The program's own ornament, dynamics, region, symbol and chord palettes: each menu toggle
// shows its palette with a check mark and remembers it, a double click hides it through the
// same toggle, and a palette left shown comes back after a restart.
TEST_F(FramePalettes, TheGlyphRegionAndListPalettesFollowTheirToggles) {
    const struct {
        int command;
        const char* layoutName;
        const char* caption;
    } rows[] = {{cmd::kOrnamentPalette, "OrnamentPalette", "Ornaments"},
                {cmd::kDynamicPalette, "DynamicPalette", "Dyn."},
                {cmd::kRegionPalette, "RegionPalette", "Regions"},
                {cmd::kSymbolPalette, "SymbolPalette", "Symbols"},
                {cmd::kGuitarTabPalette, "GuitarTabPalette", "Guitar Chords"}};
    // The check marks come in menu order but `shown` grows in the order of the rows, so both are
    // sorted before comparing.
    const auto sorted = [](std::vector<UINT> ids) {
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    std::vector<UINT> shown;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        Palette* palette = frame->GetWorkWindow()->FindPalette(row.layoutName);
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetText(), row.caption);
        EXPECT_FALSE(palette->IsWindowVisible());
        Command(row.command);
        EXPECT_TRUE(palette->IsWindowVisible());
        EXPECT_TRUE(Config().GetBool(std::string("Layout.") + row.layoutName + ".Visible", false));
        // The palettes stay open through this loop, so each round expects one check mark more than
        // the last.
        shown.push_back(static_cast<UINT>(row.command));
        EXPECT_EQ(sorted(Checked()), sorted(shown));
    }
    for (const auto& row : rows) {
        SCOPED_TRACE(row.caption);
        Palette* palette = frame->GetWorkWindow()->FindPalette(row.layoutName);
        // Without SWP_NOZORDER this also raises the palette above the others, which are all still
        // open in the first round.
        palette->SetWindowPos(HWND_TOP, 300, 20, 0, 0, SWP_NOSIZE);
        owl::TWindowTester(*palette).DoubleClick(MK_LBUTTON, {20, 5});
        owl::TDialogTester::Pump();
        EXPECT_FALSE(palette->IsWindowVisible());
        EXPECT_FALSE(Config().GetBool(std::string("Layout.") + row.layoutName + ".Visible", true));
    }
    EXPECT_TRUE(Checked().empty());

    // All were closed above, so this one toggle leaves exactly one palette to come back. It is
    // looked up again after the restart because the old pointer is gone.
    Command(cmd::kRegionPalette);
    Restart();
    EXPECT_TRUE(frame->GetWorkWindow()->FindPalette("RegionPalette")->IsWindowVisible());
    EXPECT_EQ(Checked(), std::vector<UINT>{cmd::kRegionPalette});
}

TEST_F(FramePalettes, AnotherToolThanTheNoteToolLeavesNoPaletteCurrent) {
    Show(notes, {10, 10});
    Click(notes, {20, 5});
    // Tool 2 keeps the current palette and sends no message; tool 1 drops it and sends the empty
    // string, which is why only two messages are heard.
    frame->GetContext().SetMusicTool(2);
    EXPECT_EQ(frame->GetCurrentPalette(), notes);
    frame->GetContext().SetMusicTool(1);
    EXPECT_EQ(frame->GetCurrentPalette(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"Notes", ""}));
}

// Each row: a Palette menu command, the palette it shows and hides, and its key.
TEST_F(FramePalettes, TheSignPalettesTogglesShowAndHideTheirPalettesWithCheckMarksAndKeys) {
    const struct {
        int command;
        const char* layoutName;
        const char* caption;
    } rows[] = {{cmd::kKeySignaturePalette, "KeySignaturePalette", "Key Sigs"},
                {cmd::kClefPalette, "ClefPalette", "Clefs"},
                {cmd::kMidiEventPalette, "MidiEventPalette", "Midi"},
                {cmd::kTimeSignaturePalette, "TimeSignaturePalette", "Time Signatures"},
                {cmd::kPlayerPalette, "PlayerPalette", "Play Marks"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layoutName);
        Palette* palette = frame->GetWorkWindow()->FindPalette(row.layoutName);
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetText(), row.caption);
        const std::string key = std::string("Layout.") + row.layoutName + ".Visible";
        EXPECT_FALSE(palette->IsWindowVisible());
        Command(row.command);
        EXPECT_TRUE(palette->IsWindowVisible());
        EXPECT_TRUE(Config().GetBool(key, false));
        // Each round closes its palette again, so exactly one mark is expected here and none at
        // the end.
        EXPECT_EQ(Checked(), std::vector<UINT>{static_cast<UINT>(row.command)});
        // Closing the palette with a double click goes through the same toggle.
        owl::TWindowTester(*palette).DoubleClick(MK_LBUTTON, {20, 5});
        owl::TDialogTester::Pump();
        EXPECT_FALSE(palette->IsWindowVisible());
        EXPECT_FALSE(Config().GetBool(key, true));
        EXPECT_TRUE(Checked().empty());
    }
}

}  // namespace
}  // namespace zt::test
