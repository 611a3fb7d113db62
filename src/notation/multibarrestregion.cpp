/*
 * Draws a numbered rest region and asks for its number. Draw works on the stroke that StrokeOf
 * gives for one display item, checks whether the target may show it, and leaves the shapes to
 * DrawBar. The number and the end strokes depend on which ends of the region that stroke holds.
 * When the rest is added, the count comes from the dialog through AskNumber, and AfterAdding shows
 * the printing advice.
 */
#include "notation/multibarrestregion.h"

#include <string>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/userdialogs.h"
#include "notation/inotationeditor.h"
#include "notation/notationdrawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "song/stavelist.h"

namespace {

constexpr const char* kWarning =
    "This object will only print if printing a single stave. It will always display on the screen. To compress "
    "staves while printing, also add Custom Spaces at start of each hidden bar. For Each Custom Space set factor 0 "
    "and stave to this stave.";

}  // namespace

// Empty also when no editor is installed, which callers cannot tell from a cancelled dialog;
// AskNumberForAdding turns both into 0.
std::optional<int> MultiBarRestRegion::AskNumber(zt::IContext* context, int count) {
    auto* editor = notation::Editor(context);
    return editor ? editor->AskMultiBarRestCount(count) : std::nullopt;
}

void MultiBarRestRegion::AfterAdding() {
    if (m_services->context)
        zt::ShowOptionalWarning(*m_services->context, zt::setting::kWarningsPrintOnSingleStave, kWarning);
}

void MultiBarRestRegion::DrawBar(owl::TDC& dc, const Stroke& stroke) const {
    const int s = stroke.s;
    const int y = stroke.y;
    const int x0 = stroke.x0;
    const int x1 = stroke.x1;
    owl::TPen pen(owl::TColor(stroke.colour), kPenWidth);
    owl::TSelectGuard<HPEN> selectedPen(dc, static_cast<HPEN>(pen));
    // The number is written even when the bar has no length.
    if (stroke.HoldsStart()) {
        owl::TFont font("Times New Roman", 2 * s, 0, 0, 0, FW_BOLD, DEFAULT_PITCH, 1, 0, 0, ANSI_CHARSET);
        owl::TSelectGuard<HFONT> selectedFont(dc, static_cast<HFONT>(font));
        owl::TBkModeGuard background(dc, TRANSPARENT);
        owl::TTextAlignGuard align(dc, TA_BASELINE | TA_CENTER);
        // Centred between the ends with its baseline a third of a spacing above the bar: for x0
        // 100, x1 300 and a spacing of 30, the text stands at 200, 10 units above y.
        dc.TextOut({x0 + (x1 - x0) / 2, y - s / 3}, std::to_string(GetCount()));
    }
    if (x0 >= x1) return;
    dc.MoveTo(x0, y);
    dc.LineTo(x1, y);
    // End strokes are boxes one spacing high and 6 units wide, outlined with the 20-unit pen still
    // selected, so they come out much wider than 6. A stroke that holds neither end is the bare
    // line.
    if (stroke.HoldsStart()) dc.Rectangle(x0 - 3, y - s / 2, x0 + 3, y + s / 2);
    if (stroke.HoldsEnd()) dc.Rectangle(x1 - 3, y - s / 2, x1 + 3, y + s / 2);
}

void MultiBarRestRegion::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const auto song = LockSongAt(kSourceName, zt::ThisLine());
    if (!song) return;
    if (m_services->context->GetDrawTarget() == zt::kPrinterTarget) {
        const auto* staves = song->GetStaveList();
        const auto single = staves ? staves->GetSingleVisibleStave() : nullptr;
        // No single visible stave, or one other than this region's own, ends the draw before any
        // output, FinishDraw included.
        if (!single || single != GetStave()) return;
    }
    DrawBar(dc, *stroke);
    FinishDraw(dc, x, y);
}

std::shared_ptr<MultiBarRestRegion> CreateMultiBarRestRegion(const zt::ModelServices& services,
                                                             const std::weak_ptr<Track>& track,
                                                             const std::weak_ptr<Stave>& stave, int tick, int endTick,
                                                             int tone, int count) {
    return CreateNumberedRegion<MultiBarRestRegion>(services, track, stave, tick, endTick, tone, count);
}
