// The main window's bars: where they stand with each shown or hidden, their toggles and
// check marks across a restart, the Tools menu's choice of tool as the menus and the tool bar
// show it, the mode toggles, and the status line's readouts and text field.
#include <gtest/gtest.h>

#include <fstream>

#include "app/statuswindow.h"
#include "app/ztwbase.h"
#include "core/appsettings.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/cursorlocation.h"
#include "core/iconfig.h"
#include "core/imusictool.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/musictooltype.h"
#include "display/pagewindow.h"
#include "display/qrbbitbutton.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "display/rulerwindow.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/listbox.h"
#include "platform/kit/windowtester.h"
#include "play/playwindow.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/main_frame.h"
#include "support/null_music_tool.h"
#include "support/smf_bytes.h"
#include "tools/definitionlistpalette.h"
#include "tools/iconwindow.h"
#include "tools/notepalette.h"
#include "tools/workwindow.h"

namespace fs = std::filesystem;

namespace {

// A tool that only says what it is and counts the status line's keys.
class CountingTool : public zt::test::NullMusicTool {
public:
    explicit CountingTool(int type) : m_type(type) {}
    int GetType() const override { return m_type; }
    void OnEnterKey() override { ++enter; }
    void OnEscapeKey() override { ++escape; }
    std::shared_ptr<MusicObjectImpl> GetUserCursorObject() const override { return cursorObject; }
    zt::INotePlayer* GetNotePlayer() const override { return player.get(); }
    void SetNotePlayer(std::unique_ptr<zt::INotePlayer> held) override { player = std::move(held); }
    void ReleaseNotePlayer() override { player.reset(); }
    int enter = 0;
    int escape = 0;
    std::shared_ptr<MusicObjectImpl> cursorObject;
    std::unique_ptr<zt::INotePlayer> player;

private:
    int m_type;
};

constexpr int kViewMenu = 2;
constexpr int kToolsMenu = 5;

class Bars : public zt::test::MainFrameTest {
protected:
    Bars() : MainFrameTest(IDNO) {}

    void PrepareFrame(CZTBaseWnd& started) override {
        started.GetContext().SetMusicToolFactory([this](zt::IContext*, zt::INotifier*, int type) {
            if (MusicToolTypeToName(type) == "Invalid") return std::shared_ptr<CountingTool>();
            auto tool = std::make_shared<CountingTool>(type);
            lastTool = tool;
            return tool;
        });
    }
    void Open(const std::string& settings = "") { OpenFrame(settings, owl::TRect(0, 0, 1000, 700)); }
    // Started as at a first start: shown at the size the frame chose, never resized.
    void OpenAtFirstSize(const std::string& settings = "") { OpenFrame(settings); }
    // Closes as the user does, so that the settings are written, and starts again.
    void Restart() {
        ASSERT_TRUE(frame->CanClose());
        frame.reset();
        Open();
    }
    zt::IConfig& Config() { return *Context().GetConfig(); }
    // The check marks of a menu as the user sees it open.
    std::vector<UINT> Checked(int menu) {
        std::vector<UINT> ids;
        owl::TWindowTester tester(*frame);
        for (const auto& item : tester.OpenMenu(menu))
            if (item.checked) ids.push_back(item.id);
        return ids;
    }
    bool Lit(int buttonId) { return frame->GetIconWindow()->GetButton(buttonId)->state == zt::QRBBitButton::kPressed; }

    std::shared_ptr<CountingTool> lastTool;
};

struct LayoutCase {
    bool toolBar, player, ruler;
    int toolBarTop, playerTop, rulerTop, workTop;  // -1: hidden
};

class BarLayout : public Bars, public testing::WithParamInterface<LayoutCase> {};

TEST_P(BarLayout, BarsStackFromTheTopOverlappingByAPixelAndTheStatusLineTakesTheBottom) {
    const LayoutCase& c = GetParam();
    const auto flag = [](bool shown) { return shown ? "true" : "false"; };
    OpenAtFirstSize(std::string("Layout\n{\n    ToolBar\n    {\n        Visible ") + flag(c.toolBar) +
                    "\n    }\n    Player\n    {\n        Visible " + flag(c.player) +
                    "\n    }\n    Ruler\n    {\n        Visible " + flag(c.ruler) + "\n    }\n}\n");
    // As the window first shows, and again after the user resizes it.
    for (const char* when : {"first shown", "resized"}) {
        SCOPED_TRACE(when);
        const owl::TRect client = frame->GetClientRect();
        const int w = client.Width();
        const int h = client.Height();
        const std::pair<owl::TWindow*, int> bars[] = {{frame->GetIconWindow(), c.toolBarTop},
                                                      {frame->GetPlayWindow(), c.playerTop},
                                                      {frame->GetRulerWindow(), c.rulerTop}};
        for (const auto& [bar, top] : bars) {
            EXPECT_EQ(bar->IsWindowVisible(), top >= 0) << bar->GetText();
            if (top >= 0) {
                EXPECT_EQ(bar->GetWindowRect(), owl::TRect(-1, top, w + 1, top + 28)) << bar->GetText();
            }
        }
        EXPECT_EQ(frame->GetWorkWindow()->GetWindowRect(), owl::TRect(0, c.workTop, w, h - 24));
        EXPECT_EQ(frame->GetPageWindow()->GetWindowRect(), owl::TRect(0, 0, w, h - 24 - c.workTop));
        EXPECT_EQ(frame->GetStatusWindow()->GetWindowRect(), owl::TRect(-1, h - 24, w + 1, h));
        frame->MoveWindow(owl::TRect(0, 0, 1000, 700));
        owl::TDialogTester::Pump();
    }
}

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, BarLayout,
                         testing::Values(LayoutCase{true, true, true, 0, 27, 54, 81},
                                         LayoutCase{false, true, true, -1, 0, 27, 54},
                                         LayoutCase{true, false, true, 0, -1, 27, 54},
                                         LayoutCase{true, true, false, 0, 27, -1, 54},
                                         LayoutCase{false, false, false, -1, -1, -1, 0}));

TEST_F(Bars, ToggledBarsStayAsTheyWereAfterARestartWithTheirCheckMarks) {
    Open();
    EXPECT_EQ(Checked(kViewMenu),
              (std::vector<UINT>{zt::cmd::kTogglePlayer, zt::cmd::kToggleRuler, zt::cmd::kToggleToolBar}));
    Command(zt::cmd::kToggleToolBar);
    Command(zt::cmd::kToggleRuler);
    EXPECT_FALSE(Config().GetBool("Layout.ToolBar.Visible", true));
    EXPECT_FALSE(Config().GetBool("Layout.Ruler.Visible", true));
    // The player bar moved up to the top, the page under it.
    EXPECT_EQ(frame->GetPlayWindow()->GetWindowRect().top, 0);
    EXPECT_EQ(frame->GetWorkWindow()->GetWindowRect().top, 27);
    EXPECT_EQ(Checked(kViewMenu), std::vector<UINT>{zt::cmd::kTogglePlayer});

    Restart();
    EXPECT_FALSE(frame->GetIconWindow()->IsWindowVisible());
    EXPECT_FALSE(frame->GetRulerWindow()->IsWindowVisible());
    EXPECT_TRUE(frame->GetPlayWindow()->IsWindowVisible());
    EXPECT_EQ(frame->GetWorkWindow()->GetWindowRect().top, 27);
    EXPECT_EQ(Checked(kViewMenu), std::vector<UINT>{zt::cmd::kTogglePlayer});

    Command(zt::cmd::kToggleToolBar);
    EXPECT_TRUE(Config().GetBool("Layout.ToolBar.Visible", false));
    EXPECT_EQ(frame->GetIconWindow()->GetWindowRect().top, 0);
    EXPECT_EQ(frame->GetPlayWindow()->GetWindowRect().top, 27);
}

TEST_F(Bars, HidingThePlayerBarMarksTheSongChangedOnlyWhileItPlays) {
    Open();
    Command(zt::cmd::kTogglePlayer);
    EXPECT_FALSE(frame->GetPlayWindow()->IsSongChangedWhilePlaying());
    EXPECT_FALSE(Config().GetBool("Layout.Player.Visible", true));
}

TEST_F(Bars, AToolCommandMakesTheToolCurrentAndTheMenusAndTheToolBarShowIt) {
    Open();
    // The page starts with the pointer, and the tool bar shows it at once.
    ASSERT_TRUE(Context().GetMusicTool());
    EXPECT_EQ(Context().GetMusicTool()->GetType(), 1);
    EXPECT_TRUE(Lit(2001));
    Command(zt::cmd::kNoteTool);
    ASSERT_TRUE(Context().GetMusicTool());
    EXPECT_EQ(Context().GetMusicTool()->GetType(), 2);
    EXPECT_EQ(Checked(kToolsMenu), std::vector<UINT>{zt::cmd::kNoteTool});
    EXPECT_TRUE(Lit(2002));

    const struct {
        int command, type, button;
    } tools[] = {{zt::cmd::kPointerTool, 1, 2001}, {zt::cmd::kTieTool, 4, 2014},  {zt::cmd::kSlurTool, 5, 2018},
                 {zt::cmd::kTupletTool, 6, 2012},  {zt::cmd::kBeamTool, 7, 2015}, {zt::cmd::kLyricTool, 9, 2019},
                 {zt::cmd::kTextTool, 10, 2013}};
    for (const auto& tool : tools) {
        Command(tool.command);
        EXPECT_EQ(Context().GetMusicTool()->GetType(), tool.type);
        EXPECT_EQ(Checked(kToolsMenu), std::vector<UINT>{static_cast<UINT>(tool.command)});
        for (const auto& entry : frame->GetIconWindow()->GetButtons())
            EXPECT_EQ(entry.button->state == zt::QRBBitButton::kPressed, entry.id == tool.button) << entry.id;
    }

    // The zoom tool is checked in the View menu, and no Tools item is.
    Command(zt::cmd::kZoomIn);
    EXPECT_TRUE(Checked(kToolsMenu).empty());
    const auto view = Checked(kViewMenu);
    EXPECT_NE(std::find(view.begin(), view.end(), zt::cmd::kZoomIn), view.end());
    EXPECT_TRUE(Lit(2006));

    // A tool bar click chooses the tool through the context; the menus follow.
    frame->GetIconWindow()->EvCommand(2001, BN_CLICKED);
    EXPECT_EQ(Context().GetMusicTool()->GetType(), 1);
    EXPECT_TRUE(Lit(2001));
    EXPECT_FALSE(Lit(2006));
    EXPECT_EQ(Checked(kToolsMenu), std::vector<UINT>{zt::cmd::kPointerTool});
}

TEST_F(Bars, AToolBarCommandButtonPostsItsCommandToTheMainWindow) {
    Open();
    const double zoom = Context().GetZoom();
    frame->GetIconWindow()->EvCommand(2007, BN_CLICKED);  // Zoom Out
    EXPECT_EQ(Context().GetZoom(), zoom);                 // not yet: it was posted
    owl::TDialogTester::Pump();
    EXPECT_NE(Context().GetZoom(), zoom);
}

TEST_F(Bars, KeysReachTheMainWindowAfterAClickOnABarOrAPalette) {
    Open();
    for (const int palette : {zt::cmd::kNotePalette, zt::cmd::kSymbolPalette})
        if (!frame->GetWorkWindow()
                 ->FindPalette(palette == zt::cmd::kNotePalette ? "NotePalette" : "SymbolPalette")
                 ->IsWindowVisible())
            Command(palette);
    auto* notes = dynamic_cast<NotePalette*>(frame->GetWorkWindow()->FindPalette("NotePalette"));
    auto* symbols = dynamic_cast<DefinitionListPalette*>(frame->GetWorkWindow()->FindPalette("SymbolPalette"));
    ASSERT_TRUE(notes && symbols);
    ASSERT_GT(symbols->GetList().GetCount(), 0);
    const std::pair<const char*, owl::TWindow*> clicked[] = {
        {"tool bar", frame->GetIconWindow()->GetButton(2002)},
        {"player bar", frame->GetPlayWindow()->GetButton(PlayWindow::kRewindButtonId)},
        {"note palette", notes->GetButton(NotePalette::kDotId)},
        {"symbol list", &symbols->GetList()}};
    for (const auto& [where, window] : clicked) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(window != nullptr);
        owl::TWindowTester hand(*window);
        hand.ButtonDown(MK_LBUTTON, {4, 4});
        hand.ButtonUp(MK_LBUTTON, {4, 4});
        owl::TDialogTester::Pump();
        const int snap = Context().GetSnap();
        owl::TWindowTester(*frame).PressKey('L');
        owl::TDialogTester::Pump();
        EXPECT_NE(Context().GetSnap(), snap);
    }
}

TEST_F(Bars, TheCurrentPaletteIsAnnouncedOnceByItsCaption) {
    Open();
    std::vector<std::string> heard;
    auto connection = Context().GetNotifier()->Subscribe(
        "ZTBaseWnd.CurrentPalette", false, [&heard](const std::string& value) { heard.push_back(value); });
    owl::TWindow palette(frame->GetWorkWindow(), "Notes");
    frame->SetCurrentPalette(&palette);
    frame->SetCurrentPalette(&palette);
    frame->SetCurrentPalette(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"Notes", ""}));
    connection.disconnect();
}

TEST_F(Bars, ModeCommandsFlipTheContextAndTheStatusLineButtonsFollow) {
    Open();
    StatusWindow* status = frame->GetStatusWindow();
    const auto lit = [status](int id) { return status->GetButton(id)->state == zt::QRBBitButton::kPressed; };
    const int snap = Context().GetSnap();
    EXPECT_EQ(lit(3085), snap == 1);
    // The status line's button posts the same command as the L key.
    status->EvCommand(3085, BN_CLICKED);
    owl::TDialogTester::Pump();
    EXPECT_EQ(Context().GetSnap() == 1, snap != 1);
    EXPECT_EQ(lit(3085), snap != 1);

    const bool handles = Context().GetShowHandles();
    Command(zt::cmd::kToggleShowHandles);
    EXPECT_EQ(Context().GetShowHandles(), !handles);
    EXPECT_EQ(lit(3089), !handles);
    const bool match = Context().GetDivisionsMatchNote();
    Command(zt::cmd::kToggleDivisionsMatchNote);
    EXPECT_EQ(Context().GetDivisionsMatchNote(), !match);
    EXPECT_EQ(lit(3090), !match);

    const bool triplets = Context().GetUseTriplets();
    Command(zt::cmd::kToggleTriplets);
    EXPECT_EQ(Context().GetUseTriplets(), !triplets);
    Command(zt::cmd::kToggleTriplets);
    EXPECT_EQ(Context().GetUseTriplets(), triplets);
}

TEST_F(Bars, PlayNoteWhenDraggingTurnsOnOnlyWhileTheToolHoldsAnObjectAndANoteGetsAPlayer) {
    Open();
    ASSERT_FALSE(Context().GetPlayNoteWhenDragging());
    Context().SetMusicTool(0);
    Command(zt::cmd::kTogglePlayNoteWhenDragging);
    EXPECT_FALSE(Context().GetPlayNoteWhenDragging());
    // The pointer with nothing at the cursor: still off.
    Command(zt::cmd::kPointerTool);
    Command(zt::cmd::kTogglePlayNoteWhenDragging);
    EXPECT_FALSE(Context().GetPlayNoteWhenDragging());

    OpenExample();
    Command(zt::cmd::kNoteTool);
    lastTool->cursorObject = FirstNote();
    ASSERT_TRUE(lastTool->cursorObject);
    Command(zt::cmd::kTogglePlayNoteWhenDragging);
    EXPECT_TRUE(Context().GetPlayNoteWhenDragging());
    EXPECT_TRUE(lastTool->player);
    EXPECT_TRUE(frame->GetStatusWindow()->GetButton(3084)->state == zt::QRBBitButton::kPressed);
    // Off again lets the player go.
    Command(zt::cmd::kTogglePlayNoteWhenDragging);
    EXPECT_FALSE(Context().GetPlayNoteWhenDragging());
    EXPECT_FALSE(lastTool->player);
}

TEST_F(Bars, TheRulerTicksEveryMarkOfTheCurrentLineAndLabelsTheBars) {
    Open();
    OpenExample();
    RulerWindow* ruler = frame->GetRulerWindow();
    const auto line = Context().GetPageLayout()->GetCurrentRuler();
    ASSERT_TRUE(line);
    owl::TClientDC pageDc(*frame->GetPageWindow());
    frame->GetPageWindow()->SetWorld(pageDc);
    const auto deviceX = [&pageDc](int x) {
        owl::TPoint point(x, 0);
        pageDc.LPtoDP(&point);
        return point.x;
    };
    owl::TWindowTester tester(*ruler);
    int bars = 0;
    int lastDivisionX = -1;
    const auto& marks = line->GetMarks();
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const RulerMark& mark = marks[i];
        // The starts of notes between divisions are no place a click snaps to: not shown.
        if (mark.kind == MarkType::Start) continue;
        // A mark drawn over by the next at its x (a spaced bar's closing Pad under its bar line).
        if (i + 1 < marks.size() && marks[i + 1].x == mark.x && marks[i + 1].kind != MarkType::Start) continue;
        const int x = deviceX(mark.x);
        if (x < 0 || x >= ruler->GetClientRect().right) continue;
        const COLORREF ink = mark.kind == MarkType::Bar       ? Context().GetRulerBarColor()
                             : mark.kind == MarkType::Triplet ? Context().GetRulerTripletColor()
                                                              : Context().GetRulerDivisionColor();
        EXPECT_EQ(tester.ShownPixel(x, 20), owl::TColor(ink)) << "mark at " << mark.tick;
        if (mark.kind == MarkType::Division) lastDivisionX = x;
        if (mark.kind != MarkType::Bar) continue;
        ++bars;
        bool red = false;
        for (int dx = -8; dx <= 8 && !red; ++dx)
            for (int y = 2; y < 14 && !red; ++y) {
                const owl::TColor ink = tester.ShownPixel(x + dx, y);
                red = ink.Red() > 150 && ink.Green() < 100 && ink.Blue() < 100;
            }
        EXPECT_TRUE(red) << "no bar number over the bar at " << mark.tick;
    }
    EXPECT_GT(bars, 0);
    ASSERT_GE(lastDivisionX, 0);

    // The marker line stands until the next paint, which takes it away.
    ruler->SetMarker(line->GetMarks().front().x);
    EXPECT_TRUE(ruler->IsMarkerShown());
    ruler->Invalidate(true);
    ruler->UpdateWindow();
    EXPECT_FALSE(ruler->IsMarkerShown());

    // Without lines the ruler is only its background.
    Context().GetPageLayout()->Clear();
    ruler->Invalidate(true);
    EXPECT_EQ(tester.ShownPixel(lastDivisionX, 20), owl::TColor(RulerWindow::kBackground));
}

// Opening a song lays its page out twice: once to find the page last shown, once to paint it.
// The ruler must show the page's first line, not the last line the first layout made, nor
// the line the user was on in the song before.
TEST_F(Bars, AfterASongIsOpenedTheRulerShowsTheFirstLineOfThePage) {
    Open();
    zt::test::SmfTrackBytes track;
    for (int bar = 0; bar < 60; ++bar) track.NoteOn(0, 0, 60 + bar % 12, 100).NoteOff(4 * 96, 0, 60 + bar % 12);
    const auto bytes = zt::test::SmfFileBytes(1, 96, {track.End()});
    const fs::path midi = home / "long.mid";
    std::ofstream(midi, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    const fs::path songs[] = {midi, ExamplePath(), midi};
    for (const auto& path : songs) {
        SCOPED_TRACE(path.filename().string());
        ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
        frame->GetPageWindow()->UpdateWindow();
        owl::TDialogTester::Pump();
        RulerList& lines = *Context().GetPageLayout();
        ASSERT_GE(lines.GetCount(), 3);
        ASSERT_TRUE(lines.GetCurrentRuler());
        EXPECT_EQ(lines.GetCurrentRuler()->GetStartTick(), 0);
        // The user moves to a later line before opening the next song.
        const auto third = lines.GetLines()[2];
        lines.SetCurrentRuler((third->GetTop() + third->GetBottom()) / 2);
        ASSERT_EQ(lines.GetCurrentRuler(), third);
    }
}

// The status line.

class StatusLine : public Bars {
protected:
    void SetUp() override {
        Open();
        status = frame->GetStatusWindow();
        const auto& staves = Context().GetSong()->GetStaveList()->GetStaves();
        if (!staves.empty()) stave = staves.front();
    }
    void Report(int tick, int step, bool drum = false) {
        zt::CursorLocation location;
        location.page = 1;
        location.object = stave;
        location.tick = tick;
        location.pitch = static_cast<std::int16_t>(step);
        location.flag = drum;
        Context().GetNotifier()->FireCursor(0, location);
    }
    StatusWindow* status = nullptr;
    std::shared_ptr<Stave> stave;
};

TEST_F(StatusLine, ReadoutsShowPagePositionPitchAndStaveUnderTheCursor) {
    ASSERT_TRUE(stave);
    const int crotchet = Context().GetSong()->GetCrotchetDuration();
    Report(crotchet * 5 + 3, 35);
    EXPECT_EQ(status->GetPageText(), "1");
    EXPECT_EQ(status->GetPositionText(), "2:2:3");  // 4/4: bar 2, beat 2
    EXPECT_EQ(status->GetPitchText(), "60");        // step 35 in C is middle C
    EXPECT_EQ(status->GetStaveText(), stave->GetName());

    // As octave and letter when MIDI numbers are off.
    Context().GetAppSettings()->displayPitchAsMidi = false;
    Report(0, 30);
    EXPECT_EQ(status->GetPitchText(), "4:E");
    Report(0, 3);
    EXPECT_EQ(status->GetPitchText(), "0:F");

    // A drum stave names the drum, or shows the number where there is none.
    Context().GetSupportLists().drumNames.assign(128, "");
    Context().GetSupportLists().drumNames[36] = "Bass Drum 1";
    Report(0, 21, true);  // pitch 36
    EXPECT_EQ(status->GetPitchText(), "Bass Drum 1");
    Report(0, 0, true);  // pitch 0
    EXPECT_EQ(status->GetPitchText(), "0");

    // Far above or below the staves no note can sound: no pitch is shown, in either form.
    for (const bool midi : {true, false}) {
        Context().GetAppSettings()->displayPitchAsMidi = midi;
        for (const int step : {-40, -3, 80, 120}) {
            Report(0, step);
            EXPECT_EQ(status->GetPitchText(), "") << "step " << step;
        }
        Report(0, 74);  // G9, the highest
        EXPECT_NE(status->GetPitchText(), "");
    }
}

// Under an octave line the readout gives the pitch a note there sounds, as playback plays it:
// an octave above the step under the 8va, below it under the 8vb, as written past them.
TEST_F(StatusLine, UnderAnOctaveLineThePitchIsTheOneANoteThereSounds) {
    ASSERT_TRUE(stave);
    const auto song = Context().GetSong();
    const auto& tracks = song->GetTrackList()->GetTracks();
    ASSERT_FALSE(tracks.empty());
    const auto track = tracks.front();
    CreateHighOctaveRegion(song->GetServices(), track, stave, 0, 960, 45)->AddToSongList(0);
    CreateLowOctaveRegion(song->GetServices(), track, stave, 960, 1920, 28)->AddToSongList(0);
    const struct {
        int tick;
        const char* midi;
        const char* letter;
    } cases[] = {{240, "72", "6:C"}, {1200, "48", "4:C"}, {1920, "60", "5:C"}};
    for (const auto& at : cases) {
        for (const bool midi : {true, false}) {
            Context().GetAppSettings()->displayPitchAsMidi = midi;
            Report(at.tick, 35);
            EXPECT_EQ(status->GetPitchText(), midi ? at.midi : at.letter) << "tick " << at.tick;
        }
    }
}

// The longest drum names of the program's list are written whole in the pitch field, with the
// stave's field still beside it: the field was 100 pixels wide, and "Acoustic Bass Drum" lost
// its last word. Each name's ink on the line is as wide as the name written on its own.
TEST_F(StatusLine, TheLongestDrumNamesAreWrittenWhole) {
    ASSERT_TRUE(stave);
    const auto drums = Context().GetDrumNames();
    ASSERT_GE(drums.size(), 128u) << "the program's drum list";
    LOGFONTA readout{};
    readout.lfHeight = 15;
    std::snprintf(readout.lfFaceName, sizeof readout.lfFaceName, "%s", "Arial");
    const owl::TFont font(readout);
    constexpr int kValueLeft = 154 + 100 + 10 + 44;  // the pitch field's value, after "Pitch:"
    constexpr COLORREF kFrameEdge = 0x00AA9682;
    for (const auto& [pitch, step] : {std::pair{35, 20}, {41, 24}, {77, 45}, {81, 47}}) {
        const std::string name = drums[static_cast<std::size_t>(pitch)];
        Report(0, step, true);
        ASSERT_EQ(status->GetPitchText(), name);
        status->Invalidate(true);
        owl::TDialogTester::Pump();
        const owl::TRect client = status->GetClientRect();
        zt::test::Canvas line(client.Width(), client.Height());
        owl::TClientDC dc(*status);
        line.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        // The field ends at its frame's right edge.
        const auto pixels = line.Bitmap().GetPixels();
        int edge = kValueLeft;
        while (edge < client.Width() && pixels[static_cast<std::size_t>(10 * client.Width() + edge)] !=
                                            owl::TColor(kFrameEdge))
            ++edge;
        zt::test::Canvas field(edge - kValueLeft, 16, owl::TColor(0x00F0EBE6));
        field.Dc().BitBlt(0, 0, edge - kValueLeft, 16, line.Dc(), kValueLeft, 3);
        zt::test::Canvas alone(400, 20);
        {
            const owl::TSelectGuard<HFONT> keep(alone.Dc(), static_cast<HFONT>(font));
            alone.Dc().TextOut(owl::TPoint(2, 1), name);
        }
        const auto shown = field.InkBox();
        const auto whole = alone.InkBox();
        ASSERT_TRUE(shown && whole) << name;
        EXPECT_NEAR(shown->Width(), whole->Width(), 1) << name;
    }
    EXPECT_TRUE(status->ShowsPitch() && status->ShowsStave()) << "at " << status->GetClientRect().Width() << " pixels";
}

// A readout that becomes empty is cleared on the screen too: after a new song the stave of the
// song that went stayed written in the line.
TEST_F(StatusLine, AnEmptiedReadoutLeavesNoTextBehind) {
    ASSERT_TRUE(stave);
    const auto shown = [this] {
        owl::TDialogTester::Pump();
        const owl::TRect client = status->GetClientRect();
        zt::test::Canvas copy(client.Width(), client.Height());
        owl::TClientDC dc(*status);
        copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        return copy.Bitmap().GetPixels();
    };
    const auto named = stave;
    stave = nullptr;
    Report(0, 35);
    const auto without = shown();
    stave = named;
    Report(0, 35);
    ASSERT_TRUE(shown() != without) << "the stave's name is written";
    stave = nullptr;
    Report(0, 35);
    EXPECT_EQ(status->GetStaveText(), "");
    EXPECT_TRUE(shown() == without) << "the name is gone from the screen";
}

TEST_F(StatusLine, ANarrowLineKeepsThePageControlsAt120AndShowsNoSections) {
    status->MoveWindow(owl::TRect(0, 0, 200, 24));
    owl::TDialogTester::Pump();
    EXPECT_EQ(status->GetPageX(), 120);
    EXPECT_FALSE(status->ShowsPosition() || status->ShowsPitch() || status->ShowsStave());
    status->MoveWindow(owl::TRect(0, 0, 1000, 24));
    owl::TDialogTester::Pump();
    const int w = status->GetClientRect().Width();
    EXPECT_EQ(status->GetPageX(), w - 60 - 30);
    EXPECT_EQ(status->GetButton(3075)->GetWindowRect().left, w - 30);
    EXPECT_TRUE(status->ShowsPosition() && status->ShowsPitch() && status->ShowsStave());
}

TEST_F(StatusLine, TheTextFieldTakesTypingAndHandsTheKeysToTheTool) {
    Command(zt::cmd::kLyricTool);
    ASSERT_TRUE(lastTool);
    std::vector<std::string> typed;
    auto connection = Context().GetNotifier()->Subscribe("StatusEdit.Char", false,
                                                         [&typed](const std::string& text) { typed.push_back(text); });
    StatusWindow::Edit* edit = status->GetEdit();
    EXPECT_FALSE(edit->IsWindowVisible());

    Context().GetNotifier()->Notify("LyricTool.EditText", "begin");
    owl::TDialogTester::Pump();
    EXPECT_TRUE(edit->IsWindowVisible());
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(frame->GetAcceleratorTable(), zt::cmd::kTypingAccelerators);
    // From its place at the left to 90 pixels before the right edge, over the readouts.
    EXPECT_EQ(edit->GetWindowRect(), owl::TRect(119, -1, status->GetClientRect().right - 90, 23));

    // Letters reach the field, not the single-key commands.
    owl::TWindowTester tester(*edit);
    const bool snap = Context().GetSnap() == 1;
    tester.PressKey('L', 0, "l");
    tester.PressKey('A', 0, "a");
    EXPECT_EQ(typed, (std::vector<std::string>{"l", "la"}));
    EXPECT_EQ(Context().GetSnap() == 1, snap);
    fs::create_directories("pictures");
    EXPECT_TRUE(owl::TWindowTester(*frame).SaveShownImage("pictures/status-line-typing.png"));

    tester.PressKey(VK_RETURN);
    EXPECT_EQ(lastTool->enter, 1);
    EXPECT_EQ(edit->GetText(), "");

    Context().GetNotifier()->Notify("LyricTool.EditText", "end");
    EXPECT_FALSE(edit->IsWindowVisible());
    EXPECT_EQ(frame->GetAcceleratorTable(), zt::cmd::kMainAccelerators);
    // Closing a closed field changes nothing.
    Context().GetNotifier()->Notify("LyricTool.EditText", "end");
    EXPECT_EQ(frame->GetAcceleratorTable(), zt::cmd::kMainAccelerators);
    connection.disconnect();
}

// Ctrl+Z while a syllable is typed takes back the typing; the syllable finished before it,
// an operation of the song, stays.
TEST_F(StatusLine, UndoWhileTypingTakesBackTheTypingNotTheSong) {
    Command(zt::cmd::kLyricTool);
    std::vector<std::string> typed;
    auto connection = Context().GetNotifier()->Subscribe("StatusEdit.Char", false,
                                                         [&typed](const std::string& text) { typed.push_back(text); });
    const auto song = Context().GetSong();
    ASSERT_TRUE(song);
    song->StartNewOperation("Add Lyric");
    const int records = Context().GetUndoManager()->GetUndo().GetUndoCount();
    StatusWindow::Edit* edit = status->GetEdit();
    Context().GetNotifier()->Notify("LyricTool.EditText", "begin");
    owl::TDialogTester::Pump();

    owl::TWindowTester tester(*edit);
    tester.PressKey('L', 0, "l");
    tester.PressKey('A', 0, "a");
    tester.PressKey('Z', MK_CONTROL);
    EXPECT_EQ(edit->GetText(), "");
    EXPECT_EQ(typed, (std::vector<std::string>{"l", "la", ""}));
    tester.PressKey('Z', MK_CONTROL);
    EXPECT_EQ(typed.size(), 3u) << "with nothing typed nothing happens";
    EXPECT_EQ(Context().GetUndoManager()->GetUndo().GetUndoCount(), records);

    Context().GetNotifier()->Notify("LyricTool.EditText", "end");
    connection.disconnect();
}

}  // namespace
