#include "notes/tieimpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <utility>

#include <boost/log/trivial.hpp>

#include "core/actiontype.h"
#include "core/displaysettings.h"
#include "core/helpers.h"
#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/ipageview.h"
#include "core/iselectlist.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/pagemarks.h"
#include "core/settingkeys.h"
#include "notes/extraslist.h"
#include "notes/note.h"
#include "notes/pageplacement.h"
#include "song/displayobject.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "song/objectkinds.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"

namespace {

constexpr int kTieChanged = static_cast<int>(zt::ActionType::Changed);

int Midway(int from, int to) {
    return (to - from) / 2 + from;
}

MusicObjectImpl::Links NoLinks() {
    return {};
}

}  // namespace

TieImpl::TieImpl(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                 const std::weak_ptr<Stave>& stave, const std::shared_ptr<zt::ITieable>& fromNote,
                 const std::shared_ptr<zt::ITieable>& toNote, int flip, int startExtension, int endExtension,
                 int curvature, int objectType)
    : MusicObjectImpl(services, track, stave, -1, -1, objectType, NoteFlags{1, true, true, true}, false, 0, 0, 0, 0, 0,
                      NoLinks(), false),
      m_flip(flip),
      m_startExtension(startExtension),
      m_curvature(curvature),
      m_endExtension(endExtension),
      m_fromNote(fromNote),
      m_toNote(toNote) {}

TieImpl::TieImpl(const TieImpl& other) = default;

TieImpl::~TieImpl() {
    m_fromNote.reset();
    m_toNote.reset();
}

int TieImpl::GetListType() const {
    return 2;
}

void TieImpl::Dump(std::ostream& out) const {
    if (!m_services->context || m_services->context->GetDumpMode() != 2) return;
    out << GetClassName() << " Beat " << GetTick();
    if (auto from = GetFromNote()) {
        out << " from " << from->GetTick();
    } else {
        out << " ***ERROR*** from nullptr note ";
    }
    if (auto to = GetToNote()) {
        out << " to " << to->GetTick();
    } else {
        out << " ***ERROR*** to nullptr note ";
    }
}

void TieImpl::DropAt(const owl::TPoint&, const owl::TPoint& to, const std::shared_ptr<Stave>&, int, int, int partKind) {
    (void)ComputeCurve(to.x, to.y, partKind, false);
}

owl::TRect TieImpl::GetBoundingRect() const {
    return {0, 0, 0, 0};
}

int TieImpl::GetDisplayObjectType() const {
    const auto info = zt::FindObjectKind(GetKind());
    return info ? info->displayKind : 0;
}

void TieImpl::SelectIfMatching(const SongObjectFilter&) {
    const auto from = GetFromNote();
    const auto to = GetToNote();
    if (!(from && from->IsSelected()) && !(to && to->IsSelected())) return;
    auto song = m_services->song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt("tieimpl", 338) << " attempting to lock song";
        return;
    }
    if (auto* selection = song->GetSelectList()) {
        selection->Add(std::static_pointer_cast<zt::ISelectable>(GetSelf()), true);
    }
}

bool TieImpl::IsOnOneStave() const {
    const auto from = GetFromNote();
    const auto to = GetToNote();
    return from && to && from->GetStave() == to->GetStave();
}

bool TieImpl::IsOnOneTrack() const {
    const auto from = GetFromNote();
    const auto to = GetToNote();
    return from && to && from->GetTrack() == to->GetTrack();
}

std::shared_ptr<zt::ITieable> TieImpl::GetFirstNote() const {
    return GetFromNote();
}

int TieImpl::GetTailFlag() const {
    return m_flip;
}

// Song lists

bool TieImpl::IsInSongList() const {
    return zt::IsInExtrasList(m_services->song, *this, "tieimpl", 102);
}

void TieImpl::AddToSongList(int mode) {
    zt::AddToExtrasList(m_services->song, *this, mode, "tieimpl", 113);
}

void TieImpl::RemoveFromSongList(int mode) {
    zt::RemoveFromExtrasList(m_services->song, *this, mode, "tieimpl", 124);
}

// Undo

void TieImpl::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* other = dynamic_cast<const TieImpl*>(&snapshot)) zt::RestoreRelisted(*this, *other);
    // The next change takes a fresh snapshot.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

void TieImpl::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    const auto* other = dynamic_cast<const TieImpl*>(&snapshot);
    if (!other) return;
    m_flip = other->m_flip;
    m_startExtension = other->m_startExtension;
    m_curvature = other->m_curvature;
    m_endExtension = other->m_endExtension;
    m_startOffset = other->m_startOffset;
    m_endOffset = other->m_endOffset;
    m_fromNote = other->m_fromNote;
    m_toNote = other->m_toNote;
}

// Links

std::shared_ptr<zt::ITieable> TieImpl::GetFromNote() const {
    return m_fromNote.lock();
}

std::shared_ptr<zt::ITieable> TieImpl::GetToNote() const {
    return m_toNote.lock();
}

void TieImpl::SetFromNote(const std::shared_ptr<zt::ITieable>& note) {
    if (!IsEditAllowed() || m_fromNote.lock() == note) return;
    BuildUndoObject();
    m_fromNote = note;
    FireAction(kTieChanged);
}

void TieImpl::SetToNote(const std::shared_ptr<zt::ITieable>& note) {
    if (!IsEditAllowed() || m_toNote.lock() == note) return;
    BuildUndoObject();
    m_toNote = note;
    FireAction(kTieChanged);
}

// Display kinds

int TieImpl::GetMainDisplayKind() const {
    return GetDisplayObjectType();
}

int TieImpl::GetLeftHandleKind() const {
    return 1010;
}

int TieImpl::GetRightHandleKind() const {
    return 1011;
}

int TieImpl::GetCurveKind() const {
    return 2050;
}

// Measures

int TieImpl::Width() const {
    return m_services->context ? m_services->context->GetWidth() : 100;
}

double TieImpl::CurveUnit() const {
    return Width() / 10.0;
}

int TieImpl::HorizontalScale() const {
    return m_services->context ? m_services->context->GetHorizontalScale() : 0;
}

bool TieImpl::AllowDoubleDots() const {
    return DisplaySettingsOf(m_services->context).AllowDoubleDottedNotes != 0;
}

int TieImpl::ConfigInt(const zt::setting::IntKey& key) const {
    auto config = m_services->context ? m_services->context->GetConfig() : nullptr;
    return zt::setting::GetOrDefault(config.get(), key);
}

void TieImpl::StartOperation(const std::string& name) const {
    auto song = m_services->context ? m_services->context->GetSong() : nullptr;
    if (song) song->StartNewOperation(name);
}

void TieImpl::FlipAsOperation(const std::string& name, const char* source, int line) {
    auto song = m_services->song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt(source, line) << " attempting to lock song";
        return;
    }
    song->StartNewOperation(name);
    SetFlip(m_flip == 1 ? 0 : 1);
    FireAction(kTieChanged);
}

// Points

owl::TPoint TieImpl::ControlPointAt(owl::TPoint end, int extension, int offset) const {
    const int dy = static_cast<int>(CurveUnit() * extension);
    const int dx = static_cast<int>(CurveUnit() * offset);
    return {end.x + dx, m_flip == 1 ? end.y - dy : end.y + dy};
}

owl::TPoint TieImpl::GetStartControlPoint() const {
    return ControlPointAt(GetStartPoint(AllowDoubleDots()), m_startExtension, m_startOffset);
}

owl::TPoint TieImpl::GetEndControlPoint() const {
    return ControlPointAt(GetEndPoint(AllowDoubleDots()), m_endExtension, m_endOffset);
}

std::pair<owl::TPoint, owl::TPoint> TieImpl::GetControlPoints() const {
    const auto [start, end] = GetEndPoints(AllowDoubleDots());
    return {ControlPointAt(start, m_startExtension, m_startOffset), ControlPointAt(end, m_endExtension, m_endOffset)};
}

owl::TPoint TieImpl::MidPointOf(owl::TPoint startControl, owl::TPoint endControl) const {
    return {Midway(startControl.x, endControl.x), Midway(startControl.y, endControl.y)};
}

owl::TPoint TieImpl::GetMidPoint() const {
    const auto [start, end] = GetControlPoints();
    return MidPointOf(start, end);
}

int TieImpl::GetCurveHeight() const {
    const int height = Width() * m_curvature / 10;
    return m_flip == 1 ? -height : height;
}

owl::TPoint TieImpl::CurveTopOf(owl::TPoint startControl, owl::TPoint endControl) const {
    const auto mid = MidPointOf(startControl, endControl);
    return {mid.x, mid.y + GetCurveHeight()};
}

owl::TPoint TieImpl::GetCurveTop() const {
    const auto [start, end] = GetControlPoints();
    return CurveTopOf(start, end);
}

int TieImpl::GetHandleRadius() const {
    return Width() / 4;
}

// The handle drag

CurveShape TieImpl::ComputeCurve(int x, int y, int partKind, bool preview) {
    const double minCurv = ConfigInt(zt::setting::kDisplayMinCurvature);
    const double maxCurv = ConfigInt(zt::setting::kDisplayMaxCurvature);
    const double maxExt = ConfigInt(zt::setting::kDisplayMaxCurveExtension);
    const double maxOff = ConfigInt(zt::setting::kDisplayMaxCurveOffset);
    const double unit = CurveUnit();
    const bool dots = AllowDoubleDots();
    const int w = Width();

    const auto from = GetFromNote();
    const auto to = GetToNote();
    if (!from || !to) return {};
    const auto* view = m_services->context ? m_services->context->GetPageView() : nullptr;
    const bool crossesLines = view && view->GetLineTop(from->GetTick()) != view->GetLineTop(to->GetTick());
    const int rightEdge = RightEdge();

    const auto [start, end] = GetEndPoints(dots);
    auto startControl = ControlPointAt(start, m_startExtension, m_startOffset);
    auto endControl = ControlPointAt(end, m_endExtension, m_endOffset);
    auto mid = MidPointOf(startControl, endControl);
    auto top = CurveTopOf(startControl, endControl);

    // How far the point pulls away from a height, toward the curve's bend.
    const auto pull = [&](int height) { return m_flip != 0 ? height - y : y - height; };
    // A height moved by a number of curve units toward the bend.
    const auto place = [&](int height, double units) {
        return m_flip == 1 ? height - zt::RoundToInt(units * unit) : height + zt::RoundToInt(units * unit);
    };

    if (partKind == 1010 || partKind == 1140) {
        const double v = std::clamp((x - start.x) / unit, -maxOff, maxOff);
        startControl.x = start.x + zt::RoundToInt(v * unit);
        top.x = Midway(startControl.x, endControl.x);
        if (!preview) SetStartCurveOffset(zt::RoundToInt(v));
        const double e = std::clamp(pull(start.y) / unit, 0.0, maxExt);
        if (!preview) SetStartCurveExtension(zt::RoundToInt(e));
        startControl.y = place(start.y, e);
        if (crossesLines) endControl.y = startControl.y;
        mid.y = Midway(startControl.y, endControl.y);
        top.y = place(mid.y, m_curvature);
        if (crossesLines) {
            endControl.x = rightEdge;
            top.x = Midway(startControl.x, endControl.x);
        }
    } else if (partKind == 1011 || partKind == 1141) {
        const double v = std::clamp((x - end.x) / unit, -maxOff, maxOff);
        endControl.x = end.x + zt::RoundToInt(v * unit);
        top.x = Midway(startControl.x, endControl.x);
        if (!preview) SetEndCurveOffset(zt::RoundToInt(v));
        const double e = std::clamp(pull(end.y) / unit, 0.0, maxExt);
        if (!preview) SetEndCurveExtension(zt::RoundToInt(e));
        endControl.y = place(end.y, e);
        if (crossesLines) startControl.y = endControl.y;
        mid.y = Midway(startControl.y, endControl.y);
        top.y = place(mid.y, m_curvature);
        if (crossesLines) {
            if (auto line = view->FindLine(to->GetTick())) {
                startControl.x = line->TickToX(line->GetFirstTick(), zt::kInterpolatedMark) - 2 * w;
                top.x = Midway(startControl.x, endControl.x);
            }
        }
    } else {
        if (crossesLines) {
            mid.y = startControl.y;
            endControl = {rightEdge, startControl.y};
            top.x = Midway(startControl.x, endControl.x);
        }
        const double c = std::min(std::max(pull(mid.y) / unit, minCurv), maxCurv);
        if (!preview) SetCurvature(zt::RoundToInt(c));
        top.y = place(mid.y, c);
    }
    if (!preview) FireAction(kTieChanged);
    return {endControl, top, startControl};
}

int TieImpl::RightEdge() const {
    const auto* pageSize = m_services->context ? m_services->context->GetPageSize() : nullptr;
    return pageSize ? pageSize->GetPaperSize().cx - pageSize->GetMargins().right : 0;
}

std::optional<int> TieImpl::SignsEndAt(int tick) const {
    auto* view = PageView();
    const auto song = m_services->song.lock();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line || !song || tick <= line->GetStartTick()) return std::nullopt;
    const auto* globals = song->GetGlobalList();
    const auto* staves = song->GetStaveList();
    std::optional<int> right;
    const auto reach = [&right](int x, int width) {
        if (x >= 0) right = std::max(right.value_or(x + width), x + width);
    };
    // The line places a clef's and a key signature's mark at its left side, a time signature's
    // at its middle.
    if (staves) {
        reach(line->TickToX(tick, zt::kClefMark), staves->GetNextClefSpace(tick - 1).width);
        reach(line->TickToX(tick, zt::kKeySigMark), staves->GetNextKeySigSpace(tick - 1).width);
    }
    if (globals) reach(line->TickToX(tick, zt::kTimeSigMark), globals->GetNextTimeSigInfo(tick - 1).width / 2);
    return right;
}

// Display objects

zt::DisplayObjectList TieImpl::CreateDisplayObjects() {
    auto from = GetFromNote();
    auto to = GetToNote();
    if (!from || !to) return {};
    if (to->GetTick() < from->GetTick()) {
        std::swap(m_fromNote, m_toNote);
        std::swap(from, to);
    }
    auto* view = PageView();
    const auto stave = from->GetStave();
    const auto current = view ? view->GetCurrentLine() : nullptr;
    if (!current || !stave || !zt::LineHoldsStave(*current, *stave)) return {};
    if (!zt::IsStaveShownOnTarget(*m_services->context, *stave, true)) return {};

    const auto [startControl, endControl] = GetControlPoints();
    const auto top = CurveTopOf(startControl, endControl);
    const int h = GetCurveHeight();
    const int bulge = std::abs(h);
    const int w = Width();
    const int fromTick = from->GetTick();
    const int toTick = to->GetTick();
    const auto range = view->GetPageTickRange();
    const auto onPage = [&range](int tick) { return tick >= range.start && tick < range.end; };
    if (!onPage(fromTick) && !onPage(toTick)) return {};

    zt::DisplayObjectList objects;
    const auto self = GetSelf();
    const auto add = [&](const owl::TPoint& anchor, const owl::TRect& rect, int kind,
                         const std::shared_ptr<zt::IPageLine>& line) {
        objects.push_back(CreateDisplayObject(anchor, rect, self, kind, line, -1));
    };
    const auto handle = [&](const owl::TPoint& point, int kind, const std::shared_ptr<zt::IPageLine>& line) {
        add(point, {point.x, point.y, point.x, point.y}, kind, line);
    };

    if (view->GetLineTop(fromTick) == view->GetLineTop(toTick)) {
        const auto* pageSize = m_services->context->GetPageSize();
        if (pageSize && top.x < pageSize->GetMargins().left) {
            BOOST_LOG_TRIVIAL(debug) << "Attempted to add tie out of bounds";
        }
        const auto line = view->FindLine(fromTick);
        add(top,
            {startControl.x - w, std::min(startControl.y, endControl.y) - 2 * w - bulge, endControl.x + w,
             std::max(startControl.y, endControl.y) + 2 * w + bulge},
            GetMainDisplayKind(), line);
        handle(startControl, GetLeftHandleKind(), line);
        handle(endControl, GetRightHandleKind(), line);
        return objects;
    }

    // Across a line break: the first line's piece runs to the right edge of the paper, the
    // second line's piece starts two spacings before that line's first tick.
    if (const auto line = view->FindLine(fromTick)) {
        const int x1 = RightEdge();
        const int y = startControl.y;
        add({Midway(startControl.x, x1), y + h},
            {startControl.x - w, std::min(y, y + h) - bulge - 2 * w, x1 + w, std::max(y, y + h) + bulge + 2 * w},
            GetMainDisplayKind(), line);
        handle(startControl, GetLeftHandleKind(), line);
    }
    if (const auto line = view->FindLine(toTick)) {
        const int x0 = HeldPartStart(*line).value_or(line->TickToX(line->GetFirstTick(), zt::kInterpolatedMark) - 2 * w);
        const int y = endControl.y;
        add({Midway(x0, endControl.x), y + h},
            {x0 - w, std::min(y, y + h) - bulge - 2 * w, endControl.x + w, std::max(y, y + h) + bulge + 2 * w},
            GetMainDisplayKind(), line);
        handle(endControl, GetRightHandleKind(), line);
    }
    return objects;
}

std::optional<int> TieImpl::HeldPartStart(const zt::IPageLine& line) const {
    if (GetKind() != zt::kTieKind) return std::nullopt;
    const auto from = GetFromNote();
    const auto* note = dynamic_cast<const Note*>(from.get());
    const auto end = note ? note->HeldPartCurveEnd(line, m_flip) : std::nullopt;
    return end ? std::optional(end->x) : std::nullopt;
}

// Shape setters

template <typename Clamp>
void TieImpl::SetShape(int& field, int value, Clamp clamp) {
    if (!IsEditAllowed() || field == value) return;
    BuildUndoObject();
    field = clamp(value);
    FireAction(kTieChanged);
}

void TieImpl::SetFlip(int flip) {
    SetShape(m_flip, flip, [](int value) { return value; });
}

int TieImpl::ClampExtension(int value) const {
    return std::max(std::min(value, ConfigInt(zt::setting::kDisplayMaxCurveExtension)), 0);
}

int TieImpl::ClampOffset(int value) const {
    const int limit = ConfigInt(zt::setting::kDisplayMaxCurveOffset);
    return std::max(std::min(value, limit), -limit);
}

void TieImpl::SetStartCurveExtension(int extension) {
    SetShape(m_startExtension, extension, [this](int value) { return ClampExtension(value); });
}

void TieImpl::SetEndCurveExtension(int extension) {
    SetShape(m_endExtension, extension, [this](int value) { return ClampExtension(value); });
}

void TieImpl::SetCurvature(int curvature) {
    SetShape(m_curvature, curvature, [this](int value) {
        return std::max(std::min(value, ConfigInt(zt::setting::kDisplayMaxCurvature)),
                        ConfigInt(zt::setting::kDisplayMinCurvature));
    });
}

void TieImpl::SetStartCurveOffset(int offset) {
    SetShape(m_startOffset, offset, [this](int value) { return ClampOffset(value); });
}

void TieImpl::SetEndCurveOffset(int offset) {
    SetShape(m_endOffset, offset, [this](int value) { return ClampOffset(value); });
}
