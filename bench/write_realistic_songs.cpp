// Writes the generated songs the benchmarks import as files, to open them in the program or
// read them with other tools:
//   build/bench/write_realistic_songs [folder]
// The folder (the current one by default) gets orchestral.mid, orchestral-double.mid,
// piano.mid and type0.mid.

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "realistic_songs.h"

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const auto& song : zt::bench::RealisticSongs()) {
        const auto path = folder / song.fileName;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(song.bytes.data()), static_cast<std::streamsize>(song.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), song.bytes.size());
    }
    return 0;
}
