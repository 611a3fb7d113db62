/*
 * Paints a note piece by piece, one display item per call: head, stem, tail, accidental, dot,
 * articulation sign or ledger lines. Note::Draw picks the helper by the item's kind. Signs go
 * through DrawGlyph, which prints with whatever font is selected on the device context, and lines
 * use a pen that a guard selects for the helper's scope. The helpers read stave spacing and head
 * width from the shared context, so a GraceSize has to be alive before they run for a grace note.
 * DrawNoteStemAndTail is a separate path, working from a point and the note's full duration
 * instead of a display item.
 */
#include "notes/notedrawing.h"

#include <algorithm>
#include <vector>

#include "core/appsettings.h"
#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/notelengths.h"
#include "core/settingkeys.h"
#include "core/songlayoutsettings.h"
#include "core/tones.h"
#include "notes/chordlayout.h"
#include "notes/note.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pen.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/track.h"

namespace notes {

namespace {

using Kind = zt::DisplayObjectType;

// A glyph setting of 0 or below names no glyph: the key's default stands.
int GlyphOr(int value, const zt::setting::IntKey& key) {
    return value > 0 ? value : key.fallback;
}

// The drum head wins over the note value, so a drum note looks the same at any length. Crotchets
// and shorter values share the default head, as only their stems and tails differ.
int HeadGlyph(const Note& note, int value, const AppSettings& settings) {
    namespace setting = zt::setting;
    if (note.GetHeadKind() == Note::kDrumHead) return GlyphOr(settings.drumHeadGlyph, setting::kNotesDrumHead);
    switch (value) {
    case kMinimValue:
        return GlyphOr(settings.minimHeadGlyph, setting::kNotesMinimHead);
    case kSemibreveValue:
        return GlyphOr(settings.semibreveHeadGlyph, setting::kNotesSemiBreveHead);
    case kBreveValue:
        return GlyphOr(settings.breveHeadGlyph, setting::kNotesBreveHead);
    default:
        return GlyphOr(settings.crotchetHeadGlyph, setting::kNotesCrotchetHead);
    }
}

int ArticulationGlyph(int articulation) {
    switch (articulation) {
    case Note::kStaccato:
        return glyph::kStaccato;
    case Note::kStaccatissimo:
        return glyph::kStaccatissimo;
    case Note::kMartelato:
        return glyph::kMartelato;
    case Note::kMarcato:
        return glyph::kMarcato;
    case Note::kTenuto:
        return glyph::kTenuto;
    // No articulation, or an unknown one, gives 0, which DrawGlyph skips, so the caller needs no
    // test of its own.
    default:
        return 0;
    }
}

bool UsesDoubleSharpSign(const zt::IContext& context) {
    return PreferencesOf(&context).doubleSharpSymbol;
}

// The pointer to member lets stems and ledger lines share the scaling: a thickness of 3 gives a
// pen 15 units wide.
int LineWidth(const zt::IContext& context, int DisplaySettings::*thickness) {
    return 5 * (DisplaySettingsOf(&context).*thickness);
}

void DrawHead(const Note& note, owl::TDC& dc, const owl::TPoint& at, int value, const zt::IContext& context) {
    const int s = context.GetWidth();
    const int w = context.GetHorizontalScale();
    owl::TPoint point{at.x - w / 2, at.y + s / 2};
    // Heads without a stem are moved further left by their extra width; a drum head keeps one
    // width whatever the value, so it is left out.
    if (note.GetHeadKind() != Note::kDrumHead) point.x -= WholeHeadSpread(value, s);
    DrawGlyph(dc, HeadGlyph(note, value, PreferencesOf(&context)), point);
}

void DrawStem(const Note& note, owl::TDC& dc, const zt::IDisplayItem& item, const zt::IContext& context) {
    const int width = LineWidth(context, &DisplaySettings::StemLineThickness);
    const owl::TPen pen(owl::TColor(DisplayColour(note)), width, PS_SOLID);
    const owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    const auto rect = item.GetRect();
    const int x = item.GetPosition().x;
    // The line stops one pen width short of the rectangle at both ends: edges at 100 and 800 with
    // a width of 15 give a line from 115 to 785. Taking the smaller and larger edge makes it work
    // for a rectangle stored either way up.
    dc.MoveTo(x, std::min(rect.top, rect.bottom) + width);
    dc.LineTo(x, std::max(rect.top, rect.bottom) - width);
    if (!note.IsGraceNote() || note.GetPlayStartOffset() >= 0) return;
    // A grace note played before the beat is crossed through.
    const owl::TPoint c{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const int h = rect.Width() / 2;
    if (note.GetTailFlag() == Note::kStemUp) {
        dc.MoveTo(c.x + h, c.y - h);
        dc.LineTo(c.x - h, c.y + h);
    } else {
        dc.MoveTo(c.x + h, c.y + h);
        dc.LineTo(c.x - h, c.y - h);
    }
}

void DrawAccidental(const Note& note, owl::TDC& dc, const owl::TPoint& at, const zt::IContext& context) {
    if (!note.DrawsAccidental()) return;
    const int s = context.GetWidth();
    const owl::TPoint point{at.x - s / 2, at.y + s / 2};
    switch (note.ShownSharpOrFlat()) {
    case kFlatKind:
    case kDoubleFlatKind:
        DrawGlyph(dc, glyph::Flat, point);
        break;
    case kSharpKind:
        DrawGlyph(dc, glyph::Sharp, point);
        break;
    case kNaturalKind:
        DrawGlyph(dc, glyph::Natural, point);
        break;
    case kDoubleSharpKind:
        DrawGlyph(dc, UsesDoubleSharpSign(context) ? glyph::DoubleSharp : glyph::Sharp, point);
        break;
    default:
        break;
    }
}

// Ledger lines go one spacing apart away from the stave, from the position to the far edge.
void DrawLedgerLines(owl::TDC& dc, const zt::IDisplayItem& item, const zt::IContext& context) {
    const int s = context.GetWidth();
    // The loops below step by the spacing; at zero they would never end.
    if (s <= 0) return;
    const owl::TPen pen(owl::TColor::Black, LineWidth(context, &DisplaySettings::LedgerLineThickness), PS_SOLID);
    const owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    const auto at = item.GetPosition();
    const auto rect = item.GetRect();
    // All in one call, as a stave's lines (see Stave::DrawLines).
    std::vector<owl::TPoint> ends;
    const auto add = [&](int y) {
        ends.emplace_back(rect.left, y);
        ends.emplace_back(rect.right, y);
    };
    // The item's position lies on the edge nearest the stave and so tells the direction. With a
    // spacing of 120, a position at the top edge 100 and a bottom edge of 400, lines are drawn at
    // 220 and 340.
    if (at.y == rect.top) {
        for (int y = at.y + s; y <= rect.bottom; y += s) add(y);
    } else {
        for (int y = at.y - s; y >= rect.top; y -= s) add(y);
    }
    if (ends.empty()) return;
    // Each line is its own polyline of two points, so four points give the counts 2, 2 and the
    // lines are not joined to each other.
    const std::vector<int> counts(ends.size() / 2, 2);
    dc.PolyPolyline(ends.data(), counts.data(), static_cast<int>(counts.size()));
    // PolyPolyline leaves the current position alone; this puts it at the end of the last line,
    // where separate LineTo calls would have left it.
    dc.MoveTo(ends.back().x, ends.back().y);
}

}  // namespace

void DrawGlyph(owl::TDC& dc, int code, const owl::TPoint& at) {
    if (code <= 0) return;
    // Codes above 127, such as the tuplet digits, may turn negative as a char but keep the same
    // byte, which is what the font is indexed by.
    const char character = static_cast<char>(code);
    dc.TextOut(at.x, at.y, &character, 1);
}

GraceSize::GraceSize(zt::IContext& context, owl::TDC& dc, bool grace) {
    if (!grace) return;
    // The font is taken at the full spacing, before the spacing is lowered.
    if (auto* view = context.GetPageView()) {
        LOGFONTA font = view->GetMusicFont();
        const auto song = context.GetSong();
        const auto* layout = song ? song->GetLayoutSettings() : nullptr;
        const int percent = layout ? layout->graceFontSize : zt::setting::kDisplayGraceFontSize.fallback;
        // Multiplying first keeps the precision, and the sign of the height survives: -200 at 60
        // percent becomes -120.
        font.lfHeight = font.lfHeight * percent / 100;
        m_font.emplace(font);
        // m_selected is declared after m_font and so is destroyed first: the old font is back on
        // the device context before this one goes. Keep that order of members.
        m_selected.emplace(dc, static_cast<HFONT>(*m_font));
    }
    // The spacing and head width are halved even without a page view, when the selected font stays
    // as it is.
    m_width.emplace(context, &zt::IContext::GetWidth, &zt::IContext::SetWidth, context.GetWidth() / 2);
    m_scale.emplace(context, &zt::IContext::GetHorizontalScale, &zt::IContext::SetHorizontalScale,
                    context.GetHorizontalScale() / 2);
}

COLORREF DisplayColour(const MusicObjectImpl& object) {
    const auto track = object.GetTrack();
    return track ? track->GetDisplayColor() : RGB(0, 0, 0);
}

int TailGlyph(int value, bool up) {
    if (value >= kCrotchetValue && value <= kBreveValue) return 0;
    // 8th, 16th, 32nd; the 64th and anything unknown take the 64th's tail.
    const int step = value >= kDemiSemiQuaverValue && value <= kQuaverValue ? kQuaverValue - value : 3;
    return (up ? glyph::kTailUp8th : glyph::kTailDown8th) + step;
}

void DrawNoteStemAndTail(const Note& note, owl::TDC& dc, const owl::TPoint& p, int chordForm) {
    auto* context = note.GetContext();
    if (!context) return;
    const int s = context->GetWidth();
    const int w = context->GetHorizontalScale();
    const COLORREF colour = note.GetTrack() ? DisplayColour(note) : RGB(0, 0, 0);
    const owl::TPen pen(owl::TColor(colour), w * 100 / 1625, PS_SOLID);
    const owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));

    // The stem is set in by half the pen width so that its outer edge meets the head's: for a head
    // width of 325 the pen is 20 wide and h is 162 - 10 = 152.
    int h = w / 2 - w * 10 / 325;
    int d = note.GetHeadKind() == Note::kNormalHead ? -(s / 10) : -(s / 2);
    const bool up = chordForm == 0 ? note.GetTailFlag() == Note::kStemUp : note.IsStemUp();
    // The offsets above are for a stem up, on the right and starting above the centre, as y grows
    // downward. A stem down mirrors both.
    if (!up) {
        h = -h;
        d = -d;
    }
    if (note.IsHeadFlipped()) d = -d;
    const owl::TPoint start{p.x + h, p.y + d};

    const int value = note.GetNoteValue(note.GetDuration(), note.AllowDoubleDots()).value;
    if (value == kSemibreveValue || value == kBreveValue) return;
    // The reach is measured from the head's centre, not from the stem's start. With a spacing of
    // 100 a quaver's stem ends 350 above the centre or 400 below it; shorter values reach further
    // to make room for their tails.
    int reach = 0;
    switch (value) {
    case kDemiSemiQuaverValue:
        reach = 9 * s / 2;
        break;
    case kSemiQuaverValue:
        reach = 4 * s;
        break;
    case kQuaverValue:
        reach = up ? 7 * s / 2 : 4 * s;
        break;
    case kCrotchetValue:
    case kMinimValue:
        reach = 7 * s / 2;
        break;
    default:
        reach = up ? 5 * s : 11 * s / 2;
        break;
    }
    // The tail glyph has the same origin as a normal head. For a crotchet or minim the code is 0
    // and only the stem line is drawn.
    DrawGlyph(dc, TailGlyph(value, up), {p.x - w / 2, p.y + s / 2});
    dc.MoveTo(start);
    dc.LineTo(start.x, up ? p.y - reach : p.y + reach);
}

}  // namespace notes

void Note::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item) {
    if (!m_services->context) return;
    const int kind = item.GetKind();
    if (kind == notes::Kind::NoteLedgerLines) {
        // Ledger lines belong to the stave: full size even for a grace note.
        notes::DrawLedgerLines(dc, item, *m_services->context);
        return;
    }
    if (kind == notes::Kind::TieExtra) {
        DrawHeldTie(dc, item);
        return;
    }
    // Has to outlive the switch, since the helpers read the halved sizes from the context. Held
    // ties can return before it because grace notes are never drawn in parts.
    const notes::GraceSize grace(*m_services->context, dc, IsGraceNote() != 0);
    const owl::TPoint at{x, y};
    // The part of the note the item's line draws.
    const auto* shown = dynamic_cast<const zt::IDisplayable*>(&item);
    const auto line = shown ? shown->GetLineRuler() : nullptr;
    // The value comes from the part held on this line, not the whole note: a minim divided in the
    // middle by a line break gets a crotchet head on each line. Without a line the full duration
    // counts.
    const int value = GetNoteValue(line ? DrawnDurationOn(*line) : m_duration, AllowDoubleDots()).value;
    switch (kind) {
    case notes::Kind::Note:
        notes::DrawHead(*this, dc, at, value, *m_services->context);
        m_handleShown = 0;
        if (IsSelected()) ShowHandleAt(dc, x, y);
        break;
    case notes::Kind::NoteTail:
        notes::DrawGlyph(dc, notes::TailGlyph(value, GetTailFlag() == kStemUp), at);
        break;
    case notes::Kind::NoteStem:
        notes::DrawStem(*this, dc, item, *m_services->context);
        break;
    case notes::Kind::NoteAccident:
        notes::DrawAccidental(*this, dc, at, *m_services->context);
        break;
    case notes::Kind::NoteDot:
        notes::DrawGlyph(dc, notes::glyph::kDot, at);
        break;
    case notes::Kind::NoteAccent:
        notes::DrawGlyph(dc, notes::ArticulationGlyph(m_articulation), at);
        break;
    default:
        break;
    }
}
