#pragma once
// Kernel-object handles shared by events and timer queues: closing a handle and the error code
// that the last failing call of this thread left.

#include <cstdint>

#include "platform/wintypes.h"

// Passed where a call may wait: "wait until everything has finished".
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;

// Closes an event handle; FALSE (ERROR_INVALID_HANDLE) for a handle that is not an open event.
BOOL CloseHandle(HANDLE handle);

// The error code of this thread's last failing call.
DWORD GetLastError();
void SetLastError(DWORD error);
