// The main window's page navigation, arrow keys, redraw commands and layout scales, and the
// lyric, text and zoom tools that its Tools and View menus choose, on an example song.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/statuswindow.h"
#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/imusictool.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/musictooltype.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "display/rulermark.h"
#include "notation/lyric.h"
#include "platform/gdi/clientdc.h"
#include "platform/gdi/dc.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/scroller.h"
#include "platform/kit/windefs.h"
#include "platform/kit/windowtester.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/playrangemarkers.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/main_frame.h"
#include "tools/iconwindow.h"

namespace fs = std::filesystem;

namespace zt::test {
namespace {

class Navigation : public MainFrameTest {
protected:
    Navigation() : MainFrameTest(IDNO) {
        OpenFrame("", owl::TRect(0, 0, 1000, 700));
        OpenExample();
    }
    PageWindow& Page() { return *frame->GetPageWindow(); }
    int PageNumber() { return Context().GetPageCount(); }
    // A copy of the first note seven times the song's length on: the song then fills four pages.
    void AddLateNote() {
        const auto first = FirstNote();
        ASSERT_TRUE(first);
        const auto copy = std::dynamic_pointer_cast<MusicObjectImpl>(first->CreateUndoCopy());
        copy->Incorporate(0, first->GetStave(), first->GetTrack(), Context().GetSong()->GetSongEndTime() * 7,
                          first->GetTone());
        owl::TDialogTester::Pump();
    }
    long ScrollY() { return Page().Scroller->YPos; }
};

TEST_F(Navigation, PageKeysScrollThenTurnAndStopAtTheEndsButNextPageGoesOn) {
    AddLateNote();
    const long bottom = Page().Scroller->YRange - Page().Scroller->YPage;
    ASSERT_GT(bottom, 0) << "the page is taller than the window";
    ASSERT_EQ(PageNumber(), 1);
    struct Step {
        int command;
        const char* name;
        int page;
        long scroll;  // -1: the bottom
    };
    const Step steps[] = {
        {cmd::kPageDown, "PgDn scrolls", 1, -1},
        {cmd::kPageDown, "PgDn at the bottom turns", 2, 0},
        {cmd::kPageUp, "PgUp at the top turns back", 1, -1},
        {cmd::kGotoEnd, "Ctrl+End", 4, -1},
        {cmd::kPageDown, "PgDn on the song's last page", 4, -1},
        {cmd::kNextPage, "next page past the end", 5, -1},
        {cmd::kPreviousPage, "previous page keeps the scroll", 4, -1},
        {cmd::kGotoStart, "Ctrl+Home", 1, 0},
        {cmd::kPageUp, "PgUp at the top of page 1", 1, 0},
        {cmd::kPreviousPage, "previous page on page 1", 1, 0},
        {cmd::kNextPage, "next page keeps the scroll", 2, 0},
        {cmd::kGotoStart, "Ctrl+Home", 1, 0},
    };
    for (const Step& step : steps) {
        Command(step.command);
        EXPECT_EQ(PageNumber(), step.page) << step.name;
        EXPECT_EQ(ScrollY(), step.scroll < 0 ? bottom : step.scroll) << step.name;
        EXPECT_EQ(frame->GetStatusWindow()->GetPageText(), std::to_string(step.page)) << step.name;
    }

    // The status line's page buttons send the same commands.
    frame->GetStatusWindow()->EvCommand(3075, BN_CLICKED);
    owl::TDialogTester::Pump();
    EXPECT_EQ(PageNumber(), 2);
    frame->GetStatusWindow()->EvCommand(3074, BN_CLICKED);
    owl::TDialogTester::Pump();
    EXPECT_EQ(PageNumber(), 1);

    // Next Page stops at the page limit.
    const int limit = Context().GetBarLayoutTable()->GetMaxPages();
    Context().GetBarLayoutTable()->LayoutPages(limit);
    Command(cmd::kNextPage);
    EXPECT_EQ(PageNumber(), limit);
}

// A song saved on a later page opens on that page, and every page holds the bars it held when
// the song was saved, though the song shown before had another stave size and scale.
TEST_F(Navigation, ASongSavedOnALaterPageReopensWithTheSamePages) {
    AddLateNote();
    auto* table = Context().GetBarLayoutTable();
    table->LayoutPages(4);
    std::vector<PageTableEntry> saved;
    for (int page = 1; page <= 4; ++page) saved.push_back(table->GetPageRange(page));
    ASSERT_LT(saved[0].endTick, saved[1].endTick) << "the song fills more than one page";
    Command(cmd::kGotoStart);
    Command(cmd::kNextPage);
    Command(cmd::kNextPage);
    ASSERT_EQ(PageNumber(), 3);
    const auto path = home / "late.ztw";
    ASSERT_TRUE(frame->SaveSongToPath(path));

    // The song shown before opening is drawn in a larger size.
    Context().SetWidth(Context().GetWidth() * 2);
    Context().SetHorizontalScale(Context().GetWidth() * 2);
    Page().BuildMusicFonts();
    ASSERT_TRUE(frame->OpenSongFile(path, MidiFilterKind::Default));
    owl::TDialogTester::Pump();

    EXPECT_EQ(PageNumber(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(table->GetPageRange(page), saved[static_cast<std::size_t>(page - 1)]) << "page " << page;
    const auto& lines = Context().GetPageLayout()->GetLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()->GetStartTick(), saved[2].startTick) << "the page shown starts where page 3 did";
}

// On a page too short for all the staves, each page of a cycle shows the same bars with other
// staves: Page Down goes on to the last bars' lower staves and stops after them.
TEST_F(Navigation, PageDownReachesTheLastBarsOnEveryStaveBlock) {
    AddLateNote();
    Context().GetPageSize()->SetPaperSize(owl::TSize(21000, 4000));
    Context().GetBarLayoutTable()->ClearFrom(0);
    Page().GetDisplayList()->SetNeedsRebuild(true);
    const int blocks = Song()->GetStaveList()->ComputeStaveBlocks().blockCount;
    ASSERT_EQ(blocks, 2) << "one stave to a page";
    Command(cmd::kGotoEnd);
    const int endPage = PageNumber();
    const auto endBars = Context().GetBarLayoutTable()->GetPageRange(endPage);
    std::vector<int> shown;
    for (int press = 0; press < 20; ++press) {
        Command(cmd::kPageDown);
        if (shown.empty() || shown.back() != PageNumber()) shown.push_back(PageNumber());
    }
    const int otherBlock = endPage % 2 == 1 ? endPage + 1 : endPage;
    EXPECT_EQ(shown.back(), otherBlock) << "Page Down stops on the cycle's last page";
    EXPECT_EQ(Context().GetBarLayoutTable()->GetPageRange(otherBlock).startTick, endBars.startTick)
        << "which shows the same bars";
}

TEST_F(Navigation, TheLayoutScalesMoveInStepsBetweenTheirLimits) {
    struct Case {
        int command;
        double from;
        double to;
    };
    const Case factors[] = {
        {cmd::kDoubleDivisionFactor, 1, 2},      {cmd::kDoubleDivisionFactor, 2, 4},
        {cmd::kDoubleDivisionFactor, 4, 4},      {cmd::kDoubleDivisionFactor, 3, 4},
        {cmd::kHalveDivisionFactor, 1, 0.5},     {cmd::kHalveDivisionFactor, 0.5, 0.25},
        {cmd::kHalveDivisionFactor, 0.25, 0.25}, {cmd::kHalveDivisionFactor, 0.3, 0.25},
    };
    for (const Case& c : factors) {
        Context().SetDivisionFactor(c.from);
        Command(c.command);
        EXPECT_EQ(Context().GetDivisionFactor(), c.to) << c.command << " from " << c.from;
    }
    const Case widths[] = {
        {cmd::kNarrower, 100, 90}, {cmd::kNarrower, 60, 50}, {cmd::kNarrower, 55, 55}, {cmd::kNarrower, 50, 50},
        {cmd::kWider, 100, 110},   {cmd::kWider, 190, 200},  {cmd::kWider, 200, 200},  {cmd::kWider, 195, 195},
    };
    for (const Case& c : widths) {
        Context().SetStaveSize(static_cast<int>(c.from));
        Page().GetDisplayList()->SetNeedsRebuild(false);
        frame->EvCommand(c.command, 0);
        EXPECT_EQ(Context().GetStaveSize(), c.to) << c.command << " from " << c.from;
        EXPECT_EQ(Page().GetDisplayList()->NeedsRebuild(), c.to != c.from) << "the page is laid out again";
        owl::TDialogTester::Pump();
    }

    // The tool bar's buttons post the same commands.
    Context().SetDivisionFactor(1);
    Context().SetStaveSize(100);
    // x2 and wider.
    for (const int id : {2008, 2011}) {
        frame->GetIconWindow()->EvCommand(id, BN_CLICKED);
        owl::TDialogTester::Pump();
    }
    EXPECT_EQ(Context().GetDivisionFactor(), 2);
    EXPECT_EQ(Context().GetStaveSize(), 110);
}

// The width is kept in the song file: a step of it makes the song one to save.
TEST_F(Navigation, AWidthStepMarksTheSongChangedButAStepPastTheLimitDoesNot) {
    auto* undo = Context().GetUndoManager();
    const std::tuple<int, int, bool> steps[] = {
        {cmd::kNarrower, 100, true}, {cmd::kWider, 100, true}, {cmd::kWider, 200, false}, {cmd::kNarrower, 50, false}};
    for (const auto& [command, from, changed] : steps) {
        Context().SetStaveSize(from);
        undo->ResetGroup();
        Command(command);
        EXPECT_EQ(undo->IsInGroup(), changed) << command << " from " << from;
    }
}

// Next Page, Go To End and Go To Start lay the page out to find it (Next Page the page after
// too, to know whether the song ends there): the page is drawn on those lines, not laid out
// again, and they are the lines a full rebuild of the page lays out, also on pages that show
// one block of staves each.
TEST_F(Navigation, APageFoundIsDrawnOnTheLinesLaidOutToFindIt) {
    AddLateNote();
    // Notes far under and over the lower stave, which make room for themselves, on every page.
    const auto first = FirstNote();
    ASSERT_TRUE(first);
    std::shared_ptr<Stave> lower;
    for (const auto& stave : *Song()->GetStaveList()) lower = stave;
    for (int tick = 0; tick < Song()->GetSongEndTime(); tick += 960) {
        for (const int tone : {12, 100}) {
            const auto copy = std::dynamic_pointer_cast<MusicObjectImpl>(first->CreateUndoCopy());
            copy->Incorporate(0, lower, first->GetTrack(), tick, tone);
        }
    }
    owl::TDialogTester::Pump();
    struct Layout {
        int start, end, top, bottom;
        std::vector<RulerMark> marks;
        std::vector<std::optional<int>> offsets;
        bool operator==(const Layout&) const = default;
    };
    const auto layout = [this] {
        std::vector<Layout> result;
        for (const auto& line : Context().GetPageLayout()->GetLines()) {
            Layout each{line->GetStartTick(), line->GetEndTick(), line->GetTop(),
                        line->GetBottom(),    line->GetMarks(),   {}};
            for (const auto& stave : *Song()->GetStaveList()) each.offsets.push_back(line->GetStaveOffset(*stave));
            result.push_back(std::move(each));
        }
        return result;
    };
    // The page the command shows is drawn on the lines found before its paint, and a rebuild
    // lays it out the same.
    const auto shows = [&](int command, const std::string& name) {
        SCOPED_TRACE(name);
        frame->EvCommand(command, 0);
        const auto found = Context().GetPageLayout()->GetLines();
        ASSERT_FALSE(found.empty());
        owl::TDialogTester::Pump();
        EXPECT_EQ(Context().GetPageLayout()->GetLines(), found) << "laid out again";
        const auto shown = layout();
        Command(cmd::kRefresh);
        EXPECT_EQ(layout(), shown) << "a rebuild lays the page out otherwise";
    };
    for (const int paperHeight : {29700, 4000}) {
        SCOPED_TRACE(paperHeight);
        Context().GetPageSize()->SetPaperSize(owl::TSize(21000, paperHeight));
        Context().GetBarLayoutTable()->ClearFrom(0);
        Command(cmd::kGotoStart);
        for (int turn = 1; turn <= 3; ++turn) {
            shows(cmd::kNextPage, "next page " + std::to_string(turn));
            EXPECT_EQ(PageNumber(), turn + 1);
        }
        // Go To End walks the pages to the song's end, laying out those never laid out.
        Context().GetBarLayoutTable()->ClearFrom(0);
        shows(cmd::kGotoEnd, "go to end");
        Context().GetBarLayoutTable()->ClearFrom(0);
        shows(cmd::kGotoStart, "go to start");
        EXPECT_EQ(PageNumber(), 1);
    }
}

TEST_F(Navigation, F5RepaintsAndCtrlShiftF5RebuildsThePage) {
    owl::TWindowTester keys(*frame);
    auto* list = Page().GetDisplayList();
    list->SetNeedsRebuild(false);
    frame->EvCommand(cmd::kRedraw, 0);
    EXPECT_FALSE(list->NeedsRebuild());
    frame->EvCommand(cmd::kRefresh, 0);
    EXPECT_TRUE(list->NeedsRebuild());
    owl::TDialogTester::Pump();
    EXPECT_FALSE(list->NeedsRebuild()) << "the paint rebuilt it";

    // The keys reach the commands.
    keys.PressKey(VK_F5, MK_CONTROL | MK_SHIFT);
    const auto rebuiltBefore = Page().GetDisplayList()->GetObjects().size();
    EXPECT_GT(rebuiltBefore, 0u);
    keys.PressKey(VK_NEXT);
    EXPECT_GT(ScrollY(), 0) << "PgDn";
    keys.PressKey(VK_HOME, MK_CONTROL);
    EXPECT_EQ(ScrollY(), 0) << "Ctrl+Home";
}

// What a window shows now, after the pending paints and those they asked for.
std::vector<owl::TColor> ShownPixels(owl::TWindow& window) {
    owl::TDialogTester::Pump();
    owl::TDialogTester::Pump();
    const owl::TRect client = window.GetClientRect();
    Canvas copy(client.Width(), client.Height());
    owl::TClientDC dc(window);
    copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
    return copy.Bitmap().GetPixels();
}

TEST_F(Navigation, TheRulerMovesWithThePageWhenItScrollsSideways) {
    Context().SetZoom(2.0);
    Page().Invalidate(true);
    auto& ruler = *frame->GetRulerWindow();
    auto& scroller = *Page().Scroller;
    const auto atStart = ShownPixels(ruler);
    ASSERT_GT(scroller.XRange - scroller.XPage, 100) << "the page is wider than the window";
    const std::pair<const char*, std::function<void()>> scrolls[] = {
        {"scroll bar", [&] { Page().EvHScroll(SB_PAGEDOWN, 0, nullptr); }},
        {"to a point", [&] { scroller.ScrollTo(scroller.XPos - 60, scroller.YPos); }},
        {"page step", [&] { Page().PgLeft(); Page().Invalidate(false); }},
    };
    for (const auto& [name, scroll] : scrolls) {
        const long before = scroller.XPos;
        scroll();
        ASSERT_NE(scroller.XPos, before) << name;
        const auto shown = ShownPixels(ruler);
        ruler.Invalidate(true);
        EXPECT_EQ(shown, ShownPixels(ruler)) << name << ": the ruler shows the marks where the page has them";
    }
    EXPECT_EQ(ShownPixels(ruler), atStart) << "back at the start";
}

TEST_F(Navigation, TheArrowKeysMoveTheKeyboardMarker) {
    const auto note = FirstNote();
    ASSERT_TRUE(note);
    {
        const auto dc = Page().MakeClientDC();
        Page().SetMarkerPos(*dc, note->GetTick(), 35, note->GetStave()->GetNumber(), true);
    }
    const int start = Context().GetMarkerTick();
    const int division = Context().GetTicksPerDivision();
    owl::TWindowTester keys(*frame);
    keys.PressKey(VK_RIGHT);
    EXPECT_EQ(Context().GetMarkerTick(), start + division);
    Command(cmd::kRight);
    EXPECT_EQ(Context().GetMarkerTick(), start + 2 * division);
    keys.PressKey(VK_LEFT);
    EXPECT_EQ(Context().GetMarkerTick(), start + division);
    const int pitch = Context().GetMarkerPitch();
    keys.PressKey(VK_UP);
    EXPECT_EQ(Context().GetMarkerPitch(), pitch + 1);
    Command(cmd::kDown);
    EXPECT_EQ(Context().GetMarkerPitch(), pitch);
}

// In a song just opened or begun the marker has no place yet: the first key puts it on middle C
// of the page's first stave at the page's start, and moves it from there. The marker of the
// song before, on a stave the new song does not have, took every key with it.
TEST_F(Navigation, TheFirstKeyInANewSongStartsTheMarkerOnThePagesFirstStave) {
    const auto staves = Song()->GetStaveList()->GetStaves();
    ASSERT_GE(staves.size(), 2u);
    {
        const auto dc = Page().MakeClientDC();
        Page().SetMarkerPos(*dc, 960, 30, staves.back()->GetNumber(), true);
    }
    const int division = Context().GetTicksPerDivision();
    const std::pair<const char*, std::function<void()>> songs[] = {
        {"the song opened again", [&] { OpenExample(); }},
        {"a new song", [&] { Command(cmd::kFileNew); }},
    };
    for (const auto& [name, replace] : songs) {
        replace();
        owl::TDialogTester::Pump();
        const auto first = Song()->GetStaveList()->GetStaves().front();
        Command(cmd::kRight);
        EXPECT_EQ(Context().GetMarkerTick(), division) << name;
        EXPECT_EQ(Context().GetMarkerPitch(), 35) << name;
        EXPECT_EQ(Page().GetMarkerStave(), first->GetNumber()) << name;
        EXPECT_EQ(frame->GetStatusWindow()->GetStaveText(), first->GetName()) << name;
        Command(cmd::kDown);
        EXPECT_EQ(Context().GetMarkerPitch(), 34) << name << ": Down moves it";
    }
}

// Down carries the marker over into the stave below; the status line names that stave as soon as
// the marker is on it.
TEST_F(Navigation, TheStatusLineNamesTheStaveTheMarkerWentDownTo) {
    const auto staves = Song()->GetStaveList()->GetStaves();
    ASSERT_GE(staves.size(), 2u);
    {
        const auto dc = Page().MakeClientDC();
        Page().SetMarkerPos(*dc, 0, 35, staves.front()->GetNumber(), true);
    }
    const int first = Page().GetMarkerStave();
    for (int press = 0; press < 60 && Page().GetMarkerStave() == first; ++press) Command(cmd::kDown);
    ASSERT_NE(Page().GetMarkerStave(), first) << "the marker crossed into the next stave";
    const auto below = Song()->GetStaveList()->FindStaveByNumber(Page().GetMarkerStave());
    ASSERT_TRUE(below);
    EXPECT_EQ(frame->GetStatusWindow()->GetStaveText(), below->GetName());
}

TEST_F(Navigation, APlayPositionIsKeptButMovesNoMarkerWhileThePlayerIsIdle) {
    const auto note = FirstNote();
    ASSERT_TRUE(note);
    {
        const auto dc = Page().MakeClientDC();
        Page().SetMarkerPos(*dc, note->GetTick(), 35, note->GetStave()->GetNumber(), true);
    }
    const int marker = Context().GetMarkerTick();
    const auto* range = Context().GetSong()->GetPlayRangeMarkers();
    for (const int tick : {960, 960, 1920}) {
        EXPECT_EQ(frame->SendMessage(msg::kShowPlayPosition, 0, tick), 0);
        EXPECT_EQ(range->GetCurrentPosition(), tick);
        EXPECT_EQ(Context().GetMarkerTick(), marker);
    }
}

// The tools the menus choose, used as a person does: a lyric typed into the status line's
// field under the first note, syllable by syllable.
TEST_F(Navigation, TheMenusGiveWorkingLyricTextAndZoomTools) {
    const std::pair<int, int> tools[] = {
        {cmd::kTextTool, kTextToolType}, {cmd::kZoomIn, kZoomInToolType}, {cmd::kLyricTool, kLyricToolType}};
    for (const auto& [command, type] : tools) {
        Command(command);
        ASSERT_TRUE(Context().GetMusicTool());
        EXPECT_EQ(Context().GetMusicTool()->GetType(), type);
    }
    const auto note = FirstNote();
    ASSERT_TRUE(note);
    // The note's track is the current one, as after the user chose it.
    Context().GetSong()->GetTrackList()->SetCurrentTrackByName(note->GetTrack()->GetName());
    const auto lyricsNow = [this] {
        std::set<std::shared_ptr<Lyric>> found;
        for (const auto& [key, object] : *Context().GetSong()->GetNoteList())
            if (auto lyric = std::dynamic_pointer_cast<Lyric>(object)) found.insert(lyric);
        return found;
    };
    const auto before = lyricsNow();
    const auto entry = [&] {
        for (const auto& shown : Page().GetDisplayList()->GetObjects())
            if (shown->GetMusicObject() == note && shown->GetKind() < 1000) return shown;
        return DisplayList::Entry();
    }();
    ASSERT_TRUE(entry);
    const int s = Context().GetWidth();
    owl::TPoint over = entry->GetPosition();
    owl::TPoint under = {over.x, over.y + 3 * s};
    {
        const auto dc = Page().MakeClientDC();
        dc->LPtoDP(&over, 1);
        dc->LPtoDP(&under, 1);
    }
    owl::TWindowTester hand(Page());
    hand.MoveMouse(over);
    hand.MoveMouse(under);
    hand.ButtonDown(MK_LBUTTON, under);
    hand.ButtonUp(MK_LBUTTON, under);
    owl::TDialogTester::Pump();

    StatusWindow::Edit* field = frame->GetStatusWindow()->GetEdit();
    ASSERT_TRUE(field->IsWindowVisible());
    EXPECT_EQ(frame->GetAcceleratorTable(), cmd::kTypingAccelerators);
    owl::TWindowTester typing(*field);
    typing.PressKey('L', 0, "L");
    typing.PressKey('E', 0, "e");
    typing.PressKey(VK_BACK, 0, "\b");
    typing.PressKey('A', 0, "a");
    typing.PressKey(VK_TAB);
    typing.PressKey('L', 0, "l");
    typing.PressKey('U', 0, "u");
    typing.PressKey(VK_RETURN);
    owl::TDialogTester::Pump();
    EXPECT_FALSE(field->IsWindowVisible());
    EXPECT_EQ(frame->GetAcceleratorTable(), cmd::kMainAccelerators);

    // In time order: the set holds them in the order of their addresses.
    std::vector<std::pair<int, std::string>> added;
    for (const auto& lyric : lyricsNow()) {
        if (!before.contains(lyric)) {
            added.emplace_back(lyric->GetTick() - note->GetTick(), lyric->GetText());
            EXPECT_EQ(lyric->GetStave(), note->GetStave());
        }
    }
    std::sort(added.begin(), added.end());
    std::vector<std::string> lyrics;
    for (const auto& [tick, text] : added) lyrics.push_back(std::to_string(tick) + ":" + text);
    const std::string next = std::to_string(Context().GetTicksPerDivision());
    EXPECT_EQ(lyrics, (std::vector<std::string>{"0:La", next + ":lu"}));
    EXPECT_EQ(Context().GetUndoManager()->GetUndo().GetUndoDescription(), "Add Lyric");
    fs::create_directories("pictures");
    EXPECT_TRUE(owl::TWindowTester(*frame).SaveShownImage("pictures/frame-lyric-typed.png"));
}

}  // namespace
}  // namespace zt::test
