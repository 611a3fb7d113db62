// A person writing with the mouse on the real page window: the mouse goes down, moves and
// comes up at the page points where things show, as the desktop delivers it, and the tools do
// the rest. Two quavers are placed, the second dragged next to the first, the two tied and
// beamed; then every step is undone and redone, with the song checked after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/imusictool.h"
#include "core/iundo.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/windowtester.h"
#include "support/score_window.h"
#include "tools/musictool.h"

namespace zt::test {
namespace {

constexpr int kNoteTool = 2;
constexpr int kTieTool = 4;
constexpr int kBeamTool = 7;
constexpr int kQuaver = 120;

class ToolSession : public ::testing::Test {
protected:
    ToolSession() {
        score.context.SetMusicToolFactory(&CreateMusicTool);
        stave = score.AddStave("Treble");
        score.EndAt(4 * 960);
        score.song->ClearUndoHistory();
        // A grid of quavers.
        score.context.SetTicksPerDivision(kQuaver);
        score.Show(900, 400, 12);
        tester = std::make_unique<owl::TWindowTester>(*score.window);
    }

    // The page point of a tick and step on the stave, as the client pixel the hand goes to.
    owl::TPoint Pixel(int tick, int pitch) const { return score.ToClient(score.PointOf(tick, pitch, stave)); }
    owl::TPoint PixelOf(const std::shared_ptr<MusicObjectImpl>& object) const {
        const auto entry = score.WholeEntryOf(object);
        EXPECT_NE(entry, nullptr);
        return entry ? score.ToClient(entry->GetPosition()) : owl::TPoint();
    }
    void Click(owl::TPoint at) {
        tester->MoveMouse(at);
        tester->ButtonDown(MK_LBUTTON, at);
        tester->ButtonUp(MK_LBUTTON, at);
        owl::TDialogTester::Pump();
    }
    // Down at one point, across in steps, up at the other.
    void Drag(owl::TPoint from, owl::TPoint to) {
        tester->MoveMouse(from);
        tester->ButtonDown(MK_LBUTTON, from);
        for (int step = 1; step <= 4; ++step) {
            tester->MoveMouse({from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4});
        }
        tester->ButtonUp(MK_LBUTTON, to);
        owl::TDialogTester::Pump();
    }
    // What the frame does after Undo and Redo: the page laid out and painted again.
    void Repaint() {
        score.window->GetDisplayList()->SetNeedsRebuild(true);
        score.Repaint();
    }
    std::shared_ptr<MusicObjectImpl> NoteAt(int tick) const {
        for (const auto& [key, entry] : *score.song->GetNoteList()) {
            auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry);
            if (object && object->IsNote() && object->GetTick() == tick) return object;
        }
        return nullptr;
    }
    int ToolType() const { return score.context.GetMusicTool()->GetType(); }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
    std::unique_ptr<owl::TWindowTester> tester;
};

TEST_F(ToolSession, PlaceDragTieAndBeamThenUndoAndRedoEverything) {
    // What each step leaves, and the name its undo carries.
    struct Step {
        std::string undoName;
        std::string dump;
    };
    std::vector<Step> steps{{"", ""}};
    const auto record = [&](const std::string& expected) {
        EXPECT_EQ(score.Dump(), expected);
        steps.push_back({score.context.GetUndoManager()->GetUndo().GetUndoDescription(), score.Dump()});
    };

    // The Notes palette's quaver, handed to the note tool; two clicks place two notes.
    score.context.SetMusicTool(kNoteTool);
    score.context.GetMusicTool()->SetDragObject(score.MakeNote(stave, 0, 35, kQuaver));
    Click(Pixel(0, 41));
    record("1 Note @0 tone 41 Treble Piano\n");
    Click(Pixel(480, 43));
    record("1 Note @0 tone 41 Treble Piano\n2 Note @480 tone 43 Treble Piano\n");

    // A right click makes the pointer current; the second note is dragged to follow the first.
    tester->ButtonDown(MK_RBUTTON, Pixel(960, 45));
    tester->ButtonUp(MK_RBUTTON, Pixel(960, 45));
    ASSERT_EQ(ToolType(), 1);
    const auto second = NoteAt(480);
    ASSERT_NE(second, nullptr);
    Drag(PixelOf(second), Pixel(120, 41));
    record("1 Note @0 tone 41 Treble Piano\n2 Note @120 tone 41 Treble Piano\n");

    // Tied and beamed by dragging from the first note to the second.
    const auto first = NoteAt(0);
    score.context.SetMusicTool(kTieTool);
    Drag(PixelOf(first), PixelOf(second));
    record(
        "1 Note @0 tone 41 Treble Piano tieR 3\n2 Note @120 tone 41 Treble Piano tieL 3\n"
        "3 Tie @-1 tone -1 Treble Piano\n");
    score.context.SetMusicTool(kBeamTool);
    Drag(PixelOf(first), PixelOf(second));
    record(
        "1 Note @0 tone 41 Treble Piano tieR 3 beam 4\n2 Note @120 tone 41 Treble Piano tieL 3 beam 4\n"
        "3 Tie @-1 tone -1 Treble Piano\n4 Beam @-1 tone -1 Treble Piano\n");

    const std::vector<std::string> names = {"", "Add Note", "Add Note", "Edit Note", "Tie Notes", "Beam Notes"};
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].undoName, names[i]) << "step " << i;

    for (std::size_t i = steps.size() - 1; i > 0; --i) {
        SCOPED_TRACE("undo of " + names[i]);
        score.song->Undo();
        Repaint();
        EXPECT_EQ(score.Dump(), steps[i - 1].dump);
    }
    for (std::size_t i = 1; i < steps.size(); ++i) {
        SCOPED_TRACE("redo of " + names[i]);
        score.song->Redo();
        Repaint();
        EXPECT_EQ(score.Dump(), steps[i].dump);
    }
    score.Save("tool_session_end");
}

}  // namespace
}  // namespace zt::test
