// Regions on the page: pedal marks, hairpins, octave lines, multi-bar rests and repeat
// brackets. Adding with a tool, the end that follows the start, dragging the whole region or
// its end, the parts on one line or two, and what each draws.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/ipagesize.h"
#include "core/undo.h"
#include "notation/crescendoregion.h"
#include "notation/decrescendoregion.h"
#include "notation/endofsong.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notation/multibarrestregion.h"
#include "notation/pedalregion.h"
#include "notation/pedalupregion.h"
#include "notation/repeatcontinue.h"
#include "notation/repeatregion.h"
#include "platform/gdi/memorydc.h"
#include "song/notelist.h"
#include "song/octavelines.h"
#include "support/list_objects.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"
#include "support/user_dialogs.h"

namespace zt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Answers the regions' number dialogs as the test scripts them: the value, or empty for Cancel.
class NumberEditor : public ScriptedEditor {
public:
    std::optional<int> count;
    std::optional<int> repeat;
    std::vector<int> asked;

    std::optional<int> AskMultiBarRestCount(int value) override {
        asked.push_back(value);
        return count;
    }
    std::optional<int> AskRepeatNumber(int value) override {
        asked.push_back(value);
        return repeat;
    }
};

// Two page lines: ticks [0, 960) on the first with its top at 0, [960, 1920) on the second
// with its top at 2000. A tick's x is 1000 + 2 × (tick − line start); a display pitch p lies
// at the line's top + 1000 − 50p.
class TwoLinePage : public TestPageView {
public:
    class Line : public IPageLine {
    public:
        Line(int start, int top) : m_start(start), m_top(top) {}
        int TickToX(int tick, int mode) const override {
            if (tick < m_start || tick >= m_start + 960 || mode >= 10) return -1;
            return 1000 + 2 * (tick - m_start);
        }
        int DisplayPitchToY(const std::shared_ptr<Stave>&, int pitch, int) const override {
            return m_top + 1000 - 50 * pitch;
        }
        int YToDisplayPitch(const std::shared_ptr<Stave>&, int y, int) const override {
            return (m_top + 1000 - y) / 50;
        }
        int GetTop() const override { return m_top; }
        int GetStartTick() const override { return m_start; }
        int GetEndTick() const override { return m_start + 960; }

    private:
        int m_start;
        int m_top;
    };

    std::shared_ptr<IPageLine> FindLine(int tick) const override {
        if (tick < 0 || tick >= 1920) return nullptr;
        return tick < 960 ? std::make_shared<Line>(0, 0) : std::make_shared<Line>(960, 2000);
    }
};

class RegionsTest : public ::testing::Test {
protected:
    RegionsTest() {
        world.context.SetWidth(100);
        world.context.SetNotationEditor(&editor);
        world.context.GetPageSize()->SetPaperSize({10000, 14000});
        world.context.GetPageSize()->SetMargins({500, 500, 500, 500});
        track = world.Listed("Piano");
        stave = world.ListedStave("Treble");
    }
    ~RegionsTest() override { world.context.SetNotationEditor(nullptr); }

    template <typename T, typename... Number>
    std::shared_ptr<T> Make(int tick, int end, int tone, Number... number) {
        return std::make_shared<T>(world.Services(), track, stave, tick, end, tone, T::ObjectType, number...);
    }
    template <typename T, typename... Number>
    std::shared_ptr<T> Listed(int tick, int end, int tone, Number... number) {
        auto region = Make<T>(tick, end, tone, number...);
        region->AddToSongList(0);
        world.Forget();
        return region;
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> InList() const {
        return ObjectsOf<T>(*world.model.song->GetNoteList());
    }
    std::string LastOperation() { return world.Store().GetUndoDescription(); }

    NotationWorld world;
    NumberEditor editor;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
};

TEST_F(RegionsTest, ANewRegionIsOneCrotchetLongUnderItsClassesAddOperation) {
    const struct {
        std::function<std::shared_ptr<RegionImpl>()> prototype;
        const char* operation;
    } cases[] = {
        {[&] { return Make<PedalRegion>(0, 0, 0); }, "Add Pedal Region"},
        {[&] { return Make<PedalUpRegion>(0, 0, 0); }, "Add Pedal Region"},
        {[&] { return Make<CrescendoRegion>(0, 0, 0); }, "Add Crescendo"},
        {[&] { return Make<DecrescendoRegion>(0, 0, 0); }, "Add Diminuendo"},
        {[&] { return Make<LowOctaveRegion>(0, 0, 0); }, "Add Low Octave Region"},
        {[&] { return Make<HighOctaveRegion>(0, 0, 0); }, "Add High Octave Region"},
    };
    int tick = 960;
    for (const auto& c : cases) {
        c.prototype()->Incorporate(0, stave, track, tick, 31);
        ASSERT_FALSE(InList<RegionImpl>().empty()) << c.operation;
        const auto added = InList<RegionImpl>().back();
        EXPECT_EQ(added->GetTick(), tick);
        EXPECT_EQ(added->GetEnd(), tick + 240);
        EXPECT_EQ(added->GetTone(), 31) << "the display pitch clicked";
        EXPECT_EQ(added->GetStave(), stave);
        EXPECT_EQ(added->GetTrack(), track);
        EXPECT_EQ(LastOperation(), c.operation);
        tick += 1920;
    }

    world.context.SetPlayBusy(true);
    Make<PedalRegion>(0, 0, 0)->Incorporate(0, stave, track, 0, 31);
    EXPECT_EQ(InList<RegionImpl>().size(), 6u) << "nothing is added while the song plays";
}

TEST_F(RegionsTest, TheEndFollowsTheStartAndUndoBringsBothBack) {
    auto pedal = Listed<PedalRegion>(960, 1200, 31);
    world.model.song->StartNewOperation("Edit");
    pedal->SetTick(1440);
    EXPECT_EQ(pedal->GetEnd(), 1680);
    pedal->SetEndTick(1900);
    world.model.song->Undo();
    EXPECT_EQ(pedal->GetTick(), 960);
    EXPECT_EQ(pedal->GetEnd(), 1200);

    track->SetEditable(false);
    world.model.song->StartNewOperation("Edit");
    pedal->SetTick(0);
    pedal->SetEndTick(0);
    EXPECT_EQ(pedal->GetTick(), 960);
    EXPECT_EQ(pedal->GetEnd(), 1200);
}

// The octave over one place follows the lines as they are edited, between asks: one added,
// moved, lengthened, put on another stave, undone and erased; each ask agrees with the lines
// read afresh (what playback reads).
TEST_F(RegionsTest, TheOctaveOverOnePlaceFollowsTheLinesAsTheyAreEdited) {
    auto other = world.ListedStave("Bass");
    const auto& list = *world.model.song->GetNoteList();
    const auto shiftAt = [&](const std::shared_ptr<Stave>& on, int tick) {
        const int shift = OctaveShiftAt(list, *on, tick);
        EXPECT_EQ(shift, OctaveLines(list).ShiftAt(*on, tick)) << "tick " << tick;
        return shift;
    };
    EXPECT_EQ(shiftAt(stave, 480), 0);
    auto high = Listed<HighOctaveRegion>(0, 960, 45);
    auto low = Listed<LowOctaveRegion>(960, 1920, 28);
    EXPECT_EQ(shiftAt(stave, 480), 12);
    EXPECT_EQ(shiftAt(stave, 960), -12) << "a line covers up to, not at, its end";
    EXPECT_EQ(shiftAt(other, 480), 0);
    world.model.song->StartNewOperation("Edit");
    high->SetTick(240);  // 240 to 1200: first listed, it wins over the 8vb
    EXPECT_EQ(shiftAt(stave, 120), 0);
    EXPECT_EQ(shiftAt(stave, 1000), 12);
    high->SetEndTick(2400);
    EXPECT_EQ(shiftAt(stave, 2000), 12);
    world.model.song->Undo();
    EXPECT_EQ(shiftAt(stave, 120), 12);
    EXPECT_EQ(shiftAt(stave, 2000), 0);
    low->SetStave(other);
    EXPECT_EQ(shiftAt(other, 1200), -12);
    EXPECT_EQ(shiftAt(stave, 1200), 0);
    world.model.song->StartNewOperation("Erase");
    low->RemoveFromSongList(2);
    EXPECT_EQ(shiftAt(other, 1200), 0);
}

TEST_F(RegionsTest, DraggingTheEndKeepsTheMinimumSpanAndDraggingTheWholeKeepsTheLength) {
    auto pedal = Listed<PedalRegion>(960, 1200, 31);
    const struct {
        int dropTick;
        int end;
    } ends[] = {{1000, 1152}, {2000, 2000}, {1152, 1152}};
    for (const auto& e : ends) {
        pedal->MoveTo({}, RegionImpl::kEndPointKind);
        pedal->DropAt({}, {}, stave, e.dropTick, 0, RegionImpl::kEndKind);
        EXPECT_EQ(pedal->GetEnd(), e.end) << e.dropTick;
        EXPECT_EQ(pedal->GetTick(), 960);
    }
    EXPECT_EQ(LastOperation(), "Move RegionImpl");

    auto other = world.ListedStave("Bass");
    pedal->MoveTo({}, RegionImpl::kWholeKind);
    pedal->DropAt({}, {0, 1000 - 50 * 27}, other, 480, 0, RegionImpl::kWholeKind);
    EXPECT_EQ(pedal->GetTick(), 480);
    EXPECT_EQ(pedal->GetEnd(), 480 + 1152 - 960);
    EXPECT_EQ(pedal->GetTone(), 27);
    EXPECT_EQ(pedal->GetStave(), other);
    world.model.song->Undo();
    EXPECT_EQ(pedal->GetTick(), 960) << "one snapshot for the whole drop";
    EXPECT_EQ(pedal->GetEnd(), 1152);
    EXPECT_EQ(pedal->GetStave(), stave);

    auto shortOne = Listed<CrescendoRegion>(0, 100, 31);
    shortOne->MoveTo({}, RegionImpl::kWholeKind);
    shortOne->DropAt({}, {0, 500}, stave, 240, 0, RegionImpl::kStartKind);
    EXPECT_EQ(shortOne->GetEnd(), 240 + 192) << "lengthened to the minimum span";
}

TEST_F(RegionsTest, TheDragOutlineCoversTheRegionOrItsNewEnd) {
    auto pedal = Listed<PedalRegion>(960, 1200, 31);
    owl::TMemoryDC dc;
    pedal->MoveTo({}, RegionImpl::kEndPointKind);
    pedal->DrawDragImage(dc, {}, 1500, 0, stave, false);
    pedal->MoveTo({}, RegionImpl::kWholeKind);
    pedal->DrawDragImage(dc, {}, 480, 20, stave, false);
    // A palette's new crescendo under the note tool: no tick of its own in the song.
    Make<CrescendoRegion>(0, 0, 0)->DrawDragImage(dc, {}, 1500, 20, stave, false);
    // End: from the start to the tick dragged to, at the region's own position (y 1000 − 50 × 31).
    // Whole: where the region would land, from the tick dragged to over the region's length (at
    // least the minimum span), at the position dragged to.
    EXPECT_THAT(world.page.calls, ElementsAre("XorRect(960,-650)(1500,-450)", "XorRect(480,-100)(720,100)",
                                              "XorRect(1500,-100)(1692,100)"));
    // The tools place their cursor at this x: the mouse's tick, wherever the region starts.
    EXPECT_EQ(pedal->GetXPosition(600), 600);
    EXPECT_EQ(Make<CrescendoRegion>(0, 0, 0)->GetXPosition(1500), 1500);
}

TEST_F(RegionsTest, ARegionOnOneLineHasAWholePartAndAnEndPoint) {
    auto pedal = Make<PedalRegion>(960, 1200, 31);
    const auto parts = pedal->Parts();
    ASSERT_EQ(parts.size(), 2u);
    // x of 960 is 960; moved in by s/4 = 25 at each end; y of pitch 31 is 1000 − 1550.
    EXPECT_EQ(parts[0].placement.kind, RegionImpl::kWholeKind);
    EXPECT_EQ(parts[0].placement.anchor, (owl::TPoint{985, -550}));
    EXPECT_EQ(parts[0].placement.rect, (owl::TRect{885, -750, 1275, -350}));
    EXPECT_EQ(parts[1].placement.kind, RegionImpl::kEndPointKind);
    EXPECT_EQ(parts[1].placement.rect, (owl::TRect{1175, -550, 1175, -550}));
    EXPECT_EQ(pedal->CreateDisplayObjects().size(), 2u);
}

TEST_F(RegionsTest, ARegionAcrossTwoLinesHasAStartPartAndAnEndPart) {
    TwoLinePage lines;
    world.context.SetPageView(&lines);
    const int right = 10000 - 500;
    const struct {
        int start;
        int end;
        std::vector<std::pair<int, owl::TRect>> parts;
    } cases[] = {
        // Start at x 1000 + 2 × 480 on the first line, y 650; end at 1000 + 2 × 240 on the
        // second, y 2650; both moved in by s/4.
        {480,
         1200,
         {{RegionImpl::kStartKind, {1885, 450, right + 100, 850}}, {RegionImpl::kEndKind, {900, 2450, 1555, 2850}}}},
        // The last tick of the first line reaches the edge of the printable page.
        {480, 959, {{RegionImpl::kWholeKind, {1885, 450, right - 25 + 100, 850}}, {RegionImpl::kEndPointKind, {}}}},
        // The first tick of the next line ends on that line.
        {480,
         960,
         {{RegionImpl::kStartKind, {1885, 450, right + 100, 850}}, {RegionImpl::kEndKind, {900, 2450, 1075, 2850}}}},
        // Only the end on the page: the start part is left out.
        {-100, 1200, {{RegionImpl::kEndKind, {900, 2450, 1555, 2850}}}},
    };
    for (const auto& c : cases) {
        const auto parts = Make<PedalRegion>(c.start, c.end, 7)->Parts();
        ASSERT_EQ(parts.size(), c.parts.size()) << c.start << "-" << c.end;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].placement.kind, c.parts[i].first) << c.end;
            if (c.parts[i].first != RegionImpl::kEndPointKind) {
                EXPECT_EQ(parts[i].placement.rect, c.parts[i].second) << c.end;
            }
        }
    }
    EXPECT_THAT(Make<PedalRegion>(2000, 2400, 7)->Parts(), IsEmpty());
    world.context.SetPageView(&world.page);
}

// Three lines of 960 ticks each, tops 2000 apart.
class ThreeLinePage : public TestPageView {
public:
    std::shared_ptr<IPageLine> FindLine(int tick) const override {
        if (tick < 0 || tick >= 2880) return nullptr;
        const int start = tick / 960 * 960;
        return std::make_shared<TwoLinePage::Line>(start, start / 960 * 2000);
    }
};

// An octave line tells how every note under it reads: on a line it crosses between its start
// and its end it is drawn from the line's start to its right edge. A pedal mark keeps to the
// lines of its ends.
TEST_F(RegionsTest, AnOctaveLineIsDrawnOnEveryLineItCrosses) {
    ThreeLinePage lines;
    world.context.SetPageView(&lines);
    const int right = 10000 - 500;
    const auto kinds = [](const std::vector<RegionImpl::Part>& parts) {
        std::vector<int> found;
        for (const auto& part : parts) found.push_back(part.placement.kind);
        return found;
    };
    const auto octave = Make<HighOctaveRegion>(480, 2100, 7)->Parts();
    ASSERT_THAT(kinds(octave), ElementsAre(RegionImpl::kStartKind, RegionImpl::kMiddleKind, RegionImpl::kEndKind));
    EXPECT_EQ(octave[1].line->GetStartTick(), 960);
    // From the line's start (x 1000, moved in by s/4) to the page's edge, over the stave's lines.
    EXPECT_EQ(octave[1].placement.rect, (owl::TRect{925, 1650, right + 100, 2050}));
    // Only its end on the page: the line before the end still shows it.
    EXPECT_THAT(kinds(Make<LowOctaveRegion>(-100, 2100, 7)->Parts()),
                ElementsAre(RegionImpl::kMiddleKind, RegionImpl::kMiddleKind, RegionImpl::kEndKind));
    // Neither end on the page: every line of it.
    EXPECT_THAT(kinds(Make<HighOctaveRegion>(-100, 4000, 7)->Parts()),
                ElementsAre(RegionImpl::kMiddleKind, RegionImpl::kMiddleKind, RegionImpl::kMiddleKind));
    EXPECT_THAT(kinds(Make<PedalRegion>(480, 2100, 7)->Parts()),
                ElementsAre(RegionImpl::kStartKind, RegionImpl::kEndKind));
    // Running past the song's end, it ends with the song's last line, its hook there.
    world.model.song->AddToList(CreateEndOfSong(world.Services(), 2880));
    const auto pastTheEnd = Make<HighOctaveRegion>(480, 4000, 7)->Parts();
    ASSERT_THAT(kinds(pastTheEnd), ElementsAre(RegionImpl::kStartKind, RegionImpl::kMiddleKind, RegionImpl::kEndKind));
    EXPECT_EQ(pastTheEnd[2].line->GetStartTick(), 1920);
    world.context.SetPageView(&world.page);
}

// Lines whose opening bar line stands at x 600, left of the clef and the signs, and whose
// bars close with a bar line at their first tick.
class BarredPage : public TestPageView {
public:
    class Line : public TwoLinePage::Line {
    public:
        using TwoLinePage::Line::Line;
        int TickToX(int tick, int mode) const override {
            if (mode == kBarMark && (tick == GetStartTick() || tick == GetStartTick() + 480)) {
                return tick == GetStartTick() ? 600 : 1000 + 2 * 480;
            }
            return TwoLinePage::Line::TickToX(tick, mode);
        }
    };
    std::shared_ptr<IPageLine> FindLine(int tick) const override {
        if (tick < 0 || tick >= 1920) return nullptr;
        return tick < 960 ? std::make_shared<Line>(0, 0) : std::make_shared<Line>(960, 2000);
    }
};

// A region that starts on a line's first bar starts over its first note, not at the opening
// bar line under the bar number and over the brace; one that starts on a bar line inside the
// line starts at that bar line.
TEST_F(RegionsTest, ARegionOnALinesFirstBarStartsAtItsFirstNote) {
    BarredPage lines;
    world.context.SetPageView(&lines);
    const struct {
        int start;
        int x;
    } cases[] = {{960, 1000 + 25}, {0, 1000 + 25}, {960 + 480, 1960 + 25}, {960 + 240, 1480 + 25}};
    for (const auto& [start, x] : cases) {
        const auto octave = Make<HighOctaveRegion>(start, start + 200, 40);
        const auto parts = octave->Parts();
        ASSERT_FALSE(parts.empty()) << start;
        EXPECT_EQ(parts[0].placement.anchor.x, x) << start;
        EXPECT_EQ(octave->GetXPosition(start), x - 25) << start;
    }
    world.context.SetPageView(&world.page);
}

TEST_F(RegionsTest, RegionsWithoutADialogDoNothingOnDoubleClick) {
    auto pedal = Listed<PedalRegion>(960, 1200, 31);
    pedal->EditPart(0, 0, RegionImpl::kWholeKind);
    Listed<CrescendoRegion>(960, 1200, 31)->EditPart(0, 0, RegionImpl::kWholeKind);
    EXPECT_THAT(editor.calls, IsEmpty());
    EXPECT_THAT(editor.asked, IsEmpty());
    EXPECT_EQ(LastOperation(), "");
}

TEST_F(RegionsTest, UndoingAMoveToAnotherTrackPutsTheRegionBackUnderItsOldTrack) {
    auto pedal = Listed<PedalRegion>(960, 1200, 31);
    auto other = world.Listed("Violin");
    world.model.song->StartNewOperation("Edit");
    pedal->SetTrack(other);
    world.model.song->Undo();
    EXPECT_EQ(pedal->GetTrack(), track);
    EXPECT_TRUE(pedal->IsInSongList());
    EXPECT_EQ(InList<PedalRegion>().size(), 1u);
}

// Draws the part of kind on one line from x0 = 1000 to x1 = 3000 at y = 500 (s = 100).
template <typename T>
std::unique_ptr<NotationCanvas> DrawPart(T& region, int kind = RegionImpl::kWholeKind, int x1 = 3000, int scale = 10) {
    auto canvas = std::make_unique<NotationCanvas>(4200, 1200, 100, scale);
    canvas->Draw(region, {.kind = kind, .position = {1000, 500}, .rect = {900, 300, x1 + 100, 700}, .object = {}});
    return canvas;
}

TEST_F(RegionsTest, PedalAndOctaveMarksDrawTheirCharacterLineAndHook) {
    auto pedal = Make<PedalRegion>(0, 0, 0);
    auto picture = DrawPart(*pedal);
    EXPECT_TRUE(picture->Save("region-pedal.png"));
    EXPECT_TRUE(picture->InkIn({1000, 400, 1290, 600})) << "the pedal mark before the line";
    EXPECT_TRUE(picture->InkIn({1400, 590, 2900, 610})) << "the line at y + s";
    EXPECT_TRUE(picture->InkIn({2990, 460, 3010, 590})) << "the hook up to y - s/2";
    EXPECT_FALSE(picture->InkIn({1400, 300, 2900, 580}));
    EXPECT_FALSE(picture->InkIn({1300, 611, 2900, 700}));

    auto up = Make<PedalUpRegion>(0, 0, 0);
    auto upPicture = DrawPart(*up);
    EXPECT_TRUE(upPicture->Save("region-pedal-up.png"));
    EXPECT_TRUE(upPicture->InkIn({1400, 390, 2900, 410})) << "the line at y - s";
    EXPECT_TRUE(upPicture->InkIn({2990, 410, 3010, 540})) << "the hook down to y + s/2";
    EXPECT_FALSE(upPicture->InkIn({1400, 560, 2900, 700}));

    // A part too short for the line shows only its character; an end part has none.
    NotationCanvas markOnly(4200, 1200, 100, 10);
    markOnly.Glyph(static_cast<char>(149), 1000, 600);
    EXPECT_TRUE(DrawPart(*pedal, RegionImpl::kWholeKind, 1300)->SameAs(markOnly));
    auto endPicture = DrawPart(*pedal, RegionImpl::kEndKind);
    EXPECT_FALSE(endPicture->InkIn({1000, 400, 1290, 580})) << "no character on an end part";
    EXPECT_TRUE(endPicture->InkIn({1010, 590, 1290, 610})) << "its line starts at x0";
    EXPECT_TRUE(endPicture->InkIn({2990, 460, 3010, 590})) << "the end part lets the pedal up";
    // A part broken off at the end of a line holds the pedal down into the next line.
    const auto startPicture = DrawPart(*pedal, RegionImpl::kStartKind);
    EXPECT_TRUE(startPicture->InkIn({1400, 590, 2900, 610}));
    EXPECT_FALSE(startPicture->InkIn({2990, 460, 3010, 585})) << "no hook at the line's end";
    EXPECT_FALSE(DrawPart(*up, RegionImpl::kStartKind)->InkIn({2990, 415, 3010, 540}));

    auto low = Make<LowOctaveRegion>(0, 0, 0);
    auto lowPicture = DrawPart(*low);
    EXPECT_TRUE(lowPicture->Save("region-low-octave.png"));
    // Dashes of 133 every 200 from x0 + 3s.
    EXPECT_TRUE(lowPicture->InkIn({1320, 590, 1420, 610}));
    EXPECT_FALSE(lowPicture->InkIn({1445, 590, 1490, 610}));
    EXPECT_TRUE(lowPicture->InkIn({2990, 460, 3010, 590}));
    auto high = Make<HighOctaveRegion>(0, 0, 0);
    auto highPicture = DrawPart(*high);
    EXPECT_TRUE(highPicture->InkIn({1320, 390, 1420, 410}));
    EXPECT_TRUE(highPicture->InkIn({2990, 410, 3010, 540}));
    // On the later lines it reaches the octave line shows its sign again; a pedal mark does not.
    // Only the part that holds its end closes with the hook: one broken off at the end of a line
    // runs on without it.
    EXPECT_TRUE(DrawPart(*low, RegionImpl::kEndKind)->SameAs(*lowPicture));
    EXPECT_TRUE(DrawPart(*high, RegionImpl::kEndKind)->SameAs(*highPicture));
    for (const int kind : {RegionImpl::kStartKind, RegionImpl::kMiddleKind}) {
        const auto lowPart = DrawPart(*low, kind);
        EXPECT_TRUE(lowPart->InkIn({1000, 400, 1290, 580})) << kind << ": the sign";
        EXPECT_TRUE(lowPart->InkIn({1320, 590, 1420, 610})) << kind << ": the line";
        EXPECT_FALSE(lowPart->InkIn({2990, 460, 3010, 585})) << kind << ": no hook";
        const auto highPart = DrawPart(*high, kind);
        EXPECT_TRUE(highPart->InkIn({1320, 390, 1420, 410})) << kind << ": the line";
        EXPECT_FALSE(highPart->InkIn({2990, 415, 3010, 540})) << kind << ": no hook";
    }
    world.context.GetDisplaySettings()->OctaveRegionUse8va = 1;
    EXPECT_FALSE(DrawPart(*low)->SameAs(*lowPicture)) << "8va in place of 8ve";
}

// A line of one bar whose closing bar line stands at x 1960 (tick 960 at 1000 + tick).
class ClosedBarPage : public TestPageView {
public:
    class Line : public TwoLinePage::Line {
    public:
        using TwoLinePage::Line::Line;
        int TickToX(int tick, int mode) const override {
            if (mode == kBarMark) return tick == GetEndTick() ? 1960 : -1;
            return tick < GetEndTick() ? 1000 + tick : -1;
        }
    };
    std::shared_ptr<IPageLine> FindLine(int tick) const override {
        return tick >= 0 && tick < 960 ? std::make_shared<Line>(0, 0) : nullptr;
    }
};

// An octave line that starts on the last note before a bar line, closer to it than its mark is
// wide (a leap up at the end of a close bar): the mark stands before the bar line, not on it.
// One with room before the bar line keeps its place over its first note.
TEST_F(RegionsTest, AnOctaveMarkStandsBeforeTheBarLineAfterItsFirstNote) {
    ClosedBarPage page;
    world.context.SetPageView(&page);
    auto high = Make<HighOctaveRegion>(900, 959, 40);
    const auto draw = [&](int x0) {
        auto canvas = std::make_unique<NotationCanvas>(4200, 1200, 100, 10);
        canvas->Draw(*high, {.kind = RegionImpl::kWholeKind,
                             .position = {x0, 500},
                             .rect = {x0 - 100, 300, 3100, 700},
                             .object = {}});
        return canvas;
    };
    const auto close = draw(1900);
    EXPECT_FALSE(close->InkIn({1940, 300, 1980, 700})) << "nothing on the bar line";
    EXPECT_TRUE(close->InkIn({1610, 400, 1910, 700})) << "the mark before it";
    const auto roomy = draw(1500);
    EXPECT_TRUE(roomy->InkIn({1500, 500, 1700, 700})) << "the mark at its note";
    EXPECT_FALSE(roomy->InkIn({1200, 300, 1490, 700}));
    world.context.SetPageView(&world.page);
}

TEST_F(RegionsTest, HairpinsOpenByTheirGapOnEveryPart) {
    auto crescendo = Make<CrescendoRegion>(0, 0, 0);
    for (const int kind : {RegionImpl::kWholeKind, RegionImpl::kStartKind, RegionImpl::kEndKind}) {
        auto picture = DrawPart(*crescendo, kind);
        // From (3000, 450) to (1000, 500) to (3000, 550): at x 2000 the strokes are 25 off the middle.
        EXPECT_TRUE(picture->InkIn({1990, 465, 2010, 485})) << kind;
        EXPECT_TRUE(picture->InkIn({1990, 515, 2010, 535})) << kind;
        EXPECT_FALSE(picture->InkIn({1990, 492, 2010, 508})) << kind;
        EXPECT_FALSE(picture->InkIn({2000, 300, 3100, 430})) << kind;
    }
    auto diminuendo = Make<DecrescendoRegion>(0, 0, 0);
    auto picture = DrawPart(*diminuendo);
    EXPECT_TRUE(picture->Save("region-diminuendo.png"));
    EXPECT_TRUE(picture->InkIn({1010, 440, 1100, 470})) << "open at the start";
    EXPECT_FALSE(picture->InkIn({2900, 440, 2990, 480})) << "closed at the end";
    NotationCanvas point(4200, 1200, 100, 10);
    point.Draw(*diminuendo,
               {.kind = RegionImpl::kEndPointKind, .position = {3000, 500}, .rect = {3000, 500, 3000, 500}});
    EXPECT_EQ(point.Ink(), 0) << "the end point draws nothing";
}

TEST_F(RegionsTest, AMultiBarRestCentresItsNumberOverTheBar) {
    auto rest = Listed<MultiBarRestRegion>(0, 240, 20, 12);
    // Fine enough for the end strokes, six units wide.
    auto picture = DrawPart(*rest, RegionImpl::kWholeKind, 3000, 2);
    EXPECT_TRUE(picture->Save("region-multibar-rest.png"));
    // The number's ink: between the end strokes and above the bar.
    int left = 4000, right = 0, bottom = 0;
    for (int x = 1100; x < 2900; x += 10) {
        if (picture->InkIn({x, 200, x + 10, 480})) left = std::min(left, x), right = std::max(right, x + 10);
    }
    for (int y = 200; y < 480; y += 10) {
        if (picture->InkIn({1100, y, 2900, y + 10})) bottom = std::max(bottom, y + 10);
    }
    EXPECT_NEAR((left + right) / 2, 2000, 20) << "centred at x0 + (x1 - x0) / 2";
    EXPECT_NEAR(bottom, 467, 15) << "on the baseline s/3 above the bar";
    EXPECT_TRUE(picture->InkIn({1200, 490, 2800, 510})) << "the bar";
    EXPECT_TRUE(picture->InkIn({990, 455, 1010, 480})) << "the start stroke";
    EXPECT_TRUE(picture->InkIn({2990, 520, 3010, 545})) << "the end stroke";
    EXPECT_FALSE(picture->InkIn({1020, 455, 1200, 485})) << "nothing between the stroke and the number";

    auto endPart = DrawPart(*rest, RegionImpl::kEndKind, 3000, 2);
    EXPECT_FALSE(endPart->InkIn({1100, 200, 2900, 480})) << "the end part carries no number";
    EXPECT_FALSE(endPart->InkIn({990, 455, 1010, 480})) << "nor the start stroke";
    EXPECT_TRUE(endPart->InkIn({2990, 520, 3010, 545}));
}

TEST_F(RegionsTest, AMultiBarRestPrintsOnlyWhenItsStaveIsTheOneStavePrinted) {
    auto rest = Listed<MultiBarRestRegion>(0, 240, 20, 3);
    auto other = world.ListedStave("Bass");
    world.context.SetDrawTarget(zt::kPrinterTarget);
    EXPECT_EQ(DrawPart(*rest)->Ink(), 0) << "two staves printed";
    other->SetHidden(true);
    EXPECT_GT(DrawPart(*rest)->Ink(), 0) << "only its own stave printed";
    stave->SetHidden(true);
    other->SetHidden(false);
    EXPECT_EQ(DrawPart(*rest)->Ink(), 0) << "another stave printed alone";
    world.context.SetDrawTarget(zt::kMetafileTarget);
    EXPECT_GT(DrawPart(*rest)->Ink(), 0) << "metafiles always show it";
}

TEST_F(RegionsTest, AddingAMultiBarRestAsksItsNumberAndWarnsUntilToldNotTo) {
    RecordingUserDialogs dialogs;
    dialogs.tickDontShowAgain = true;
    auto prototype = Make<MultiBarRestRegion>(0, 0, 0, 5);
    prototype->Incorporate(0, stave, track, 960, 20);  // cancelled
    ASSERT_EQ(InList<MultiBarRestRegion>().size(), 1u);
    EXPECT_EQ(InList<MultiBarRestRegion>()[0]->GetCount(), 0) << "cancel still adds it";
    EXPECT_EQ(LastOperation(), "Add Multibar rest");
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, UserRequest::Kind::Warning);
    EXPECT_THAT(dialogs.Texts()[0], ::testing::StartsWith("This object will only print if printing a single stave."));
    EXPECT_FALSE(world.config->GetBool("Warnings.PrintOnSingleStave", true));

    editor.count = 8;
    prototype->Incorporate(0, stave, track, 1920, 20);
    EXPECT_EQ(InList<MultiBarRestRegion>()[1]->GetCount(), 8);
    EXPECT_EQ(dialogs.Requests().size(), 1u) << "no second warning";
    EXPECT_THAT(editor.asked, ElementsAre(0, 0));
}

TEST_F(RegionsTest, EditingAMultiBarRestsNumber) {
    auto rest = Listed<MultiBarRestRegion>(0, 240, 20, 4);
    rest->EditPart(0, 0, RegionImpl::kWholeKind);  // cancelled
    EXPECT_EQ(LastOperation(), "");
    world.model.song->StartNewOperation("Probe");
    const int operationOnly = world.Store().GetUndoCount();
    world.Forget();
    editor.count = 4;
    rest->EditPart(0, 0, RegionImpl::kWholeKind);
    EXPECT_EQ(LastOperation(), "Edit Multibar rest");
    EXPECT_EQ(world.Store().GetUndoCount(), operationOnly) << "the same number takes no snapshot";
    EXPECT_EQ(world.model.notifier.actions.size(), 1u) << "but is announced";
    editor.count = 9;
    rest->EditPart(0, 0, RegionImpl::kWholeKind);
    EXPECT_EQ(rest->GetCount(), 9);
    world.model.song->Undo();
    EXPECT_EQ(rest->GetCount(), 4);
    EXPECT_THAT(editor.asked, ElementsAre(4, 4, 4));
}

TEST_F(RegionsTest, AddingARepeatBracketWhereOneStandsUpdatesIt) {
    auto prototype = Make<RepeatRegion>(0, 0, 0, 0);
    prototype->Incorporate(0, stave, track, 960, 20);  // cancelled
    EXPECT_THAT(InList<RegionImpl>(), IsEmpty());
    EXPECT_EQ(LastOperation(), "");

    editor.repeat = 2;
    prototype->Incorporate(0, stave, track, 960, 20);
    ASSERT_EQ(InList<RepeatRegion>().size(), 1u);
    const auto first = InList<RepeatRegion>()[0];
    EXPECT_EQ(first->GetNumber(), 2);
    first->SetEndTick(1500);
    world.Forget();

    editor.repeat = 3;
    prototype->Incorporate(0, stave, track, 960, 22);
    ASSERT_EQ(InList<RepeatRegion>().size(), 1u);
    EXPECT_EQ(InList<RepeatRegion>()[0], first);
    EXPECT_EQ(first->GetNumber(), 3);
    EXPECT_EQ(first->GetEnd(), 1200);
    EXPECT_EQ(LastOperation(), "Add Repeat Region");
    world.model.song->Undo();
    EXPECT_EQ(first->GetNumber(), 2);
    EXPECT_EQ(first->GetEnd(), 1500);

    Make<RepeatContinue>(0, 0, 0, 0)->Incorporate(0, stave, track, 960, 20);
    EXPECT_EQ(InList<RegionImpl>().size(), 2u) << "an open bracket is added beside it";
    EXPECT_THAT(editor.asked, ElementsAre(1, 1, 1, 2)) << "the open bracket offers the second ending";
}

// In a narrow bar the end would stand on the start: it keeps 1.5 spacings from it, so that
// its handle is taken alone and an open bracket shows its line.
TEST_F(RegionsTest, ANarrowRegionKeepsItsEndHandleApartFromItsStart) {
    auto ending = Make<RepeatContinue>(960, 1000, 31, 2);
    const auto parts = ending->Parts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].placement.anchor, (owl::TPoint{985, -550}));
    EXPECT_EQ(parts[1].placement.anchor, (owl::TPoint{985 + 150, -550}));
    EXPECT_EQ(parts[0].placement.rect, (owl::TRect{885, -750, 985 + 150 + 100, -350}));
    const auto picture = DrawPart(*ending, RegionImpl::kWholeKind, 1000 + 150);
    EXPECT_TRUE(picture->InkIn({1010, 390, 1140, 410})) << "the bracket's line";
}

TEST_F(RegionsTest, RepeatBracketsDrawTheirNumberLineAndStrokes) {
    auto closed = Make<RepeatRegion>(0, 0, 0, 1);
    auto open = Make<RepeatContinue>(0, 0, 0, 1);
    auto closedPicture = DrawPart(*closed);
    EXPECT_TRUE(closedPicture->Save("region-repeat.png"));
    EXPECT_TRUE(closedPicture->InkIn({1050, 480, 1150, 600})) << "the ending number inside the bracket";
    EXPECT_TRUE(closedPicture->InkIn({1100, 390, 2900, 410})) << "the line at y - s";
    EXPECT_TRUE(closedPicture->InkIn({2990, 420, 3010, 590})) << "the end stroke";
    EXPECT_FALSE(closedPicture->InkIn({990, 420, 1010, 470})) << "no start stroke by default";
    auto openPicture = DrawPart(*open);
    EXPECT_TRUE(openPicture->Save("region-repeat-continue.png"));
    EXPECT_TRUE(openPicture->InkIn({990, 420, 1010, 590})) << "an open bracket always has its start stroke";
    EXPECT_FALSE(openPicture->InkIn({2990, 420, 3010, 590})) << "and never an end stroke";

    world.context.GetAppSettings()->leftDropOnRepeatMarkers = true;
    EXPECT_TRUE(DrawPart(*closed)->InkIn({990, 420, 1010, 470}));
    closed->SetNumber(0);
    EXPECT_FALSE(DrawPart(*closed)->InkIn({1050, 480, 1150, 580})) << "no number for None";
}

}  // namespace
}  // namespace zt::test
