/*
 * Builds MIDI messages for a play pass: each factory joins a status byte to clamped data bytes,
 * and Make settles the time and device flag.
 */
#include "play/playmessage.h"

#include <algorithm>

namespace {

// The channel wraps instead of clamping: status 0x95 with channel 17 gives 0x91.
std::uint8_t StatusByte(int status, int channel) {
    return static_cast<std::uint8_t>((status & 0xF0) | (channel & 0x0F));
}

PlayMessage Make(int time, int onMetronomeDevice, PlayMessage::Bytes bytes) {
    PlayMessage message;
    // A time before the play start, such as -5, becomes 0.
    message.time = std::max(time, 0);
    message.onMetronomeDevice = onMetronomeDevice ? 1 : 0;
    message.bytes = std::move(bytes);
    return message;
}

}  // namespace

std::uint8_t ClampDataByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}

PlayMessage PlayMessage::Volume(int time, int onMetronomeDevice, int channel, int volume) {
    return ControlChange(time, onMetronomeDevice, channel, 7, volume);
}

PlayMessage PlayMessage::ControlChange(int time, int onMetronomeDevice, int channel, int controller, int value) {
    // Short messages are padded with zeros to four bytes, so the size of the vector does not tell
    // the MIDI length.
    return Make(time, onMetronomeDevice,
                {StatusByte(0xB0, channel), ClampDataByte(controller), ClampDataByte(value), 0});
}

PlayMessage PlayMessage::ChannelMessage(int time, int onMetronomeDevice, int channel, int status, int data1,
                                        int data2) {
    return Make(time, onMetronomeDevice, {StatusByte(status, channel), ClampDataByte(data1), ClampDataByte(data2), 0});
}

PlayMessage PlayMessage::ChannelPressure(int time, int onMetronomeDevice, int channel, int value) {
    return Make(time, onMetronomeDevice, {StatusByte(0xD0, channel), ClampDataByte(value), 0, 0});
}

PlayMessage PlayMessage::ProgramChange(int time, int onMetronomeDevice, int channel, int program) {
    return Make(time, onMetronomeDevice, {StatusByte(0xC0, channel), ClampDataByte(program), 0, 0});
}

// Unlike the short messages, this one gets no padding; empty data leaves the status byte alone.
PlayMessage PlayMessage::StatusAndData(int time, int onMetronomeDevice, int channel, int status, const Bytes& data) {
    Bytes bytes;
    bytes.reserve(data.size() + 1);
    bytes.push_back(StatusByte(status, channel));
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Only a last 0xF7 under a 0xF0-group status passes unclamped: with status 0xF0 and
        // channel 0, data F7 F7 becomes F0 7F F7.
        const bool endMark = (status & 0xF0) == 0xF0 && i + 1 == data.size() && data[i] == 0xF7;
        bytes.push_back(endMark ? data[i] : ClampDataByte(data[i]));
    }
    return Make(time, onMetronomeDevice, std::move(bytes));
}
