#pragma once
// One open MIDI input device, shared by every part that uses the same device number at the
// same time (the record input and whoever listens with it). The device closes with the last
// reference.

#include <memory>

#include "platform/midi/midi.h"

namespace zt::play {

class SharedMidiInHandle {
public:
    // Takes over an open device, or a null handle when the open failed.
    explicit SharedMidiInHandle(HMIDIIN handle) : handle_(handle) {}
    ~SharedMidiInHandle();
    SharedMidiInHandle(const SharedMidiInHandle&) = delete;
    SharedMidiInHandle& operator=(const SharedMidiInHandle&) = delete;

    // Null when the device could not be opened; every call through it then fails harmlessly.
    HMIDIIN GetHandle() const { return handle_; }

private:
    HMIDIIN handle_;
};

// The open device of a device number (MIDI_MAPPER, -1, is a number like any other), opened
// on first use. Used on the user-interface thread only.
std::shared_ptr<SharedMidiInHandle> GetSharedMidiInHandle(unsigned device);

}  // namespace zt::play
