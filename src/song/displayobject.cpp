/*
 * Turns placed parts of music objects into page items that can be drawn, outlined and hit. A kind
 * code selects a display class, the class selects an installed maker, and without a maker a plain
 * DisplayObject is made. Drawing passes through DrawInTrackColour, which sets up the track's ink
 * and then lets the music object or the derived class paint. Makers must be installed before the
 * objects that need them are created, since existing objects are not converted.
 */
#include "song/displayobject.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/icontext.h"
#include "core/isong.h"
#include "core/logsource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "platform/gdi/font.h"
#include "platform/gdi/pen.h"
#include "song/displayobjecttype.h"
#include "song/musicobjectimpl.h"
#include "song/track.h"

namespace {

// GuitarTab has to stay the last enumerator: the makers' array is sized from it and indexed by
// class, so a class added after it would index past the end.
constexpr int kDisplayClassCount = static_cast<int>(zt::DisplayClass::GuitarTab) + 1;

std::array<zt::DisplayObjectMaker, kDisplayClassCount>& InstalledMakers() {
    // Being local, the array is built on first use, so a maker can be installed even during
    // another file's static initialisation.
    static std::array<zt::DisplayObjectMaker, kDisplayClassCount> makers;
    return makers;
}

struct NamedKind {
    int code;
    const char* name;
};

constexpr std::array kNamedKinds{
    NamedKind{0, "Stave"},
    NamedKind{2, "StaveObject"},
    NamedKind{10, "Note"},
    NamedKind{11, "Ornament"},
    NamedKind{12, "Marker"},
    NamedKind{20, "Tie"},
    NamedKind{30, "Beam"},
    NamedKind{40, "Slur"},
    NamedKind{45, "Triplet"},
    NamedKind{50, "Lyric"},
    NamedKind{51, "Text"},
    NamedKind{60, "TimeSig"},
    NamedKind{61, "KeySig"},
    NamedKind{70, "MidiEvent"},
    NamedKind{80, "GuitarTab"},
    NamedKind{85, "Symbol"},
    NamedKind{90, "Pad"},
    NamedKind{100, "Jump"},
    NamedKind{110, "Region"},
    NamedKind{115, "RegionStart"},
    NamedKind{120, "Tempo"},
    NamedKind{130, "Space"},
    NamedKind{131, "Clef"},
    NamedKind{900, "HiddenObject"},
    NamedKind{1010, "TieLeft"},
    NamedKind{1011, "TieRight"},
    NamedKind{1020, "BeamLeft"},
    NamedKind{1021, "BeamRight"},
    NamedKind{1030, "SlurLeft"},
    NamedKind{1031, "SlurRight"},
    NamedKind{1040, "PadEnd"},
    NamedKind{1050, "StaveTitle"},
    NamedKind{1060, "RegionEnd"},
    NamedKind{1080, "RegionTo"},
    NamedKind{1100, "NoteAccident"},
    NamedKind{1140, "TripletLeft"},
    NamedKind{1141, "TripletRight"},
    NamedKind{2010, "SupRegion"},
    NamedKind{2020, "StaveClef"},
    NamedKind{2021, "StaveBrace"},
    NamedKind{2023, "StaveBar"},
    NamedKind{2024, "BarNumber"},
    NamedKind{2030, "NoteTail"},
    NamedKind{2031, "NoteStem"},
    NamedKind{2033, "NoteDot"},
    NamedKind{2034, "NoteAccent"},
    NamedKind{2035, "NoteLedgerLines"},
    NamedKind{2040, "JumpExtra"},
    NamedKind{2050, "TieExtra"},
    NamedKind{2060, "SlurExtra"},
    NamedKind{2070, "TripletExtra"},
    NamedKind{2080, "BeamExtra"},
    NamedKind{2090, "GuitarTabName"},
    NamedKind{2100, "RegionThru"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for a code that is
// not listed.
const NamedKind* FindNamedKind(int code) {
    const auto found = std::find_if(kNamedKinds.begin(), kNamedKinds.end(),
                                    [code](const NamedKind& kind) { return kind.code == code; });
    return found == kNamedKinds.end() ? nullptr : &*found;
}

// An unlisted code is turned into 0 before the comparison, so a large unknown number does not
// count as a decoration by its size.
bool IsDecoration(int kind) {
    return zt::ToDisplayObjectType(kind) >= zt::kFirstDecorationKind;
}

// The extents frame's colour: a burnt orange that shows on white and on every track colour.
constexpr COLORREF kExtentsColour = RGB(207, 96, 6);

}  // namespace

// Known codes come back unchanged and unknown ones become 0: 45 gives 45, 46 gives 0. As 0 is also
// the code of a stave, the result alone cannot tell the two apart.
int zt::ToDisplayObjectType(int code) {
    return code != 0 && FindNamedKind(code) ? code : 0;
}

// Unlike ToDisplayObjectType this keeps 0 and unknown codes apart: 0 gives "Stave", 46 gives
// "Invalid".
const char* zt::DisplayObjectTypeName(int code) {
    const auto* kind = FindNamedKind(code);
    return kind ? kind->name : "Invalid";
}

// Parts of an object share the class of the whole, so one maker serves them all: a tie (20) and
// its ends (1010, 1011) all give Tie. Kinds without a case, such as a slur (40), are Plain.
zt::DisplayClass zt::DisplayClassOfKind(int kind) {
    switch (kind) {
    case 20:
    case 1010:
    case 1011:
    case 2050:
        return DisplayClass::Tie;
    case 45:
    case 1140:
    case 1141:
    case 2070:
        return DisplayClass::Triplet;
    case 30:
    case 1020:
    case 1021:
    case 2080:
        return DisplayClass::Beam;
    case 10:
    case 1100:
    case 2030:
    case 2031:
    case 2033:
    case 2034:
    case 2035:
        return DisplayClass::Note;
    case 70:
        return DisplayClass::Event;
    case 132:
        return DisplayClass::ChannelPressure;
    case 133:
        return DisplayClass::PitchWheel;
    case 134:
        return DisplayClass::SysEx;
    case 80:
    case 2090:
        return DisplayClass::GuitarTab;
    default:
        return DisplayClass::Plain;
    }
}

void zt::InstallDisplayObjectMaker(DisplayClass displayClass, DisplayObjectMaker maker) {
    InstalledMakers()[static_cast<int>(displayClass)] = std::move(maker);
}

DisplayObject::DisplayObject(const owl::TPoint& position, const owl::TRect& rect,
                             std::shared_ptr<MusicObjectImpl> object, int kind, std::shared_ptr<zt::IPageLine> ruler,
                             int index)
    : m_position(position),
      m_rect(rect),
      m_object(std::move(object)),
      m_kind(kind),
      m_ruler(std::move(ruler)),
      m_index(index) {}

int DisplayObject::GetTick() const {
    // Bar lines and bar numbers carry their bar's tick in the index, so this test must come before
    // the object is asked.
    if (m_kind == zt::DisplayObjectType::StaveBar || m_kind == zt::DisplayObjectType::BarNumber) return m_index;
    return m_object ? m_object->GetTick() : 0;
}

int DisplayObject::GetFirstIndexOfLine() const {
    return m_ruler ? m_ruler->GetStartTick() : 0;
}

int DisplayObject::GetLastIndexOfLine() const {
    return m_ruler ? m_ruler->GetEndTick() : 0;
}

// Null without an object or a context as well as without a view, so callers have to test the
// result.
zt::IPageView* DisplayObject::PageView() const {
    auto* context = m_object ? m_object->GetContext() : nullptr;
    return context ? context->GetPageView() : nullptr;
}

namespace {

// The pen and brush of a track's colour.
struct TrackInk {
    explicit TrackInk(const owl::TColor& colour) : brush(colour), pen(colour, 1, PS_SOLID) {}
    owl::TBrush brush;
    owl::TPen pen;
};

// A page selects the ink of a few colours for each of thousands of objects: each colour's is
// made once and kept for the thread's life, as one may still be selected in a context (an
// object drawn within another) when the next is asked for.
const TrackInk& InkOf(const owl::TColor& colour) {
    thread_local std::unordered_map<COLORREF, TrackInk> kept;
    // The ink is built only when the colour is new. Callers may hold the reference while further
    // colours are added, because an unordered_map does not move its elements when it grows.
    return kept.try_emplace(static_cast<COLORREF>(colour), colour).first->second;
}

}  // namespace

void DisplayObject::DrawInTrackColour(owl::TDC& dc, const std::function<void(owl::TDC&)>& body) const {
    // Bodies passed in may use m_object unchecked, because this line returns before they run when
    // there is none.
    if (!m_object || !m_object->IsDrawn()) return;
    const auto track = m_object->GetTrack();
    // An object without a track is drawn in whatever colours the context already has.
    if (!track) {
        body(dc);
        return;
    }
    const owl::TColor colour(track->GetDisplayColor());
    const TrackInk& ink = InkOf(colour);
    // The guards restore the old text colour, brush and pen when they leave scope, in reverse
    // order, so drawing nested within another object's body gives that object its own ink back.
    const owl::TTextColorGuard text(dc, colour);
    const owl::TSelectGuard<HBRUSH> brushGuard(dc, static_cast<HBRUSH>(ink.brush));
    const owl::TSelectGuard<HPEN> penGuard(dc, static_cast<HPEN>(ink.pen));
    body(dc);
}

void DisplayObject::Draw(owl::TDC& dc) {
    DrawInTrackColour(dc, [this](owl::TDC& out) { m_object->Draw(out, m_position.x, m_position.y, *this); });
}

void ObjectDrawnDisplayObject::DrawShape(owl::TDC& dc, const owl::TPoint& position, int) {
    if (const auto object = GetMusicObject()) object->Draw(dc, position.x, position.y, *this);
}

void DisplayObject::DrawShapeInTrackColour(owl::TDC& dc) {
    // DrawShape is virtual, so a derived class paints its own shape here; on a plain display
    // object it does nothing.
    DrawInTrackColour(dc, [this](owl::TDC& out) { DrawShape(out, m_position, -1); });
}

void DisplayObject::DrawPart(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t displayPitch,
                             const std::shared_ptr<Stave>& stave, int kind) {
    // The kind passed in, not m_kind, is reduced to a flag: zero or not zero.
    if (m_object) m_object->DrawDragImage(dc, point, tick, displayPitch, stave, kind != 0);
}

// The box is centred on the x of the tick, not on point.x, so it moves sideways by ticks while its
// height follows the mouse. With x 500, a horizontal scale of 30 and a width of 20, it runs from
// 485 to 515 and 10 units above and below point.y. Erasing it takes a second call with the same
// values.
void DisplayObject::DrawOutline(owl::TDC& dc, const owl::TPoint& point, int tick, std::int16_t,
                                const std::shared_ptr<Stave>&, int) {
    if (!m_object) return;
    if (!m_object->GetOwnerSong()) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("displayobject") << " attempting to lock song";
        return;
    }
    auto* view = PageView();
    auto* context = m_object->GetContext();
    // A tick that lies on no line of the page gets no outline.
    if (!view || !context || !view->FindLine(tick)) return;
    const int x = m_object->GetXPosition(tick);
    const int halfWidth = context->GetHorizontalScale() / 2;
    const int halfHeight = context->GetWidth() / 2;
    view->DrawXorRect(dc, {x - halfWidth, point.y - halfHeight}, {x + halfWidth, point.y + halfHeight});
}

void DisplayObject::DrawExtents(owl::TDC& dc) {
    const owl::TColor colour(kExtentsColour);
    const owl::TPen pen(colour, 1, PS_SOLID);
    const owl::TFont font("Arial", 50, 0, 0, 0, FW_NORMAL, DEFAULT_PITCH, 0, 0, 0, DEFAULT_CHARSET);
    // Declared after the pen and font, so the context lets go of them before they are freed.
    const owl::TDCStateGuard state(dc);
    dc.SelectObject(static_cast<HPEN>(pen));
    // The hollow brush keeps the frame from painting over the object inside it.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(m_rect);
    dc.SelectObject(static_cast<HFONT>(font));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetTextColor(colour);
    // The number passes through ToDisplayObjectType, so a note shows 10 and an unlisted kind shows
    // 0.
    dc.TextOut(owl::TPoint(m_rect.left, m_rect.top), std::to_string(zt::ToDisplayObjectType(m_kind)));
}

bool DisplayObject::HitTest(const zt::HitProbe& probe) const {
    if (IsDecoration(m_kind)) return false;
    const auto* view = PageView();
    // The tolerance comes in screen pixels and the positions are in page units, so the view
    // converts it; without a view the number is used as it is.
    const int tolerance = view ? view->DeviceToLogicalLength(probe.tolerance) : probe.tolerance;
    // Both edges count as inside: a converted tolerance of 5 gives e = 4, so x may lie from 4
    // below the position to 4 above. A tolerance of 0 gives e = -1 and an empty square, leaving
    // only the ink test to score a hit.
    const int e = tolerance - 1;
    const bool inside = m_position.x - e <= probe.x && probe.x <= m_position.x + e && m_position.y - e <= probe.y &&
                        probe.y <= m_position.y + e;
    // A click outside the square still hits when the object reports ink at that point, which lets
    // large shapes be picked away from their anchor.
    if (!inside && !(m_object && m_object->InkHolds(m_position, {probe.x, probe.y}))) return false;
    const auto track = m_object ? m_object->GetTrack() : nullptr;
    // An object without a track counts as editable.
    return !track || track->IsEditable();
}

void DisplayObject::ShowHandle(owl::TDC& dc) {
    if (IsDecoration(m_kind)) return;
    if (auto* view = PageView()) view->DrawHandle(dc, m_position.x, m_position.y, m_object && m_object->IsSelected());
}

void DisplayObject::HideHandle(owl::TDC& dc) {
    if (IsDecoration(m_kind)) return;
    // The handle is not drawn over; the view is asked to invalidate the area around the anchor.
    if (auto* view = PageView()) view->InvalidateAround(dc, m_position.x, m_position.y);
}

std::shared_ptr<zt::IDisplayable> CreateDisplayObject(const owl::TPoint& position, const owl::TRect& rect,
                                                      const std::shared_ptr<MusicObjectImpl>& object, int kind,
                                                      const std::shared_ptr<zt::IPageLine>& ruler, int index) {
    // The cast to an index is in range because DisplayClassOfKind returns only declared classes,
    // with Plain for unknown kinds.
    const auto& maker = InstalledMakers()[static_cast<int>(zt::DisplayClassOfKind(kind))];
    if (maker) return maker(position, rect, object, kind, ruler, index);
    return std::make_shared<DisplayObject>(position, rect, object, kind, ruler, index);
}

std::shared_ptr<zt::IDisplayable> CreateDragDisplayObject(const std::shared_ptr<MusicObjectImpl>& object, int kind) {
    // With no ruler, the first and last index of its line both read as 0.
    return CreateDisplayObject({0, 0}, {0, 0, 0, 0}, object, kind, nullptr, -1);
}

std::shared_ptr<zt::IDisplayable> MakeDisplayObject(int x, int y, int left, int top, int right, int bottom,
                                                    const std::shared_ptr<MusicObjectImpl>& object, int kind,
                                                    const std::shared_ptr<zt::IPageLine>& ruler, int index) {
    // A tie is logged as an error but still made, as a plain object, since this function does not
    // consult the installed makers.
    if (kind == zt::DisplayObjectType::Tie) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("idisplayable")
                                 << " attempted to create DisplayTie from deprecated code";
    }
    return std::make_shared<DisplayObject>(owl::TPoint(x, y), owl::TRect(left, top, right, bottom), object, kind, ruler,
                                           index);
}
