#pragma once
// For tests of the recorder on machines without a sequencer: an open input attached to no
// port, and a way to hand it what the sequencer's reader thread would, from any thread. The
// input then behaves as one opened with midiInOpen: it delivers only once started, to the
// window its delivery names.

#include <vector>

#include "platform/midi/midi.h"

namespace zt::midi {

MMRESULT OpenDetachedInput(HMIDIIN* handle);
// A packed short message arriving now.
MMRESULT FeedShortMessage(HMIDIIN handle, DWORD message);
// A piece of system-exclusive data arriving now (F0 ... F7, or part of it).
MMRESULT FeedSystemExclusive(HMIDIIN handle, const std::vector<BYTE>& bytes);

}  // namespace zt::midi
