#pragma once
// One open MIDI device, shared by every part that uses the same device number of the same
// direction at the same time (player, metronome, pass-through and note player share outputs;
// the record input is shared with whoever listens with it). The device closes with the last
// reference.

#include <memory>

#include "platform/midi/midi.h"

namespace zt::play {

template <typename Handle>
class SharedMidiHandle {
public:
    // Takes over an open device, or a null handle when the open failed.
    explicit SharedMidiHandle(Handle handle) : m_handle(handle) {}
    ~SharedMidiHandle();
    SharedMidiHandle(const SharedMidiHandle&) = delete;
    SharedMidiHandle& operator=(const SharedMidiHandle&) = delete;

    // Null when the device could not be opened; every call through it then fails harmlessly.
    Handle GetHandle() const { return m_handle; }

private:
    Handle m_handle;
};

using SharedMidiOutHandle = SharedMidiHandle<HMIDIOUT>;
using SharedMidiInHandle = SharedMidiHandle<HMIDIIN>;

// The open device of a device number (MIDI_MAPPER, -1, is a number like any other), opened
// on first use without a callback. Used on the user-interface thread only.
std::shared_ptr<SharedMidiOutHandle> GetSharedMidiOutHandle(unsigned device);
std::shared_ptr<SharedMidiInHandle> GetSharedMidiInHandle(unsigned device);

}  // namespace zt::play
