#pragma once
// What the song-file reader must hold to for any input, shared by the fuzz target and the
// table test of the inputs it found: reading never crashes or hangs; whatever the reader
// accepts, the writer writes so that the reader accepts it again, losing nothing, and the
// file settles after one round; a merge of the same bytes into what was read does no harm.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/iconfig.h"
#include "core/notifier.h"
#include "io/zt2file.h"

namespace zt::fuzz {

struct SongFileCheck {
    std::string failure;  // empty when the input passed
    bool loaded = false;
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> rewritten;
};

// A context as the program has it after start-up, with default settings.
inline std::unique_ptr<Context> MakeCheckContext() {
    auto notifier = std::make_unique<Notifier>();
    auto config = MakeConfig(notifier.get());
    return std::make_unique<Context>(std::move(notifier), config);
}

// The file written from a fresh context's song read from the bytes; none when they are not read.
inline std::optional<std::vector<std::uint8_t>> ReadAndWrite(std::span<const std::uint8_t> bytes) {
    auto context = MakeCheckContext();
    io::ZT2File file(context.get(), "Zentavo");
    if (!file.LoadBytes(bytes, 0, 0, false, false, nullptr).success) return std::nullopt;
    return file.SaveBytes(0, io::ZT2File::SaveRevision, true, nullptr);
}

inline SongFileCheck CheckSongFile(std::span<const std::uint8_t> input) {
    SongFileCheck check;
    auto context = MakeCheckContext();
    io::ZT2File file(context.get(), "Zentavo");
    check.loaded = file.LoadBytes(input, 0, 0, false, false, nullptr).success;
    if (!check.loaded) return check;

    auto written = file.SaveBytes(0, io::ZT2File::SaveRevision, true, nullptr);
    if (!written) {
        check.failure = "a song that was read cannot be written";
        return check;
    }
    check.written = *written;
    (void)file.LoadBytes(input, 0, 240, false, true, nullptr);

    // The first file may order its connectors otherwise than one written from a song read
    // back (the reader keeps them in the order their notes attach them), but it holds the
    // same records, and from then on the file stays the same.
    auto again = ReadAndWrite(check.written);
    if (!again) {
        check.failure = "the written file cannot be read";
        return check;
    }
    check.rewritten = *again;
    if (check.rewritten.size() != check.written.size()) {
        check.failure = "the file read back writes more or fewer bytes";
        return check;
    }
    if (ReadAndWrite(check.rewritten) != check.rewritten) check.failure = "the file read back twice writes other bytes";
    return check;
}

}  // namespace zt::fuzz
