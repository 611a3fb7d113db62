// A tie, a slur, a tuplet and two beams laid out by their own display objects on one line of a
// stave and drawn with the page window's primitives, each display object by what its kind
// stands for. Written to connectors.png for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/ipagesize.h"
#include "display/pagewindow.h"
#include "notes/beam.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/pen.h"
#include "song/displayobjecttype.h"
#include "support/canvas.h"
#include "support/note_world.h"
#include "support/page_view.h"

namespace zt::test {
namespace {

using Kind = DisplayObjectType;

// One line from x 600 (tick 0) on, one page unit per tick; the stave's top line (display
// pitch 45) at y 1000, its bottom line (37) at 1400.
class PictureLine : public IPageLine {
public:
    explicit PictureLine(std::shared_ptr<Stave> stave) : m_stave(std::move(stave)) {}
    // Ticks 0 to 4999 lie on the line, at x 600 to 5599; any other tick gives -1, which
    // PicturePage reads as off the line.
    int TickToX(int tick, int) const override { return tick >= 0 && tick < kEnd ? 600 + tick : -1; }
    // A step of display pitch is 50 units, half the distance between stave lines: pitch 47 lands
    // at y 900, one line's distance above the top line.
    int DisplayPitchToY(const std::shared_ptr<Stave>& stave, int pitch, int) const override {
        return stave ? 1000 + (45 - pitch) * 50 : -1;
    }
    // The division drops the remainder towards zero, so y 1049 still reads as pitch 45 and y 1050
    // as 44.
    int YToDisplayPitch(const std::shared_ptr<Stave>&, int y, int) const override { return 45 - (y - 1000) / 50; }
    int GetTop() const override { return 0; }
    std::shared_ptr<Stave> GetFirstStave() const override { return m_stave; }
    std::shared_ptr<Stave> GetLastStave() const override { return m_stave; }
    int GetEndTick() const override { return kEnd; }

    static constexpr int kEnd = 5000;

private:
    std::shared_ptr<Stave> m_stave;
};

// A page holding at most one line. Its answers about ticks are passed on to that line, and while
// no line is set, or for a tick outside it, they turn into null, -1 or a default position.
class PicturePage : public TestPageView {
public:
    std::shared_ptr<IPageLine> FindLine(int tick) const override {
        return line && line->TickToX(tick, 1) >= 0 ? line : nullptr;
    }
    int TickToX(int tick, int mode) const override { return line ? line->TickToX(tick, mode) : -1; }
    int GetLineTop(int tick) const override { return FindLine(tick) ? 0 : -1; }
    PagePosition GetObjectPosition(int tick, int tone, const std::shared_ptr<Stave>& stave) const override {
        if (!FindLine(tick)) return {};
        return {line->TickToX(tick, 1), line->DisplayPitchToY(stave, tone, tick), true};
    }
    std::shared_ptr<IPageLine> GetCurrentLine() const override { return line; }
    PageTickRange GetPageTickRange() const override { return {0, PictureLine::kEnd}; }

    std::shared_ptr<PictureLine> line;
};

// Puts a stave's objects on the one-line page and draws them through a page window. The test
// creates notes and connectors first, then collects their display objects and hands each to Draw,
// which picks the primitive by kind.
class ConnectorPicture : public ::testing::Test {
protected:
    ConnectorPicture() {
        page.line = std::make_shared<PictureLine>(world.stave);
        world.context.SetPageView(&page);
        world.context.GetPageSize()->SetPaperSize({6000, 8000});
        world.context.GetPageSize()->SetMargins({300, 300, 300, 300});
    }
    // The context holds a plain pointer to page, and page is destroyed before world, so the
    // pointer is cleared while both still exist.
    ~ConnectorPicture() override { world.context.SetPageView(nullptr); }

    // Each note is also kept in notes, from which the test later collects what to draw; a note
    // whose result is dropped is still drawn.
    std::shared_ptr<Note> NoteAt(int tick, int tone, int duration, int stem = Note::kStemUp) {
        auto note = world.Listed({.tick = tick, .tone = tone, .duration = duration, .stemDirection = stem});
        notes.push_back(note);
        return note;
    }
    // The geometry is computed last, once the notes have joined and the stem direction is set. The
    // test drops the returned beams and finds them again through the song's extras list.
    std::shared_ptr<Beam> BeamOf(const std::vector<std::shared_ptr<Note>>& beamed, int stem) {
        auto beam = CreateBeam(world.Services(), world.track, world.stave, 0, 0, stem);
        beam->AddToSongList(0);
        for (const auto& note : beamed) note->JoinBeam(beam);
        beam->SetStemDirection(stem);
        beam->ComputeGeometry();
        return beam;
    }

    // The page's drawing of one display object, by its kind, as the page display does it.
    void Draw(owl::TDC& dc, const IDisplayable& shown) {
        const int s = world.context.GetWidth();
        const int w = world.context.GetHorizontalScale();
        const auto at = shown.GetPosition();
        const auto rect = shown.GetRect();
        const auto object = shown.GetMusicObject();
        switch (shown.GetKind()) {
        case Kind::Note:
            DrawMusicChar(dc, 99, {at.x - w / 2, at.y + s / 2});
            break;
        case Kind::NoteTail: {
            const auto* note = dynamic_cast<const Note*>(object.get());
            const int value = note->GetNoteValue(note->GetDuration(), 1).value;
            // A higher note value picks a lower character code, counted down from a separate start
            // for each stem direction.
            DrawMusicChar(dc, static_cast<char>((note->IsStemUp() ? 106 : 79) - value), at);
            break;
        }
        case Kind::NoteStem: {
            const owl::TPen pen(owl::TColor::Black, 10);
            dc.SelectObject(pen);
            dc.MoveTo(at.x, rect.top);
            dc.LineTo(at.x, rect.bottom);
            break;
        }
        case Kind::NoteLedgerLines: {
            const owl::TPen pen(owl::TColor::Black, 10);
            dc.SelectObject(pen);
            // Position y marks the end of the rectangle to count from, and the first line is one
            // step beyond it. With a step of 100 and a rectangle from 1400 to 1600, a position at
            // 1400 gives lines at 1500 and 1600.
            const int step = at.y == rect.top ? s : -s;
            for (int y = at.y + step; y >= rect.top && y <= rect.bottom; y += step) {
                dc.MoveTo(rect.left, y);
                dc.LineTo(rect.right, y);
            }
            break;
        }
        case Kind::Tie: {
            // Casting to a reference throws std::bad_cast if the object is not of this type, so a
            // mismatch ends the test rather than reading through a null pointer.
            const auto& tie = dynamic_cast<const TieImpl&>(*object);
            const auto p = tie.GetStartControlPoint();
            const auto q = tie.GetEndControlPoint();
            window->DrawCurve(dc, RGB(0, 0, 0), p.x, p.y, q.x, q.y, tie.GetCurveHeight(), tie.GetHandleRadius(), 1.8);
            break;
        }
        case Kind::Triplet: {
            const auto& tuplet = dynamic_cast<const Triplet&>(*object);
            const auto p = tuplet.GetStartControlPoint();
            const auto q = tuplet.GetEndControlPoint();
            // The curve gets two inner x positions around the number. With a space of 100, g is
            // 66, so they lie 66 either side of the centre, and the digit starts 50 left of it.
            const int g = 2 * s / 3;
            window->DrawTupletCurve(dc, RGB(0, 0, 0), p.x, p.y, q.x, q.y, at.x - g, at.x + g, tuplet.GetCurveHeight(),
                                    tuplet.GetHandleRadius(), 1.98);
            DrawMusicChar(dc, static_cast<char>(210 + tuplet.GetCount()), {at.x - s / 2, at.y + 2 * s / 3});
            break;
        }
        case Kind::Beam:
            DrawBeam(dc, dynamic_cast<const Beam&>(*object));
            break;
        default:
            break;
        }
    }
    // Draws a stem for each note, then, from the second note on, the beam lines shared with the
    // note before and any stubs. All of them follow the one line between the beam's end points.
    // The beam must have at least one live note, since the first and last are read straight away.
    void DrawBeam(owl::TDC& dc, const Beam& beam) {
        const auto beamed = beam.GetLiveNotes();
        const auto ends = beam.GetEndPoints(beamed.front(), beamed.back());
        const int up = beam.GetStemDirection() == 1 ? 1 : 0;
        const int s = world.context.GetWidth();
        for (size_t k = 0; k < beamed.size(); ++k) {
            const auto& note = *beamed[k];
            window->DrawBeamStem(dc, ends.x1, ends.y1, ends.x2, ends.y2, note.GetX(), note.GetY(), up, RGB(0, 0, 0));
            if (k == 0) continue;
            const auto& before = *beamed[k - 1];
            const int from = before.GetX();
            const int to = note.GetX();
            // Only lines that both neighbours have run the whole way between them. With beam
            // counts 2, 1, 2, one line joins all three notes, the first note gets a stub to its
            // right and the last a stub to its left.
            const int shared = std::min(before.GetBeamCount(1), note.GetBeamCount(1));
            window->DrawBeamLines(dc, ends.x1, ends.y1, ends.x2, ends.y2, shared, from, to, up);
            // Beams a note has beyond its neighbour's are stubs: the first note's point right,
            // every other note's left.
            const int stub = std::min((to - from) / 2, 3 * s / 2);
            // Only the first note needs this, as it has no earlier neighbour to point a stub at.
            // The full beam count is passed, so the shared lines are drawn again along the stub.
            if (k == 1 && before.GetBeamCount(1) > shared) {
                window->DrawBeamLines(dc, ends.x1, ends.y1, ends.x2, ends.y2, before.GetBeamCount(1), from, from + stub,
                                      up);
            }
            if (note.GetBeamCount(1) > shared) {
                window->DrawBeamLines(dc, ends.x1, ends.y1, ends.x2, ends.y2, note.GetBeamCount(1), to - stub, to, up);
            }
        }
    }

    // Declared before window, which is built from its context and notifier; members are built in
    // this order and destroyed in reverse.
    NoteWorld world;
    std::unique_ptr<PageWindow> window = std::make_unique<PageWindow>(nullptr, &world.context, &world.notifier);
    PicturePage page;
    std::vector<std::shared_ptr<Note>> notes;
};

TEST_F(ConnectorPicture, ATieASlurATupletAndTwoBeams) {
    auto g1 = NoteAt(0, 39, 480);
    auto g2 = NoteAt(480, 39, 480);
    auto tie = CreateTie(world.Services(), world.track, world.stave, g1, g2, 0, 2, 2, 4);
    auto a = NoteAt(1080, 40, 240);
    NoteAt(1360, 41, 240);
    auto c = NoteAt(1640, 42, 240);
    auto slur = CreateSlur(world.Services(), world.track, world.stave, a, c, 0, 15, 15, 20);
    auto t1 = NoteAt(2100, 42, 160);
    auto t2 = NoteAt(2340, 43, 160);
    auto t3 = NoteAt(2580, 44, 160);
    BeamOf({t1, t2, t3}, Note::kStemUp);
    auto tuplet = CreateTriplet(world.Services(), world.track, world.stave, t1, t3, 1, 15, 15, 20);
    // Elements of a braced list are evaluated from left to right, so the notes are created in tick
    // order.
    BeamOf({NoteAt(3100, 37, 120), NoteAt(3360, 39, 120), NoteAt(3620, 41, 120), NoteAt(3880, 39, 120)}, Note::kStemUp);
    // Short, longer, short: the outer notes can carry lines the middle one lacks, which exercises
    // the stubs at both ends of a beam with stems down.
    BeamOf({NoteAt(4200, 47, 60, Note::kStemDown), NoteAt(4400, 46, 120, Note::kStemDown),
            NoteAt(4600, 44, 60, Note::kStemDown)},
           Note::kStemDown);

    DisplayObjectList shown;
    for (const auto& note : notes) {
        for (auto& each : note->CreateDisplayObjects()) shown.push_back(each);
    }
    for (auto* connector : std::vector<MusicObjectImpl*>{tie.get(), slur.get(), tuplet.get()}) {
        const auto pieces = connector->CreateDisplayObjects();
        ASSERT_EQ(pieces.size(), 3u) << connector->GetClassName();
        shown.insert(shown.end(), pieces.begin(), pieces.end());
    }
    // The list can hold other kinds of object, so the cast picks out the beams alone.
    for (const auto& [key, entry] : *world.song->GetExtrasList()) {
        if (auto* beam = dynamic_cast<Beam*>(entry.get())) {
            for (auto& each : beam->CreateDisplayObjects()) shown.push_back(each);
        }
    }

    // The page's own mapping at twice the real size; the curves set it up again for themselves.
    world.context.SetZoom(2.0);
    Canvas picture(960, 400);
    auto& dc = picture.Dc();
    // The mapping has to be set before the stave is filled in, because its lines are given in page
    // units.
    window->SetWorld(dc);
    const owl::TBrush black(owl::TColor::Black);
    dc.SelectObject(black);
    for (int line = 0; line < 5; ++line)
        dc.FillRect(owl::TRect(400, 1000 + 100 * line, 5600, 1010 + 100 * line), black);
    window->StartDraw(dc);
    for (const auto& each : shown) Draw(dc, *each);
    window->EndDraw(dc);
    // Saved before the pixel check below, so the picture can be looked at even when that check
    // fails.
    EXPECT_TRUE(picture.Bitmap().SaveAsPng((std::filesystem::current_path() / "connectors.png").string()));

    // The tie hangs under its two heads: ink halfway between them, at its curve top.
    owl::TPoint top = tie->GetCurveTop();
    // The point is converted to pixels while the page mapping still applies. Only then does
    // MM_TEXT make GetPixel take pixel coordinates; in the other order the point would stay in
    // page units.
    dc.LPtoDP(&top, 1);
    dc.SetMapMode(MM_TEXT);
    bool inked = false;
    // One pixel above and below is accepted too, since the conversion rounds to whole pixels.
    for (int dy = -1; dy <= 1; ++dy) inked = inked || IsInk(dc.GetPixel(top.x, top.y + dy));
    EXPECT_TRUE(inked) << "the tie's curve under the middle of its notes";
}

}  // namespace
}  // namespace zt::test
