// Repainting a part of the page leaves exactly what a full repaint draws there, also where the
// signs of neighbouring notes overlap: a bar of two crotchets and two sharp staccato quavers a
// semiquaver apart, whose sharps, heads and dots crowd each other, at several zooms.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "notes/note.h"
#include "platform/gdi/clientdc.h"
#include "platform/kit/scroller.h"
#include "song/displayobjecttype.h"
#include "support/score_window.h"

namespace zt::test {
namespace {

using owl::TPoint;
using owl::TRect;

constexpr int kSharp = 3;

class PageRepaint : public ::testing::Test {
protected:
    PageRepaint() {
        stave = score.AddStave("Treble", 0, 6);
        score.EndAt(4 * 960);
        score.AddNote(stave, 0, 35);
        score.AddNote(stave, 240, 36);
        upper = AddSharpQuaver(480, 37);
        lower = AddSharpQuaver(600, 35);
        score.Show(600, 300);
    }

    std::shared_ptr<Note> MakeSharpQuaver(int tick, int tone) {
        Note::Placement placement{.tick = tick, .tone = tone};
        placement.flags.m_sharpOrFlat = kSharp;
        return CreateNote(score.song->GetServices(), score.track, stave, placement,
                          {.duration = 120, .velocity = 100, .articulation = Note::kStaccato});
    }
    std::shared_ptr<Note> AddSharpQuaver(int tick, int tone) {
        auto note = MakeSharpQuaver(tick, tone);
        score.song->GetNoteList()->Attach(note);
        return note;
    }

    // A stave spacing of that many pixels, the quavers in the middle of the view.
    void ZoomTo(double pixelsPerSpace) {
        score.context.SetZoom(pixelsPerSpace * 2540 / (2 * 96 * score.context.GetWidth()));
        score.window->Scroller->ScrollTo(0, 0);
        const TPoint at = score.ToClient(score.WholeEntryOf(lower)->GetPosition());
        score.window->Scroller->ScrollTo(at.x - 300, at.y - 150);
        score.Repaint();
    }

    // The client rectangle of the object's entry of that kind.
    TRect Box(const std::shared_ptr<Note>& note, int kind) const {
        for (const auto& entry : score.window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() != note || entry->GetKind() != kind) continue;
            owl::TClientDC dc(*score.window);
            score.window->SetWorld(dc);
            TRect box = entry->GetRect();
            dc.LPtoDP(box);
            return box.Normalized();
        }
        ADD_FAILURE() << "no entry of kind " << kind;
        return {};
    }

    // After the step the window shows what a full repaint of the page draws.
    void ExpectAFullRepaintsPicture(const std::string& name) {
        // A paint may ask for the next.
        owl::TDialogTester::Pump();
        score.window->UpdateWindow();
        const owl::TBitmap shown = score.Shown();
        score.Repaint();
        const owl::TBitmap full = score.Shown();
        if (shown.GetPixels() == full.GetPixels()) return;
        ScoreWindow::SavePicture(shown, "page_repaint_" + name);
        ScoreWindow::SavePicture(full, "page_repaint_" + name + "_full");
        ADD_FAILURE() << "pictures/page_repaint_" << name << ".png differs from the full repaint, _full.png";
    }

    ScoreWindow score;
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Note> upper;
    std::shared_ptr<Note> lower;
};

TEST_F(PageRepaint, ARepaintOfAnyPartDrawsWhatAFullRepaintDrawsThere) {
    using Kind = DisplayObjectType;
    const struct {
        const char* name;
        std::function<TRect(int pixelsPerSpace)> part;
    } parts[] = {
        // As hiding a handle does: a square of ten pixels about the lower quaver.
        {"handle_square",
         [this](int) {
             const TRect head = Box(lower, Kind::Note);
             const TPoint c{(head.left + head.right) / 2, (head.top + head.bottom) / 2};
             return TRect(c.x - 5, c.y - 5, c.x + 5, c.y + 5);
         }},
        // Where only the lower sharp's ink lies, left of its rectangle.
        {"left_of_the_lower_sharp",
         [this](int s) {
             const TRect sharp = Box(lower, Kind::NoteAccident);
             return TRect(sharp.left - s / 2, sharp.top, sharp.left, sharp.bottom);
         }},
        // The smoothed top edge of the upper quaver's head, a pixel above its rectangle.
        {"above_the_upper_head",
         [this](int) {
             const TRect head = Box(upper, Kind::Note);
             return TRect(head.left, head.top - 1, head.right, head.top);
         }},
        // A band across both sharps and both heads.
        {"band_across_the_signs",
         [this](int s) {
             const TRect sharp = Box(upper, Kind::NoteAccident);
             const TRect head = Box(lower, Kind::Note);
             const int y = Box(lower, Kind::NoteAccident).top + s;
             return TRect(sharp.left - s, y, head.right + s, y + 3);
         }},
    };
    for (const int pixelsPerSpace : {7, 12, 19, 31}) {
        ZoomTo(pixelsPerSpace);
        for (const auto& part : parts) {
            SCOPED_TRACE(testing::Message() << pixelsPerSpace << " pixels a space, " << part.name);
            score.window->InvalidateRect(part.part(pixelsPerSpace), false);
            ExpectAFullRepaintsPicture(std::string(part.name) + "_" + std::to_string(pixelsPerSpace));
        }
    }
}

// Scrolling paints only the strip that comes into view: a line at a time, the signs come in
// across its edge.
TEST_F(PageRepaint, ScrollingALineAtATimeDrawsWhatAFullRepaintDraws) {
    for (const int pixelsPerSpace : {7, 19}) {
        ZoomTo(pixelsPerSpace);
        auto& scroller = *score.window->Scroller;
        const TRect sharp = Box(lower, DisplayObjectType::NoteAccident);
        // The sharp's middle at the top edge, then a line down at a time until it is in view.
        scroller.ScrollBy(0, (sharp.top + sharp.bottom) / 2);
        score.Repaint();
        for (int line = 0; line < 4; ++line) {
            SCOPED_TRACE(testing::Message() << pixelsPerSpace << " pixels a space, line " << line);
            scroller.ScrollBy(0, -scroller.YLine);
            ExpectAFullRepaintsPicture("scrolled_" + std::to_string(pixelsPerSpace) + "_" + std::to_string(line));
        }
    }
}

// A note placed among the others shows whole, sign and all, and taken away leaves nothing of it.
TEST_F(PageRepaint, ASharpNoteAddedOrTakenAwayLeavesWhatAFullRepaintDraws) {
    for (const int pixelsPerSpace : {7, 19}) {
        SCOPED_TRACE(testing::Message() << pixelsPerSpace << " pixels a space");
        ZoomTo(pixelsPerSpace);
        const auto added = MakeSharpQuaver(540, 36);
        added->AddToSongList(0);
        ASSERT_TRUE(score.WholeEntryOf(added));
        ExpectAFullRepaintsPicture("added_" + std::to_string(pixelsPerSpace));
        added->RemoveFromSongList(2);
        ASSERT_FALSE(score.WholeEntryOf(added));
        ExpectAFullRepaintsPicture("taken_away_" + std::to_string(pixelsPerSpace));
    }
}

}  // namespace
}  // namespace zt::test
