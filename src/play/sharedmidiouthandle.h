#pragma once
// One open MIDI output device, shared by every part that uses the same device number at the
// same time (player, metronome, pass-through, note player). The device closes with the last
// reference.

#include <memory>

#include "platform/midi/midi.h"

namespace zt::play {

class SharedMidiOutHandle {
public:
    // Takes over an open device, or a null handle when the open failed.
    explicit SharedMidiOutHandle(HMIDIOUT handle) : handle_(handle) {}
    ~SharedMidiOutHandle();
    SharedMidiOutHandle(const SharedMidiOutHandle&) = delete;
    SharedMidiOutHandle& operator=(const SharedMidiOutHandle&) = delete;

    // Null when the device could not be opened; every call through it then fails harmlessly.
    HMIDIOUT GetHandle() const { return handle_; }

private:
    HMIDIOUT handle_;
};

// The open device of a device number (MIDI_MAPPER, -1, is a number like any other), opened
// on first use. Used on the user-interface thread only.
std::shared_ptr<SharedMidiOutHandle> GetSharedMidiOutHandle(unsigned device);

}  // namespace zt::play
