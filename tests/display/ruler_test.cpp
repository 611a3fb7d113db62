// A page line's marks and its mappings between ticks, x and pitches, and the page's line
// list: lookup, the current line and object positions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/divisionspacing.h"
#include "display/rulerwindow.h"
#include "notation/clef.h"
#include "notation/timesig.h"
#include "song/globallist.h"
#include "song/stave.h"
#include "support/layout_world.h"
#include "support/model_fakes.h"

using namespace zt::test;

namespace {

// Bar at 0, a division at 240, the closing bar at 480.
std::shared_ptr<Ruler> ThreeMarks(zt::IContext* context, std::shared_ptr<Stave> stave = nullptr) {
    auto line = std::make_shared<Ruler>(context, stave, stave);
    line->AddMark({500, 480, MarkType::Bar});
    line->AddMark({100, 0, MarkType::Bar});
    line->AddMark({300, 240, MarkType::Division});
    line->SetEndTick(480);
    return line;
}

class RulerTest : public ::testing::Test {
protected:
    LayoutWorld world;
};

TEST_F(RulerTest, TickToXInterpolatesBetweenMarksOnly) {
    const auto line = ThreeMarks(&world.context);
    struct Case {
        int tick;
        int kind;
        int x;
    };
    for (const auto& [tick, kind, x] : {Case{120, 0, 200}, Case{240, 1, 300}, Case{360, 0, 400}, Case{600, 0, 500},
                                        Case{-120, 0, 0}, Case{480, 13, 500}, Case{240, 13, -1}, Case{241, 10, -1}}) {
        EXPECT_EQ(line->TickToX(tick, kind), x) << tick << " kind " << kind;
    }
    EXPECT_EQ(Ruler(&world.context, nullptr, nullptr).TickToX(0, 0), -1);
}

TEST_F(RulerTest, StaveOffsetsAnswerForTheStavesNamedOnly) {
    const auto upper = MakeStaveToken(), lower = MakeStaveToken(), other = MakeStaveToken();
    Ruler line(&world.context, upper, lower);
    Ruler::StaveOffsets offsets;
    offsets.emplace_back(upper, 40);
    offsets.emplace_back(lower, 400);
    line.SetStaveOffsets(std::move(offsets));
    EXPECT_EQ(line.GetStaveOffset(*upper), 40);
    EXPECT_EQ(line.GetStaveOffset(*lower), 400);
    EXPECT_EQ(line.GetStaveOffset(*other), std::nullopt);
}

// A place kept for a print job is the line's as laid out when it was worked out: every change
// of the line's range or marks gives it a stamp no line had, and moving its staves does not.
TEST_F(RulerTest, EveryNewLayoutOfALineGetsANewStamp) {
    const auto stave = MakeStaveToken();
    const struct Case {
        const char* name;
        void (*change)(Ruler&);
    } cases[] = {
        {"a mark added", [](Ruler& line) { line.AddMark({200, 120, MarkType::Division}); }},
        {"marks cleared", [](Ruler& line) { line.ClearMarks(); }},
        {"clipped after a bar", [](Ruler& line) { line.ClipAfterBar(0); }},
        {"clipped from a tick", [](Ruler& line) { line.ClipFrom(240); }},
        {"stretched", [](Ruler& line) { line.StretchTo(700); }},
        {"a new start", [](Ruler& line) { line.SetStartTick(0); }},
        {"a new end", [](Ruler& line) { line.SetEndTick(480); }},
    };
    std::vector<std::uint64_t> seen{ThreeMarks(&world.context)->LayoutStamp()};
    for (const auto& c : cases) {
        const auto line = ThreeMarks(&world.context, stave);
        const auto before = line->LayoutStamp();
        c.change(*line);
        EXPECT_NE(line->LayoutStamp(), 0u) << c.name;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), line->LayoutStamp()), 0) << c.name;
        seen.push_back(before);
        seen.push_back(line->LayoutStamp());
    }
    const auto line = ThreeMarks(&world.context, stave);
    const auto laidOut = line->LayoutStamp();
    Ruler::StaveOffsets offsets;
    offsets.emplace_back(stave, 400);
    line->SetStaveOffsets(std::move(offsets));
    line->SetTop(1000);
    EXPECT_EQ(line->LayoutStamp(), laidOut) << "the staves moved, the marks stayed";
}

TEST_F(RulerTest, MarksAtOneTickAnswerTheRightMostX) {
    Ruler line(&world.context, nullptr, nullptr);
    line.AddMark({100, 0, MarkType::Bar});
    line.AddMark({300, 0, MarkType::Clef});
    line.AddMark({300, 0, MarkType::Division});
    line.AddMark({700, 960, MarkType::Bar});
    EXPECT_EQ(line.GetMarks()[1].kind, MarkType::Clef) << "equal x keep their order";
    EXPECT_EQ(line.TickToX(0, 0), 300);
    EXPECT_EQ(line.TickToX(480, 0), 500);
}

TEST_F(RulerTest, XToTickSnapsHalfwayToTheLaterMarkAndNeverAnswersTheEnd) {
    const auto line = ThreeMarks(&world.context);
    struct Case {
        int x;
        int mode;
        int tick;
    };
    for (const auto& [x, mode, tick] : {Case{200, 1, 240}, Case{199, 1, 0}, Case{50, 1, 0}, Case{400, 0, 360},
                                        Case{600, 0, 479}, Case{500, 0, 479}, Case{450, 1, 479}}) {
        EXPECT_EQ(line->XToTick(x, mode), tick) << x << " mode " << mode;
    }
    EXPECT_EQ(Ruler(&world.context, nullptr, nullptr).XToTick(10, 1), -1);
}

// A note's own start between two divisions places the ticks around it, but a click snaps only
// to the divisions and bars.
TEST_F(RulerTest, StartMarksPlaceTicksButClicksSnapPastThem) {
    const auto line = ThreeMarks(&world.context);
    line->AddMark({250, 180, MarkType::Start});
    EXPECT_EQ(line->TickToX(180, 1), 250);
    EXPECT_EQ(line->TickToX(210, 1), 275) << "between the start and the division";
    EXPECT_EQ(line->XToTick(260, 0), 192) << "unsnapped: between the marks around the x";
    EXPECT_EQ(line->XToTick(260, 1), 240) << "snapped: to the nearer of the division and the bar";
    EXPECT_EQ(line->XToTick(190, 1), 0);
}

// The room of a bar's last note may end close after its head (its Pad mark), with the bar line
// further on: a click just right of that head means the note's beat, not the next bar. Between
// the note and the bar line a click goes to the nearer of the two.
TEST_F(RulerTest, AClickRightOfABarsLastNoteStaysInItsBar) {
    Ruler line(&world.context, nullptr, nullptr);
    for (const RulerMark& mark : {RulerMark{100, 0, MarkType::Bar}, RulerMark{200, 0, MarkType::Division},
                                  RulerMark{400, 240, MarkType::Division}, RulerMark{420, 480, MarkType::Pad},
                                  RulerMark{600, 480, MarkType::Bar}, RulerMark{700, 480, MarkType::Division},
                                  RulerMark{900, 960, MarkType::Bar}}) {
        line.AddMark(mark);
    }
    line.SetEndTick(960);
    for (const auto& [x, tick] : {std::pair{430, 240}, {499, 240}, {500, 480}, {600, 480}, {650, 480}}) {
        EXPECT_EQ(line.XToTick(x, 1), tick) << x;
    }
}

TEST_F(RulerTest, ClippingAndStretching) {
    auto line = ThreeMarks(&world.context);
    line->AddMark({700, 720, MarkType::Division});
    line->ClipAfterBar(300);
    ASSERT_EQ(line->GetMarks().size(), 3u);
    EXPECT_EQ(line->GetMarks().back().x, 500);

    line->StretchTo(900);
    EXPECT_EQ(line->GetMarks().front().x, 100);
    EXPECT_EQ(line->GetMarks()[1].x, 500);
    EXPECT_NEAR(line->GetMarks().back().x, 900, 1);

    // The marks at the line's first tick (its bar line and signs) stay where they are; the rest
    // moves away from the right-most of them (factor (900 - 200) / (500 - 200) = 7/3).
    auto signed_ = ThreeMarks(&world.context);
    signed_->AddMark({200, 0, MarkType::KeySig});
    signed_->StretchTo(900);
    std::vector<int> xs;
    for (const auto& mark : signed_->GetMarks()) xs.push_back(mark.x);
    EXPECT_EQ(xs, (std::vector<int>{100, 200, 433, 900}));
    EXPECT_EQ(signed_->TickToX(0, zt::kInterpolatedMark), 200) << "the right-most mark at the first tick";
    EXPECT_EQ(signed_->TickToX(120, zt::kInterpolatedMark), 317);
}

// A line squeezed to its width keeps the room after a clef within it, whose glyph keeps its
// width: the rest gives way in proportion (factor (800 - 100 - 100) / (1000 - 100 - 100)).
// Stretched, every stretch grows alike.
TEST_F(RulerTest, ASqueezedLineKeepsTheRoomAfterAClef) {
    const auto marked = [this] {
        auto line = std::make_shared<Ruler>(&world.context, nullptr, nullptr);
        line->AddMark({100, 0, MarkType::Bar});
        line->AddMark({300, 240, MarkType::Start});
        line->AddMark({500, 480, MarkType::Clef});
        line->AddMark({600, 480, MarkType::Start});
        line->AddMark({1000, 960, MarkType::Bar});
        line->SetEndTick(960);
        return line;
    };
    const auto xs = [](const Ruler& line) {
        std::vector<int> x;
        for (const auto& mark : line.GetMarks()) x.push_back(mark.x);
        return x;
    };
    const auto squeezed = marked();
    squeezed->StretchTo(800);
    EXPECT_EQ(xs(*squeezed), (std::vector<int>{100, 250, 400, 500, 800}));
    const auto stretched = marked();
    stretched->StretchTo(1900);
    EXPECT_EQ(xs(*stretched), (std::vector<int>{100, 500, 900, 1100, 1900}));
}

TEST_F(RulerTest, PitchesMapToYOnTheStavesOfTheLine) {
    auto on = world.AddStave("on");
    auto off = world.AddStave("off");
    on->SetScreenOffset(0);
    auto line = ThreeMarks(&world.context, on);
    line->SetTop(1000);
    // Middle line at two spacings below the room's top; without a clef tick a G clef's shift.
    EXPECT_EQ(line->PitchToLineOffset(*on, 35, -1), 200 + 300);
    EXPECT_EQ(line->DisplayPitchToY(*on, 37, -1), 1000 + 200 + 300 - 100) << "a step is half a spacing";
    EXPECT_EQ(line->DisplayPitchToY(*off, 35, -1), -1);
    EXPECT_EQ(line->YToDisplayPitch(*on, 1500, -1), 35);
    EXPECT_EQ(line->YToDisplayPitch(*on, 1000000, -1), 5) << "never below 5";
}

TEST_F(RulerTest, PitchUnderAYReadsTheClefInForceAtTheTick) {
    auto stave = world.AddStave("clefs");
    stave->SetScreenOffset(0);
    // A bass clef from tick 480 on a treble stave.
    world.song->AddToList(CreateClef(world.Services(), stave, 480, 1));
    auto line = ThreeMarks(&world.context, stave);
    line->SetTop(1000);
    for (const int tick : {0, 240, 480, 600}) {
        const int y = line->DisplayPitchToY(*stave, 35, tick);
        EXPECT_EQ(line->YToDisplayPitch(*stave, y, tick), 35) << "at tick " << tick;
    }
    EXPECT_NE(line->DisplayPitchToY(*stave, 35, 0), line->DisplayPitchToY(*stave, 35, 600)) << "the clefs differ";
}

TEST_F(RulerTest, DivisionLengthsAndSteps) {
    const DivisionSpacing plain(240, false, 1.0);
    EXPECT_EQ(plain.DivisionLength(960, 240), 240);
    EXPECT_EQ(plain.DivisionLength(960, 0), 240) << "a crotchet";
    EXPECT_EQ(plain.DivisionLength(720, 500), 480) << "the nearest standard length";
    EXPECT_EQ(plain.NextDivisionTick(0, 960, 240), 240);
    EXPECT_EQ(plain.NextDivisionTick(0, 840, 240), 120) << "the bar's remainder";
    EXPECT_EQ(DivisionSpacing(240, true, 1.0).NextDivisionTick(0, 960, 240), 160);
    EXPECT_EQ(DivisionSpacing(240, false, 0.01).NextDivisionTick(0, 960, 240), 30) << "at least a demisemiquaver";
}

class RulerListTest : public ::testing::Test {
protected:
    std::shared_ptr<Ruler> Add(int start, int end, int top, int bottom, std::shared_ptr<Stave> first = nullptr,
                               std::shared_ptr<Stave> last = nullptr) {
        auto line = std::make_shared<Ruler>(&world.context, first, last);
        line->SetStartTick(start);
        line->SetEndTick(end);
        line->SetTop(top);
        line->SetBottom(bottom);
        world.Lines().AddRuler(line);
        return line;
    }

    LayoutWorld world;
};

TEST_F(RulerListTest, LinesStaySortedAndTheAddedOneIsCurrent) {
    auto second = Add(960, 1920, 2250, 3250);
    auto first = Add(0, 960, 1250, 2250);
    EXPECT_EQ(world.Lines().GetLines().front(), first);
    EXPECT_EQ(world.Lines().GetCurrentRuler(), first);
    EXPECT_EQ(world.Lines().GetCount(), 2);
    EXPECT_EQ(world.Lines().FindRuler(960), second);
    EXPECT_EQ(world.Lines().FindRuler(1920), nullptr);
    EXPECT_EQ(world.Lines().GetLineTop(1000), 2250);
    EXPECT_EQ(world.Lines().GetLineTop(5000), -1);
    EXPECT_EQ(world.Lines().TickToX(5000, 0), -1);

    world.Lines().SetCurrentRuler(2600);
    EXPECT_EQ(world.Lines().GetCurrentRuler(), second);
    world.Lines().SetCurrentRuler(100);
    EXPECT_EQ(world.Lines().GetCurrentRuler(), first) << "the first line's band reaches the paper's top";
    world.Lines().SetCurrentRuler(9000);
    EXPECT_EQ(world.Lines().GetCurrentRuler(), first) << "no band holds it: unchanged";

    EXPECT_TRUE(world.Lines().SelectRulerAtTick(1000));
    EXPECT_EQ(world.Lines().GetCurrentRuler(), second);
    world.Lines().Clear();
    EXPECT_EQ(world.Lines().GetCurrentRuler(), nullptr);
    EXPECT_EQ(world.Lines().GetCount(), 0);
    EXPECT_FALSE(world.Lines().SelectRulerAtTick(0));
}

// The song's title takes room above the first line, which then stands below the top margin:
// its band still reaches the paper's top, and the gap over it is not the second line's.
TEST_F(RulerListTest, TheTopLineBelowTheTitleReachesThePapersTop) {
    auto first = Add(0, 960, 1500, 2500);
    auto second = Add(960, 1920, 2500, 3500);
    for (const int y : {100, 1260, 1340, 1499, 2000}) {
        world.Lines().SetCurrentRuler(3000);
        ASSERT_EQ(world.Lines().GetCurrentRuler(), second);
        world.Lines().SetCurrentRuler(y);
        EXPECT_EQ(world.Lines().GetCurrentRuler(), first) << "y " << y;
    }
}

// Between two lines a point belongs to the line whose staves are nearer, whichever line was
// current. As in a hymn written by a user: the mouse came up from the lower line to put a fermata
// two spacings under the upper line's lowest stave, inside the upper line's own band, and the
// lower line stayed current because its band reached four spacings (its space below) up.
TEST_F(RulerListTest, BetweenTwoLinesTheNearerStavesTakeThePoint) {
    const int s = world.context.GetWidth();
    ASSERT_EQ(s, 100);
    auto stave = world.AddStave("a", {.spaceAbove = 4, .spaceBelow = 4});
    // Stave lines from 1400 to 1800 and from 2650 to 3050; the bands meet at 2250.
    auto upper = Add(0, 960, 1000, 2250, stave, stave);
    auto lower = Add(960, 1920, 2250, 3500, stave, stave);
    struct Case {
        std::shared_ptr<Ruler> current;
        int y;
        std::shared_ptr<Ruler> taken;
    } const cases[] = {
        {lower, 2000, upper},  // two spacings under the upper stave: the fermata's place
        {upper, 2000, upper},
        {lower, 2200, upper},  // 4 spacings from the upper stave, 4½ from the lower
        {upper, 2300, lower},  // in the lower band and nearer the lower stave
        {lower, 2300, lower},
        {upper, 2600, lower},
        {lower, 1700, upper},  // on the upper stave
        {upper, 2700, lower},  // on the lower stave
    };
    for (const auto& c : cases) {
        world.Lines().RestoreCurrentRuler(c.current);
        world.Lines().SetCurrentRuler(c.y);
        EXPECT_EQ(world.Lines().GetCurrentRuler(), c.taken)
            << "y " << c.y << " from the " << (c.current == upper ? "upper" : "lower") << " line";
    }
}

TEST_F(RulerListTest, TheCurrentLineTellsTheStavesItsNeighbours) {
    auto a = world.AddStave("a"), b = world.AddStave("b"), c = world.AddStave("c");
    auto* staves = world.song->GetStaveList();
    Add(0, 960, 1250, 2250, a, b);
    EXPECT_EQ(staves->GetNextStaveOnLine(a), b);
    EXPECT_EQ(staves->GetNextStaveOnLine(b), nullptr);
    world.Lines().Clear();
    EXPECT_EQ(staves->GetNextStaveOnLine(a), nullptr);
}

TEST_F(RulerListTest, ObjectPositionsFollowTheShownRule) {
    auto stave = world.AddStave("s");
    auto line = Add(0, 960, 1000, 2000, stave, stave);
    line->AddMark({100, 0, MarkType::Bar});
    line->AddMark({500, 960, MarkType::Bar});
    const auto placed = world.Lines().GetObjectPosition(480, -1, *stave, false);
    EXPECT_TRUE(placed.valid);
    EXPECT_EQ(placed.x, 300);
    EXPECT_EQ(placed.y, 1000 + 200);
    EXPECT_FALSE(world.Lines().GetObjectPosition(960, 35, *stave, false).valid) << "no line holds it";

    stave->SetHidden(true);
    EXPECT_FALSE(world.Lines().GetObjectPosition(480, 35, *stave, false).valid);
    world.context.SetDrawTarget(zt::kMetafileTarget);
    EXPECT_FALSE(world.Lines().GetObjectPosition(480, 35, *stave, false).valid);
    world.context.SetDrawTarget(zt::kPrinterTarget);
    const auto printed = world.Lines().GetObjectPosition(480, 35, *stave, false);
    EXPECT_TRUE(printed.valid) << "printable, though hidden on the screen";
    EXPECT_EQ(printed.y, 1000 + 200 + 300);
}

}  // namespace

// The ruler writes every bar number and leaves out a beat number that would run into one,
// however many digits the bar number has, or into the beat number before it.
TEST(RulerLabels, ABeatNumberKeepsClearOfTheBarNumbersBesideIt) {
    const auto bar = [](int x, const std::string& text) { return RulerLabel{x, 7 * int(text.size()), true, text}; };
    const auto beat = [](int x) { return RulerLabel{x, 7, false, "1"}; };
    const struct {
        const char* what;
        std::vector<RulerLabel> labels;
        std::vector<bool> shown;
    } cases[] = {
        {"a one-digit bar number leaves room for beat 1", {bar(100, "7"), beat(117)}, {true, true}},
        {"a four-digit bar number reaches beat 1", {bar(100, "7661"), beat(117)}, {true, false}},
        {"a beat further on shows", {bar(100, "7661"), beat(117), beat(140)}, {true, false, true}},
        {"nor may the last beat run into the next bar number", {beat(85), bar(100, "1000")}, {false, true}},
        {"a beat close to the beat before it stays out", {beat(20), beat(30), beat(40)}, {true, false, true}},
        {"bar numbers show even when they meet", {bar(100, "1000"), bar(110, "1001")}, {true, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(ShownRulerLabels(c.labels), c.shown) << c.what;
}

// A line that goes on inside a bar too wide for the line before opens with a mark where no bar
// line stands: the ruler writes no bar number there, only the beat it is, as over any beat.
TEST(RulerLabels, AMarkInsideABarReadsAsItsBeatNotAsABar) {
    LayoutWorld world;
    world.song->AddToList(CreateTimeSig(world.Services(), 0, 4, 2, false));
    const int crotchet = world.song->GetCrotchetDuration();
    const int beat = 2 * crotchet;
    const struct {
        const char* what;
        RulerMark mark;
        std::optional<RulerLabel> label;
    } cases[] = {
        {"the song's first bar line", {0, 0, MarkType::Bar}, RulerLabel{0, 0, true, "1"}},
        {"the second bar line", {0, 4 * beat, MarkType::Bar}, RulerLabel{0, 0, true, "2"}},
        {"a line going on at beat 3", {0, 2 * beat, MarkType::Bar}, RulerLabel{0, 0, false, "3"}},
        {"a line going on between beats", {0, 2 * beat + crotchet, MarkType::Bar}, std::nullopt},
        {"a beat", {0, beat, MarkType::Division}, RulerLabel{0, 0, false, "2"}},
        {"a division between beats", {0, crotchet, MarkType::Division}, std::nullopt},
        {"a signature", {0, 0, MarkType::TimeSig}, std::nullopt},
    };
    const auto* global = world.song->GetGlobalList();
    for (const auto& c : cases) {
        const auto label = RulerMarkLabel(*global, c.mark, crotchet);
        ASSERT_EQ(label.has_value(), c.label.has_value()) << c.what;
        if (!label) continue;
        EXPECT_EQ(label->barNumber, c.label->barNumber) << c.what;
        EXPECT_EQ(label->text, c.label->text) << c.what;
    }
}
