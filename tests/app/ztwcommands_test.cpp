// The net under the main window's commands: a handler that throws after changing the song
// ends at the window, is logged, is told to the user, and leaves the song as it was.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/commandids.h"
#include "core/iselectable.h"
#include "core/iselectlist.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "song/musicobjectimpl.h"
#include "song/song.h"
#include "support/log_capture.h"
#include "support/main_frame.h"
#include "support/song_state.h"

namespace zt::test {
namespace {

// An id no menu, bar or key uses.
constexpr int kFailingCommand = 30977;

class CommandNet : public MainFrameTest {
protected:
    void SetUp() override {
        OpenFrame();
        OpenExample();
        // An earlier edit the failure must not take away: the song's earliest object deleted.
        const int notesAtFirst = NoteListSize();
        Song()->StartNewOperation("Delete");
        Song()->SelectAll();
        auto* selection = Song()->GetSelectList();
        const auto earliest = selection->GetEarliest();
        std::vector<ISelectList::Entry> others;
        for (const auto& entry : *selection)
            if (entry.get() != dynamic_cast<ISelectable*>(earliest.get())) others.push_back(entry);
        for (const auto& entry : others) selection->Remove(entry);
        selection->DeleteObjects();
        ASSERT_EQ(NoteListSize(), notesAtFirst - 1);
        undoCountBefore = Context().GetUndoManager()->GetUndo().GetUndoCount();
        stateBefore = State();
    }
    // The song's objects; an undo may list objects of one key in another order.
    std::multiset<std::string> State() {
        std::istringstream dump(DumpSongState(dynamic_cast<const ::Song&>(*Song())));
        std::multiset<std::string> lines;
        for (std::string line; std::getline(dump, line);) lines.insert(line);
        return lines;
    }
    // Clears every object of the song as the Clear command does.
    void ClearEverything() {
        Song()->StartNewOperation("Clear");
        Song()->SelectAll();
        Song()->GetSelectList()->DeleteObjects();
    }
    void ExpectSongAsBefore() {
        EXPECT_EQ(State(), stateBefore);
        auto& undo = Context().GetUndoManager()->GetUndo();
        EXPECT_EQ(undo.GetUndoCount(), undoCountBefore);
        EXPECT_TRUE(undo.IsRedoEmpty());
    }

    // The texts of the message boxes that told of a failed command.
    std::vector<std::string> FailureBoxes() {
        std::vector<std::string> texts;
        for (const auto& box : boxes.Shown())
            if (box.text.find("could not be completed") != std::string::npos) texts.push_back(box.text);
        return texts;
    }

    // Every object of the song that has a place in time.
    std::vector<std::shared_ptr<MusicObjectImpl>> TimedObjects() {
        Song()->SelectAll();
        std::vector<std::shared_ptr<MusicObjectImpl>> objects;
        for (const auto& entry : *Song()->GetSelectList())
            if (auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry); object && object->GetTick() >= 0)
                objects.push_back(object);
        Song()->DeselectAll();
        return objects;
    }

    int undoCountBefore = 0;
    std::multiset<std::string> stateBefore;
};

TEST_F(CommandNet, AHandlerThatThrowsAfterChangingTheSongIsLoggedToldAndUndone) {
    frame->SetCommandHandler(kFailingCommand, [this] {
        ClearEverything();
        ASSERT_NE(State(), stateBefore);
        throw std::runtime_error("the disk is full");
    });
    LogCapture log;
    EXPECT_TRUE(frame->EvCommand(kFailingCommand, 0));
    owl::TDialogTester::Pump();

    ExpectSongAsBefore();
    const auto told = FailureBoxes();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("the disk is full"), std::string::npos) << told[0];
    EXPECT_NE(log.Text().find("failed: the disk is full"), std::string::npos) << log.Text();
    // The window goes on: the next command works.
    Command(cmd::kSelectAll);
    EXPECT_FALSE(Song()->GetSelectList()->empty());
}

// A command that runs another one and then fails: the one it ran goes too, and the failure is
// caught once, whatever was thrown and by whichever way the command came in.
TEST_F(CommandNet, AFailureAfterANestedCommandUndoesBothAndIsToldOnce) {
    frame->SetCommandHandler(kFailingCommand, [this] {
        Command(cmd::kSelectAll);
        Command(cmd::kEditClear);
        ASSERT_NE(State(), stateBefore);
        throw 42;
    });
    EXPECT_TRUE(frame->SendAcceleratorCommand(kFailingCommand));
    owl::TDialogTester::Pump();

    ExpectSongAsBefore();
    EXPECT_EQ(FailureBoxes().size(), 1u);
    // The earlier edit is still there to undo.
    EXPECT_EQ(Context().GetUndoManager()->GetUndo().GetUndoDescription(), "Delete");
}

// The command records into the operation the user's last edit left open, moving again what
// that edit moved: exactly the command's changes go, and the edit stays one undo step.
TEST_F(CommandNet, AFailureInsideTheOpenOperationTakesAwayOnlyWhatTheCommandDid) {
    const auto afterDelete = State();
    Song()->SelectAll();
    Song()->ShiftSelection(0, 240);
    Song()->DeselectAll();
    undoCountBefore = Context().GetUndoManager()->GetUndo().GetUndoCount();
    stateBefore = State();
    ASSERT_NE(stateBefore, afterDelete);
    auto& undo = Context().GetUndoManager()->GetUndo();
    const auto shift = undo.GetUndoDescription();
    frame->SetCommandHandler(kFailingCommand, [this] {
        const auto objects = TimedObjects();
        for (const auto& object : objects) object->ShiftBy({0, 480});
        Song()->SelectAll();
        Song()->GetSelectList()->DeleteObjects();
        ASSERT_NE(State(), stateBefore);
        throw std::runtime_error("out of memory");
    });
    EXPECT_TRUE(frame->EvCommand(kFailingCommand, 0));
    owl::TDialogTester::Pump();

    ExpectSongAsBefore();
    EXPECT_EQ(undo.GetUndoDescription(), shift);
    Song()->Undo();
    EXPECT_EQ(State(), afterDelete);
    EXPECT_EQ(undo.GetUndoDescription(), "Delete");
    Song()->Redo();
    EXPECT_EQ(State(), stateBefore);
}

}  // namespace
}  // namespace zt::test
