/*
 * Small helpers that draw with what is already selected in the device context or look up page
 * positions and services through the context. The helpers that take a context accept null: Editor
 * then returns null and RebuildPage does nothing.
 */
#include "notation/notationdrawing.h"

#include <algorithm>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "notation/notationobject.h"
#include "platform/gdi/dc.h"

namespace notation {

std::shared_ptr<ISong> LockSong(const std::weak_ptr<ISong>& song, const char* source, int line) {
    auto locked = song.lock();
    if (!locked) zt::LogSongLockFailure(source, line);
    return locked;
}

void DrawMusicChar(owl::TDC& dc, int code, int x, int y) {
    if (code == 0) return;
    const char glyph = static_cast<char>(code);
    dc.TextOut(x, y, &glyph, 1);
}

// With no gaps to test, the longer version leaves no dash out.
void DrawDashedLine(owl::TDC& dc, int x0, int y, int x1, int period) {
    DrawDashedLine(dc, x0, y, x1, period, {}, 0);
}

void DrawDashedLine(owl::TDC& dc, int x0, int y, int x1, int period, std::span<const int> gaps, int clearance) {
    // A period below 1 would never move on.
    if (period < 1) return;
    const int end = std::max(x0, x1);
    const int dash = (2 * period) / 3;
    // Dashes that would pass the end are dropped, not shortened: from 0 to 20 with period 9 they
    // cover 0 to 6 and 9 to 15, and the one at 18 would need 24.
    for (int a = std::min(x0, x1); a + dash <= end; a += period) {
        const bool crosses = std::any_of(gaps.begin(), gaps.end(), [&](int x) {
            // A gap at 8 with clearance 2 removes both dashes of 0 to 6 and 9 to 15, since their
            // widened spans, -2 to 8 and 7 to 17, include it.
            return a - clearance <= x && x <= a + dash + clearance;
        });
        if (crosses) continue;
        dc.MoveTo(a, y);
        dc.LineTo(a + dash, y);
    }
}

int BarOrTickX(const zt::IPageLine& line, int tick) {
    const int x = line.TickToX(tick, zt::kBarMark);
    return x != -1 ? x : line.TickToX(tick, zt::kInterpolatedMark);
}

int BarOrTickX(const zt::IPageView& view, int tick) {
    const int x = view.TickToX(tick, zt::kBarMark);
    return x != -1 ? x : view.TickToX(tick, zt::kInterpolatedMark);
}

zt::INotationEditor* Editor(const zt::IContext* context) {
    return context ? context->GetNotationEditor() : nullptr;
}

void RebuildPage(const zt::IContext* context) {
    if (auto* view = context ? context->GetPageView() : nullptr) view->RebuildPage();
}

}  // namespace notation
