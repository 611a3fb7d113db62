#include "layoutcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/ztwbase.h"
#include "core/context.h"
#include "core/displaysettings.h"
#include "core/midifilter.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "dlg/autolayoutdlg.h"
#include "notes/beam.h"
#include "notes/tie.h"
#include "notation/regionimpl.h"
#include "display/displaylist.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/printout.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/bufferdc.h"
#include "platform/gdi/inkrecorder.h"
#include "platform/kit/dialogtester.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/iconnector.h"
#include "song/itieable.h"
#include "song/iglyphobject.h"
#include "song/musicobjectimpl.h"
#include "song/stave.h"
#include "tools/autolayout.h"

namespace zt::layoutcheck {

namespace {

using Kind = DisplayObjectType;

// The sheet the pages are measured on: A4 at 50 device pixels to the millimetre, so that a
// device pixel is a page unit (1/50 mm) and the printer's mapping is one to one.
constexpr int kSheetWidthMm = 210;
constexpr int kSheetHeightMm = 297;
constexpr int kPixelsPerMm = 50;

// The music font's codes of the dynamic marks (rf, sf; p .. fp).
bool IsDynamicGlyph(int code) {
    return code == 130 || code == 131 || (code >= 161 && code <= 171);
}

int FirstCode(const owl::TInkMark& mark) {
    return mark.text.empty() ? 0 : static_cast<unsigned char>(mark.text.front());
}

// The kind of symbol that a mark of a display object of that kind is, if it is one.
std::optional<SymbolKind> KindOfMark(int displayKind, const owl::TInkMark& mark) {
    const bool text = mark.shape == owl::TInkMark::Shape::Text;
    switch (displayKind) {
    case Kind::Note:
        if (text) return SymbolKind::Head;
        return std::nullopt;  // a selection handle
    case Kind::NoteAccident:
        return SymbolKind::Accidental;
    case Kind::NoteDot:
        return SymbolKind::Dot;
    case Kind::NoteLedgerLines:
        return SymbolKind::LedgerLine;
    case Kind::NoteStem:
    case Kind::NoteTail:
    case Kind::Beam:
    case Kind::BeamLeft:
    case Kind::BeamRight:
    case Kind::BeamExtra:
        return SymbolKind::StemOrBeam;
    case Kind::Ornament: {
        if (!text) return SymbolKind::Ornament;
        const int code = FirstCode(mark);
        if (IsRestGlyph(code)) return SymbolKind::Rest;
        if (IsDynamicGlyph(code)) return SymbolKind::Dynamic;
        return SymbolKind::Ornament;
    }
    case Kind::NoteAccent:
    case Kind::Symbol:
        return SymbolKind::Ornament;
    case Kind::Jump:  // a repeat's or an ending's bar lines and dots, a sign or its words
    case Kind::JumpExtra:
        return text ? SymbolKind::Ornament : SymbolKind::BarLine;
    case Kind::Region:
    case Kind::RegionStart:
    case Kind::RegionEnd:
    case Kind::RegionTo:
    case Kind::RegionThru:
    case RegionImpl::kMiddleKind:  // an octave line on a line it crosses, its sign repeated
        return SymbolKind::Region;
    case Kind::GuitarTab:
    case Kind::GuitarTabName:
        return SymbolKind::GuitarChord;
    case Kind::StaveTitle:
        return SymbolKind::StaveName;
    case Kind::StaveBar:
        return SymbolKind::BarLine;
    case Kind::Lyric:
        return text ? std::optional(SymbolKind::Lyric) : std::nullopt;
    case Kind::Tie:  // ties and slurs
    case Kind::TieExtra:
    case Kind::Slur:
    case Kind::SlurExtra:
        return text ? std::nullopt : std::optional(SymbolKind::Curve);
    case Kind::Triplet:
    case Kind::TripletExtra:
        return text ? SymbolKind::Text : SymbolKind::Curve;
    case Kind::Text:
    case Kind::Marker:
    case Kind::Tempo:
    case Kind::BarNumber:
        return text ? std::optional(SymbolKind::Text) : std::nullopt;
    case Kind::Clef:
    case Kind::StaveClef:
    case Kind::KeySig:
    case Kind::SupRegion:  // a key signature carried on to a later line
    case Kind::TimeSig:
        return SymbolKind::ClefOrSignature;
    default:
        if (displayKind >= kFirstLineClefKind && displayKind <= kLastLineClefKind) return SymbolKind::ClefOrSignature;
        return std::nullopt;
    }
}

// White ink and inverting drawing leave nothing a reader sees.
bool LaysInk(const owl::TInkMark& mark) {
    const COLORREF white = RGB(255, 255, 255);
    return mark.plain && mark.colour != white && mark.right > mark.left && mark.bottom > mark.top;
}

std::vector<Point> BoxOutline(double left, double top, double right, double bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

// A line as the band its pen covers.
std::vector<Point> LineOutline(const owl::TInkMark& mark) {
    const auto& a = mark.points.front();
    const auto& b = mark.points.back();
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    const double half = mark.penWidth / 2;
    if (length <= 0) return BoxOutline(a.x - half, a.y - half, a.x + half, a.y + half);
    const double nx = -dy / length * half;
    const double ny = dx / length * half;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

// A curve drawn as one polygon, along its outer edge and back along its inner one: the
// quadrilaterals between each step of the two edges, each convex.
std::vector<std::vector<Point>> CurvePieces(const owl::TInkMark& mark) {
    const std::size_t n = mark.points.size();
    if (mark.shape != owl::TInkMark::Shape::Outline || n < 6 || n % 2 != 0) return {};
    const std::size_t steps = n / 2 - 1;
    std::vector<std::vector<Point>> pieces;
    for (std::size_t i = 0; i < steps; ++i) {
        const auto& a = mark.points[i];
        const auto& b = mark.points[i + 1];
        const auto& c = mark.points[n - 2 - i];
        const auto& d = mark.points[n - 1 - i];
        pieces.push_back({{a.x, a.y}, {b.x, b.y}, {c.x, c.y}, {d.x, d.y}});
    }
    return pieces;
}

double Cross(const Point& o, const Point& a, const Point& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull of the points, corners in order.
std::vector<Point> Hull(std::vector<Point> points) {
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    std::vector<Point> hull(2 * points.size());
    std::size_t k = 0;
    for (const Point& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

std::vector<Point> OutlineOf(const owl::TInkMark& mark) {
    if (mark.shape == owl::TInkMark::Shape::Line && mark.points.size() == 2) return LineOutline(mark);
    if (mark.shape == owl::TInkMark::Shape::Outline && mark.points.size() >= 3) {
        std::vector<Point> corners;
        for (const auto& p : mark.points) corners.push_back({p.x, p.y});
        return Hull(std::move(corners));
    }
    return BoxOutline(mark.left, mark.top, mark.right, mark.bottom);
}

// How far the two outlines' shadows on the axis overlap (negative: apart), and the shorter
// shadow's length.
std::pair<double, double> OverlapOn(const Point& axis, const std::vector<Point>& a, const std::vector<Point>& b) {
    const auto project = [&axis](const std::vector<Point>& shape) {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const Point& p : shape) {
            const double d = p.x * axis.x + p.y * axis.y;
            low = std::min(low, d);
            high = std::max(high, d);
        }
        return std::pair(low, high);
    };
    const auto [aLow, aHigh] = project(a);
    const auto [bLow, bHigh] = project(b);
    return {std::min(aHigh, bHigh) - std::max(aLow, bLow), std::min(aHigh - aLow, bHigh - bLow)};
}

// The unit normals of the outline's edges.
void AddAxes(const std::vector<Point>& shape, std::vector<Point>& axes) {
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const Point& a = shape[i];
        const Point& b = shape[(i + 1) % shape.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > 0) axes.push_back({-(b.y - a.y) / length, (b.x - a.x) / length});
    }
}

bool IsStemOrBeam(const Symbol& s) {
    return s.kind == SymbolKind::StemOrBeam;
}

bool SameChord(const Symbol& a, const Symbol& b) {
    return a.staveIndex == b.staveIndex && a.tick == b.tick;
}

// A stem stands at the side of the heads it carries: a line whose middle lies within a stem's
// width of the head's left or right edge belongs to it (a beam's stems are drawn by the beam,
// which knows nothing of one head).
bool StemAtSideOf(const Symbol& stem, const Symbol& head) {
    if (!stem.line) return false;
    const double x = (stem.Left() + stem.Right()) / 2;
    const double reach = std::max(stem.Right() - stem.Left(), (head.Right() - head.Left()) / 4);
    return std::abs(x - head.Left()) <= reach || std::abs(x - head.Right()) <= reach;
}

// A unison of two heads that look alike, struck together on one stave, prints as one head:
// the same glyph at the same place.
bool SharedHead(const Symbol& a, const Symbol& b) {
    if (a.kind != SymbolKind::Head || b.kind != SymbolKind::Head || !SameChord(a, b) || a.text != b.text) return false;
    constexpr double kSamePlace = 1;
    return std::abs(a.Left() - b.Left()) <= kSamePlace && std::abs(a.Top() - b.Top()) <= kSamePlace &&
           std::abs(a.Right() - b.Right()) <= kSamePlace && std::abs(a.Bottom() - b.Bottom()) <= kSamePlace;
}

// The chords that a tie, slur or tuplet joins, by stave and tick.
template <typename StaveIndex>
std::vector<std::pair<int, int>> CurveEnds(const MusicObjectImpl* object, StaveIndex& staveIndex) {
    // A note held across a break inside its bar ties its own parts: its heads are the ends.
    if (object && object->IsNote()) {
        const auto stave = object->GetStave();
        return {{stave ? staveIndex(stave.get()) : -1, object->GetTick()}};
    }
    const auto* connector = dynamic_cast<const IConnector*>(object);
    if (!connector) return {};
    std::vector<std::pair<int, int>> ends;
    for (const auto& note : {connector->GetFromNote(), connector->GetToNote()}) {
        if (!note) continue;
        const auto stave = note->GetStave();
        ends.emplace_back(stave ? staveIndex(stave.get()) : -1, note->GetTick());
    }
    return ends;
}

}  // namespace

const char* KindName(SymbolKind kind) {
    static constexpr const char* kNames[kSymbolKinds] = {
        "heads",        "accidentals", "rests",   "dots",          "stems+beams", "lyrics",
        "dynamics",     "texts",       "clefs+signatures", "ties+slurs", "ledger lines", "bar lines",
        "ornaments",    "regions",     "guitar chords",    "stave names", "outside the page"};
    return kNames[static_cast<int>(kind)];
}

double Symbol::Left() const {
    double v = std::numeric_limits<double>::max();
    for (const Point& p : outline) v = std::min(v, p.x);
    return v;
}
double Symbol::Top() const {
    double v = std::numeric_limits<double>::max();
    for (const Point& p : outline) v = std::min(v, p.y);
    return v;
}
double Symbol::Right() const {
    double v = std::numeric_limits<double>::lowest();
    for (const Point& p : outline) v = std::max(v, p.x);
    return v;
}
double Symbol::Bottom() const {
    double v = std::numeric_limits<double>::lowest();
    for (const Point& p : outline) v = std::max(v, p.y);
    return v;
}

namespace {

bool OutlinesOverlap(const std::vector<Point>& a, const std::vector<Point>& b, double tolerance) {
    if (a.empty() || b.empty()) return false;
    std::vector<Point> axes;
    AddAxes(a, axes);
    AddAxes(b, axes);
    // A thin shape (a stem, a dot) lying wholly across another collides however thin it is:
    // the tolerance is at most half the shorter shadow.
    return std::all_of(axes.begin(), axes.end(), [&](const Point& axis) {
        const auto [overlap, shorter] = OverlapOn(axis, a, b);
        return overlap > std::min(tolerance, shorter / 2);
    });
}

// The convex shapes that make up the symbol's ink.
const std::vector<std::vector<Point>>& ShapesOf(const Symbol& s, std::vector<std::vector<Point>>& whole) {
    if (!s.pieces.empty()) return s.pieces;
    whole.assign(1, s.outline);
    return whole;
}

bool IsStaveLine(SymbolKind kind) {
    return kind == SymbolKind::LedgerLine || kind == SymbolKind::BarLine;
}

// Marks that no other ink may touch, not even a stave's bar or ledger lines.
bool MeetsEverything(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::Lyric:
    case SymbolKind::Dynamic:
    case SymbolKind::Text:
    case SymbolKind::Ornament:
    case SymbolKind::Region:
    case SymbolKind::GuitarChord:
    case SymbolKind::StaveName:
        return true;
    default:
        return false;
    }
}

// A sign drawn as several display objects (a region's start, line and end; a chord diagram
// and its name) touches itself by design.
bool PartsOfOneSign(const Symbol& a, const Symbol& b) {
    const auto composite = [](SymbolKind kind) { return kind == SymbolKind::Region || kind == SymbolKind::GuitarChord; };
    return a.objectId >= 0 && a.objectId == b.objectId && composite(a.kind) && composite(b.kind);
}

bool AtEndOf(const Symbol& curve, const Symbol& other) {
    return std::any_of(curve.ends.begin(), curve.ends.end(), [&other](const std::pair<int, int>& end) {
        return end.first == other.staveIndex && end.second == other.tick;
    });
}

// A slur or tuplet bracket may start or end at a stem's tip (its stem or its beam's): a stem
// or beam whose middle lies this near either end of its ink is at its end.
constexpr double kNearCurveEnd = 100;

bool StemAtEndOf(const Symbol& curve, const Symbol& stem) {
    if (AtEndOf(curve, stem)) return true;
    const double x = (stem.Left() + stem.Right()) / 2;
    return std::abs(x - curve.Left()) <= kNearCurveEnd || std::abs(x - curve.Right()) <= kNearCurveEnd;
}

// A tie, slur or tuplet bracket against another symbol: everything but its own ends and the
// stave's lines. A tie ends at its heads only: it starts clear of their stems.
bool CurvePairCounts(const Symbol& curve, const Symbol& other) {
    if (IsStaveLine(other.kind)) return false;
    if (other.kind == SymbolKind::Curve) {
        return !std::any_of(curve.ends.begin(), curve.ends.end(), [&other](const std::pair<int, int>& end) {
            return std::find(other.ends.begin(), other.ends.end(), end) != other.ends.end();
        });
    }
    if (other.kind == SymbolKind::Head) return !AtEndOf(curve, other);
    if (other.kind == SymbolKind::StemOrBeam) return curve.tie || !StemAtEndOf(curve, other);
    return true;
}

// A ledger line against another chord's heads and accidentals; a bar line against heads,
// accidentals, dots and rests; both against the marks that meet everything.
bool StaveLinePairCounts(const Symbol& line, const Symbol& other) {
    if (IsStaveLine(other.kind)) return false;
    if (MeetsEverything(other.kind)) return true;
    if (line.kind == SymbolKind::LedgerLine) {
        const bool own = (line.objectId >= 0 && line.objectId == other.objectId) || SameChord(line, other);
        return !own && (other.kind == SymbolKind::Head || other.kind == SymbolKind::Accidental);
    }
    return other.kind == SymbolKind::Head || other.kind == SymbolKind::Accidental || other.kind == SymbolKind::Dot ||
           other.kind == SymbolKind::Rest;
}

}  // namespace

bool InksOverlap(const Symbol& a, const Symbol& b, double tolerance) {
    if (a.outline.empty() || b.outline.empty()) return false;
    std::vector<std::vector<Point>> wholeA;
    std::vector<std::vector<Point>> wholeB;
    const auto& shapesA = ShapesOf(a, wholeA);
    const auto& shapesB = ShapesOf(b, wholeB);
    return std::any_of(shapesA.begin(), shapesA.end(), [&](const std::vector<Point>& x) {
        return std::any_of(shapesB.begin(), shapesB.end(),
                           [&](const std::vector<Point>& y) { return OutlinesOverlap(x, y, tolerance); });
    });
}

double ToleranceBetween(const Symbol& a, const Symbol& b) {
    const bool chordHeads = a.kind == SymbolKind::Head && b.kind == SymbolKind::Head && SameChord(a, b);
    return chordHeads ? kChordHeadTouch : kTouchTolerance;
}

bool PairCounts(const Symbol& a, const Symbol& b) {
    if (a.entry == b.entry || PartsOfOneSign(a, b)) return false;
    if (a.kind == SymbolKind::Curve) return CurvePairCounts(a, b);
    if (b.kind == SymbolKind::Curve) return CurvePairCounts(b, a);
    if (IsStaveLine(a.kind)) return StaveLinePairCounts(a, b);
    if (IsStaveLine(b.kind)) return StaveLinePairCounts(b, a);
    if (IsStemOrBeam(a) && IsStemOrBeam(b)) return false;
    if (IsStemOrBeam(a) || IsStemOrBeam(b)) {
        const Symbol& other = IsStemOrBeam(a) ? b : a;
        const Symbol& stem = IsStemOrBeam(a) ? a : b;
        const bool own = (a.objectId >= 0 && a.objectId == b.objectId) || SameChord(a, b) || StemAtSideOf(stem, other);
        if (own && other.kind == SymbolKind::Head) return false;
    }
    if (a.kind == SymbolKind::Dot && b.kind == SymbolKind::Dot && SameChord(a, b)) return false;
    if (SharedHead(a, b)) return false;
    return true;
}

std::vector<Collision> FindCollisions(const std::vector<Symbol>& symbols, int page) {
    // Swept from left to right: only symbols whose spans across the page meet are compared.
    std::vector<std::size_t> order(symbols.size());
    std::vector<std::pair<double, double>> spans(symbols.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        order[i] = i;
        spans[i] = {symbols[i].Left(), symbols[i].Right()};
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return spans[a].first < spans[b].first; });
    std::vector<Collision> found;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Symbol& a = symbols[order[i]];
        for (std::size_t j = i + 1; j < order.size() && spans[order[j]].first < spans[order[i]].second; ++j) {
            const Symbol& b = symbols[order[j]];
            if (!PairCounts(a, b) || !InksOverlap(a, b, ToleranceBetween(a, b))) continue;
            found.push_back({page, a, b});
        }
    }
    return found;
}

std::vector<Collision> FindInkOutside(const std::vector<Symbol>& symbols, double left, double top, double right,
                                      double bottom, int page) {
    Symbol area;
    area.kind = SymbolKind::Outside;
    area.entry = -1;
    area.outline = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    std::vector<Collision> found;
    for (const Symbol& symbol : symbols) {
        if (symbol.outline.empty()) continue;
        const bool inside = symbol.Left() >= left - kTouchTolerance && symbol.Right() <= right + kTouchTolerance &&
                            symbol.Top() >= top - kTouchTolerance && symbol.Bottom() <= bottom + kTouchTolerance;
        if (!inside) found.push_back({page, symbol, area});
    }
    return found;
}

double BlankShareBelow(const std::vector<Symbol>& symbols, double top, double bottom) {
    if (bottom <= top) return 0;
    double lowest = top;
    for (const Symbol& symbol : symbols) {
        if (symbol.kind != SymbolKind::Outside && !symbol.outline.empty()) lowest = std::max(lowest, symbol.Bottom());
    }
    return std::clamp((bottom - lowest) / (bottom - top), 0.0, 1.0);
}

std::vector<Symbol> PageSymbols(IContext& context, int page) {
    PageWindow* window = context.GetPageWindow();
    PageTable* table = context.GetBarLayoutTable();
    if (!window || !table) return {};
    owl::TInkRecordingDC dc(kSheetWidthMm, kSheetHeightMm, kPixelsPerMm);
    table->LayoutPages(page);
    window->SetWorld(dc);
    window->DoPage(dc);
    DisplayList* list = window->GetDisplayList();
    if (!list) return {};
    // Drawing may change the list (a text measuring itself lays its line out again).
    const auto entries = list->GetObjects();
    std::map<const Stave*, int> staves;
    const auto staveIndex = [&staves](const Stave* stave) {
        return staves.try_emplace(stave, static_cast<int>(staves.size())).first->second;
    };
    std::vector<Symbol> symbols;
    window->StartDraw(dc);
    (void)dc.TakeMarks();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        auto& entry = *entries[index];
        entry.Draw(dc);
        const auto marks = dc.TakeMarks();
        const int displayKind = entry.GetKind();
        const auto object = entry.GetMusicObject();
        Symbol base;
        base.entry = static_cast<int>(index);
        base.displayKind = displayKind;
        base.tick = object ? object->GetTick() : entry.GetTick();
        base.objectId = object ? object->GetId() : -1;
        auto stave = object ? object->GetStave() : nullptr;
        // A beam of one chord is drawn as that chord's stem and flag: part of the chord's sign.
        if (const auto* beam = dynamic_cast<const Beam*>(object.get()); beam && beam->IsOneChord()) {
            const auto chord = beam->GetExtremeNotes().first;
            base.tick = chord->GetTick();
            stave = chord->GetStave();
        }
        if (stave) {
            base.staveIndex = staveIndex(stave.get());
            base.stave = stave->GetName();
        }
        for (const auto& mark : marks) {
            if (!LaysInk(mark)) continue;
            const auto kind = KindOfMark(displayKind, mark);
            if (!kind) continue;
            Symbol symbol = base;
            symbol.kind = *kind;
            symbol.outline = OutlineOf(mark);
            if (*kind == SymbolKind::Curve) {
                symbol.pieces = CurvePieces(mark);
                symbol.ends = CurveEnds(object.get(), staveIndex);
                symbol.tie = dynamic_cast<const Tie*>(object.get()) != nullptr || object->IsNote();
            }
            symbol.text = mark.text;
            symbol.line = mark.shape == owl::TInkMark::Shape::Line;
            symbols.push_back(std::move(symbol));
        }
    }
    window->EndDraw(dc);
    return symbols;
}

int StavesShown(IContext& context) {
    PageWindow* window = context.GetPageWindow();
    DisplayList* list = window ? window->GetDisplayList() : nullptr;
    if (!list) return 0;
    std::set<const MusicObjectImpl*> staves;
    list->ForEach([&staves](const IDisplayable& entry) {
        if (entry.GetKind() == Kind::Stave) staves.insert(entry.GetMusicObject().get());
    });
    return static_cast<int>(staves.size());
}

namespace {

// The part of the sheet that printers print, in page units: all but a border of 5 mm, which
// most leave blank (the page's margins are the layout's to use: a closing bar line stands on
// the right one).
owl::TRect PrintableArea(const IContext& context) {
    constexpr int kUnprintableBorder = 250;
    const auto* size = context.GetPageSize();
    if (!size) return {};
    const auto paper = size->GetPaperSize();
    return {kUnprintableBorder, kUnprintableBorder, paper.cx - kUnprintableBorder, paper.cy - kUnprintableBorder};
}

}  // namespace

FileReport CheckSong(IContext& context, const std::string& name, bool keepPairs) {
    FileReport report;
    report.name = name;
    const int saved = context.GetPageCount();
    context.SetDrawTarget(kPrinterTarget);
    report.pages = std::max(0, Printout("layout_check", &context).LastPage());
    const owl::TRect area = PrintableArea(context);
    const auto* size = context.GetPageSize();
    const double roomTop = size ? size->GetMargins().top : 0;
    const double roomBottom = size ? size->GetPaperSize().cy - size->GetMargins().bottom : 0;
    const PageTable* table = context.GetBarLayoutTable();
    // The song's last bars stand on the last page of each block of staves, which may end short.
    const int lastCycle = report.pages - (table ? std::max(1, table->PagesPerCycle()) : 1);
    for (int page = 1; page <= report.pages; ++page) {
        const auto symbols = PageSymbols(context, page);
        if (page == 1) report.firstPageStaves = StavesShown(context);
        const double blank = BlankShareBelow(symbols, roomTop, roomBottom);
        report.blankShares.push_back(blank);
        if (page <= lastCycle && blank > kMostBlankShare) ++report.blankPages;
        auto pairs = FindCollisions(symbols, page);
        for (auto& outside : FindInkOutside(symbols, area.left, area.top, area.right, area.bottom, page))
            pairs.push_back(std::move(outside));
        for (auto& pair : pairs) {
            ++report.total;
            ++report.byKind[static_cast<int>(pair.first.kind)];
            if (pair.second.kind != pair.first.kind) ++report.byKind[static_cast<int>(pair.second.kind)];
            if (keepPairs) report.pairs.push_back(std::move(pair));
        }
    }
    context.SetDrawTarget(kScreenTarget);
    if (PageTable* table = context.GetBarLayoutTable()) table->LayoutPages(saved);
    context.SetPageCount(saved);
    return report;
}

void WritePagePictures(IContext& context, const std::string& name, const Pictures& pictures) {
    PageWindow* window = context.GetPageWindow();
    PageTable* table = context.GetBarLayoutTable();
    if (pictures.folder.empty() || !window || !table) return;
    const int dotsPerInch = std::clamp(pictures.dotsPerInch, 20, 600);
    const int width = kSheetWidthMm * dotsPerInch * 10 / 254;
    const int height = kSheetHeightMm * dotsPerInch * 10 / 254;
    const int saved = context.GetPageCount();
    context.SetDrawTarget(kPrinterTarget);
    const int last = std::min(pictures.pages, Printout("layout_check", &context).LastPage());
    for (int page = 1; page <= last; ++page) {
        owl::TBitmap sheet(width, height, owl::TColor::White);
        {
            owl::TBufferDC dc(sheet, {}, dotsPerInch, dotsPerInch);
            table->LayoutPages(page);
            window->SetWorld(dc);
            window->DoPage(dc);
            if (DisplayList* list = window->GetDisplayList()) list->DrawAll(dc);
        }
        sheet.SaveAsPng((pictures.folder / (name + "-" + std::to_string(page) + ".png")).string());
    }
    context.SetDrawTarget(kScreenTarget);
    table->LayoutPages(saved);
    context.SetPageCount(saved);
    if (DisplayList* list = window->GetDisplayList()) list->SetNeedsRebuild(true);
}

void RunAutoLayout(IContext& context) {
    const auto song = context.GetSong();
    const DurationNameTable* names = context.GetDurationNames();
    if (!song || !names) return;
    song->SelectAll();
    song->StartNewOperation("Auto Layout");
    const dlg::AutoLayoutArgs args;
    const bool allowDoubleDots = DisplaySettingsOf(&context).AllowDoubleDottedNotes != 0;
    auto engine = CreateAutoLayout(song, context.GetCrotchetDuration(), *names, &args, allowDoubleDots,
                                   MakeSongRestCreator(context));
    engine->Run();
    song->DeselectAll();
    if (PageTable* table = context.GetBarLayoutTable()) table->ClearFrom(0);
    if (PageWindow* window = context.GetPageWindow()) {
        if (DisplayList* list = window->GetDisplayList()) list->SetNeedsRebuild(true);
    }
}

namespace {

// File > Open knows Standard MIDI Files by ".mid": a ".midi" file (as lilypond writes them) is
// opened through a copy of that name in the scratch folder.
std::filesystem::path OpenablePath(const std::filesystem::path& path, const std::filesystem::path& scratch) {
    if (path.extension() != ".midi") return path;
    std::filesystem::path copy = scratch / path.filename();
    copy.replace_extension(".mid");
    std::error_code error;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    return error ? path : copy;
}

}  // namespace

std::optional<FileReport> CheckSongFile(const std::filesystem::path& file, const std::filesystem::path& scratch,
                                        bool autoLayout, bool keepPairs, const Pictures& pictures,
                                        const SongLooks& looks) {
    // A window of its own for each file: no question about the last song's changes.
    auto frame = std::make_unique<CZTBaseWnd>("ZT", "");
    if (!frame->Create()) return std::nullopt;
    frame->Show(SW_SHOW);
    owl::TDialogTester::Pump();
    if (!frame->OpenSongFile(OpenablePath(file, scratch), MidiFilterKind::Default) || !frame->GetContext().GetSong())
        return std::nullopt;
    owl::TDialogTester::Pump();
    auto& context = frame->GetContext();
    if (looks.opened) looks.opened(context);
    if (autoLayout) RunAutoLayout(context);
    auto report = CheckSong(context, file.filename().string(), keepPairs);
    if (looks.checked) looks.checked(context);
    WritePagePictures(context, file.stem().string(), pictures);
    frame.reset();
    owl::TDialogTester::Pump();
    return report;
}

std::string FormatReport(const FileReport& report) {
    std::ostringstream out;
    out << report.name << ": pages " << report.pages << " (page 1: " << report.firstPageStaves << " staves)";
    for (int kind = 0; kind < kSymbolKinds; ++kind)
        out << "  " << KindName(static_cast<SymbolKind>(kind)) << " " << report.byKind[kind];
    out << "  collisions " << report.total << "  pages over a third blank " << report.blankPages;
    return out.str();
}

std::string FormatPair(const Collision& pair) {
    const auto describe = [](const Symbol& s) {
        char box[96];
        std::snprintf(box, sizeof box, "[%.0f,%.0f %.0f,%.0f]", s.Left(), s.Top(), s.Right(), s.Bottom());
        std::ostringstream out;
        out << KindName(s.kind) << " (display kind " << s.displayKind << ") tick " << s.tick << " stave \""
            << s.stave << "\" " << box;
        return out.str();
    };
    std::ostringstream out;
    out << "  page " << pair.page << ": " << describe(pair.first) << " / " << describe(pair.second);
    return out.str();
}

std::vector<std::string> ListBlankPages(const FileReport& report) {
    std::vector<std::string> lines;
    const int counted = static_cast<int>(report.blankShares.size());
    for (int page = 1; page <= counted && static_cast<int>(lines.size()) < report.blankPages; ++page) {
        const double share = report.blankShares[static_cast<std::size_t>(page - 1)];
        if (share <= kMostBlankShare) continue;
        lines.push_back("  page " + std::to_string(page) + ": blank " + std::to_string(std::lround(share * 100)) + " %");
    }
    return lines;
}

}  // namespace zt::layoutcheck
