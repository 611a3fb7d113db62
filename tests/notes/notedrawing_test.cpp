// How notes, beams, ties, tuplets and MIDI event markers draw their display objects: the
// glyphs at the points the page puts them (compared with the same glyphs drawn by hand), the
// lines, and the page's shapes as the page view is asked for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/ipagesize.h"
#include "notes/beam.h"
#include "notes/channelpressure.h"
#include "notes/chordlayout.h"
#include "notes/event.h"
#include "notes/notedrawing.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "song/displayobjecttype.h"
#include "support/canvas.h"
#include "support/notation_canvas.h"
#include "support/note_world.h"
#include "support/page_view.h"

// A named namespace: the test sources are compiled in batches.
namespace zt::test::note_drawing {

using Kind = DisplayObjectType;

constexpr int kS = 100;  // stave spacing
constexpr int kW = 130;  // head width
constexpr int kCrotchet = 240, kQuaver = 120, kSemiQuaver = 60, kMinim = 480, kSemiBreve = 960, kBreve = 1920;

// One call of the page's shapes, with its numbers in the order of the call.
struct Shape {
    std::string name;
    std::vector<int> values;
};

// Ticks are x; a display pitch p lies at y = 3000 - 50p (the stave's top line at 750, its bottom
// line at 1150). Ticks from breakTick on lie on a second line of the page. The shapes asked for
// are recorded, and screen pixels are zoomScale page units.
class DrawingPage : public TestPageView {
public:
    DrawingPage() {
        lineEnd = 3840;
        line = std::make_shared<Line>();
    }
    std::shared_ptr<IPageLine> FindLine(int tick) const override { return Holds(tick) ? line : nullptr; }
    std::shared_ptr<IPageLine> GetCurrentLine() const override { return line; }
    PageTickRange GetPageTickRange() const override { return {lineStart, lineEnd}; }
    PagePosition GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>&) const override {
        if (!Holds(tick)) return {};
        return {tick, 3000 - 50 * tone, true};
    }
    int GetLineTop(int tick) const override { return Holds(tick) ? (tick < breakTick ? 0 : 2000) : -1; }
    int DeviceToLogicalLength(int pixels) const override { return pixels * zoomScale; }

    void DrawCurve(owl::TDC&, COLORREF, int x1, int y1, int x2, int y2, int height, int thickness,
                   double arc) override {
        shapes.push_back({"curve", {x1, y1, x2, y2, height, thickness, static_cast<int>(arc * 100)}});
    }
    void DrawTupletCurve(owl::TDC&, COLORREF, int x1, int y1, int x2, int y2, int gapLeft, int gapRight, int height,
                         int thickness, double arc) override {
        shapes.push_back(
            {"tupletCurve", {x1, y1, x2, y2, gapLeft, gapRight, height, thickness, static_cast<int>(arc * 100)}});
    }
    void DrawTupletBracket(owl::TDC&, COLORREF, int x1, int y1, int x2, int y2, int gapX, int, int hook,
                           int thickness) override {
        shapes.push_back({"bracket", {x1, y1, x2, y2, gapX, hook, thickness}});
    }
    void DrawBeamLines(owl::TDC&, int, int, int, int, int count, int from, int to, int) override {
        shapes.push_back({"lines", {count, from, to}});
    }
    void DrawBeamStem(owl::TDC&, int, int, int, int, int noteX, int noteY, int, COLORREF) override {
        shapes.push_back({"stem", {noteX, noteY}});
    }

    std::vector<Shape> Named(const std::string& name) const {
        std::vector<Shape> found;
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(found),
                     [&name](const Shape& shape) { return shape.name == name; });
        return found;
    }

    struct Line : IPageLine {
        int TickToX(int tick, int) const override { return tick; }
        int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int pitch, int) const override {
            return stave ? 3000 - 50 * pitch : -1;
        }
        int YToDisplayPitch(const std::shared_ptr<Stave>&, int y, int) const override { return (3000 - y) / 50; }
        std::shared_ptr<Stave> GetFirstStave() const override { return stave; }
        std::shared_ptr<Stave> GetLastStave() const override { return stave; }
        std::shared_ptr<Stave> stave;
    };
    std::shared_ptr<Line> line;
    int breakTick = 1 << 30;
    int zoomScale = 10;
    std::vector<Shape> shapes;
};

class NoteDrawing : public ::testing::Test {
protected:
    NoteDrawing() {
        page.line->stave = world.stave;
        world.context.SetPageView(&page);
    }
    ~NoteDrawing() override { world.context.SetPageView(nullptr); }

    // The display objects of the note by kind, as the page would draw them.
    std::vector<Item> Pieces(const std::shared_ptr<Note>& note, int kind) {
        std::vector<Item> items;
        for (const auto& piece : note->CreateDisplayObjects()) {
            if (piece->GetKind() == kind) items.push_back({kind, piece->GetPosition(), piece->GetRect()});
        }
        return items;
    }
    Item Piece(const std::shared_ptr<Note>& note, int kind) {
        const auto items = Pieces(note, kind);
        EXPECT_EQ(items.size(), 1u) << "pieces of kind " << kind;
        return items.empty() ? Item{} : items.front();
    }
    static NotationCanvas Canvas() { return NotationCanvas(4000, 3000, kS); }
    // A line drawn by hand as the note draws it.
    static void Line(owl::TDC& dc, int width, owl::TPoint from, owl::TPoint to) {
        const owl::TPen pen(owl::TColor::Black, width, PS_SOLID);
        const owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
        dc.MoveTo(from);
        dc.LineTo(to);
    }

    NoteWorld world;
    DrawingPage page;
};

TEST_F(NoteDrawing, ADottedMinimIsTheMinimHeadAndOneDotWithoutATail) {
    auto note = world.Listed({.tick = 1000, .tone = 44, .duration = kMinim + kCrotchet});
    EXPECT_TRUE(Pieces(note, Kind::NoteTail).empty());
    const Item head = Piece(note, Kind::Note);
    const Item dot = Piece(note, Kind::NoteDot);

    auto drawn = Canvas();
    drawn.Draw(*note, head);
    drawn.Draw(*note, dot);
    auto expected = Canvas();
    expected.Glyph(98, 1000 - kW / 2, 800 + kS / 2);
    expected.Glyph(101, dot.position.x, dot.position.y);
    EXPECT_TRUE(drawn.SameAs(expected));
}

TEST_F(NoteDrawing, HeadsByValueAndKind) {
    struct Case {
        int duration, headKind;
        char glyph;
        int dx;
    } cases[] = {
        {kCrotchet, Note::kNormalHead, 99, 0},    {kQuaver, Note::kNormalHead, 99, 0},
        {kMinim, Note::kNormalHead, 98, 0},       {kSemiBreve, Note::kNormalHead, 97, -kS / 4},
        {kBreve, Note::kNormalHead, 96, -kS / 2}, {kSemiBreve, Note::kDrumHead, 100, 0},
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.tick = 1000, .tone = 41, .duration = c.duration, .headKind = c.headKind});
        auto drawn = Canvas();
        drawn.Draw(*note, {.kind = Kind::Note, .position = {1000, 950}});
        auto expected = Canvas();
        expected.Glyph(c.glyph, 1000 - kW / 2 + c.dx, 950 + kS / 2);
        EXPECT_TRUE(drawn.SameAs(expected)) << c.duration << " head kind " << c.headKind;
    }
}

TEST_F(NoteDrawing, AnEighthsStemIsFourSpacesDownAndThreeAndAHalfUp) {
    struct Case {
        int direction, start, end, previewStart;
    } cases[] = {
        // Head centre at y 950: the stem starts a tenth of a space from the centre.
        {Note::kStemDown, 950 - kS / 10, 950 + 4 * kS, 950 + kS / 10},
        {Note::kStemUp, 950 + kS / 10, 950 - 7 * kS / 2, 950 - kS / 10},
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.tick = 1000, .tone = 41, .duration = kQuaver, .stemDirection = c.direction});
        const Item stem = Piece(note, Kind::NoteStem);
        EXPECT_EQ(std::min(stem.rect.top, stem.rect.bottom), std::min(c.start, c.end)) << c.direction;
        EXPECT_EQ(std::max(stem.rect.top, stem.rect.bottom), std::max(c.start, c.end)) << c.direction;

        auto drawn = Canvas();
        drawn.Draw(*note, stem);
        auto expected = Canvas();
        // The stem pen is five units a thickness, kept inside the piece at both ends.
        Line(expected.Dc(), 5, {stem.position.x, std::min(c.start, c.end) + 5},
             {stem.position.x, std::max(c.start, c.end) - 5});
        EXPECT_TRUE(drawn.SameAs(expected)) << c.direction;

        // The stem-and-tail drawing of a dragged note uses the same lengths.
        auto preview = Canvas();
        {
            const owl::TFont music(MusicFontFor(kS));
            const owl::TSelectGuard<HFONT> font(preview.Dc(), static_cast<HFONT>(music));
            const owl::TTextAlignGuard align(preview.Dc(), TA_BASELINE | TA_LEFT);
            notes::DrawNoteStemAndTail(*note, preview.Dc(), {1000, 950}, 0);
        }
        auto tail = Canvas();
        tail.Glyph(c.direction == Note::kStemUp ? 103 : 76, 1000 - kW / 2, 950 + kS / 2);
        const int h = c.direction == Note::kStemUp ? kW / 2 - 4 : -(kW / 2 - 4);
        Line(tail.Dc(), 8, {1000 + h, c.previewStart}, {1000 + h, c.end});
        EXPECT_TRUE(preview.SameAs(tail)) << c.direction;
    }
}

TEST_F(NoteDrawing, TailsByValueAndStemDirection) {
    struct Case {
        int duration, direction;
        char glyph;
    } cases[] = {
        {kQuaver, Note::kStemUp, 103}, {kSemiQuaver, Note::kStemUp, 104}, {30, Note::kStemUp, 105},
        {15, Note::kStemUp, 106},      {kQuaver, Note::kStemDown, 76},    {15, Note::kStemDown, 79},
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.tick = 1000, .tone = 41, .duration = c.duration, .stemDirection = c.direction});
        const Item tail = Piece(note, Kind::NoteTail);
        auto drawn = Canvas();
        drawn.Draw(*note, tail);
        auto expected = Canvas();
        expected.Glyph(c.glyph, tail.position.x, tail.position.y);
        EXPECT_TRUE(drawn.SameAs(expected)) << c.duration << " stem " << c.direction;
    }
}

TEST_F(NoteDrawing, GracePartsAreHalfSizeButLedgerLinesFull) {
    // A grace quaver on the second ledger line below the stave (y 1250 is the first).
    auto note = world.Listed({.tick = 1000, .tone = 33, .sharpOrFlat = 3, .duration = kQuaver, .graceNote = 1});
    const Item head = Piece(note, Kind::Note);
    const Item sharp = Piece(note, Kind::NoteAccident);
    const Item ledger = Piece(note, Kind::NoteLedgerLines);

    auto drawn = Canvas();
    drawn.Draw(*note, head);
    drawn.Draw(*note, sharp);
    drawn.Draw(*note, ledger);
    EXPECT_EQ(world.context.GetWidth(), kS) << "the spacing comes back";
    EXPECT_EQ(world.context.GetHorizontalScale(), kW);

    auto expected = NotationCanvas(4000, 3000, kS / 2);  // the music font at half size
    expected.Glyph(99, head.position.x - kW / 4, head.position.y + kS / 4);
    expected.Glyph(109, sharp.position.x - kS / 4, sharp.position.y + kS / 4);
    for (int y : {1250, 1350}) Line(expected.Dc(), 5, {ledger.rect.left, y}, {ledger.rect.right, y});
    EXPECT_TRUE(drawn.SameAs(expected));
}

TEST_F(NoteDrawing, AGraceNotePlayedBeforeTheBeatHasItsStemCrossed) {
    for (int offset : {-20, 0}) {
        auto note = world.Listed({.tick = 1000, .tone = 41, .duration = kQuaver, .graceNote = 1});
        note->SetPlayStartOffset(offset);
        const Item stem = Piece(note, Kind::NoteStem);
        auto drawn = Canvas();
        drawn.Draw(*note, stem);
        // The slash runs through the middle of the stem's piece, corner to corner of a square.
        auto expected = Canvas();
        Line(expected.Dc(), 5, {stem.position.x, stem.rect.top + 5}, {stem.position.x, stem.rect.bottom - 5});
        const owl::TPoint c{(stem.rect.left + stem.rect.right) / 2, (stem.rect.top + stem.rect.bottom) / 2};
        const int h = stem.rect.Width() / 2;
        if (offset < 0) Line(expected.Dc(), 5, {c.x + h, c.y - h}, {c.x - h, c.y + h});
        EXPECT_TRUE(drawn.SameAs(expected)) << offset;
    }
}

TEST_F(NoteDrawing, AccidentalPartsShowOneGlyph) {
    struct Case {
        int sharpOrFlat;
        bool doubleSharpSign;
        char glyph;
    } cases[] = {
        {2, true, 110}, {3, true, 109}, {4, true, 111}, {5, true, 110}, {6, true, 112}, {6, false, 109},
    };
    for (const auto& c : cases) {
        world.context.GetAppSettings()->doubleSharpSymbol = c.doubleSharpSign;
        auto note = world.Listed({.tick = 1000, .tone = 41, .sharpOrFlat = c.sharpOrFlat});
        const auto parts = Pieces(note, Kind::NoteAccident);
        ASSERT_FALSE(parts.empty()) << c.sharpOrFlat;
        for (const Item& part : parts) {
            auto drawn = Canvas();
            drawn.Draw(*note, part);
            auto expected = Canvas();
            expected.Glyph(c.glyph, part.position.x - kS / 2, part.position.y + kS / 2);
            EXPECT_TRUE(drawn.SameAs(expected)) << c.sharpOrFlat << " sign " << c.doubleSharpSign;
        }
    }
    auto hidden = world.Listed({.tick = 1000, .tone = 41, .sharpOrFlat = 3});
    hidden->SetShowAccidental(false);
    auto drawn = Canvas();
    drawn.Draw(*hidden, {.kind = Kind::NoteAccident, .position = {1000, 950}});
    EXPECT_EQ(drawn.Ink(), 0) << "a hidden accidental";
    // A drum head names a sound: its sign stays undrawn even when the flag says shown.
    auto drum = world.Listed({.tick = 1000, .tone = 41, .sharpOrFlat = 3, .headKind = Note::kDrumHead});
    drum->SetShowAccidental(true);
    auto drumDrawn = Canvas();
    drumDrawn.Draw(*drum, {.kind = Kind::NoteAccident, .position = {1000, 950}});
    EXPECT_EQ(drumDrawn.Ink(), 0) << "a drum head's accidental";
}

TEST_F(NoteDrawing, ArticulationsAndLedgerLinesAwayFromTheStave) {
    struct Case {
        int articulation;
        char glyph;
    } cases[] = {{Note::kStaccato, 72},
                 {Note::kStaccatissimo, 73},
                 {Note::kMartelato, 74},
                 {Note::kMarcato, 69},
                 {Note::kTenuto, 75}};
    for (const auto& c : cases) {
        auto note = world.Listed({.tick = 1000, .tone = 41, .articulation = c.articulation});
        const Item accent = Piece(note, Kind::NoteAccent);
        auto drawn = Canvas();
        drawn.Draw(*note, accent);
        auto expected = Canvas();
        expected.Glyph(c.glyph, accent.position.x, accent.position.y);
        EXPECT_TRUE(drawn.SameAs(expected)) << c.articulation;
    }

    // At the rectangle's top the lines go down from one space below the position, else up.
    auto note = world.Listed();
    auto down = Canvas();
    down.Draw(*note, {.kind = Kind::NoteLedgerLines, .position = {1000, 1150}, .rect = {900, 1150, 1100, 1370}});
    auto up = Canvas();
    up.Draw(*note, {.kind = Kind::NoteLedgerLines, .position = {1000, 750}, .rect = {900, 530, 1100, 750}});
    auto expectedDown = Canvas();
    auto expectedUp = Canvas();
    for (int i : {1, 2}) {
        Line(expectedDown.Dc(), 5, {900, 1150 + i * kS}, {1100, 1150 + i * kS});
        Line(expectedUp.Dc(), 5, {900, 750 - i * kS}, {1100, 750 - i * kS});
    }
    EXPECT_TRUE(down.SameAs(expectedDown));
    EXPECT_TRUE(up.SameAs(expectedUp));
}

// ---------------------------------------------------------------- beams

class BeamDrawing : public NoteDrawing {
protected:
    std::shared_ptr<Beam> BeamOf(const std::vector<std::shared_ptr<Note>>& beamed, int stem = Note::kStemUp) {
        auto beam = CreateBeam(world.Services(), world.track, world.stave, 0, 0, stem);
        beam->AddToSongList(0);
        for (const auto& note : beamed) note->JoinBeam(beam);
        beam->SetStemDirection(stem);
        beam->ComputeGeometry();
        return beam;
    }
    std::shared_ptr<Note> At(int tick, int duration, int tone = 41) {
        return world.Listed({.tick = tick, .tone = tone, .duration = duration});
    }
    void Draw(Beam& beam, int kind = Kind::Beam) {
        page.shapes.clear();
        auto canvas = Canvas();
        canvas.Draw(beam, {.kind = kind, .position = {1000, 500}});
    }
    // Beam lines beyond the full ones between neighbours: (count, from, to) of each call.
    std::vector<std::vector<int>> Lines() const {
        std::vector<std::vector<int>> lines;
        for (const auto& shape : page.Named("lines")) lines.push_back(shape.values);
        return lines;
    }
};

TEST_F(BeamDrawing, TwoEighthsMakeOneBeamWithNoStubs) {
    auto beam = BeamOf({At(1000, kQuaver), At(1120, kQuaver)});
    Draw(*beam);
    EXPECT_EQ(page.Named("stem").size(), 2u);
    ASSERT_FALSE(Lines().empty());
    for (const auto& line : Lines()) {
        EXPECT_EQ(line[0], 1) << "one beam";
        EXPECT_GE(std::min(line[1], line[2]), 1000) << "nothing outside the two notes";
        EXPECT_LE(std::max(line[1], line[2]), 1120);
    }
    EXPECT_NE(std::find(Lines().begin(), Lines().end(), std::vector<int>{1, 1000, 1120}), Lines().end());

    // Only the beam's own object draws; its ends are handles.
    for (int kind : {Kind::BeamLeft, Kind::BeamRight, Kind::BeamExtra}) {
        Draw(*beam, kind);
        EXPECT_TRUE(page.shapes.empty()) << kind;
    }
}

TEST_F(BeamDrawing, StubsPointAwayFromTheirNeighbourAndTheOptionFlagSuppressesThem) {
    // An eighth and a sixteenth: one full beam and a left stub of 1.5 spaces at the last note.
    auto pair = BeamOf({At(1000, kQuaver), At(1400, kSemiQuaver)});
    Draw(*pair);
    auto lines = Lines();
    EXPECT_EQ(lines.back(), (std::vector<int>{2, 1400 - 3 * kS / 2, 1400}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::vector<int>{1, 1000, 1400}), lines.end());

    // A sixteenth, an eighth, a sixteenth: the first note's stub points right (half the gap).
    auto three = BeamOf({At(2000, kSemiQuaver), At(2100, kQuaver), At(2200, kSemiQuaver)});
    Draw(*three);
    lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::vector<int>{2, 2000, 2050}), lines.end());
    for (const auto& line : lines) {
        const bool aroundMiddle =
            line[0] == 2 && std::min(line[1], line[2]) < 2100 && std::max(line[1], line[2]) > 2100;
        EXPECT_FALSE(aroundMiddle) << "no second beam at the eighth";
    }

    auto suppressed = BeamOf({At(3000, kQuaver), At(3400, kSemiQuaver)});
    Note& last = dynamic_cast<Note&>(*suppressed->GetLiveNotes().back());
    last.SetHideTail(true);
    Draw(*suppressed);
    EXPECT_EQ(Lines().back(), (std::vector<int>{1, 3000, 3400}));
}

TEST_F(BeamDrawing, AChordSharesOneStemDrawnToTheFarthestNote) {
    // Stems up: the lower note of the chord at tick 1200 is the one farthest from the beam.
    auto beam = BeamOf({At(1000, kQuaver, 41), At(1200, kSemiQuaver, 43), At(1200, kQuaver, 39)});
    Draw(*beam);
    const auto stems = page.Named("stem");
    ASSERT_EQ(stems.size(), 2u);
    EXPECT_EQ(stems[1].values, (std::vector<int>{1200, 3000 - 50 * 39}));
    // The group takes the largest count: a stub of two beams at its end.
    EXPECT_EQ(Lines().back()[0], 2);
}

TEST_F(BeamDrawing, ABeamOfOneChordIsOneStemWithOneTail) {
    auto beam = BeamOf({At(1000, kQuaver, 41), At(1000, kQuaver, 45)});
    auto drawn = Canvas();
    drawn.Draw(*beam, {.kind = Kind::Beam, .position = {1000, 500}});
    EXPECT_TRUE(page.shapes.empty()) << "no beam lines";
    auto expected = Canvas();
    const int yHigh = 3000 - 50 * 45, yLow = 3000 - 50 * 41;
    expected.Glyph(103, 1000 - kW / 2, yHigh + kS / 2);
    const int x = 1000 + kW / 2 - 4;
    Line(expected.Dc(), 8, {x, yHigh - kS / 10}, {x, yHigh - 7 * kS / 2});
    Line(expected.Dc(), 8, {x, yLow - kS / 10}, {x, yHigh - kS / 10});
    EXPECT_TRUE(drawn.SameAs(expected));
}

TEST_F(BeamDrawing, AGraceBeamDrawsAtHalfSizeAndPutsTheSpacingBack) {
    auto first = world.Listed({.tick = 1000, .tone = 41, .duration = kQuaver, .graceNote = 1});
    auto second = world.Listed({.tick = 1100, .tone = 41, .duration = kQuaver, .graceNote = 1});
    auto beam = BeamOf({first, second});
    Draw(*beam);
    EXPECT_EQ(page.Named("stem").size(), 2u);
    EXPECT_EQ(world.context.GetWidth(), kS);
    EXPECT_EQ(world.context.GetHorizontalScale(), kW);
}

// ---------------------------------------------------------------- ties and tuplets

// A run of 64ths climbing steeply, stems up, its line's slope capped: with stems set short the
// line stands near the last heads, and a sign before one of them (a natural) reaches up into
// the four lines unless the line moves up clear of it.
TEST_F(BeamDrawing, TheLinesOverASignBeforeAHeadKeepClearOfIt) {
    world.context.GetDisplaySettings()->DefaultBeamExtension = 6;
    constexpr int kSixtyFourth = 15;
    for (const int sign : {1, static_cast<int>(kNaturalKind)}) {
        const int start = sign == 1 ? 1000 : 2000;
        std::vector<std::shared_ptr<Note>> run;
        for (int i = 0; i < 8; ++i) {
            run.push_back(world.Listed(
                {.tick = start + i * kSixtyFourth, .tone = 30 + 2 * i, .sharpOrFlat = i == 7 ? sign : 1, .duration = kSixtyFourth}));
        }
        const auto beam = BeamOf(run);
        // Heights in hundredths of a step; the lines reach BeamDepth hundredths of a spacing in.
        const int innerLine = beam->GetRightEnd() * 100 - 2 * zt::BeamDepth(4);
        const int signTop = run.back()->GetTone() * 100 + 2 * notes::AccidentalInk(kNaturalKind, false).above;
        if (sign == kNaturalKind) {
            EXPECT_GT(innerLine, signTop) << "the natural stands under the lines";
        } else {
            EXPECT_LT(innerLine, signTop) << "without it the line stands lower";
        }
    }
}

// The four lines of a run of 64ths reach further in from the stems' ends than the three of
// 32nds: their stems are longer, so that the innermost line stands no nearer the heads.
TEST_F(BeamDrawing, FourLinesStandNoNearerTheHeadsThanThree) {
    for (const int stem : {static_cast<int>(Note::kStemUp), static_cast<int>(Note::kStemDown)}) {
        SCOPED_TRACE(stem == Note::kStemUp ? "stems up" : "stems down");
        // Heights in hundredths of a step of the innermost line over (under) the run's ends.
        const auto inner = [&](int duration, int start) {
            std::vector<std::shared_ptr<Note>> run;
            for (int i = 0; i < 4; ++i) run.push_back(At(start + i * duration, duration, 38 + i));
            const auto beam = BeamOf(run, stem);
            const int lines = duration == 15 ? 4 : 3;
            const int sign = stem == Note::kStemUp ? 1 : -1;
            return sign * (beam->GetRightEnd() * 100 - run.back()->GetTone() * 100) - 2 * zt::BeamDepth(lines);
        };
        EXPECT_GE(inner(15, 4000 + 1000 * stem), inner(30, 8000 + 1000 * stem));
    }
}

class ConnectorDrawing : public NoteDrawing {
protected:
    ConnectorDrawing() {
        world.context.GetPageSize()->SetPaperSize({6000, 8000});
        world.context.GetPageSize()->SetMargins({300, 300, 300, 300});
    }
    void DrawItems(MusicObjectImpl& object, const zt::DisplayObjectList& pieces) {
        page.shapes.clear();
        auto canvas = Canvas();
        for (const auto& piece : pieces) {
            canvas.Draw(object, {.kind = piece->GetKind(), .position = piece->GetPosition(), .rect = piece->GetRect()});
        }
    }
};

TEST_F(ConnectorDrawing, ATieOnOneLineIsOneCurveAndAcrossALineBreakTwoHalves) {
    // Only this test holds the end note. Its other pitch tells the two halves' positions apart.
    auto from = world.Listed({.tick = 1000, .tone = 41});
    auto to = world.Make({.tick = 2000, .tone = 43});
    auto tie = CreateTie(world.Services(), world.track, world.stave, from, to, 0, 0, 0, 10);
    const auto p = tie->GetStartControlPoint();
    const auto q = tie->GetEndControlPoint();
    const int h = tie->GetCurveHeight();
    const int t = tie->GetHandleRadius();
    DrawItems(*tie, tie->CreateDisplayObjects());
    ASSERT_EQ(page.shapes.size(), 1u) << "the handles draw nothing";
    EXPECT_EQ(page.shapes[0].values, (std::vector<int>{p.x, p.y, q.x, q.y, h, t, 180}));

    page.breakTick = 1500;
    const auto halves = tie->CreateDisplayObjects();
    std::vector<std::vector<int>> drawn;
    for (const auto& half : halves) {
        if (half->GetKind() != Kind::Tie) continue;
        DrawItems(*tie, {half});
        ASSERT_EQ(page.shapes.size(), 1u);
        drawn.push_back(page.shapes[0].values);
    }
    const int edge = 6000 - 300;
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0], (std::vector<int>{p.x, p.y, edge, p.y, h, t, 180})) << "to the printable edge";
    EXPECT_EQ(drawn[1][2], q.x);
    EXPECT_EQ(drawn[1][3], q.y);
    EXPECT_LT(drawn[1][0], q.x) << "in from the second line's start";
    EXPECT_EQ(drawn[1][0], page.line->TickToX(page.line->GetFirstTick(), 0) - 3 * kS / 2)
        << "one and a half spacings before the line's first note, clear of the key signature before it";

    // A tie whose note is gone draws nothing.
    to.reset();
    DrawItems(*tie, halves);
    EXPECT_TRUE(page.shapes.empty());
}

TEST_F(ConnectorDrawing, ATupletShowsItsCountUpToNineInTheGap) {
    auto from = world.Listed({.tick = 1000, .tone = 41, .duration = kQuaver});
    auto to = world.Listed({.tick = 1240, .tone = 41, .duration = kQuaver});
    auto tuplet = CreateTriplet(world.Services(), world.track, world.stave, from, to, 0, 0, 0, 10);
    const auto main = tuplet->CreateDisplayObjects().front();
    ASSERT_EQ(main->GetKind(), Kind::Triplet);
    const auto at = main->GetPosition();
    struct Case {
        int count;
        char glyph;
    } cases[] = {{12, static_cast<char>(219)}, {0, static_cast<char>(211)}, {5, static_cast<char>(215)}};
    for (const auto& c : cases) {
        tuplet->SetCount(c.count);
        auto drawn = Canvas();
        page.shapes.clear();
        drawn.Draw(*tuplet, {.kind = Kind::Triplet, .position = at, .rect = main->GetRect()});
        auto expected = Canvas();
        expected.Glyph(c.glyph, at.x - kS / 2, at.y + 2 * kS / 3);
        EXPECT_TRUE(drawn.SameAs(expected)) << c.count;
    }
    ASSERT_EQ(page.Named("tupletCurve").size(), 1u);
    const auto curve = page.Named("tupletCurve")[0].values;
    EXPECT_EQ(curve[4], at.x - 2 * kS / 3);
    EXPECT_EQ(curve[5], at.x + 2 * kS / 3);
    EXPECT_EQ(curve[8], 198);

    auto aligned = Canvas();
    aligned.Dc().SetTextAlign(TA_TOP | TA_LEFT);
    tuplet->Draw(aligned.Dc(), at.x, at.y, DisplayItem(Item{.kind = Kind::Triplet, .position = at}));
    EXPECT_EQ(aligned.Dc().GetTextAlign(), static_cast<UINT>(TA_TOP | TA_LEFT)) << "the alignment is put back";

    world.context.GetDisplaySettings()->UseSquareTriplets = 1;
    page.shapes.clear();
    auto canvas = Canvas();
    canvas.Draw(*tuplet, {.kind = Kind::Triplet, .position = at, .rect = main->GetRect()});
    ASSERT_EQ(page.Named("bracket").size(), 1u);
    const auto bracket = page.Named("bracket")[0].values;
    EXPECT_EQ(bracket[4], at.x - 2 * kS / 3);
    EXPECT_EQ(bracket[5], tuplet->GetCurveHeight()) << "hooks of the curve's height";
    EXPECT_EQ(bracket[6], 1);

    for (int kind : {Kind::TripletLeft, Kind::TripletRight}) {
        page.shapes.clear();
        auto handle = Canvas();
        handle.Draw(*tuplet, {.kind = kind, .position = at});
        EXPECT_EQ(handle.Ink(), 0);
        EXPECT_TRUE(page.shapes.empty());
    }
}

// ---------------------------------------------------------------- MIDI event markers

TEST_F(NoteDrawing, EventMarkersKeepTheirScreenSizeAtEveryZoom) {
    auto controller = CreateEvent(world.Services(), world.track, world.stave, 1000, 0, 0xB0, {7, 100});
    auto pressure = CreateChannelPressure(world.Services(), world.track, world.stave, 1000, 0, 0xD0, {64});
    EXPECT_EQ(controller->GetLabel(), "7");
    EXPECT_EQ(pressure->GetLabel(), "CP");

    // Page units per screen pixel: 20 at zoom 0.5, 5 at zoom 2.
    std::vector<owl::TRect> boxes;
    for (int scale : {20, 5}) {
        page.zoomScale = scale;
        // The canvas is the output being made: a memory picture, as for printing.
        NotationCanvas picture(8000, 6000, kS, scale);
        page.calls.clear();
        picture.Draw(*controller, {.kind = 70, .position = {4000, 3000}});
        ASSERT_GT(picture.Ink(), 0) << "drawn on the output handed in";
        EXPECT_EQ(std::count(page.calls.begin(), page.calls.end(), "MakeClientDC"), 0) << "never on the window";
        boxes.push_back(picture.InkBox());
    }
    EXPECT_NEAR(boxes[0].Width(), boxes[1].Width(), 2);
    EXPECT_NEAR(boxes[0].Height(), boxes[1].Height(), 2);
}

}  // namespace zt::test::note_drawing
