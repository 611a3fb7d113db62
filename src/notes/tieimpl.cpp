/*
 * Keeps the shape of a curve between two notes and works out where it lies on the page. The stored
 * numbers (flip, extensions, offsets, curvature) are in tenths of Width; ControlPointAt and
 * GetCurveHeight turn them into page positions. PagePieces gives one piece when both notes share a
 * line, or up to two across a line break, and may bend them clear of notes in between through
 * ArchClearOf. CreateDisplayObjects turns the pieces into display objects with handles, and a
 * handle drag comes back through ComputeCurve into the setters, which snapshot for undo, store and
 * then notify. The notes are held by weak links, so either can be gone at any call.
 */
#include "notes/tieimpl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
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
#include "core/steadysong.h"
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

// Integer halving leans toward the first argument when the distance is odd: from 3 to 6 gives 4,
// from 6 to 3 gives 5. Swapping the arguments can therefore move a point by one.
int Midway(int from, int to) {
    return (to - from) / 2 + from;
}

MusicObjectImpl::Links NoLinks() {
    return {};
}

}  // namespace

// Takes the shape values as they are, without the limits that the setters apply. The notes become
// weak links, so the curve doesn't keep them alive, and nothing here links the notes back to the
// curve.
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

// The copy holds weak links to the same two notes, not to copies of them.
TieImpl::TieImpl(const TieImpl& other) = default;

TieImpl::~TieImpl() {
    m_fromNote.reset();
    m_toNote.reset();
}

int TieImpl::GetListType() const {
    return 2;
}

// Writes only in dump mode 2. A lost note is reported in the text rather than skipped, so a broken
// link shows up in the dump.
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

// The end of a handle drag: the same calculation as the preview, but with preview false, so the
// setters store the result. The returned shape isn't needed then.
void TieImpl::DropAt(const owl::TPoint&, const owl::TPoint& to, const std::shared_ptr<Stave>&, int, int, int partKind) {
    (void)ComputeCurve(to.x, to.y, partKind, false);
}

// Empty, because a curve may lie in two places at once; the real rectangles belong to the pieces
// made in WorkOutPagePieces.
owl::TRect TieImpl::GetBoundingRect() const {
    return {0, 0, 0, 0};
}

// 0 stands for a kind that isn't in the table of object kinds.
int TieImpl::GetDisplayObjectType() const {
    const auto info = zt::FindObjectKind(GetKind());
    return info ? info->displayKind : 0;
}

// The filter plays no part: the curve joins the selection when at least one of its notes is
// selected. The notes must therefore have been selected before this runs.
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

// False as well when either note is gone, so two missing staves never count as the same one.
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

// The flip: 1 bends the curve up the page, other values down.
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
    // A snapshot of another type restores nothing, but the operation number below is stepped back
    // all the same.
    if (const auto* other = dynamic_cast<const TieImpl*>(&snapshot)) zt::RestoreRelisted(*this, *other);
    // The next change takes a fresh snapshot.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

// Writes the fields directly instead of through the setters, so that restoring takes no new
// snapshot, applies no limits and fires no action for these fields. A new shape field has to be
// added here too, or undo will leave it at its changed value.
void TieImpl::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
    const auto* other = dynamic_cast<const TieImpl*>(&snapshot);
    // With a snapshot of another type only the base part has been restored by now.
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

// The snapshot must come before the assignment, or undo would hold the new note. An expired link
// compares equal to a null note, so clearing a link whose note is already gone does nothing. The
// note's own link to this curve isn't touched.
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
    // Without a context, 100 keeps the later sums and divisions working on a plausible size.
    return m_services->context ? m_services->context->GetWidth() : 100;
}

// One step of extension, offset or curvature: a tenth of Width, so 10 at a Width of 100. It stays
// a double so that small sizes don't lose the fraction before multiplying.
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

// The source and line serve only the log message written when the song is gone.
void TieImpl::FlipAsOperation(const std::string& name, const char* source, int line) {
    auto song = m_services->song.lock();
    if (!song) {
        BOOST_LOG_TRIVIAL(error) << zt::LogAt(source, line) << " attempting to lock song";
        return;
    }
    // The operation has to start before SetFlip, so that the snapshot taken there belongs to the
    // named step. Any flip other than 1 becomes 1.
    song->StartNewOperation(name);
    SetFlip(m_flip == 1 ? 0 : 1);
    FireAction(kTieChanged);
}

// Points

owl::TPoint TieImpl::ControlPointAt(owl::TPoint end, int extension, int offset) const {
    // Page y grows downward, so flip 1 subtracts. With a unit of 10, extension 3, offset -2 and
    // flip 1, an end at (200, 500) gives (180, 470). The casts cut toward zero: at a unit of 10.5,
    // extension 3 moves by 31.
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

// Asks for both ends in one call, where the two single getters above work out one end each.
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

// Signed: negative bends up the page. Width 100 and curvature 15 give 150, or -150 at flip 1.
// ArchClearOf reads the direction of the bend from this sign, so the sign must not be dropped on
// the way.
int TieImpl::GetCurveHeight() const {
    const int height = Width() * m_curvature / 10;
    return m_flip == 1 ? -height : height;
}

// The crown sits over the middle of the line between the control points, so raising one end by 20
// raises the crown by 10.
owl::TPoint TieImpl::CurveTopOf(owl::TPoint startControl, owl::TPoint endControl) const {
    const auto mid = MidPointOf(startControl, endControl);
    return {mid.x, mid.y + GetCurveHeight()};
}

owl::TPoint TieImpl::GetCurveTop() const {
    const auto [start, end] = GetControlPoints();
    return CurveTopOf(start, end);
}

// Also used as the curve's thickness when it is drawn and when ArchClearOf measures its inner
// edge; changing it changes more than the handles.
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
    // Without both notes there is nothing to measure from, so an empty shape comes back and
    // nothing is stored or fired.
    if (!from || !to) return {};
    const auto* view = m_services->context ? m_services->context->GetPageView() : nullptr;
    // Two notes are on different lines when their lines' tops differ. True only if there is a
    // view, which lets the code below use the view without checking it again.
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
        // Measured from the note's end point, not from the old control point, so the drag sets the
        // offset anew instead of adding to it.
        const double v = std::clamp((x - start.x) / unit, -maxOff, maxOff);
        startControl.x = start.x + zt::RoundToInt(v * unit);
        top.x = Midway(startControl.x, endControl.x);
        if (!preview) SetStartCurveOffset(zt::RoundToInt(v));
        // A pull to the side away from the bend is negative and becomes 0. At flip 1, a unit of 10
        // and a start at y 500, dragging to 470 gives extension 3, while 530 gives 0.
        const double e = std::clamp(pull(start.y) / unit, 0.0, maxExt);
        if (!preview) SetStartCurveExtension(zt::RoundToInt(e));
        startControl.y = place(start.y, e);
        // Across a line break the user sees a half curve that is level at its ends, so the far end
        // takes the dragged end's height before the middle is worked out.
        if (crossesLines) endControl.y = startControl.y;
        mid.y = Midway(startControl.y, endControl.y);
        // The crown keeps its curvature and moves along with the middle: at flip 1, a middle at
        // 470 and curvature 10 with a unit of 10 give a crown at 370.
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
            // The half on the second line comes in from two widths before its first tick, not from
            // the start note, which is on another line.
            if (auto line = view->FindLine(to->GetTick())) {
                startControl.x = line->TickToX(line->GetFirstTick(), zt::kInterpolatedMark) - 2 * w;
                top.x = Midway(startControl.x, endControl.x);
            }
        }
    } else {
        if (crossesLines) {
            // The crown is dragged on the first line's half, which is level, so its middle height
            // is the start's. This must be set before the pull is measured from it.
            mid.y = startControl.y;
            endControl = {rightEdge, startControl.y};
            top.x = Midway(startControl.x, endControl.x);
        }
        const double c = std::min(std::max(pull(mid.y) / unit, minCurv), maxCurv);
        if (!preview) SetCurvature(zt::RoundToInt(c));
        top.y = place(mid.y, c);
    }
    if (!preview) FireAction(kTieChanged);
    // The end's control point comes first and the start's last.
    return {endControl, top, startControl};
}

// The paper's width less its right margin: 2100 with a margin of 100 gives 2000. 0 without a page
// size.
int TieImpl::RightEdge() const {
    const auto* pageSize = m_services->context ? m_services->context->GetPageSize() : nullptr;
    return pageSize ? pageSize->GetPaperSize().cx - pageSize->GetMargins().right : 0;
}

// The rightmost x reached by a clef, key signature or time signature placed at the tick, or
// nothing if there is none.
std::optional<int> TieImpl::SignsEndAt(int tick) const {
    auto* view = PageView();
    const auto song = m_services->song.lock();
    const auto line = view ? view->FindLine(tick) : nullptr;
    // A tick at or before the line's start is left out, so the signs that open a line don't count.
    if (!line || !song || tick <= line->GetStartTick()) return std::nullopt;
    const auto* globals = song->GetGlobalList();
    const auto* staves = song->GetStaveList();
    std::optional<int> right;
    const auto reach = [&right](int x, int width) {
        // A negative x means that the line has no such mark. The first mark found sets the value
        // by itself, and later ones can only move it right.
        if (x >= 0) right = std::max(right.value_or(x + width), x + width);
    };
    // The line places a clef's and a key signature's mark at its left side, a time signature's
    // at its middle.
    if (staves) {
        // Searching from one tick earlier lets the sign at the tick itself count as the next one.
        reach(line->TickToX(tick, zt::kClefMark), staves->GetNextClefSpace(tick - 1).width);
        reach(line->TickToX(tick, zt::kKeySigMark), staves->GetNextKeySigSpace(tick - 1).width);
    }
    // Half the width, since x is the middle: a mark at 300 that is 40 wide ends at 320.
    if (globals) reach(line->TickToX(tick, zt::kTimeSigMark), globals->GetNextTimeSigInfo(tick - 1).width / 2);
    return right;
}

// Display objects

zt::DisplayObjectList TieImpl::CreateDisplayObjects() {
    // Called with the view set to a current line. It first puts the notes in time order, then
    // leaves early with an empty list if the curve isn't to be shown there, and finally makes one
    // main object for each piece plus the handles.
    auto from = GetFromNote();
    auto to = GetToNote();
    if (!from || !to) return {};
    // Swaps the stored links as well as the local ones, because PagePieces reads the notes again
    // through GetFromNote and GetToNote and must see the same order.
    if (to->GetTick() < from->GetTick()) {
        std::swap(m_fromNote, m_toNote);
        std::swap(from, to);
    }
    auto* view = PageView();
    const auto stave = from->GetStave();
    const auto current = view ? view->GetCurrentLine() : nullptr;
    if (!current || !stave || !zt::LineHoldsStave(*current, *stave)) return {};
    if (!zt::IsStaveShownOnTarget(*m_services->context, *stave, true)) return {};

    const int fromTick = from->GetTick();
    const int toTick = to->GetTick();
    const auto range = view->GetPageTickRange();
    // The end tick belongs to the next page. One note on the page is enough, since a curve can run
    // on from the page before or to the next.
    const auto onPage = [&range](int tick) { return tick >= range.start && tick < range.end; };
    if (!onPage(fromTick) && !onPage(toTick)) return {};

    // The control points come with the pieces: finding them is most of a curve's work.
    std::pair<owl::TPoint, owl::TPoint> controls;
    const auto pieces = PagePieces(&controls);
    if (view->GetLineTop(fromTick) == view->GetLineTop(toTick)) {
        const auto* pageSize = m_services->context->GetPageSize();
        const auto top = CurveTopOf(controls.first, controls.second);
        // Only logged; the objects are made all the same.
        if (pageSize && top.x < pageSize->GetMargins().left) {
            BOOST_LOG_TRIVIAL(debug) << "Attempted to add tie out of bounds";
        }
    }
    zt::DisplayObjectList objects;
    const auto self = GetSelf();
    // A handle's rectangle is its bare point, with no width or height.
    const auto handle = [&](const owl::TPoint& point, int kind, const std::shared_ptr<zt::IPageLine>& line) {
        objects.push_back(CreateDisplayObject(point, {point.x, point.y, point.x, point.y}, self, kind, line, -1));
    };
    for (const auto& piece : pieces) {
        objects.push_back(CreateDisplayObject(piece.anchor, piece.rect, self, GetMainDisplayKind(), piece.line, -1));
        // Handles sit on the ends as drawn, which may have been moved clear of notes, and not on
        // the stored control points. At a line break each half has just the handle of its own
        // note.
        if (piece.startHandle) handle(piece.drawn.from, GetLeftHandleKind(), piece.line);
        if (piece.endHandle) handle(piece.drawn.to, GetRightHandleKind(), piece.line);
    }
    return objects;
}

// Describes the layout of the two notes' lines, so that kept pieces can be recognised as still
// fitting: a layout stamp for each line, its top, and the height of one fixed pitch on both notes'
// staves. Nothing comes back when the lines can't be relied on for this.
std::optional<TieImpl::LinesKey> TieImpl::KeyOfLines(const zt::ITieable& from, const zt::ITieable& to) const {
    auto* view = PageView();
    if (!view) return std::nullopt;
    const auto fromStave = from.GetStave();
    const auto toStave = to.GetStave();
    LinesKey key;
    for (std::size_t i = 0; i < 2; ++i) {
        const auto line = view->FindLine(i == 0 ? from.GetTick() : to.GetTick());
        if (!line) {
            // A missing line still gets a definite mark, so that a line found later gives a
            // different key.
            key.ys[3 * i] = key.ys[3 * i + 1] = key.ys[3 * i + 2] = -1;
            continue;
        }
        key.stamps[i] = line->LayoutStamp();
        // A stamp of 0 can't tell one layout from another, so nothing may be kept for it.
        if (key.stamps[i] == 0) return std::nullopt;
        key.ys[3 * i] = line->GetTop();
        key.ys[3 * i + 1] = fromStave ? line->DisplayPitchToY(fromStave, 35, -1) : -1;
        key.ys[3 * i + 2] = toStave ? line->DisplayPitchToY(toStave, 35, -1) : -1;
    }
    return key;
}

// Returns the last result again while both the job number and the lines' key match. The key covers
// only the lines, not the curve's own shape or its notes' ticks, so reuse across changes to those
// is ruled out by the job number alone. The control points are handed over if asked for, but stay
// untouched when a note or the view is missing.
std::vector<TieImpl::PagePiece> TieImpl::PagePieces(std::pair<owl::TPoint, owl::TPoint>* controls) const {
    const auto from = GetFromNote();
    const auto to = GetToNote();
    auto* view = PageView();
    if (!from || !to || !view) return {};
    // Job 0 means that nothing is looked up or kept, and the pieces are worked out afresh.
    const std::uint64_t job = zt::SteadySongJob();
    const auto lines = job != 0 ? KeyOfLines(*from, *to) : std::nullopt;
    KeptPieces& kept = m_kept.value;
    if (lines && kept.job == job && kept.lines == *lines) {
        if (controls) *controls = kept.controls;
        return kept.pieces;
    }
    std::pair<owl::TPoint, owl::TPoint> found;
    auto pieces = WorkOutPagePieces(*from, *to, *view, found);
    if (controls) *controls = found;
    if (lines) kept = {job, *lines, found, pieces};
    return pieces;
}

// Builds the pieces from the stored shape. Each has the curve as drawn, the rectangle around it,
// and an anchor at its crown, which StretchFor later compares with a display object's position to
// find the piece again.
std::vector<TieImpl::PagePiece> TieImpl::WorkOutPagePieces(const zt::ITieable& from, const zt::ITieable& to,
                                                           const zt::IPageView& view,
                                                           std::pair<owl::TPoint, owl::TPoint>& controls) const {
    controls = GetControlPoints();
    const auto [startControl, endControl] = controls;
    const int h = GetCurveHeight();
    const int w = Width();
    const int fromTick = from.GetTick();
    const int toTick = to.GetTick();
    // The rectangle that a piece's drawing and handles stay within.
    const auto rectOf = [w](const CurvePiece& piece) {
        // With w 100 and height -100, a piece from (200, 500) to (600, 500) gets the rectangle
        // from (100, 200) to (700, 800), the same on both sides whichever way it bends.
        const int bulge = std::abs(piece.height);
        return owl::TRect{piece.from.x - w, std::min(piece.from.y, piece.to.y) - 2 * w - bulge, piece.to.x + w,
                          std::max(piece.from.y, piece.to.y) + 2 * w + bulge};
    };
    // A half's rectangle takes in the crown's height once more.
    const auto halfRectOf = [&rectOf](const CurvePiece& piece) {
        const auto rect = rectOf(piece);
        return owl::TRect{rect.left, rect.top + std::min(piece.height, 0), rect.right,
                          rect.bottom + std::max(piece.height, 0)};
    };
    const auto anchorOf = [](const CurvePiece& piece) {
        return owl::TPoint{Midway(piece.from.x, piece.to.x), Midway(piece.from.y, piece.to.y) + piece.height};
    };
    std::vector<PagePiece> pieces;
    if (view.GetLineTop(fromTick) == view.GetLineTop(toTick)) {
        const auto line = view.FindLine(fromTick);
        const CurvePiece stored{startControl, endControl, h};
        // If no line is found the stored curve is used unchanged, as there is no line whose notes
        // it could clear.
        const auto drawn = line ? ArchedOnLine(stored, *line, fromTick, toTick) : stored;
        pieces.push_back({anchorOf(drawn), rectOf(drawn), line, drawn, true, true});
        return pieces;
    }
    // Across a line break: the first line's piece runs to the right edge of the paper, the
    // second line's piece comes in from just before that line's first note. Its rectangle
    // reaches three spacings further back, over the clef and key signature, which the curve
    // would cross.
    if (const auto line = view.FindLine(fromTick)) {
        const auto drawn = ArchedOnLine({startControl, {RightEdge(), startControl.y}, h}, *line, fromTick,
                                        line->GetEndTick());
        pieces.push_back({anchorOf(drawn), halfRectOf(drawn), line, drawn, true, false});
    }
    // Each half depends on its own line being found, so a curve that leaves the view can give a
    // single piece.
    if (const auto line = view.FindLine(toTick)) {
        const auto held = HeldPartStart(*line);
        const int first = line->TickToX(line->GetFirstTick(), zt::kInterpolatedMark);
        const int x0 = held.value_or(first - 2 * w);
        // With w 100 and the first tick at x 400, the curve starts at 250 while its reach starts
        // at 200, and the rectangle goes one w further, to 100. Taking the smaller of the two x
        // values keeps the curve from running backwards when its end lies further left.
        const CurvePiece stored{{held.value_or(std::min(first - 3 * w / 2, endControl.x)), endControl.y}, endControl, h};
        const auto drawn = ArchedOnLine(stored, *line, line->GetStartTick() - 1, toTick);
        // The anchor and rectangle come from this longer stretch, while the drawing and the handle
        // use the drawn one.
        const CurvePiece reach{{x0, drawn.from.y}, drawn.to, drawn.height};
        pieces.push_back({anchorOf(reach), halfRectOf(reach), line, drawn, false, true});
    }
    return pieces;
}

// Collects the ink of the notes strictly between the two ticks and lets ArchClearOf bend the piece
// over it. Both limits are left out of the search, which is why the second half passes one tick
// before its line's start: the line's first chord then counts.
CurvePiece TieImpl::ArchedOnLine(const CurvePiece& piece, const zt::IPageLine& line, int after, int before) const {
    const auto song = m_services->song.lock();
    const auto* list = song ? song->GetNoteList() : nullptr;
    const auto from = GetFromNote();
    const auto stave = from ? from->GetStave() : nullptr;
    // Less than 2 ticks apart leaves no tick between the ends, so the piece comes back as it was.
    if (!ArchesOverNotes() || !list || !stave || before - after < 2 || !zt::LineHoldsStave(line, *stave)) return piece;
    const int s = Width();
    std::vector<owl::TRect> ink;
    const auto add = [&ink](int left, int top, int right, int bottom) {
        if (right > left && bottom > top) ink.push_back({left, top, right, bottom});
    };
    const auto addNote = [&](const Note& note) {
        // Hidden notes, those with a negative position and those on tracks not shown have no ink
        // to clear.
        if (!note.IsVisible() || note.GetX() < 0 || note.GetY() < 0) return;
        if (const auto track = note.GetTrack(); track && !track->IsShownInOutput()) return;
        const auto side = note.GetSideInk();
        // A head's glyph reaches a little beyond its half spacing each way.
        const int y = note.GetY();
        add(side.headLeft, y - 3 * s / 5, side.headRight, y + 3 * s / 5);
        // Each sign's box is stretched to the head, so the gap between them counts as ink too.
        for (const auto& sign : side.signs) add(sign.left, sign.top, side.headLeft, sign.bottom);
        if (const auto& stem = side.stem) {
            // A flag widens the stem's box to its own right side, but never to less than the
            // stem's thickness.
            const int right = side.flag ? std::max(side.flag->right, stem->x + s / 10) : stem->x + s / 10;
            add(stem->x - s / 10, stem->top, right, stem->bottom);
        }
        if (const auto dots = note.GetDotsInk()) add(dots->left, dots->top, dots->right, dots->bottom);
        if (const auto accent = note.GetArticulationInk()) add(accent->left, accent->top, accent->right, accent->bottom);
    };
    // The stave's own chords between the ends: most curves have none.
    list->ForEachNoteTick(*stave, after + 1, before - 1, false, [&](int tick) {
        list->ForEachNoteAt(tick, *stave, [&](const NoteList::Entry& entry) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get())) addNote(*note);
            return true;
        });
        return true;
    });
    if (ink.empty()) return piece;
    // The same number of steps as the curve setting gives, since a coarse curve of straight
    // strokes lies lower between its corners than a smooth arc.
    const int steps = DisplaySettingsOf(m_services->context).CurveAccuracy;
    return ArchClearOf(piece, ink, GetHandleRadius(), s / 4, s, steps);
}

namespace {

// How far a curve drawn in the steps bends at the fraction of its length, as a share of its
// crown: the arc the page draws, each step a straight stroke.
double ArchLift(double at, int steps) {
    // Scaled so that both ends give 0 and the top of the arc gives 1.
    const auto lift = [steps](int i) {
        if (i <= 0 || i >= steps) return 0.0;
        const auto round = [steps](int j) {
            const double v = kTieArc / 2 - j * kTieArc / steps;
            return std::sqrt(std::max(0.0, 1 - v * v));
        };
        const double w0 = round(0);
        // A flat arc would make the divisor 0, so it counts as no lift.
        return w0 >= 1.0 ? 0.0 : (round(i) - w0) / (1 - w0);
    };
    const double step = std::clamp(at, 0.0, 1.0) * steps;
    // Keeps the far end in the last step. With 4 steps, 0.6 falls at 2.4: the lift is that of
    // corner 2 plus 0.4 of the way to corner 3.
    const int i = std::min(static_cast<int>(step), steps - 1);
    return lift(i) + (lift(i + 1) - lift(i)) * (step - i);
}

// A place along the curve where it must move toward its bend: the fraction of its length, the
// share of a deeper crown it gains there, and how far it must move.
struct ArchNeed {
    double at = 0;
    double lift = 0;
    double need = 0;
};

// The end moves that clear the needs left after the crown: the line over them (both ends moved
// by no less than nothing) that is lowest at the middle, as the start's and the end's move.
std::pair<double, double> EndMoves(std::vector<std::pair<double, double>> points) {
    // These two points stand for ends that may not move backwards, and they make sure that the
    // hull spans the whole length.
    points.emplace_back(0.0, 0.0);
    points.emplace_back(1.0, 0.0);
    std::sort(points.begin(), points.end());
    std::vector<std::pair<double, double>> hull;
    for (const auto& p : points) {
        // Drops a point that lies on or under the line from the one before it to the new one,
        // which leaves the upper hull.
        while (hull.size() >= 2) {
            const auto& o = hull[hull.size() - 2];
            const auto& a = hull.back();
            if ((a.first - o.first) * (p.second - o.second) - (a.second - o.second) * (p.first - o.first) < 0) break;
            hull.pop_back();
        }
        hull.push_back(p);
    }
    for (std::size_t i = 1; i < hull.size(); ++i) {
        const auto& a = hull[i - 1];
        const auto& b = hull[i];
        // Skips upright edges, which would divide by 0, and goes on to the edge over the middle.
        // Its height at 0.5 is half the sum of both end moves, so this edge gives the smallest
        // sum.
        if (b.first <= a.first || b.first < 0.5) continue;
        const double slope = (b.second - a.second) / (b.first - a.first);
        // The edge is extended to both ends. A single need of 6 at 0.25 gives the edge from (0.25,
        // 6) to (1, 0), with slope -8: the start moves by 8 and the end by 0, less in all than
        // moving both by 6.
        const double start = a.second - slope * a.first;
        return {std::max(0.0, start), std::max(0.0, start + slope)};
    }
    return {0.0, 0.0};
}

}  // namespace

// Moves the ends up or down and deepens the crown until the curve's inner side clears the boxes by
// the clearance, choosing the smallest total move. The ends' x values and the side of the bend
// never change.
CurvePiece ArchClearOf(const CurvePiece& piece, std::span<const owl::TRect> ink, int thickness, int clearance,
                       int spacing, int steps) {
    const int length = piece.to.x - piece.from.x;
    // A flat piece has no side to bend to, and a length of 0 would divide by 0 below.
    if (length <= 0 || steps < 1 || piece.height == 0) return piece;
    const bool up = piece.height < 0;
    // The inside of the crescent, toward its ends' chord.
    const int half = thickness / 2;
    // The inner edge lies half a thickness nearer the chord than the middle of the stroke, and it
    // is the part that would touch the ink first.
    const double inside = up ? piece.height + half : piece.height - half;
    std::vector<ArchNeed> needs;
    for (const auto& box : ink) {
        // Only the part of a box between the ends matters; one wholly to the left or right is
        // skipped by the check below.
        const int left = std::max<int>(box.left, piece.from.x);
        const int right = std::min<int>(box.right, piece.to.x);
        if (right < left) continue;
        // The inside is bent one way between the box's sides: it comes nearest at one of them.
        for (const int x : {left, right}) {
            const double at = static_cast<double>(x - piece.from.x) / length;
            const double lift = ArchLift(at, steps);
            // The height on the straight line between the ends, plus the share of the crown at
            // that place.
            const double y = piece.from.y + (piece.to.y - piece.from.y) * at + inside * lift;
            const double need = up ? y - (box.top - clearance) : (box.bottom + clearance) - y;
            if (need > 0) needs.push_back({at, lift, need});
        }
    }
    if (needs.empty()) return piece;
    const int crown = std::abs(piece.height);
    // The crown may grow to a quarter of the length or four spacings, whichever is less, but a
    // crown already deeper is kept. With length 1200, spacing 100 and crown 100 the limit is 300,
    // so up to 200 can be added.
    const int deepest = std::max(crown, std::min(length / 4, 4 * spacing));
    // The crowns to try: every tenth of a spacing, and each that alone clears one need.
    const int most = deepest - crown;
    std::vector<int> crowns;
    for (int deeper = 0; deeper <= most; deeper += std::max(1, spacing / 10)) crowns.push_back(deeper);
    for (const auto& need : needs) {
        // At the very ends the lift is 0: no crown helps there, and only moving the end can meet
        // the need.
        if (need.lift > 0) crowns.push_back(static_cast<int>(std::ceil(need.need / need.lift)));
    }
    std::erase_if(crowns, [most](int deeper) { return deeper > most; });
    std::sort(crowns.begin(), crowns.end());
    double best = std::numeric_limits<double>::max();
    CurvePiece cleared = piece;
    for (const int deeper : crowns) {
        std::vector<std::pair<double, double>> left;
        left.reserve(needs.size());
        // What a deeper crown leaves to be done by the ends. A need of 30 at lift 0.5 is down to
        // 10 after 40 more crown.
        for (const auto& need : needs) left.emplace_back(need.at, need.need - deeper * need.lift);
        const auto [start, end] = EndMoves(std::move(left));
        const double cost = start + end + deeper;
        // The crowns run from shallow to deep, so at equal cost the shallower one wins.
        if (cost >= best) continue;
        best = cost;
        // What rounding leaves over is no move.
        const int toStart = static_cast<int>(std::ceil(start - 1e-6));
        const int toEnd = static_cast<int>(std::ceil(end - 1e-6));
        // The moves and the added crown are plain distances; the sign turns them toward the bend.
        const int sign = up ? -1 : 1;
        cleared = {{piece.from.x, piece.from.y + sign * toStart},
                   {piece.to.x, piece.to.y + sign * toEnd},
                   piece.height + sign * deeper};
    }
    return cleared;
}

// The x where a held part on this line ends, for a tie whose first note gives one. Other kinds get
// nothing and start from the line's first tick instead.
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
    // Shared by the shape setters: nothing happens if editing is barred or the value is already
    // there. The snapshot must be taken before the field changes, and the action fired after, so
    // that listeners read the new value.
    if (!IsEditAllowed() || field == value) return;
    BuildUndoObject();
    field = clamp(value);
    FireAction(kTieChanged);
}

void TieImpl::SetFlip(int flip) {
    SetShape(m_flip, flip, [](int value) { return value; });
}

// The lower limit comes last, so the result is never negative. With a limit of 20, 25 becomes 20
// and -3 becomes 0.
int TieImpl::ClampExtension(int value) const {
    return std::max(std::min(value, ConfigInt(zt::setting::kDisplayMaxCurveExtension)), 0);
}

// The same limit to the left and right: with 20, -25 becomes -20.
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
    // The minimum is applied last, so it wins if the two settings contradict each other.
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
