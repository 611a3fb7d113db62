// How close to the tempo map the playback engine sends: a dense song (eight tracks of notes
// every 30 ticks, with after-touch, controller events and a tempo change every two bars)
// played on the platform's timer into a stamping event player. "Play.TimeResolution" 1 and 10,
// each with "Play.TimeDelay" equal to it (real speed). For every message the error is its
// send time, counted from the zero of the play clock (one period before the timer's first
// tick), less its time in the tempo map; the counters give its median, 99th percentile and
// maximum in milliseconds, and the drift: how much later the messages of the last tenth of the
// run go out than those of the first tenth (medians), which stays near zero when the clock
// follows real time. over_period counts the messages whose error exceeds one timer period (the
// error that a punctual timer never reaches). start_ms is how long after the timer was asked
// for its first tick came.
//
//   build/bench/playback_bench --seconds=60 --benchmark_counters_tabular=true
//
// --seconds (default 60) is the length of the song played at each resolution.
//
// The timer thread is traced tick by tick, so that a late send can be told apart from a busy
// machine: each tick reads the thread's own counters (CPU time, time spent runnable but waiting
// for a CPU, context switches, page faults). late_ticks counts the ticks that began more than
// 1 ms after their deadline on the timer's grid, and every stall (a run of late ticks) after
// the first tick is put down to one cause:
//   own_work  the thread itself ran through the deadline (a slow tick before it);
//   cpu_wait  it was runnable but another task had the CPU (load of the machine);
//   blocked   it slept on something besides its timer (a lock, a write);
//   faults    page faults in the time before it;
//   woken_late none of these: the timer's wake-up itself came late (interrupt or host).
// The counters stall_<cause> give how many stalls each cause had; --trace-stalls lists each
// stall on the standard error stream.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <boost/log/core.hpp>
#include <boost/log/expressions.hpp>
#include <boost/log/trivial.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/config.h"
#include "core/context.h"
#include "core/notifier.h"
#include "notation/notationclasses.h"
#include "notation/tempo.h"
#include "notation/tempomap.h"
#include "notes/event.h"
#include "notes/note.h"
#include "play/playblockwriter.h"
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
bool g_traceStalls = false;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The counters of the calling thread at one moment.
struct ThreadCounters {
    std::int64_t at = 0;      // steady clock, microseconds
    std::int64_t runUs = 0;   // on a CPU
    std::int64_t waitUs = 0;  // runnable, waiting for a CPU
    long voluntary = 0;       // context switches: slept or blocked
    long involuntary = 0;     // preempted
    long faults = 0;          // minor and major page faults
};

ThreadCounters ReadCounters(int schedstat) {
    ThreadCounters counters;
    counters.at = Now();
    char text[128] = {};
    if (schedstat >= 0 && pread(schedstat, text, sizeof text - 1, 0) > 0) {
        long long run = 0;
        long long wait = 0;
        if (std::sscanf(text, "%lld %lld", &run, &wait) == 2) {
            counters.runUs = run / 1000;
            counters.waitUs = wait / 1000;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    counters.voluntary = usage.ru_nvcsw;
    counters.involuntary = usage.ru_nivcsw;
    counters.faults = usage.ru_minflt + usage.ru_majflt;
    return counters;
}

// The timer thread's counters at the start of every tick, in room reserved and touched before
// the run, so that tracing adds no allocation or first touch to a tick.
class TickTrace {
public:
    explicit TickTrace(std::size_t ticks) : m_samples(ticks + 64) {}
    ~TickTrace() {
        if (m_schedstat >= 0) close(m_schedstat);
    }
    TickTrace(const TickTrace&) = delete;
    TickTrace& operator=(const TickTrace&) = delete;

    void Record() {
        if (m_count >= m_samples.size()) return;
        if (m_schedstat < 0) m_schedstat = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        m_samples[m_count++] = ReadCounters(m_schedstat);
    }

    struct Summary {
        std::size_t ticks = 0;
        std::size_t lateTicks = 0;
        double maxLateMs = 0;
        double maxTickRunMs = 0;
        std::map<std::string, int> stalls;  // by cause
    };

    // Tick n (from 1) is due n periods after the timer's start, which is taken as the time that
    // makes the earliest tick punctual. A stall is a run of ticks late by more than 1 ms; its
    // cause is read from the counters between the tick before it and its first. A late first
    // tick (and the ticks that catch up after it) is the start, told by start_ms instead.
    [[nodiscard]] Summary Analyse(int periodMs) const {
        Summary summary;
        summary.ticks = m_count;
        if (m_count == 0) return summary;
        const std::int64_t period = std::int64_t{periodMs} * 1000;
        std::int64_t start = m_samples[0].at - period;
        for (std::size_t i = 0; i < m_count; ++i)
            start = std::min(start, m_samples[i].at - static_cast<std::int64_t>(i + 1) * period);
        ThreadCounters previous = m_samples[0];
        bool inStall = true;
        for (std::size_t i = 0; i < m_count; ++i) {
            const ThreadCounters& now = m_samples[i];
            const std::int64_t late = now.at - start - static_cast<std::int64_t>(i + 1) * period;
            summary.maxLateMs = std::max(summary.maxLateMs, static_cast<double>(late) / 1000.0);
            if (i > 0)
                summary.maxTickRunMs =
                    std::max(summary.maxTickRunMs, static_cast<double>(now.runUs - previous.runUs) / 1000.0);
            if (late <= 1000) {
                inStall = false;
                previous = now;
                continue;
            }
            ++summary.lateTicks;
            if (!inStall) {
                inStall = true;
                const char* cause = Cause(previous, now, late);
                ++summary.stalls[cause];
                if (g_traceStalls) Print(previous, now, late, start, cause);
            }
            previous = now;
        }
        return summary;
    }

private:
    static const char* Cause(const ThreadCounters& before, const ThreadCounters& after, std::int64_t late) {
        const std::int64_t run = after.runUs - before.runUs;
        const std::int64_t wait = after.waitUs - before.waitUs;
        if (run * 2 > late) return after.faults > before.faults ? "faults" : "own_work";
        if (wait * 2 > late) return "cpu_wait";
        if (after.voluntary - before.voluntary > 1) return "blocked";
        return "woken_late";
    }

    static void Print(const ThreadCounters& before, const ThreadCounters& after, std::int64_t late, std::int64_t anchor,
                      const char* cause) {
        std::fprintf(stderr,
                     "stall at %8.3f s: tick %.2f ms late, %s (since the tick before: run %.2f ms, cpu wait %.2f ms, "
                     "%ld voluntary and %ld involuntary switches, %ld faults)\n",
                     static_cast<double>(after.at - anchor) / 1e6, static_cast<double>(late) / 1000.0, cause,
                     static_cast<double>(after.runUs - before.runUs) / 1000.0,
                     static_cast<double>(after.waitUs - before.waitUs) / 1000.0, after.voluntary - before.voluntary,
                     after.involuntary - before.involuntary, after.faults - before.faults);
    }

    std::vector<ThreadCounters> m_samples;
    std::size_t m_count = 0;
    int m_schedstat = -1;
};

struct DenseSong {
    explicit DenseSong(int seconds) {
        context = std::make_unique<zt::Context>(std::make_unique<zt::Notifier>(), config);
        zt::InstallNotationClasses();
        auto* notifier = context->GetNotifier();
        auto* undo = context->GetUndoManager();
        song = MakeSong(zt::ModelServices{context.get(), {}, notifier, undo}, config.get(), 240);
        context->SetSong(song);
        auto stave = MakeStave(zt::ModelServices{context.get(), song, notifier, undo}, {}, "Treble", 0);
        song->GetStaveList()->AddStave(stave);
        // Tempo 120 and 90 by turns every two bars: on average 1 tick = 2.43 ms.
        const int ticks = seconds * 411;
        for (int bar = 0; bar * 960 < ticks; bar += 2)
            song->AddToList(CreateTempo(zt::ModelServices{context.get(), song, notifier, undo}, bar * 960,
                                        (bar / 2) % 2 ? 90 : 120));
        for (int t = 0; t < 8; ++t) {
            auto track = MakeTrack(zt::ModelServices{context.get(), {}, notifier, undo}, "Track " + std::to_string(t),
                                   t, t * 8, "", 0, 0, 100, 0, TrackFlags(1, true, true, true));
            song->GetTrackList()->AddTrack(track);
            for (int tick = t * 3; tick < ticks; tick += 30) {
                auto note = CreateNote(zt::ModelServices{context.get(), song, notifier, undo}, track, stave,
                                       {.tick = tick, .tone = 28 + t + tick / 30 % 7},
                                       {.duration = 25, .velocity = 90, .afterTouches = {AfterTouch(10, 40)}});
                song->GetNoteList()->Attach(note);
                if (tick % 240 == t * 3)
                    song->GetNoteList()->Attach(CreateEvent(zt::ModelServices{context.get(), song, notifier, undo},
                                                            track, stave, tick, 255, 0xB0,
                                                            {1, static_cast<std::uint8_t>(tick % 128)}));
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

// Every message of the pass: the player writes its buffer as the music goes, so it is counted
// by a writer of its own.
std::size_t MessageCount(DenseSong& dense) {
    PlayBlockWriter writer(dense.context.get(), dense.song, 0, 0);
    TempoMap map(dense.context.get(), dense.song->GetGlobalList(), 0);
    TrackListEventGrabber grabber(*dense.song->GetNoteList());
    const std::size_t setup = writer.WriteTrackSetup(nullptr).size();
    return setup +
           writer.WriteBlock(map, 0, [&](const std::shared_ptr<MusicObjectImpl>&) { return grabber.GrabNext(0, 0); })
               .size();
}

void PlaybackSendError(benchmark::State& state) {
    const int resolution = static_cast<int>(state.range(0));
    DenseSong dense(g_seconds);
    std::vector<double> errors;
    std::size_t messages = 0;
    double playedSeconds = 0;
    double startMs = 0;
    std::unique_ptr<TickTrace> trace;
    TickTrace::Summary ticks;
    if (g_traceStalls) std::fprintf(stderr, "resolution %d:\n", resolution);
    for (auto _ : state) {
        zt::test::StampingPlayer::Clock clock = Now;
        auto sink = std::make_shared<zt::test::StampingPlayer>(clock);
        // The player reads its clock once at the start of each tick (and on its own thread
        // again only after the last message): that reading is traced.
        const auto mainThread = std::this_thread::get_id();
        std::size_t total = 0;
        trace = std::make_unique<TickTrace>(static_cast<std::size_t>(g_seconds + 2) * 1000 / resolution);
        Player::Clock tickClock = [&, mainThread] {
            if (std::this_thread::get_id() != mainThread && sink->messages.size() < total) trace->Record();
            return clock();
        };
        std::promise<void> ended;
        sink->ConnectNotification([&](int, int) { ended.set_value(); });
        PlayerSlot slot;
        auto player = std::make_shared<Player>(sink, slot.mutex, tickClock);
        {
            const std::lock_guard lock(*slot.mutex);
            slot.player = player;
            slot.eventPlayer = sink;
        }
        player->StartPlay(dense.context.get(), std::make_shared<TrackListEventGrabber>(*dense.song->GetNoteList()),
                          nullptr, nullptr, resolution, 0, 0, nullptr, true, false, nullptr);
        total = MessageCount(dense);
        // Room for every message, touched now: a first touch in a tick is a page fault there.
        sink->messages.resize(total + 64);
        sink->messages.clear();
        const std::int64_t asked = Now();
        if (!StartPlayerTimer(slot, resolution)) {
            state.SkipWithError("no play timer");
            return;
        }
        // The play window writes the buffer ahead on each position update, about every 100 ms.
        auto end = ended.get_future();
        while (end.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) player->WriteAhead();
        player->StopTimer();
        player->Stop();
        {
            const std::lock_guard lock(*slot.mutex);
            slot.player.reset();
        }
        const std::int64_t origin = player->GetClockOrigin();
        startMs = static_cast<double>(origin + std::int64_t{resolution} * 1000 - asked) / 1000.0;
        errors.clear();
        for (const auto& message : sink->messages) {
            if (message.comment.empty())
                errors.push_back(static_cast<double>(message.sentAt - origin - std::int64_t{message.time} * 1000) /
                                 1000.0);
        }
        messages = errors.size();
        playedSeconds = sink->messages.empty() ? 0 : sink->messages.back().time / 1000.0;
        ticks = trace->Analyse(resolution);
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
    state.counters["over_period"] = static_cast<double>(
        std::count_if(errors.begin(), errors.end(), [&](double error) { return error > resolution; }));
    state.counters["start_ms"] = startMs;
    state.counters["ticks"] = static_cast<double>(ticks.ticks);
    state.counters["late_ticks"] = static_cast<double>(ticks.lateTicks);
    state.counters["tick_late_max_ms"] = ticks.maxLateMs;
    state.counters["tick_run_max_ms"] = ticks.maxTickRunMs;
    for (const char* cause : {"own_work", "faults", "cpu_wait", "blocked", "woken_late"})
        state.counters[std::string("stall_") + cause] = ticks.stalls[cause];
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
        if (i > 0 && std::strcmp(argv[i], "--trace-stalls") == 0) {
            g_traceStalls = true;
            continue;
        }
        rest.push_back(argv[i]);
    }
    // Only warnings and errors: the song's teardown logs a line per object at debug level.
    boost::log::core::get()->set_filter(boost::log::trivial::severity >= boost::log::trivial::warning);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
