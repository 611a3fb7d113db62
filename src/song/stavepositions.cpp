// The stave list's conversions between page y and stave positions on the current line.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/icontext.h"
#include "core/ipageview.h"
#include "song/stave.h"
#include "song/stavelist.h"

namespace {

// Pitches count upwards in half spacings, so 37 lies one whole spacing above the middle line and
// 33 one below.
constexpr int kMiddleLinePitch = 35;

// Nearest whole number, halves away from zero.
int Nint(double value) {
    return static_cast<int>(std::round(value));
}

int StaveNumberOr(const std::shared_ptr<Stave>& stave, int fallback) {
    return stave ? stave->GetNumber() : fallback;
}

int RoomHeight(const Stave& stave, int s) {
    return s * (stave.GetSpaceAbove() + stave.GetSpaceBelow() + 4);
}

}  // namespace

// The callers treat a negative top as "no line", so -1 must not be used as a coordinate there.
int StaveList::CurrentLineTop() const {
    auto* view = m_context ? m_context->GetPageView() : nullptr;
    const auto line = view ? view->GetCurrentLine() : nullptr;
    return line ? line->GetTop() : -1;
}

int StaveList::CurrentLineOffset(const Stave& stave) const {
    auto* view = m_context ? m_context->GetPageView() : nullptr;
    const auto line = view ? view->GetCurrentLine() : nullptr;
    return line ? StaveOffsetOn(*line, stave) : stave.GetScreenOffset();
}

// With line top 100, offset 50, spacing 10 and 3 spaces above, the middle line is at 100 + 50 + 50
// = 200.
int StaveList::MiddleLineY(const Stave& stave, int lineTop) const {
    const int s = m_context ? m_context->GetWidth() : 0;
    return lineTop + CurrentLineOffset(stave) + s * (stave.GetSpaceAbove() + 2);
}

std::shared_ptr<Stave> StaveList::GetStaveAtY(const std::shared_ptr<Stave>& hint, int y) const {
    if (!HasCurrentLine() || CurrentLineTop() < 0) return nullptr;
    const int first = StaveNumberOr(m_lineFirst.lock(), 0);
    const int last = StaveNumberOr(m_lineLast.lock(), 0);
    auto candidate = hint;
    if (!candidate || candidate->GetNumber() < first || candidate->GetNumber() > last) candidate = m_lineFirst.lock();
    if (!candidate) return nullptr;
    // Needs no null test: without a context CurrentLineTop gives -1 and the method has already
    // returned.
    const int s = m_context->GetWidth();
    int top = CurrentLineTop() + CurrentLineOffset(*candidate);
    // Taken before top is raised below, since the room starts at the unraised top. The zone then
    // reaches into both neighbours' rooms: a room from 100 to 190 at spacing 10, with 2 spaces
    // below the previous stave and 3 above the next, holds y from 80 to 220.
    const int bottom = top + RoomHeight(*candidate, s);
    const auto previous = GetPreviousVisibleStave(candidate);
    if (previous) top -= s * previous->GetSpaceBelow();
    const auto next = GetNextStaveOnLine(candidate);
    const int limit = next ? bottom + s * next->GetSpaceAbove() : bottom;
    if ((previous && y < top) || (next && y > limit)) return FindNearestStave(first, last, y);
    return candidate;
}

std::shared_ptr<Stave> StaveList::FindNearestStave(int first, int last, int y) const {
    const int lineTop = CurrentLineTop();
    const int s = m_context ? m_context->GetWidth() : 0;
    std::shared_ptr<Stave> nearest;
    long best = std::numeric_limits<long>::max();
    for (const auto& stave : m_staves) {
        if (stave->GetNumber() < first || stave->GetNumber() > last) continue;
        const int centre = lineTop + CurrentLineOffset(*stave) + RoomHeight(*stave, s) / 2;
        const long distance = std::labs(static_cast<long>(y) - centre);
        // The strict comparison lets the earlier stave in the list win when two centres are
        // equally near.
        if (distance < best) {
            best = distance;
            nearest = stave;
        }
    }
    return nearest;
}

StavePosition StaveList::YToStavePosition(const std::shared_ptr<Stave>& hint, int y, int tick) const {
    const auto stave = GetStaveAtY(hint, y);
    if (!stave) return {nullptr, 0};
    const double s = m_context->GetWidth();
    const int k = stave->GetClefOffsetAt(tick);
    const int c = MiddleLineY(*stave, CurrentLineTop());
    // Dividing by a double keeps the fraction for rounding. With the middle line at 200, spacing
    // 10 and a clef offset of 1, y 190 gives 35 + 4 = 39; with offset 0 it gives 37.
    return {stave, Nint(kMiddleLinePitch - 2.0 * (y - c - k * s) / s)};
}

StavePosition StaveList::YToDisplayPitch(const std::shared_ptr<Stave>& hint, int y) const {
    const auto stave = GetStaveAtY(hint, y);
    if (!stave) return {nullptr, 0};
    const double s = m_context->GetWidth();
    const int c = MiddleLineY(*stave, CurrentLineTop());
    // The distance is rounded before 35 is added, so halves move away from the middle line on both
    // sides: at spacing 4, one unit above gives 36 and one below 34.
    return {stave, Nint(2.0 * (c - y) / s) + kMiddleLinePitch};
}

int StaveList::StavePositionToY(const StavePosition& position, int tick) const {
    if (!position.stave || !HasCurrentLine() || CurrentLineTop() < 0) return 0;
    const int s = m_context->GetWidth();
    const int c = MiddleLineY(*position.stave, CurrentLineTop());
    // Reverses YToStavePosition: pitch 39 with clef offset 1, spacing 10 and the middle line at
    // 200 gives 200 + 10 - 20 = 190.
    return c + position.stave->GetClefOffsetAt(tick) * s + Nint(s * (kMiddleLinePitch - position.displayPitch) * 0.5);
}

int StaveList::DisplayPitchToY(const StavePosition& position) const {
    if (!position.stave || !m_context) return 0;
    const int s = m_context->GetWidth();
    const int c = MiddleLineY(*position.stave, CurrentLineTop());
    return c - Nint(s * (position.displayPitch - kMiddleLinePitch) * 0.5);
}

int StaveList::GetStaveMiddleLineY(const std::shared_ptr<Stave>& stave) const {
    if (!stave || !HasCurrentLine() || CurrentLineTop() < 0 || !IsWithinCurrentLine(*stave)) return 0;
    return MiddleLineY(*stave, CurrentLineTop());
}
