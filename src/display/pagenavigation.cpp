// The page window's navigation: page steps, the mouse wheel, the horizontal scroll bar, and
// the keyboard marker.
#include <algorithm>
#include <cmath>

#include <boost/log/trivial.hpp>

#include "core/appsettings.h"
#include "core/cursorlocation.h"
#include "core/icontext.h"
#include "core/imusictool.h"
#include "core/ipagesize.h"
#include "core/isong.h"
#include "core/iundomanager.h"
#include "core/positiontext.h"
#include "display/displaylist.h"
#include "display/divisionspacing.h"
#include "display/pagetable.h"
#include "display/pagewindow.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "platform/gdi/dc.h"
#include "platform/kit/scroller.h"
#include "platform/kit/systemmetrics.h"
#include "platform/kit/windefs.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "song/track.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

constexpr int kDefaultWheelLines = 3;
// The cross reaches this many pixels from the marker point.
constexpr int kMarkerArm = 10;
// A page step can always be undone by the repaint; this only stops a view that never settles.
constexpr int kMaxViewSteps = 1000;
// The play position shows on the middle line.
constexpr std::int16_t kMiddleStep = 35;

}  // namespace

// ---------------------------------------------------------------- page steps

bool PageWindow::PgUp() {
    if (Scroller->YPos <= 0) {
        Scroller->YPos = 0;
        return false;
    }
    Scroller->YPos = std::max(Scroller->YPos - Scroller->YPage, 0L);
    return true;
}

bool PageWindow::PgDn() {
    if (Scroller->YPos + Scroller->YPage >= Scroller->YRange) {
        Scroller->YPos = Scroller->YRange - Scroller->YPage;
        return false;
    }
    Scroller->YPos = std::min(Scroller->YPos + Scroller->YPage, Scroller->YRange - Scroller->YPage);
    return true;
}

bool PageWindow::PgLeft() {
    const bool moved = Scroller->XPos > 0;
    if (moved) Scroller->XPos -= Scroller->XPage;
    Scroller->XPos = std::max(Scroller->XPos, 0L);
    return moved;
}

bool PageWindow::PgRight() {
    const bool moved = Scroller->XPos < Scroller->XRange;
    if (moved) Scroller->XPos += Scroller->XPage;
    Scroller->XPos = std::min(Scroller->XPos, Scroller->XRange);
    return moved;
}

// ---------------------------------------------------------------- wheel and scroll bar

void PageWindow::EvMouseWheel(UINT modKeys, int zDelta, const owl::TPoint& point) {
    if (!Scroller) {
        owl::TWindow::EvMouseWheel(modKeys, zDelta, point);
        return;
    }
    const int d = (modKeys & MK_SHIFT) ? zDelta * 4 : zDelta;
    UINT wheelLines = 0;
    const int lines = owl::SystemParametersInfo(owl::SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0)
                          ? static_cast<int>(wheelLines)
                          : kDefaultWheelLines;
    if (modKeys & MK_CONTROL) {
        if (d > 0) {
            ZoomIn((d * lines) / 12);
        } else {
            ZoomOut((-d * lines) / 12);
        }
        Refresh();
        return;
    }
    long distance = 0;
    if (lines == -1) {
        distance = d > 0 ? -Scroller->YPage : Scroller->YPage;
    } else {
        // MulDiv: rounded to the nearest.
        const double scaled = std::round(-20.0 * d * lines / 120.0);
        distance = static_cast<long>(scaled) * Scroller->YLine;
    }
    const long maxX = std::max(Scroller->XRange - Scroller->XPage, 0L);
    const long maxY = std::max(Scroller->YRange - Scroller->YPage, 0L);
    const long newX = std::clamp(Scroller->XPos, 0L, maxX);
    const long newY = std::clamp(Scroller->YPos + distance, 0L, maxY);
    if (newX == Scroller->XPos && newY == Scroller->YPos) return;
    if (m_notifier) m_notifier->Notify("PageWindow.Scroll", "start");
    Scroller->ScrollTo(Scroller->XPos, Scroller->YPos + distance);
    if (m_notifier) m_notifier->Notify("PageWindow.Scroll", "finish");
}

void PageWindow::EvHScroll(UINT scrollCode, UINT thumbPos, owl::TWindow* control) {
    if (m_notifier) m_notifier->Notify("PageWindow.Scroll", "start");
    owl::TWindow::EvHScroll(scrollCode, thumbPos, control);
    if (m_notifier) m_notifier->Notify("PageWindow.Scroll", "finish");
}

// The tools take their feedback away before the page moves under it.
void PageWindow::EvVScroll(UINT scrollCode, UINT thumbPos, owl::TWindow* control) {
    if (m_notifier) m_notifier->Notify("PageWindow.Scroll", "start");
    owl::TWindow::EvVScroll(scrollCode, thumbPos, control);
    if (m_notifier) m_notifier->Notify("PageWindow.Scroll", "finish");
}

// ---------------------------------------------------------------- the keyboard marker

void PageWindow::SetMarkerPoint(const owl::TPoint& point) {
    m_markerPlaced = true;
    if (point == m_markerPoint) return;
    m_markerPoint = point;
    if (m_notifier) m_notifier->Notify("PageWindow.MarkerPos", FormatIntPair({point.x, point.y}));
}

void PageWindow::DrawMarker(owl::TDC& dc) {
    // A marker never placed has no point of its own: the page's origin is none.
    if (!m_markerPlaced) return;
    SetWorld(dc);
    owl::TPoint arm[2] = {{0, 0}, {kMarkerArm, 0}};
    dc.DPtoLP(arm, 2);
    const int d = arm[1].x - arm[0].x;
    const auto& p = m_markerPoint;
    DrawXorLine(dc, p.x - d, p.y, p.x + d, p.y);
    DrawXorLine(dc, p.x, p.y - d, p.x, p.y + d);
}

void PageWindow::ShowMarker(owl::TDC& dc) {
    if (m_context->GetDrawTarget() != zt::kScreenTarget) return;
    if (!m_markerShown) DrawMarker(dc);
    m_markerShown = true;
}

void PageWindow::ForgetMarker() {
    // The cross stood where the song that went had the tick; the repaint takes it away and
    // nothing draws it again until the marker is placed in this song.
    m_markerShown = false;
    m_markerPlaced = false;
    m_markerTick = 0;
    m_markerPitch = kMiddleStep;
    m_staveUnderCursor.reset();
    m_context->SetMarkerTick(0);
    m_context->SetMarkerPitch(kMiddleStep);
    if (IsCreated()) Invalidate(true);
}

void PageWindow::RepaintNow() {
    Invalidate(false);
    UpdateWindow();
}

void PageWindow::ShowPage(int page) {
    auto* table = m_context->GetBarLayoutTable();
    if (!table) return;
    table->LayoutPages(page);
    if (auto* list = m_displayList.get()) {
        if (TakeBuiltLines(m_context->GetPageCount()))
            list->RedrawPage();
        else
            list->SetNeedsRebuild(true);
    }
    RepaintNow();
}

void PageWindow::TurnPage(int direction) {
    const auto* table = m_context->GetBarLayoutTable();
    if (!table) return;
    // With the staves split into blocks, the pages in between show the same bars on other
    // staves: the bars before or after are on the same block one cycle away.
    const int page = m_context->GetPageCount() + direction * table->PagesPerCycle();
    if (page < 1 || page > PageTable::kPageLimit) return;
    ShowPage(page);
}

owl::TPoint PageWindow::BringIntoView(owl::TDC& dc, owl::TPoint target) {
    for (int step = 0; step < kMaxViewSteps; ++step) {
        const auto logical = [this, &dc](long pixels) {
            int length = static_cast<int>(pixels);
            DeviceToLogicalLength(dc, length);
            return length;
        };
        const int top = logical(std::max(Scroller->YPos, 0L));
        const int bottom = logical(std::min(Scroller->YPos + Scroller->YPage, Scroller->YRange + Scroller->YPage));
        const int left = logical(std::max(Scroller->XPos, 0L));
        const int right = logical(std::min(Scroller->XPos + Scroller->XPage, Scroller->XRange + Scroller->XPage));
        target.x = std::clamp(target.x, 0, std::max(logical(Scroller->XRange + Scroller->XPage), 0));
        target.y = std::clamp(target.y, 0, std::max(logical(Scroller->YRange + Scroller->YPage), 0));
        const bool inside = target.x >= left && target.x <= right && target.y >= top && target.y <= bottom;
        if (inside) break;
        const long oldX = Scroller->XPos;
        const long oldY = Scroller->YPos;
        if (target.y > bottom) {
            PgDn();
            RepaintNow();
        } else if (target.y < top) {
            PgUp();
            RepaintNow();
        }
        if (target.x > right) {
            PgRight();
            RepaintNow();
        } else if (target.x < left) {
            PgLeft();
            RepaintNow();
        }
        if (Scroller->XPos == oldX && Scroller->YPos == oldY) break;
    }
    return target;
}

void PageWindow::SetMarkerPos(owl::TDC& dc, int tick, std::int16_t pitch, int stave, bool placed) {
    const auto song = m_context->GetSong();
    const auto* globals = song ? song->GetGlobalList() : nullptr;
    const int end = globals ? globals->GetEndOfSongTime() : -1;
    if (!(end == -1 || (end > 0 && tick < end))) return;

    if (auto* table = m_context->GetBarLayoutTable()) {
        const auto range = table->GetPageRange(m_context->GetPageCount());
        if (tick >= range.endTick) {
            TurnPage(1);
        } else if (tick < range.startTick) {
            TurnPage(-1);
        }
    }

    auto* staves = song ? song->GetStaveList() : nullptr;
    auto* lines = m_context->GetPageLayout();
    m_markerStave = stave;
    if (staves) staves->SetCurrentStaveByNumber(stave);
    tick = std::max(tick, 0);
    if (lines) lines->SelectRulerAtTick(tick);
    if (const auto current = staves ? staves->GetCurrentStave() : nullptr) m_markerStave = current->GetNumber();

    owl::TPoint target = m_markerPoint;
    if (placed) {
        target.y = staves ? staves->StavePositionToY(StavePosition{staves->FindStaveByNumber(stave), pitch}, tick) : 0;
        target.x = lines ? lines->TickToX(tick, zt::kInterpolatedMark) : -1;
    }
    target = BringIntoView(dc, target);

    const bool screen = m_context->GetDrawTarget() == zt::kScreenTarget;
    if (screen && m_markerShown) DrawMarker(dc);
    m_markerShown = false;
    SetMarkerPoint(target);
    if (screen) {
        DrawMarker(dc);
        m_markerShown = true;
    }
    m_context->SetMarkerTick(tick);
    m_markerTick = tick;
    m_context->SetMarkerPitch(pitch);
    m_markerPitch = pitch;
}

void PageWindow::SetMarkerPosXY(owl::TDC& dc, int stave, bool placed, int x, int y) {
    BOOST_LOG_TRIVIAL(debug) << "SetMarkerPosXY " << x << " " << y;
    const owl::TSize paper = PaperSize();
    x = std::clamp(x, 0, std::max(static_cast<int>(paper.cx), 0));
    y = std::clamp(y, 0, std::max(static_cast<int>(paper.cy), 0));
    const auto song = m_context->GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    if (!staves) return;
    m_markerStave = stave;
    staves->SetCurrentStaveByNumber(stave);
    const auto found = staves->FindStaveByNumber(stave);
    if (!found) return;
    m_staveUnderCursor = found;
    auto* lines = m_context->GetPageLayout();
    if (lines) lines->SetCurrentRuler(y);
    const auto line = lines ? lines->GetCurrentRuler() : nullptr;
    const int tick = line ? line->XToTick(x, m_context->GetSnap()) : -1;
    const auto position = staves->YToStavePosition(found, y, tick);
    if (m_context->GetDrawTarget() == zt::kScreenTarget && m_markerShown) DrawMarker(dc);
    m_markerShown = false;
    SetMarkerPoint({x, y});
    if (position.stave) {
        // The point may lie on the next stave (a key took the marker over): that is the stave
        // the status line names.
        m_staveUnderCursor = position.stave;
        SetMarkerPos(dc, tick, static_cast<std::int16_t>(position.displayPitch), position.stave->GetNumber(), placed);
    }
}

void PageWindow::KeepMarkerAtItsPlace() {
    if (!m_markerPlaced) return;
    const auto song = m_context->GetSong();
    auto* staves = song ? song->GetStaveList() : nullptr;
    auto* lines = m_context->GetPageLayout();
    if (!staves || !lines || !lines->FindRuler(m_markerTick)) return;
    const auto stave = staves->FindStaveByNumber(m_markerStave);
    if (!stave) return;
    const auto kept = lines->GetCurrentRuler();
    lines->SelectRulerAtTick(m_markerTick);
    const owl::TPoint point{lines->TickToX(m_markerTick, zt::kInterpolatedMark),
                            staves->StavePositionToY(StavePosition{stave, m_markerPitch}, m_markerTick)};
    lines->RestoreCurrentRuler(kept);
    if (point.x >= 0) SetMarkerPoint(point);
}

void PageWindow::RedrawMarker() {
    const auto dc = MakeClientDC();
    SetMarkerPosXY(*dc, m_markerStave, false, m_markerPoint.x, m_markerPoint.y);
}

namespace {

// The channel a note sounds on, as the player sends it.
int SoundingChannel(const Note& note, const AppSettings* settings) {
    const auto isChannel = [](int channel) { return channel >= 0 && channel < 16; };
    if (settings && isChannel(settings->singleChannelPatch)) return settings->singleChannelPatch;
    if (isChannel(note.GetChannel())) return note.GetChannel();
    const auto track = note.GetTrack();
    return track && isChannel(track->GetChannel()) ? track->GetChannel() : 0;
}

}  // namespace

bool PageWindow::IsDrumStave(const std::shared_ptr<Stave>& stave) {
    const auto song = m_context->GetSong();
    if (!stave || !song) return false;
    const AppSettings* settings = m_context->GetAppSettings();
    const int drumChannels = DrumChannels(settings);
    const zt::IUndoManager* undo = m_context->GetUndoManager();
    const int operation = undo ? undo->GetOperationNumber() : -1;
    DrumStaveAnswer& known = m_drumStave;
    if (known.stave.lock() == stave && known.song == song.get() && known.operation == operation &&
        known.drumChannels == drumChannels)
        return known.drums;
    known = {stave, song.get(), operation, drumChannels, false};
    // The stave's first note tells: a drum stave's notes all play on a drum channel.
    for (const auto& [key, object] : *song->GetNoteList()) {
        const auto* note = dynamic_cast<const Note*>(object.get());
        if (!note || note->GetStave() != stave) continue;
        known.drums = (drumChannels >> SoundingChannel(*note, settings) & 1) != 0;
        break;
    }
    return known.drums;
}

void PageWindow::NotifyCursorLocation(int tick, std::int16_t pitch) {
    if (!m_notifier) return;
    zt::CursorLocation location;
    location.page = m_context->GetPageCount();
    const auto stave = m_staveUnderCursor.lock();
    location.object = stave;
    location.tick = tick;
    location.pitch = pitch;
    location.flag = IsDrumStave(stave);
    m_notifier->FireCursor(0, location);
}

void PageWindow::StartMarker() {
    if (m_markerPlaced) return;
    // Not yet placed in this song (the page's origin is no place on it, and the stave it
    // stood on before may be gone): the keys start from middle C on the page's first stave,
    // at the page's start.
    const auto* lines = m_context->GetPageLayout();
    if (!lines || lines->GetLines().empty()) return;
    const auto& line = lines->GetLines().front();
    const auto stave = line->GetFirstStave();
    if (!stave) return;
    const auto dc = MakeClientDC();
    SetMarkerPos(*dc, line->GetStartTick(), kMiddleStep, stave->GetNumber(), true);
}

void PageWindow::RedrawMarkerKeepingTick() {
    // Placing the marker again from its point reads the tick back from an x, which the grid
    // may round: the marker keeps its exact tick.
    const int kept = m_markerTick;
    const int keptInContext = m_context->GetMarkerTick();
    RedrawMarker();
    m_markerTick = kept;
    m_context->SetMarkerTick(keptInContext);
}

void PageWindow::MoveMarkerByTicks(int direction) {
    StartMarker();
    // The move counts from the exact tick.
    RedrawMarkerKeepingTick();
    auto* lines = m_context->GetPageLayout();
    if (lines) lines->SelectRulerAtTick(m_context->GetMarkerTick());
    const auto dc = MakeClientDC();
    int step = 1;
    if (m_context->GetSnap() == 1) {
        const auto line = lines ? lines->GetCurrentRuler() : nullptr;
        const int x = lines ? lines->TickToX(m_context->GetMarkerTick(), zt::kInterpolatedMark) : -1;
        m_context->SetMarkerTick(line ? line->XToTick(x, 1) : -1);
        step = DivisionStep(m_context->GetMarkerTick());
    }
    SetMarkerPos(*dc, m_markerTick + direction * step, m_context->GetMarkerPitch(), m_markerStave, true);
    NotifyCursorLocation(m_context->GetMarkerTick(), m_context->GetMarkerPitch());
}

void PageWindow::Left() {
    MoveMarkerByTicks(-1);
}

void PageWindow::Right() {
    MoveMarkerByTicks(1);
}

void PageWindow::MoveMarkerVertically(int direction) {
    StartMarker();
    RedrawMarker();
    if (auto* lines = m_context->GetPageLayout()) lines->SelectRulerAtTick(m_context->GetMarkerTick());
    const auto dc = MakeClientDC();
    const int half = m_context->GetWidth() / 2;
    SetMarkerPosXY(*dc, m_markerStave, false, m_markerPoint.x, m_markerPoint.y + direction * half);
    NotifyCursorLocation(m_context->GetMarkerTick(), m_context->GetMarkerPitch());
}

void PageWindow::Up() {
    MoveMarkerVertically(-1);
}

void PageWindow::Down() {
    MoveMarkerVertically(1);
}

void PageWindow::StepMarker(int direction) {
    StartMarker();
    RedrawMarker();
    const auto dc = MakeClientDC();
    auto* lines = m_context->GetPageLayout();
    const auto line = lines ? lines->FindRuler(m_context->GetMarkerTick()) : nullptr;
    if (line) {
        const int snapped = line->XToTick(line->TickToX(m_context->GetMarkerTick(), zt::kInterpolatedMark), 1);
        m_context->SetMarkerTick(snapped);
        SetMarkerPos(*dc, snapped + direction * DivisionStep(snapped), m_context->GetMarkerPitch(), m_markerStave,
                     true);
    } else {
        TurnPage(direction);
    }
    NotifyCursorLocation(m_context->GetMarkerTick(), m_context->GetMarkerPitch());
}

int PageWindow::DivisionStep(int tick) const {
    const int perDivision = m_context->GetTicksPerDivision();
    const auto song = m_context->GetSong();
    const auto* globals = song ? song->GetGlobalList() : nullptr;
    if (!globals) return perDivision;
    // The next step starts from the ruler mark nearest to the marker: a step shorter than the
    // marks' spacing (a division factor above 1) would be taken back there, and the marker
    // would never pass the middle between two marks.
    // With triplets the marks stand two thirds of a division apart: a whole division would
    // land between two of them and be taken to the later, a triplet's note skipped.
    const DivisionSpacing spacing(*m_context);
    const int bar = globals->GetBarLengthAt(tick, m_context->GetCrotchetDuration());
    const int length = std::max(1, spacing.DivisionLength(bar, perDivision));
    const int least = m_context->GetUseTriplets() ? std::max(1, (2 * perDivision) / 3) : perDivision;
    return std::max(least, spacing.NextDivisionTick(tick, bar, length) - tick);
}

void PageWindow::StepMarkerForward() {
    StepMarker(1);
}

void PageWindow::StepMarkerBack() {
    StepMarker(-1);
}

void PageWindow::ClickAtMarker() {
    const auto dc = MakeClientDC();
    RedrawMarkerKeepingTick();
    const auto tool = m_context->GetMusicTool();
    if (!tool) return;
    // The press is on the marker's stave, wherever the mouse was last (or if it never came
    // over the page): a tool places on the stave it was last shown over.
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    if (auto stave = staves ? staves->FindStaveByNumber(m_markerStave) : nullptr) {
        tool->SetCurrentStave(std::move(stave));
    }
    // The press lands on the marker's tick itself: a note value chosen since the marker moved
    // may have a grid without a mark there, and the note goes where the marker shows.
    struct AtMarkerTick {
        IMusicTool& tool;
        AtMarkerTick(IMusicTool& pressed, int tick) : tool(pressed) { tool.PressAtTick(tick); }
        ~AtMarkerTick() { tool.PressAtTick(-1); }
        AtMarkerTick(const AtMarkerTick&) = delete;
        AtMarkerTick& operator=(const AtMarkerTick&) = delete;
    } atMarker(*tool, m_markerTick);
    // A whole click: a press alone would leave the pointer holding the mouse with its button
    // down until the next real click.
    const owl::TPoint at = m_markerPoint;
    tool->OnLButtonDown(*dc, at.x, at.y, 0);
    tool->OnLButtonUp(*dc, at, 0);
}

void PageWindow::FollowPlayPosition(int tick) {
    const auto song = m_context->GetSong();
    const auto* staves = song ? song->GetStaveList() : nullptr;
    const auto current = staves ? staves->GetCurrentStave() : nullptr;
    const auto dc = MakeClientDC();
    SetMarkerPos(*dc, tick, kMiddleStep, current ? current->GetNumber() : m_markerStave, true);
    ShowMarker(*dc);
}
