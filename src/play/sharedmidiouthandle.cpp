#include "play/sharedmidiouthandle.h"

#include <map>

namespace zt::play {

SharedMidiOutHandle::~SharedMidiOutHandle() {
    if (handle_) midiOutClose(handle_);
}

std::shared_ptr<SharedMidiOutHandle> GetSharedMidiOutHandle(unsigned device) {
    // Entries stay once made; an entry whose device has closed is simply expired.
    static std::map<unsigned, std::weak_ptr<SharedMidiOutHandle>> cache;
    std::weak_ptr<SharedMidiOutHandle>& entry = cache[device];
    if (auto open = entry.lock()) return open;
    HMIDIOUT handle = nullptr;
    midiOutOpen(&handle, device, 0, 0, CALLBACK_NULL);
    auto shared = std::make_shared<SharedMidiOutHandle>(handle);
    entry = shared;
    return shared;
}

}  // namespace zt::play
