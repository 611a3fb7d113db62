/*
 * Keeps the requested periods in one mutex-guarded multiset, so equal requests from several
 * callers count separately.
 */
#include "platform/timer/timeperiod.h"

#include <mutex>
#include <set>

namespace {
std::mutex& PeriodMutex() {
    static std::mutex mutex;
    return mutex;
}
std::multiset<UINT>& Periods() {
    static std::multiset<UINT> periods;
    return periods;
}
}  // namespace

MMRESULT timeBeginPeriod(UINT period) {
    if (period == 0) return TIMERR_NOCANDO;
    std::lock_guard lock(PeriodMutex());
    Periods().insert(period);
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
    std::lock_guard lock(PeriodMutex());
    const auto found = Periods().find(period);
    if (found == Periods().end()) return TIMERR_NOCANDO;
    // Erasing by iterator drops one request; erasing by value would end all equal ones, so 1, 1, 5
    // would become 5.
    Periods().erase(found);
    return TIMERR_NOERROR;
}

UINT timeGetPeriodInForce() {
    std::lock_guard lock(PeriodMutex());
    // The set is sorted ascending, so its first element is the finest period.
    return Periods().empty() ? 0 : *Periods().begin();
}
