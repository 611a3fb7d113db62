#include "notation/verticalclearance.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "notation/lyric.h"
#include "notation/ornament.h"
#include "notation/regionimpl.h"
#include "notation/restplacement.h"
#include "notation/text.h"
#include "song/displayobject.h"
#include "song/displayobjecttype.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/track.h"

namespace notation {

namespace {

constexpr int kFirstDynamicGlyph = 161;
constexpr int kLastDynamicGlyph = 171;

// The objects of the stave on the line, of every track shown, in order. The line's end tick
// is the first tick of the next line.
template <typename Visit>
void ForEachOnStave(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave, Visit visit) {
    const auto* list = song.GetNoteList();
    if (!list || !stave) return;
    const int first = line.GetStartTick();
    const int end = line.GetEndTick();
    list->ForEachNearTicks(first, end - 1, [&](const NoteList::Entry& entry) {
        auto* object = AsNotationObject(entry.get());
        if (!object || object->GetTick() < first || object->GetTick() >= end) return;
        if (!object->IsOnStave(stave)) return;
        if (const auto track = object->GetTrack(); track && !track->IsShownInOutput()) return;
        visit(*object);
    });
}

// The objects of every stave on the line, of every track shown, in order.
template <typename Visit>
void ForEachOnLine(const ISong& song, const zt::IPageLine& line, Visit visit) {
    const auto* list = song.GetNoteList();
    if (!list) return;
    const int first = line.GetStartTick();
    const int end = line.GetEndTick();
    list->ForEachNearTicks(first, end - 1, [&](const NoteList::Entry& entry) {
        auto* object = AsNotationObject(entry.get());
        if (!object || object->GetTick() < first || object->GetTick() >= end) return;
        if (const auto track = object->GetTrack(); track && !track->IsShownInOutput()) return;
        visit(*object);
    });
}

// The regions drawn on every line they cross (octave lines) that start before the line and reach
// into it: a line's own objects hold none of them. The list is read again only when its
// entries change; each region's end is read as it is now.
template <typename Visit>
void ForEachContinuingRegion(const ISong& song, const zt::IPageLine& line, Visit visit) {
    const auto* list = song.GetNoteList();
    if (!list) return;
    struct Found {
        const NoteList* list = nullptr;
        std::uint64_t filings = 0;
        int size = -1;
        // The list's first entry: a new song's list may come at the address of a gone one's,
        // with as many entries filed.
        std::weak_ptr<zt::IPersistable> first;
        std::vector<std::weak_ptr<MusicObjectImpl>> regions;
    };
    // Per thread: a page may be laid out away from the window's thread.
    thread_local Found found;
    const auto firstEntry = list->empty() ? nullptr : list->begin()->second;
    const bool gone = std::any_of(found.regions.begin(), found.regions.end(),
                                  [](const std::weak_ptr<MusicObjectImpl>& region) { return region.expired(); });
    if (gone || found.list != list || found.filings != list->GetFilings() || found.size != list->size() ||
        found.first.lock() != firstEntry) {
        found = Found{list, list->GetFilings(), list->size(), firstEntry, {}};
        for (const auto& [key, entry] : *list) {
            auto* region = dynamic_cast<RegionImpl*>(AsNotationObject(entry.get()));
            if (region && region->SpansMiddleLines())
                found.regions.push_back(std::static_pointer_cast<MusicObjectImpl>(region->shared_from_this()));
        }
    }
    const int first = line.GetStartTick();
    for (const auto& weak : found.regions) {
        const auto object = weak.lock();
        const auto* region = dynamic_cast<const RegionImpl*>(object.get());
        if (!region || region->GetTick() >= first || region->GetEnd() <= first) continue;
        if (const auto track = object->GetTrack(); track && !track->IsShownInOutput()) continue;
        visit(*object);
    }
}

// The y of the stave's middle line on the line.
int StaveMiddleY(const zt::IPageLine& line, const Stave& stave, int s) {
    return line.GetTop() + StaveOffsetOn(line, stave) + s * (stave.GetSpaceAbove() + 2);
}

InkBox Unite(const InkBox& a, const InkBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The head with its ledger lines, and the stem to its end, where a beam may lie.
void AddNoteInk(const MusicObjectImpl& note, int s, std::vector<InkBox>& ink) {
    const int x = note.GetX();
    const int y = note.GetY();
    if (x < 0 || y < 0) return;
    InkBox box{x - s / 3, y - s / 2, x + 5 * s / 3, y + s / 2};
    // The stem as drawn: where double dots are allowed a note's value, and so its stem, differs.
    const int stemEnd = note.GetStemEndY(DisplaySettingsOf(note.Services().context).AllowDoubleDottedNotes != 0);
    if (stemEnd > y) box.bottom = std::max(box.bottom, stemEnd + s / 2);
    if (stemEnd >= 0 && stemEnd < y) box.top = std::min(box.top, stemEnd - s / 2);
    ink.push_back(box);
}

// The head a note held into the line draws at its start, with a stem as long as the note's on
// its own line (a crotchet's when that line is on another page).
void AddHeldPartInk(const MusicObjectImpl& note, const zt::IPageLine& line, int s, std::vector<InkBox>& ink) {
    const int start = line.GetStartTick();
    const int x = line.TickToX(start, zt::kInterpolatedMark);
    const int y = line.DisplayPitchToY(note.GetStave(), note.GetTone(), start);
    if (x < 0 || y < 0) return;
    InkBox box{x - s / 3, y - s / 2, x + 5 * s / 3, y + s / 2};
    const int ownY = note.GetY();
    const bool doubleDots = DisplaySettingsOf(note.Services().context).AllowDoubleDottedNotes != 0;
    const int stem = ownY >= 0 ? std::abs(note.GetStemEndY(doubleDots) - ownY) : 7 * s / 2;
    if (stem > 0 && note.HasTail()) box.top = std::min(box.top, y - stem - s / 2);
    if (stem > 0 && !note.HasTail()) box.bottom = std::max(box.bottom, y + stem + s / 2);
    ink.push_back(box);
}

// The halves of the ties between the parts of a note held over a break inside its bar, as they
// are drawn on the line: a long note's tie under its stave bends toward the next stave.
void AddHeldTieInk(const MusicObjectImpl& note, const zt::IPageLine& line, std::vector<InkBox>& ink) {
    for (const auto& box : note.HeldTieInk(line)) ink.push_back({box.left, box.top, box.right, box.bottom});
}

// The notes struck earlier in the bar that a line starting inside it shows parts of.
template <typename Visit>
void ForEachHeldInto(const ISong& song, const zt::IPageLine& line, Visit visit) {
    const auto* list = song.GetNoteList();
    const auto* global = song.GetGlobalList();
    if (!list || !global || !line.StartsInsideBar()) return;
    const int start = line.GetStartTick();
    const int barStart = global->BarStartAt(start, song.GetCrotchetDuration());
    list->ForEachNearTicks(barStart, start - 1, [&](const NoteList::Entry& entry) {
        auto* object = AsNotationObject(entry.get());
        if (!object || object->GetTick() < barStart || object->GetTick() >= start) return;
        if (const auto track = object->GetTrack(); track && !track->IsShownInOutput()) return;
        if (object->DrawsHeldPartOn(line)) visit(*object);
    });
}

// A rest where it is drawn: a rest moved off the notes and beams of its stave may stand
// beyond the stave's lines.
void AddRestInk(const Ornament& rest, int s, std::vector<InkBox>& ink) {
    for (const auto& placed : rest.Placements()) {
        if (const auto box = RestInk(rest.GetGlyph(), placed.anchor, s)) {
            ink.push_back({box->left, box->top, box->right, box->bottom});
        }
    }
}

// The ink of a connector from the note on this line: the box uniting its pieces of the three
// kinds given (whole, left half, right half), each piece's box made from its kind and point.
template <typename BoxOf>
std::optional<InkBox> ConnectorInk(const std::shared_ptr<zt::ITieable>& connector, const zt::IPageLine& line,
                                   const std::array<int, 3>& kinds, BoxOf boxOf) {
    if (!connector) return std::nullopt;
    std::optional<InkBox> box;
    for (const auto& piece : connector->CreateDisplayObjects()) {
        const int kind = piece ? piece->GetKind() : 0;
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) continue;
        if (piece->GetLineRuler().get() != &line) continue;
        const InkBox point = boxOf(kind, piece->GetPosition());
        box = box ? Unite(*box, point) : point;
    }
    return box;
}

void AddSlurInk(const std::shared_ptr<zt::ITieable>& slur, const zt::IPageLine& line, int s, std::vector<InkBox>& ink) {
    if (const auto box = CurveInk(slur, line, s)) ink.push_back(*box);
}

// A tuplet mark from the note: its bracket or curve from end to end, and its number, whose
// baseline stands two thirds of a spacing under the crown and which reaches a spacing and a
// half above it.
void AddTupletInk(const std::shared_ptr<zt::ITieable>& tuplet, const zt::IPageLine& line, int s,
                  std::vector<InkBox>& ink) {
    constexpr std::array<int, 3> kTupletKinds{zt::DisplayObjectType::Triplet, zt::DisplayObjectType::TripletLeft,
                                              zt::DisplayObjectType::TripletRight};
    const auto box = ConnectorInk(tuplet, line, kTupletKinds, [s](int kind, const auto& at) {
        return kind == zt::DisplayObjectType::Triplet
                   ? InkBox{at.x - s, at.y + 2 * s / 3 - 3 * s / 2, at.x + s, at.y + 2 * s / 3 + s / 4}
                   : InkBox{at.x, at.y - s / 4, at.x, at.y + s / 4};
    });
    if (box) ink.push_back(*box);
}

// The curves that start at the note: its slur, its tie and its tuplet mark.
void AddCurvesInk(const MusicObjectImpl& note, const zt::IPageLine& line, int s, std::vector<InkBox>& ink) {
    AddSlurInk(note.GetSlurRight(), line, s, ink);
    AddSlurInk(note.GetTieRight(), line, s, ink);
    AddTupletInk(note.GetTripletRight(), line, s, ink);
}

// A rest as it is drawn, and the tuplet mark that opens with it (a triplet of rest, note, note).
void AddRestAndTupletInk(const Ornament& rest, const zt::IPageLine& line, int s, std::vector<InkBox>& ink) {
    AddRestInk(rest, s, ink);
    AddTupletInk(rest.GetTripletRight(), line, s, ink);
}

SignExtent DynamicExtent(const Ornament& dynamic, int s) {
    const int x = dynamic.GetX() + dynamic.GetXOffset();
    const auto rect = dynamic.GetBoundingRect();
    // The letters reach about one and a half spacings above the baseline, a p half one below.
    // The italic letters lean out of their advance (the hook of an f beyond it on the right):
    // the half spacing the rectangle holds each side keeps them off a stem beside them.
    return {x + rect.left, x + rect.right, 3 * s / 2, s / 2, dynamic.GetY()};
}

SignExtent LyricExtent(const Lyric& lyric, int s) {
    const int x = lyric.GetX() + lyric.GetXOffset();
    const auto rect = lyric.GetBoundingRect();
    // The rectangle holds a spacing of room each side and the font's whole cell above the
    // baseline; capitals and ascenders reach three fifths of the cell up, descenders a quarter down.
    const int cell = -rect.top;
    return {x + rect.left + s, x + rect.right - s, 3 * cell / 5, cell / 4, lyric.GetY()};
}

InkBox BoxAt(const SignExtent& sign, int y) {
    return {sign.left, y - sign.ascent, sign.right, y + sign.descent};
}

// The room kept between a sign and the music, and between rows of signs.
int GapOf(int s) {
    return s / 3;
}

// Whether a text at a page point stands within eight spaces of the line's staves, where a
// note of the line can push it.
bool PageTextNearLine(const ISong& song, const zt::IPageLine& line) {
    const auto* texts = song.GetTextList();
    const auto first = line.GetFirstStave();
    const auto last = line.GetLastStave();
    if (!texts || !first || !last) return false;
    const int top = line.DisplayPitchToY(first, 39 + 16, -1);
    const int bottom = line.DisplayPitchToY(last, 31 - 16, -1);
    return std::any_of(texts->begin(), texts->end(), [&](const auto& object) {
        const auto* text = dynamic_cast<const Text*>(object.get());
        const int y = text ? text->GetPosition().second : -1;
        return y >= top && y <= bottom;
    });
}

}  // namespace

std::optional<InkBox> CurveInk(const std::shared_ptr<zt::ITieable>& curve, const zt::IPageLine& line, int spacing) {
    constexpr std::array<int, 3> kSlurKinds{zt::DisplayObjectType::Tie, zt::DisplayObjectType::TieLeft,
                                            zt::DisplayObjectType::TieRight};
    return ConnectorInk(curve, line, kSlurKinds, [spacing](int, const auto& at) {
        return InkBox{at.x, at.y - spacing / 4, at.x, at.y + spacing / 4};
    });
}

std::vector<InkBox> MusicInk(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave,
                             int spacing) {
    std::vector<InkBox> ink;
    ForEachOnStave(song, line, stave, [&](MusicObjectImpl& object) {
        if (!object.IsNoteLike()) return;
        AddNoteInk(object, spacing, ink);
        AddCurvesInk(object, line, spacing, ink);
    });
    return ink;
}

int ClearedBaseline(std::span<const InkBox> ink, const SignExtent& sign, bool below, int gap) {
    int y = sign.y;
    for (const auto& box : ink) {
        if (box.right <= sign.left || box.left >= sign.right) continue;
        y = below ? std::max(y, box.bottom + gap + sign.ascent) : std::min(y, box.top - gap - sign.descent);
    }
    return y;
}

int NearestFreeBaseline(std::span<const InkBox> ink, const SignExtent& sign, int gap) {
    const auto across = [&](const InkBox& box) { return box.right > sign.left && box.left < sign.right; };
    const auto covers = [&](int y) {
        return std::any_of(ink.begin(), ink.end(), [&](const InkBox& box) {
            return across(box) && box.bottom + gap > y - sign.ascent && box.top - gap < y + sign.descent;
        });
    };
    if (!covers(sign.y)) return sign.y;
    std::optional<int> best;
    const auto consider = [&](int y) {
        // Nothing off the top of the paper.
        if (y - sign.ascent < 0 || covers(y)) return;
        if (!best || std::abs(y - sign.y) < std::abs(*best - sign.y)) best = y;
    };
    for (const auto& box : ink) {
        if (!across(box)) continue;
        consider(box.top - gap - sign.descent);
        consider(box.bottom + gap + sign.ascent);
    }
    return best.value_or(sign.y);
}

std::vector<InkBox> PageMusicInk(const ISong& song, const zt::IPageView& view, int spacing) {
    std::vector<InkBox> ink;
    const auto range = view.GetPageTickRange();
    for (int tick = range.start; tick < range.end;) {
        const auto line = view.FindLine(tick);
        if (!line || line->GetEndTick() <= tick) break;
        // In page order: the first of two equally near baselines wins, whatever the addresses.
        std::map<std::pair<int, Stave*>, std::pair<std::shared_ptr<Stave>, InkBox>> bands;
        ForEachOnLine(song, *line, [&](MusicObjectImpl& object) {
            if (!object.IsNoteLike()) return;
            const auto before = ink.size();
            AddNoteInk(object, spacing, ink);
            const auto stave = object.GetStave();
            if (ink.size() == before || !stave) return;
            const auto& head = ink.back();
            auto [band, added] = bands.try_emplace({stave->GetNumber(), stave.get()}, stave, head);
            if (!added) band->second.second = Unite(band->second.second, head);
        });
        for (const auto& [key, band] : bands) {
            // The stave's middle line, two spaces from its outer lines.
            const auto middle = view.GetObjectPosition(line->GetStartTick(), -1, band.first);
            if (!middle.valid) continue;
            ink.push_back({band.second.left, middle.y - 2 * spacing, band.second.right, middle.y + 2 * spacing});
        }
        tick = line->GetEndTick();
    }
    return ink;
}

namespace {

// The room between a mark over a span and the music: wider than a dynamic's, as its line runs
// along the whole span.
int MarkGapOf(int s) {
    return s / 2;
}

// An ornament other than a rest or a dynamic (a fermata, a trill) where it is drawn: the music
// font sets these glyphs on their baseline, none taller than a spacing and a half.
void AddOrnamentInk(const Ornament& ornament, int s, std::vector<InkBox>& ink) {
    for (const auto& placed : ornament.Placements()) {
        const auto& at = placed.anchor;
        ink.push_back({at.x, at.y - 3 * s / 2, std::max(at.x, placed.rect.right - s / 2), at.y});
    }
}

// What a mark over a span of the stave keeps clear of (see MarkBaseline).
std::vector<InkBox> MarkObstacles(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave,
                                  int s) {
    std::vector<InkBox> ink;
    ForEachOnStave(song, line, stave, [&](MusicObjectImpl& object) {
        if (object.IsNoteLike()) {
            AddNoteInk(object, s, ink);
            AddCurvesInk(object, line, s, ink);
            if (const auto box = object.GetArticulationInk()) ink.push_back({box->left, box->top, box->right, box->bottom});
            return;
        }
        // A mark along the stave keeps clear of the words sung on it.
        if (const auto* lyric = KindAs<Lyric>(&object)) {
            const auto sign = LyricExtent(*lyric, s);
            if (sign.y >= 0) ink.push_back(BoxAt(sign, LyricBaseline(*lyric, s)));
            return;
        }
        const auto* ornament = dynamic_cast<const Ornament*>(&object);
        if (!ornament) return;
        if (zt::IsRestGlyph(ornament->GetGlyph())) {
            AddRestAndTupletInk(*ornament, line, s, ink);
        } else if (IsDynamicGlyph(ornament->GetGlyph())) {
            const auto sign = DynamicExtent(*ornament, s);
            if (sign.y >= 0) ink.push_back(BoxAt(sign, DynamicBaseline(*ornament, s)));
        } else {
            AddOrnamentInk(*ornament, s, ink);
        }
    });
    // A line that starts inside a bar opens with the heads of the notes held into it: an
    // octave line's sign restated there keeps clear of them as of the line's own.
    ForEachHeldInto(song, line, [&](MusicObjectImpl& note) {
        if (note.IsOnStave(stave)) AddHeldPartInk(note, line, s, ink);
    });
    // The stave's lines, two spacings each side of its middle line: a mark never stands among
    // them.
    const int middle = StaveMiddleY(line, *stave, s);
    ink.push_back({std::numeric_limits<int>::min() / 2, middle - 2 * s, std::numeric_limits<int>::max() / 2,
                   middle + 2 * s});
    return ink;
}

}  // namespace

int MarkBaseline(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave,
                 const SignExtent& mark, bool below, int spacing) {
    if (!stave) return mark.y;
    return ClearedBaseline(MarkObstacles(song, line, stave, spacing), mark, below, MarkGapOf(spacing));
}

int PageTextBaseline(const Text& text, int spacing) {
    const auto [x, y] = text.GetPosition();
    const auto song = text.Services().song.lock();
    auto* view = text.Services().context ? text.Services().context->GetPageView() : nullptr;
    if (y < 0 || !song || !view) return y;
    const auto rect = text.GetBoundingRect();
    const int cell = -rect.top;
    const SignExtent sign{x + rect.left + spacing, x + rect.right - spacing, 3 * cell / 5, cell / 4, y};
    return NearestFreeBaseline(PageMusicInk(*song, *view, spacing), sign, GapOf(spacing));
}

namespace {

// An octave line carried on from an earlier line: its part from the line's start to its end
// here, with the anchor clear of the music of its stave as the part is drawn.
struct CarriedPart {
    int left = 0;
    int right = 0;
    int y = 0;
};

std::optional<CarriedPart> CarriedPartOn(const RegionImpl& region, const zt::IPageLine& line) {
    const auto stave = region.GetStave();
    const int anchor = line.DisplayPitchToY(stave, region.GetTone(), -1);
    if (!stave || anchor < 0) return std::nullopt;
    const int left = line.TickToX(line.GetStartTick(), zt::kInterpolatedMark);
    const int right = line.TickToX(std::min(region.GetEnd(), line.GetEndTick()), zt::kInterpolatedMark);
    const int y = region.ClearOfMusicY(line, left, std::max(left, right), anchor);
    if (y < 0) return std::nullopt;
    return CarriedPart{left, std::max(left, right), y};
}

// The part's ink as a line's own signs are measured. While a line is measured its staves have
// no place yet, and a line the octave line crosses keeps apart the room it takes (see
// LineReach); the line that holds its end makes room for its end part as for its other signs.
void AddContinuingRegionInk(const RegionImpl& region, const zt::IPageLine& line, int s, std::vector<InkBox>& ink) {
    const auto stave = region.GetStave();
    if (!stave || (!line.GetStaveOffset(*stave) && region.GetEnd() >= line.GetEndTick())) return;
    if (const auto part = CarriedPartOn(region, line))
        ink.push_back({part->left, part->y - 2 * s, part->right, part->y + 3 * s / 2});
}

// The ink of an octave line's part on a line it crosses, as far as its sign and line reach
// from the anchor.
std::optional<InkBox> CrossingPartInk(const RegionImpl& region, const zt::IPageLine& line, int s) {
    const auto reach = region.MarkReach();
    const auto part = reach ? CarriedPartOn(region, line) : std::nullopt;
    if (!part) return std::nullopt;
    return InkBox{part->left, part->y - reach->ascent * s / 8, part->right, part->y + reach->descent * s / 8};
}

// The ink of one object of the line as the line's room measures it: notes with their stems
// and slurs, dynamics and lyrics where they are drawn, and the signs of pedal marks, hairpins
// and octave lines. Nothing for an object placed through another line.
void AddObjectInk(MusicObjectImpl& object, const zt::IPageLine& line, int s, std::vector<InkBox>& ink) {
    // Objects find their place through the page's first line that holds their tick; one
    // left from another layout would place them elsewhere.
    auto* view = object.Services().context ? object.Services().context->GetPageView() : nullptr;
    if (!view) return;
    // Only an object from before the line can be a region carried into it: the others are
    // spared the cast, which every object of every measured line would pay.
    if (object.GetTick() < line.GetStartTick()) {
        if (const auto* region = dynamic_cast<const RegionImpl*>(&object); region && region->SpansMiddleLines()) {
            AddContinuingRegionInk(*region, line, s, ink);
            return;
        }
    }
    if (view->FindLine(object.GetTick()).get() != &line) return;
    if (object.IsNoteLike()) {
        AddNoteInk(object, s, ink);
        AddCurvesInk(object, line, s, ink);
        AddHeldTieInk(object, line, ink);
    } else if (const auto* rest = KindAs<Ornament>(&object); rest && zt::IsRestGlyph(rest->GetGlyph())) {
        AddRestAndTupletInk(*rest, line, s, ink);
    } else if (const auto* dynamic = KindAs<Ornament>(&object); dynamic && IsDynamicGlyph(dynamic->GetGlyph())) {
        const auto sign = DynamicExtent(*dynamic, s);
        if (sign.y >= 0) ink.push_back(BoxAt(sign, DynamicBaseline(*dynamic, s)));
    } else if (const auto* lyric = KindAs<Lyric>(&object)) {
        const auto sign = LyricExtent(*lyric, s);
        if (sign.y >= 0) ink.push_back(BoxAt(sign, LyricBaseline(*lyric, s)));
    } else if (const auto* region = dynamic_cast<const RegionImpl*>(&object)) {
        // A pedal mark, hairpin or octave line: its sign stands up to two spacings over its
        // place, its line a spacing and a half under it, all along its length on this line,
        // where it is drawn clear of the music, so that a bar number under an octave line
        // moves over it.
        // An octave line the layout has not placed yet (one Auto Layout just wrote) stands
        // where its step puts it on this line.
        const int anchor = object.GetY() >= 0 || !region->SpansMiddleLines()
                               ? object.GetY()
                               : line.DisplayPitchToY(object.GetStave(), object.GetTone(), -1);
        if (anchor < 0) return;
        const int left = RegionImpl::StartX(line, object.GetTick());
        const int right = line.TickToX(std::min(region->GetEnd(), line.GetEndTick()), zt::kInterpolatedMark);
        const int y = region->ClearOfMusicY(line, left, std::max(left, right), anchor);
        ink.push_back({left, y - 2 * s, std::max(left, right), y + 3 * s / 2});
    }
}

}  // namespace

std::map<const Stave*, StaveReach> LineReach(const ISong& song, const zt::IPageLine& line, int spacing) {
    std::map<const Stave*, StaveReach> reach;
    const int s = spacing;
    std::vector<InkBox> ink;
    // The ink the add function finds for the object widens its stave's reach.
    const auto measureWith = [&](MusicObjectImpl& object, const auto& add) {
        const auto stave = object.GetStave();
        if (!stave) return;
        ink.clear();
        add(object, line, s, ink);
        if (ink.empty()) return;
        const int middle = StaveMiddleY(line, *stave, s);
        auto& staveReach = reach[stave.get()];
        for (const auto& box : ink) {
            staveReach.above = std::max(staveReach.above, middle - 2 * s - box.top);
            staveReach.below = std::max(staveReach.below, box.bottom - middle - 2 * s);
        }
    };
    const auto measure = [&](MusicObjectImpl& object) { measureWith(object, AddObjectInk); };
    ForEachOnLine(song, line, measure);
    // An octave line that crosses the whole line stands clear of its own stave's music; its
    // reach is kept apart, as the room it needs lies on one side only.
    ForEachContinuingRegion(song, line, [&](MusicObjectImpl& object) {
        const auto* region = dynamic_cast<const RegionImpl*>(&object);
        const auto stave = object.GetStave();
        if (!region || !stave || region->GetEnd() < line.GetEndTick()) {
            measure(object);
            return;
        }
        const auto box = CrossingPartInk(*region, line, s);
        if (!box) return;
        const int middle = StaveMiddleY(line, *stave, s);
        auto& staveReach = reach[stave.get()];
        staveReach.crossingAbove = std::max(staveReach.crossingAbove, middle - 2 * s - box->top);
        staveReach.crossingBelow = std::max(staveReach.crossingBelow, box->bottom - middle - 2 * s);
    });
    ForEachHeldInto(song, line, [&](MusicObjectImpl& note) {
        measureWith(note,
                    [](const MusicObjectImpl& held, const zt::IPageLine& on, int spacing, std::vector<InkBox>& box) {
                        AddHeldPartInk(held, on, spacing, box);
                        AddHeldTieInk(held, on, box);
                    });
    });
    return reach;
}

void ForEachRegionCarriedInto(const ISong& song, const zt::IPageLine& line,
                              const std::function<void(MusicObjectImpl&)>& visit) {
    ForEachContinuingRegion(song, line, visit);
}

std::vector<InkBox> StaveInk(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave,
                             int spacing) {
    std::vector<InkBox> ink;
    ForEachOnStave(song, line, stave, [&](MusicObjectImpl& object) { AddObjectInk(object, line, spacing, ink); });
    // An octave line over the stave carried on from the page before runs along the page's first
    // line too: the bar numbers there rise over it into the room over the page's music.
    ForEachContinuingRegion(song, line, [&](MusicObjectImpl& object) {
        const auto* region = dynamic_cast<const RegionImpl*>(&object);
        const auto reach = region ? region->MarkReach() : std::nullopt;
        const auto* view = object.Services().context ? object.Services().context->GetPageView() : nullptr;
        const bool opensPage = view && line.GetStartTick() == view->GetPageTickRange().start;
        if (object.IsOnStave(stave) && reach && !reach->below && opensPage) AddObjectInk(object, line, spacing, ink);
    });
    return ink;
}

std::vector<InkBox> SignInk(const ISong& song, const zt::IPageLine& line, const std::shared_ptr<Stave>& stave,
                            int spacing) {
    std::vector<InkBox> ink;
    ForEachOnStave(song, line, stave, [&](MusicObjectImpl& object) {
        const auto* ornament = KindAs<Ornament>(&object);
        if (!ornament || zt::IsRestGlyph(ornament->GetGlyph()) || IsDynamicGlyph(ornament->GetGlyph())) return;
        const auto* view = object.Services().context ? object.Services().context->GetPageView() : nullptr;
        if (view && view->FindLine(object.GetTick()).get() == &line) AddOrnamentInk(*ornament, spacing, ink);
    });
    return ink;
}

std::optional<int> InkTopAcross(std::span<const InkBox> ink, int left, int right) {
    std::optional<int> top;
    for (const auto& box : ink) {
        if (box.right < left || box.left > right) continue;
        top = top ? std::min(*top, box.top) : box.top;
    }
    return top;
}

bool IsDynamicGlyph(int glyph) {
    return glyph >= kFirstDynamicGlyph && glyph <= kLastDynamicGlyph;
}

int DynamicBaseline(const Ornament& dynamic, int spacing) {
    const int y = dynamic.GetY();
    const auto song = dynamic.Services().song.lock();
    auto* view = dynamic.Services().context ? dynamic.Services().context->GetPageView() : nullptr;
    const auto line = view ? view->FindLine(dynamic.GetTick()) : nullptr;
    if (y < 0 || !song || !line) return y;
    const auto ink = MusicInk(*song, *line, dynamic.GetStave(), spacing);
    return ClearedBaseline(ink, DynamicExtent(dynamic, spacing), StandsBelow(dynamic.GetTone()), GapOf(spacing));
}

int LyricBaseline(const Lyric& lyric, int spacing) {
    const int y = lyric.GetY();
    const auto song = lyric.Services().song.lock();
    auto* view = lyric.Services().context ? lyric.Services().context->GetPageView() : nullptr;
    const auto line = view ? view->FindLine(lyric.GetTick()) : nullptr;
    if (y < 0 || !song || !line) return y;
    const auto stave = lyric.GetStave();
    const bool below = StandsBelow(lyric.GetTone());
    const int gap = GapOf(spacing);
    auto ink = MusicInk(*song, *line, stave, spacing);

    // The dynamics on the lyric's side first, then the rows of lyrics from the stave outwards.
    std::vector<InkBox> dynamics;
    std::map<int, std::vector<SignExtent>> rows;
    ForEachOnStave(*song, *line, stave, [&](MusicObjectImpl& object) {
        if (StandsBelow(object.GetTone()) != below) return;
        if (const auto* dynamic = dynamic_cast<const Ornament*>(&object); dynamic && IsDynamicGlyph(dynamic->GetGlyph())) {
            const auto sign = DynamicExtent(*dynamic, spacing);
            if (sign.y >= 0) dynamics.push_back(BoxAt(sign, ClearedBaseline(ink, sign, below, gap)));
            return;
        }
        const auto* other = dynamic_cast<const Lyric*>(&object);
        // Only the rows between the lyric's and the stave push it away.
        const bool fartherOut = below ? other && other->GetTone() < lyric.GetTone() : other && other->GetTone() > lyric.GetTone();
        if (!other || fartherOut) return;
        if (const auto sign = LyricExtent(*other, spacing); sign.y >= 0) rows[other->GetTone()].push_back(sign);
    });
    ink.insert(ink.end(), dynamics.begin(), dynamics.end());

    const auto place = [&](const std::vector<SignExtent>& row) {
        int rowY = row.front().y;
        for (const auto& sign : row) {
            const int cleared = ClearedBaseline(ink, sign, below, gap);
            rowY = below ? std::max(rowY, cleared) : std::min(rowY, cleared);
        }
        for (const auto& sign : row) ink.push_back(BoxAt(sign, rowY));
        return rowY;
    };
    // Below the stave the rows nearer it have the higher display pitches; above it the lower.
    if (below) {
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            const int rowY = place(row->second);
            if (row->first == lyric.GetTone()) return rowY;
        }
    } else {
        for (const auto& [tone, row] : rows) {
            const int rowY = place(row);
            if (tone == lyric.GetTone()) return rowY;
        }
    }
    return y;
}

bool MovesClearedSigns(const MusicObjectImpl& object) {
    const auto isClearedSign = [](const MusicObjectImpl& sign) {
        if (dynamic_cast<const Lyric*>(&sign)) return true;
        if (const auto* region = dynamic_cast<const RegionImpl*>(&sign); region && region->MarkReach()) return true;
        const auto* ornament = dynamic_cast<const Ornament*>(&sign);
        return ornament && IsDynamicGlyph(ornament->GetGlyph());
    };
    if (isClearedSign(object)) return true;
    if (!object.IsNoteLike()) return false;
    const auto song = object.Services().song.lock();
    auto* view = object.Services().context ? object.Services().context->GetPageView() : nullptr;
    const auto line = view ? view->FindLine(object.GetTick()) : nullptr;
    if (!song || !line) return false;
    if (PageTextNearLine(*song, *line)) return true;
    // A slur or tie arches over the notes between its ends.
    const int tick = object.GetTick();
    const auto spans = [tick](const std::shared_ptr<zt::ITieable>& curve) {
        const auto* connector = dynamic_cast<const zt::IConnector*>(curve.get());
        const auto from = connector ? connector->GetFromNote() : nullptr;
        const auto to = connector ? connector->GetToNote() : nullptr;
        return from && to && from->GetTick() < tick && to->GetTick() > tick;
    };
    bool found = false;
    ForEachOnStave(*song, *line, object.GetStave(), [&](MusicObjectImpl& other) {
        found = found || isClearedSign(other) || spans(other.GetSlurRight()) || spans(other.GetTieRight());
    });
    return found;
}

}  // namespace notation
