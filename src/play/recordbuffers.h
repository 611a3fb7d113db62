#pragma once
// The buffers a recording lends the record input for system-exclusive data. The input fills
// them on its own thread and hands each back, full or finished, as a posted message that
// names the buffer's header. They stay where they are while lent, and are taken back from the
// input before they go, so the input never writes into freed memory.

#include <cstddef>
#include <memory>

#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"

class RecordBuffers {
public:
    // NoMemory: not even the bookkeeping; NoBufferMemory: a buffer itself.
    enum class Allocation { Done, NoMemory, NoBufferMemory };

    RecordBuffers() = default;
    ~RecordBuffers() { Release(); }
    RecordBuffers(const RecordBuffers&) = delete;
    RecordBuffers& operator=(const RecordBuffers&) = delete;

    // count buffers of size bytes each; a count below 1 gives none. On failure nothing is held.
    Allocation Allocate(int count, int size);
    // Prepares each buffer on the input and lends it, marked with the tag. A buffer that
    // cannot be prepared stays unlent; false when the input refused a prepared one.
    bool Queue(HMIDIIN input, DWORD_PTR tag);
    // The header the input handed back: one of these buffers, carrying the tag it was lent with
    // (the wParam of the message) and no longer the input's. Null for anything else: a late
    // message of an earlier recording, a repeated one, or an address that is none of ours.
    [[nodiscard]] MIDIHDR* FindReturned(LPARAM address, WPARAM tag) const;
    // Lends a handed-back buffer to the input again.
    bool Requeue(MIDIHDR* header);
    // Takes every lent buffer back from the input (resetting it while it still holds them) and
    // frees them all.
    void Release();

    [[nodiscard]] std::size_t GetCount() const { return m_count; }
    // The header of a buffer, in the order they were lent; null past the end.
    [[nodiscard]] const MIDIHDR* GetHeader(std::size_t index) const {
        return index < m_count ? &m_buffers[index].header : nullptr;
    }
    [[nodiscard]] std::size_t GetQueuedCount() const;

private:
    struct Buffer {
        std::unique_ptr<char[]> data;
        MIDIHDR header;
        bool queued = false;
    };
    // Whether the buffer was taken back; false only when the input would not give it up.
    bool TakeBack(Buffer& buffer);

    std::unique_ptr<Buffer[]> m_buffers;
    std::size_t m_count = 0;
    HMIDIIN m_input = nullptr;
};
