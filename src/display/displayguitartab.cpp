/*
 * Outlines a dragged chord with four dotted XOR lines on the line that holds the tick; drawing the
 * same outline again takes it away.
 */
#include "display/displayguitartab.h"

#include <boost/log/trivial.hpp>

#include "core/ipageview.h"
#include "core/logsource.h"
#include "notation/guitartab.h"

void zt::DisplayGuitarTab::DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t,
                                    const std::shared_ptr<Stave>& stave, int) {
    const auto tab = GetMusicObject();
    if (!tab) return;
    if (!tab->GetOwnerSong()) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("displayguitartab", 68) << " attempting to lock song";
        return;
    }
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    // A null view gives a null line, so past this return the view needs no check.
    if (!line) return;
    // A chord is an annotation: it snaps to the stave step under the pointer, clef or not.
    const int y = line->DisplayPitchToY(stave, line->YToDisplayPitch(stave, point.y, -1), -1);
    const int x = tab->GetXPosition(tick);
    // The box is relative to the chord's anchor: a left edge of -10 with x at 200 puts the
    // outline's side at 190.
    const auto box = tab->GetBoundingRect().OffsetBy(x, y);
    view->DrawXorDottedLine(dc, {box.left, box.top}, {box.right, box.top});
    view->DrawXorDottedLine(dc, {box.right, box.top}, {box.right, box.bottom});
    view->DrawXorDottedLine(dc, {box.right, box.bottom}, {box.left, box.bottom});
    view->DrawXorDottedLine(dc, {box.left, box.bottom}, {box.left, box.top});
}
