// Time signatures: adding merges into one at the same tick in one undo step, a 0/0
// prototype asks first, the start-up merge, widths, one display object per stave, the
// digits and the common and cut time signs, drag feedback and the dump.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <vector>

#include "core/undo.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "song/globallist.h"
#include "support/list_objects.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"

namespace zt::test {
namespace timesig_test {

// Checks time signatures on a spacing of 100, from which the expected boxes, glyph offsets and
// stave positions are worked out. A signature made by Make is a prototype outside the song:
// Incorporate, or Add on the global list, brings its values in, either by changing the signature
// that stands at the tick or by adding another. TimeSigs reads the list back to show which of the
// two happened. The drawing tests compare two canvases, one drawn by the signature and one built
// from the expected glyphs.
constexpr int kS = 100;

// The fixture has no staves of its own, as a time signature belongs to the global list; tests that
// need places on a stave add them.
class TimeSigTest : public ::testing::Test {
protected:
    std::shared_ptr<TimeSig> Make(int tick, int numerator, int denominator, bool alternate = false) {
        return CreateTimeSig(world.Services(), tick, numerator, denominator, alternate);
    }
    std::shared_ptr<TimeSig> Listed(int tick, int numerator, int denominator) {
        auto timeSig = Make(tick, numerator, denominator);
        // The signature is added directly, without Incorporate, so no merge or dialog takes part
        // in the setup.
        timeSig->AddToSongList(0);
        world.Forget();
        return timeSig;
    }
    std::vector<std::shared_ptr<TimeSig>> TimeSigs() const {
        return ObjectsOf<TimeSig>(*world.model.song->GetGlobalList());
    }

    NotationWorld world;
};

TEST_F(TimeSigTest, AddingWhereOneStandsChangesThatOneInOneUndoStep) {
    auto standing = Listed(960, 3, 4);
    Make(0, 6, 8)->Incorporate(0, nullptr, nullptr, 960, -1);
    // The list must hold the very object that stood there, not a replacement, because Undo is
    // expected to restore its values in place.
    ASSERT_THAT(TimeSigs(), ::testing::ElementsAre(standing));
    EXPECT_EQ(standing->GetNumerator(), 6);
    EXPECT_EQ(standing->GetDenominator(), 8);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Time Signature");
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("RebuildPage"));
    // A prototype with real values is added without the dialog.
    EXPECT_TRUE(world.editor.calls.empty());

    world.model.song->Undo();
    ASSERT_THAT(TimeSigs(), ::testing::ElementsAre(standing));
    EXPECT_EQ(standing->GetNumerator(), 3);
    EXPECT_EQ(standing->GetDenominator(), 4);
}

TEST_F(TimeSigTest, AddingElsewhereAddsANewSignature) {
    auto standing = Listed(0, 3, 4);
    Make(0, 5, 4, true)->Incorporate(0, nullptr, nullptr, 1920, -1);
    const auto all = TimeSigs();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->GetTick(), 1920);
    EXPECT_EQ(all[1]->GetNumerator(), 5);
    EXPECT_TRUE(all[1]->IsAlternateDisplay());
    // The added signature needs an id of its own, other than 0.
    EXPECT_NE(all[1]->GetId(), 0);
}

TEST_F(TimeSigTest, AZeroPrototypeAsksForItsValuesAndCancellingAddsNothing) {
    world.editor.answer = false;
    Make(0, 0, 0)->Incorporate(0, nullptr, nullptr, 0, -1);
    // The time signature palette's prototype before any choice is -1/-1: never added as such.
    Make(0, -1, -1)->Incorporate(0, nullptr, nullptr, 0, -1);
    EXPECT_THAT(world.editor.calls, ::testing::ElementsAre("EditTimeSig", "EditTimeSig"));
    EXPECT_TRUE(TimeSigs().empty());
    // A cancelled dialog must not leave an empty undo step behind.
    EXPECT_EQ(world.Store().GetUndoCount(), 0);

    world.editor.answer = true;
    world.editor.onEdit = [](MusicObjectImpl& object) {
        auto& timeSig = static_cast<TimeSig&>(object);
        timeSig.SetNumerator(7);
        timeSig.SetDenominator(8);
    };
    // One zero is enough to ask: here the numerator is 0 although the denominator is set. The
    // edited values are added at the tick of the call, 480.
    Make(0, 0, 4)->Incorporate(0, nullptr, nullptr, 480, -1);
    ASSERT_EQ(TimeSigs().size(), 1u);
    EXPECT_EQ(TimeSigs()[0]->GetNumerator(), 7);
    EXPECT_EQ(TimeSigs()[0]->GetTick(), 480);
}

// The start-up song adds 4/4, a tempo and 2/8 at tick 0, merging: it keeps one 2/8.
TEST_F(TimeSigTest, TheStartUpMergeKeepsTheLastValues) {
    auto* globals = world.model.song->GetGlobalList();
    // The second argument asks Add to merge. The tempo at the same tick stands between the
    // signatures, so the merge must look past objects of another type.
    globals->Add(Make(0, 4, 4), 2);
    globals->Add(CreateTempo(world.Services(), 0, 120), 2);
    globals->Add(Make(0, 2, 8), 2);
    const auto all = TimeSigs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->GetNumerator(), 2);
    EXPECT_EQ(all[0]->GetDenominator(), 8);
    EXPECT_FALSE(all[0]->IsAlternateDisplay());
    EXPECT_NE(all[0]->GetId(), 0);
}

TEST_F(TimeSigTest, TwoDigitSignaturesAreTwiceAsWide) {
    // Two digits in either number double the half width from one spacing to two, as 12/8 and 3/16
    // show; the height stays four spacings.
    struct Case {
        int numerator, denominator;
        owl::TRect rect;
    } cases[] = {
        {6, 8, {-kS, -2 * kS, kS, 2 * kS}},
        {12, 8, {-2 * kS, -2 * kS, 2 * kS, 2 * kS}},
        {3, 16, {-2 * kS, -2 * kS, 2 * kS, 2 * kS}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Make(0, c.numerator, c.denominator)->GetBoundingRect(), c.rect)
            << c.numerator << "/" << c.denominator;
    }
    world.context.SetWidth(101);  // odd: the left half is the smaller
    EXPECT_EQ(Make(0, 6, 8)->GetBoundingRect(), owl::TRect(-101, -202, 101, 202));
}

TEST_F(TimeSigTest, EveryStaveOfTheLineGetsACopyButOnlyTheFirstCanBeHit) {
    world.ListedStave("One", {.spaceAbove = 2}, 0);
    world.ListedStave("Two", {.spaceAbove = 1}, 1);
    auto three = world.ListedStave("Three", {.spaceAbove = 0}, 2);
    three->SetScreenOffset(1000);
    world.page.lineTop = 300;
    auto timeSig = Listed(480, 3, 4);
    auto placements = timeSig->CreateDisplayObjects();
    ASSERT_EQ(placements.size(), 3u);
    // Each anchor is the line top plus the stave's screen offset plus its space above and two
    // spacings, which reaches the middle line: 300 + (2 + 2) * 100 = 700 for the first and 300 +
    // 1000 + (0 + 2) * 100 = 1500 for the third.
    const int ys[] = {300 + 4 * kS, 300 + 3 * kS, 300 + 1000 + 2 * kS};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first copy gets kind 60, which takes hits; the others get 2010, which is for drawing
        // only.
        EXPECT_EQ(placements[i]->GetKind(), i == 0 ? 60 : 2010) << i;
        EXPECT_EQ(placements[i]->GetPosition(), owl::TPoint(480, ys[i])) << i;
        EXPECT_EQ(placements[i]->GetRect(), timeSig->GetBoundingRect().OffsetBy(480, ys[i])) << i;
    }
    // A mark recorded for the tick takes the place of the x worked out from the tick, 480.
    world.page.markX[{11, 480}] = 350;  // the line's time-signature mark
    EXPECT_EQ(timeSig->CreateDisplayObjects()[0]->GetPosition().x, 350);
    // With the line ending before tick 480 no stave gets a copy.
    world.page.lineEnd = 100;
    EXPECT_TRUE(timeSig->CreateDisplayObjects().empty());
}

// One form of a signature with the glyphs it should produce; what also names the test and the
// saved picture, so it must be unique and made of letters, digits or underscores.
struct DrawCase {
    const char* what;
    int numerator, denominator;
    bool alternate;
    // Expected glyphs: code and offset from the anchor.
    std::vector<std::tuple<char, int, int>> glyphs;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawCase; without it a failure would print the raw bytes of the case.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.what;
}

class TimeSigDrawingTest : public TimeSigTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(TimeSigDrawingTest, DrawsDigitsCentredOrTheSign) {
    const auto& c = GetParam();
    // The alternate flag changes 4/4 and 2/2 into a single sign; 3/4 has none and keeps its digits
    // even with the flag set.
    auto timeSig = Make(0, c.numerator, c.denominator, c.alternate);
    NotationCanvas drawn(3000, 3000, kS), expected(3000, 3000, kS);
    const int x = 1500, y = 1000;
    drawn.Draw(*timeSig, {.kind = 60, .position = {x, y}});
    // The offsets place the numerator at the anchor's height and the denominator, or the single
    // sign, two spacings lower.
    for (const auto& [code, dx, dy] : c.glyphs) expected.Glyph(code, x + dx, y + dy);
    EXPECT_TRUE(drawn.SameAs(expected));
    // Two blank canvases would also be equal, so the ink is checked separately.
    EXPECT_GT(drawn.Ink(), 0);
    drawn.Save(std::string("m_timesig") + c.what + ".png");
}

// Digits are d = 6s/5 = 120 apart; a group of n starts n*d/2 left of the anchor.
INSTANTIATE_TEST_SUITE_P(
    Forms, TimeSigDrawingTest,
    ::testing::Values(DrawCase{"common", 4, 4, true, {{47, 0, 2 * kS}}}, DrawCase{"cut", 2, 2, true, {{45, 0, 2 * kS}}},
                      DrawCase{"fourFourAsDigits", 4, 4, false, {{'4', -60, 0}, {'4', -60, 2 * kS}}},
                      DrawCase{"threeFourAlternate", 3, 4, true, {{'3', -60, 0}, {'4', -60, 2 * kS}}},
                      DrawCase{"twelveEight", 12, 8, false, {{'1', -120, 0}, {'2', 0, 0}, {'8', -60, 2 * kS}}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.what); });

TEST_F(TimeSigTest, OnlyTheHittableCopyDrawsTheHandle) {
    auto timeSig = Listed(0, 3, 4);
    // The signature is selected for both drawings, so the kind of the item alone decides about the
    // handle.
    timeSig->MarkSelected();
    NotationCanvas drawn(3000, 3000, kS);
    drawn.Draw(*timeSig, {.kind = 2010, .position = {1000, 2000}});
    EXPECT_TRUE(world.page.calls.empty());
    drawn.Draw(*timeSig, {.kind = 60, .position = {1000, 1000}});
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("DrawHandle+(1000,1000)"));
}

TEST_F(TimeSigTest, DragFeedbackIsABoxRightOfTheBarOnTheStave) {
    auto stave = world.ListedStave("One", {.spaceAbove = 1});
    world.page.lineTop = 100;
    // Tick 960 has a bar mark at 900, so the first box starts there; tick 500 has none and its box
    // starts at 500.
    world.page.markX[{13, 960}] = 900;  // a bar mark at the tick
    Canvas picture(10, 10);
    auto timeSig = Make(0, 3, 4);
    timeSig->DrawDragImage(picture.Dc(), {}, 960, -1, stave, false);
    timeSig->DrawDragImage(picture.Dc(), {}, 500, -1, stave, false);
    // Both boxes are two spacings wide and four high. Their top is the line top plus the stave's
    // space above, 100 + 100 = 200, and their bottom 200 + 400 = 600.
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("XorRect(900,200)(1100,600)", "XorRect(500,200)(700,600)"));
}

TEST_F(TimeSigTest, DumpsOneLine) {
    std::ostringstream out;
    Make(1920, 6, 8)->Dump(out);
    EXPECT_EQ(out.str(), "  1920\ttimesig\t\tNumerator\t6\tDenominator\t8\n");
}

}  // namespace timesig_test
}  // namespace zt::test
