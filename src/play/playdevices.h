#pragma once
// What the play window asks of the MIDI devices: how many there are, the shared handle of a
// device number, and the few calls it makes on the handles itself. The system's devices by
// default; a test hands in its own and sees every call.

#include <memory>

#include "play/sharedmidihandle.h"

namespace zt::play {

class IPlayDevices {
public:
    using OutHandle = std::shared_ptr<SharedMidiOutHandle>;
    using InHandle = std::shared_ptr<SharedMidiInHandle>;

    virtual ~IPlayDevices() = default;

    // Whether any output can sound: a device, or the built-in synthesizer behind the mapper.
    virtual bool HasOutput() = 0;
    virtual bool HasInput() = 0;
    // The shared handle of the device; empty when it cannot be opened.
    virtual OutHandle OpenOutput(unsigned device) = 0;
    virtual InHandle OpenInput(unsigned device) = 0;
    virtual MMRESULT StartInput(HMIDIIN input) = 0;
    virtual MMRESULT StopInput(HMIDIIN input) = 0;
    virtual MMRESULT ResetInput(HMIDIIN input) = 0;
    virtual MMRESULT ResetOutput(HMIDIOUT output) = 0;
    // Whether the device keeps patch caches.
    virtual bool CanCachePatches(unsigned device) = 0;
    virtual MMRESULT CachePatches(HMIDIOUT output, unsigned bank, WORD* patches) = 0;
    virtual MMRESULT CacheDrumPatches(HMIDIOUT output, unsigned patch, WORD* keys) = 0;
};

// The machine's devices through the platform layer.
std::shared_ptr<IPlayDevices> MakeSystemPlayDevices();

}  // namespace zt::play
