// How a note is measured and which pieces the page shows it by.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "notes/tie.h"
#include "song/displayobjecttype.h"
#include "support/note_world.h"
#include "support/page_view.h"

namespace zt::test {
namespace {

using Kind = DisplayObjectType;

// One line holding ticks 0..3839; x is the tick, a display pitch p lies at y = 3000 - 50p,
// so the stave's top line (pitch 45) is at 750 and its bottom line (37) at 1150.
class NotePage : public TestPageView {
public:
    NotePage() { lineEnd = 3840; }
    std::shared_ptr<IPageLine> FindLine(int tick) const override {
        return Holds(tick) ? std::make_shared<Line>() : nullptr;
    }
    PagePosition GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>&) const override {
        if (!Holds(tick)) return {};
        return {tick, 3000 - 50 * tone, true};
    }
    PageTickRange GetPageTickRange() const override { return {lineStart, lineEnd}; }

private:
    struct Line : IPageLine {
        int TickToX(int tick, int) const override { return tick; }
        int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int pitch, int) const override {
            return stave ? 3000 - 50 * pitch : -1;
        }
    };
};

struct Piece {
    int kind;
    owl::TPoint anchor;
    owl::TRect rect;
    friend bool operator==(const Piece&, const Piece&) = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p) {
    return out << p.kind << " @(" << p.anchor.x << "," << p.anchor.y << ") [" << p.rect.left << "," << p.rect.top << ","
               << p.rect.right << "," << p.rect.bottom << "]";
}

class NoteGeometryTest : public ::testing::Test {
protected:
    NoteGeometryTest() { world.context.SetPageView(&page); }
    ~NoteGeometryTest() override { world.context.SetPageView(nullptr); }

    std::vector<Piece> Pieces(const std::shared_ptr<Note>& note) {
        std::vector<Piece> pieces;
        for (const auto& object : note->CreateDisplayObjects()) {
            EXPECT_EQ(object->GetMusicObject(), note);
            EXPECT_EQ(object->GetIndex(), -1);
            EXPECT_TRUE(object->GetRuler());
            pieces.push_back({object->GetKind(), object->GetPosition(), object->GetRect()});
        }
        return pieces;
    }
    static std::vector<int> Kinds(const std::vector<Piece>& pieces) {
        std::vector<int> kinds;
        for (const auto& p : pieces) kinds.push_back(p.kind);
        return kinds;
    }

    NoteWorld world;
    NotePage page;
};

constexpr int kCrotchet = 240, kQuaver = 120, kSemiQuaver = 60, kMinim = 480, kSemiBreve = 960;

TEST_F(NoteGeometryTest, StemLengthsAndBeamCounts) {
    struct Case {
        int duration, direction, length, beams;
    } cases[] = {
        {kCrotchet, Note::kStemUp, 350, 0}, {kCrotchet, Note::kStemDown, -350, 0}, {kQuaver, Note::kStemDown, -400, 1},
        {kQuaver, Note::kStemUp, 350, 1},   {kSemiQuaver, Note::kStemUp, 400, 2},  {kSemiBreve, Note::kStemUp, 0, 0},
        {30, Note::kStemUp, 450, 3},        {30, Note::kStemDown, -450, 3},        {15, Note::kStemUp, 500, 4},
        {15, Note::kStemDown, -550, 4},     {kMinim, Note::kStemDown, -350, 0},    {1920, Note::kStemDown, 0, 0},
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.duration = c.duration, .stemDirection = c.direction});
        EXPECT_EQ(note->GetStemLength(1), c.length) << c.duration << " stem " << c.direction;
        EXPECT_EQ(note->GetBeamCount(1), c.beams) << c.duration;
    }
}

TEST_F(NoteGeometryTest, BoundingRectangles) {
    struct Case {
        int duration, direction, accidental;
        owl::TRect box;
    } cases[] = {
        {kCrotchet, Note::kStemUp, 3, {-300, -600, 400, 200}},
        {kCrotchet, Note::kStemDown, 1, {-100, -200, 200, 600}},
        {kSemiBreve, Note::kStemUp, 5, {-550, -200, 650, 200}},
        {kCrotchet + kCrotchet / 2 + kCrotchet / 4, Note::kStemUp, 4, {-300, -600, 500, 200}},  // double-dotted
        {kQuaver, Note::kStemDown, 6, {-500, -200, 600, 600}},
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.sharpOrFlat = c.accidental, .duration = c.duration, .stemDirection = c.direction});
        const auto box = note->GetBoundingRect();
        EXPECT_EQ(box, c.box) << c.duration << " " << c.accidental << ": " << box.left << "," << box.top << ","
                              << box.right << "," << box.bottom;
    }
}

TEST_F(NoteGeometryTest, AStemUpCrotchetBelowTheStave) {
    // Middle C at y 1250: one ledger line below the stave, a sharp, stem up.
    auto note = world.Listed({.tick = 480, .tone = 35, .sharpOrFlat = 3});
    const std::vector<Piece> expected = {
        {Kind::NoteLedgerLines, {480, 1150}, {380, 1150, 580, 1275}},
        {Kind::Note, {480, 1250}, {380, 1199, 580, 1301}},
        {Kind::NoteAccident, {380 - 50 + 50, 1250}, {330, 1050, 430, 1450}},
        {Kind::NoteStem, {480 + 65 - 2, 1260}, {493, 900, 593, 1260}},
    };
    EXPECT_EQ(Pieces(note), expected);
}

TEST_F(NoteGeometryTest, AStemDownQuaverAboveTheStaveWithFlippedHead) {
    // B above the top line's F at y 650: a ledger piece above, the head flipped left of the stem.
    auto note = world.Listed(
        {.tick = 0, .tone = 47, .duration = kQuaver, .stemDirection = Note::kStemDown, .headFlipped = true});
    const auto pieces = Pieces(note);
    const std::vector<int> kinds = {Kind::NoteLedgerLines, Kind::Note, Kind::NoteStem, Kind::NoteTail};
    ASSERT_EQ(Kinds(pieces), kinds);
    EXPECT_EQ(pieces[0], (Piece{Kind::NoteLedgerLines, {0, 750}, {-230, 625, -30, 750}}));
    EXPECT_EQ(pieces[1].anchor, (owl::TPoint{-130, 650}));
    // Stem down on the x's left: reach 65 - 2; a flipped normal head starts it u/10 lower.
    EXPECT_EQ(pieces[2], (Piece{Kind::NoteStem, {-63, 660}, {-113, 660, -13, 1050}}));
    EXPECT_EQ(pieces[3], (Piece{Kind::NoteTail, {-65, 701}, {-113, 660, 137, 1050}}));
}

TEST_F(NoteGeometryTest, DotsSitInTheSpaceAboveAHeadOnALine) {
    struct Case {
        int tone;
        int dotY;
    } cases[] = {{45, 700}, {44, 800}, {41, 900}};  // top line, the space below it, the middle line
    int tick = 0;
    for (const auto& c : cases) {
        // Each at a time of its own: notes struck together would be a chord.
        auto note = world.Listed({.tick = tick, .tone = c.tone, .duration = kMinim + kCrotchet});  // dotted minim
        const auto pieces = Pieces(note);
        auto dot = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.kind == Kind::NoteDot; });
        ASSERT_NE(dot, pieces.end()) << c.tone;
        EXPECT_EQ(dot->rect, (owl::TRect{tick + 65, c.dotY - 50, tick + 165, c.dotY + 50})) << c.tone;
        EXPECT_EQ(dot->anchor, (owl::TPoint{tick - 65, c.dotY + 50})) << c.tone;
        tick += 960;
    }
}

TEST_F(NoteGeometryTest, TwoDotsAreTwoPieces) {
    auto note = world.Listed({.tone = 44, .duration = kCrotchet + kCrotchet / 2 + kCrotchet / 4});
    const auto pieces = Pieces(note);
    std::vector<Piece> dots;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(dots),
                 [](const Piece& p) { return p.kind == Kind::NoteDot; });
    const std::vector<Piece> expected = {
        {Kind::NoteDot, {-65, 850}, {65, 750, 131, 850}},
        {Kind::NoteDot, {1, 850}, {131, 745, 236, 855}},
    };
    EXPECT_EQ(dots, expected);
}

TEST_F(NoteGeometryTest, DoubleAccidentalsAndSemibreveHeads) {
    auto flat = world.Listed({.tone = 41, .sharpOrFlat = 5, .duration = kSemiBreve});
    const std::vector<Piece> expected = {
        {Kind::Note, {0, 950}, {-150, 899, 150, 1001}},
        {Kind::NoteAccident, {-250, 950}, {-300, 750, -200, 1150}},
        {Kind::NoteAccident, {-150, 950}, {-200, 750, -100, 1150}},
    };
    EXPECT_EQ(Pieces(flat), expected) << "no stem on a semibreve";

    auto sharp = world.Listed({.tone = 41, .sharpOrFlat = 6, .duration = kSemiBreve});
    EXPECT_EQ(Kinds(Pieces(sharp)), (std::vector<int>{Kind::Note, Kind::NoteAccident}));
    world.context.GetAppSettings()->doubleSharpSymbol = false;
    EXPECT_EQ(Kinds(Pieces(sharp)), (std::vector<int>{Kind::Note, Kind::NoteAccident, Kind::NoteAccident}));
}

TEST_F(NoteGeometryTest, ArticulationsSitOnTheHeadSideOrAboveTheStemEnd) {
    struct Case {
        int articulation, direction;
        owl::TPoint anchor;
    } cases[] = {
        // Middle line B (y 950), on a line: first half a space away from the stem.
        {Note::kStaccato, Note::kStemUp, {-65, 1150}},   // under the head
        {Note::kStaccato, Note::kStemDown, {-65, 850}},  // over the head
        {Note::kTenuto, Note::kStemUp, {-65, 1150}},
        {Note::kStaccatissimo, Note::kStemUp, {0, 600}},  // over the stem end at 950 - 350
        {Note::kMartelato, Note::kStemDown, {-65, 850}},  // over the head
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.tone = 41, .stemDirection = c.direction, .articulation = c.articulation});
        const auto pieces = Pieces(note);
        ASSERT_EQ(pieces.back().kind, Kind::NoteAccent) << c.articulation;
        EXPECT_EQ(pieces.back().anchor, c.anchor) << c.articulation << " stem " << c.direction;
    }
}

TEST_F(NoteGeometryTest, AStaccatoOfASpaceNoteStaysInTheNextSpaceAboveTheStaveToo) {
    struct Case {
        int tone, direction, dotY;
    } cases[] = {
        {44, Note::kStemUp, 900},    // E in the top space: its dot in the space below
        {46, Note::kStemUp, 800},    // G over the stave: in the top space, not on the line under it
        {46, Note::kStemDown, 600},  // one space above the head, as for the E
        {44, Note::kStemDown, 700},
        {47, Note::kStemUp, 800},  // A on its ledger line: half a space further, as on the middle line
    };
    int tick = 0;
    for (const auto& c : cases) {
        // Each at a time of its own: notes struck together would be a chord, with one dot.
        tick += 300;
        auto note = world.Listed(
            {.tick = tick, .tone = c.tone, .stemDirection = c.direction, .articulation = Note::kStaccato});
        const auto pieces = Pieces(note);
        ASSERT_EQ(pieces.back().kind, Kind::NoteAccent) << c.tone;
        EXPECT_EQ(pieces.back().anchor.y, c.dotY + 50) << "tone " << c.tone << " stem " << c.direction;
    }
}

TEST_F(NoteGeometryTest, AGraceNoteIsHalfSizeButKeepsFullLedgerLinesAndStemWidth) {
    auto note = world.Listed({.tone = 35, .sharpOrFlat = 3, .graceNote = 1});
    const auto pieces = Pieces(note);
    ASSERT_EQ(Kinds(pieces), (std::vector<int>{Kind::NoteLedgerLines, Kind::Note, Kind::NoteAccident, Kind::NoteStem}));
    EXPECT_EQ(pieces[0].rect, (owl::TRect{-100, 1150, 100, 1275})) << "ledger lines at the full spacing";
    EXPECT_EQ(pieces[1].rect, (owl::TRect{-50, 1224, 50, 1276})) << "head at half size";
    EXPECT_EQ(pieces[2].rect, (owl::TRect{-75, 1150, -25, 1350})) << "accidental at half size";
    EXPECT_EQ(pieces[3].rect.right - pieces[3].rect.left, 100) << "stem thickness from the full spacing";
    EXPECT_EQ(pieces[3].rect.top, 1250 - 175) << "a grace crotchet's stem is half as long";
    EXPECT_EQ(world.context.GetWidth(), 100);
    EXPECT_EQ(world.context.GetHorizontalScale(), 130);
}

TEST_F(NoteGeometryTest, TheGraceHalvingIsUndoneOnAnEarlyReturn) {
    auto stave = MakeStave(world.Services(), {}, "Gone", 1);
    auto note = world.Make({.graceNote = 1});
    note->SetStave(stave);
    stave.reset();  // the note's stave is gone: nothing to place it on
    EXPECT_TRUE(note->CreateDisplayObjects().empty());
    EXPECT_EQ(world.context.GetWidth(), 100);
    EXPECT_EQ(world.context.GetHorizontalScale(), 130);
}

TEST_F(NoteGeometryTest, NoLineNoPieces) {
    auto note = world.Listed({.tick = 5000});
    EXPECT_TRUE(note->CreateDisplayObjects().empty());
    world.context.SetPageView(nullptr);
    EXPECT_TRUE(world.Listed()->CreateDisplayObjects().empty());
}

TEST_F(NoteGeometryTest, AHiddenTailLeavesTheStem) {
    auto hidden = world.Listed({.tone = 41, .duration = kQuaver});
    hidden->SetHideTail(true);
    EXPECT_EQ(Kinds(Pieces(hidden)), (std::vector<int>{Kind::Note, Kind::NoteStem}));
}

// Notes struck together on one stave: x is the tick (480), heads 130 wide, a space 100 high.
class ChordTest : public NoteGeometryTest {
protected:
    struct Head {
        int tone;
        int sharpOrFlat = 1;
        int duration = kCrotchet;
        bool flipped = false;
    };
    std::vector<std::shared_ptr<Note>> Chord(std::initializer_list<Head> heads, int stem = Note::kStemUp) {
        std::vector<std::shared_ptr<Note>> notes;
        for (const auto& h : heads) {
            notes.push_back(world.Listed({.tick = 480,
                                          .tone = h.tone,
                                          .sharpOrFlat = h.sharpOrFlat,
                                          .duration = h.duration,
                                          .stemDirection = stem,
                                          .headFlipped = h.flipped}));
        }
        return notes;
    }
    std::vector<Piece> PiecesOf(const std::shared_ptr<Note>& note, int kind) {
        std::vector<Piece> all = Pieces(note), found;
        std::copy_if(all.begin(), all.end(), std::back_inserter(found), [kind](const Piece& p) { return p.kind == kind; });
        return found;
    }
    int HeadX(const std::shared_ptr<Note>& note) {
        const auto heads = PiecesOf(note, Kind::Note);
        return heads.size() == 1 ? heads[0].anchor.x : -1;
    }
    // The left edge of the note's (nearest) accidental sign.
    int SignLeft(const std::shared_ptr<Note>& note) {
        const auto signs = PiecesOf(note, Kind::NoteAccident);
        return signs.empty() ? -1 : signs.back().rect.left;
    }
};

TEST_F(ChordTest, TheHeadsOfASecondStandOnBothSidesOfTheStem) {
    struct Case {
        const char* name;
        std::vector<int> tones;
        int stem;
        std::vector<int> headXs;
        int duration = kCrotchet;
    } cases[] = {
        // Stem up: the lower head left of the stem, the upper one right of it.
        {"second, stem up", {41, 42}, Note::kStemUp, {480, 610}},
        // Stem down: the upper head keeps the right of the stem, the lower one goes left.
        {"second, stem down", {41, 42}, Note::kStemDown, {350, 480}},
        {"three seconds, stem up", {40, 41, 42}, Note::kStemUp, {480, 610, 480}},
        {"three seconds, stem down", {40, 41, 42}, Note::kStemDown, {480, 350, 480}},
        {"four seconds, stem down", {39, 40, 41, 42}, Note::kStemDown, {350, 480, 350, 480}},
        {"a third and a second", {38, 40, 41}, Note::kStemUp, {480, 480, 610}},
        {"a triad has no second", {37, 39, 41}, Note::kStemUp, {480, 480, 480}},
        // A semibreve's head is a quarter space wider each side: the head across stands that
        // much further over, clear of its neighbour.
        {"semibreves, stem up", {41, 42}, Note::kStemUp, {480, 660}, kSemiBreve},
        {"semibreves, stem down", {38, 40, 41}, Note::kStemDown, {480, 300, 480}, kSemiBreve},
    };
    int tick = 0;
    for (const auto& c : cases) {
        tick += 400;  // each case a chord of its own; the numbers above are for tick 480
        std::vector<std::shared_ptr<Note>> notes;
        for (int tone : c.tones)
            notes.push_back(world.Listed({.tick = tick, .tone = tone, .duration = c.duration, .stemDirection = c.stem}));
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(HeadX(notes[i]), c.headXs[i] - 480 + tick) << c.name << " " << i;
        }
    }
}

TEST_F(ChordTest, HeadsFlippedByHandKeepTheirSides) {
    // The upper head flipped by hand: with the stem down it stands left of the stem.
    const auto notes = Chord({{41}, {42, 1, kCrotchet, true}}, Note::kStemDown);
    EXPECT_EQ(HeadX(notes[0]), 480);
    EXPECT_EQ(HeadX(notes[1]), 350);
}

// Two voices struck together, each a chord of one head: where their heads would meet, the
// up-stem voice stands a head's width to the right, its stem with it.
TEST_F(ChordTest, VoicesWhoseHeadsWouldMeetStandSideBySide) {
    struct Case {
        const char* name;
        int upTone, upDuration, downTone, downDuration;
        int upX;
    } cases[] = {
        {"a second, up-stem voice above", 42, kCrotchet, 41, kCrotchet, 610},
        {"a second, voices crossed", 41, kCrotchet, 42, kCrotchet, 610},
        {"a unison of a minim and a crotchet", 41, kMinim, 41, kCrotchet, 610},
        {"a unison of a dotted and a plain crotchet", 41, kCrotchet * 3 / 2, 41, kCrotchet, 610},
        {"a unison of two crotchets shares the head", 41, kCrotchet, 41, kCrotchet, 480},
        {"a third apart, clear of each other", 43, kCrotchet, 41, kCrotchet, 480},
    };
    int tick = 0;
    for (const auto& c : cases) {
        tick += 400;  // each case a chord of its own; the numbers above are for tick 480
        auto up = world.Listed({.tick = tick, .tone = c.upTone, .duration = c.upDuration, .stemDirection = Note::kStemUp});
        auto down = world.Listed(
            {.tick = tick, .tone = c.downTone, .duration = c.downDuration, .stemDirection = Note::kStemDown});
        EXPECT_EQ(HeadX(down), tick) << c.name;
        EXPECT_EQ(HeadX(up), c.upX - 480 + tick) << c.name;
        const auto stem = PiecesOf(up, Kind::NoteStem);
        ASSERT_EQ(stem.size(), 1u) << c.name;
        EXPECT_EQ(stem[0].anchor.x, c.upX - 480 + tick + 63) << c.name << ": the stem at the head's right";
        EXPECT_EQ(up->GetVoiceShift(), c.upX - 480) << c.name;
        EXPECT_EQ(CurveEndAtHead(*up, 1, 100, 130).x, c.upX - 480 + tick) << c.name << ": a tie starts at the head";
    }
}

// Two notes of one key struck together on one stem (a file's two lines of one hand, read as one
// line): heads that look alike are one head; else the shorter or dotted note stands a head's
// width right of the other, its stem with it, touching as two voices' heads do, its dot clear
// of the other head. Either way round.
TEST_F(ChordTest, AUnisonOnOneStemSharesAHeadOrStandsSideBySide) {
    struct Case {
        const char* name;
        int stem;
        int firstDuration, secondDuration;
        int firstX, secondX;
    } cases[] = {
        {"a minim and a quaver, stem up", Note::kStemUp, kMinim, kQuaver, 480, 610},
        {"a quaver and a minim, stem up", Note::kStemUp, kQuaver, kMinim, 610, 480},
        {"a minim and a crotchet, stem down", Note::kStemDown, kMinim, kCrotchet, 480, 610},
        {"a dotted crotchet and a quaver", Note::kStemUp, kCrotchet * 3 / 2, kQuaver, 610, 480},
        {"a minim and a dotted crotchet", Note::kStemDown, kMinim, kCrotchet * 3 / 2, 480, 610},
        {"a crotchet and a quaver share the head", Note::kStemUp, kCrotchet, kQuaver, 480, 480},
        {"two minims share the head", Note::kStemDown, kMinim, kMinim, 480, 480},
    };
    int tick = 0;
    for (const auto& c : cases) {
        tick += 400;  // each case a chord of its own; the numbers above are for tick 480
        auto first = world.Listed({.tick = tick, .tone = 41, .duration = c.firstDuration, .stemDirection = c.stem});
        auto second = world.Listed({.tick = tick, .tone = 41, .duration = c.secondDuration, .stemDirection = c.stem});
        EXPECT_EQ(HeadX(first), c.firstX - 480 + tick) << c.name;
        EXPECT_EQ(HeadX(second), c.secondX - 480 + tick) << c.name;
        EXPECT_EQ(first->GetVoiceShift(), c.firstX - 480) << c.name;
        EXPECT_EQ(second->GetVoiceShift(), c.secondX - 480) << c.name;
        // Each stem at its own head's side.
        for (const auto& note : {first, second}) {
            const auto stem = PiecesOf(note, Kind::NoteStem);
            ASSERT_EQ(stem.size(), 1u) << c.name;
            EXPECT_EQ(stem[0].anchor.x - HeadX(note), c.stem == Note::kStemUp ? 63 : -63) << c.name;
        }
    }
}

// A chord is the notes of its stave at its tick: a note of the next tick filed under the same
// key (200 steps lower), one of another stave and one moved away (in time or to another
// stave) are none of it; one put back by Undo is again, and one taken out is not.
TEST_F(ChordTest, AChordIsTheNotesOfItsStaveAtItsTick) {
    auto up = world.Listed({.tick = 480, .tone = 42, .stemDirection = Note::kStemUp});
    world.Listed({.tick = 481, .tone = 41 - 200, .stemDirection = Note::kStemDown});
    auto bass = MakeStave(world.Services(), {}, "Bass", 1);
    world.song->GetStaveList()->AddStave(bass);
    world.Listed({.tick = 480, .tone = 41, .stemDirection = Note::kStemDown})->SetStave(bass);
    EXPECT_EQ(up->GetVoiceShift(), 0) << "nothing of its chord meets it";
    auto down = world.Listed({.tick = 480, .tone = 41, .stemDirection = Note::kStemDown});
    const int shift = up->GetVoiceShift();
    EXPECT_GT(shift, 0) << "a second below in the other voice";
    world.NextOperation();
    down->SetTick(720);
    EXPECT_EQ(up->GetVoiceShift(), 0) << "moved away";
    world.song->Undo();
    EXPECT_EQ(down->GetTick(), 480);
    EXPECT_EQ(up->GetVoiceShift(), shift) << "back by Undo";
    world.NextOperation();
    down->SetStave(bass);
    EXPECT_EQ(up->GetVoiceShift(), 0) << "moved to another stave";
    world.song->Undo();
    EXPECT_EQ(up->GetVoiceShift(), shift) << "back on its stave by Undo";
    world.song->GetNoteList()->Detach(down, 2);
    EXPECT_EQ(up->GetVoiceShift(), 0) << "taken out";
}

TEST_F(ChordTest, AccidentalsStandInColumnsLeftOfEveryHead) {
    // Columns step left by a sign's ink (sharp 45 + 54 of a spacing) and a gap of 15: 114.
    struct Case {
        const char* name;
        std::vector<Head> heads;
        int stem;
        std::vector<int> signLefts;  // -1 where a head has no sign
    } cases[] = {
        {"one sharp", {{41, 3}}, Note::kStemUp, {330}},
        {"a third: top first, the lower one further left", {{41, 3}, {43, 3}}, Note::kStemUp, {216, 330}},
        {"an octave shares a column", {{38, 3}, {45, 3}}, Note::kStemUp, {330, 330}},
        {"a triad: top, bottom, then the middle", {{38, 3}, {40, 3}, {42, 3}}, Note::kStemUp, {216, 102, 330}},
        {"flat over a sharp a sixth below shares", {{38, 3}, {43, 2}}, Note::kStemUp, {330, 330}},
        // The flipped head of a stem-down second stands left of the stem: the signs clear it.
        {"a second, stem down", {{41, 3}, {42, 1}}, Note::kStemDown, {200, -1}},
        {"a second, stem up", {{41, 3}, {42, 3}}, Note::kStemUp, {216, 330}},
        {"a head without a sign takes no column", {{41, 4}, {45, 1}}, Note::kStemUp, {330, -1}},
    };
    int tick = 0;
    for (const auto& c : cases) {
        tick += 400;  // each case a chord of its own; the numbers above are for tick 480
        std::vector<std::shared_ptr<Note>> notes;
        for (const auto& h : c.heads) {
            notes.push_back(world.Listed({.tick = tick, .tone = h.tone, .sharpOrFlat = h.sharpOrFlat, .stemDirection = c.stem}));
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const int expected = c.signLefts[i] < 0 ? -1 : c.signLefts[i] - 480 + tick;
            EXPECT_EQ(SignLeft(notes[i]), expected) << c.name << " " << i;
        }
    }
}

// A sign that is not drawn takes no column: one hidden, or one on a drum head, which names a
// sound and has no pitch to sign even when its flag says shown.
TEST_F(ChordTest, AnUndrawnAccidentalTakesNoColumn) {
    const auto hidden = Chord({{41, 3}, {43, 3}});
    hidden[1]->SetShowAccidental(false);
    EXPECT_EQ(SignLeft(hidden[0]), 330);

    const auto drum = world.Listed({.tick = 1480, .tone = 43, .sharpOrFlat = 3, .headKind = Note::kDrumHead});
    drum->SetShowAccidental(true);
    EXPECT_TRUE(drum->GetSideInk().signs.empty()) << "a tie to the drum head keeps clear of no sign";
    const auto below = world.Listed({.tick = 1480, .tone = 41, .sharpOrFlat = 3});
    EXPECT_EQ(SignLeft(below), 1330) << "the drum head's sign pushed the next one left";
}

TEST_F(ChordTest, DotsStandRightOfEveryHeadEachInASpaceOfItsOwn) {
    constexpr int kDotted = kMinim + kCrotchet;
    struct Case {
        const char* name;
        std::vector<int> tones;
        int stem;
        int dotLeft;
        std::vector<int> dotYs;
        int duration = kDotted;
    } cases[] = {
        // A line and the space above: the line's dot goes to the space below.
        {"second, stem up", {41, 42}, Note::kStemUp, 610 + 65, {1000, 900}},
        {"second, stem down", {41, 42}, Note::kStemDown, 480 + 65, {1000, 900}},
        {"two lines a third apart", {41, 43}, Note::kStemUp, 480 + 65, {900, 800}},
        {"two spaces", {40, 42}, Note::kStemUp, 480 + 65, {1000, 900}},
        // The first ledger line above the stave is a line too.
        {"a ledger line above", {47}, Note::kStemUp, 480 + 65, {600}},
        {"a ledger line below", {35}, Note::kStemUp, 480 + 65, {1200}},
        // A tail hangs down right of an up stem (at 543) 0.84 of a spacing wide: the dot stands
        // past it, not on it. A down stem's tail is left of the head, out of the way.
        {"a quaver, stem up", {42}, Note::kStemUp, 543 + 84, {900}, kQuaver * 3 / 2},
        {"a semiquaver, stem up", {40}, Note::kStemUp, 543 + 84, {1000}, kSemiQuaver * 3 / 2},
        {"a quaver, stem down", {42}, Note::kStemDown, 480 + 65, {900}, kQuaver * 3 / 2},
        {"a quaver second, stem up: past the far head", {41, 42}, Note::kStemUp, 610 + 65, {1000, 900}, kQuaver * 3 / 2},
    };
    int tick = 0;
    for (const auto& c : cases) {
        tick += 300;  // each case a chord of its own; the numbers above are for tick 480
        const int left = c.dotLeft - 480 + tick;
        std::vector<std::shared_ptr<Note>> notes;
        for (int tone : c.tones) {
            notes.push_back(world.Listed({.tick = tick, .tone = tone, .duration = c.duration, .stemDirection = c.stem}));
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const auto dots = PiecesOf(notes[i], Kind::NoteDot);
            ASSERT_EQ(dots.size(), 1u) << c.name;
            EXPECT_EQ(dots[0].rect, (owl::TRect{left, c.dotYs[i] - 50, left + 100, c.dotYs[i] + 50})) << c.name << " " << i;
            EXPECT_EQ(dots[0].anchor, (owl::TPoint{left - 130, c.dotYs[i] + 50})) << c.name << " " << i;
        }
    }
}

// A beam that joins only the notes of one chord is drawn as the chord's stem and tail: its
// dots stand past the tail as a flagged note's do; a beam across two chords has no tail.
TEST_F(ChordTest, DotsOfABeamOfOneChordClearItsTail) {
    const auto chord = Chord({{40, 1, kQuaver * 3 / 2}, {42, 1, kQuaver * 3 / 2}});
    ASSERT_EQ(chord[0]->BeamTo(chord[1], true), 0);
    ASSERT_TRUE(chord[0]->GetBeam());
    ASSERT_EQ(chord[0]->GetTailFlag(), Note::kStemUp);
    for (const auto& note : chord) {
        const auto dots = PiecesOf(note, Kind::NoteDot);
        ASSERT_EQ(dots.size(), 1u);
        EXPECT_EQ(dots[0].rect.left, 543 + 84) << "at the tail's ink, a glyph's white from it";
    }
    auto first = world.Listed({.tick = 1480, .tone = 40, .duration = kQuaver * 3 / 2, .stemDirection = Note::kStemUp});
    auto next = world.Listed({.tick = 1660, .tone = 42, .duration = kSemiQuaver, .stemDirection = Note::kStemUp});
    ASSERT_EQ(first->BeamTo(next, true), 0);
    const auto dots = PiecesOf(first, Kind::NoteDot);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].rect.left, 1480 + 65);
}

// A staccato chord shows one dot, past its farthest head on the head side: a dot at each head
// would lie on the head below it (a march's staccato chords).
TEST_F(ChordTest, AChordsArticulationStandsOnceBeyondItsFarthestHead) {
    struct Case {
        const char* name;
        std::vector<int> tones;
        std::vector<bool> marked;
        int stem;
        std::vector<int> accentYs;  // the anchor's y of each note's sign; 0: none
        bool lowestDown = false;    // the lowest head another voice's, stem down
        bool ownTrack = false;      // that voice on a track of its own
    } cases[] = {
        // Spaces at 1100, 1000, 900: the dot a space past the far head.
        {"all marked, stem up", {38, 40, 42}, {true, true, true}, Note::kStemUp, {1250, 0, 0}},
        {"all marked, stem down", {38, 40, 42}, {true, true, true}, Note::kStemDown, {0, 0, 850}},
        {"the top head only, stem up", {38, 40, 42}, {false, false, true}, Note::kStemUp, {0, 0, 1250}},
        // Another voice's head below keeps the stem-up chord's dot where it was.
        {"another voice below", {38, 42}, {false, true}, Note::kStemUp, {0, 1050}, true},
        // Another track's: a voice of its own, whose heads the dot would lie among; the upper
        // voice's dot stands a space past its stem end instead, over the stave.
        {"another track's voice below", {38, 42}, {false, true}, Note::kStemUp, {0, 500}, true, true},
    };
    const auto lower = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Piano 2", 3,
                                 0, "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(lower);
    int tick = 0;
    for (const auto& c : cases) {
        tick += 300;
        std::vector<std::shared_ptr<Note>> notes;
        for (std::size_t i = 0; i < c.tones.size(); ++i) {
            const bool other = c.lowestDown && i == 0;
            notes.push_back(world.Listed({.tick = tick,
                                          .tone = c.tones[i],
                                          .stemDirection = other ? Note::kStemDown : c.stem,
                                          .articulation = c.marked[i] ? Note::kStaccato : Note::kNone}));
            if (other && c.ownTrack) notes.back()->SetTrack(lower);
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            const auto accents = PiecesOf(notes[i], Kind::NoteAccent);
            ASSERT_EQ(accents.size(), c.accentYs[i] != 0 ? 1u : 0u) << c.name << " " << i;
            if (!accents.empty()) {
                EXPECT_EQ(accents[0].anchor.y, c.accentYs[i]) << c.name << " " << i;
            }
        }
    }
}

// A chord of which only one note is beamed to the next chord: the note left out stands on the
// chord's stem, which the beam carries past it, instead of drawing a stem and flag of its own
// whose flag would stand at the beam's end. A note of the chord whose stem goes the other way is
// another voice and keeps its own stem and flag.
TEST_F(ChordTest, ANoteLeftOutOfItsChordsBeamStandsOnTheBeamsStem) {
    struct Case {
        const char* name;
        int leftOutTone;
        int leftOutStem;
        bool ownStem;
    } cases[] = {{"above the beamed note", 44, Note::kStemUp, false},
                 {"below the beamed note", 36, Note::kStemUp, false},
                 {"another voice", 36, Note::kStemDown, true}};
    int tick = 0;
    for (const auto& c : cases) {
        const auto note = [this](int at, int tone, int stem) {
            return world.Listed({.tick = at, .tone = tone, .duration = kQuaver, .stemDirection = stem});
        };
        auto beamed = note(tick, 41, Note::kStemUp);
        auto leftOut = note(tick, c.leftOutTone, c.leftOutStem);
        auto next = note(tick + 120, 42, Note::kStemUp);
        tick += 960;
        ASSERT_EQ(beamed->BeamTo(next, true), 0) << c.name;
        ASSERT_TRUE(beamed->GetBeam()) << c.name;
        ASSERT_FALSE(leftOut->GetBeam()) << c.name;

        EXPECT_EQ(PiecesOf(leftOut, Kind::NoteTail).size(), c.ownStem ? 1u : 0u) << c.name;
        EXPECT_EQ(PiecesOf(leftOut, Kind::NoteStem).size(), c.ownStem ? 1u : 0u) << c.name;
        if (c.ownStem) {
            EXPECT_GT(leftOut->GetStemEndY(false), leftOut->GetY()) << c.name << ": its stem hangs down";
            continue;
        }
        const int beamY = beamed->GetStemEndY(false);
        EXPECT_EQ(leftOut->GetStemEndY(false), beamY) << c.name << ": its stem ends at the beam";
        EXPECT_GT(std::min(leftOut->GetY(), beamed->GetY()), beamY) << c.name << ": the beam stands over the heads";
        // The beam's rectangle holds the stem it carries down to the note left out.
        const auto beam = std::dynamic_pointer_cast<MusicObjectImpl>(beamed->GetBeam());
        ASSERT_TRUE(beam) << c.name;
        const auto shown = beam->CreateDisplayObjects();
        ASSERT_FALSE(shown.empty()) << c.name;
        const int lowest = std::max({beamed->GetY(), next->GetY(), leftOut->GetY()});
        EXPECT_EQ(shown.front()->GetRect().bottom, lowest + world.context.GetWidth()) << c.name;
    }
}

TEST_F(ChordTest, NotesAtAnotherTimeOrOnAnotherStaveAreNoChord) {
    auto first = world.Listed({.tick = 480, .tone = 41});
    auto later = world.Listed({.tick = 720, .tone = 42});
    auto other = MakeStave(world.Services(), {}, "Bass", 0);
    world.song->GetStaveList()->AddStave(other);
    auto elsewhere = world.Make({.tick = 480, .tone = 42});
    elsewhere->SetStave(other);
    world.song->GetNoteList()->Attach(elsewhere);
    EXPECT_EQ(HeadX(first), 480);
    EXPECT_EQ(HeadX(later), 720);
}

}  // namespace
}  // namespace zt::test
