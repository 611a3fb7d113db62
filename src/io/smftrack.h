#pragma once
// One track chunk of an SmfFile. Reading walks the chunk event by event, with running status;
// writing begins a chunk, appends events with running status and patches the chunk's length
// when finished. Every read stays inside the chunk: an event that claims more bytes than the
// chunk holds ends the track with Error() set.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zt::io {

class SmfFile;

struct SmfEvent {
    static constexpr std::uint8_t kNone = 0;
    static constexpr std::uint8_t kChannel = 0x80;
    static constexpr std::uint8_t SysEx = 0xF0;
    static constexpr std::uint8_t kMeta = 0xFF;

    // None when the read delivered no event.
    std::uint8_t kind = kNone;
    std::uint32_t delta = 0;
    // The channel status byte (also when it came from running status), 0xF0 or 0xF7 for system
    // exclusive, the type of a meta event.
    std::uint8_t status = 0;
    // The data bytes: for a channel message the track's own copy, otherwise a view into the
    // file's image, valid while the file stays open.
    std::span<const std::uint8_t> data;
    // A channel message whose data came before any status byte of its track: the format gives
    // it none to run on, and it is read as a note-on.
    bool statusGuessed = false;
};

class SmfTrack {
public:
    SmfTrack() = default;
    // Finishes a chunk being written.
    ~SmfTrack();
    SmfTrack(const SmfTrack&) = delete;
    SmfTrack& operator=(const SmfTrack&) = delete;

    // Reading chunk n of the file. -1 when this track is already open, 0 when the file has no
    // whole chunk n (Error() says why), 1 otherwise.
    int Open(SmfFile& file, std::size_t n);
    // The next event; answers the end flag (1 after the end-of-track event, which is delivered,
    // once the chunk is used up, when no event is delivered, and on a damaged event).
    int ReadEvent(SmfEvent& event);
    [[nodiscard]] int IsAtEnd() const { return (m_flags & kAtEnd) != 0 ? 1 : 0; }
    // Set when the chunk held an event that runs past its end or cannot be read.
    [[nodiscard]] bool Failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& Error() const { return m_error; }
    // Bytes of the chunk read so far.
    [[nodiscard]] std::size_t BytesConsumed() const { return m_cursor; }

    // Writing a new chunk at the file's write position. -1 when already open, 0 when the chunk
    // header cannot be written, else 8.
    int Begin(SmfFile& file);
    // Deltas below 0 are written as 0. Data bytes are held to 0..127. Each answers the number of
    // bytes written, -1 on failure.
    int WriteChannelEvent(std::int64_t delta, std::span<const std::uint8_t> message);
    int WriteMetaEvent(std::uint8_t type, std::int64_t delta, std::span<const std::uint8_t> data);
    // data: the bytes after 0xF0, the closing 0xF7 included.
    int WriteSysExEvent(std::int64_t delta, std::span<const std::uint8_t> data);
    // Writes the chunk's length when writing, and closes the track. Always 1.
    int Finish();

    // A data byte from a number, held to 0..127.
    [[nodiscard]] static std::uint8_t DataByte(int value);
    // The data bytes of a channel message by its status byte; 0 for the system messages.
    [[nodiscard]] static int DataByteCount(std::uint8_t status);

private:
    enum : std::uint16_t { kIsOpenFlag = 0x01, kAtEnd = 0x02, kWriting = 0x04, kFirstEvent = 0x08, kStatusRead = 0x10 };

    bool ReadVariableLength(std::uint32_t& value);
    bool ReadByte(std::uint8_t& value);
    bool TakeData(std::size_t length, std::span<const std::uint8_t>& data);
    int Damaged(const std::string& what, SmfEvent& event);
    int WriteRecord(std::span<const std::uint8_t> record);

    SmfFile* m_file = nullptr;
    std::size_t m_index = 0;
    std::span<const std::uint8_t> m_chunk;
    std::size_t m_cursor = 0;
    std::size_t m_eventStart = 0;
    std::uint32_t m_chunkLength = 0;
    std::int64_t m_lengthPosition = 0;
    std::uint8_t m_runningStatus = 0x90;
    std::uint8_t m_runningDataCount = 2;
    std::uint8_t m_data[2] = {};
    std::uint16_t m_flags = 0;
    std::string m_error;
    // The event being written, kept from one event to the next so that writing allocates nothing.
    std::vector<std::uint8_t> m_record;
};

}  // namespace zt::io
