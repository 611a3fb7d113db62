#include "notation/jumpimpl.h"

#include "core/icontext.h"
#include "core/ipageview.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "song/stave.h"

namespace jump {

namespace {

zt::IPageView* ViewOf(const zt::IContext* context) {
    return context ? context->GetPageView() : nullptr;
}

// The y of the stave's middle line on the line.
int MiddleLineY(const zt::IPageLine& line, const Stave& stave, int spacing) {
    return line.GetTop() + StaveOffsetOn(line, stave) + (stave.GetSpaceAbove() + 2) * spacing;
}

// How far up a further stave's bar reaches: to the bottom line of the stave above when it is
// joined to it, else to its own top line. The gap is the one between their middle lines on
// this line, which lines of one page may set apart differently.
int TopExtent(const Stave& stave, int gap, int spacing) {
    if (!stave.GetJoinToLast()) return 2 * spacing;
    return gap != 0 ? gap - 2 * spacing : 2 * spacing;
}

void DrawDots(owl::TDC& dc, int x, int y, int spacing) {
    const owl::TDCStateGuard state(dc);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    const int r = spacing / 4;
    for (const int centre : {y - spacing / 2, y + spacing / 2}) dc.Ellipse(x - r, centre - r, x + r, centre + r);
}

}  // namespace

int GetXPosition(const zt::IContext* context, int tick) {
    auto* view = ViewOf(context);
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return -1;
    const bool last = tick + 1 == line->GetEndTick();
    int x = line->TickToX(tick, zt::kBarMark);
    if (x == -1 && last) x = line->TickToX(tick + 1, zt::kBarMark);
    if (x == -1) x = line->TickToX(tick, zt::kInterpolatedMark);
    return x;
}

void DrawDragImage(const zt::IContext* context, owl::TDC& dc, int tick) {
    auto* view = ViewOf(context);
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return;
    const int s = context->GetWidth();
    const int x = GetXPosition(context, tick);
    int top = line->GetTop();
    if (const auto first = line->GetFirstStave()) top += StaveOffsetOn(*line, *first) + first->GetSpaceAbove() * s;
    int bottom = line->GetTop();
    if (const auto last = line->GetLastStave()) bottom += StaveOffsetOn(*line, *last) + (last->GetSpaceAbove() + 4) * s;
    view->DrawXorRect(dc, {x - s / 4, top}, {x + s / 4, bottom});
}

int RepeatX(const zt::IPageLine& line, int tick, int spacing) {
    if (tick == line.GetStartTick()) return line.TickToX(tick, zt::kInterpolatedMark) - 5 * spacing / 2;
    int x = line.TickToX(tick + 1, zt::kBarMark);
    if (x == -1) x = line.TickToX(tick, zt::kBarMark);
    if (x == -1) x = line.TickToX(tick, zt::kInterpolatedMark);
    return x;
}

MarkPlace PlaceMark(const zt::IPageView& view, Style style, int tick, int spacing) {
    auto line = view.FindLine(tick);
    const bool atLineStart = !line || line->GetStartTick() == tick;
    if (ClosesBar(style) && atLineStart && tick > 0) {
        auto before = view.FindLine(tick - 1);
        if (before && before->GetEndTick() == tick) {
            const int x = before->TickToX(tick, zt::kBarMark);
            if (x != -1) return {std::move(before), x};
        }
        // The line before lies on the page before.
        if (line) return {};
    }
    if (!line) return {};
    const int x = RepeatX(*line, tick, spacing);
    return {std::move(line), x};
}

std::vector<zt::DisplayPlacement> MakeDisplayObjects(const zt::IContext* context, int x,
                                                     const std::shared_ptr<zt::IPageLine>& line, int halfWidth) {
    std::vector<zt::DisplayPlacement> objects;
    auto* view = ViewOf(context);
    if (!view || !line) return objects;
    const int s = context->GetWidth();
    int above = 0;
    for (auto stave = line->GetFirstStave(); stave; stave = view->GetNextStaveOnLine(*stave)) {
        const int y = MiddleLineY(*line, *stave, s);
        const bool first = objects.empty();
        const int extent = first ? 2 * s : TopExtent(*stave, y - above, s);
        above = y;
        objects.push_back({{x, y},
                           {x - halfWidth, y - extent, x + halfWidth, y + 2 * s},
                           first ? kDisplayKind : kFurtherStaveKind,
                           -1});
    }
    return objects;
}

void DrawBars(const zt::IContext* context, owl::TDC& dc, Style style, int x, int y, const zt::IDisplayItem& item) {
    auto* view = ViewOf(context);
    if (!view) return;
    const int s = context->GetWidth();
    const auto rect = item.GetRect();
    const auto bar = [&](int at, int width) { view->DrawBarLine(dc, at, rect.top, rect.bottom, width); };
    switch (style) {
    case Style::EndOfSong:
        bar(x, s / 2);
        bar(x - s / 2, s / 8);
        break;
    case Style::RepeatStart:
        bar(x, s / 2);
        bar(x + s / 2, s / 8);
        DrawDots(dc, x + s, y, s);
        break;
    case Style::RepeatEnd:
        bar(x, s / 2);
        bar(x - s / 2, s / 8);
        DrawDots(dc, x - s, y, s);
        break;
    case Style::DoubleBar:
        bar(x, s / 8);
        bar(x - s / 3, s / 8);
        break;
    }
}

}  // namespace jump
