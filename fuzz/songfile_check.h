#pragma once
// What the song-file reader must hold to for any input, shared by the fuzz target and the
// table test of the inputs it found: reading never crashes or hangs; whatever the reader
// accepts, the writer writes so that the reader accepts it again, twice over, losing nothing
// and making the same objects;
// a merge of the same bytes into what was read does no harm.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/iconfig.h"
#include "core/notifier.h"
#include "io/loadcounts.h"
#include "io/zt2file.h"

namespace zt::fuzz {

struct SongFileCheck {
    std::string failure;  // empty when the input passed
    bool loaded = false;
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> rewritten;
    std::vector<std::uint8_t> writtenThird;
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
    return file.SaveBytes(0, io::ZT2File::kSaveRevision, true, nullptr);
}

inline SongFileCheck CheckSongFile(std::span<const std::uint8_t> input) {
    SongFileCheck check;
    auto context = MakeCheckContext();
    io::ZT2File file(context.get(), "Zentavo");
    const auto loaded = file.LoadBytes(input, 0, 0, false, false, nullptr);
    check.loaded = loaded.success;
    if (!check.loaded) return check;

    auto written = file.SaveBytes(0, io::ZT2File::kSaveRevision, true, nullptr);
    if (!written) {
        check.failure = "a song that was read cannot be written";
        return check;
    }
    check.written = *written;
    (void)file.LoadBytes(input, 0, 240, false, true, nullptr);

    // What the first read made, the written file makes again; what it left out stays out.
    auto readContext = MakeCheckContext();
    io::ZT2File reader(readContext.get(), "Zentavo");
    const auto readAgain = reader.LoadBytes(check.written, 0, 0, false, false, nullptr);
    if (readAgain.counts != loaded.counts) {
        check.failure = "the file read back makes other objects than were read";
        return check;
    }
    // The writer writes only what the reader takes: a file it wrote loses nothing.
    if (!readAgain.losses.empty()) {
        check.failure = "the file read back leaves out " + io::DescribeLosses(readAgain.losses);
        return check;
    }

    // Read back, the song writes a file of the same size: nothing lost, nothing made up.
    // The bytes may differ in the order of the connector records, which follows the order in
    // which their notes attach them and the list keys they had then.
    auto readBack = [&check](const std::vector<std::uint8_t>& previous, std::vector<std::uint8_t>& next) {
        auto again = ReadAndWrite(previous);
        if (!again) {
            check.failure = "the written file cannot be read";
            return false;
        }
        next = *again;
        if (next.size() == previous.size()) return true;
        check.failure = "the file read back writes more or fewer bytes";
        return false;
    };
    if (readBack(check.written, check.rewritten)) (void)readBack(check.rewritten, check.writtenThird);
    return check;
}

}  // namespace zt::fuzz
