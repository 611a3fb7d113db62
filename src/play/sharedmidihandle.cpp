#include "play/sharedmidihandle.h"

#include <map>

namespace zt::play {

namespace {

MMRESULT Open(HMIDIOUT* handle, unsigned device) {
    return midiOutOpen(handle, device, 0, 0, CALLBACK_NULL);
}
MMRESULT Open(HMIDIIN* handle, unsigned device) {
    return midiInOpen(handle, device, 0, 0, CALLBACK_NULL);
}

void Close(HMIDIOUT handle) {
    midiOutClose(handle);
}

// An input that still holds buffers refuses to close; it would then stay open and write into
// buffers their owner has freed. Taking them back first lets it close.
void Close(HMIDIIN handle) {
    if (midiInClose(handle) == MIDIERR_STILLPLAYING) {
        midiInReset(handle);
        midiInClose(handle);
    }
}

template <typename Handle>
std::shared_ptr<SharedMidiHandle<Handle>> GetShared(unsigned device) {
    // Entries stay once made; an entry whose device has closed is simply expired.
    static std::map<unsigned, std::weak_ptr<SharedMidiHandle<Handle>>> cache;
    std::weak_ptr<SharedMidiHandle<Handle>>& entry = cache[device];
    if (auto open = entry.lock()) return open;
    Handle handle = nullptr;
    Open(&handle, device);
    auto shared = std::make_shared<SharedMidiHandle<Handle>>(handle);
    entry = shared;
    return shared;
}

}  // namespace

template <typename Handle>
SharedMidiHandle<Handle>::~SharedMidiHandle() {
    if (m_handle) Close(m_handle);
}

template class SharedMidiHandle<HMIDIOUT>;
template class SharedMidiHandle<HMIDIIN>;

std::shared_ptr<SharedMidiOutHandle> GetSharedMidiOutHandle(unsigned device) {
    return GetShared<HMIDIOUT>(device);
}
std::shared_ptr<SharedMidiInHandle> GetSharedMidiInHandle(unsigned device) {
    return GetShared<HMIDIIN>(device);
}

}  // namespace zt::play
