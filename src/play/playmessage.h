#pragma once
// One timed MIDI message of a play pass: milliseconds after the play start, the bytes, and
// whether it belongs to the metronome device. Channels are 0-15 and every data byte is kept
// to 7 bits, so that no value can turn into a status byte on the wire.

#include <cstdint>
#include <vector>

struct PlayMessage {
    using Bytes = std::vector<std::uint8_t>;

    std::int32_t time = 0;
    // 1 when the object that produced it has no track (metronome clicks).
    std::int32_t onMetronomeDevice = 0;
    Bytes bytes;

    // Controller 7.
    [[nodiscard]] static PlayMessage Volume(int time, int onMetronomeDevice, int channel, int volume);
    [[nodiscard]] static PlayMessage ControlChange(int time, int onMetronomeDevice, int channel, int controller,
                                                   int value);
    // Note on, note off, polyphonic pressure: the status's high nibble with the channel.
    [[nodiscard]] static PlayMessage ChannelMessage(int time, int onMetronomeDevice, int channel, int status, int data1,
                                                    int data2);
    [[nodiscard]] static PlayMessage ChannelPressure(int time, int onMetronomeDevice, int channel, int value);
    [[nodiscard]] static PlayMessage ProgramChange(int time, int onMetronomeDevice, int channel, int program);
    // Pitch wheel and system exclusive: the status with the channel, then the bytes given.
    // A system-exclusive body keeps a final 0xF7, its end mark.
    [[nodiscard]] static PlayMessage StatusAndData(int time, int onMetronomeDevice, int channel, int status,
                                                   const Bytes& data);

    // The high nibble of the status byte; 0 for an empty message.
    [[nodiscard]] int StatusKind() const { return bytes.empty() ? 0 : bytes.front() & 0xF0; }
};

// A value as a MIDI data byte: below 0 becomes 0, above 127 becomes 127.
[[nodiscard]] std::uint8_t ClampDataByte(int value);
