// Writes the generated songs the benchmarks import as files, to open them in the program or
// read them with other tools:
//   build/bench/write_realistic_songs [folder]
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

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    boost::log::core::get()->set_logging_enabled(false);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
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
