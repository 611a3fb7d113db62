#include "display/displaynote.h"

#include <optional>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/logsource.h"
#include "core/notelengths.h"
#include "core/tones.h"
#include "display/pagewindow.h"
#include "notes/note.h"
#include "notes/notedrawing.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"

// Named, not anonymous: the sources are compiled in batches.
namespace note_preview {

// The preview's heads are fixed codes: breve, semibreve, minim, crotchet; the drum head for all.
int PreviewHead(const Note& note, int value) {
    if (note.GetHeadKind() != Note::kNormalHead) return 100;
    switch (value) {
    case kBreveValue:
        return 96;
    case kSemibreveValue:
        return 97;
    case kMinimValue:
        return 98;
    default:
        return 99;
    }
}

// The stem factor of a value: how many half spaces the stem reaches from the head.
int StemFactor(int value) {
    switch (value) {
    case 1:
        return 9;
    case 2:
    case 3:
    case 4:
    case kMinimValue:
        return 8;
    case kSemibreveValue:
    case kBreveValue:
        return 2;
    default:
        return 11;
    }
}

// The music font of the page for glyphs drawn outside a paint: selected while it lives.
class PreviewPass {
public:
    PreviewPass(zt::IContext& context, owl::TDC& dc) : m_dc(dc), m_window(context.GetPageWindow()) {
        if (m_window) {
            m_window->StartDraw(dc);
            return;
        }
        if (auto* view = context.GetPageView()) {
            m_font.emplace(view->GetMusicFont());
            m_selected.emplace(dc, static_cast<HFONT>(*m_font));
            m_align.emplace(dc, TA_BASELINE);
            m_background.emplace(dc, TRANSPARENT);
        }
    }
    ~PreviewPass() {
        if (m_window) m_window->EndDraw(m_dc);
    }
    PreviewPass(const PreviewPass&) = delete;
    PreviewPass& operator=(const PreviewPass&) = delete;

private:
    owl::TDC& m_dc;
    PageWindow* m_window;
    std::optional<owl::TFont> m_font;
    std::optional<owl::TSelectGuard<HFONT>> m_selected;
    std::optional<owl::TTextAlignGuard> m_align;
    std::optional<owl::TBkModeGuard> m_background;
};

}  // namespace note_preview

void zt::DisplayNote::DrawPart(owl::TDC& dc, const owl::TPoint&, int tick, std::int16_t displayPitch,
                               const std::shared_ptr<Stave>& stave, int) {
    const auto note = std::dynamic_pointer_cast<Note>(GetMusicObject());
    if (!note) return;
    if (!note->GetOwnerSong()) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("displaynote", 80) << " attempting to lock song";
        return;
    }
    auto* context = note->GetContext();
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!context || !line) return;
    // The step under the pointer with the clef in force there.
    const int y = line->DisplayPitchToY(stave, displayPitch, tick);
    const int x = note->GetXPosition(tick);
    if (x < 0 || y == -1) return;
    const int s = context->GetWidth();
    const int w = context->GetHorizontalScale();
    const note_preview::PreviewPass pass(*context, dc);

    const auto [dots, value] = note->GetNoteValue(note->GetDuration(), note->AllowDoubleDots());
    const bool normal = note->GetHeadKind() == Note::kNormalHead;
    const bool whole = value == kSemibreveValue || value == kBreveValue;
    owl::TPoint head{x - w / 2, y + s / 2};
    owl::TPoint dot = head;
    if (whole && normal) {
        head.x -= value == kSemibreveValue ? 3 * s / 4 : s;
        dot.x += value == kSemibreveValue ? s / 2 : s;
    }
    notes::DrawGlyph(dc, note_preview::PreviewHead(*note, value), head);
    if (!whole) notes::DrawNoteStemAndTail(*note, dc, {x, y}, 0);
    if (dots >= 1) notes::DrawGlyph(dc, notes::glyph::kDot, dot);
    if (dots >= 2) notes::DrawGlyph(dc, notes::glyph::kDot, {dot.x + 2 * s / 3, dot.y});

    // Double signs are shown as two signs, unless the double sharp has its own.
    const owl::TPoint sign{head.x - s, head.y};
    const owl::TPoint second{head.x - 2 * s, head.y};
    const bool doubleSharpSign = PreferencesOf(context).doubleSharpSymbol;
    switch (note->GetSharpOrFlat()) {
    case 2:
        notes::DrawGlyph(dc, notes::glyph::Flat, sign);
        break;
    case 3:
        notes::DrawGlyph(dc, notes::glyph::Sharp, sign);
        break;
    case 4:
        notes::DrawGlyph(dc, notes::glyph::Natural, sign);
        break;
    case kDoubleFlatKind:
        notes::DrawGlyph(dc, notes::glyph::Flat, sign);
        notes::DrawGlyph(dc, notes::glyph::Flat, second);
        break;
    case kDoubleSharpKind:
        if (doubleSharpSign) {
            notes::DrawGlyph(dc, notes::glyph::DoubleSharp, sign);
        } else {
            notes::DrawGlyph(dc, notes::glyph::Sharp, sign);
            notes::DrawGlyph(dc, notes::glyph::Sharp, second);
        }
        break;
    default:
        break;
    }

    const bool up = note->GetTailFlag() == Note::kStemUp;
    const owl::TPoint headSide{head.x, up ? head.y + s : head.y - s};
    const int hasStem = whole ? 0 : 1;
    switch (note->GetArticulation()) {
    case Note::kStaccato:
        notes::DrawGlyph(dc, notes::glyph::kStaccato, headSide);
        break;
    case Note::kTenuto:
        notes::DrawGlyph(dc, notes::glyph::kTenuto, headSide);
        break;
    case Note::kMarcato:
        notes::DrawGlyph(dc, notes::glyph::kMarcato, headSide);
        break;
    case Note::kStaccatissimo:
    case Note::kMartelato: {
        const int code =
            note->GetArticulation() == Note::kStaccatissimo ? notes::glyph::kStaccatissimo : notes::glyph::kMartelato;
        const owl::TPoint above =
            up ? owl::TPoint{head.x + hasStem * s / 2, head.y - note_preview::StemFactor(value) * s / 2}
               : owl::TPoint{head.x, head.y - s};
        notes::DrawGlyph(dc, code, above);
        break;
    }
    default:
        break;
    }
}
