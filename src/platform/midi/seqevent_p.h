#pragma once
// Translation between the packed messages of the MIDI calls and the ALSA sequencer's events,
// in both directions. Pure functions: nothing here needs a sequencer.

#include <alsa/asoundlib.h>

#include <cstddef>
#include <vector>

#include "platform/midi/midi.h"

namespace zt::midi::seq {

// Fills the event with the sequencer form of a packed short message. False when no sequencer
// event carries the message (no status byte, system exclusive, undefined system messages).
// Data bytes are cut to seven bits, as a MIDI line carries them.
[[nodiscard]] bool EncodeShortMessage(DWORD message, snd_seq_event_t& event);

// A system-exclusive event over the bytes as given (F0 ... F7); the event points at them and
// is only valid while they are.
void EncodeLongMessage(const BYTE* bytes, std::size_t length, snd_seq_event_t& event);

// What arrived: a packed short message, or a piece of system-exclusive data.
struct Incoming {
    DWORD message = 0;  // 0: none (see sysex)
    std::vector<BYTE> sysex;
};

// The message an incoming event stands for; an event carrying neither (a port announcement, a
// queue event) gives an empty Incoming.
[[nodiscard]] Incoming DecodeEvent(const snd_seq_event_t& event);

// The device technology (MOD_...) of a sequencer port of this type: a synthesizer port is a
// synthesizer, a software port (a loop-back such as the kernel's "Midi Through", or a program)
// a software synthesizer, which the device choice never prefers, and anything else a MIDI port.
[[nodiscard]] WORD TechnologyOfPortType(unsigned type);

}  // namespace zt::midi::seq
