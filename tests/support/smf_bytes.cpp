/*
 * Builds Standard MIDI File images in memory. Each event call appends a delta time and its bytes
 * to the track's body and returns the track, so calls chain in file order. The chunk head is made
 * only when the chunk is asked for, because its length depends on the finished body. Nothing
 * checks the events, so a test can write malformed tracks, and the caller must add the end event
 * itself.
 */
#include "support/smf_bytes.h"

namespace zt::test {

// Splits the value into groups of seven bits, lowest first, then writes them highest first with
// the top bit set on all but the last. For example, 480 gives the groups 0x60 and 3, written as
// 0x83 0x60.
void SmfTrackBytes::AppendNumber(SmfBytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    // The body runs once even for zero, which must still take one byte.
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

SmfTrackBytes& SmfTrackBytes::Raw(const SmfBytes& bytes) {
    m_body.insert(m_body.end(), bytes.begin(), bytes.end());
    return *this;
}

SmfTrackBytes& SmfTrackBytes::Channel(std::uint32_t delta, std::uint8_t status, const SmfBytes& data) {
    AppendNumber(m_body, delta);
    m_body.push_back(status);
    return Raw(data);
}

// The reader takes the status from an earlier channel message, so one must still be in force here.
SmfTrackBytes& SmfTrackBytes::Running(std::uint32_t delta, const SmfBytes& data) {
    AppendNumber(m_body, delta);
    return Raw(data);
}

SmfTrackBytes& SmfTrackBytes::NoteOn(std::uint32_t delta, int channel, int key, int velocity) {
    // The channel is not masked: it must be 0 to 15, or it would change the message kind in the
    // upper four bits.
    return Channel(delta, static_cast<std::uint8_t>(0x90 | channel),
                   {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(velocity)});
}

SmfTrackBytes& SmfTrackBytes::NoteOff(std::uint32_t delta, int channel, int key, int velocity) {
    return Channel(delta, static_cast<std::uint8_t>(0x80 | channel),
                   {static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(velocity)});
}

SmfTrackBytes& SmfTrackBytes::Meta(std::uint32_t delta, std::uint8_t type, const SmfBytes& data) {
    AppendNumber(m_body, delta);
    m_body.push_back(0xFF);
    m_body.push_back(type);
    AppendNumber(m_body, static_cast<std::uint32_t>(data.size()));
    return Raw(data);
}

SmfTrackBytes& SmfTrackBytes::Text(std::uint32_t delta, std::uint8_t type, const std::string& text) {
    return Meta(delta, type, SmfBytes(text.begin(), text.end()));
}

SmfTrackBytes& SmfTrackBytes::Tempo(std::uint32_t delta, std::uint32_t micros) {
    // Three bytes, highest first: 500000 is written as 0x07 0xA1 0x20. Bits above the 24th are
    // dropped.
    return Meta(delta, 0x51,
                {static_cast<std::uint8_t>(micros >> 16), static_cast<std::uint8_t>(micros >> 8),
                 static_cast<std::uint8_t>(micros)});
}

SmfTrackBytes& SmfTrackBytes::SysEx(std::uint32_t delta, const SmfBytes& data, std::uint8_t opening) {
    AppendNumber(m_body, delta);
    m_body.push_back(opening);
    // The length counts the data after the opening byte, so a closing 0xF7 counts too and must
    // come from the caller.
    AppendNumber(m_body, static_cast<std::uint32_t>(data.size()));
    return Raw(data);
}

SmfTrackBytes& SmfTrackBytes::End(std::uint32_t delta) {
    return Meta(delta, 0x2F, {});
}

SmfBytes SmfTrackBytes::Chunk() const {
    // Counts the body only, without the eight bytes of the chunk's head.
    const auto size = static_cast<std::uint32_t>(m_body.size());
    SmfBytes chunk{'M',
                   'T',
                   'r',
                   'k',
                   static_cast<std::uint8_t>(size >> 24),
                   static_cast<std::uint8_t>(size >> 16),
                   static_cast<std::uint8_t>(size >> 8),
                   static_cast<std::uint8_t>(size)};
    chunk.insert(chunk.end(), m_body.begin(), m_body.end());
    return chunk;
}

SmfBytes SmfHeaderBytes(int format, int trackCount, int division) {
    return {'M',
            'T',
            'h',
            'd',
            0,
            0,
            0,
            6,
            static_cast<std::uint8_t>(format >> 8),
            static_cast<std::uint8_t>(format),
            static_cast<std::uint8_t>(trackCount >> 8),
            static_cast<std::uint8_t>(trackCount),
            static_cast<std::uint8_t>(division >> 8),
            static_cast<std::uint8_t>(division)};
}

SmfBytes SmfFileBytes(int format, int division, const std::vector<SmfTrackBytes>& tracks) {
    SmfBytes file = SmfHeaderBytes(format, static_cast<int>(tracks.size()), division);
    for (const auto& track : tracks) {
        const auto chunk = track.Chunk();
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    return file;
}

SmfBytes ManyTrackFileBytes(int trackCount) {
    std::vector<SmfTrackBytes> tracks(static_cast<std::size_t>(trackCount));
    for (auto& track : tracks) track.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).End();
    return SmfFileBytes(1, 96, tracks);
}

}  // namespace zt::test
