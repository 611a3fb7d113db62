#pragma once
// The play buffer: every message of a pass in send order, with the cursor at the first one
// not yet sent. Filled once before the timer starts; a tick only compares times and hands
// entries on.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/midi/midi.h"

// A system-exclusive message and the header that hands it to a device; the header points into
// the bytes, so the pair never moves once made.
struct MidiSysExType {
    explicit MidiSysExType(std::vector<unsigned char> bytes);
    MidiSysExType(const MidiSysExType&) = delete;
    MidiSysExType& operator=(const MidiSysExType&) = delete;

    std::vector<unsigned char> data;
    MIDIHDR header;
};

struct PlayBufferEntry {
    // The packed short message (status, data 1 << 8, data 2 << 16); 0 for system exclusive.
    std::uint32_t message = 0;
    std::shared_ptr<MidiSysExType> sysEx;
    // Milliseconds after the play start.
    std::int32_t time = 0;
    HMIDIOUT device = nullptr;

    // The high nibble of the status byte; 0xF0 for system exclusive.
    [[nodiscard]] int StatusKind() const { return sysEx ? 0xF0 : static_cast<int>(message & 0xF0); }
};

struct PlayBuffer {
    std::vector<PlayBufferEntry> entries;
    // Index of the first entry not yet sent.
    std::size_t cursor = 0;

    [[nodiscard]] bool AtEnd() const { return cursor >= entries.size(); }
};
