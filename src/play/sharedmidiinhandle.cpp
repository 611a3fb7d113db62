#include "play/sharedmidiinhandle.h"

#include <map>

namespace zt::play {

SharedMidiInHandle::~SharedMidiInHandle() {
    if (handle_) midiInClose(handle_);
}

std::shared_ptr<SharedMidiInHandle> GetSharedMidiInHandle(unsigned device) {
    // Entries stay once made; an entry whose device has closed is simply expired.
    static std::map<unsigned, std::weak_ptr<SharedMidiInHandle>> cache;
    std::weak_ptr<SharedMidiInHandle>& entry = cache[device];
    if (auto open = entry.lock()) return open;
    HMIDIIN handle = nullptr;
    midiInOpen(&handle, device, 0, 0, CALLBACK_NULL);
    auto shared = std::make_shared<SharedMidiInHandle>(handle);
    entry = shared;
    return shared;
}

}  // namespace zt::play
