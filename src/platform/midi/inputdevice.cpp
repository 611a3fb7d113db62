#include "platform/midi/inputdevice_p.h"

#include "platform/kit/window.h"

namespace zt::midi {

MMRESULT InputDevice::AddBuffer(MIDIHDR* header) {
    std::lock_guard guard(m_lock);
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~MHDR_DONE) | MHDR_INQUEUE;
    header->dwBytesRecorded = 0;
    m_queued.push_back(header);
    return MMSYSERR_NOERROR;
}

bool InputDevice::HasQueuedBuffers() {
    std::lock_guard guard(m_lock);
    return !m_queued.empty();
}

void InputDevice::Start(Clock::time_point now) {
    std::lock_guard guard(m_lock);
    if (m_started) return;
    m_started = true;
    m_startTime = now;
}

void InputDevice::Stop() {
    std::lock_guard guard(m_lock);
    m_started = false;
    if (!m_queued.empty() && m_queued.front()->dwBytesRecorded > 0) FinishFront(Clock::now());
}

void InputDevice::Reset() {
    std::lock_guard guard(m_lock);
    m_started = false;
    // Handed back without a message: the caller is taking them back itself, and may free them
    // before a posted message would arrive.
    for (MIDIHDR* header : m_queued) header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    m_queued.clear();
}

void InputDevice::SetDelivery(const InputDelivery& delivery) {
    std::lock_guard guard(m_lock);
    m_delivery = delivery;
}

void InputDevice::Receive(const seq::Incoming& incoming, Clock::time_point arrival) {
    std::lock_guard guard(m_lock);
    if (!m_started) return;
    if (incoming.message != 0) {
        PostTime(arrival);
        Post(m_delivery.shortMessage, static_cast<LPARAM>(incoming.message));
        return;
    }
    Fill(incoming.sysex, arrival);
}

void InputDevice::PostTime(Clock::time_point arrival) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(arrival - m_startTime).count();
    Post(m_delivery.timeMessage, static_cast<LPARAM>(elapsed < 0 ? 0 : elapsed));
}

void InputDevice::Post(UINT message, LPARAM value, WPARAM tag) {
    if (m_delivery.window && message != 0) m_delivery.window->PostMessage(message, tag, value);
}

void InputDevice::FinishFront(Clock::time_point arrival) {
    MIDIHDR* header = m_queued.front();
    m_queued.pop_front();
    header->dwFlags = (header->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
    PostTime(arrival);
    // The owner's tag rides along, read here while the buffer is still the device's: by it the
    // owner knows a buffer returned before it took its buffers back.
    Post(m_delivery.longDataMessage, reinterpret_cast<LPARAM>(header), static_cast<WPARAM>(header->dwUser));
}

// A message longer than a buffer goes on in the next one; without a queued buffer the rest
// is lost, as the owner gave no room for it.
void InputDevice::Fill(const std::vector<BYTE>& bytes, Clock::time_point arrival) {
    for (BYTE byte : bytes) {
        if (m_queued.empty()) return;
        MIDIHDR* header = m_queued.front();
        header->lpData[header->dwBytesRecorded++] = static_cast<char>(byte);
        if (byte == 0xF7 || header->dwBytesRecorded >= header->dwBufferLength) FinishFront(arrival);
    }
}

}  // namespace zt::midi
