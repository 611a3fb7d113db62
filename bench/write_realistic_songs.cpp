// Writes the generated songs the benchmarks import as files, to open them in the program or
// read them with other tools:
//   build/bench/write_realistic_songs [folder]
//   build/bench/write_realistic_songs --faults [folder]
// With --faults it writes the files that showed faults instead: MIDI files of 1,000, 10,000 and
// 65,535 tracks, a tempo of 666,667 microseconds, a tempo of 0, a track that starts with data
// bytes, and a song file with one note's after-touch count changed.
// The folder (the current one by default) gets orchestral.mid, orchestral-double.mid,
// piano.mid and type0.mid, and each imported and saved as a song file (orchestral.ztw, ...):
// the large inputs the file fuzzers start from.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/log/core.hpp>

#include "core/context.h"
#include "core/iconfig.h"
#include "core/notifier.h"
#include "io/midifile.h"
#include "io/zt2file.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "realistic_songs.h"

namespace {

bool WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return static_cast<bool>(out);
}

// The song file the program saves after opening the MIDI file.
std::optional<std::vector<std::uint8_t>> AsSongFile(std::span<const std::uint8_t> midi) {
    auto notifier = std::make_unique<zt::Notifier>();
    auto config = zt::MakeConfig(notifier.get());
    zt::Context context(std::move(notifier), config);
    zt::io::MidiFile importer(&context, "Zentavo");
    if (!importer.LoadBytes(midi, "song.mid", 0, false, nullptr).success) return std::nullopt;
    zt::io::ZT2File file(&context, "Zentavo");
    return file.SaveBytes(0, zt::io::ZT2File::kSaveRevision, true, nullptr);
}

// A type 0 file of one track: its events, then the end of the track.
std::vector<std::uint8_t> OneTrackFile(std::vector<std::uint8_t> events) {
    std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k'};
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    const auto length = static_cast<std::uint32_t>(events.size());
    for (const int shift : {24, 16, 8, 0}) bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), events.begin(), events.end());
    return bytes;
}

// A crotchet at 90 a minute as writers give it (666,667 microseconds), a phrase of notes.
std::vector<std::uint8_t> TempoNinetyFile(std::uint32_t micros) {
    std::vector<std::uint8_t> events{0x00, 0xFF, 0x51, 0x03, static_cast<std::uint8_t>(micros >> 16),
                                     static_cast<std::uint8_t>(micros >> 8), static_cast<std::uint8_t>(micros)};
    for (const std::uint8_t key : {60, 62, 64, 65, 67, 65, 64, 62})
        events.insert(events.end(), {0x00, 0x90, key, 0x50, 0x60, 0x80, key, 0x00});
    return OneTrackFile(events);
}

// A song file whose one note with after-touch has a count of points two more than it holds:
// imported from a file of poly after-touch, saved, and the count changed in place. Empty when
// the points cannot be found.
std::vector<std::uint8_t> WrongAfterTouchCountSong() {
    std::vector<std::uint8_t> events;
    for (const std::uint8_t key : {60, 64, 67}) {
        events.insert(events.end(), {0x00, 0x90, key, 0x50});
        if (key == 64)
            for (const std::uint8_t value : {101, 102, 103}) events.insert(events.end(), {0x10, 0xA0, key, value});
        events.insert(events.end(), {0x30, 0x80, key, 0x00});
    }
    auto song = AsSongFile(OneTrackFile(events));
    if (!song) return {};
    // The points' values, 101 to 103, six bytes apart; the count is the word before the first.
    for (std::size_t at = 6; at + 14 <= song->size(); ++at) {
        auto& bytes = *song;
        if (bytes[at] != 101 || bytes[at + 6] != 102 || bytes[at + 12] != 103) continue;
        const std::size_t count = at - 6;
        if (bytes[count] != 3 || bytes[count + 1] != 0) continue;
        bytes[count] = 5;
        return bytes;
    }
    return {};
}

// The files that showed faults of the import and the load, to open in the program.
int WriteFaultFiles(const std::filesystem::path& folder) {
    for (const int tracks : {1000, 10000, 65535}) {
        const std::string name = "many-tracks-" + std::to_string(tracks) + ".mid";
        if (!WriteBytes(folder / name, zt::bench::RealisticSong(name))) return 1;
    }
    // Data bytes of a note-on and its note-off before any status byte.
    const std::vector<std::uint8_t> noStatus{0x00, 0x3C, 0x64, 0x60, 0x3C, 0x00};
    const std::vector<std::uint8_t> zeroTempo{0x00, 0xFF, 0x51, 0x03, 0, 0, 0, 0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x00};
    const auto wrongCount = WrongAfterTouchCountSong();
    if (wrongCount.empty()) std::fprintf(stderr, "the after-touch points were not found\n");
    const bool written = WriteBytes(folder / "tempo-666667.mid", TempoNinetyFile(666667)) &&
                         WriteBytes(folder / "tempo-zero.mid", OneTrackFile(zeroTempo)) &&
                         WriteBytes(folder / "data-before-status.mid", OneTrackFile(noStatus)) &&
                         !wrongCount.empty() && WriteBytes(folder / "aftertouch-count-wrong.ztw", wrongCount);
    return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool faults = argc > 1 && std::string(argv[1]) == "--faults";
    const std::filesystem::path folder = argc > (faults ? 2 : 1) ? argv[faults ? 2 : 1] : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    boost::log::core::get()->set_logging_enabled(false);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    if (faults) return WriteFaultFiles(folder);
    for (const auto& song : zt::bench::RealisticSongs()) {
        const auto path = folder / song.fileName;
        if (!WriteBytes(path, song.bytes)) return 1;
        const auto songFile = AsSongFile(song.bytes);
        if (!songFile) {
            std::fprintf(stderr, "%s cannot be imported\n", path.c_str());
            return 1;
        }
        if (!WriteBytes(std::filesystem::path(path).replace_extension(".ztw"), *songFile)) return 1;
    }
    return 0;
}
