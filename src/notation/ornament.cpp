#include "notation/ornament.h"

#include <ostream>
#include <sstream>
#include <string>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "notation/inotationeditor.h"
#include "notation/lyric.h"
#include "notation/notationdrawing.h"
#include "notation/verticalclearance.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "song/pitchutils.h"

namespace {

// Through a stream: GCC 12 reports a false overflow for the chain of string additions at -O2.
std::string PointText(const owl::TPoint& point) {
    std::ostringstream text;
    text << '{' << point.x << ", " << point.y << '}';
    return text.str();
}

// The log knows the drag image's song-lock record by a fixed line, whatever this file holds.
constexpr int kOrnamentDragImageLockLine = 214;

}  // namespace

Ornament::Ornament(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                   const std::weak_ptr<Stave>& stave, int tick, int tone, int glyph, int horizontalOffset,
                   const Links& links)
    : StaveSign(services, track, stave, tick, tone, ObjectType, horizontalOffset, links), m_glyph(glyph) {}

int Ornament::RestGlyphFor(int noteValue, int dots) {
    // Undotted and dotted, from the hemidemisemiquaver (0) to the semibreve (6).
    static constexpr int kGlyphs[7][2] = {{120, 125}, {119, 124}, {118, 123}, {117, 122},
                                          {116, 121}, {114, 126}, {115, 113}};
    if (noteValue < 0 || noteValue > 6 || dots < 0 || dots > 1) return 116;
    return kGlyphs[noteValue][dots];
}

void Ornament::Dump(std::ostream& out) const {
    if (!m_services->context || m_services->context->GetDumpMode() != 2) return;
    out << "Ornament"
        << " Beat " << m_tick << std::endl;
    out << "Pitch " << static_cast<std::uint16_t>(m_tone) << " Character code " << m_glyph;
}

void Ornament::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const Ornament*>(&snapshot)) m_glyph = other->m_glyph;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

void Ornament::Activate(int, int, int) {
    if (auto* editor = Editor()) editor->EditOrnament(Self());
}

void Ornament::LogDrop(const owl::TPoint& to, int pitch) const {
    BOOST_LOG_TRIVIAL(info) << "ornament.cpp " << 283 << " Finish " << PointText(to) << " pitch " << pitch;
}

void Ornament::DrawDragImage(owl::TDC& dc, const owl::TPoint& point, int tick, int, const std::shared_ptr<Stave>& stave,
                             bool) {
    if (!LockSongAt(kOrnamentDragImageLockLine)) return;
    const auto at = CarriedUnder(tick, stave, point.y);
    auto* view = PageView();
    if (!at || !view) return;
    const owl::TFont music(view->GetMusicFont());
    const owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(music));
    const owl::TBkModeGuard background(dc, TRANSPARENT);
    const owl::TTextAlignGuard align(dc, TA_BASELINE | TA_LEFT);
    notation::DrawMusicChar(dc, m_glyph, at->x, at->y);
}

void Ornament::DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone,
                           const std::shared_ptr<Stave>& stave, bool) {
    const auto at = CarriedAt(tick, stave, tone);
    auto* view = PageView();
    if (!at || !view || !m_services->context) return;
    const int halfWidth = m_services->context->GetHorizontalScale() / 2;
    const int halfHeight = Spacing() / 2;
    view->DrawXorRect(dc, {at->x - halfWidth, at->y - halfHeight}, {at->x + halfWidth, at->y + halfHeight});
    BOOST_LOG_TRIVIAL(info) << "ornament.cpp " << 255 << " FastDrag " << PointText(point) << " whereTo "
                            << PointText(*at);
}

std::shared_ptr<Ornament> Ornament::PlacedCopy(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                               int tick, int tone) const {
    return CreateOrnament(Services(), track, stave, tick, tone, m_glyph, m_horizontalOffset);
}

owl::TRect Ornament::GetBoundingRect() const {
    const int s = Spacing();
    const int half = s / 2;
    int w = 0;
    if (auto* view = PageView()) {
        auto client = view->MakeClientDC();
        owl::TMemoryDC plain;
        owl::TDC& dc = client ? *client : static_cast<owl::TDC&>(plain);
        const owl::TFont music(view->GetMusicFont());
        const owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(music));
        const char glyph = static_cast<char>(m_glyph);
        w = dc.GetTextExtent(std::string(1, glyph)).cx;
    }
    return {-half, -(2 * half + 4 * s), w + half, s};
}

void Ornament::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    notation::DrawMusicChar(dc, m_glyph, x, y);
    DrawSelectionHandle(dc, x, y);
}

int Ornament::GetY() const {
    const auto y = StaveReferenceY();
    return y ? zt::text::DisplayPitchY(*y, m_tone, Spacing()) : -1;
}

std::vector<zt::DisplayPlacement> Ornament::Placements() const {
    const int x = GetX() + m_horizontalOffset;
    // A dynamic mark is drawn clear of the stave's notes and slurs; the stored tone stays.
    const int y = notation::IsDynamicGlyph(m_glyph) ? notation::DynamicBaseline(*this, Spacing()) : GetY();
    if (x < 0 || y < 0) return {};
    BOOST_LOG_TRIVIAL(info) << "ornament.cpp " << 333 << " CreateDisplayObjects"
                            << " y " << y;
    return {{{x, y}, GetBoundingRect().OffsetBy(x, y), kDisplayKind, -1}};
}

std::shared_ptr<Ornament> CreateOrnament(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                                         const std::weak_ptr<Stave>& stave, int tick, int tone, int glyph,
                                         int horizontalOffset, const MusicObjectImpl::Links& links) {
    return std::make_shared<Ornament>(services, track, stave, tick, tone, glyph, horizontalOffset, links);
}

std::shared_ptr<Ornament> CreatePaletteOrnament(const zt::ModelServices& services, int glyph) {
    return std::make_shared<Ornament>(services, std::weak_ptr<Track>{}, std::weak_ptr<Stave>{}, 0, 0, glyph, 0);
}
