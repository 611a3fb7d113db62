#pragma once
// One Standard MIDI File: the header chunk and the image of the chunks after it. Reading takes
// the whole file into memory and checks the header; writing creates the file (or a memory
// image) and writes a format 1 header, after which SmfTrack appends track chunks.
//
// Lengths read from the file are never trusted: a chunk that claims more bytes than the file
// holds is reported through Error(), not followed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zt::io {

class SmfFile {
public:
    static constexpr std::size_t HeaderSize = 14;
    static constexpr std::size_t ChunkHeaderSize = 8;

    SmfFile();
    ~SmfFile();
    SmfFile(const SmfFile&) = delete;
    SmfFile& operator=(const SmfFile&) = delete;

    // Reading. 1 on success, -1 when already open, 0 when the file cannot be read or is not a
    // Standard MIDI File we can use (Error() says why).
    int Open(const std::filesystem::path& path);
    // The same on a whole file already in memory.
    int OpenBytes(std::span<const std::uint8_t> bytes);

    // Writing a format 1 file of the given track count and division. 1 on success, -1 when
    // already open or the file cannot be created, 0 when the header cannot be written.
    int Create(const std::filesystem::path& path, std::uint16_t trackCount, std::uint16_t division);
    // The same into memory; Bytes() gives what was written.
    int CreateInMemory(std::uint16_t trackCount, std::uint16_t division);

    // Closes the file and releases the image; nothing when not open. Always 1.
    int Close();

    [[nodiscard]] bool IsOpen() const { return m_open; }
    [[nodiscard]] std::uint16_t Format() const { return m_format; }
    [[nodiscard]] std::uint16_t TrackCount() const { return m_trackCount; }
    [[nodiscard]] std::uint16_t Division() const { return m_division; }
    [[nodiscard]] std::uint32_t HeaderLength() const { return m_headerLength; }
    // Why the last Open or chunk lookup failed.
    [[nodiscard]] const std::string& Error() const { return m_error; }

    // The bytes after the 14-byte header.
    [[nodiscard]] std::span<const std::uint8_t> Image() const { return m_image; }
    // Offset in the image of track chunk n (from 0, counting "MTrk" chunks only), whose header
    // and whole body lie inside the image; nothing (and Error() set) when the file holds fewer
    // tracks or a chunk before it lies about its length. Chunks of other types are stepped over.
    [[nodiscard]] std::optional<std::size_t> FindChunk(std::size_t n);
    // The number of complete track chunks in the image, up to the first chunk that is not whole.
    [[nodiscard]] std::size_t CountChunks() const;

    // The writing side, used by SmfTrack. Each answers the number of bytes written, -1 on failure.
    int Write(std::span<const std::uint8_t> bytes);
    // Overwrites four bytes at a file offset with a big-endian number; the write position stays.
    bool PatchU32(std::uint64_t offset, std::uint32_t value);
    // The file offset of the next write, -1 when not writing.
    [[nodiscard]] std::int64_t WritePosition();
    [[nodiscard]] bool IsWriting() const { return m_out != nullptr || m_writingToMemory; }
    // What CreateInMemory collected so far, also after Close.
    [[nodiscard]] std::vector<std::uint8_t> Bytes() const;

private:
    int ReadHeader(std::span<const std::uint8_t> bytes);
    int Fail(std::string text);
    int WriteHeader(std::uint16_t trackCount, std::uint16_t division);

    std::uint32_t m_headerLength = 0;
    char m_tag[4] = {};
    std::uint16_t m_format = 0;
    std::uint16_t m_trackCount = 0;
    std::uint16_t m_division = 0;
    std::vector<std::uint8_t> m_image;
    // Where the first chunk starts in the image: a header longer than 6 bytes is stepped over.
    std::size_t m_firstChunk = 0;
    std::unique_ptr<std::iostream> m_out;
    bool m_inMemory = false;
    bool m_writingToMemory = false;
    std::vector<std::uint8_t> m_written;
    bool m_open = false;
    std::string m_error;
};

// The big-endian numbers and variable-length quantities of the format.
[[nodiscard]] std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::uint16_t ReadBigEndian16(std::span<const std::uint8_t> bytes);
// 7 bits per byte, most significant group first, bit 7 set on all but the last. Values above
// 0x0FFFFFFF (four bytes, the most the format allows) are written as 0x0FFFFFFF.
void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace zt::io
