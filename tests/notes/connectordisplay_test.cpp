// The display objects of ties, slurs, tuplets and beams, and beams that would run from one
// page line to the next.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/appsettings.h"
#include "core/ipagesize.h"
#include "notes/beam.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "song/displayobjecttype.h"
#include "support/note_world.h"
#include "tests/notes/connector_world.h"

using namespace zt::test;

namespace {

using Kind = zt::DisplayObjectType;

// One line of the page: ticks first..end-1 at x = 500 + (tick - first), display pitch p at
// y = top + 1000 - 50p, holding one stave.
class DisplayLine : public zt::IPageLine {
public:
    // The end tick is exclusive, so neighbouring lines can share a boundary: tick 960 belongs to
    // the second line and not to the first.
    DisplayLine(int first, int end, int top, std::shared_ptr<Stave> stave)
        : m_first(first), m_end(end), m_top(top), m_stave(std::move(stave)) {}

    bool Holds(int tick) const { return tick >= m_first && tick < m_end; }
    // The x starts again at 500 on each line, so a tick from another line has no place here and
    // gives -1. Tick 1000 on the line that starts at 960 lies at 500 + 40 = 540.
    int TickToX(int tick, int) const override { return Holds(tick) ? 500 + tick - m_first : -1; }
    // Step 9 on the first line gives 0 + 1000 - 450 = 550, and on the second 3550. Higher steps
    // have smaller y, and a missing stave gives -1.
    int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int pitch, int) const override {
        return stave ? m_top + 1000 - 50 * pitch : -1;
    }
    // Inverse of DisplayPitchToY for a y that lies exactly on a step. Between steps the integer
    // division drops the remainder: on the first line y 560 gives 440 / 50 = 8.
    int YToDisplayPitch(const std::shared_ptr<Stave>&, int y, int) const override { return (m_top + 1000 - y) / 50; }
    int GetFirstTick() const override { return m_first; }
    int GetTop() const override { return m_top; }
    std::shared_ptr<Stave> GetFirstStave() const override { return m_stave; }
    std::shared_ptr<Stave> GetLastStave() const override { return m_stave; }
    int GetStartTick() const override { return m_first; }
    int GetEndTick() const override { return m_end; }

private:
    int m_first, m_end, m_top;
    std::shared_ptr<Stave> m_stave;
};

// A page of two lines: ticks 0..959 on the first (top 0), 960..1919 on the second (top
// 3000). The current line is the first; the page's range covers both lines.
class DisplayPage : public TestPageView {
public:
    // Builds both lines anew and makes the first one current again, which undoes a test's changes
    // to lines and current. The range is left as the test last set it.
    void SetStave(const std::shared_ptr<Stave>& stave) {
        lines = {std::make_shared<DisplayLine>(0, 960, 0, stave),
                 std::make_shared<DisplayLine>(960, 1920, 3000, stave)};
        current = lines.front();
    }
    // Gives null for a tick that no line holds, such as 1920, or 1000 once a test has removed the
    // second line. The position methods below turn that null into -1 or an empty position.
    std::shared_ptr<zt::IPageLine> FindLine(int tick) const override {
        for (const auto& line : lines) {
            if (line->Holds(tick)) return line;
        }
        return nullptr;
    }
    int TickToX(int tick, int mode) const override {
        const auto line = FindLine(tick);
        return line ? line->TickToX(tick, mode) : -1;
    }
    int GetLineTop(int tick) const override {
        const auto line = FindLine(tick);
        return line ? line->GetTop() : -1;
    }
    // The tone is passed on as the display pitch unchanged, so here a note's tone and its step are
    // the same number.
    zt::PagePosition GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>& stave) const override {
        const auto line = FindLine(tick);
        if (!line) return {};
        return {line->TickToX(tick, 1), line->DisplayPitchToY(stave, tone, tick), true};
    }
    // Held apart from lines so that a test can take away or replace the current line while ticks
    // still find their places through FindLine.
    std::shared_ptr<zt::IPageLine> GetCurrentLine() const override { return current; }
    zt::PageTickRange GetPageTickRange() const override { return range; }

    std::vector<std::shared_ptr<DisplayLine>> lines;
    std::shared_ptr<zt::IPageLine> current;
    zt::PageTickRange range{0, 1920};
};

// The values of one display object that the tests compare. An expected piece that names no index
// expects -1; among the expectations here only the parts of a broken beam carry another value,
// their first tick.
struct ShownPiece {
    int kind;
    owl::TPoint anchor;
    owl::TRect rect;
    int lineTop;
    int index = -1;
    friend bool operator==(const ShownPiece&, const ShownPiece&) = default;
};

// Lets GoogleTest print the pieces in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const ShownPiece& p) {
    return out << p.kind << " @(" << p.anchor.x << "," << p.anchor.y << ") [" << p.rect.left << "," << p.rect.top << ","
               << p.rect.right << "," << p.rect.bottom << "] line " << p.lineTop << " index " << p.index;
}

// Asks the object for its display objects and flattens them in the order they come, so the
// expected lists fix the order too. It also checks that each one points back to the object that
// made it. A piece without a ruler gets line top -1.
std::vector<ShownPiece> ShownPiecesOf(MusicObjectImpl& object) {
    std::vector<ShownPiece> pieces;
    for (const auto& shown : object.CreateDisplayObjects()) {
        EXPECT_EQ(shown->GetMusicObject().get(), &object);
        pieces.push_back({shown->GetKind(), shown->GetPosition(), shown->GetRect(),
                          shown->GetRuler() ? shown->GetRuler()->GetTop() : -1, shown->GetIndex()});
    }
    return pieces;
}

// Sets a real stave and the two-line page in place of the stave token and the single-line page
// that ConnectorWorld brings. The stave goes into the song's stave list and onto both lines,
// because a connector shows only when the current line holds its start note's stave.
class ConnectorDisplayTest : public ::testing::Test {
protected:
    ConnectorDisplayTest() {
        world.song->GetStaveList()->AddStave(stave);
        page.SetStave(stave);
        world.context.SetPageView(&page);
        // The paper width of 10000 less the margin of 1000 gives the right edge at 9000, where the
        // first half of a broken tie ends.
        world.context.GetPageSize()->SetPaperSize({10000, 14000});
        world.context.GetPageSize()->SetMargins({500, 500, 1000, 500});
    }

    // Notes at step 9: heads at y 550 on the first line, 3550 on the second.
    std::shared_ptr<LinkNote> NoteAt(int tick, int tone = 9, int duration = 240, int stem = 1) {
        // The fixture's own stave is passed because world.Note would otherwise fall back to the
        // world's stave token, which the page's lines do not hold.
        return world.Note({.tick = tick, .tone = tone, .duration = duration, .stem = stem}, world.track, stave);
    }
    // CreateTie, CreateSlur and CreateTriplet can be called with the same arguments, so one helper
    // serves them. Forgetting the records afterwards means that whatever a test finds in the undo
    // store or among the notices came from its own calls.
    template <typename Connector, typename Maker>
    std::shared_ptr<Connector> Join(Maker make, const std::shared_ptr<LinkNote>& from,
                                    const std::shared_ptr<LinkNote>& to, int flip = 0) {
        auto connector = make(world.Services(), world.track, stave, from, to, flip, 2, 2, 4);
        connector->AddToSongList(0);
        world.Forget();
        return connector;
    }
    std::shared_ptr<Tie> TieOf(const std::shared_ptr<LinkNote>& from, const std::shared_ptr<LinkNote>& to) {
        return Join<Tie>(CreateTie, from, to);
    }

    // The order of these members matters: the stave is made from the world's services, so the
    // world has to be constructed first.
    ConnectorWorld world;
    std::shared_ptr<Stave> stave = MakeStave(world.Services(), {}, "Treble", 0);
    DisplayPage page;
};

TEST_F(ConnectorDisplayTest, OnOneLineTheCurveAndBothHandles) {
    // Heads at (600, 550) and (800, 550); flip 0: control points 20 below the ends' 600.
    const auto expected = [](int main, int left, int right) {
        // The main piece is anchored midway between the heads, (600 + 800) / 2 = 700, and its
        // rectangle reaches 100 past each of them, from 500 to 900. A handle is a point, written
        // as a rectangle without extent, at the control point 600 + 20 = 620.
        return std::vector<ShownPiece>{{main, {700, 660}, {500, 380, 900, 860}, 0},
                                       {left, {600, 620}, {600, 620, 600, 620}, 0},
                                       {right, {800, 620}, {800, 620, 800, 620}, 0}};
    };
    auto a = NoteAt(100);
    auto b = NoteAt(300);
    EXPECT_EQ(ShownPiecesOf(*TieOf(a, b)), expected(Kind::Tie, Kind::TieLeft, Kind::TieRight));
    EXPECT_EQ(ShownPiecesOf(*Join<Slur>(CreateSlur, a, b)), expected(Kind::Tie, Kind::TieLeft, Kind::TieRight))
        << "a slur shows with the tie kinds";
    // A tuplet's ends lie a quarter spacing further out: 625 instead of 600.
    auto tuplet = Join<Triplet>(CreateTriplet, a, b);
    // The handle is again 20 below the tuplet's end, 625 + 20 = 645. For the main piece and the
    // right handle only the kinds are compared.
    const auto pieces = ShownPiecesOf(*tuplet);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].kind, Kind::Triplet);
    EXPECT_EQ(pieces[1], (ShownPiece{Kind::TripletLeft, {600, 645}, {600, 645, 600, 645}, 0}));
    EXPECT_EQ(pieces[2].kind, Kind::TripletRight);
}

TEST_F(ConnectorDisplayTest, AcrossALineBreakOnePieceOnEachLine) {
    // From (1300, 550) on the first line to (540, 3550) on the second; the paper's right
    // edge is at 9000 and the second line starts at x 500.
    auto tie = TieOf(NoteAt(800), NoteAt(1000));
    // The first half runs from the note at 1300 to the right edge at 9000, so its middle is 5150.
    // The second half begins at 300, which is 200 before the line's start, and ends at the note at
    // 540, with its middle at 420. Both rectangles reach 100 past these ends, and each half has a
    // handle only where it meets a note.
    const std::vector<ShownPiece> both{{Kind::Tie, {5150, 660}, {1200, 380, 9100, 900}, 0},
                                       {Kind::TieLeft, {1300, 620}, {1300, 620, 1300, 620}, 0},
                                       {Kind::Tie, {420, 3660}, {200, 3380, 640, 3900}, 3000},
                                       {Kind::TieRight, {540, 3620}, {540, 3620, 540, 3620}, 3000}};
    EXPECT_EQ(ShownPiecesOf(*tie), both);

    page.lines.pop_back();  // the second line is on the next page
    // The range has to shrink along with the lines, so that the end note at tick 1000 is off the
    // page by both measures. The half on the first line then stays exactly as it was, still
    // running to the edge.
    page.range = {0, 960};
    EXPECT_EQ(ShownPiecesOf(*tie), std::vector<ShownPiece>(both.begin(), both.begin() + 2));
}

// A tie made from the later note to the earlier one is put in order when its display objects are
// created, and the links stay swapped afterwards. Since this happens while drawing, it must leave
// no undo record and send no notice.
TEST_F(ConnectorDisplayTest, AnEndBeforeTheStartSwapsTheLinksSilently) {
    auto early = NoteAt(100);
    auto late = NoteAt(300);
    auto tie = TieOf(late, early);
    world.Manager().NextOperationNumber();
    const auto pieces = ShownPiecesOf(*tie);
    EXPECT_EQ(tie->GetFromNote(), early);
    EXPECT_EQ(tie->GetToNote(), late);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].anchor, (owl::TPoint{600, 620})) << "the start handle at the earlier note";
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
    EXPECT_TRUE(world.notifier.actions.empty());
}

// Each condition is broken on its own and then put back, so an empty result can be traced to that
// one condition. The count of three at the start shows that the tie is visible before anything is
// changed.
TEST_F(ConnectorDisplayTest, NothingUnlessTheStartStaveIsShownOnTheCurrentLineAndANoteOnThePage) {
    auto a = NoteAt(100);
    auto b = NoteAt(300);
    auto tie = TieOf(a, b);
    ASSERT_EQ(ShownPiecesOf(*tie).size(), 3u);

    page.current = nullptr;
    EXPECT_TRUE(ShownPiecesOf(*tie).empty()) << "no current line";
    // The page's lines still hold the right stave here, so both notes keep their positions; only
    // the current line differs.
    page.current = std::make_shared<DisplayLine>(0, 960, 0, MakeStave(world.Services(), {}, "Bass", 5));
    EXPECT_TRUE(ShownPiecesOf(*tie).empty()) << "the current line holds another stave";
    page.current = page.lines.front();

    page.range = {400, 960};
    EXPECT_TRUE(ShownPiecesOf(*tie).empty()) << "neither note on the page";
    // The limits of the range are inclusive: a range that starts at 300 still holds the end note
    // at tick 300.
    page.range = {300, 960};
    EXPECT_EQ(ShownPiecesOf(*tie).size(), 3u) << "the end note on the page is enough";
    page.range = {0, 300};
    EXPECT_EQ(ShownPiecesOf(*tie).size(), 3u) << "the start note on the page is enough";

    // Targets 1 and 4 follow the stave's visible flag and target 2 its printable flag, while
    // target 3 shows the tie with both flags off. A beam differs in this last point, as its own
    // test below shows.
    struct Case {
        int target;
        bool visible, printable, shown;
    } cases[] = {{1, false, true, false}, {4, false, true, false}, {2, true, false, false},
                 {2, false, true, true},  {1, true, false, true},  {3, false, false, true}};
    for (const auto& c : cases) {
        auto hidden = MakeStave(world.Services(), {}, "Alto", 0, c.visible, c.printable);
        // The page must hold the new stave, or the tie would be missing because of the stave on
        // the current line and not because of the flags under test.
        page.SetStave(hidden);
        // Only the start note stands on the stave with the flags. The end note stays on the
        // fixture's stave, and the tie is expected to follow the start note's stave alone.
        auto shown = TieOf(world.Note({.tick = 100, .tone = 9}, world.track, hidden), NoteAt(300));
        world.context.SetDrawTarget(c.target);
        EXPECT_EQ(ShownPiecesOf(*shown).size(), c.shown ? 3u : 0u) << "target " << c.target;
    }
    world.context.SetDrawTarget(zt::kScreenTarget);

    // Made directly because world.Note would also put the note into the song's note list, while
    // this test wants to let go of it.
    auto gone = std::make_shared<LinkNote>(&world.context, world.song, &world.Manager(), world.track, stave,
                                           LinkNote::Fields{.tick = 100, .tone = 9});
    auto broken = TieOf(gone, b);
    gone.reset();
    EXPECT_TRUE(ShownPiecesOf(*broken).empty()) << "a note gone";
}

class BeamDisplayTest : public ConnectorDisplayTest {
protected:
    // Builds a listed beam from notes already in the song. The ends are given as steps and are set
    // once more after the notes have joined, so a test starts from exactly these values whatever
    // joining does to them. An empty list of notes gives a beam without any.
    std::shared_ptr<Beam> BeamOf(const std::vector<std::shared_ptr<LinkNote>>& notes, int stem, int left, int right) {
        auto beam = CreateBeam(world.Services(), world.track, stave, left, right, stem);
        beam->AddToSongList(0);
        for (const auto& note : notes) note->JoinBeam(beam);
        beam->SetLeftEnd(left);
        beam->SetRightEnd(right);
        world.Forget();
        return beam;
    }
};

TEST_F(BeamDisplayTest, TheBeamAndItsTwoEnds) {
    // Notes at steps 9 and 11 (y 550 and 450), the line at steps 17 and 19 (y 150 and 50).
    auto beam = BeamOf({NoteAt(100, 9, 120), NoteAt(300, 11, 120)}, 1, 17, 19);
    // The stems stand 65 right of the note positions, so the middle is 700 + 65 and the handles
    // are at 665 and 865. The rectangle goes 200 past the notes at 600 and 800, and 100 above the
    // line's higher end (50 - 100 = -50) and below the lowest head (550 + 100 = 650).
    const std::vector<ShownPiece> up{{Kind::Beam, {700 + 65, 100}, {400, -50, 1000, 650}, 0},
                                     {Kind::BeamLeft, {665, 150}, {665, 150, 665, 150}, 0},
                                     {Kind::BeamRight, {865, 50}, {865, 50, 865, 50}, 0}};
    EXPECT_EQ(ShownPiecesOf(*beam), up) << "stems up: from the line down to the lowest head";

    auto down = BeamOf({NoteAt(100, 9, 120, 0), NoteAt(300, 11, 120, 0)}, 0, 1, 3);
    // The line at steps 1 and 3 (y 950 and 850); stems hang left of the heads.
    const std::vector<ShownPiece> hanging{{Kind::Beam, {700 - 65, 900}, {400, 350, 1000, 1050}, 0},
                                          {Kind::BeamLeft, {535, 950}, {535, 950, 535, 950}, 0},
                                          {Kind::BeamRight, {735, 850}, {735, 850, 735, 850}, 0}};
    EXPECT_EQ(ShownPiecesOf(*down), hanging) << "stems down: from the highest head down to the line";

    world.context.GetAppSettings()->selectBeamEnds = false;
    EXPECT_EQ(ShownPiecesOf(*beam).size(), 1u) << "ends not selectable";
}

TEST_F(BeamDisplayTest, AChordBeamHasNoEndsAndAGraceBeamAQuarterHeadOffset) {
    // Both notes share tick 100, so the beam's two ends fall on one x and there are no separate
    // handles. Step 21 gives y 1000 - 1050 = -50.
    auto chord = BeamOf({NoteAt(100, 9, 120), NoteAt(100, 13, 120)}, 1, 21, 21);
    const auto pieces = ShownPiecesOf(*chord);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].anchor, (owl::TPoint{600 + 65, -50}));

    // Only the first note is a grace note, and that is enough for the smaller offset of 32 in
    // place of 65.
    auto grace = BeamOf(
        {world.Note({.tick = 100, .tone = 9, .duration = 120, .grace = 1}, world.track, stave), NoteAt(300, 9, 120)}, 1,
        17, 17);
    EXPECT_EQ(ShownPiecesOf(*grace)[0].anchor.x, 700 + 32);
}

// Unlike a tie, which needs just one of its notes on the page, a beam needs both its first and its
// last. The ranges from 101 and up to 299 each leave out one of the notes at 100 and 300 by a
// single tick.
TEST_F(BeamDisplayTest, NothingUnlessBothEndsAreOnThePageAndTheStaveShown) {
    auto beam = BeamOf({NoteAt(100, 9, 120), NoteAt(300, 9, 120)}, 1, 17, 17);
    page.range = {100, 300};
    EXPECT_EQ(ShownPiecesOf(*beam).size(), 3u) << "both ends of the range count";
    page.range = {101, 960};
    EXPECT_TRUE(ShownPiecesOf(*beam).empty());
    page.range = {0, 299};
    EXPECT_TRUE(ShownPiecesOf(*beam).empty());
    // The full range is put back first, so that the draw target alone decides the next result.
    page.range = {0, 1920};
    world.context.SetDrawTarget(3);
    EXPECT_TRUE(ShownPiecesOf(*beam).empty()) << "an output other than screen, printer and metafile";
    world.context.SetDrawTarget(zt::kScreenTarget);
    // The flag matters for the printer target, which is why the target is changed after it. The
    // target goes back to the screen before the last check, where the missing notes are then the
    // reason for the empty result.
    stave->SetPrintable(false);
    world.context.SetDrawTarget(zt::kPrinterTarget);
    EXPECT_TRUE(ShownPiecesOf(*beam).empty()) << "a stave that is not printed";
    world.context.SetDrawTarget(zt::kScreenTarget);
    EXPECT_EQ(ShownPiecesOf(*BeamOf({}, 1, 0, 0)).size(), 0u) << "a beam without notes";
}

// A beam that a line break parts, as a bar too long for one line does, goes on as a beam on
// each line, on the slope of the whole: the notes of the first line at steps 17 and 19 (y 150 and
// 50), the one note of the second line at step 21 (y 2950) with a stub of lines towards the
// break. Each part is marked by its first tick; the handles stand at the beam's own ends.
TEST_F(BeamDisplayTest, ALineBreakPartsTheBeamIntoAPartOnEachLine) {
    // The line climbs from step 17 at tick 800 to step 21 at tick 1000, so the note halfway, at
    // tick 900, meets it at step 19.
    auto beam = BeamOf({NoteAt(800, 9, 120), NoteAt(900, 9, 120), NoteAt(1000, 9, 120)}, 1, 17, 21);
    const int w = world.context.GetWidth();
    // The first part spans x 1300 to 1400, its middle 1350. The second holds one note at 540 and a
    // stub 2 * w long to its left, so its middle is 540 - w and its rectangle starts another 2 * w
    // further out, at 540 - 4 * w. Both parts come before the handles, unlike a broken tie, where
    // each half is followed by its own handle.
    const std::vector<ShownPiece> parts{
        {Kind::Beam, {1350 + 65, 100}, {1300 - 2 * w, 50 - w, 1400 + 2 * w, 550 + w}, 0, 800},
        {Kind::Beam, {540 - w + 65, 2950}, {540 - 4 * w, 2950 - w, 540 + 2 * w, 3550 + w}, 3000, 1000},
        {Kind::BeamLeft, {1365, 150}, {1365, 150, 1365, 150}, 0},
        {Kind::BeamRight, {605, 2950}, {605, 2950, 605, 2950}, 3000}};
    EXPECT_EQ(ShownPiecesOf(*beam), parts);
    // Each stem reaches its own line's part.
    EXPECT_EQ(beam->GetYAtTick(800), 150);
    // The height comes from the slope of the whole beam, not from a level line for each part.
    EXPECT_EQ(beam->GetYAtTick(900), 50);
    EXPECT_EQ(beam->GetYAtTick(1000), 2950);

    page.lines.pop_back();  // the second line is on the next page
    page.range = {0, 960};
    // Left are the first part and the left handle, unchanged. The height at tick 900 also stays
    // 50, so the slope still counts the last note although its line is gone.
    EXPECT_EQ(ShownPiecesOf(*beam), (std::vector<ShownPiece>{parts[0], parts[2]}));
    EXPECT_EQ(beam->GetYAtTick(900), 50);
}

// Real notes laid out on a page whose line breaks inside their beam: they keep it, and laying
// them out changes nothing in the song.
class BeamAcrossLinesTest : public ::testing::Test {
protected:
    BeamAcrossLinesTest() {
        page.SetStave(world.stave);
        world.context.SetPageView(&page);
    }
    // The page is declared after the world and so is destroyed before it. The destructor's body
    // runs ahead of both, which takes the page out of the context while it still exists.
    ~BeamAcrossLinesTest() override { world.context.SetPageView(nullptr); }

    NoteWorld world;
    DisplayPage page;
};

TEST_F(BeamAcrossLinesTest, NotesEitherSideOfTheBreakStayBeamedAndDrawNoTail) {
    auto a = world.Listed({.tick = 800, .duration = 120});
    auto b = world.Listed({.tick = 900, .duration = 120});
    auto c = world.Listed({.tick = 1000, .duration = 120});
    auto beam = CreateBeam(world.Services(), world.track, world.stave, 40, 40, 1);
    beam->AddToSongList(0);
    for (const auto& note : {a, b, c}) note->JoinBeam(beam);
    world.Forget();
    // Begins a new operation after the records were cleared, so the undo count at the end speaks
    // for the drawing alone.
    world.Manager().NextOperationNumber();

    // Creating the display objects is the step under test. The beam link is checked after each
    // note, since a note that judged itself parted from the others by the break could leave the
    // beam while being drawn.
    for (const auto& note : {a, b, c}) {
        for (const auto& piece : note->CreateDisplayObjects()) {
            EXPECT_NE(piece->GetKind(), Kind::NoteTail) << "tick " << note->GetTick();
            EXPECT_NE(piece->GetKind(), Kind::NoteStem) << "tick " << note->GetTick();
        }
        EXPECT_EQ(note->GetBeam(), beam) << "tick " << note->GetTick();
    }
    EXPECT_EQ(beam->GetLiveNotes().size(), 3u);
    EXPECT_TRUE(beam->IsInSongList());
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

}  // namespace
