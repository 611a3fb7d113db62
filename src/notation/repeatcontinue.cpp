/*
 * Draws each part of an open repeat bracket through the shared DrawRepeatBracket, and makes such
 * regions through the numbered-region factory.
 */
#include "notation/repeatcontinue.h"

#include "core/displaysettings.h"

void RepeatContinue::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    // The start stroke follows HoldsStart with no preference consulted, and the end stroke is
    // false even on the part that holds the end, which leaves the bracket open.
    DrawRepeatBracket(
        dc, stroke->x0, stroke->x1, y, stroke->s, stroke->colour,
        {GetNumber(), 5 * Settings().RepeatContinueLineThickness, stroke->HoldsStart(), stroke->HoldsStart(), false});
    FinishDraw(dc, x, y);
}

std::shared_ptr<RepeatContinue> CreateRepeatContinue(const zt::ModelServices& services,
                                                     const std::weak_ptr<Track>& track,
                                                     const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone,
                                                     int number) {
    return CreateNumberedRegion<RepeatContinue>(services, track, stave, tick, endTick, tone, number);
}
