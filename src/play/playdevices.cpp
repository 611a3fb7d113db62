#include "play/playdevices.h"

namespace zt::play {

namespace {

class SystemPlayDevices : public IPlayDevices {
public:
    // The built-in synthesizer plays where no sequencer port exists: it counts as an output.
    bool HasOutput() override { return midiOutGetNumDevs() > 0 || zt::midi::BuiltInSynthAvailable(); }
    bool HasInput() override { return midiInGetNumDevs() > 0; }
    OutHandle OpenOutput(unsigned device) override {
        auto handle = GetSharedMidiOutHandle(device);
        return handle && handle->GetHandle() ? handle : nullptr;
    }
    InHandle OpenInput(unsigned device) override {
        auto handle = GetSharedMidiInHandle(device);
        return handle && handle->GetHandle() ? handle : nullptr;
    }
    MMRESULT StartInput(HMIDIIN input) override { return midiInStart(input); }
    MMRESULT StopInput(HMIDIIN input) override { return midiInStop(input); }
    MMRESULT ResetInput(HMIDIIN input) override { return midiInReset(input); }
    MMRESULT ResetOutput(HMIDIOUT output) override { return midiOutReset(output); }
    bool CanCachePatches(unsigned device) override {
        MIDIOUTCAPSA caps;
        return midiOutGetDevCapsA(device, &caps, sizeof caps) == MMSYSERR_NOERROR && (caps.dwSupport & MIDICAPS_CACHE);
    }
    MMRESULT CachePatches(HMIDIOUT output, unsigned bank, WORD* patches) override {
        return midiOutCachePatches(output, bank, patches, MIDI_CACHE_BESTFIT);
    }
    MMRESULT CacheDrumPatches(HMIDIOUT output, unsigned patch, WORD* keys) override {
        return midiOutCacheDrumPatches(output, patch, keys, MIDI_CACHE_BESTFIT);
    }
};

}  // namespace

std::shared_ptr<IPlayDevices> MakeSystemPlayDevices() {
    return std::make_shared<SystemPlayDevices>();
}

}  // namespace zt::play
