#pragma once
// The process-wide tone of placed events that the song loaders set, put back as it was at the
// end of the scope.

#include "notes/eventimpl.h"

namespace zt::test {

class PitchLimitsScope {
public:
    PitchLimitsScope() : m_eventTone(GetCurrentLowestPitch()) {}
    ~PitchLimitsScope() { SetCurrentLowestPitch(m_eventTone); }
    PitchLimitsScope(const PitchLimitsScope&) = delete;
    PitchLimitsScope& operator=(const PitchLimitsScope&) = delete;

private:
    int m_eventTone;
};

}  // namespace zt::test
