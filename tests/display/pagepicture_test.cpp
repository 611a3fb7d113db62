// One page of a small song as the page window paints it: the lines laid out, the staves'
// furniture and the song's signs made into display objects and drawn through the page's
// display list. Written to page_of_lines.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <algorithm>
#include <map>
#include <span>
#include <vector>

#include "core/addstaveargs.h"
#include "core/keyrecord.h"
#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/stavelayout.h"
#include "notation/clef.h"
#include "notation/endofsong.h"
#include "notation/ornament.h"
#include "notation/keysig.h"
#include "notation/timesig.h"
#include "notes/note.h"
#include "page_window_fixture.h"
#include "platform/gdi/clientdc.h"
#include "song/displayobjecttype.h"
#include "song/iglyphobject.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/layout_world.h"
#include "support/page_song.h"

namespace zt::test {
namespace {

using Kind = zt::DisplayObjectType;

constexpr int kFirstClefKind = 2101;
constexpr int kAltoClefKind = 2103;

class PagePicture : public PageWindowFixture {
protected:
    ~PagePicture() override { window.reset(); }

    std::shared_ptr<Stave> AddStave(const char* title, int type) {
        return AppendStave(world.context, world.song, title, type);
    }

    // Counts the display objects of each kind on the page.
    std::map<int, int> Kinds() const {
        std::map<int, int> kinds;
        window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) { ++kinds[item.GetKind()]; });
        return kinds;
    }

    void Save(const char* name) {
        const owl::TRect client = window->GetClientRect();
        Canvas copy(client.Width(), client.Height());
        owl::TClientDC dc(*window);
        copy.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        EXPECT_TRUE(copy.Bitmap().SaveAsPng((std::filesystem::current_path() / name).string()));
    }

    PageLayoutScope layout{world.context};
    StaveTitleFontScope titleFont{world.context};
};

TEST_F(PagePicture, OnePageOfASmallSong) {
    auto flute = AddStave("Flute", 0);
    auto violin = AddStave("Violin", 0);
    auto cello = AddStave("Cello", 1);
    auto& keys = *world.song->GetKeySigList();
    for (const auto& stave : {flute, violin, cello}) {
        keys.Attach(CreateKeySig(world.Services(), stave, 0, KeyRecord{2, 0, 0}));
    }
    keys.Attach(CreateClef(world.Services(), violin, 6 * 960, 2));
    world.song->AddToList(CreateTimeSig(world.Services(), 4 * 960, 3, 4, false));
    // Four bars of 4/4 and eight of 3/4: the page also gives each line's bar numbers room.
    const int bars = 12;
    const int end = 4 * 960 + (bars - 4) * 720;
    world.song->AddToList(CreateEndOfSong(world.Services(), end));

    // Titles in a column left of the first line's staves.
    world.context.SetStaveTitlePosition(2);
    world.context.SetPageCount(1);
    // A stave spacing of exactly 8 pixels at 96 dpi: the stave lines lie evenly on the pixels.
    const double zoom = 8.0 * 2540 / (2 * 96 * 100);
    ShowWithClient(840, 1188);
    world.context.SetZoom(zoom);
    window->Invalidate(true);
    window->UpdateWindow();
    owl::TDialogTester::Pump();

    const auto& lines = world.context.GetPageLayout()->GetLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back()->GetEndTick(), end) << "the whole song on the page";
    const auto kinds = Kinds();
    const int lineCount = static_cast<int>(lines.size());
    EXPECT_EQ(kinds.at(Kind::Stave), 3 * lineCount) << "every stave on every line";
    int clefs = 0;
    for (const auto& [kind, count] : kinds) {
        if (kind == Kind::StaveClef || (kind >= kFirstClefKind && kind <= kFirstClefKind + 4)) clefs += count;
    }
    EXPECT_EQ(clefs, 3 * lineCount) << "a clef at every line start";
    EXPECT_GE(kinds.count(kAltoClefKind), 1u) << "the violin's alto clef opens the lines after its change";
    EXPECT_EQ(kinds.at(Kind::StaveTitle), 3) << "titles on the song's first line only";
    EXPECT_EQ(kinds.at(Kind::StaveBar), 3 * (bars + lineCount)) << "both ends of every bar of every stave";

    Save("page_of_lines.png");
    // The first two lines at three times that size, for a close look at the signs.
    world.context.SetZoom(3 * zoom);
    window->Invalidate(true);
    window->UpdateWindow();
    owl::TDialogTester::Pump();
    Save("page_of_lines_detail.png");
}

// A hidden track takes its connectors off the page, and a track not printed takes them off paper:
// no tie, slur, tuplet bracket or beam is left hanging without its notes.
TEST_F(PagePicture, ConnectorsGoWithTheNotesOfATrackNotShown) {
    auto stave = AddStave("Flute", 0);
    auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Flute", 0, 0,
                           "Flute", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(track);
    std::vector<std::shared_ptr<Note>> notes;
    for (int i = 0; i < 6; ++i) {
        auto note = CreateNote(world.Services(), track, stave, {.tick = i * 120, .tone = 39},
                               {.duration = 120, .velocity = 100});
        world.song->GetNoteList()->Attach(note);
        notes.push_back(note);
    }
    ASSERT_EQ(notes[0]->TieTo(notes[1]), 0);
    ASSERT_EQ(notes[2]->SlurTo(notes[3]), 0);
    ASSERT_EQ(notes[3]->TupletTo(notes[5], 3), 0);
    ASSERT_EQ(notes[4]->BeamTo(notes[5], false), 0);
    world.song->AddToList(CreateEndOfSong(world.Services(), 4 * 960));
    world.context.SetPageCount(1);
    ShowWithClient(840, 1188);

    const auto connectors = [&](int target) {
        world.context.SetDrawTarget(target);
        world.context.GetPageLayout()->SelectRulerAtTick(0);
        std::map<int, int> kinds;
        for (const auto& shown :
             GetPageDisplayObjects(world.context, [](const std::string&) { return geom::Size(500, 100); })) {
            const int kind = shown->GetKind();
            if (kind == Kind::Tie || kind == Kind::Triplet || kind == Kind::Beam || kind == Kind::Note) {
                ++kinds[kind];
            }
        }
        world.context.SetDrawTarget(zt::kScreenTarget);
        return kinds;
    };
    // A slur draws as a tie does.
    const std::map<int, int> all{{Kind::Note, 6}, {Kind::Tie, 2}, {Kind::Triplet, 1}, {Kind::Beam, 1}};
    ASSERT_EQ(connectors(zt::kScreenTarget), all);
    ASSERT_EQ(connectors(zt::kPrinterTarget), all);

    track->SetPrintable(false);
    EXPECT_EQ(connectors(zt::kScreenTarget), all) << "a track not printed stays on the screen";
    EXPECT_TRUE(connectors(zt::kPrinterTarget).empty());

    track->SetPrintable(true);
    track->SetHidden(true);
    EXPECT_TRUE(connectors(zt::kScreenTarget).empty());
    window->GetDisplayList()->SetNeedsRebuild(true);
    window->Invalidate(true);
    window->UpdateWindow();
    owl::TDialogTester::Pump();
    const auto kinds = Kinds();
    for (int kind : {Kind::Tie, Kind::Triplet, Kind::Beam, Kind::Note, Kind::NoteStem}) {
        EXPECT_EQ(kinds.count(kind), 0u) << "kind " << kind << " drawn for a hidden track";
    }
}

// A print job finds the beams and curves by their notes' ticks, gathered once: the page shows
// the same ones as without, in the same order, a long slur and a tie whose notes moved after
// it was made among them.
TEST_F(PagePicture, APrintJobShowsTheSameConnectorsAsThePage) {
    auto stave = AddStave("Flute", 0);
    auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Flute", 0, 0,
                           "Flute", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(track);
    std::vector<std::shared_ptr<Note>> notes;
    for (int i = 0; i < 12; ++i) {
        auto note = CreateNote(world.Services(), track, stave, {.tick = i * 120, .tone = 37 + i / 2 % 3},
                               {.duration = 120, .velocity = 100});
        world.song->GetNoteList()->Attach(note);
        notes.push_back(note);
    }
    ASSERT_EQ(notes[0]->SlurTo(notes[11]), 0);
    ASSERT_EQ(notes[2]->TieTo(notes[3]), 0);
    ASSERT_EQ(notes[4]->BeamTo(notes[5], false), 0);
    ASSERT_EQ(notes[8]->BeamTo(notes[9], false), 0);
    ASSERT_EQ(notes[6]->TupletTo(notes[7], 3), 0);
    notes[3]->MoveToTick(1500);
    world.song->AddToList(CreateEndOfSong(world.Services(), 4 * 960));
    world.context.SetPageCount(1);
    ShowWithClient(840, 1188);

    const auto connectors = [&] {
        world.context.SetDrawTarget(zt::kPrinterTarget);
        world.context.GetPageLayout()->SelectRulerAtTick(0);
        std::vector<std::pair<int, const void*>> shown;
        for (const auto& item :
             GetPageDisplayObjects(world.context, [](const std::string&) { return geom::Size(500, 100); })) {
            const int kind = item->GetKind();
            if (kind == Kind::Tie || kind == Kind::Triplet || kind == Kind::Beam)
                shown.emplace_back(kind, item->GetMusicObject().get());
        }
        world.context.SetDrawTarget(zt::kScreenTarget);
        return shown;
    };
    const auto page = connectors();
    ASSERT_EQ(page.size(), 5u);
    ConnectorIndexScope job;
    EXPECT_EQ(connectors(), page);
}

// Every bar line of a page comes out as wide as every other at a zoom, however its x falls on
// the pixels, and as wide as the thickness setting makes it: 1/10 mm a step (5 page units),
// 0.0756 pixels a page unit at 96 dpi and zoom 1, never less than a pixel.
TEST_F(PagePicture, EveryBarLineOfAPageIsAsWideAsTheThicknessAndZoomMake) {
    AppendStave(world.context, world.song, "Flute", 0);
    const int end = 12 * 960;
    world.song->AddToList(CreateEndOfSong(world.Services(), end));
    world.context.SetPageCount(1);
    ShowWithClient(840, 1188);
    struct Case {
        double zoom;
        int thickness;
        int pixels;
    };
    for (const Case& c : {Case{1.0, 1, 1}, Case{1.0, 2, 1}, Case{1.0, 4, 2}, Case{1.0, 10, 4}, Case{2.0, 1, 1},
                          Case{2.0, 2, 2}, Case{2.0, 4, 3}, Case{0.5, 4, 1}, Case{0.5, 10, 2}, Case{3.0, 4, 5}}) {
        world.context.GetDisplaySettings()->BarLineThickness = c.thickness;
        world.context.SetZoom(c.zoom);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
        const owl::TRect client = window->GetClientRect();
        Canvas shown(client.Width(), client.Height());
        owl::TClientDC dc(*window);
        shown.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        window->SetWorld(dc);
        const int s = world.context.GetWidth();

        // The ink run through each bar line's own pixel, half a spacing below the middle line
        // where only the bar line crosses; the song's closing bar line carries the end mark.
        std::vector<int> widths;
        window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) {
            if (item.GetKind() != Kind::StaveBar || item.GetTick() == end) return;
            owl::TPoint at(item.GetPosition().x, item.GetPosition().y - 3 * s / 2);
            dc.LPtoDP(&at, 1);
            if (!client.Contains(at)) return;
            widths.push_back(shown.InkRunThrough(at.x, at.y));
        });
        ASSERT_GE(widths.size(), 4u) << c.zoom;
        EXPECT_EQ(widths, std::vector<int>(widths.size(), c.pixels))
            << "zoom " << c.zoom << ", thickness " << c.thickness;
    }
}

// Titles above the first staves of Flute, Violin, Cello, each stave with that room above and below
// it: the title and clef boxes of the first line, per stave in list order.
class PageTitles : public PagePicture {
protected:
    struct TitledStave {
        owl::TRect title;
        owl::TRect clef;
    };
    // `fill` adds music to the song before the page is laid out.
    std::vector<TitledStave> LayOutTitlesAbove(int space, std::size_t count, const std::function<void()>& fill = {});
    std::vector<std::pair<const char*, int>> titles{{"Flute", 0}, {"Violin", 0}, {"Cello", 1}};
};

std::vector<PageTitles::TitledStave> PageTitles::LayOutTitlesAbove(int space, std::size_t count,
                                                                   const std::function<void()>& fill) {
    for (const auto& [title, type] : std::span(titles).first(count)) {
        AppendStave(world.context, world.song, title, type, space);
    }
    world.song->AddToList(CreateEndOfSong(world.Services(), 8 * 960));
    if (fill) fill();
    world.context.SetStaveTitlePosition(0);
    world.context.SetPageCount(1);
    ShowWithClient(840, 1188);
    world.context.SetZoom(3 * 8.0 * 2540 / (2 * 96 * 100));
    window->Invalidate(true);
    window->UpdateWindow();
    owl::TDialogTester::Pump();

    const auto first = world.context.GetPageLayout()->GetLines().at(0);
    std::map<const MusicObjectImpl*, TitledStave> boxes;
    window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) {
        if (item.GetLineRuler() != first) return;
        if (item.GetKind() == Kind::StaveTitle) boxes[item.GetMusicObject().get()].title = item.GetRect();
        if (item.GetKind() == Kind::StaveClef) boxes[item.GetMusicObject().get()].clef = item.GetRect();
    });
    std::vector<TitledStave> staves;
    for (const auto& each : *world.song->GetStaveList()) staves.push_back(boxes[each.get()]);
    return staves;
}

// With the room new staves get, each title stands clear of its own clef and of the clef of the
// stave above. Written to page_titles_above.png.
TEST_F(PageTitles, TitlesAboveKeepClearOfTheClefs) {
    const auto* defaults = world.context.GetAddStaveArgs();
    ASSERT_NE(defaults, nullptr);
    ASSERT_EQ(defaults->spaceAbove, defaults->spaceBelow);
    const auto staves = LayOutTitlesAbove(defaults->spaceAbove, 3);
    ASSERT_EQ(staves.size(), 3u);
    for (std::size_t i = 0; i < staves.size(); ++i) {
        ASSERT_FALSE(staves[i].title.IsEmpty());
        EXPECT_LE(staves[i].title.bottom, staves[i].clef.top) << "stave " << i;
        if (i > 0) {
            EXPECT_LT(staves[i - 1].clef.bottom, staves[i].title.top) << "stave " << i;
        }
    }
    Save("page_titles_above.png");
}

// A stave with two spacings of room above: its title stands above the room rather than on the
// clef. Written to page_titles_tight.png.
TEST_F(PageTitles, TitleAboveATightStaveStaysOffItsClef) {
    const auto staves = LayOutTitlesAbove(2, 1);
    ASSERT_EQ(staves.size(), 1u);
    for (std::size_t i = 0; i < staves.size(); ++i) {
        ASSERT_FALSE(staves[i].title.IsEmpty());
        EXPECT_LE(staves[i].title.bottom, staves[i].clef.top) << "stave " << i;
    }
    Save("page_titles_tight.png");
}

// A high note or a trill sign at the start of the first bar, under a long title: the title rises
// over its ink with half a spacing of clear paper between, and the room above the stave grows with
// it, so that the title stays off the clef of the stave above. Written to
// page_title_over_<case>.png.
class TitleOverInk : public PageTitles, public ::testing::WithParamInterface<bool> {};

TEST_P(TitleOverInk, TitleRisesOverTheInkUnderIt) {
    const bool trill = GetParam();
    titles[1].first = "Acoustic Grand Piano";
    std::shared_ptr<Note> note;
    std::shared_ptr<Ornament> sign;
    const auto staves = LayOutTitlesAbove(2, 2, [&] {
        const auto piano = world.song->GetStaveList()->FindStaveByName(titles[1].first);
        auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Piano", 0, 0,
                               "Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        note = CreateNote(world.Services(), track, piano, {.tick = 0, .tone = trill ? 41 : 50},
                          {.duration = 960, .velocity = 100});
        world.song->GetNoteList()->Attach(note);
        if (!trill) return;
        sign = CreateOrnament(world.Services(), track, piano, 0, 46, kTrillGlyph, 0);
        world.song->GetNoteList()->Attach(sign);
    });
    ASSERT_EQ(staves.size(), 2u);
    const int s = world.context.GetWidth();
    // The head's box, or the sign's ink: a glyph a spacing and a half tall on its baseline.
    owl::TRect ink;
    window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) {
        if (item.GetKind() == Kind::Note && item.GetMusicObject() == note) ink = item.GetRect();
    });
    if (sign) {
        const auto placed = sign->Placements();
        ASSERT_FALSE(placed.empty());
        ink = owl::TRect(placed.front().anchor.x, placed.front().anchor.y - 3 * s / 2, placed.front().rect.right,
                         placed.front().anchor.y);
    }
    ASSERT_FALSE(ink.IsEmpty());
    const auto& title = staves[1].title;
    ASSERT_LT(ink.left, title.right) << "the ink stands under the title";
    // The head's box stands a unit over the head's ink.
    EXPECT_LE(title.bottom, ink.top - s / 2 + 1);
    EXPECT_LT(staves[0].clef.bottom, title.top);
    Save(trill ? "page_title_over_trill.png" : "page_title_over_note.png");
}

INSTANTIATE_TEST_SUITE_P(PageTitles, TitleOverInk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TrillSign" : "HighNote"; });

}  // namespace
}  // namespace zt::test
