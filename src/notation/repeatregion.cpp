/*
 * Asks for ending numbers and draws closed brackets, with the stroke geometry in one function that
 * takes its variations as a RepeatBracketShape.
 */
#include "notation/repeatregion.h"

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/icontext.h"
#include "notation/inotationeditor.h"
#include "notation/notationdrawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"

namespace {

// Music-font characters 211 to 214 show the ending numbers 1 to 4.
constexpr int kFirstEndingDigit = 210;

}  // namespace

// Without an editor the result is empty, the same as a cancelled dialog, so adding stops.
std::optional<int> AskRepeatEnding(zt::IContext* context, int number) {
    auto* editor = notation::Editor(context);
    return editor ? editor->AskRepeatNumber(number) : std::nullopt;
}

void RepeatRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const auto* preferences = m_services->context->GetAppSettings();
    // Without application settings the left stroke is left out.
    const bool leftDrop = preferences && preferences->leftDropOnRepeatMarkers;
    DrawRepeatBracket(dc, stroke->x0, stroke->x1, y, stroke->s, stroke->colour,
                      {GetNumber(), 5 * Settings().RepeatRegionLineThickness, stroke->HoldsStart(),
                       stroke->HoldsStart() && leftDrop, stroke->HoldsEnd()});
    FinishDraw(dc, x, y);
}

// With y 100 and s 10 the line runs at 90 and the strokes reach down to 110; ending 2 draws
// character 212 at x0 + 5.
void DrawRepeatBracket(owl::TDC& dc, int x0, int x1, int y, int s, COLORREF colour, const RepeatBracketShape& bracket) {
    const int low = y + s;
    const int top = y - s;
    // The number is drawn even when the bracket has no length.
    if (bracket.holdsStart && bracket.number >= 1 && bracket.number <= 4) {
        notation::DrawMusicChar(dc, kFirstEndingDigit + bracket.number, x0 + s / 2, low);
    }
    if (x0 >= x1) return;
    owl::TPen pen(owl::TColor(colour), bracket.width);
    // Declared after the pen, so the guard is destroyed first and the pen is no longer selected
    // when it is deleted.
    owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    if (bracket.startStroke) {
        dc.MoveTo(x0, low);
        dc.LineTo(x0, top);
    }
    // Moves back to the top left corner because the start stroke may have been skipped, leaving
    // the current position elsewhere.
    dc.MoveTo(x0, top);
    dc.LineTo(x1, top);
    // Continues from (x1, top), where the previous LineTo ended, so it must directly follow the
    // top line.
    if (bracket.endStroke) dc.LineTo(x1, low);
}

std::shared_ptr<RepeatRegion> CreateRepeatRegion(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                                 const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone,
                                                 int number) {
    return CreateNumberedRegion<RepeatRegion>(services, track, stave, tick, endTick, tone, number);
}
