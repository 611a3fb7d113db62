#pragma once
// Converts between ticks and milliseconds over the tempo changes of a global list, walking
// forward from where the last question left it; a question behind that point starts again
// from tick 0. Valid only while the list keeps the entries it has passed.

#include <cstdint>

#include "song/notelist.h"

class GlobalList;

namespace zt {
class IContext;
}

struct TempoPoint {
    double time = 0.0;  // milliseconds from tick 0
    std::int32_t tick = 0;
    std::int32_t tempo = 0;  // crotchets per minute from this point on
};

class TempoMap {
public:
    // TimeToTick counts its milliseconds from startOffset (ticks).
    TempoMap(zt::IContext* context, const GlobalList* list, int startOffset);

    void Reset();
    // 0, with a warning, for a tick before 0 or at the end of time.
    int TickToTime(int tick);
    int TimeToTick(int milliseconds);

private:
    void StartSegment();
    void AdvanceTo(int tick, double time);
    void EndOfTime();
    int DefaultTempo() const;

    double m_rate = 0.0;  // ticks per millisecond
    zt::IContext* m_context;
    const GlobalList* m_list;
    NoteList::Entries::const_iterator m_position;
    TempoPoint m_segmentStart;
    TempoPoint m_segmentEnd;
    std::int32_t m_startOffset;
    std::int32_t m_startOffsetTime = 0;
};
