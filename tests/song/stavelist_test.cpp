// The song's staves in page order: numbering, titles, the current stave, the shown rule, the
// neighbours on the current line, page blocks and the room of clefs and key signatures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/ipagesize.h"
#include "core/keyrecord.h"
#include "notation/clef.h"
#include "notation/keysig.h"
#include "song/istaveeditor.h"
#include "song/keysiglist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "support/song_world.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// Exercises the stave list of a song through a fixture that gtest builds anew for each test, so no
// stave, current line or draw target carries over. Tests create staves with or without listing
// them, change them through the list or the stave itself, then compare titles and numbers in list
// order. The world's notifier records what the list announces, and the shared context supplies the
// draw target, page size and stave editor the answers depend on. Titles and numbers are checked
// separately because a stave's number need not equal its position.
class StaveListTest : public ::testing::Test {
protected:
    StaveList& Staves() { return *world.song->GetStaveList(); }
    void Forget() {
        world.notifier.events.clear();
        world.notifier.actions.clear();
    }

    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (const auto& stave : Staves()) numbers.push_back(stave->GetNumber());
        return numbers;
    }
    std::vector<std::string> Titles() { return Staves().GetStaveNames(); }
    std::shared_ptr<::Stave> Unlisted(const std::string& title, int number, bool visible = true, bool printable = true,
                                      int spaceAbove = 0) {
        ::Stave::Layout layout;
        layout.spaceAbove = spaceAbove;
        return ::MakeStave(world.Services(), layout, title, number, visible, printable);
    }
    // Drops the recorded notifications after adding, so a test that sets up with this sees just
    // the events of its own later steps.
    std::shared_ptr<::Stave> Listed(const std::string& title, int number, bool visible = true, bool printable = true) {
        auto stave = Unlisted(title, number, visible, printable);
        Staves().AddStave(stave);
        Forget();
        return stave;
    }

    SongWorld world;
};

// The return value tells the two cases apart: the new id when the list had to assign one, 0 when
// the stave came with its own. Both additions are announced.
TEST_F(StaveListTest, AddingGivesAMissingIdOnly) {
    auto fresh = Unlisted("A", 0);
    const int id = Staves().AddStave(fresh);
    EXPECT_NE(id, 0);
    EXPECT_EQ(fresh->GetId(), id);
    auto known = Unlisted("B", 1);
    known->SetId(4242);
    EXPECT_EQ(Staves().AddStave(known), 0);
    EXPECT_EQ(known->GetId(), 4242);
    EXPECT_THAT(world.notifier.events, ElementsAre(zt::StaveListChanged, zt::StaveListChanged));
}

// The newcomer asks for number 1, which is taken, so it lands behind that stave as number 2 and
// the old number 2 becomes 3. Undo has to take back the renumbering together with the insertion,
// or a gap would stay at 2.
TEST_F(StaveListTest, InsertingNumberOneRenumbersUndoably) {
    auto s0 = Listed("0", 0), s1 = Listed("1", 1), s2 = Listed("2", 2);
    world.song->StartNewOperation("Add Stave");
    auto inserted = Unlisted("new", 1);
    inserted->AddToSongList(0);
    EXPECT_THAT(Titles(), ElementsAre("0", "1", "new", "2")) << "after the stave that had the number";
    EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 3));

    world.song->Undo();
    EXPECT_THAT(Titles(), ElementsAre("0", "1", "2"));
    EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2));
    world.song->Redo();
    EXPECT_THAT(Titles(), ElementsAre("0", "1", "new", "2"));
    EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 3));
}

TEST_F(StaveListTest, AppendingPutsAnUnnumberedStaveLast) {
    Listed("a", 0);
    Listed("b", 1);
    auto c = Listed("c", 2);
    // Opens a gap (0, 1, 4) so the test can show that appending renumbers the whole list: c falls
    // back to 2 and the new stave gets 3, whatever number it arrived with.
    c->SetNumber(4);
    auto appended = Unlisted("d", 0);
    Staves().AppendStave(appended);
    EXPECT_THAT(Titles(), ElementsAre("a", "b", "c", "d"));
    EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 3));
}

TEST_F(StaveListTest, RemovingKeepsTheOthersNumbersAndClearsTheCurrentStave) {
    auto a = Listed("a", 0), b = Listed("b", 1), c = Listed("c", 2);
    Staves().SetCurrentStave(b);
    Staves().RemoveStave(b);
    // Removal leaves the gap at 1, unlike appending. Lookup by number must therefore compare
    // numbers and not index the list, where c now sits at position 1.
    EXPECT_THAT(Numbers(), ElementsAre(0, 2));
    EXPECT_EQ(Staves().FindStaveByNumber(1), nullptr);
    EXPECT_EQ(Staves().FindStaveByNumber(2), c);
    EXPECT_EQ(Staves().GetCurrentStave(), nullptr);
    EXPECT_THAT(world.notifier.events, ElementsAre(zt::StaveListChanged));

    world.notifier.events.clear();
    Staves().SetCurrentStave(a);
    // A stave that was never listed changes nothing: no event is sent and the current stave stays
    // selected.
    Staves().RemoveStave(Unlisted("outsider", 5));
    EXPECT_TRUE(world.notifier.events.empty());
    EXPECT_EQ(Staves().GetCurrentStave(), a);
}

TEST_F(StaveListTest, TitlesAreFoundIgnoringCaseAndDefaultTitlesAreFree) {
    EXPECT_EQ(Staves().MakeUniqueStaveName(), "Untitled Stave 2");
    auto taken = Listed("untitled stave 2", 0);
    Listed("", 1);
    // The taken title differs from the default one only in case, yet it still blocks number 2.
    EXPECT_EQ(Staves().MakeUniqueStaveName(), "Untitled Stave 3");
    EXPECT_EQ(Staves().FindStaveByName("UNTITLED Stave 2"), taken);
    EXPECT_EQ(Staves().FindStaveByName(""), nullptr) << "even with a stave without a title";

    EXPECT_EQ(Staves().SelectStaveByName("nobody"), nullptr);
    EXPECT_EQ(Staves().GetCurrentStave(), nullptr);
    EXPECT_EQ(Staves().SelectStaveByName("Untitled stave 2"), taken);
    EXPECT_EQ(Staves().GetCurrentStave(), taken);
    // A number nobody has clears the current stave instead of leaving the earlier choice in place.
    EXPECT_EQ(Staves().SetCurrentStaveByNumber(7), nullptr);
    EXPECT_EQ(Staves().GetCurrentStave(), nullptr);
}

TEST_F(StaveListTest, TheOutputDecidesWhichFlagShowsAStave) {
    auto onScreen = Listed("screen", 0, true, false);
    auto onPaper = Listed("paper", 1, false, true);
    EXPECT_EQ(Staves().GetSingleVisibleStave(), onScreen);
    world.context.SetDrawTarget(zt::kPrinterTarget);
    EXPECT_EQ(Staves().GetSingleVisibleStave(), onPaper);
    // The printer is still the draw target here, so this list ignores the output, while the single
    // stave above follows it.
    EXPECT_THAT(Staves().GetVisibleStaves(), ElementsAre(onScreen)) << "the visible flag alone";
    world.context.SetDrawTarget(zt::kMetafileTarget);
    EXPECT_EQ(Staves().GetSingleVisibleStave(), onScreen);
    // With both staves shown there is no single one to answer, hence null.
    world.context.SetDrawTarget(7);
    EXPECT_EQ(Staves().GetSingleVisibleStave(), nullptr) << "any other output shows both";
}

TEST_F(StaveListTest, NeighboursAreTheShownStavesOfTheCurrentLine) {
    auto a = Listed("a", 0), hidden = Listed("hidden", 1, false), c = Listed("c", 2), d = Listed("d", 3);
    EXPECT_EQ(Staves().GetNextStaveOnLine(a), nullptr) << "no line yet";
    Staves().SetCurrentLine(a, c);
    EXPECT_EQ(Staves().GetNextStaveOnLine(a), c) << "the hidden stave is passed over";
    EXPECT_EQ(Staves().GetNextStaveOnLine(c), nullptr) << "d is not on the line";
    // Null as the starting point asks for the first shown stave of the line.
    EXPECT_EQ(Staves().GetNextStaveOnLine(nullptr), a);
    EXPECT_EQ(Staves().GetPreviousVisibleStave(c), a);
    EXPECT_FALSE(Staves().HasPreviousVisibleStave(a));
    EXPECT_EQ(Staves().GetGapToPreviousStave(a), 0);

    a->SetScreenOffset(0);
    c->SetScreenOffset(900);
    c->SetSpaceAbove(2);
    // Each unit of space above counts 100, added to the 900 between the two screen offsets, which
    // makes 1100.
    EXPECT_EQ(Staves().GetGapToPreviousStave(c), 2 * 100 + 900);
}

TEST_F(StaveListTest, MovingAStaveReordersWithinTheLine) {
    auto a = Listed("a", 0), b = Listed("b", 1), c = Listed("c", 2), d = Listed("d", 3);
    a->SetScreenOffset(0);
    b->SetScreenOffset(800);
    c->SetScreenOffset(1600);
    d->SetScreenOffset(2400);
    Staves().SetCurrentLine(a, c);
    // Height 100 lies between a at 0 and b at 800, so c moves in between them and the numbers
    // follow the new order.
    EXPECT_TRUE(Staves().MoveStaveToY(c, 100));
    EXPECT_THAT(Titles(), ElementsAre("a", "c", "b", "d"));
    EXPECT_THAT(Numbers(), ElementsAre(0, 1, 2, 3));
    Staves().MoveStaveToY(a, 5000);
    EXPECT_THAT(Titles(), ElementsAre("c", "b", "d", "a")) << "below the line: the end of the whole list";
}

TEST_F(StaveListTest, StavesSplitIntoBlocksThatFitThePage) {
    world.context.GetPageSize()->SetPaperSize({10000, 2000});
    world.context.GetPageSize()->SetMargins({0, 0, 0, 0});
    std::vector<std::shared_ptr<::Stave>> staves;
    for (int i = 0; i < 3; ++i) {
        ::Stave::Layout layout;
        // Each stave comes to 800 high with these spaces. Two fill 1600 of the 2000 page; the
        // third would reach 2400 and opens a second block. Its 800 counts in both, so the total is
        // 4 * 800 = 3200.
        layout.spaceAbove = layout.spaceBelow = 2;
        auto stave = ::MakeStave(world.Services(), layout, std::to_string(i), i);
        Staves().AddStave(stave);
        staves.push_back(stave);
    }
    const auto blocks = Staves().ComputeStaveBlocks();
    EXPECT_EQ(blocks.blockCount, 2);
    EXPECT_EQ(blocks.totalHeight, 3200) << "the stave opening a block counts twice";
    using Range = std::pair<std::shared_ptr<::Stave>, std::shared_ptr<::Stave>>;
    EXPECT_EQ(Staves().GetStaveRangeForPage(1), (Range{staves[0], staves[1]}));
    EXPECT_EQ(Staves().GetStaveRangeForPage(2), (Range{staves[2], staves[2]}));
    // Pages past the last block start over: with two blocks, page 3 shows the first again.
    EXPECT_EQ(Staves().GetStaveRangeForPage(3), (Range{staves[0], staves[1]}));

    // 700 is less than the 800 of one stave, so no block can be formed and the range for a page is
    // a pair of null staves.
    world.context.GetPageSize()->SetPaperSize({10000, 700});
    EXPECT_EQ(Staves().ComputeStaveBlocks().blockCount, 0) << "a stave taller than the page";
    EXPECT_EQ(Staves().GetStaveRangeForPage(1), Range{});
}

TEST_F(StaveListTest, SignSpacesCombineTheShownStaves) {
    auto a = Listed("a", 0), b = Listed("b", 1), hidden = Listed("hidden", 2, false);
    auto* keys = world.song->GetKeySigList();
    auto add = [&](const std::shared_ptr<MusicObjectImpl>& object) { keys->Attach(object); };
    auto key = [&](const std::shared_ptr<::Stave>& stave, int tick, int sharps) {
        add(CreateKeySig(world.Services(), stave, tick, KeyRecord{sharps, 0, 0}));
    };
    key(a, 0, 2);
    key(b, 0, 3);
    key(a, 1920, 1);
    key(b, 960, 4);
    key(hidden, 480, 7);
    add(CreateClef(world.Services(), b, 1440, 1));

    const auto at = Staves().GetKeySigSpaceAt(0);
    EXPECT_TRUE(at.found);
    EXPECT_EQ(at.tick, 0);
    // The widest signature decides, not the sum: b's three sharps at 100 each, plus 100 because
    // they stand at the queried tick. At 960 the four sharps give 400 without that extra.
    EXPECT_EQ(at.width, 400) << "signs at the query tick take a spacing more";
    const auto next = Staves().GetNextKeySigSpace(0);
    EXPECT_EQ(next.tick, 960) << "the hidden stave's key is passed over";
    EXPECT_EQ(next.width, 400);
    const auto clef = Staves().GetNextClefSpace(0);
    EXPECT_TRUE(clef.found);
    EXPECT_EQ(clef.tick, 1440);
    EXPECT_EQ(clef.width, 300);
    // The search for the next sign starts strictly after the given tick, so the clef at 1440 does
    // not find itself.
    EXPECT_FALSE(Staves().GetNextClefSpace(1440).found);
}

}  // namespace

namespace {

// Logs each command with the stave's title in call order, so one list shows both which command ran
// and that no other did.
struct RecordingStaveEditor : zt::IStaveEditor {
    std::vector<std::string> calls;
    bool EditStave(const std::shared_ptr<::Stave>& stave) override {
        calls.push_back("stave " + stave->GetName());
        return true;
    }
    bool EditStaveTitles(const std::shared_ptr<::Stave>& stave) override {
        calls.push_back("titles " + stave->GetName());
        return true;
    }
};

TEST_F(StaveListTest, ActivatingAStavePartRunsItsCommandAndOtherPartsNothing) {
    auto piano = Listed("Piano", 0);
    piano->Activate(0, 0, 0);  // nothing installed: nothing happens
    RecordingStaveEditor editor;
    world.context.SetStaveEditor(&editor);
    piano->Activate(0, 0, 0);
    piano->EditPart(0, 0, 1050);
    piano->Activate(0, 0, 2);
    // The context was given a pointer to a local editor and outlives it, so the pointer is taken
    // back before the test ends.
    world.context.SetStaveEditor(nullptr);
    EXPECT_THAT(editor.calls, ElementsAre("stave Piano", "titles Piano"));
}

}  // namespace
