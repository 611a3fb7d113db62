/*
 * Lends a set of memory blocks to a MIDI input and gets them back before they are freed. Allocate
 * builds the set, Queue lends it under a tag, and FindReturned then checks each message's address
 * and tag before Requeue lends that block again. The queued flag of each buffer records whether it
 * still has to be taken back, and Release relies on it. The input handle must stay open until
 * Release has run, because taking back uses it.
 */
#include "play/recordbuffers.h"

#include <new>

namespace {

// Resets of an input that still holds a buffer before the buffer is given up on.
constexpr int kTakeBackTries = 100;

}  // namespace

RecordBuffers::Allocation RecordBuffers::Allocate(int count, int size) {
    Release();
    if (count < 1) return Allocation::Done;
    const auto bytes = static_cast<std::size_t>(size < 0 ? 0 : size);
    // Built in a local array and moved to the member only when complete, so an early return frees
    // the partial set and leaves the count at 0.
    auto buffers = std::unique_ptr<Buffer[]>(new (std::nothrow) Buffer[static_cast<std::size_t>(count)]);
    if (!buffers) return Allocation::NoMemory;
    for (int i = 0; i < count; ++i) {
        Buffer& buffer = buffers[static_cast<std::size_t>(i)];
        if (bytes > 0) {
            buffer.data.reset(new (std::nothrow) char[bytes]);
            if (!buffer.data) return Allocation::NoBufferMemory;
        }
        buffer.header.lpData = buffer.data.get();
        buffer.header.dwBufferLength = static_cast<DWORD>(bytes);
    }
    m_buffers = std::move(buffers);
    m_count = static_cast<std::size_t>(count);
    return Allocation::Done;
}

bool RecordBuffers::Queue(HMIDIIN input, DWORD_PTR tag) {
    m_input = input;
    for (std::size_t i = 0; i < m_count; ++i) {
        Buffer& buffer = m_buffers[i];
        buffer.header.dwUser = tag;
        // A buffer that fails here keeps queued false, so FindReturned ignores it and TakeBack has
        // nothing to do for it.
        if (midiInPrepareHeader(input, &buffer.header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR) continue;
        if (midiInAddBuffer(input, &buffer.header, sizeof(MIDIHDR)) != MMSYSERR_NOERROR) {
            // The header was prepared but never lent, so it is unprepared at once. Buffers lent
            // earlier in the loop stay lent until Release.
            midiInUnprepareHeader(input, &buffer.header, sizeof(MIDIHDR));
            return false;
        }
        buffer.queued = true;
    }
    return true;
}

MIDIHDR* RecordBuffers::FindReturned(LPARAM address, WPARAM tag) const {
    for (std::size_t i = 0; i < m_count; ++i) {
        MIDIHDR& header = m_buffers[i].header;
        // The address from the message is only compared, never dereferenced, so a stale one does
        // no harm here.
        if (reinterpret_cast<LPARAM>(&header) != address) continue;
        if (!m_buffers[i].queued || header.dwUser != tag) return nullptr;
        // Lending a buffer again clears its done flag and marks it as in the queue, so a repeated
        // message for it yields null.
        const bool returned = (header.dwFlags & MHDR_DONE) && !(header.dwFlags & MHDR_INQUEUE);
        return returned ? &header : nullptr;
    }
    return nullptr;
}

bool RecordBuffers::Requeue(MIDIHDR* header) {
    if (midiInPrepareHeader(m_input, header, sizeof(MIDIHDR)) == MMSYSERR_NOERROR &&
        midiInAddBuffer(m_input, header, sizeof(MIDIHDR)) == MMSYSERR_NOERROR)
        return true;
    // Not lent again: no later message can name it.
    for (std::size_t i = 0; i < m_count; ++i)
        if (&m_buffers[i].header == header) m_buffers[i].queued = false;
    return false;
}

std::size_t RecordBuffers::GetQueuedCount() const {
    std::size_t queued = 0;
    for (std::size_t i = 0; i < m_count; ++i) queued += m_buffers[i].queued ? 1 : 0;
    return queued;
}

bool RecordBuffers::TakeBack(Buffer& buffer) {
    if (!buffer.queued) return true;
    for (int tries = 0; tries < kTakeBackTries; ++tries) {
        // Only the still-playing answer means the input holds the buffer. Any other result, an
        // error included, ends the wait and counts as taken back.
        if (midiInUnprepareHeader(m_input, &buffer.header, sizeof(MIDIHDR)) != MIDIERR_STILLPLAYING) {
            buffer.queued = false;
            return true;
        }
        // A reset makes the input hand back its pending buffers, after which the next try can
        // unprepare this one.
        midiInReset(m_input);
    }
    return false;
}

void RecordBuffers::Release() {
    bool allBack = true;
    // TakeBack stands first in the condition so that it runs for every buffer, even after one has
    // failed.
    for (std::size_t i = 0; i < m_count; ++i) allBack = TakeBack(m_buffers[i]) && allBack;
    // An input that keeps a buffer against every reset might still write into it: better to
    // lose the memory than to let it write into memory that is someone else's.
    if (!allBack) (void)m_buffers.release();
    // After a give-up the pointer is already null and this frees nothing. With the count at 0, a
    // second Release does nothing either.
    m_buffers.reset();
    m_count = 0;
    m_input = nullptr;
}
