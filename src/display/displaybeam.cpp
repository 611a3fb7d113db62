/*
 * Draws the dotted four-sided outline of a beam while it or one of its ends is dragged, taking x
 * from its first and last live notes and y from the pointer's pitch or the beam's stored ends.
 */
#include "display/displaybeam.h"

#include "core/icontext.h"
#include "core/ipageview.h"
#include "notes/beam.h"
#include "song/displayobjecttype.h"

void zt::DisplayBeam::DrawPart(owl::TDC& dc, const owl::TPoint&, int tick, std::int16_t displayPitch,
                               const std::shared_ptr<Stave>& stave, int kind) {
    const auto beam = std::dynamic_pointer_cast<Beam>(GetMusicObject());
    auto* view = PageView();
    auto* context = beam ? beam->GetContext() : nullptr;
    if (!beam || !view || !context) return;
    const auto notes = beam->GetLiveNotes();
    if (notes.empty()) return;
    const auto& first = notes.front();
    const auto& last = notes.back();
    // With both ends at one tick and offset the outline would have no length.
    if (first->GetTick() == last->GetTick() && first->GetXOffset() == last->GetXOffset()) return;
    const auto line = view->FindLine(tick);
    if (!line) return;
    const int yM = line->DisplayPitchToY(stave, displayPitch, -1);
    const bool up = beam->GetStemDirection() == 1;
    const int w = context->GetHorizontalScale();
    // The shift is halved for grace notes and turned left for downward stems; the first note
    // decides it for both ends.
    int dx = first->IsGraceNote() ? w / 4 : w / 2;
    if (!up) dx = -dx;
    const int x1 = first->GetX() + dx;
    const int x2 = last->GetX() + dx;
    const int yF = beam->StepToY(first->GetStave(), first->GetTick(), beam->GetLeftEnd());
    const int yL = beam->StepToY(last->GetStave(), last->GetTick(), beam->GetRightEnd());
    // The whole beam follows the pointer with its slope; a dragged end moves alone.
    const int h = (yL - yF) / 2;
    // With yF 100, yL 140 and the pointer at 200, h is 20 and the ends lie at 180 and 220.
    int y1 = yM - h;
    int y2 = yM + h;
    if (kind == DisplayObjectType::BeamLeft) {
        y1 = yM;
        y2 = yL;
    } else if (kind == DisplayObjectType::BeamRight) {
        y1 = yF;
        y2 = yM;
    }
    int t = context->GetWidth() / 2;
    if (!up) t = -t;
    // Drawn by XOR, so repeating the same four lines erases them.
    view->DrawXorDottedLine(dc, {x1, y1}, {x2, y2});
    view->DrawXorDottedLine(dc, {x2, y2}, {x2, y2 + t});
    view->DrawXorDottedLine(dc, {x2, y2 + t}, {x1, y1 + t});
    view->DrawXorDottedLine(dc, {x1, y1 + t}, {x1, y1});
}
