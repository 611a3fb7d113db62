// Tempo marks: adding with the settings' tempo whatever the dialog answers, the dump line,
// the screen-only mark, its drawing, dragging and drag feedback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "core/displaysettings.h"
#include "core/undo.h"
#include "notation/tempo.h"
#include "song/globallist.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

// Checks tempo marks through a NotationWorld, whose editor, page and undo store stand in for the
// dialog, the page window and the song's history. Most tests put a mark into the song's global
// list with Listed, act on it, then compare the mark, the recorded page calls or the undo
// description. TempoIncorporateTest takes the other way in: an unlisted prototype adds the mark
// itself, and OnlyTempo finds the result in the list. Positions assume a spacing of 100 and a page
// on which a tick's x equals the tick.
class TempoTest : public ::testing::Test {
protected:
    explicit TempoTest(const std::string& settings = "") : world(settings) {}

    std::shared_ptr<Tempo> Make(int tick, int value) {
        return CreateTempo(world.Services(), tick, static_cast<std::uint16_t>(value));
    }
    std::shared_ptr<Tempo> Listed(int tick, int value) {
        auto tempo = Make(tick, value);
        tempo->AddToSongList(0);
        world.Forget();
        return tempo;
    }
    // The one tempo mark in the global list.
    std::shared_ptr<Tempo> OnlyTempo() const {
        // Stays null when the list holds no tempo mark, which the test after Undo relies on. A
        // second mark fails the test but does not stop the loop, so the last one found is
        // returned.
        std::shared_ptr<Tempo> found;
        for (const auto& [key, object] : *world.model.song->GetGlobalList()) {
            if (auto tempo = std::dynamic_pointer_cast<Tempo>(object)) {
                EXPECT_FALSE(found) << "a second tempo mark";
                found = tempo;
            }
        }
        return found;
    }

    NotationWorld world;
};

struct IncorporateCase {
    const char* settings;
    bool accepted;
    int expected;
};

class TempoIncorporateTest : public TempoTest, public ::testing::WithParamInterface<IncorporateCase> {
protected:
    // GetParam is a static member of WithParamInterface, so it may be called here although that
    // base is constructed after TempoTest.
    TempoIncorporateTest() : TempoTest(GetParam().settings) {}
};

TEST_P(TempoIncorporateTest, AddsAMarkAtTheTickWhateverTheDialogAnswers) {
    world.editor.answer = GetParam().accepted;
    // The edit sets 90, yet the refused cases expect the settings' tempo: an edit behind a
    // cancelled dialog must not reach the added mark. The prototype's own 60 is expected in no
    // case, so it must not leak through either.
    world.editor.onEdit = [](MusicObjectImpl& object) { static_cast<Tempo&>(object).SetTempo(90); };
    auto prototype = Make(0, 60);
    prototype->Incorporate(0, nullptr, nullptr, 720, 35);
    EXPECT_THAT(world.editor.calls, ::testing::ElementsAre("EditTempo"));
    const auto added = OnlyTempo();
    ASSERT_TRUE(added);
    EXPECT_NE(added, prototype);
    EXPECT_EQ(added->GetTick(), 720);
    EXPECT_EQ(added->GetTempo(), GetParam().expected);
    // The call passed tone 35 and no stave; a tempo mark belongs to the whole song and keeps
    // neither a tone nor a stave.
    EXPECT_EQ(added->GetTone(), -1);
    EXPECT_FALSE(added->GetStave());
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Tempo");
    world.model.song->Undo();
    EXPECT_FALSE(OnlyTempo());
}

INSTANTIATE_TEST_SUITE_P(Answers, TempoIncorporateTest,
                         ::testing::Values(IncorporateCase{"", false, 120},
                                           IncorporateCase{"Defaults { Tempo 96 }", false, 96},
                                           // A tempo of 0 would stall playback.
                                           IncorporateCase{"Defaults { Tempo 0 }", false, 120},
                                           IncorporateCase{"", true, 90}));

TEST_F(TempoTest, DumpsOneLine) {
    std::ostringstream out;
    Make(480, 96)->Dump(out);
    EXPECT_EQ(out.str(), "   480\ttempo\t\t96\n");
}

TEST_F(TempoTest, ShowsAMarkOnlyOnScreenAndOnlyWhenMidiEventsAreShown) {
    auto tempo = Listed(300, 120);
    world.page.lineTop = 2000;
    EXPECT_TRUE(tempo->CreateDisplayObjects().empty()) << "\"Display.MidiEvents\" -1";
    world.context.GetDisplaySettings()->MidiEvents = 128;
    const auto shown = tempo->CreateDisplayObjects();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetKind(), 120);
    // The anchor lies one spacing below the line top, 2000 + 100, and the rectangle reaches two
    // spacings from it to every side: 300 - 200 = 100 up to 300 + 200 = 500.
    EXPECT_EQ(shown[0]->GetPosition(), owl::TPoint(300, 2100));
    EXPECT_EQ(shown[0]->GetRect(), owl::TRect(100, 1900, 500, 2300));
    EXPECT_EQ(shown[0]->GetIndex(), -1);
    EXPECT_EQ(shown[0]->GetMusicObject(), tempo);
    ASSERT_TRUE(shown[0]->GetRuler());
    for (const int target : {zt::kPrinterTarget, zt::kMetafileTarget}) {
        world.context.SetDrawTarget(target);
        EXPECT_TRUE(tempo->CreateDisplayObjects().empty()) << target;
    }
    world.context.SetDrawTarget(zt::kScreenTarget);
    // The line now ends before tick 300, so the mark has no place even on the screen.
    world.page.lineEnd = 200;
    EXPECT_TRUE(tempo->CreateDisplayObjects().empty()) << "off the page";
}

TEST_F(TempoTest, DrawsItsMarkOneSpacingLeftOfTheAnchorAndAHandleWhenSelected) {
    auto tempo = Listed(300, 120);
    NotationCanvas drawn(2000, 2000, 100), expected(2000, 2000, 100);
    drawn.Draw(*tempo, {.kind = 120, .position = {1000, 1000}});
    expected.Glyph('>', 900, 1000);
    EXPECT_TRUE(drawn.SameAs(expected));
    EXPECT_GT(drawn.Ink(), 0);
    EXPECT_FALSE(tempo->IsHandleShown());

    tempo->MarkSelected();
    drawn.Draw(*tempo, {.kind = 120, .position = {1000, 1000}});
    EXPECT_THAT(world.page.calls, ::testing::Contains("DrawHandle+(1000,1000)"));
    EXPECT_TRUE(tempo->IsHandleShown());
    drawn.Save("tempo.png");
}

TEST_F(TempoTest, ADropMovesTheMarkUnlessTheSongPlays) {
    auto tempo = Listed(0, 120);
    tempo->MoveTo({}, 0);
    world.context.SetPlayBusy(true);
    // A refused drop leaves the drag usable: the second DropAt succeeds without another MoveTo.
    tempo->DropAt({}, {}, nullptr, 960, 30, 0);
    EXPECT_EQ(tempo->GetTick(), 0);
    world.context.SetPlayBusy(false);
    tempo->DropAt({}, {}, nullptr, 960, 30, 0);
    EXPECT_EQ(tempo->GetTick(), 960);
    EXPECT_TRUE(tempo->IsInSongList());
    EXPECT_EQ(world.Store().GetUndoDescription(), "Move Tempo");
    EXPECT_TRUE(world.page.calls.empty()) << "the page is not rebuilt";
}

TEST_F(TempoTest, DragFeedbackIsABoxTwoSpacingsWideBelowTheLineTop) {
    auto tempo = Make(0, 120);
    world.page.lineTop = 500;
    Canvas picture(10, 10);
    tempo->DrawDragImage(picture.Dc(), {}, 400, -1, nullptr, false);
    // The box runs one spacing to either side of tick 400, so 300 to 500, and two spacings down
    // from the line top, 500 to 700.
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("XorRect(300,500)(500,700)"));
    world.page.calls.clear();
    tempo->DrawDragImage(picture.Dc(), {}, 1 << 21, -1, nullptr, false);
    EXPECT_TRUE(world.page.calls.empty()) << "no line holds the tick";
}

}  // namespace
}  // namespace zt::test
