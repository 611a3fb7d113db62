#pragma once
// Movable memory blocks, as the clipboard takes and gives its data: allocate, lock to reach the
// bytes, unlock, and free (a block handed to the clipboard belongs to it from then on).

#include <cstddef>

#include "platform/timer/handles.h"

using HGLOBAL = HANDLE;
using SIZE_T = std::size_t;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// A new block of size bytes, always cleared; null when it cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T size);
// The block's bytes (null for an unknown handle); each lock needs an unlock.
void* GlobalLock(HGLOBAL block);
// TRUE while the block stays locked by an earlier lock.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Null when freed; the handle back when it is unknown.
HGLOBAL GlobalFree(HGLOBAL block);
