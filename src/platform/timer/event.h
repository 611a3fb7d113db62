#pragma once
// Events and waits: a manual-reset event stays signalled until it is reset; an auto-reset
// event lets one satisfied wait through and clears itself.

#include "platform/timer/handles.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// The most handles one wait takes.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A new unnamed event (names are not shared between processes here and are ignored); the
// attributes are ignored too.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits until one event (waitAll FALSE: the result is WAIT_OBJECT_0 + the lowest index
// signalled) or every event (waitAll TRUE: WAIT_OBJECT_0) is signalled, or the time in
// milliseconds has passed (WAIT_TIMEOUT). WAIT_FAILED, with the error code set, for a count of 0
// or above MAXIMUM_WAIT_OBJECTS, or a handle that is not an event.
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
