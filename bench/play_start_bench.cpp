// How long Play takes to sound on an orchestral score: the generated orchestral song (32 tracks,
// about 60,000 notes, tempo and key changes, controllers on the notes' ticks) imported once, then
// played from its start on the platform's timer into a stamping event player. first_ms is the
// time from the start of the pass (what the Play command does after opening the device) to the
// first message sent; the target is 100 ms. Each round stops the pass after its first message.
//
//   build/bench/play_start_bench [song.mid | orchestral.mid | orchestral-double.mid]
//
// A file name that is not on disk is taken from the generated songs of realistic_songs.h.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "realistic_songs.h"

#include "core/config.h"
#include "core/context.h"
#include "core/logging.h"
#include "core/notifier.h"
#include "io/midifile.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "play/player.h"
#include "play/playerslot.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/ztiters.h"
#include "tests/support/stamping_player.h"

namespace {

using Clock = std::chrono::steady_clock;

using zt::bench::TheInput;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// A context whose song is the input, imported once.
class ImportedSong {
public:
    ImportedSong() : m_context(std::make_unique<zt::Notifier>(), m_config) {
        zt::InstallNotationClasses();
        zt::InstallConnectorClasses();
        m_context.SetSong(
            MakeSong(zt::ModelServices{&m_context, {}, m_context.GetNotifier(), m_context.GetUndoManager()},
                     m_config.get(), 240));
        const auto result =
            zt::io::MidiFile(&m_context, "Zentavo").LoadBytes(TheInput().bytes, TheInput().name, 0, false, nullptr);
        m_imported = result.success;
        const auto notes = result.counts.find("Note");
        m_notes = notes == result.counts.end() ? 0 : notes->second;
    }
    ImportedSong(const ImportedSong&) = delete;
    ImportedSong& operator=(const ImportedSong&) = delete;
    ~ImportedSong() { m_context.SetSong(nullptr); }

    zt::Context& Context() { return m_context; }
    [[nodiscard]] bool Imported() const { return m_imported; }
    [[nodiscard]] int Notes() const { return m_notes; }

private:
    std::shared_ptr<zt::IConfig> m_config = std::make_shared<zt::Config>(nullptr);
    zt::Context m_context;
    bool m_imported = false;
    int m_notes = 0;
};

ImportedSong& TheSong() {
    static ImportedSong song;
    return song;
}

void PlayToFirstMessage(benchmark::State& state) {
    ImportedSong& imported = TheSong();
    if (!imported.Imported()) {
        state.SkipWithError("the import failed");
        return;
    }
    constexpr int Resolution = 10;
    std::vector<double> firsts;
    std::size_t entries = 0;
    for (auto _ : state) {
        auto sink = std::make_shared<zt::test::StampingPlayer>(Now);
        PlayerSlot slot;
        auto player = std::make_shared<Player>(sink, slot.mutex);
        {
            const std::lock_guard lock(*slot.mutex);
            slot.player = player;
            slot.eventPlayer = sink;
        }
        const auto song = imported.Context().GetSong();
        const std::int64_t asked = Now();
        player->StartPlay(&imported.Context(), std::make_shared<TrackListEventGrabber>(*song->GetNoteList()), nullptr,
                          nullptr, Resolution, 0, 0, nullptr, true, false, nullptr);
        if (!StartPlayerTimer(slot, Resolution)) {
            state.SkipWithError("no play timer");
            return;
        }
        std::int64_t first = 0;
        while (first == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const std::lock_guard lock(*slot.mutex);
            if (!sink->messages.empty()) first = sink->messages.front().sentAt;
        }
        firsts.push_back(static_cast<double>(first - asked) / 1000.0);
        player->StopTimer();
        if (const PlayBuffer* buffer = player->GetPlayBuffer()) entries = buffer->entries.size();
        player->Stop();
        const std::lock_guard lock(*slot.mutex);
        slot.player.reset();
    }
    std::sort(firsts.begin(), firsts.end());
    state.counters["first_ms"] = firsts.empty() ? 0 : firsts[firsts.size() / 2];
    state.counters["worst_ms"] = firsts.empty() ? 0 : firsts.back();
    state.counters["notes"] = imported.Notes();
    state.counters["buffered"] = static_cast<double>(entries);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // As the program logs by default: errors only, to a file.
    zt::SetupLogging((std::filesystem::temp_directory_path() / "play_start_bench.log").string(), "error", false, false);
    auto& input = TheInput();
    if (argc > 1) input.name = argv[1];
    input.bytes = zt::bench::SongFileOrGenerated(input.name);
    if (input.bytes.empty()) {
        std::fprintf(stderr, "cannot read %s\n", input.name.c_str());
        return 1;
    }
    std::printf("%s: %zu bytes\n", input.name.c_str(), input.bytes.size());
    benchmark::RegisterBenchmark("PlayToFirstMessage", PlayToFirstMessage)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    zt::ShutdownLogging();
    return 0;
}
