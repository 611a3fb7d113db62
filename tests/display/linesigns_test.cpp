// Signs where a line breaks or staves meet, on a laid-out page: a repeat that closes the bar
// before a line's start stands at the end of the line before, and a bracket up to a brace group
// takes the group in, left of its brace.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/keyrecord.h"
#include "notation/doublebar.h"
#include "notation/keysig.h"
#include "notation/repeatend.h"
#include "notation/repeatstart.h"
#include "song/displayobjecttype.h"
#include "song/keysiglist.h"
#include "support/score_window.h"

namespace zt::test {
namespace {

constexpr int kS = 100;
constexpr int kRepeatKind = 100;

class LineSigns : public ::testing::Test {
protected:
    LineSigns() {
        stave = score.AddStave("Treble", 0, 2);
        score.EndAt(24 * 960);
        // A key of three sharps: its signature opens every line.
        score.song->GetKeySigList()->Attach(CreateKeySig(score.song->GetServices(), stave, 0, KeyRecord{3, 0, 0}));
        for (int tick = 0; tick < 24 * 960; tick += 240) score.AddNote(stave, tick, 35);
        score.Show(800, 600);
    }
    const RulerList::Lines& Lines() const { return score.context.GetPageLayout()->GetLines(); }
    // The start of the page's second line, where the tests break the music.
    int SecondLineStart() const { return Lines().at(1)->GetStartTick(); }
    std::vector<std::shared_ptr<zt::IDisplayable>> EntriesOf(const std::shared_ptr<MusicObjectImpl>& object) const {
        std::vector<std::shared_ptr<zt::IDisplayable>> found;
        for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() == object) found.push_back(entry);
        }
        return found;
    }
    template <typename Mark>
    std::shared_ptr<Mark> AddMark(std::shared_ptr<Mark> mark) {
        mark->AddToSongList(0);
        score.Repaint();
        return mark;
    }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
};

TEST_F(LineSigns, AnEndRepeatAtALinesStartClosesTheLineBefore) {
    ASSERT_GE(Lines().size(), 3u);
    const int tick = SecondLineStart();
    const std::shared_ptr<MusicObjectImpl> marks[] = {AddMark(CreateRepeatEnd(score.song->GetServices(), tick)),
                                                      AddMark(CreateDoubleBar(score.song->GetServices(), tick))};
    const auto& before = *Lines().at(0);
    const auto& after = *Lines().at(1);
    for (const auto& mark : marks) {
        const auto entries = EntriesOf(mark);
        ASSERT_EQ(entries.size(), 1u) << mark->GetClassName();
        const auto& entry = *entries[0];
        EXPECT_EQ(entry.GetKind(), kRepeatKind);
        EXPECT_EQ(entry.GetPosition().x, before.TickToX(tick, static_cast<int>(MarkType::Bar)))
            << mark->GetClassName() << " on the closing bar line of the line before";
        EXPECT_GE(entry.GetRect().top, before.GetTop());
        EXPECT_LT(entry.GetRect().bottom, after.GetTop()) << mark->GetClassName();
    }
}

TEST_F(LineSigns, AnEndRepeatInsideALineStaysOnItsBarLineAndAStartRepeatOpensTheNewLine) {
    const int tick = SecondLineStart();
    const auto inside = AddMark(CreateRepeatEnd(score.song->GetServices(), tick + 960));
    ASSERT_EQ(EntriesOf(inside).size(), 1u);
    EXPECT_EQ(EntriesOf(inside)[0]->GetPosition().x,
              Lines().at(1)->TickToX(tick + 960, static_cast<int>(MarkType::Bar)));

    // The start repeat takes room of its own, once the page is laid out again.
    const auto start = AddMark(CreateRepeatStart(score.song->GetServices(), tick));
    score.window->GetDisplayList()->RebuildPage();
    score.Repaint();
    const auto& after = *Lines().at(1);
    ASSERT_EQ(EntriesOf(start).size(), 1u);
    const auto& repeat = *EntriesOf(start)[0];
    EXPECT_GT(repeat.GetRect().top, after.GetTop() - 1) << "on the line it opens";
    // Its thick line stands clear of the key signature carried to the line, its dots clear of
    // the first note.
    int keyRight = -1;
    for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
        if (entry->GetKind() == zt::DisplayObjectType::SupRegion && entry->GetIndex() == tick)
            keyRight = entry->GetRect().right;
    }
    ASSERT_GT(keyRight, 0);
    EXPECT_GE(repeat.GetPosition().x - kS / 4, keyRight);
    EXPECT_GE(after.TickToX(tick, 1) - 65, repeat.GetPosition().x + kS + kS / 4);
}

TEST_F(LineSigns, AnEndRepeatAtAPagesFirstLineIsDrawnByThePageBefore) {
    auto* table = score.context.GetBarLayoutTable();
    const int pageEnd = table->GetPageRange(1).endTick;
    ASSERT_GT(pageEnd, 0);
    const auto mark = AddMark(CreateRepeatEnd(score.song->GetServices(), pageEnd));
    ASSERT_EQ(EntriesOf(mark).size(), 1u) << "the first page's last line ends with it";
    EXPECT_EQ(EntriesOf(mark)[0]->GetPosition().x, Lines().back()->TickToX(pageEnd, static_cast<int>(MarkType::Bar)));
}

// A key of three sharps through bars of crotchets, ending at the given tick.
void KeyedScore(ScoreWindow& score, int end) {
    auto stave = score.AddStave("Treble", 0, 2);
    score.EndAt(end);
    score.song->GetKeySigList()->Attach(CreateKeySig(score.song->GetServices(), stave, 0, KeyRecord{3, 0, 0}));
    for (int tick = 0; tick < end; tick += 240) score.AddNote(stave, tick, 35);
    score.Show(800, 600);
}

// The x of the key signature carried to the line that starts at the tick.
int CarriedKeyX(const ScoreWindow& score, int lineStart) {
    for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
        if (entry->GetKind() == zt::DisplayObjectType::SupRegion && entry->GetIndex() == lineStart)
            return entry->GetPosition().x;
    }
    return -1;
}

// A last line of one bar keeps its own width, not stretched to the stave's end; its clef, key
// signature and first note stay where a full line has them.
TEST(CarriedSigns, StandRightAfterTheClefOnALastLineOfOneBar) {
    ScoreWindow full;
    KeyedScore(full, 24 * 960);
    const auto& fullLines = full.context.GetPageLayout()->GetLines();
    ASSERT_GE(fullLines.size(), 3u);
    const auto& fullLine = *fullLines.at(1);
    const int lastStart = fullLines.at(2)->GetStartTick();
    ASSERT_GE(fullLine.GetEndTick() - fullLine.GetStartTick(), 3 * 960) << "a full line holds several bars";

    ScoreWindow shortEnd;
    KeyedScore(shortEnd, lastStart + 960);
    const auto& lines = shortEnd.context.GetPageLayout()->GetLines();
    ASSERT_EQ(lines.size(), 3u);
    const auto& oneBar = *lines.at(2);
    ASSERT_EQ(oneBar.GetEndTick(), lastStart + 960);
    const int bar = static_cast<int>(MarkType::Bar);
    EXPECT_LT(oneBar.TickToX(lastStart + 960, bar), fullLine.TickToX(fullLine.GetEndTick(), bar) / 2)
        << "not stretched to the stave's end";

    const int fullKey = CarriedKeyX(full, fullLine.GetStartTick());
    ASSERT_GT(fullKey, 0);
    EXPECT_NEAR(CarriedKeyX(shortEnd, lastStart), fullKey, kS / 10);
    const int division = static_cast<int>(MarkType::Division);
    EXPECT_NEAR(oneBar.TickToX(lastStart, division), fullLine.TickToX(fullLine.GetStartTick(), division), kS / 10)
        << "the bar's first note right after the signs";
}

// A song whose last bar would stand alone on a page of its own ends on the page before, its
// last line squeezed to take that bar; two bars more still turn the page.
TEST(CarriedSigns, TheSongsLastBarDoesNotStandAloneOnAPage) {
    ScoreWindow full;
    KeyedScore(full, 200 * 960);
    const int pageEnd = full.context.GetBarLayoutTable()->GetPageRange(1).endTick;
    ASSERT_GT(pageEnd, 0);
    ASSERT_LT(pageEnd, 198 * 960);
    const int lastLineStart = full.context.GetPageLayout()->GetLines().back()->GetStartTick();

    ScoreWindow oneMore;
    KeyedScore(oneMore, pageEnd + 960);
    EXPECT_EQ(oneMore.context.GetBarLayoutTable()->GetPageRange(1).endTick, pageEnd + 960);
    const auto& last = *oneMore.context.GetPageLayout()->GetLines().back();
    EXPECT_EQ(last.GetStartTick(), lastLineStart) << "the page's last line takes it";
    EXPECT_EQ(last.GetEndTick(), pageEnd + 960);

    ScoreWindow twoMore;
    KeyedScore(twoMore, pageEnd + 2 * 960);
    EXPECT_EQ(twoMore.context.GetBarLayoutTable()->GetPageRange(1).endTick, pageEnd);
}

class StaveGroups : public ::testing::Test {
protected:
    std::shared_ptr<Stave> Add(const std::string& title, bool braced, int braceType) {
        Stave::Layout layout;
        layout.spaceAbove = layout.spaceBelow = 2;
        layout.joinToLast = braced;
        layout.braceToLast = braced;
        layout.braceType = braceType;
        auto stave = MakeStave(score.song->GetServices(), layout, title,
                               static_cast<int>(score.song->GetStaveList()->GetStaves().size()));
        score.song->GetStaveList()->AddStave(stave);
        return stave;
    }
    std::shared_ptr<zt::IDisplayable> BraceOf(const std::shared_ptr<Stave>& stave) const {
        for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() == stave && entry->GetKind() == zt::DisplayObjectType::StaveBrace) return entry;
        }
        return nullptr;
    }

    ScoreWindow score;
};

// A piano's grand stave, then a stave added below it bracketed to the one above (as Add Stave
// makes it).
TEST_F(StaveGroups, ABracketUpToABraceGroupTakesTheGroupInLeftOfTheBrace) {
    const auto treble = Add("Right hand", false, 0);
    const auto bass = Add("Left hand", true, 0);
    const auto added = Add("Violin", true, 1);
    score.EndAt(4 * 960);
    score.Show(800, 600);
    const auto brace = BraceOf(bass);
    const auto bracket = BraceOf(added);
    ASSERT_TRUE(brace && bracket);
    EXPECT_LE(bracket->GetRect().right, brace->GetRect().left + kS) << "the bracket stands left of the brace";
    const int trebleTop = score.context.GetPageLayout()->GetLines().at(0)->GetTop() + treble->GetScreenOffset() +
                          treble->GetSpaceAbove() * kS;
    EXPECT_EQ(bracket->GetRect().top, trebleTop - 2 * kS) << "from the brace group's top stave";
    EXPECT_EQ(brace->GetRect().top, trebleTop - 2 * kS) << "the brace keeps its place";
}

TEST_F(StaveGroups, BracketedStavesWithoutABraceKeepTheirBracketByTheStaves) {
    Add("Violin I", false, 0);
    const auto second = Add("Violin II", true, 1);
    score.EndAt(4 * 960);
    score.Show(800, 600);
    const auto bracket = BraceOf(second);
    ASSERT_TRUE(bracket);
    const int x = score.context.GetPageLayout()->GetLines().at(0)->GetMarks().front().x;
    EXPECT_EQ(bracket->GetPosition().x, x - 2 * kS);
}

}  // namespace
}  // namespace zt::test
