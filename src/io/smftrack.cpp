/*
 * Reads the events of one track chunk in order, or writes a new chunk event by event. For reading,
 * Open takes a view into the file's image and ReadEvent moves a cursor through it. For writing,
 * Begin puts down a chunk header with length 0, each event goes through WriteRecord, which counts
 * its bytes, and Finish patches the count into the header. The running status is shared state in
 * both directions, and m_flags holds what the track is doing. The SmfFile must stay open until the
 * track is finished.
 */
#include "io/smftrack.h"

#include <algorithm>

#include "io/smffile.h"

namespace zt::io {

namespace {

// Limits the delta before narrowing it: -5 becomes 0 instead of a huge wait.
std::uint32_t DeltaOf(std::int64_t delta) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(delta, 0, 0x0FFFFFFF));
}

}  // namespace

// Finish may still patch the length through m_file, so the file must outlive a track that is
// writing.
SmfTrack::~SmfTrack() {
    Finish();
}

// Limits rather than masks: 128 becomes 127, where masking would give 0.
std::uint8_t SmfTrack::DataByte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}

// The low four bits, the channel, do not matter: 0x93 takes two bytes and 0xC5 one. System
// messages get 0, which ReadEvent takes to mean that no data can run on them.
int SmfTrack::DataByteCount(std::uint8_t status) {
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
    case 0xA0:
    case 0xB0:
    case 0xE0:
        return 2;
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 0;
    }
}

// Answers 1 when opened, 0 with m_error set when there is no such track, and -1 when this track is
// already in use.
int SmfTrack::Open(SmfFile& file, std::size_t n) {
    if ((m_flags & kIsOpenFlag) != 0) return -1;
    const auto at = file.FindChunk(n);
    if (!at) {
        m_error = at.Error();
        return 0;
    }
    const auto image = file.Image();
    m_file = &file;
    m_index = n;
    m_chunkLength = ReadBigEndian32(image.subspan(*at + 4));
    // A view, not a copy: it holds only while the file stays open. FindChunk has made sure that
    // the whole body lies inside the image.
    m_chunk = image.subspan(*at + SmfFile::kChunkHeaderSize, m_chunkLength);
    m_cursor = 0;
    m_eventStart = 0;
    // A track that starts with data bytes is read as note-ons on the first channel: 00 3C 40 gives
    // status 0x90 with data 3C 40, marked as guessed.
    m_runningStatus = 0x90;
    m_runningDataCount = 2;
    m_error.clear();
    m_flags = kIsOpenFlag | kFirstEvent;
    return 1;
}

bool SmfTrack::ReadByte(std::uint8_t& value) {
    if (m_cursor >= m_chunk.size()) return false;
    value = m_chunk[m_cursor++];
    return true;
}

// Each byte adds seven bits, so 83 60 gives 3 * 128 + 96 = 480. False when the chunk ends before a
// byte without bit 7.
bool SmfTrack::ReadVariableLength(std::uint32_t& value) {
    value = 0;
    std::uint8_t byte = 0;
    do {
        if (!ReadByte(byte)) return false;
        value = (value << 7) | (byte & 0x7Fu);
    } while ((byte & 0x80) != 0);
    return true;
}

bool SmfTrack::TakeData(std::size_t length, std::span<const std::uint8_t>& data) {
    if (length > m_chunk.size() - m_cursor) return false;
    data = m_chunk.subspan(m_cursor, length);
    m_cursor += length;
    return true;
}

// Answers 1 like a normal end, so callers tell damage by m_error. The offset named is where the
// event's delta starts, and kAtEnd stops further reading.
int SmfTrack::Damaged(const std::string& what, SmfEvent& event) {
    m_error = "Track " + std::to_string(m_index) + " of the MIDI file is damaged: " + what + " at byte " +
              std::to_string(m_eventStart) + " of the track";
    event = SmfEvent{};
    m_flags |= kAtEnd;
    return 1;
}

int SmfTrack::ReadEvent(SmfEvent& event) {
    event = SmfEvent{};
    // A track that runs out without an end-of-track event ends here quietly, with no error.
    if ((m_flags & kIsOpenFlag) == 0 || (m_flags & kAtEnd) != 0 || m_cursor >= m_chunk.size()) {
        m_flags |= kAtEnd;
        return 1;
    }
    m_eventStart = m_cursor;
    std::uint32_t delta = 0;
    std::uint8_t byte = 0;
    if (!ReadVariableLength(delta) || !ReadByte(byte)) return Damaged("an event is cut off", event);
    event.delta = delta;

    if (byte == 0xF0 || byte == 0xF7) {
        std::uint32_t length = 0;
        if (!ReadVariableLength(length) || !TakeData(length, event.data))
            return Damaged("a system exclusive event runs past the end of the track", event);
        event.kind = SmfEvent::SysEx;
        event.status = byte;
        return IsAtEnd();
    }
    // Meta and system exclusive events leave the running status alone when reading, so data bytes
    // after them still continue the last channel message.
    if (byte == 0xFF) {
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        if (!ReadByte(type) || !ReadVariableLength(length) || !TakeData(length, event.data))
            return Damaged("a meta event runs past the end of the track", event);
        event.kind = SmfEvent::kMeta;
        event.status = type;
        // 0x2F is end of track: the event itself is still delivered, but bytes after it are not
        // read.
        if (type == 0x2F) m_flags |= kAtEnd;
        return IsAtEnd();
    }

    // A channel message: a status byte of its own, or data under the running status.
    std::size_t stored = 0;
    if ((byte & 0x80) != 0) {
        m_runningStatus = byte;
        m_runningDataCount = static_cast<std::uint8_t>(DataByteCount(byte));
        m_flags |= kStatusRead;
    } else {
        // A status without data bytes (a system message) has nothing to run on.
        if (m_runningDataCount == 0) return Damaged("a data byte follows no status byte", event);
        // The byte already read is the first data byte, so the loop below fetches only the rest.
        m_data[stored++] = byte;
    }
    while (stored < m_runningDataCount) {
        if (!ReadByte(m_data[stored])) return Damaged("a channel message is cut off", event);
        // A status byte where a data byte belongs: the message before it was cut short.
        if ((m_data[stored] & 0x80) != 0) return Damaged("a channel message is cut off by a status byte", event);
        ++stored;
    }
    m_flags &= static_cast<std::uint16_t>(~kFirstEvent);
    event.kind = SmfEvent::kChannel;
    event.status = m_runningStatus;
    // Points into m_data, which the next channel message overwrites; a caller that keeps the bytes
    // must copy them.
    event.data = std::span<const std::uint8_t>(m_data, m_runningDataCount);
    event.statusGuessed = (m_flags & kStatusRead) == 0;
    return IsAtEnd();
}

int SmfTrack::Begin(SmfFile& file) {
    if ((m_flags & kIsOpenFlag) != 0) return -1;
    const std::int64_t position = file.WritePosition();
    if (position < 0) return 0;
    static constexpr std::uint8_t header[SmfFile::kChunkHeaderSize] = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
    const int written = file.Write(header);
    if (written != static_cast<int>(SmfFile::kChunkHeaderSize)) return 0;
    m_file = &file;
    // The length field follows the four letters: a track begun at offset 14 has it at 18.
    m_lengthPosition = position + 4;
    m_chunkLength = 0;
    m_runningStatus = 0x90;
    m_runningDataCount = 2;
    m_flags = kIsOpenFlag | kWriting | kFirstEvent;
    return written;
}

// Every byte of the chunk's body must pass through here, or the length patched in by Finish would
// be wrong.
int SmfTrack::WriteRecord(std::span<const std::uint8_t> record) {
    if ((m_flags & kWriting) == 0 || m_file == nullptr) return -1;
    const int written = m_file->Write(record);
    if (written > 0) m_chunkLength += static_cast<std::uint32_t>(written);
    return written;
}

// The message may come with or without its status byte. 90 3C 40 at delta 0 and then 90 40 40 at
// delta 10 are written as 00 90 3C 40 and 0A 40 40, the repeated status being left out.
int SmfTrack::WriteChannelEvent(std::int64_t delta, std::span<const std::uint8_t> message) {
    if (message.empty()) return -1;
    auto& record = m_record;
    record.clear();
    AppendVariableLength(record, DeltaOf(delta));
    const std::uint8_t status = message[0];
    auto data = message;
    if ((status & 0x80) != 0) {
        data = message.subspan(1);
        const bool first = (m_flags & kFirstEvent) != 0;
        if (status >= 0xF0) {
            // System messages carry no data to run on and cancel the running status.
            m_runningStatus = 0;
            record.push_back(status);
        } else if (first || status != m_runningStatus) {
            m_runningStatus = status;
            record.push_back(status);
        }
    } else if ((m_flags & kFirstEvent) != 0 && m_runningStatus != 0) {
        // A chunk may not start under running status: the status it runs on is written out.
        record.push_back(m_runningStatus);
    }
    m_flags &= static_cast<std::uint16_t>(~kFirstEvent);
    // A data byte with bit 7 set would be read back as a status, so 200 is written as 127.
    for (auto byte : data) record.push_back(std::min<std::uint8_t>(byte, 0x7F));
    return WriteRecord(record);
}

int SmfTrack::WriteMetaEvent(std::uint8_t type, std::int64_t delta, std::span<const std::uint8_t> data) {
    auto& record = m_record;
    record.clear();
    AppendVariableLength(record, DeltaOf(delta));
    record.push_back(0xFF);
    record.push_back(type);
    AppendVariableLength(record, static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), 0x0FFFFFFF)));
    record.insert(record.end(), data.begin(), data.end());
    // Other readers cancel running status at a meta event; the next message carries its status.
    m_runningStatus = 0;
    return WriteRecord(record);
}

// The data is written as given, straight from the caller's span, so a closing 0xF7 must already be
// in it. On success the answer counts the data only, not the bytes before it.
int SmfTrack::WriteSysExEvent(std::int64_t delta, std::span<const std::uint8_t> data) {
    auto& record = m_record;
    record.clear();
    AppendVariableLength(record, DeltaOf(delta));
    record.push_back(0xF0);
    AppendVariableLength(record, static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), 0x0FFFFFFF)));
    m_runningStatus = 0;
    const int head = WriteRecord(record);
    if (head < 0) return head;
    return WriteRecord(data);
}

// Adds no end-of-track event; the caller writes that first. A second call, such as the
// destructor's, patches nothing because the flags are already cleared, and the object can then be
// opened or begun again.
int SmfTrack::Finish() {
    if ((m_flags & (kIsOpenFlag | kWriting)) == (kIsOpenFlag | kWriting) && m_file != nullptr)
        m_file->PatchU32(static_cast<std::uint64_t>(m_lengthPosition), m_chunkLength);
    m_flags = 0;
    return 1;
}

}  // namespace zt::io
