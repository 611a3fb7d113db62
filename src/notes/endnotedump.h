#pragma once
// The text dump line shared by the pending note-off and after-touch records of MIDI import
// and export. The record resolves its own song look-ups (its track's channel, the key in
// force at its tick on its stave) and passes the results here.

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "core/keyspelling.h"

struct EndNoteDumpFields {
    bool hasContext = true;  // a record made without the context dumps its tick only
    int tick = 0;
    std::uint8_t channel = 0;         // 255: the track's channel
    std::optional<int> trackChannel;  // empty when the track is gone
    std::int16_t tone = 0;
    int sharpOrFlat = 1;
    KeyRecord keyInForce;  // all zero when no key signature is in force
    int velocity = 0;
};

// "<tick, 6 wide>\tnoteoff\t\tchan\t<channel>\tpitch\t<MIDI pitch>\tvel\t<velocity>\n",
// every number in decimal; the stream's own settings are left as they were.
void WriteEndNoteDump(std::ostream& out, const EndNoteDumpFields& fields);
