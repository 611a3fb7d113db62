// How long the native song file takes to write and read a 100-page song: two staves, 1 700
// bars of beamed quavers over crotchets (20 400 notes), a tie every fourth bar, a slur every
// bar and a text every 16 bars, as the song generator builds it.
//   Save/Load on memory: the file's bytes only; on a file: written beside and renamed over
//   the old one, and read back from the disk (the page cache, in practice).
//   SaveAndLoad: the two in turn on memory, the figure the target of 50 ms applies to.
//
//   taskset -c 7 build/bench/songfile_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <boost/log/core.hpp>

#include "core/context.h"
#include "generate/examplesongs.h"
#include "generate/songbuilder.h"
#include "io/zt2file.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"
#include "platform/shell/largepageheap.h"

namespace {

constexpr int kBars = 1700;

using Bytes = std::vector<std::uint8_t>;

struct LongSong {
    LongSong() {
        zt::InstallNotationClasses();
        zt::InstallConnectorClasses();
        zt::songs::BuildLongSong(*world.context, kBars);
        // As in the program, which does this once its window is painted, before a song is
        // opened: the first load finds the memory it fills resident.
        zt::platform::FaultInHeapAhead(zt::platform::kProgramHeapAhead);
        bytes = Save();
        path = std::filesystem::temp_directory_path() / "zt-songfile-bench.ztw";
    }
    ~LongSong() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    Bytes Save() {
        zt::io::ZT2File file(world.context.get(), "Zentavo");
        return file.SaveBytes(0, zt::io::ZT2File::kSaveRevision, true, nullptr).value_or(Bytes{});
    }
    bool Load(const Bytes& from) {
        zt::io::ZT2File file(world.context.get(), "Zentavo");
        return file.LoadBytes(from, 0, 0, false, false, nullptr).success;
    }

    zt::songs::SongWorld world;
    Bytes bytes;
    std::filesystem::path path;
};

LongSong& Song() {
    static LongSong song;
    return song;
}

void BM_SaveToMemory(benchmark::State& state) {
    auto& song = Song();
    for (auto _ : state) benchmark::DoNotOptimize(song.Save());
    state.counters["bytes"] = static_cast<double>(song.bytes.size());
}

void BM_LoadFromMemory(benchmark::State& state) {
    auto& song = Song();
    for (auto _ : state)
        if (!song.Load(song.bytes)) state.SkipWithError("the song did not load");
}

void BM_SaveAndLoad(benchmark::State& state) {
    auto& song = Song();
    for (auto _ : state) {
        Bytes bytes = song.Save();
        if (!song.Load(bytes)) state.SkipWithError("the song did not load");
    }
}

void BM_SaveToFile(benchmark::State& state) {
    auto& song = Song();
    zt::io::ZT2File file(song.world.context.get(), "Zentavo");
    for (auto _ : state)
        if (!file.Save(song.path, 0, zt::io::ZT2File::kSaveRevision, true, nullptr))
            state.SkipWithError("the song was not written");
}

void BM_LoadFromFile(benchmark::State& state) {
    auto& song = Song();
    zt::io::ZT2File writer(song.world.context.get(), "Zentavo");
    if (!writer.Save(song.path, 0, zt::io::ZT2File::kSaveRevision, true, nullptr)) state.SkipWithError("not written");
    for (auto _ : state) {
        zt::io::ZT2File file(song.world.context.get(), "Zentavo");
        if (!file.Load(song.path, 0, 0, false, false, nullptr).success) state.SkipWithError("the song did not load");
    }
}

BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The heap as the program sets it up.
    zt::platform::ReserveLargePageHeap(zt::platform::kProgramHeapReserve);
    // The notes measure their glyphs through the window toolkit's fonts.
    owl::TApplication app(argc, argv, /*offscreen=*/true);
    // The reader logs what it skips; the figures are of the reading.
    boost::log::core::get()->set_logging_enabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
