/*
 * Measures, places and draws a symbol whose look comes from a definition looked up by name at each
 * use, so the symbol itself holds only the name. The bounding rectangle and the text drawing
 * select the same font through one guard class, which keeps them in agreement. Placements turns
 * tick and tone into an anchor, and Draw and the drag image paint from such an anchor. Without a
 * definition the rectangle is empty and no text appears.
 */
#include "notation/symbol.h"

#include <cmath>
#include <ostream>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "notation/inotationeditor.h"
#include "notation/lyricimpl.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "song/pitchutils.h"

namespace {

// The symbol's font selected with baseline and centre alignment, both put back after.
class SymbolFontSelected {
public:
    SymbolFontSelected(owl::TDC& dc, const LOGFONTA& font)
        : m_font(font), m_select(dc, static_cast<HFONT>(m_font)), m_align(dc, TA_BASELINE | TA_CENTER) {}

private:
    // The order of these members matters: the font must exist before it is selected, and
    // destruction in reverse deselects it before its handle goes.
    owl::TFont m_font;
    owl::TSelectGuard<HFONT> m_select;
    owl::TTextAlignGuard m_align;
};

}  // namespace

Symbol::Symbol(const zt::ModelServices& services, const std::weak_ptr<Track>& track, const std::weak_ptr<Stave>& stave,
               int tick, int tone, std::string name, int objectType, int horizontalOffset)
    : StaveSign(services, track, stave, tick, tone, objectType, horizontalOffset), m_name(std::move(name)) {}

// Null without a context, a list or a matching name, so callers test the result before using it.
std::shared_ptr<SymbolDefinition> Symbol::GetDefinition() const {
    auto* list = m_services->context ? m_services->context->GetSymbolDefinitions() : nullptr;
    return list ? FindSymbolDefinition(*list, m_name) : nullptr;
}

LOGFONTA Symbol::FontOf(const SymbolDefinition& definition) const {
    LOGFONTA font;
    // The height grows with both stave spacing and definition size: spacing 8 and size 24 give
    // 45.16, rounded to 45.
    font.lfHeight = static_cast<LONG>(std::lround(Spacing() * (definition.GetSize() * 0.2351851851851852)));
    font.lfWeight = FW_DONTCARE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = PROOF_QUALITY;
    font.lfPitchAndFamily = 2;  // variable pitch
    SetFaceName(font, definition.GetFontName());
    return font;
}

void Symbol::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    // A snapshot of another type leaves the name alone, while the base part is still restored.
    if (const auto* other = dynamic_cast<const Symbol*>(&snapshot)) m_name = other->m_name;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

void Symbol::Activate(int, int, int) {
    if (auto* editor = Editor()) editor->EditSymbol(Self());
}

void Symbol::DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int, const std::shared_ptr<Stave>& stave,
                           bool) {
    // The mouse's y is turned into a display pitch and back, so the image snaps to pitch
    // positions. Nothing is drawn where no line holds the tick.
    if (const auto at = CarriedUnder(tick, stave, point.y)) DrawText(dc, at->x, at->y);
}

void Symbol::DrawHandles(owl::TDC& dc, const owl::TPoint&, int tick, int tone, const std::shared_ptr<Stave>& stave,
                         bool) {
    const auto at = CarriedAt(tick, stave, tone);
    auto* view = PageView();
    if (at && view) zt::text::DrawXorOutline(*view, dc, GetBoundingRect().OffsetBy(at->x, at->y));
}

std::shared_ptr<Symbol> Symbol::PlacedCopy(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                           int tick, int tone) const {
    // Only the name is carried over; the copy looks up its own definition when it is measured or
    // drawn.
    return CreateSymbol(Services(), track, stave, tick, tone, m_name, 0);
}

owl::TRect Symbol::GetBoundingRect() const {
    const auto definition = GetDefinition();
    if (!definition) return {};
    const int s = Spacing();
    auto* view = PageView();
    auto client = view ? view->MakeClientDC() : nullptr;
    owl::TMemoryDC plain;
    // Text can be measured without a page view: the memory context then stands in for the
    // window's. Both are declared outside the block so that they outlive the selection.
    owl::TDC& dc = client ? *client : static_cast<owl::TDC&>(plain);
    owl::TSize extent;
    {
        const SymbolFontSelected font(dc, FontOf(*definition));
        extent = dc.GetTextExtent(definition->GetText());
    }
    // Half the width is taken off because the text is drawn centred. With spacing 8, no offsets
    // and an extent of 40 by 45, the rectangle is -20, -37, 36, 24. The text is centred at 8 and
    // spans -12 to 28, which leaves one space on either side.
    const int left = m_horizontalOffset + definition->GetXOffset() - extent.cx / 2;
    return {left, s + definition->GetYOffset() - extent.cy, left + extent.cx + 2 * s, 3 * s + definition->GetYOffset()};
}

void Symbol::DrawText(owl::TDC& dc, int x, int y) const {
    const auto definition = GetDefinition();
    if (!definition) return;
    const int s = Spacing();
    const SymbolFontSelected font(dc, FontOf(*definition));
    const std::string text = definition->GetText();
    // The guard's alignment makes this point the middle of the baseline, one space right of and
    // below the anchor before offsets. GetBoundingRect relies on the same shift, so change both
    // together.
    dc.TextOut(x + m_horizontalOffset + s + definition->GetXOffset(), y + s + definition->GetYOffset(), text.c_str(),
               static_cast<int>(text.size()));
}

void Symbol::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    DrawText(dc, x, y);
    DrawSelectionHandle(dc, x, y);
}

int Symbol::GetY() const {
    const auto y = StaveReferenceY();
    // Display pitch 35 lies on the reference y, and each step up rises half a space. With
    // reference 200 and spacing 8, tone 37 gives 192 and tone 33 gives 208.
    return y ? *y - (m_tone - 35) * (Spacing() / 2) : -1;
}

std::vector<zt::DisplayPlacement> Symbol::Placements() const {
    const int x = GetX();
    const int y = GetY();
    // Either coordinate is -1 when the symbol has no place on the page, and then nothing is
    // placed.
    if (x < 0 || y < 0) return {};
    return {{{x, y}, GetBoundingRect().OffsetBy(x, y), kDisplayKind, -1}};
}

std::shared_ptr<Symbol> CreateSymbol(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                     const std::weak_ptr<Stave>& stave, int tick, int tone, const std::string& name,
                                     int horizontalOffset) {
    return std::make_shared<Symbol>(services, track, stave, tick, tone, name, Symbol::ObjectType, horizontalOffset);
}

std::shared_ptr<Symbol> CreatePaletteSymbol(const zt::ModelServices& services, const std::string& name) {
    // The prototype has no track or stave, and its zero tick and tone are placeholders;
    // Incorporate supplies the real place through PlacedCopy.
    return std::make_shared<Symbol>(services, std::weak_ptr<Track>{}, std::weak_ptr<Stave>{}, 0, 0, name,
                                    Symbol::ObjectType, 0);
}
