#pragma once
// Timer queues. Each queue is one thread that runs the callbacks of its timers, one at a
// time, at absolute deadlines on a steady clock: the n-th call of a periodic timer is due at
// creation + due time + n periods, so a late call does not move the later ones. A call that is
// late by more than a period runs at once; one late by more than a second (a suspended
// machine) gives up the calls it missed and goes on at the next deadline of the same grid.

#include "platform/timer/handles.h"

using BOOLEAN = unsigned char;
using PVOID = void*;
using ULONG = std::uint32_t;
using PHANDLE = HANDLE*;
// The timer's parameter, and TRUE (a timer always fires; it never waits on an object).
using WAITORTIMERCALLBACK = void (*)(PVOID parameter, BOOLEAN timerOrWaitFired);

// Flags of CreateTimerQueueTimer. Every callback runs on its queue's thread, so the choice of
// worker threads is accepted and has no further effect; only once matters.
constexpr ULONG WT_EXECUTEDEFAULT = 0x00000000;
constexpr ULONG WT_EXECUTEINIOTHREAD = 0x00000001;
constexpr ULONG WT_EXECUTEONLYONCE = 0x00000008;
constexpr ULONG WT_EXECUTELONGFUNCTION = 0x00000010;
constexpr ULONG WT_EXECUTEINTIMERTHREAD = 0x00000020;
constexpr ULONG WT_EXECUTEINPERSISTENTTHREAD = 0x00000080;

// Returns once the queue's thread runs, so that its start does not make the first call late.
HANDLE CreateTimerQueue();

// Adds a timer that first calls back after dueTime ms and then every period ms (period 0 or
// WT_EXECUTEONLYONCE: only once). The timer handle lives as long as its queue. FALSE with
// ERROR_INVALID_PARAMETER or ERROR_INVALID_HANDLE when there is no callback, no place for the
// handle or no such queue.
BOOL CreateTimerQueueTimer(PHANDLE newTimer, HANDLE queue, WAITORTIMERCALLBACK callback, PVOID parameter, DWORD dueTime,
                           DWORD period, ULONG flags);

// Cancels every timer of the queue: no callback starts after the call. completionEvent says
// what the call waits for:
//   null                  returns at once; a running callback finishes by itself;
//   INVALID_HANDLE_VALUE  returns when a running callback has returned; called from the
//                         queue's own callback it returns at once (waiting would wait for
//                         itself), and that callback is the last;
//   an event              returns at once; the event is set when the callbacks have finished.
BOOL DeleteTimerQueueEx(HANDLE queue, HANDLE completionEvent);
// DeleteTimerQueueEx without waiting.
BOOL DeleteTimerQueue(HANDLE queue);
