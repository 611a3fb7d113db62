#pragma once
// The process-wide pitch limits that the song loaders set (the placed events' tone, the note
// range of imports and of the Select command), put back as they were at the end of the scope.

#include "io/notebuilder.h"
#include "notes/eventimpl.h"

namespace zt::test {

class PitchLimitsScope {
public:
    PitchLimitsScope()
        : m_eventTone(GetCurrentLowestPitch()),
          m_lowest(zt::io::GetLowestNoteTone()),
          m_highest(zt::io::GetHighestNoteTone()) {}
    ~PitchLimitsScope() {
        SetCurrentLowestPitch(m_eventTone);
        zt::io::SetNoteToneRange(m_lowest, m_highest);
    }
    PitchLimitsScope(const PitchLimitsScope&) = delete;
    PitchLimitsScope& operator=(const PitchLimitsScope&) = delete;

private:
    int m_eventTone;
    int m_lowest;
    int m_highest;
};

}  // namespace zt::test
