#include "notation/jumpimpl.h"

#include <algorithm>
#include <array>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "song/objectkinds.h"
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

// A repeat dot's radius.
int DotRadius(int spacing) {
    return spacing / 4;
}

void DrawDots(owl::TDC& dc, int x, int y, int spacing) {
    const owl::TDCStateGuard state(dc);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectStockObject(BLACK_BRUSH);
    const int r = DotRadius(spacing);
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

namespace {

// One bar line of a mark: its middle's offset from the mark's x, and its width.
struct Stroke {
    int offset = 0;
    int width = 0;
};

// The two bar lines of each style, the thick one first where there is one.
std::array<Stroke, 2> StrokesOf(Style style, int s) {
    switch (style) {
    case Style::EndOfSong:
    case Style::RepeatEnd:
        return {{{0, s / 2}, {-s / 2, s / 8}}};
    case Style::RepeatStart:
        return {{{0, s / 2}, {s / 2, s / 8}}};
    case Style::DoubleBar:
        break;
    }
    return {{{0, s / 8}, {-s / 3, s / 8}}};
}

// The x of a repeat's dots from the mark's x, on the side of the repeated passage; none: 0.
int DotsOffsetOf(Style style, int s) {
    if (style == Style::RepeatStart) return s;
    if (style == Style::RepeatEnd) return -s;
    return 0;
}

}  // namespace

std::optional<Style> StyleOfKind(int kind) {
    switch (kind) {
    case zt::kEndOfSongKind:
        return Style::EndOfSong;
    case zt::kRepeatStartKind:
        return Style::RepeatStart;
    case zt::kRepeatEndKind:
        return Style::RepeatEnd;
    case zt::kDoubleBarKind:
        return Style::DoubleBar;
    default:
        return std::nullopt;
    }
}

int InkLeftOf(Style style, int spacing) {
    int left = 0;
    for (const Stroke& stroke : StrokesOf(style, spacing)) left = std::max(left, stroke.width / 2 - stroke.offset);
    if (const int dots = DotsOffsetOf(style, spacing); dots != 0) left = std::max(left, DotRadius(spacing) - dots);
    return left;
}

void DrawBars(const zt::IContext* context, owl::TDC& dc, Style style, int x, int y, const zt::IDisplayItem& item) {
    auto* view = ViewOf(context);
    if (!view) return;
    const int s = context->GetWidth();
    const auto rect = item.GetRect();
    for (const Stroke& stroke : StrokesOf(style, s))
        view->DrawBarLine(dc, x + stroke.offset, rect.top, rect.bottom, stroke.width);
    if (const int dots = DotsOffsetOf(style, s); dots != 0) DrawDots(dc, x + dots, y, s);
}

}  // namespace jump
