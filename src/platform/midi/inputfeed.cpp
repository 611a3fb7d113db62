/*
 * Wraps a packed message or a run of system-exclusive bytes as one incoming item, stamps it with
 * the current steady time and passes it to the input behind the handle.
 */
#include "platform/midi/inputfeed.h"

#include "platform/midi/inputdevice_p.h"

namespace zt::midi {

MMRESULT OpenDetachedInput(HMIDIIN* handle) {
    return OpenUnattachedInput(handle);
}

MMRESULT FeedShortMessage(HMIDIIN handle, DWORD message) {
    seq::Incoming incoming;
    incoming.message = message;
    return ReceiveOnInput(handle, incoming, InputDevice::Clock::now());
}

MMRESULT FeedSystemExclusive(HMIDIIN handle, const std::vector<BYTE>& bytes) {
    seq::Incoming incoming;
    incoming.sysex = bytes;
    return ReceiveOnInput(handle, incoming, InputDevice::Clock::now());
}

}  // namespace zt::midi
