#pragma once
// The system timer resolution that a run asks for. Timer queues here always wake at their
// deadlines, so a period is only recorded; each timeBeginPeriod must be matched by a
// timeEndPeriod with the same period.

#include "platform/wintypes.h"

using MMRESULT = UINT;

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

// TIMERR_NOCANDO for a period of 0.
MMRESULT timeBeginPeriod(UINT period);
// TIMERR_NOCANDO when no timeBeginPeriod with this period is open.
MMRESULT timeEndPeriod(UINT period);
// The finest period asked for and not yet ended; 0 when none is.
UINT timeGetPeriodInForce();
