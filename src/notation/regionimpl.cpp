#include "notation/regionimpl.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/displaysettings.h"
#include "core/icontext.h"
#include "core/ipagesize.h"
#include "core/ipageview.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/logsource.h"
#include "core/undorecordingpause.h"
#include "notation/notationdrawing.h"
#include "notation/operationnames.h"
#include "notation/verticalclearance.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dcguards.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/track.h"

namespace {

constexpr const char* kSource = "regionimpl.cpp";

using notation::BarOrTickX;

// The least a region drawn on one line reaches from its start handle to its end handle, in
// half stave spacings: the two handles apart, and a bracket's line beyond its number.
constexpr int kShortestDrawnHalfSpaces = 3;

}  // namespace

RegionImpl::RegionImpl(const zt::ModelServices& services, const std::weak_ptr<Track>& track,
                       const std::weak_ptr<Stave>& stave, int tick, int endTick, int tone, int objectType)
    : MusicObjectImpl(services, track, stave, tick, tone, objectType, NoteFlags{}, false, 0, 0, 0, 0, 0, {}, false),
      m_endTick(endTick) {}

std::shared_ptr<ISong> RegionImpl::LockSongAt(const char* source, int line) const {
    return notation::LockSong(m_services->song, source, line);
}

bool RegionImpl::OpenEditOperation(int line) {
    const auto song = LockSongAt(SourceFile(), line);
    if (!song) return false;
    song->StartNewOperation(zt::NotationOperationName(GetKind(), zt::NotationOperation::Edit));
    return true;
}

int RegionImpl::Spacing() const {
    return m_services->context ? m_services->context->GetWidth() : 0;
}

int RegionImpl::PrintableRight() const {
    const auto* page = m_services->context ? m_services->context->GetPageSize() : nullptr;
    return page ? page->GetPaperSize().cx - page->GetMargins().right : 0;
}

int RegionImpl::MinimumSpan() const {
    return Settings().MinimumRegionSpan;
}

void RegionImpl::SetEndTick(int tick) {
    if (!IsEditAllowed() || tick == m_endTick) return;
    BuildUndoObject();
    m_endTick = tick;
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void RegionImpl::SetTick(int tick) {
    if (!IsEditAllowed()) return;
    const int oldEnd = m_endTick;
    const int delta = tick - m_tick;
    BuildUndoObject();
    MusicObjectImpl::SetTick(tick);
    // Set directly: the start's change notice covers both.
    m_endTick = oldEnd + delta;
}

void RegionImpl::MoveTo(const owl::TPoint&, int partKind) {
    m_draggedPart = partKind;
    if (const auto song = LockSongAt(kSource, zt::ThisLine())) song->StartNewOperation("Move RegionImpl");
}

void RegionImpl::DropAt(const owl::TPoint&, const owl::TPoint& to, const std::shared_ptr<Stave>& stave, int tick, int,
                        int partKind) {
    if (m_services->context && m_services->context->IsPlayBusy()) return;
    if (!LockSongAt(kSource, zt::ThisLine())) return;
    const int minimum = MinimumSpan();
    if (partKind == kWholeKind || partKind == kStartKind) {
        const int span = m_endTick - m_tick;
        BuildUndoObject();
        // The snapshot above belongs to the drag's operation; the setters add nothing to it.
        zt::UndoRecordingPause pause(m_services->undoManager);
        SetTick(tick);
        SetEndTick(tick + span);
        if (m_endTick < tick + minimum) SetEndTick(tick + minimum);
        auto* view = PageView();
        if (const auto line = view ? view->FindLine(tick) : nullptr) {
            SetTone(static_cast<std::int16_t>(line->YToDisplayPitch(stave, to.y, -1)));
        }
        SetStave(stave);
    } else if (partKind == kEndKind || partKind == kEndPointKind) {
        BuildUndoObject();
        zt::UndoRecordingPause pause(m_services->undoManager);
        SetEndTick(tick < m_tick + minimum ? m_tick + minimum : tick);
    }
    FireAction(static_cast<int>(zt::ActionType::Changed));
}

void RegionImpl::DrawDragImage(owl::TDC& dc, const owl::TPoint&, int tick, int tone,
                               const std::shared_ptr<Stave>& stave, bool) {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return;
    const int s = Spacing();
    int y = 0;
    int left = 0;
    int right = 0;
    if (m_draggedPart == kEndKind || m_draggedPart == kEndPointKind) {
        y = line->DisplayPitchToY(GetStave(), m_tone, -1);
        left = GetXPosition(m_tick);
        right = BarOrTickX(*line, tick);
    } else {
        y = line->DisplayPitchToY(stave, tone, -1);
        const int length = std::max(m_endTick - m_tick, MinimumSpan());
        left = GetXPosition(tick);
        right = tick + length < line->GetEndTick() ? BarOrTickX(*line, tick + length)
                                                   : line->TickToX(line->GetEndTick(), zt::kInterpolatedMark);
    }
    view->DrawXorRect(dc, {left, y - s}, {right, y + s});
}

int RegionImpl::GetXPosition(int tick) const {
    auto* view = PageView();
    const auto line = view ? view->FindLine(tick) : nullptr;
    if (!line) return -1;
    // The tick asked for, not the region's own start: the tools show a palette's new region
    // and a dragged one where the mouse would put it.
    return StartX(*line, tick);
}

int RegionImpl::StartX(const zt::IPageLine& line, int tick) {
    if (tick > line.GetStartTick()) return BarOrTickX(line, tick);
    // On a line's first bar the mark starts over the bar's first note, after the clef and the
    // signs, not at the line's left edge under the bar number and over the brace.
    return line.TickToX(line.GetStartTick(), zt::kInterpolatedMark);
}

bool RegionImpl::IsInSongList() const {
    const auto song = LockSongAt(kSource, zt::ThisLine());
    const NoteList* list = song ? song->GetNoteList() : nullptr;
    return list && list->Contains(std::const_pointer_cast<MusicObjectImpl>(GetSelf()));
}

void RegionImpl::AddToSongList(int mode) {
    const auto song = LockSongAt(kSource, zt::ThisLine());
    if (NoteList* list = song ? song->GetNoteList() : nullptr) list->Add(GetSelf(), mode);
}

void RegionImpl::RemoveFromSongList(int mode) {
    const auto song = LockSongAt(kSource, zt::ThisLine());
    if (NoteList* list = song ? song->GetNoteList() : nullptr) list->Detach(GetSelf(), mode);
}

void RegionImpl::RestoreUndoData(const zt::IUndoable& snapshot) {
    if (const auto* other = dynamic_cast<const RegionImpl*>(&snapshot)) {
        const auto mine = GetTrack();
        const auto theirs = other->GetTrack();
        // The note list keys objects by track too: leave under the old key, come back under the new.
        const bool relist = mine && theirs && mine != theirs;
        if (relist) RemoveFromSongList(0);
        RestoreBaseUndoData(*other);
        if (relist) AddToSongList(0);
    }
    // The next edit takes a fresh snapshot.
    if (m_services->undoManager) m_undoOperation = m_services->undoManager->GetOperationNumber() - 1;
}

void RegionImpl::RestoreBaseUndoData(const zt::IPersistable& snapshot) {
    if (const auto* other = dynamic_cast<const RegionImpl*>(&snapshot)) m_endTick = other->m_endTick;
    MusicObjectImpl::RestoreBaseUndoData(snapshot);
}

std::vector<RegionImpl::Part> RegionImpl::Parts() const {
    auto* view = PageView();
    if (!view) return {};
    const auto startLine = view->FindLine(m_tick);
    const auto endLine = view->FindLine(m_endTick);
    // An octave line from a page before to a page after still reads on every line between.
    if (!startLine && !endLine && !SpansMiddleLines()) return {};
    const auto stave = GetStave();
    const int s = Spacing();
    int xS = 0, yS = 0, xE = 0, yE = 0, xL = 0;
    if (startLine) {
        xS = StartX(*startLine, m_tick);
        yS = startLine->DisplayPitchToY(stave, m_tone, -1);
    }
    if (endLine) {
        // The last tick of a line reaches the edge of the printable page; the line's end
        // tick belongs to the next line.
        xE = m_endTick == endLine->GetEndTick() - 1 ? PrintableRight() : BarOrTickX(*endLine, m_endTick);
        yE = endLine->DisplayPitchToY(stave, m_tone, -1);
        xL = endLine->TickToX(endLine->GetStartTick(), zt::kInterpolatedMark);
    }
    xS += s / 4;
    xE -= s / 4;
    if (startLine && endLine && yS == yE) {
        // In a narrow bar the end would stand on the start: its handle could not be taken
        // alone, and a bracket would have no line to show.
        xE = std::max(xE, xS + kShortestDrawnHalfSpaces * s / 2);
        const int y = ClearOfMusicY(*startLine, xS, xE, yS);
        return {{{{xS, y}, {xS - s, y - 2 * s, xE + s, y + 2 * s}, kWholeKind, -1}, startLine},
                {{{xE, y}, {xE, y, xE, y}, kEndPointKind, -1}, endLine}};
    }
    // A part whose end is not on this page is left out.
    std::vector<Part> parts;
    // A part that runs on past its line reaches the page's edge, or the closing bar line of a
    // line that ends short of it (the song's last).
    const auto rightOf = [this](const zt::IPageLine& line) {
        const int closing = line.TickToX(line.GetEndTick(), zt::kBarMark);
        return closing > 0 ? std::min(closing, PrintableRight()) : PrintableRight();
    };
    if (startLine) {
        const int right = rightOf(*startLine);
        yS = ClearOfMusicY(*startLine, xS, right, yS);
        parts.push_back({{{xS, yS}, {xS - s, yS - 2 * s, right + s, yS + 2 * s}, kStartKind, -1}, startLine});
    }
    if (SpansMiddleLines()) {
        // An octave line that runs past the song's end ends with the song's last line.
        const auto song = endLine ? nullptr : m_services->song.lock();
        const int layoutEnd = song ? song->GetLayoutEndTime() : -1;
        const int songEnd = layoutEnd != -1 ? layoutEnd : song ? song->GetSongEndTime() : -1;
        for (const auto& line : MiddleLines(*view, startLine, endLine)) {
            // A page of another block of staves shows the line without this stave.
            const int pitchY = line->DisplayPitchToY(stave, m_tone, -1);
            if (pitchY < 0) continue;
            const int right = rightOf(*line);
            const int left = line->TickToX(line->GetStartTick(), zt::kInterpolatedMark) + s / 4;
            const int y = ClearOfMusicY(*line, left, right, pitchY);
            if (songEnd > 0 && line->GetEndTick() >= songEnd) {
                parts.push_back({{{right, y}, {left - s, y - 2 * s, right + s, y + 2 * s}, kEndKind, -1}, line});
                continue;
            }
            parts.push_back({{{left, y}, {left - s, y - 2 * s, right + s, y + 2 * s}, kMiddleKind, -1}, line});
        }
    }
    if (endLine) {
        // An octave line's end part opens with its sign, which may reach past a near end.
        yE = ClearOfMusicY(*endLine, xL, SpansMiddleLines() ? std::max(xE, xL + 3 * s) : xE, yE);
        parts.push_back({{{xE, yE}, {xL - s, yE - 2 * s, xE + s, yE + 2 * s}, kEndKind, -1}, endLine});
    }
    return parts;
}

std::vector<int> RegionImpl::BarLinesOfPart(int kind, int y) const {
    auto* view = PageView();
    const auto song = m_services->song.lock();
    const GlobalList* globals = song ? song->GetGlobalList() : nullptr;
    if (!view || !globals) return {};
    const auto startLine = view->FindLine(m_tick);
    const auto endLine = view->FindLine(m_endTick);
    std::shared_ptr<zt::IPageLine> line = kind == kEndKind ? endLine : startLine;
    // A part on a line between the ends, or at the end of the song where the line runs on.
    if (kind == kMiddleKind || !line) {
        // The line whose stave stands nearest the part.
        int nearest = std::numeric_limits<int>::max();
        for (const auto& each : MiddleLines(*view, startLine, endLine)) {
            const int distance = std::abs(each->DisplayPitchToY(GetStave(), m_tone, -1) - y);
            if (distance < nearest) {
                nearest = distance;
                line = each;
            }
        }
    }
    if (!line) return {};
    const int crotchet = song->GetCrotchetDuration();
    std::vector<int> xs;
    for (int bar = globals->TimeToBar(line->GetStartTick(), crotchet);; ++bar) {
        const int tick = globals->BarToTime(bar, crotchet);
        if (tick > line->GetEndTick()) break;
        const int x = line->TickToX(tick, zt::kBarMark);
        if (x != -1) xs.push_back(x);
        if (tick == line->GetEndTick()) break;
    }
    return xs;
}

std::vector<std::shared_ptr<zt::IPageLine>> RegionImpl::MiddleLines(const zt::IPageView& view,
                                                                    const std::shared_ptr<zt::IPageLine>& startLine,
                                                                    const std::shared_ptr<zt::IPageLine>& endLine) const {
    std::vector<std::shared_ptr<zt::IPageLine>> lines;
    // Lines compare by their starts: a page may hand out a new object for a line each time.
    const int stop = endLine ? endLine->GetStartTick() : m_endTick;
    const auto between = [&](const std::shared_ptr<zt::IPageLine>& line) {
        return line && line->GetStartTick() > m_tick && line->GetStartTick() < stop &&
               (!startLine || line->GetStartTick() > startLine->GetStartTick());
    };
    if (startLine) {
        for (auto line = view.FindLine(startLine->GetEndTick()); between(line); line = view.FindLine(line->GetEndTick())) {
            // Each line starts after the one before it: a line that held no tick would repeat.
            if (!lines.empty() && line->GetStartTick() <= lines.back()->GetStartTick()) break;
            lines.push_back(line);
        }
    } else if (endLine) {
        for (auto line = view.FindLine(endLine->GetStartTick() - 1); between(line);
             line = view.FindLine(line->GetStartTick() - 1)) {
            if (!lines.empty() && line->GetStartTick() >= lines.back()->GetStartTick()) break;
            lines.push_back(line);
        }
        std::reverse(lines.begin(), lines.end());
    } else {
        // Neither end on the page: every line of the page lies between them.
        for (auto line = view.FindLine(view.GetPageTickRange().start); between(line);
             line = view.FindLine(line->GetEndTick())) {
            if (!lines.empty() && line->GetStartTick() <= lines.back()->GetStartTick()) break;
            lines.push_back(line);
        }
    }
    return lines;
}

int RegionImpl::ClearOfMusicY(const zt::IPageLine& line, int left, int right, int y) const {
    const int s = Spacing();
    const auto reach = MarkReach();
    const auto song = m_services->song.lock();
    if (!reach || !song || y < 0) return y;
    const notation::SignExtent mark{left, right, reach->ascent * s / 8, reach->descent * s / 8, y};
    return notation::MarkBaseline(*song, line, GetStave(), mark, reach->below, s);
}

zt::DisplayObjectList RegionImpl::CreateDisplayObjects() {
    zt::DisplayObjectList placed;
    for (const auto& part : Parts()) {
        const auto& p = part.placement;
        placed.push_back(CreateDisplayObject(p.anchor, p.rect, GetSelf(), p.kind, part.line, p.index));
    }
    return placed;
}

void RegionImpl::ReDisplay() {
    if (auto* view = PageView()) view->ShowObject(GetSelf());
}

void RegionImpl::Incorporate(int, const std::shared_ptr<Stave>& stave, const std::shared_ptr<Track>& track, int tick,
                             int displayPitch) {
    if (m_services->context && m_services->context->IsPlayBusy()) return;
    const auto song = LockSongAt(SourceFile(), zt::ThisLine());
    if (!song) return;
    const auto number = AskNumberForAdding();
    if (!number) return;
    // A new region is one crotchet long, drawn at the position clicked.
    auto region = MakeRegion(song, track, stave, tick, tick + song->GetCrotchetDuration(), displayPitch, *number);
    song->StartNewOperation(zt::NotationOperationName(GetKind(), zt::NotationOperation::Add));
    region->AddToSongList(AddMode());
    AfterAdding();
}

std::optional<RegionImpl::Stroke> RegionImpl::StrokeOf(int y, const zt::IDisplayItem& item) const {
    const auto rect = item.GetRect();
    if (rect.right == rect.left) return std::nullopt;
    const int s = Spacing();
    const auto track = GetTrack();
    const COLORREF colour = track ? track->GetDisplayColor() : 0;
    return Stroke{rect.left + s, rect.right - s, y, s, item.GetKind(), colour};
}

const DisplaySettings& RegionImpl::Settings() const {
    return DisplaySettingsOf(m_services->context);
}

void RegionImpl::DrawMarkLine(owl::TDC& dc, const Stroke& stroke, const MarkLine& shape) {
    int xl = stroke.x0;
    if (stroke.HoldsStart()) {
        notation::DrawMusicChar(dc, shape.character, stroke.x0, shape.markY);
        xl += 3 * stroke.s;
    }
    if (xl >= stroke.x1) return;
    owl::TPen pen(owl::TColor(stroke.colour), shape.width);
    owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    if (shape.dashed) {
        notation::DrawDashedLine(dc, xl, shape.lineY, stroke.x1, 2 * stroke.s, shape.gaps, stroke.s / 4);
        dc.MoveTo(stroke.x1, shape.lineY);
    } else {
        dc.MoveTo(xl, shape.lineY);
        dc.LineTo(stroke.x1, shape.lineY);
    }
    if (shape.hookY != shape.lineY) dc.LineTo(stroke.x1, shape.hookY);
}

void RegionImpl::DrawHairpin(owl::TDC& dc, const Stroke& stroke, int width, const std::array<owl::TPoint, 3>& points) {
    owl::TPen pen(owl::TColor(stroke.colour), width);
    owl::TSelectGuard<HPEN> selected(dc, static_cast<HPEN>(pen));
    dc.Polyline(points.data(), static_cast<int>(points.size()));
}

void RegionImpl::DrawHairpinRegion(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item, bool opens, int gap,
                                   int penWidth) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const int half = (5 * gap) / 2;
    const int point = opens ? stroke->x0 : stroke->x1;
    const int mouth = opens ? stroke->x1 : stroke->x0;
    DrawHairpin(dc, *stroke, 5 * penWidth, {{{mouth, y - half}, {point, y}, {mouth, y + half}}});
    FinishDraw(dc, x, y);
}

void RegionImpl::DrawOctaveRegion(owl::TDC& dc, int x, int y, const zt::IDisplayItem& item, bool above) {
    const auto stroke = StrokeOf(y, item);
    if (!stroke) return;
    const int s = stroke->s;
    const auto& settings = Settings();
    const int lineY = above ? y - s : y + s;
    // The hook closes the octave line where it ends: a part broken off at the end of a line
    // runs on to the next line without one, as engravers break it.
    const int hookY = !stroke->HoldsEnd() ? lineY : above ? lineY + (3 * s) / 2 : lineY - (3 * s) / 2;
    // Bar lines joining this stave to the next cross the gap the line stands in: its dashes
    // leave them clear, and a hook that would stand on one (at a line's end, or where the line
    // ends with a bar) stands two spacings before it, clear of the bar's number too.
    auto bars = BarLinesOfPart(stroke->kind, y);
    Stroke drawn = *stroke;
    // The sign stands again at the start of every later line the octave line reaches, so that
    // a reader who turns to that line knows how its notes sound: drawn as a start there.
    if (drawn.kind == kMiddleKind) drawn.kind = kStartKind;
    if (drawn.kind == kEndKind) drawn.kind = kWholeKind;
    for (const int bar : bars) {
        if (std::abs(bar - drawn.x1) <= 2 * s) drawn.x1 = std::min(drawn.x1, bar - 2 * s);
    }
    // The mark, three spacings wide, of a line that starts on the last note before a bar line
    // in a close bar would stand on that bar line: it stands half a spacing before it instead,
    // over the end of the bar.
    if (drawn.HoldsStart()) {
        for (const int bar : bars) {
            if (bar > drawn.x0 && bar < drawn.x0 + 3 * s + s / 2) {
                drawn.x0 = bar - 3 * s - s / 2;
                break;
            }
        }
    }
    DrawMarkLine(dc, drawn,
                 {OctaveMark(settings), y + s, lineY, hookY, 5 * settings.OctaveRegionLineThickness, true,
                  std::move(bars)});
    FinishDraw(dc, x, y);
}

int RegionImpl::OctaveMark(const DisplaySettings& settings) {
    return settings.OctaveRegionUse8va == 0 ? 150 : 151;
}

void RegionImpl::FinishDraw(owl::TDC& dc, int x, int y) {
    m_handleShown = 0;
    if (IsSelected()) ShowHandleAt(dc, x, y);
}
