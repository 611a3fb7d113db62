#pragma once
// Standard MIDI File images for tests, built event by event:
//
//     SmfTrackBytes t;
//     t.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).End();
//     auto file = SmfFileBytes(1, 96, {t});

#include <cstdint>
#include <string>
#include <vector>

namespace zt::test {

using SmfBytes = std::vector<std::uint8_t>;

class SmfTrackBytes {
public:
    // A variable-length number as the format writes it.
    static void AppendNumber(SmfBytes& out, std::uint32_t value);

    SmfTrackBytes& Raw(const SmfBytes& bytes);
    SmfTrackBytes& Channel(std::uint32_t delta, std::uint8_t status, const SmfBytes& data);
    // A channel message in running status: its data bytes only, under the last status.
    SmfTrackBytes& Running(std::uint32_t delta, const SmfBytes& data);
    SmfTrackBytes& NoteOn(std::uint32_t delta, int channel, int key, int velocity);
    SmfTrackBytes& NoteOff(std::uint32_t delta, int channel, int key, int velocity = 0);
    SmfTrackBytes& Meta(std::uint32_t delta, std::uint8_t type, const SmfBytes& data);
    SmfTrackBytes& Text(std::uint32_t delta, std::uint8_t type, const std::string& text);
    SmfTrackBytes& Tempo(std::uint32_t delta, std::uint32_t microsPerCrotchet);
    // opening: 0xF0 for a whole message, 0xF7 for a packet or an escape.
    SmfTrackBytes& SysEx(std::uint32_t delta, const SmfBytes& data, std::uint8_t opening = 0xF0);
    SmfTrackBytes& End(std::uint32_t delta = 0);

    const SmfBytes& Body() const { return m_body; }
    // "MTrk", the length and the body.
    SmfBytes Chunk() const;

private:
    SmfBytes m_body;
};

// The 14-byte header of a file: "MThd", length 6, the format, the number of tracks it claims
// and the division.
SmfBytes SmfHeaderBytes(int format, int trackCount, int division);
// A whole file: the header and the tracks' chunks.
SmfBytes SmfFileBytes(int format, int division, const std::vector<SmfTrackBytes>& tracks);

// A format 1 file of that many tracks of one note each.
SmfBytes ManyTrackFileBytes(int trackCount);

}  // namespace zt::test
