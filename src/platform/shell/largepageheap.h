#pragma once
// The process's heap on large pages.

#include <cstddef>

namespace zt::platform {

// Grows the heap once by `bytes` of address space that the system may back with large pages
// (2 MiB where it lends them on request), and keeps the heap from shrinking below it: a long
// song's tens of thousands of objects then fault their memory in a large page at a time
// instead of 4 KiB at a time, and a song let go leaves its memory to the next one instead of
// handing it back to be faulted in again. Nothing of it is resident until touched. Threads
// started after it take their blocks from it too. For the start of a program, before any
// thread. Answers the bytes so marked: 0 where the heap does not grow in place (a
// sanitizer's allocator) or the system refuses.
std::size_t ReserveLargePageHeap(std::size_t bytes);
// Whether the heap was reserved so: it then keeps blocks of up to 32 MiB and never shrinks.
bool HeapKeptForReuse();

// Faults in the next `bytes` of the heap's unused top, so that the first long song a user opens
// finds its memory resident: the system zeroes each large page as it is first touched, and a
// virtual machine may take milliseconds more for it. Writes nothing, so other threads may make
// and use blocks there meanwhile; slow, so for a thread of its own while the program waits for
// the user. Nothing without the reserve, or where the system cannot fault memory in on request.
void FaultInHeapAhead(std::size_t bytes);

// What the program reserves: room for a long orchestral song laid out twice over.
inline constexpr std::size_t kProgramHeapReserve = std::size_t{1} << 30;
// What it faults in once its window is painted: a long song's load, with the file's bytes.
inline constexpr std::size_t kProgramHeapAhead = std::size_t{32} << 20;

}  // namespace zt::platform
