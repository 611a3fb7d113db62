// How close to the tempo map the playback engine sends: a dense song (eight tracks of notes
// every 30 ticks, with after-touch, controller events and a tempo change every two bars)
// played on the platform's timer into a stamping event player. "Play.TimeResolution" 1 and 10,
// each with "Play.TimeDelay" equal to it (real speed). For every message the error is its
// send time, counted from the start of the play clock, less its time in the tempo map; the
// counters give its median, 99th percentile and maximum in milliseconds, and the drift: how
// much later the messages of the last tenth of the run go out than those of the first tenth
// (medians), which stays near zero when the clock follows real time.
//
//   build/bench/playback_bench --seconds=60 --benchmark_counters_tabular=true
//
// --seconds (default 60) is the length of the song played at each resolution.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "core/config.h"
#include "core/context.h"
#include "core/notifier.h"
#include "notation/notationclasses.h"
#include "notation/tempo.h"
#include "notes/event.h"
#include "notes/note.h"
#include "play/player.h"
#include "play/playerslot.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "song/ztiters.h"
#include "tests/support/stamping_player.h"

namespace {

int g_seconds = 60;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct DenseSong {
    explicit DenseSong(int seconds) {
        context = std::make_unique<zt::Context>(std::make_unique<zt::Notifier>(), config);
        zt::InstallNotationClasses();
        auto* notifier = context->GetNotifier();
        auto* undo = context->GetUndoManager();
        song = MakeSong(context.get(), notifier, undo, config.get(), 240);
        context->SetSong(song);
        auto stave = MakeStave(context.get(), song, notifier, undo, {}, "Treble", 0);
        song->GetStaveList()->AddStave(stave);
        // Tempo 120 and 90 by turns every two bars: on average 1 tick = 2.43 ms.
        const int ticks = seconds * 411;
        for (int bar = 0; bar * 960 < ticks; bar += 2)
            song->AddToList(CreateTempo(context.get(), song, notifier, undo, bar * 960, (bar / 2) % 2 ? 90 : 120));
        NoteFlags flags;
        for (int t = 0; t < 8; ++t) {
            auto track = MakeTrack(context.get(), notifier, undo, "Track " + std::to_string(t), t, t * 8, "", 0, 0,
                                   100, 0, TrackFlags(1, true, true, true));
            song->GetTrackList()->AddTrack(track);
            for (int tick = t * 3; tick < ticks; tick += 30) {
                auto note = CreateNote(context.get(), song, notifier, undo, track, stave, tick, 28 + t + tick / 30 % 7,
                                       25, 90, Note::TrackPatch, 255, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, 0, nullptr, Note::StemUp, false, Note::NormalHead, Note::None, true,
                                       {AfterTouch(10, 40)}, 0, 0, 0, 0, flags);
                song->GetNoteList()->Attach(note);
                if (tick % 240 == t * 3)
                    song->GetNoteList()->Attach(CreateEvent(context.get(), song, notifier, undo, track, stave, tick,
                                                            255, 0xB0, {1, static_cast<std::uint8_t>(tick % 128)}));
            }
        }
    }
    ~DenseSong() { context->SetSong(nullptr); }

    std::shared_ptr<zt::IConfig> config = std::make_shared<zt::Config>(nullptr);
    std::unique_ptr<zt::Context> context;
    std::shared_ptr<Song> song;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

void PlaybackSendError(benchmark::State& state) {
    const int resolution = static_cast<int>(state.range(0));
    DenseSong dense(g_seconds);
    std::vector<double> errors;
    std::size_t messages = 0;
    double playedSeconds = 0;
    for (auto _ : state) {
        // The first reading of the clock is the start of the play clock.
        std::atomic<std::int64_t> anchor{-1};
        zt::test::StampingPlayer::Clock clock = [&anchor] {
            const std::int64_t now = Now();
            std::int64_t none = -1;
            anchor.compare_exchange_strong(none, now);
            return now;
        };
        auto sink = std::make_shared<zt::test::StampingPlayer>(clock);
        sink->messages.reserve(1u << 20);
        std::promise<void> ended;
        sink->ConnectNotification([&](int, int) { ended.set_value(); });
        PlayerSlot slot;
        auto player = std::make_shared<Player>(sink, slot.mutex, clock);
        {
            const std::lock_guard lock(*slot.mutex);
            slot.player = player;
            slot.eventPlayer = sink;
        }
        player->StartPlay(dense.context.get(), std::make_shared<TrackListEventGrabber>(*dense.song->GetNoteList()),
                          nullptr, nullptr, resolution, 0, 0, nullptr, true, false, nullptr);
        if (!StartPlayerTimer(slot, resolution)) {
            state.SkipWithError("no play timer");
            return;
        }
        ended.get_future().wait();
        player->StopTimer();
        player->Stop();
        {
            const std::lock_guard lock(*slot.mutex);
            slot.player.reset();
        }
        errors.clear();
        for (const auto& message : sink->messages) {
            if (message.comment.empty())
                errors.push_back(static_cast<double>(message.sentAt - anchor - std::int64_t{message.time} * 1000) / 1000.0);
        }
        messages = errors.size();
        playedSeconds = sink->messages.empty() ? 0 : sink->messages.back().time / 1000.0;
    }
    const std::size_t tenth = errors.size() / 10;
    const std::vector<double> first(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(tenth));
    const std::vector<double> last(errors.end() - static_cast<std::ptrdiff_t>(tenth), errors.end());
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["played_s"] = playedSeconds;
    state.counters["median_ms"] = Percentile(errors, 0.5);
    state.counters["p99_ms"] = Percentile(errors, 0.99);
    state.counters["max_ms"] = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
    state.counters["min_ms"] = errors.empty() ? 0 : *std::min_element(errors.begin(), errors.end());
    state.counters["drift_ms"] = Percentile(last, 0.5) - Percentile(first, 0.5);
}

BENCHMARK(PlaybackSendError)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Our own option first; the rest goes to the benchmark library.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], "--seconds=", 10) == 0) {
            g_seconds = std::max(1, std::atoi(argv[i] + 10));
            continue;
        }
        rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
