#include "notation/pedalupregion.h"

#include "core/displaysettings.h"

void PedalUpRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const int s = stroke->s;
    const int h = (3 * s) / 2;
    const int lineY = y - s;
    DrawMarkLine(dc, *stroke, {kPedalMark, lineY + h, lineY, lineY + h, 5 * Settings().PedalRegionLineThickness, false});
    FinishDraw(dc, x, y);
}

std::shared_ptr<PedalUpRegion> CreatePedalUpRegion(zt::IContext* context, const std::weak_ptr<ISong>& song, zt::INotifier* notifier,
    zt::IUndoManager* undoManager, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave, int tick,
    int endTick, int tone) {
    return CreateRegion<PedalUpRegion>(context, song, notifier, undoManager, track, stave, tick, endTick, tone);
}
