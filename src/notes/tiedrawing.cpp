// Ties, slurs and tuplets on the page: a curve between the notes, in two halves when the notes
// lie on different lines, and for a tuplet a gap in the curve or bracket with its number.
#include <algorithm>

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "notes/notedrawing.h"
#include "notes/tieimpl.h"
#include "notes/triplet.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "song/displayobjecttype.h"

// Named, not anonymous: the sources are compiled in batches.
namespace tie_drawing {

constexpr double kTupletArc = 1.98;

}  // namespace tie_drawing

std::optional<CurvePiece> TieImpl::StretchFor(const zt::IDisplayItem& item) const {
    const auto pieces = PagePieces();
    if (pieces.empty()) return std::nullopt;
    // The item's piece is the one it was made at; across a line break the first line's piece
    // is known by its crown's height, and the other is the last line's.
    const auto at = item.GetPosition();
    for (const auto& piece : pieces) {
        if (piece.anchor == at) return piece.drawn;
    }
    if (pieces.size() == 1 || pieces.front().anchor.y == at.y) return pieces.front().drawn;
    if (pieces.back().endHandle) return pieces.back().drawn;
    const auto q = GetControlPoints().second;
    return CurvePiece{{item.GetRect().left, q.y}, q, GetCurveHeight()};
}

void TieImpl::DrawHandleIfSelected(owl::TDC& dc, int x, int y) {
    m_handleShown = 0;
    if (IsSelected()) ShowHandleAt(dc, x, y);
}

void TieImpl::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    if (item.GetKind() != zt::DisplayObjectType::Tie) return;
    const auto stretch = StretchFor(item);
    if (!stretch) return;
    PageView()->DrawCurve(dc, notes::DisplayColour(*this), stretch->from.x, stretch->from.y, stretch->to.x,
                          stretch->to.y, stretch->height, GetHandleRadius(), kTieArc);
    DrawHandleIfSelected(dc, x, y);
}

void Triplet::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    const int kind = item.GetKind();
    if (kind != zt::DisplayObjectType::Triplet && kind != zt::DisplayObjectType::TripletExtra) return;
    const auto stretch = StretchFor(item);
    if (!stretch) return;
    auto* view = PageView();
    const int s = m_services->context->GetWidth();
    const int g = 2 * s / 3;
    const DisplaySettings& display = DisplaySettingsOf(m_services->context);
    const bool square = display.UseSquareTriplets != 0;
    const COLORREF colour = notes::DisplayColour(*this);
    const auto p = stretch->from;
    const auto q = stretch->to;
    if (square) {
        const int thickness = display.SquareTripletLineThickness;
        view->DrawTupletBracket(dc, colour, p.x, p.y, q.x, q.y, x - g, x + g, GetCurveHeight(), thickness);
    } else {
        view->DrawTupletCurve(dc, colour, p.x, p.y, q.x, q.y, x - g, x + g, GetCurveHeight(), GetHandleRadius(),
                              tie_drawing::kTupletArc);
    }
    {
        const owl::TTextAlignGuard align(dc, TA_BASELINE);
        const int digit = std::clamp(m_count, 1, 9);
        notes::DrawGlyph(dc, notes::glyph::kTupletOne - 1 + digit, {x - s / 2, y + g});
    }
    DrawHandleIfSelected(dc, x, y);
}
