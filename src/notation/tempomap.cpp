/*
 * Treats time as a chain of segments of constant tempo and holds one at a time, from
 * m_segmentStart up to but not including m_segmentEnd. A conversion moves that segment forward
 * through the list until it contains the question, then interpolates at m_rate. m_segmentEnd
 * already carries the tempo of the segment after it, so each step copies it to m_segmentStart and
 * calls StartSegment before setting a new end.
 */
#include "notation/tempomap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/appsettings.h"
#include "core/icontext.h"
#include "core/settingkeys.h"
#include "notation/tempo.h"
#include "platform/dialogs/messagebox.h"
#include "song/globallist.h"

namespace {

constexpr std::int32_t kTempoMapEndTick = std::numeric_limits<std::int32_t>::max();
constexpr double kEndTime = 2147483647.0;

const Tempo* AsTempo(const NoteList::Entry& entry) {
    return entry && entry->GetObjectType() == Tempo::ObjectType ? dynamic_cast<const Tempo*>(entry.get()) : nullptr;
}

void Warn(const char* text, const char* caption) {
    MessageBox(nullptr, text, caption, MB_OK | MB_ICONWARNING);
}

}  // namespace

TempoMap::TempoMap(zt::IContext* context, const GlobalList* list, int startOffset)
    : m_context(context), m_list(list), m_startOffset(startOffset) {
    Reset();
}

int TempoMap::DefaultTempo() const {
    const int tempo = PreferencesOf(m_context).defaultTempo;
    // A setting of 0 or less is replaced here because StartSegment uses the result unchecked.
    return tempo > 0 ? tempo : zt::setting::kDefaultsTempo.fallback;
}

void TempoMap::StartSegment() {
    // A tempo of 0 (a damaged song) or a crotchet of no ticks would stop time altogether.
    const int crotchet = m_context ? m_context->GetCrotchetDuration() : 240;
    const int tempo = m_segmentStart.tempo > 0 ? m_segmentStart.tempo : DefaultTempo();
    // With 240 ticks to the crotchet and a tempo of 120 this gives 0.48 ticks per millisecond, so
    // a crotchet lasts 500 ms.
    m_rate = std::max(1, crotchet) * static_cast<double>(tempo) / 60000.0;
}

void TempoMap::EndOfTime() {
    m_segmentStart = m_segmentEnd;
    StartSegment();
    m_segmentEnd.tick = kTempoMapEndTick;
    m_segmentEnd.time = kEndTime;
}

void TempoMap::Reset() {
    m_position = m_list->begin();
    m_segmentStart = {0.0, 0, DefaultTempo()};
    m_segmentEnd = m_segmentStart;
    StartSegment();
    // Tempo changes at tick 0 make segments of no length, so the loop goes on past them and the
    // last one replaces the default tempo.
    while (m_position != m_list->end() && m_segmentEnd.tick == 0) {
        const Tempo* tempo = AsTempo((m_position++)->second);
        if (!tempo) continue;
        m_segmentStart = m_segmentEnd;
        StartSegment();
        m_segmentEnd = {m_segmentStart.time + (tempo->GetTick() - m_segmentStart.tick) / m_rate, tempo->GetTick(),
                        tempo->GetTempo()};
    }
    if (m_position == m_list->end() && m_segmentEnd.tick == 0) EndOfTime();
    m_startOffsetTime = m_startOffset > 0 ? TickToTime(m_startOffset) : 0;
}

void TempoMap::AdvanceTo(int tick, double time) {
    while (tick >= m_segmentEnd.tick || time >= m_segmentEnd.time) {
        if (m_position == m_list->end()) {
            EndOfTime();
            // Looping on would never end for a tick of 2147483647, which is not below even the
            // last end; TickToTime then finds it outside the segment and warns.
            return;
        }
        const Tempo* tempo = AsTempo((m_position++)->second);
        m_segmentStart = m_segmentEnd;
        StartSegment();
        // Any other entry leaves m_segmentEnd alone, so the segment is empty, the loop condition
        // still holds and the walk goes on.
        if (tempo) {
            m_segmentEnd = {m_segmentStart.time + (tempo->GetTick() - m_segmentStart.tick) / m_rate, tempo->GetTick(),
                            tempo->GetTempo()};
        }
    }
}

int TempoMap::TickToTime(int tick) {
    if (tick < m_segmentStart.tick) Reset();
    // Minus infinity switches off the time half of the loop condition; TimeToTick switches off the
    // tick half with the smallest int.
    AdvanceTo(tick, -std::numeric_limits<double>::infinity());
    if (m_segmentStart.tick <= tick && tick < m_segmentEnd.tick) {
        return static_cast<int>((tick - m_segmentStart.tick) / m_rate + m_segmentStart.time);
    }
    Warn("Beat out of range", "Convert beat to time");
    return 0;
}

int TempoMap::TimeToTick(int milliseconds) {
    const double time = static_cast<double>(static_cast<std::int64_t>(milliseconds) + m_startOffsetTime);
    if (m_segmentStart.time > time) Reset();
    AdvanceTo(std::numeric_limits<int>::min(), time);
    if (m_segmentStart.time <= time && time < m_segmentEnd.time) {
        // Rounds where TickToTime cuts off. At 0.4 ticks per millisecond from the start, tick 241
        // lies at 602.5 ms and is returned as 602; that gives 240.8 here, which rounds back to
        // 241.
        return static_cast<int>(std::lround(m_segmentStart.tick + (time - m_segmentStart.time) * m_rate));
    }
    Warn("Time out of range", "Convert time to beat");
    return 0;
}
