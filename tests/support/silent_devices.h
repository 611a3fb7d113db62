#pragma once
// MIDI devices for tests of the main window: an output and an input that no device knows, so
// every call on their handles fails harmlessly and nothing sounds. Playback is heard through
// a stamping event player instead.

#include <cstdint>
#include <memory>

#include "play/playdevices.h"

namespace zt::test {

struct SilentDevices : zt::play::IPlayDevices {
    int inputStarts = 0;

    bool HasOutput() override { return true; }
    bool HasInput() override { return true; }
    OutHandle OpenOutput(unsigned device) override {
        return std::make_shared<zt::play::SharedMidiOutHandle>(
            reinterpret_cast<HMIDIOUT>(std::uintptr_t{0x1000} + (device & 0xFF)));
    }
    InHandle OpenInput(unsigned) override {
        return std::make_shared<zt::play::SharedMidiInHandle>(reinterpret_cast<HMIDIIN>(std::uintptr_t{0x2000}));
    }
    MMRESULT StartInput(HMIDIIN) override { return ++inputStarts, MMSYSERR_NOERROR; }
    MMRESULT StopInput(HMIDIIN) override { return MMSYSERR_NOERROR; }
    MMRESULT ResetInput(HMIDIIN) override { return MMSYSERR_NOERROR; }
    MMRESULT ResetOutput(HMIDIOUT) override { return MMSYSERR_NOERROR; }
    bool CanCachePatches(unsigned) override { return false; }
    MMRESULT CachePatches(HMIDIOUT, unsigned, WORD*) override { return MMSYSERR_NOERROR; }
    MMRESULT CacheDrumPatches(HMIDIOUT, unsigned, WORD*) override { return MMSYSERR_NOERROR; }
};

}  // namespace zt::test
