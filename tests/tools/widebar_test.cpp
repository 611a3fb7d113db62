// A bar too wide for a whole line, as a tremolo written out in 64ths fills one, goes on on the
// next line: the line ends at a beat inside the bar with no bar line there, the next starts at
// that beat with the rest of the bar, the heads keep their room, the bar numbers count bars,
// and a click on the continued bar finds its notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/iselectlist.h"
#include "core/noteflags.h"
#include "core/tones.h"
#include "core/songlayoutsettings.h"
#include "display/barnumberplace.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "notation/verticalclearance.h"
#include "notation/highoctaveregion.h"
#include "notation/timesig.h"
#include "notes/tie.h"
#include "platform/kit/windefs.h"
#include "platform/kit/windowtester.h"
#include "song/displayobjecttype.h"
#include "support/score_window.h"
#include "tools/musictool.h"

namespace zt::test {
namespace {

constexpr int kPointer = 1;
constexpr int kSixtyFourth = 15;
// A bar of 4/2 at 240 ticks a crotchet, its beat, a minim, and its division, a crotchet.
constexpr int kBar = 1920;
constexpr int kBeat = 480;
constexpr int kDivision = 240;
constexpr int kLower = 35;

class WideBarPage : public ::testing::Test {
protected:
    // Held notes: a breve held over the whole bar on each of two more staves, the first tied
    // on to a minim of the next bar; or, on one more stave, an arpeggio whose notes ring to
    // the bar's end; or, on one more stave, a breve high over it on ledger lines, or low under
    // it with a stave close beneath.
    enum class Held { kNone, kBreves, kArpeggio, kHighBreve, kLowBreve };
    explicit WideBarPage(Held held = Held::kNone) {
        score.context.SetMusicToolFactory(&CreateMusicTool);
        stave = score.AddStave("Treble", 0);
        if (held == Held::kBreves) AddHeldBreves();
        if (held == Held::kArpeggio) AddRungArpeggio();
        if (held == Held::kHighBreve) breves.push_back(score.AddNote(score.AddStave("Held", 0, 0), 0, 50, kBar));
        if (held == Held::kLowBreve) {
            breves.push_back(score.AddNote(score.AddStave("Held", 0, 0), 0, 27, kBar));
            score.AddStave("Under", 0, 0);
        }
        score.song->AddToList(CreateTimeSig(score.song->GetServices(), 0, 4, 2, false));
        // The wide bar: 128 64ths, stepping up and down by a second as a measured trill does,
        // the lower step sharpened by its first note for the whole bar.
        for (int tick = 0; tick < kBar; tick += kSixtyFourth) {
            const int tone = kLower + (tick / kSixtyFourth) % 2;
            const NoteFlags flags{.m_sharpOrFlat = tick == 0 ? kSharpKind : kNoAccidentalKind};
            wide.push_back(CreateNote(score.song->GetServices(), score.track, stave,
                                      {.tick = tick, .tone = tone, .flags = flags},
                                      {.duration = kSixtyFourth, .velocity = 100}));
            score.song->GetNoteList()->Attach(wide.back());
        }
        // And a plain bar after it.
        for (int tick = kBar; tick < 2 * kBar; tick += kBeat) score.AddNote(stave, tick, 35, kBeat);
        score.EndAt(2 * kBar);
        auto* numbering = score.song->GetLayoutSettings();
        numbering->barNumberType = BarNumberType::All;
        numbering->numberFromBar = 1;
        score.song->ClearUndoHistory();
        score.Show(900, 1200, 4.0);
    }
    ~WideBarPage() override {
        hand.reset();
        score.window.reset();
        score.context.SetMusicTool(0);
    }

    void AddRungArpeggio() {
        const auto held = score.AddStave("Held", 0, 0);
        for (int i = 0; i < 3; ++i) breves.push_back(score.AddNote(held, i * kDivision, 30 + 2 * i, kBar - i * kDivision));
    }
    void AddHeldBreves() {
        for (const int tone : {40, 37}) breves.push_back(score.AddNote(score.AddStave("Held", 0, 0), 0, tone, kBar));
        minim = score.AddNote(breves[0]->GetStave(), kBar, 40, kBeat);
        auto tie = CreateTie(score.song->GetServices(), score.track, breves[0]->GetStave(), breves[0], minim, 0, 2, 2, 4);
        tie->AddToSongList(0);
        breves[0]->SetTieRight(tie);
        minim->SetTieLeft(tie);
    }

    [[nodiscard]] std::vector<std::shared_ptr<Ruler>> Lines() const {
        return score.context.GetPageLayout()->GetLines();
    }
    // The display objects of a kind on the line.
    [[nodiscard]] std::vector<DisplayList::Entry> ObjectsOn(const std::shared_ptr<Ruler>& line, int kind) const {
        std::vector<DisplayList::Entry> found;
        for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
            if (entry->GetKind() == kind && entry->GetLineRuler().get() == line.get()) found.push_back(entry);
        }
        return found;
    }
    [[nodiscard]] owl::TPoint At(const std::shared_ptr<MusicObjectImpl>& object) const {
        const auto entry = score.WholeEntryOf(object);
        EXPECT_NE(entry, nullptr) << "tick " << object->GetTick() << " is not on the page";
        return entry ? entry->GetPosition() : owl::TPoint();
    }
    [[nodiscard]] bool DrawsSign(const std::shared_ptr<Note>& note) const {
        const auto& objects = score.window->GetDisplayList()->GetObjects();
        return std::any_of(objects.begin(), objects.end(), [&note](const auto& entry) {
            return entry->GetMusicObject() == note && entry->GetKind() == DisplayObjectType::NoteAccident;
        });
    }
    void Click(owl::TPoint at) {
        if (!hand) hand = std::make_unique<owl::TWindowTester>(*score.window);
        hand->ButtonDown(MK_LBUTTON, score.ToClient(at));
        hand->ButtonUp(MK_LBUTTON, score.ToClient(at));
    }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
    std::vector<std::shared_ptr<Note>> wide;
    std::vector<std::shared_ptr<Note>> breves;
    std::shared_ptr<Note> minim;
    std::unique_ptr<owl::TWindowTester> hand;
};

TEST_F(WideBarPage, TheBarGoesOnOnTheNextLineFromADivisionWithoutABarLineThere) {
    const auto lines = Lines();
    ASSERT_GE(lines.size(), 3u) << "the wide bar takes two lines at least, the plain bar one more";
    EXPECT_EQ(lines[0]->GetStartTick(), 0);
    std::vector<int> breaks;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const int end = lines[i]->GetEndTick();
        EXPECT_EQ(lines[i + 1]->GetStartTick(), end) << "line " << i + 1 << " goes on where line " << i << " ends";
        if (end < kBar) breaks.push_back(end);
    }
    ASSERT_FALSE(breaks.empty());
    for (const int end : breaks) {
        SCOPED_TRACE(end);
        EXPECT_GT(end, 0);
        // At a beat, or at a division where the last beat would leave much of the line empty.
        EXPECT_EQ(end % kDivision, 0);
        const auto ending = score.window->FindLine(end - 1);
        const auto going = score.window->FindLine(end);
        ASSERT_TRUE(ending && going);
        EXPECT_NE(ending.get(), going.get());
        // The ending line's only bar line is its opening one; the next line has no time signature.
        const auto bars = ObjectsOn(std::dynamic_pointer_cast<Ruler>(ending), DisplayObjectType::StaveBar);
        for (const auto& bar : bars) EXPECT_EQ(bar->GetIndex(), ending->GetStartTick());
        const auto& marks = std::dynamic_pointer_cast<Ruler>(going)->GetMarks();
        EXPECT_TRUE(std::none_of(marks.begin(), marks.end(),
                                 [](const RulerMark& mark) { return mark.kind == MarkType::TimeSig; }));
    }
    // The bar line that ends the wide bar stands where the plain bar begins.
    const auto closing = score.window->FindLine(kBar);
    ASSERT_NE(closing, nullptr);
    EXPECT_GE(std::dynamic_pointer_cast<Ruler>(closing)->TickToX(kBar, static_cast<int>(MarkType::Bar)), 0);
}

TEST_F(WideBarPage, HeadsKeepTheirRoomOnEveryLineOfTheBar) {
    const int head = 130 * score.context.GetWidth() / 100;
    int lastX = -1;
    std::shared_ptr<IPageLine> lastLine;
    for (const auto& note : wide) {
        const auto line = score.window->FindLine(note->GetTick());
        ASSERT_NE(line, nullptr);
        const int x = At(note).x;
        if (line == lastLine) {
            EXPECT_GE(x - lastX, head) << "tick " << note->GetTick();
        }
        lastX = x;
        lastLine = line;
    }
}

TEST_F(WideBarPage, BarNumbersCountBarsNotLines) {
    std::set<int> numberedTicks;
    for (const auto& line : Lines()) {
        for (const auto& number : ObjectsOn(line, DisplayObjectType::BarNumber)) numberedTicks.insert(number->GetIndex());
        const auto numbered = NumberedBars(score.context, *score.song, *line);
        if (line->GetStartTick() % kBar == 0) continue;
        // A line that goes on inside the bar numbers the bars after it, counted from the song's start.
        for (const auto& bar : numbered) {
            EXPECT_EQ(bar.tick % kBar, 0);
            EXPECT_EQ(bar.number, bar.tick / kBar + 1);
        }
    }
    EXPECT_EQ(numberedTicks, (std::set<int>{0, kBar}));
}

// A sign written earlier in the bar is restated before the first note of its step on each line
// that goes on inside the bar, as engravers write it, and only there.
TEST_F(WideBarPage, EachLineOfTheBarRestatesTheSignOnceAtItsFirstNoteOfTheStep) {
    int lines = 0;
    std::shared_ptr<IPageLine> line;
    bool stepShown = false;
    for (const auto& note : wide) {
        const auto holding = score.window->FindLine(note->GetTick());
        ASSERT_NE(holding, nullptr);
        if (holding != line) {
            line = holding;
            stepShown = false;
            ++lines;
        }
        const bool first = note->GetTone() == kLower && !stepShown;
        if (note->GetTone() == kLower) stepShown = true;
        EXPECT_EQ(DrawsSign(note), first) << "tick " << note->GetTick();
        EXPECT_EQ(note->ShownSharpOrFlat(), note->GetTone() == kLower && first ? kSharpKind : kNoAccidentalKind)
            << "tick " << note->GetTick();
    }
    EXPECT_GE(lines, 2);
}

TEST_F(WideBarPage, AClickOnTheNextLineSelectsTheNoteThere) {
    const int start = Lines().at(1)->GetStartTick();
    ASSERT_LT(start, kBar);
    const auto first = *std::find_if(wide.begin(), wide.end(), [start](const auto& note) { return note->GetTick() == start; });
    const auto second = *std::find_if(wide.begin(), wide.end(),
                                      [start](const auto& note) { return note->GetTick() == start + kSixtyFourth; });
    score.context.SetMusicTool(kPointer);
    for (const auto& note : {first, second}) {
        Click(At(note));
        std::vector<std::shared_ptr<MusicObjectImpl>> selected;
        for (const auto& entry : *score.song->GetSelectList()) {
            selected.push_back(std::dynamic_pointer_cast<MusicObjectImpl>(entry));
        }
        ASSERT_EQ(selected.size(), 1u) << "tick " << note->GetTick();
        EXPECT_EQ(selected[0], note) << "tick " << note->GetTick();
    }
}

class HeldAcrossTheBreak : public WideBarPage {
protected:
    explicit HeldAcrossTheBreak(Held held = Held::kBreves) : WideBarPage(held) {}

    // The lines the note is held on: its own, then each next one that goes on inside its bar.
    [[nodiscard]] std::vector<std::shared_ptr<Ruler>> LinesHolding(const Note& note) const {
        std::vector<std::shared_ptr<Ruler>> held;
        for (const auto& line : Lines()) {
            if (line->GetEndTick() <= note.GetTick() || line->GetStartTick() >= note.GetEndTick()) continue;
            if (!held.empty() && !held.back()->EndsInsideBar()) break;
            held.push_back(line);
        }
        return held;
    }
    [[nodiscard]] std::vector<DisplayList::Entry> PiecesOf(const std::shared_ptr<Note>& note, int kind) const {
        std::vector<DisplayList::Entry> found;
        for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() == note && entry->GetKind() == kind) found.push_back(entry);
        }
        return found;
    }
    [[nodiscard]] static int CountOn(const std::vector<DisplayList::Entry>& entries, const std::shared_ptr<Ruler>& line) {
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&line](const auto& entry) {
            return entry->GetLineRuler().get() == line.get();
        }));
    }
};

// As engravers write a note held over a break inside its bar: the part before the break on the
// first line, tied to the line's end, and the rest from the next line's start, tied in from
// there. The song keeps the one note, which sounds as before. A tie to the next note crosses the
// last break itself and comes in at the note's part there.
TEST_F(HeldAcrossTheBreak, EachLineDrawsThePartHeldThereTiedToTheNext) {
    for (const bool tiedOn : {true, false}) {
        SCOPED_TRACE(tiedOn ? "tied on to the next bar" : "held alone");
        const auto& note = breves[tiedOn ? 0 : 1];
        EXPECT_EQ(note->GetDuration(), kBar);
        const auto lines = LinesHolding(*note);
        ASSERT_GE(lines.size(), 2u) << "the bar breaks inside the breve";
        const auto heads = PiecesOf(note, DisplayObjectType::Note);
        const auto ties = PiecesOf(note, DisplayObjectType::TieExtra);
        EXPECT_EQ(heads.size(), lines.size());
        int drawn = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& line = lines[i];
            const int from = std::max(note->GetTick(), line->GetStartTick());
            const int to = std::min(note->GetEndTick(), line->GetEndTick());
            EXPECT_EQ(note->DrawnDurationOn(*line), to - from);
            drawn += note->DrawnDurationOn(*line);
            ASSERT_EQ(CountOn(heads, line), 1);
            const auto head = *std::find_if(heads.begin(), heads.end(),
                                            [&line](const auto& entry) { return entry->GetLineRuler().get() == line.get(); });
            EXPECT_EQ(head->GetPosition().x, line->TickToX(from, zt::kInterpolatedMark));
            const bool last = note->GetEndTick() <= line->GetEndTick();
            // Out of its own head on the first line the tie to the next note serves.
            const int outgoing = last || (tiedOn && i == 0) ? 0 : 1;
            EXPECT_EQ(CountOn(ties, line), outgoing + (i > 0 ? 1 : 0));
        }
        // The page's lines draw the whole note but what falls on the next page.
        EXPECT_EQ(drawn, std::min(note->GetEndTick(), lines.back()->GetEndTick()) - note->GetTick());
    }
    // The tie to the minim comes in from the breve's last part, not from before it.
    const auto last = LinesHolding(*breves[0]).back();
    const auto minimLine = score.window->FindLine(minim->GetTick());
    if (minimLine && minimLine.get() == last.get()) {
        const auto partX = last->TickToX(last->GetStartTick(), zt::kInterpolatedMark);
        const auto tie = std::dynamic_pointer_cast<MusicObjectImpl>(breves[0]->GetTieRight());
        int halves = 0;
        for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() != tie || entry->GetKind() != DisplayObjectType::Tie) continue;
            if (entry->GetLineRuler().get() != last.get()) continue;
            ++halves;
            EXPECT_GE(entry->GetRect().left + score.context.GetWidth(), partX);
        }
        EXPECT_EQ(halves, 1);
    }
}

TEST_F(HeldAcrossTheBreak, ALineBuiltAgainAloneKeepsOnePartOfEachHeldNote) {
    const auto lines = LinesHolding(*breves[1]);
    ASSERT_GE(lines.size(), 2u);
    score.window->RebuildLineOfObject(lines[1]);
    for (const auto& note : breves) EXPECT_EQ(CountOn(PiecesOf(note, DisplayObjectType::Note), lines[1]), 1);
}

class HighAcrossTheBreak : public HeldAcrossTheBreak {
protected:
    HighAcrossTheBreak() : HeldAcrossTheBreak(Held::kHighBreve) {}
};

// An octave line over the held breve restates its sign at the start of each later line, where
// the breve's part stands on its ledger lines: the sign stands over that head, as at the first.
TEST_F(HighAcrossTheBreak, AnOctaveSignRestatedAtALinesStartClearsTheHeldHead) {
    const auto& note = breves[0];
    const auto lines = LinesHolding(*note);
    ASSERT_GE(lines.size(), 2u);
    auto octave = CreateHighOctaveRegion(score.song->GetServices(), score.track, note->GetStave(), note->GetTick(),
                                         note->GetEndTick() + kBeat, note->GetTone());
    octave->AddToSongList(0);
    octave->ReDisplay();
    const auto reach = octave->MarkReach();
    ASSERT_TRUE(reach);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& line = lines[i];
        const auto heads = PiecesOf(note, DisplayObjectType::Note);
        const auto head = std::find_if(heads.begin(), heads.end(),
                                       [&line](const auto& entry) { return entry->GetLineRuler().get() == line.get(); });
        ASSERT_NE(head, heads.end());
        int restated = 0;
        for (const auto& part : score.window->GetDisplayList()->GetObjects()) {
            if (part->GetMusicObject() != octave || part->GetLineRuler().get() != line.get()) continue;
            ++restated;
            const int s = score.context.GetWidth();
            // The sign's ink clears the head's top by the gap kept under every mark.
            const auto at = part->GetPosition();
            const auto headAt = (*head)->GetPosition();
            EXPECT_LT(std::abs(part->GetRect().left + s - headAt.x), s) << "the sign starts over the head";
            EXPECT_LE(at.y + reach->descent * s / 8 + s / 2, headAt.y - s / 2);
        }
        EXPECT_EQ(restated, 1);
    }
}

class LowAcrossTheBreak : public HeldAcrossTheBreak {
protected:
    LowAcrossTheBreak() : HeldAcrossTheBreak(Held::kLowBreve) {}
};

// The ties between the parts of a low breve bend down under its stave: the room under the stave
// holds them, on the line it is struck on and on each it is held into, or the stave beneath
// is set up into them.
TEST_F(LowAcrossTheBreak, TheRoomUnderTheStaveHoldsTheTiesBetweenItsParts) {
    const auto& note = breves[0];
    const auto lines = LinesHolding(*note);
    ASSERT_GE(lines.size(), 2u);
    const int s = score.context.GetWidth();
    const auto ties = PiecesOf(note, DisplayObjectType::TieExtra);
    ASSERT_GE(ties.size(), 2u);
    for (const auto& line : lines) {
        SCOPED_TRACE(line->GetStartTick());
        const auto& stave = *note->GetStave();
        const int bottomLine = line->GetTop() + StaveOffsetOn(*line, stave) + s * (stave.GetSpaceAbove() + 4);
        const auto reach = notation::LineReach(*score.song, *line, s);
        const auto found = reach.find(&stave);
        ASSERT_NE(found, reach.end());
        for (const auto& tie : ties) {
            if (tie->GetLineRuler().get() != line.get()) continue;
            // The tie's crown, its anchor, bends under the head and is drawn an eighth of a
            // spacing thick each side.
            EXPECT_GE(bottomLine + found->second.below, tie->GetPosition().y + s / 8);
        }
    }
}

class RungAcrossTheBreak : public HeldAcrossTheBreak {
protected:
    RungAcrossTheBreak() : HeldAcrossTheBreak(Held::kArpeggio) {}
};

// Notes struck one after another and left to ring over the break would stand on each other as
// parts at the next line's start: each is drawn whole on its own line.
TEST_F(RungAcrossTheBreak, NotesRungOverTheBreakStayWhole) {
    for (const auto& note : breves) {
        SCOPED_TRACE(note->GetTick());
        const auto lines = LinesHolding(*note);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(note->DrawnDurationOn(*lines.front()), note->GetDuration());
        EXPECT_EQ(PiecesOf(note, DisplayObjectType::Note).size(), 1u);
        EXPECT_TRUE(PiecesOf(note, DisplayObjectType::TieExtra).empty());
    }
}

}  // namespace
}  // namespace zt::test
