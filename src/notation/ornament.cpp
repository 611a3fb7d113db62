#include "notation/ornament.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "core/pagemarks.h"
#include "notation/inotationeditor.h"
#include "notation/lyric.h"
#include "notation/notationdrawing.h"
#include "notation/restplacement.h"
#include "notation/verticalclearance.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/memorydc.h"
#include "core/displaysettings.h"
#include "core/steadysong.h"
#include "song/ibeam.h"
#include "song/iconnector.h"
#include "song/iglyphobject.h"
#include "song/globallist.h"
#include "song/notelist.h"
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

// The crotchet and shorter rests, plain or dotted, are drawn upwards from two spacings below
// their middle: placed by a click, their middle stands where the user clicked.
constexpr bool StandsAcrossItsOrigin(int glyph) {
    return glyph >= 116 && glyph <= 125;
}
constexpr int kAcrossRestSteps = 4;

// A note's head (on its side of the stem) and its stem, as places a rest keeps clear of.
void AddHeadAndStem(const MusicObjectImpl& note, int x, int y, int h, int space, bool doubleDots,
                    std::vector<notation::RestObstacle>& out) {
    const bool up = note.HasTail();
    const int side = up ? 1 : -1;
    int xh = x;
    if (note.IsHeadFlipped()) xh = up ? x + h : x - h;
    out.push_back({{xh - h / 2, y - space / 2, xh + h / 2, y + space / 2}, side, true});
    const int stemEnd = note.GetStemEndY(doubleDots);
    const int stemX = up ? x + h / 2 : x - h / 2;
    if (stemEnd != y) {
        out.push_back({{stemX - space / 10, std::min(y, stemEnd), stemX + space / 10, std::max(y, stemEnd)}, side, false});
    }
}

// The band a beam's lines fill where they pass over the rest: between the line's heights at
// the rest's left and right edges, as deep as the lines that reach there from its neighbours.
void AddBeam(const std::vector<std::shared_ptr<zt::ITieable>>& members, bool up, int side, int h, int space,
             bool doubleDots, const owl::TRect& rest, int restTick, std::vector<notation::RestObstacle>& out) {
    const auto& first = members.front();
    const auto& last = members.back();
    const int stemSide = up ? h / 2 : -h / 2;
    const int x1 = first->GetX() + stemSide;
    const int x2 = last->GetX() + stemSide;
    const int y1 = first->GetStemEndY(doubleDots);
    const int y2 = last->GetStemEndY(doubleDots);
    const auto yAt = [&](int x) {
        if (x2 == x1) return up ? std::max(y1, y2) : std::min(y1, y2);
        const int along = std::clamp(x, std::min(x1, x2), std::max(x1, x2));
        return y1 + static_cast<int>(static_cast<long long>(y2 - y1) * (along - x1) / (x2 - x1));
    };
    int before = 1;
    int after = 0;
    for (const auto& member : members) {
        const int lines = member->GetBeamCount(doubleDots ? 1 : 0);
        if (member->GetTick() <= restTick) before = lines;
        if (member->GetTick() > restTick && after == 0) after = lines;
    }
    const int count = std::max(before, after);
    int top = std::min(yAt(rest.left), yAt(rest.right));
    int bottom = std::max(yAt(rest.left), yAt(rest.right));
    const int depth = zt::BeamDepth(count) * space / 100;
    if (up) {
        bottom += depth;
    } else {
        top -= depth;
    }
    // A rest between the heads and the line gives way towards the heads, one beyond the line
    // away from them: under its own voice's beam it stays on its side of it.
    const int restMiddle = (rest.top + rest.bottom) / 2;
    const bool underBeam = up ? restMiddle > top : restMiddle < bottom;
    out.push_back({{std::min(x1, x2), top, std::max(x1, x2), bottom}, underBeam ? side : -side, false});
}

// The ticks a rest glyph stands for: its note value's length, half as much again with a dot.
int RestLength(int glyph, int crotchet) {
    int value = 4;
    if (glyph == 115 || glyph == 113) value = 6;
    if (glyph == 114 || glyph == 126) value = 5;
    if (glyph >= 116 && glyph <= 120) value = 120 - glyph;
    if (glyph >= 121 && glyph <= 125) value = 125 - glyph;
    const bool dotted = glyph == 113 || glyph == 126 || (glyph >= 121 && glyph <= 125);
    const int length = value >= 4 ? crotchet << (value - 4) : crotchet >> (4 - value);
    return dotted ? length + length / 2 : length;
}

// Ticks from first up to, not including, last.
struct TickSpan {
    int first;
    int last;
    [[nodiscard]] bool Meets(const TickSpan& other) const { return first < other.last && other.first < last; }
};

// Whether the tick falls on the line: what stands there moves with the line's staves alone.
bool OnLine(int tick, const zt::IPageLine* line) {
    return line && tick >= line->GetStartTick() && tick < line->GetEndTick();
}

// Whether a tie ends on the line it starts on: its piece there is then drawn between two heads
// of the line, wherever the page puts the line's staves and whatever lines follow it.
bool EndsOnLine(const std::shared_ptr<zt::ITieable>& tie, const zt::IPageLine& line) {
    const auto* connector = dynamic_cast<const zt::IConnector*>(tie.get());
    const auto to = connector ? connector->GetToNote() : nullptr;
    return to && to->GetTick() < line.GetEndTick();
}

// What of a note a rest sounding in `rest` keeps clear of: the head and stem of a note that
// sounds with it and the tie that holds it on along the line, and the beam (once per beam) of
// a group that spans its time. `steady` turns false where one of them reaches off the rest's
// stave or line (a note of the line before, a beam to another stave, a tie into the next line),
// so that where the page puts its staves or which lines follow could move it against the rest.
void AddNoteObstacles(const MusicObjectImpl& note, const TickSpan& rest, const owl::TRect& ink,
                      const zt::IContext& context, const zt::IPageLine* line, int space, const Stave* stave,
                      std::vector<const MusicObjectImpl*>& beamsSeen, std::vector<notation::RestObstacle>& out,
                      bool& steady) {
    const bool sounds = rest.Meets({note.GetTick(), note.GetTick() + std::max(note.GetDuration(), 1)});
    const auto beamLink = note.GetBeam();
    const auto* beam = dynamic_cast<const MusicObjectImpl*>(beamLink.get());
    const bool newBeam = beam && std::find(beamsSeen.begin(), beamsSeen.end(), beam) == beamsSeen.end();
    // A note of the rest's bar that neither sounds with it nor brings a beam is spared finding
    // its place on the page.
    if (!sounds && !newBeam) return;
    std::vector<std::shared_ptr<zt::ITieable>> members;
    bool beamMeets = false;
    if (newBeam) {
        auto* lines = const_cast<MusicObjectImpl*>(beam)->AsBeamInterface();
        if (lines) members = lines->GetLiveNotes();
        beamMeets = members.size() >= 2 && rest.Meets({members.front()->GetTick(), members.back()->GetTick() + 1});
        // Nor is one whose beam does not span the rest's time: neither adds anything, wherever
        // the page puts them, and the rest's place stays steady for them.
        if (!sounds && !beamMeets) {
            beamsSeen.push_back(beam);
            return;
        }
    }
    if (!OnLine(note.GetTick(), line)) steady = false;
    const int x = note.GetX();
    const int y = note.GetY();
    if (x < 0 || y < 0) return;
    const int h = context.GetHorizontalScale();
    const bool up = note.HasTail();
    const int side = up ? 1 : -1;
    const bool doubleDots = DisplaySettingsOf(&context).AllowDoubleDottedNotes != 0;
    if (sounds) {
        AddHeadAndStem(note, x, y, h, space, doubleDots, out);
        // A rest of the other voice at the note's tick stands over its dots.
        if (const auto dots = note.GetDotsInk()) out.push_back({*dots, side, false});
        const auto tieRight = note.GetTieRight();
        if (const auto tie = line ? notation::CurveInk(tieRight, *line, space) : std::nullopt) {
            out.push_back({{tie->left, tie->top, tie->right, tie->bottom}, side, false});
            if (!EndsOnLine(tieRight, *line)) steady = false;
        }
    }
    if (!newBeam) return;
    beamsSeen.push_back(beam);
    for (const auto& member : members) {
        if (member->GetStave().get() != stave || !OnLine(member->GetTick(), line)) steady = false;
    }
    if (!beamMeets) return;
    AddBeam(members, up, side, h, space, doubleDots, ink, rest.first, out);
}

// The ink of the signs written over or under a note's head, which centre on it, in hundredths
// of a stave spacing from the glyph's origin: its width and how far it rises above the
// baseline. Others (rests, dynamics, the pedal and octave marks that open a line, the
// arpeggio and bracket beside a chord, a trill with its line) keep their origin at the tick.
struct CentredInk {
    int glyph;
    int width;
    int up;
};
constexpr CentredInk kCentredInks[] = {
    {132, 240, 220}, {134, 218, 106}, {135, 201, 100}, {136, 218, 106}, {137, 201, 100}, {138, 106, 218},
    {139, 201, 134}, {140, 285, 100}, {145, 285, 134}, {148, 266, 153}, {154, 200, 300}, {155, 215, 282},
    {156, 130, 208}, {157, 266, 153}, {160, 150, 133},
};

const CentredInk* CentredInkOf(int glyph) {
    const auto* found = std::find_if(std::begin(kCentredInks), std::end(kCentredInks),
                                     [glyph](const CentredInk& ink) { return ink.glyph == glyph; });
    return found == std::end(kCentredInks) ? nullptr : found;
}

// The display pitch of a stave's middle line, as ornaments store it.
constexpr int kMiddleLineTone = 35;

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

bool Ornament::IsTurnedAt(int tone) const {
    return CanTurn() && tone < kMiddleLineTone;
}

int Ornament::CentringShift(int glyph) const {
    const auto* ink = CentredInkOf(glyph);
    return ink ? ink->width * Spacing() / 200 : 0;
}

bool Ornament::InkHolds(const owl::TPoint& anchor, const owl::TPoint& point) const {
    const auto* ink = CentredInkOf(DrawnGlyph());
    if (!ink) return false;
    const int s = Spacing();
    return anchor.x <= point.x && point.x <= anchor.x + ink->width * s / 100 && anchor.y - ink->up * s / 100 <= point.y &&
           point.y <= anchor.y;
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
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("ornament.cpp", 283) << " Finish " << PointText(to) << " pitch " << pitch;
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
    // A carried rest shows where a click puts it; a placed one is dragged by its origin.
    const bool carried = !GetStave() && StandsAcrossItsOrigin(m_glyph);
    const owl::TPoint origin = DragImageOrigin(point, tick, stave);
    notation::DrawMusicChar(dc, GlyphAt(DisplayPitchAt(tick, stave, at->y)), origin.x,
                            carried ? origin.y + kAcrossRestSteps * Spacing() / 2 : origin.y);
}

owl::TPoint Ornament::DragImageOrigin(const owl::TPoint& point, int tick, const std::shared_ptr<Stave>& stave) const {
    const auto at = CarriedUnder(tick, stave, point.y);
    if (!at) return point;
    // Carried below the middle line, a fermata shows turned, as it will be drawn there.
    return {at->x - CentringShift(GlyphAt(DisplayPitchAt(tick, stave, at->y))), at->y};
}

void Ornament::DrawHandles(owl::TDC& dc, const owl::TPoint& point, int tick, int tone,
                           const std::shared_ptr<Stave>& stave, bool) {
    const auto at = CarriedAt(tick, stave, tone);
    auto* view = PageView();
    if (!at || !view || !m_services->context) return;
    const int halfWidth = m_services->context->GetHorizontalScale() / 2;
    const int halfHeight = Spacing() / 2;
    view->DrawXorRect(dc, {at->x - halfWidth, at->y - halfHeight}, {at->x + halfWidth, at->y + halfHeight});
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("ornament.cpp", 255) << " FastDrag " << PointText(point) << " whereTo "
                            << PointText(*at);
}

std::shared_ptr<Ornament> Ornament::PlacedCopy(const std::shared_ptr<Track>& track, const std::shared_ptr<Stave>& stave,
                                               int tick, int tone) const {
    const int placed = StandsAcrossItsOrigin(m_glyph) ? tone - kAcrossRestSteps : tone;
    return CreateOrnament(Services(), track, stave, tick, placed, m_glyph, m_horizontalOffset);
}

owl::TRect Ornament::GetBoundingRect() const {
    const int s = Spacing();
    const int half = s / 2;
    int w = 0;
    const std::string glyph(1, static_cast<char>(m_glyph));
    auto* view = PageView();
    if (const auto kept = view ? view->MusicTextWidth(glyph) : std::nullopt) {
        w = *kept;
    } else if (view) {
        auto client = view->MakeClientDC();
        owl::TMemoryDC plain;
        owl::TDC& dc = client ? *client : static_cast<owl::TDC&>(plain);
        const owl::TFont music(view->GetMusicFont());
        const owl::TSelectGuard<HFONT> font(dc, static_cast<HFONT>(music));
        w = dc.GetTextExtent(glyph).cx;
    }
    const owl::TRect box{-half, -(2 * half + 4 * s), w + half, s};
    // A carried rest is drawn where a click puts it (see DrawDragImage).
    const bool carried = !GetStave() && StandsAcrossItsOrigin(m_glyph);
    return carried ? box.OffsetBy(0, kAcrossRestSteps * s / 2) : box;
}

void Ornament::Draw(owl::TDC& dc, int x, int y, const zt::IDisplayItem&) {
    notation::DrawMusicChar(dc, DrawnGlyph(), x, y);
    DrawSelectionHandle(dc, x, y);
}

int Ornament::GetY() const {
    const auto y = StaveReferenceY();
    return y ? zt::text::DisplayPitchY(*y, m_tone, Spacing()) : -1;
}

int Ornament::RestClearance(int x, int y, bool& steady) const {
    const int space = Spacing();
    const auto ink = notation::RestInk(m_glyph, {x, y}, space);
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    const auto stave = GetStave();
    if (!ink || !list || !stave || !m_services->context) return 0;
    std::vector<notation::RestObstacle> obstacles;
    std::vector<const MusicObjectImpl*> beamsSeen;
    const int crotchet = song->GetCrotchetDuration();
    const TickSpan sounding{m_tick, m_tick + std::max(RestLength(m_glyph, crotchet), 1)};
    // Anything that can reach the rest's ink starts within a bar or so of it: the stave's own
    // notes and rests, found without passing every other stave's objects.
    const int reach = 4 * song->GetCrotchetDuration();
    auto* view = PageView();
    const auto line = view ? view->FindLine(m_tick) : nullptr;
    // Made once for all the chords it visits.
    const std::function<bool(const NoteList::Entry&)> addNote = [&](const NoteList::Entry& entry) {
        const auto* note = AsNotationObject(entry.get());
        if (note) {
            AddNoteObstacles(*note, sounding, *ink, *m_services->context, line.get(), space, stave.get(), beamsSeen,
                             obstacles, steady);
        }
        return true;
    };
    list->ForEachNoteTick(*stave, m_tick - reach, m_tick + reach, false, [&](int tick) {
        list->ForEachNoteAt(tick, *stave, addNote);
        return true;
    });
    list->ForEachOrnamentNear(*stave, m_tick - reach, m_tick + reach, [&](const NoteList::Entry& entry) {
        // Of two rests that meet, the one placed later gives way.
        const auto* rest = KindAs<Ornament>(AsNotationObject(entry.get()));
        if (!rest || rest == this || rest->GetId() > GetId() || !zt::IsRestGlyph(rest->m_glyph)) return;
        const TickSpan other{rest->m_tick, rest->m_tick + std::max(RestLength(rest->m_glyph, crotchet), 1)};
        if (!sounding.Meets(other)) return;
        const int restX = rest->GetX() + rest->m_horizontalOffset;
        int restY = rest->GetY();
        if (restX < 0 || restY < 0) return;
        if (!OnLine(rest->m_tick, line.get())) steady = false;
        // Where that rest stands once it has given way itself: three voices resting at once
        // stack. Only rests placed earlier are asked, so the asking ends.
        restY += rest->RestClearance(restX, restY, steady);
        if (const auto other = notation::RestInk(rest->m_glyph, {restX, restY}, space)) {
            obstacles.push_back({*other, 0, false});
        }
    });
    return notation::RestShift(*ink, obstacles, space);
}

int Ornament::WholeBarRestX(int x) const {
    if (m_glyph != zt::kSemibreveRestGlyph || !m_services->context) return x;
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    const auto* globals = song ? song->GetGlobalList() : nullptr;
    const auto stave = GetStave();
    auto* view = PageView();
    if (!list || !globals || !stave || !view) return x;
    const int crotchet = song->GetCrotchetDuration();
    const int bar = globals->TimeToBar(m_tick, crotchet);
    const int start = globals->BarToTime(bar, crotchet);
    const int end = globals->BarToTime(bar + 1, crotchet);
    if (start != m_tick || end <= start) return x;
    bool alone = true;
    list->ForEachNoteTick(*stave, start, end - 1, false, [&alone](int) { return alone = false; });
    if (alone) {
        list->ForEachOrnamentNear(*stave, start, end - 1, [&](const NoteList::Entry& entry) {
            const auto* rest = KindAs<Ornament>(AsNotationObject(entry.get()));
            if (rest && rest != this && zt::IsRestGlyph(rest->m_glyph)) alone = false;
        });
    }
    const auto line = view->FindLine(m_tick);
    if (!alone || !line) return x;
    // The closing bar line; a bar that ends its line closes at the line's end.
    int close = line->TickToX(end, zt::kBarMark);
    if (close < 0 && end >= line->GetEndTick()) close = line->TickToX(line->GetEndTick(), zt::kInterpolatedMark);
    const auto ink = notation::RestInk(m_glyph, {0, 0}, Spacing());
    if (close <= x || !ink) return x;
    // As much room on the right of the bar as before its first note place; after the signs
    // that open a line, a head's width.
    const int open = start > line->GetStartTick() ? line->TickToX(start, zt::kBarMark) : -1;
    const int lead = open >= 0 && open < x ? x - open : m_services->context->GetHorizontalScale();
    const int right = close - lead;
    if (right <= x) return x;
    return std::max(x, (x + right - ink->Width()) / 2);
}

std::vector<zt::DisplayPlacement> Ornament::Placements() const {
    const bool rest = zt::IsRestGlyph(m_glyph);
    // Within a print job a rest's place is worked out once on each line: the line's room is
    // measured with it, then the line is drawn with it.
    const std::uint64_t job = rest ? zt::SteadySongJob() : 0;
    std::uint64_t stamp = 0;
    if (job != 0) {
        auto* view = PageView();
        const auto line = view ? view->FindLine(m_tick) : nullptr;
        stamp = line ? line->LayoutStamp() : 0;
    }
    KeptPlace& kept = m_kept.value;
    const bool known = stamp != 0 && kept.job == job && kept.line == stamp;
    int x = kept.x;
    if (!known) {
        const int tickX = GetX();
        x = tickX < 0 ? tickX : WholeBarRestX(tickX) + m_horizontalOffset - CentringShift(DrawnGlyph());
        if (stamp != 0) kept = {job, stamp, x, std::nullopt};
    }
    // A dynamic mark is drawn clear of the stave's notes and slurs; the stored tone stays.
    int y = notation::IsDynamicGlyph(m_glyph) ? notation::DynamicBaseline(*this, Spacing()) : GetY();
    if (x < 0 || y < 0) return {};
    if (rest && known && kept.shift) {
        y += *kept.shift;
    } else if (rest) {
        bool steady = true;
        const int shift = RestClearance(x, y, steady);
        y += shift;
        if (stamp != 0 && steady) kept.shift = shift;
    }
    BOOST_LOG_TRIVIAL(info) << zt::LogAt("ornament.cpp", 333) << " CreateDisplayObjects"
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
