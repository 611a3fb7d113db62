#pragma once
// What an open MIDI input does with what arrives: short messages go to the window named for
// them with their time, system-exclusive bytes fill the buffers the owner queued, in order,
// and each full or finished buffer goes back to the owner with the time it was finished.

#include <chrono>
#include <deque>
#include <mutex>

#include "platform/kit/windefs.h"
#include "platform/midi/midi.h"
#include "platform/midi/seqevent_p.h"

namespace zt::midi {

class InputDevice {
public:
    using Clock = std::chrono::steady_clock;

    // Queues a prepared buffer for system-exclusive data.
    MMRESULT AddBuffer(MIDIHDR* header);
    [[nodiscard]] bool HasQueuedBuffers();
    // Input is taken from now on; times count from the first start.
    void Start(Clock::time_point now);
    // Input is dropped from now on; a partly filled buffer goes back, empty ones stay queued.
    void Stop();
    // Stops, and every queued buffer is marked done and handed back to the caller here.
    void Reset();
    void SetDelivery(const InputDelivery& delivery);

    // One incoming message or piece of system-exclusive data (reader thread).
    void Receive(const seq::Incoming& incoming, Clock::time_point arrival);

private:
    void PostTime(Clock::time_point arrival);
    void Post(UINT message, LPARAM value, WPARAM tag = 0);
    void FinishFront(Clock::time_point arrival);
    void Fill(const std::vector<BYTE>& bytes, Clock::time_point arrival);

    std::mutex m_lock;
    bool m_started = false;
    Clock::time_point m_startTime{};
    std::deque<MIDIHDR*> m_queued;
    InputDelivery m_delivery;
};

// For tests, which have no sequencer: an open input attached to no port, and a way to hand
// it what the reader thread would.
MMRESULT OpenUnattachedInput(HMIDIIN* handle);
MMRESULT ReceiveOnInput(HMIDIIN handle, const seq::Incoming& incoming, InputDevice::Clock::time_point arrival);

}  // namespace zt::midi
