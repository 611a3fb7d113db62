/*
 * Keeps a clef change as a type code and a percentage, lets the user edit, move or add it, and
 * draws it from the music font. Activate, DropAt and Incorporate do nothing while the song plays,
 * and rebuild the page once they have changed something. For display, GetX and GetY give the
 * anchor, Placements turns it into one piece, and Draw chooses the size by the kind of the item it
 * is handed.
 */
#include "notation/clef.h"

#include <exception>
#include <ostream>

#include "core/cleftype.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/settingkeys.h"
#include "notation/inotationeditor.h"
#include "notation/notationdrawing.h"
#include "platform/gdi/dc.h"
#include "song/stave.h"

namespace {

// The setting's built-in fallback covers both a null context and a settings read that throws, so a
// clef can be constructed in either state.
int InLineClefSize(zt::IContext* context) {
    if (!context) return zt::setting::kDisplayInLineClefSize.fallback;
    try {
        return zt::setting::Get(*context->GetConfig(), zt::setting::kDisplayInLineClefSize);
    } catch (const std::exception&) {
        return zt::setting::kDisplayInLineClefSize.fallback;  // no settings store yet
    }
}

// Puts the context's stave spacing and horizontal scale back, however the drawing ends.
class SpacingGuard {
public:
    explicit SpacingGuard(zt::IContext& context)
        : m_context(context), m_width(context.GetWidth()), m_scale(context.GetHorizontalScale()) {}
    ~SpacingGuard() {
        m_context.SetWidth(m_width);
        m_context.SetHorizontalScale(m_scale);
    }
    SpacingGuard(const SpacingGuard&) = delete;
    SpacingGuard& operator=(const SpacingGuard&) = delete;

private:
    zt::IContext& m_context;
    int m_width;
    int m_scale;
};

}  // namespace

// The size is read from the settings once, here; a later change of the setting does not reach a
// clef that already exists.
CClef::CClef(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick, int clefType)
    : NotationObject(services, {}, stave, tick, -1, ObjectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false),
      m_clefType(clefType),
      m_displaySize(InLineClefSize(services.context)) {}

// The code is checked before it is converted to a ClefType; both an unknown code and the Extra
// type end as 0.
int CClef::GlyphOf(int clefType) {
    if (!zt::IsClefCode(clefType)) return 0;
    switch (zt::ClefTypeOf(clefType)) {
    case zt::ClefType::Treble:
        return 71;
    case zt::ClefType::Bass:
        return 70;
    case zt::ClefType::Alto:
        return 67;
    case zt::ClefType::Tenor:
        return 68;
    case zt::ClefType::Extra:
        return 0;
    }
    return 0;
}

void CClef::Dump(std::ostream& out) const {
    if (!m_services->context || m_services->context->GetDumpMode() != 2) return;
    // The code goes through ClefTypeOf and back, so the dump shows the normalized clef code and
    // not the raw member.
    const int clef = zt::ClefCode(zt::ClefTypeOf(m_clefType));
    out << GetClassName() << " zt::IPersistable type " << m_objectType << " Tick " << m_tick << " Clef " << clef
        << " ScalePercent " << m_displaySize;
}

void CClef::RestoreUndoData(const zt::IUndoable& snapshot) {
    const auto* other = dynamic_cast<const CClef*>(&snapshot);
    // A snapshot of another class leaves the clef wholly untouched, base fields included.
    if (!other) return;
    m_clefType = other->m_clefType;
    m_displaySize = other->m_displaySize;
    NotationObject::RestoreUndoData(snapshot);
}

void CClef::Activate(int, int, int) {
    if (IsSongPlaying()) return;
    auto* editor = notation::Editor(m_services->context);
    if (editor && editor->EditClef(std::static_pointer_cast<CClef>(GetSelf())))
        notation::RebuildPage(m_services->context);
}

void CClef::DropAt(const owl::TPoint&, const owl::TPoint&, const std::shared_ptr<Stave>& stave, int tick, int, int) {
    if (IsSongPlaying()) return;
    // Has to come before SetTick and SetStave, while the clef still holds its old tick and stave.
    BuildUndoObject();
    SetTick(tick);
    MusicObjectImpl::SetStave(stave);
    notation::RebuildPage(m_services->context);
}

// This clef serves as the pattern: a new one of the same type goes into the song, with its size
// taken from the settings and not from this object's percentage. The operation is started before
// the clef is added, so that the addition falls under "Add Clef".
void CClef::Incorporate(int, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>&, int tick, int) {
    if (IsSongPlaying()) return;
    auto song = LockSongAt(zt::ThisLine());
    if (!song) return;
    auto clef = CreateClef(Services(), stave, tick, m_clefType);
    song->StartNewOperation("Add Clef");
    clef->AddToSongList(0);
    notation::RebuildPage(m_services->context);
}

int CClef::GetXPosition(int tick) const {
    const auto* view = PageView();
    return view ? notation::BarOrTickX(*view, tick) : -1;
}

// The box is that of a full-size clef, whatever m_displaySize says: a spacing of 8 gives {0, -32,
// 32, 32}.
owl::TRect CClef::GetBoundingRect() const {
    const int s = m_services->context ? m_services->context->GetWidth() : 0;
    return {0, -4 * s, 4 * s, 4 * s};
}

void CClef::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int, const std::shared_ptr<Stave>& stave, bool) {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return;
    const int s = m_services->context->GetWidth();
    const int x = GetXPosition(tick);
    int y = line->GetTop();
    // With a spacing of 8 and 3 spaces above the stave, the anchor lies 40 units below the stave's
    // offset on the line.
    if (stave) y += StaveOffsetOn(*line, *stave) + s * (stave->GetSpaceAbove() + 2);
    const auto box = GetBoundingRect();
    view->DrawXorRect(dc, {x + box.left, y + box.top}, {x + box.right, y + box.bottom});
}

// The scaled values are put into the context for the time of the drawing, and the glyph offset
// follows them: a width of 10 at 80 percent becomes 8, and the glyph is drawn at y + 16. Integer
// division cuts fractions off, so 9 becomes 7.
void CClef::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    if (!m_services->context) return;
    auto* view = PageView();
    {
        const SpacingGuard guard(*m_services->context);
        int w = m_services->context->GetWidth();
        int h = m_services->context->GetHorizontalScale();
        if (item.GetKind() == kDisplayKind) {
            w = w * m_displaySize / 100;
            h = h * m_displaySize / 100;
        }
        m_services->context->SetWidth(w);
        m_services->context->SetHorizontalScale(h);
        if (view) view->SelectMusicFont(dc, w);
        notation::DrawMusicChar(dc, GlyphOf(m_clefType), x, y + 2 * w);
    }
    // Must stay outside the block above: the guard has restored the width by now, so this selects
    // the font at full size again.
    if (view) view->SelectMusicFont(dc, m_services->context->GetWidth());
}

int CClef::GetX() const {
    auto* view = PageView();
    return view ? view->TickToX(m_tick, zt::kClefMark) : -1;
}

int CClef::GetY() const {
    return StaveReferenceY().value_or(-1);
}

std::vector<zt::DisplayPlacement> CClef::Placements() const {
    const int x = GetX();
    const int y = GetY();
    // Either coordinate is -1 when the clef has no place on the page, and one such value is enough
    // to yield no piece.
    if (x < 0 || y < 0) return {};
    return {{{x, y}, GetBoundingRect().OffsetBy(x, y), kDisplayKind, -1}};
}

std::shared_ptr<CClef> CreateClef(const zt::ModelServices& services, const std::weak_ptr<Stave>& stave, int tick,
                                  int clefType) {
    return std::make_shared<CClef>(services, stave, tick, clefType);
}
