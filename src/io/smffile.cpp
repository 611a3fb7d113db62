/*
 * Reads a whole Standard MIDI File into memory and indexes its tracks, or writes one to a stream
 * or a byte vector. Both ways of reading meet in ReadHeader, which checks the header, keeps the
 * bytes after it and has the chunks indexed, so that FindChunk only looks up an offset. Both ways
 * of writing choose their target first and then meet in WriteHeader, whose bytes go through the
 * same Write that the tracks use afterwards. An object handles one file at a time: while m_open is
 * set, each of the four entry points refuses, until Close.
 */
#include "io/smffile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/filecontents.h"

namespace zt::io {

// The caller must give at least four bytes, as nothing is checked here. Each byte is widened
// before its shift, because a promoted int would overflow with a top byte of 0x80 or more.
std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

std::uint16_t ReadBigEndian16(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// Groups are split off lowest first and then written in reverse. 480 (0x1E0) splits into 0x60 and
// 0x03 and goes out as 83 60; 0 still gives one byte, since the loop runs at least once.
void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // The limit also keeps the groups to four, the size of the array below.
    value = std::min<std::uint32_t>(value, 0x0FFFFFFF);
    std::uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

SmfFile::SmfFile() = default;

SmfFile::~SmfFile() {
    Close();
}

namespace {

constexpr const char* kAlreadyOpenText = "The MIDI file is already open";

}  // namespace

// For failures while no file is open. The "already open" answers must not come through here, as
// clearing the image would take it from the file that is open.
SmfResult<SmfHeader> SmfFile::Fail(std::string text) {
    m_image.clear();
    m_image.shrink_to_fit();
    return SmfResult<SmfHeader>::Failure(std::move(text));
}

SmfResult<SmfHeader> SmfFile::Open(const std::filesystem::path& path) {
    if (m_open) return SmfResult<SmfHeader>::Failure(kAlreadyOpenText);
    std::vector<std::uint8_t> bytes;
    if (ReadFileContents(path, bytes) != FileReadResult::Read) return Fail("Unable to open file");
    return ReadHeader(bytes);
}

SmfResult<SmfHeader> SmfFile::OpenBytes(std::span<const std::uint8_t> bytes) {
    if (m_open) return SmfResult<SmfHeader>::Failure(kAlreadyOpenText);
    return ReadHeader(bytes);
}

namespace {

// RIFF sizes are little-endian, unlike the numbers of the MIDI file inside.
std::uint32_t ReadLittleEndian32(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// A RIFF "RMID" file, as some programs save, carries a whole Standard MIDI File in its "data"
// chunk; any other input is given back as it is.
std::span<const std::uint8_t> UnwrapRiffMidi(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t RiffHeaderSize = 12;
    constexpr std::size_t RiffChunkHeaderSize = 8;
    if (bytes.size() < RiffHeaderSize || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "RMID", 4) != 0)
        return bytes;
    std::size_t at = RiffHeaderSize;
    // at never passes the end of the input, so the unsigned subtraction cannot wrap.
    while (bytes.size() - at >= RiffChunkHeaderSize) {
        const std::uint32_t length = ReadLittleEndian32(bytes.subspan(at + 4));
        if (length > bytes.size() - at - RiffChunkHeaderSize) break;
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) return bytes.subspan(at + RiffChunkHeaderSize, length);
        // RIFF chunks are padded to an even length.
        const std::size_t next = at + RiffChunkHeaderSize + length + (length & 1u);
        // A last chunk of odd length whose padding byte is absent puts next one past the end,
        // which ends the search.
        if (next > bytes.size()) break;
        at = next;
    }
    // With no usable "data" chunk the answer still starts with "RIFF", so ReadHeader turns it down
    // as not a MIDI file.
    return bytes;
}

}  // namespace

// m_header and m_open are set only once every check has passed, so a refused file leaves the
// object closed and ready for another Open.
SmfResult<SmfHeader> SmfFile::ReadHeader(std::span<const std::uint8_t> file) {
    const auto bytes = UnwrapRiffMidi(file);
    if (bytes.size() < kHeaderSize) return Fail("The file is too short to be a MIDI file");
    if (std::memcmp(bytes.data(), "MThd", 4) != 0) return Fail("The file is not a MIDI file");
    SmfHeader header;
    header.length = ReadBigEndian32(bytes.subspan(4));
    header.format = ReadBigEndian16(bytes.subspan(8));
    header.trackCount = ReadBigEndian16(bytes.subspan(10));
    header.division = ReadBigEndian16(bytes.subspan(12));
    // A longer header carries fields of a later version of the format: stepped over, as the
    // format asks, rather than read as the start of the first track.
    if (header.length < 6) return Fail("The MIDI file header is too short");
    // Neither subtraction can wrap: the length is at least 6 and the input at least 14 bytes by
    // the checks above.
    if (header.length - 6 > bytes.size() - kHeaderSize)
        return Fail("The MIDI file header runs past the end of the file");
    // The division divides every time of the file; SMPTE frame times have no crotchet to map.
    if (header.division == 0) return Fail("The MIDI file has a time division of 0");
    if ((header.division & 0x8000) != 0)
        return Fail("The MIDI file counts time in SMPTE frames, which cannot be imported");
    // The bytes are copied, so the caller's buffer may go once this returns.
    m_image.assign(bytes.begin() + kHeaderSize, bytes.end());
    // The image starts after the usual 14 bytes, so a header body of 8 bytes puts the first chunk
    // at offset 2. IndexChunks starts from here and must run after both assignments.
    m_firstChunk = header.length - 6;
    IndexChunks();
    m_header = header;
    m_open = true;
    return header;
}

namespace {

// Vendors put chunks of their own before and between the tracks; only "MTrk" is a track.
bool IsTrackChunk(std::span<const std::uint8_t> header) {
    return std::memcmp(header.data(), "MTrk", 4) == 0;
}

}  // namespace

void SmfFile::IndexChunks() {
    m_trackChunks.clear();
    m_brokenChunk.reset();
    std::size_t at = m_firstChunk;
    // index counts chunks of every type, for the error text, while m_trackChunks takes tracks
    // only. Fewer than 8 bytes left over at the end are ignored.
    for (std::size_t index = 0; m_image.size() - at >= kChunkHeaderSize; ++index) {
        const auto header = std::span(m_image).subspan(at, kChunkHeaderSize);
        const std::uint32_t length = ReadBigEndian32(header.subspan(4));
        // Comparing with the room left, rather than adding the length to the offset, keeps a huge
        // length from overflowing. The tracks found before a broken chunk stay usable.
        if (length > m_image.size() - at - kChunkHeaderSize) {
            m_brokenChunk = index;
            return;
        }
        if (IsTrackChunk(header)) m_trackChunks.push_back(at);
        at += kChunkHeaderSize + length;
    }
}

// The header's track count plays no part: what counts is the chunks found. A broken chunk is named
// first as the reason, since the walk ended there and tracks may lie beyond it.
SmfResult<std::size_t> SmfFile::FindChunk(std::size_t n) const {
    if (n < m_trackChunks.size()) return m_trackChunks[n];
    if (m_brokenChunk)
        return SmfResult<std::size_t>::Failure("Chunk " + std::to_string(*m_brokenChunk) +
                                               " of the MIDI file runs past the end of the file");
    return SmfResult<std::size_t>::Failure("The MIDI file holds " + std::to_string(m_trackChunks.size()) +
                                           " track(s), fewer than its header names");
}

std::size_t SmfFile::CountChunks() const {
    return m_trackChunks.size();
}

SmfResult<SmfHeader> SmfFile::Create(const std::filesystem::path& path, std::uint16_t trackCount,
                                     std::uint16_t division) {
    if (m_open) return SmfResult<SmfHeader>::Failure(kAlreadyOpenText);
    // An existing file at the path is emptied here. The stream becomes the member only once it has
    // opened.
    auto file = std::make_unique<std::fstream>(path, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!*file) return SmfResult<SmfHeader>::Failure("Unable to create midi file");
    m_out = std::move(file);
    // Makes Bytes() answer empty for a file on disk, even if m_written still holds an earlier
    // memory image.
    m_inMemory = false;
    return WriteHeader(trackCount, division);
}

SmfResult<SmfHeader> SmfFile::CreateInMemory(std::uint16_t trackCount, std::uint16_t division) {
    if (m_open) return SmfResult<SmfHeader>::Failure(kAlreadyOpenText);
    // Straight into a byte vector: a string stream would cost a virtual call a write and two
    // copies of the whole file at the end.
    m_inMemory = true;
    // Two flags, because Close ends the writing but m_inMemory stays set, so that Bytes() still
    // answers afterwards.
    m_writingToMemory = true;
    m_written.clear();
    return WriteHeader(trackCount, division);
}

// The track count is written once and not patched later, so it must be known beforehand. Numbers
// go high byte first: a division of 480 becomes 01 E0.
SmfResult<SmfHeader> SmfFile::WriteHeader(std::uint16_t trackCount, std::uint16_t division) {
    const std::uint8_t header[kHeaderSize] = {'M',
                                              'T',
                                              'h',
                                              'd',
                                              0,
                                              0,
                                              0,
                                              6,
                                              0,
                                              1,
                                              static_cast<std::uint8_t>(trackCount >> 8),
                                              static_cast<std::uint8_t>(trackCount & 0xFF),
                                              static_cast<std::uint8_t>(division >> 8),
                                              static_cast<std::uint8_t>(division & 0xFF)};
    m_header = {1, trackCount, division, 6};
    // Set before the write, because Close does nothing on a file that is not open and could not
    // tidy up after a failure.
    m_open = true;
    if (Write(header) != static_cast<int>(kHeaderSize)) {
        Close();
        return SmfResult<SmfHeader>::Failure("Unable to write the MIDI file header");
    }
    return m_header;
}

// Finish writing tracks before this: with both targets gone, PatchU32 can no longer fill in their
// lengths. Spans taken from Image() end here too, while m_written and m_header are kept.
void SmfFile::Close() {
    if (!m_open) return;
    if (m_out) m_out->flush();
    m_out.reset();
    m_writingToMemory = false;
    m_image.clear();
    m_image.shrink_to_fit();
    m_trackChunks.clear();
    m_brokenChunk.reset();
    m_open = false;
}

int SmfFile::Write(std::span<const std::uint8_t> bytes) {
    if (m_writingToMemory) {
        m_written.insert(m_written.end(), bytes.begin(), bytes.end());
        return static_cast<int>(bytes.size());
    }
    if (!m_out) return -1;
    m_out->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!*m_out) return -1;
    return static_cast<int>(bytes.size());
}

// Overwrites only bytes already written and never makes the output longer. SmfTrack uses it to
// fill in a chunk's length once the events are counted.
bool SmfFile::PatchU32(std::uint64_t offset, std::uint32_t value) {
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    if (m_writingToMemory) {
        if (offset > m_written.size() || m_written.size() - offset < sizeof bytes) return false;
        std::copy(std::begin(bytes), std::end(bytes), m_written.begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
    if (!m_out) return false;
    // The position is put back after the patch, or the next Write would land in the middle of the
    // file.
    const auto back = m_out->tellp();
    m_out->seekp(static_cast<std::streamoff>(offset));
    m_out->write(reinterpret_cast<const char*>(bytes), 4);
    m_out->seekp(back);
    return static_cast<bool>(*m_out);
}

std::int64_t SmfFile::WritePosition() {
    if (m_writingToMemory) return static_cast<std::int64_t>(m_written.size());
    if (!m_out) return -1;
    return static_cast<std::int64_t>(m_out->tellp());
}

std::vector<std::uint8_t> SmfFile::Bytes() const {
    if (!m_inMemory) return {};
    return m_written;
}

}  // namespace zt::io
