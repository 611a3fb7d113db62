#pragma once
// One Standard MIDI File: the header chunk and the image of the chunks after it. Reading takes
// the whole file into memory and checks the header; writing creates the file (or a memory
// image) and writes a format 1 header, after which SmfTrack appends track chunks.
//
// Lengths read from the file are never trusted: a chunk that claims more bytes than the file
// holds is reported in the answer, not followed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zt::io {

// The header chunk's fields.
struct SmfHeader {
    std::uint16_t format = 0;
    std::uint16_t trackCount = 0;
    std::uint16_t division = 0;
    std::uint32_t length = 0;  // of the chunk's body: 6, or more for a later version of the format
};

// A value, or the words for the user of why there is none.
template <typename T>
class SmfResult {
public:
    SmfResult(T value) : m_value(std::move(value)) {}
    [[nodiscard]] static SmfResult Failure(std::string error) {
        SmfResult result;
        result.m_error = std::move(error);
        return result;
    }

    explicit operator bool() const { return m_value.has_value(); }
    // Only with a value.
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    // Empty with a value.
    [[nodiscard]] const std::string& Error() const { return m_error; }

private:
    SmfResult() = default;
    std::optional<T> m_value;
    std::string m_error;
};

class SmfFile {
public:
    static constexpr std::size_t kHeaderSize = 14;
    static constexpr std::size_t kChunkHeaderSize = 8;

    SmfFile();
    ~SmfFile();
    SmfFile(const SmfFile&) = delete;
    SmfFile& operator=(const SmfFile&) = delete;

    // Reading: the header, or why the file is already open, cannot be read or is not a
    // Standard MIDI File we can use.
    SmfResult<SmfHeader> Open(const std::filesystem::path& path);
    // The same on a whole file already in memory.
    SmfResult<SmfHeader> OpenBytes(std::span<const std::uint8_t> bytes);

    // Writing a format 1 file of the given track count and division: its header, or why the
    // file is already open or cannot be created, or the header cannot be written.
    SmfResult<SmfHeader> Create(const std::filesystem::path& path, std::uint16_t trackCount, std::uint16_t division);
    // The same into memory; Bytes() gives what was written.
    SmfResult<SmfHeader> CreateInMemory(std::uint16_t trackCount, std::uint16_t division);

    // Closes the file and releases the image; nothing when not open.
    void Close();

    [[nodiscard]] bool IsOpen() const { return m_open; }
    // The open file's header.
    [[nodiscard]] const SmfHeader& Header() const { return m_header; }

    // The bytes after the 14-byte header.
    [[nodiscard]] std::span<const std::uint8_t> Image() const { return m_image; }
    // Offset in the image of track chunk n (from 0, counting "MTrk" chunks only), whose header
    // and whole body lie inside the image; or why not, when the file holds fewer tracks or a
    // chunk before it lies about its length. Chunks of other types are stepped over.
    [[nodiscard]] SmfResult<std::size_t> FindChunk(std::size_t n) const;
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
    SmfResult<SmfHeader> ReadHeader(std::span<const std::uint8_t> bytes);
    SmfResult<SmfHeader> Fail(std::string text);
    SmfResult<SmfHeader> WriteHeader(std::uint16_t trackCount, std::uint16_t division);
    // Walks the chunks once, so that finding a track does not walk every chunk before it.
    void IndexChunks();

    SmfHeader m_header;
    std::vector<std::uint8_t> m_image;
    // Where the first chunk starts in the image: a header longer than 6 bytes is stepped over.
    std::size_t m_firstChunk = 0;
    // Where each whole track chunk starts, in order, up to the first chunk that is not whole,
    // whose number among all chunks is kept.
    std::vector<std::size_t> m_trackChunks;
    std::optional<std::size_t> m_brokenChunk;
    std::unique_ptr<std::iostream> m_out;
    bool m_inMemory = false;
    bool m_writingToMemory = false;
    std::vector<std::uint8_t> m_written;
    bool m_open = false;
};

// The big-endian numbers and variable-length quantities of the format.
[[nodiscard]] std::uint32_t ReadBigEndian32(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::uint16_t ReadBigEndian16(std::span<const std::uint8_t> bytes);
// 7 bits per byte, most significant group first, bit 7 set on all but the last. Values above
// 0x0FFFFFFF (four bytes, the most the format allows) are written as 0x0FFFFFFF.
void AppendVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace zt::io
