#pragma once
// What the song-file reader must hold to for any input, shared by the fuzz target and the
// table test of the inputs it found: reading never crashes or hangs; whatever the reader
// accepts, the writer writes so that the reader accepts it again and the second file is the
// same as the first; a merge of the same bytes into what was read does no harm.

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

    auto again = MakeCheckContext();
    io::ZT2File second(again.get(), "Zentavo");
    if (!second.LoadBytes(check.written, 0, 0, false, false, nullptr).success) {
        check.failure = "the written file cannot be read";
        return check;
    }
    check.rewritten = second.SaveBytes(0, io::ZT2File::SaveRevision, true, nullptr).value_or(std::vector<std::uint8_t>{});
    if (check.rewritten != check.written) check.failure = "the file read back writes other bytes";
    return check;
}

}  // namespace zt::fuzz
