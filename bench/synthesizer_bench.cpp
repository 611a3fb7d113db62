// The built-in synthesizer as a listener hears it: played through the real audio output on the
// desktop's sound server and recorded back from the server's monitor of its output.
//
//   build/bench/synthesizer_bench [--seconds=20] [--busy] [--buffer-ms=N --request-ms=N --latency-ms=N]
//                                 [--busy-buffer-ms=N --busy-request-ms=N --longest-buffer-ms=N]
//                                 [--ahead-ms=N]
//
// A sender thread plays a held organ chord under wood-block strokes every 250 ms (120 bpm
// quavers), waking for each at its time less what the synthesizer takes ahead (--ahead-ms, 0
// for a sender that sends when due) plus a random delay of up to 15 ms, as a play timer on a
// busy machine does, and stamping it with its time; it has the play timer's priority where
// the system allows it. The play runs twice: the first right after the synthesizer starts, the
// second after its output has stopped for silence. --busy runs a busy loop on every core
// meanwhile. The recording starts once the server's output runs on short blocks (a silent
// stream of the bench keeps it so), as on a desktop where anything else plays. Counters:
//   dropouts          runs of 1 ms or more of exact silence inside the music (both plays)
//   underruns         times the server ran out of the synthesizer's sound
//   buffer_ms         the output's buffer at the end: longer than --buffer-ms when the load
//                     was at least the number of cores as a play began, or the server ran short
//   onset_median_ms, onset_worst_ms   error of the strokes' onsets against their times,
//                     counted from the first stroke of the same play
//   missed            strokes with no onset within 50 ms of their time
//   first_sound_ms    from sending the first stroke to hearing it (worst of the plays)
//   idle_cpu_pct      this program and the sound server together, in % of a core, over 10 s
//                     once the output has stopped (server -1 when its process is not found)
// Without a sound server it says so and measures nothing.

#include <benchmark/benchmark.h>
#include <pulse/error.h>
#include <pthread.h>
#include <pulse/simple.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/builtinsynth.h"

namespace {

using zt::midi::BuiltInSynth;
using zt::midi::PackShortMessage;

constexpr int kRate = 44100;
int g_seconds = 20;
bool g_busy = false;
BuiltInSynth::Options g_options;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The server's monitor of its default output, read on a thread of its own; each sample with
// the steady time it was heard at.
class Recorder {
public:
    bool Start() {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.fragsize = 4 * (kRate / 40);  // 25 ms: a recorder that wakes the server often would load it
        int error = 0;
        m_pa = pa_simple_new(nullptr, "synthesizer_bench", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "monitor", &spec,
                             nullptr, &attr, &error);
        if (!m_pa) return false;
        // An output with nothing to play runs on long blocks, and its monitor delivers them late
        // and unevenly: a silent stream of our own keeps it on short ones, so that the samples
        // read stay on the clock between the plays.
        attr.tlength = 4 * (kRate / 40);
        attr.prebuf = static_cast<std::uint32_t>(-1);
        attr.minreq = static_cast<std::uint32_t>(-1);
        m_silence = pa_simple_new(nullptr, "synthesizer_bench", PA_STREAM_PLAYBACK, nullptr, "keep running", &spec,
                                  nullptr, &attr, &error);
        if (m_silence) m_silenceThread = std::thread([this] { PlaySilence(); });
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_silenceThread.joinable()) m_silenceThread.join();
        if (m_pa) pa_simple_free(m_pa);
        if (m_silence) pa_simple_free(m_silence);
        m_pa = nullptr;
        m_silence = nullptr;
    }
    ~Recorder() { Stop(); }

    // Until the samples come on the clock: the first reads bring what the output had rendered
    // ahead on its long idle blocks.
    void WaitUntilSteady() {
        while (!m_stop && Heard().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::lock_guard guard(m_lock);
        m_heard.clear();
        m_starts.clear();
    }

    // The loudness of both channels, 0 only where both are exactly silent.
    std::vector<std::int16_t> Heard() {
        std::lock_guard guard(m_lock);
        return m_heard;
    }
    // The latency the server reports is stale now and then, by hundreds of milliseconds at
    // times: the median of the estimates passes over those.
    std::int64_t StartAt() {
        std::lock_guard guard(m_lock);
        if (m_starts.empty()) return 0;
        std::vector<std::int64_t> starts = m_starts;
        const auto rank = starts.begin() + static_cast<std::ptrdiff_t>(starts.size() / 2);
        std::nth_element(starts.begin(), rank, starts.end());
        return *rank;
    }

private:
    void PlaySilence() {
        const std::vector<std::int16_t> zeros(2 * (kRate / 200));
        int error = 0;
        while (!m_stop && pa_simple_write(m_silence, zeros.data(), zeros.size() * sizeof(std::int16_t), &error) >= 0) {
        }
    }
    void Run() {
        std::vector<std::int16_t> chunk(2 * (kRate / 200));  // whole frames
        while (!m_stop) {
            int error = 0;
            if (pa_simple_read(m_pa, chunk.data(), chunk.size() * sizeof(std::int16_t), &error) < 0) return;
            const pa_usec_t latency = pa_simple_get_latency(m_pa, &error);
            const std::int64_t now = Now();
            std::lock_guard guard(m_lock);
            const std::int64_t frames = static_cast<std::int64_t>(m_heard.size() + chunk.size() / 2);
            const std::int64_t start = now - static_cast<std::int64_t>(latency) - frames * 1'000'000 / kRate;
            m_starts.push_back(start);
            for (std::size_t i = 0; i + 1 < chunk.size(); i += 2) {
                const int both = (chunk[i] != 0 || chunk[i + 1] != 0) ? std::max(1, std::abs(chunk[i]) + std::abs(chunk[i + 1])) : 0;
                m_heard.push_back(static_cast<std::int16_t>(std::min(both, 32767)));
            }
        }
    }
    pa_simple* m_pa = nullptr;
    pa_simple* m_silence = nullptr;
    std::thread m_silenceThread;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::int16_t> m_heard;
    std::vector<std::int64_t> m_starts;
    std::thread m_thread;
};

// A busy loop on every core while it lives.
class BusyCores {
public:
    BusyCores() {
        const long cores = sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < cores; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                for (volatile unsigned long n = 0;;) n = n + 1;
            }
            if (child > 0) m_children.push_back(child);
        }
    }
    ~BusyCores() {
        for (pid_t child : m_children) kill(child, SIGKILL);
        for (pid_t child : m_children) waitpid(child, nullptr, 0);
    }

private:
    std::vector<pid_t> m_children;
};

struct Play {
    std::int64_t start = 0;             // the time of the chord, the first sound
    std::vector<std::int64_t> strokes;  // the times the strokes were stamped with
};

// The play timer's real-time priority, where the system allows it, while it lives.
class TimerPriority {
public:
    TimerPriority() {
        pthread_getschedparam(pthread_self(), &m_policy, &m_previous);
        sched_param priority{};
        priority.sched_priority = 10;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    }
    ~TimerPriority() { pthread_setschedparam(pthread_self(), m_policy, &m_previous); }
    TimerPriority(const TimerPriority&) = delete;
    TimerPriority& operator=(const TimerPriority&) = delete;

private:
    int m_policy = SCHED_OTHER;
    sched_param m_previous{};
};

// The held chord and the strokes for the seconds given, each sent at its time plus up to
// 15 ms; the chord is let go at the end.
Play PlayMusic(BuiltInSynth& synth, int seconds) {
    const TimerPriority timerPriority;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> late(0, 15'000);
    Play play;
    const std::int64_t start = Now() + 20'000;
    play.start = start;
    const std::int64_t ahead = synth.SendAhead().count();
    const auto sendAt = [&](std::int64_t at, DWORD message) {
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::max<std::int64_t>(0, at - ahead + late(random) - Now())));
        synth.ShortMessage(message, at);
    };
    sendAt(start, PackShortMessage(0xC0, 19));  // church organ
    for (BYTE key : {48, 55, 64}) synth.ShortMessage(PackShortMessage(0x90, key, 40), start);
    const int strokes = seconds * 4;
    for (int k = 0; k < strokes; ++k) {
        const std::int64_t at = start + 100'000 + k * 250'000LL;
        sendAt(at, PackShortMessage(0x99, 76, 127));
        play.strokes.push_back(at);
    }
    const std::int64_t end = start + 100'000 + strokes * 250'000LL;
    for (BYTE key : {48, 55, 64}) sendAt(end, PackShortMessage(0x80, key, 0));
    return play;
}

// Onsets: the first sample of each 1 ms stretch whose change (a first difference, which the
// organ's slow waves barely move) is four times the largest of the 50 ms before it.
std::vector<std::size_t> Onsets(const std::vector<std::int16_t>& samples) {
    constexpr std::size_t kWindow = kRate / 1000;
    std::vector<double> peaks;
    for (std::size_t at = 1; at + kWindow <= samples.size(); at += kWindow) {
        double peak = 0;
        for (std::size_t i = at; i < at + kWindow; ++i) peak = std::max(peak, std::fabs(double(samples[i]) - samples[i - 1]));
        peaks.push_back(peak);
    }
    double top = 0;
    for (double p : peaks) top = std::max(top, p);
    std::vector<std::size_t> onsets;
    for (std::size_t w = 50; w < peaks.size(); ++w) {
        double before = 0;
        for (std::size_t b = w - 50; b < w; ++b) before = std::max(before, peaks[b]);
        if (peaks[w] > top / 8 && peaks[w] > 4 * before) onsets.push_back(w * kWindow + 1);
    }
    return onsets;
}

int SilentRuns(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int runs = 0;
    std::size_t zeros = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) {
        zeros = samples[i] == 0 ? zeros + 1 : 0;
        if (zeros == kRate / 1000) {
            ++runs;
            if (std::getenv("ZT_BENCH_TRACE")) std::fprintf(stderr, "silence at %.3f s of the play\n", static_cast<double>(i - from) / kRate);
        }
    }
    return runs;
}

double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    if (fields.size() < 13) return -1;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The sound server's process, from the pid file in its runtime folder.
pid_t ServerPid() {
    std::vector<std::string> folders;
    if (const char* pulse = std::getenv("PULSE_RUNTIME_PATH")) folders.emplace_back(pulse);
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) folders.push_back(std::string(run) + "/pulse");
    for (const std::string& folder : folders) {
        std::ifstream file(folder + "/pid");
        pid_t pid = 0;
        if (file >> pid && pid > 0) return pid;
    }
    return 0;
}

void SynthesizerAsHeard(benchmark::State& state) {
    for (auto _ : state) {
        BuiltInSynth::Options options = g_options;
        options.soundFont = zt::midi::FindSoundFont("");
        BuiltInSynth synth(options);
        if (!synth.CanPlay()) {
            state.SkipWithError(synth.GetStatus().c_str());
            return;
        }
        Recorder recorder;
        if (!synth.HasAudio() || synth.GetStatus().find("sound server") == std::string::npos || !recorder.Start()) {
            state.SkipWithError("No sound server answered: nothing was measured.");
            return;
        }
        recorder.WaitUntilSteady();
        std::vector<double> errors;
        int missed = 0;
        double firstSoundMs = 0;
        std::vector<std::pair<std::int64_t, std::int64_t>> spans;
        {
            std::unique_ptr<BusyCores> busy = g_busy ? std::make_unique<BusyCores>() : nullptr;
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1) {
                    // Until the output has stopped for silence.
                    while (synth.IsPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                }
                const std::int64_t sent = Now();
                const Play play = PlayMusic(synth, g_seconds);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                spans.emplace_back(sent, play.strokes.back() + 300'000);
                // Match each stroke with the onset nearest its time, once the first is found.
                const std::vector<std::int16_t> heard = recorder.Heard();
                const std::int64_t startAt = recorder.StartAt();
                const auto frameAt = [&](std::int64_t at) {
                    return std::max<std::int64_t>(0, (at - startAt) * kRate / 1'000'000);
                };
                const std::vector<std::size_t> onsets = Onsets(heard);
                const auto firstOnset = std::find_if(onsets.begin(), onsets.end(), [&](std::size_t o) {
                    return static_cast<std::int64_t>(o) >= frameAt(play.strokes.front());
                });
                if (firstOnset == onsets.end()) {
                    missed += static_cast<int>(play.strokes.size());
                    continue;
                }
                std::size_t firstSound = static_cast<std::size_t>(frameAt(sent));
                while (firstSound < heard.size() && heard[firstSound] == 0) ++firstSound;
                const double firstHeard = startAt + static_cast<double>(firstSound) * 1e6 / kRate;
                firstSoundMs = std::max(firstSoundMs, (firstHeard - play.start) / 1000.0);
                if (std::getenv("ZT_BENCH_TRACE")) std::fprintf(stderr, "\nfirst sound %.1f ms\n", (firstHeard - play.start) / 1000.0);
                for (std::int64_t at : play.strokes) {
                    const double expected = static_cast<double>(*firstOnset) +
                                            static_cast<double>(at - play.strokes.front()) * kRate / 1e6;
                    double best = 1e18;
                    for (std::size_t o : onsets) best = std::fabs(o - expected) < std::fabs(best) ? o - expected : best;
                    if (std::fabs(best) > 0.05 * kRate) {
                        ++missed;
                        continue;
                    }
                    errors.push_back(std::fabs(best) * 1000.0 / kRate);
                    if (std::getenv("ZT_BENCH_TRACE")) std::fprintf(stderr, "%+.1f ", best * 1000.0 / kRate);
                }
            }
        }
        // Silence runs from each play's first stroke to its end.
        recorder.Stop();
        const std::vector<std::int16_t> heard = recorder.Heard();
        const std::int64_t startAt = recorder.StartAt();
        int dropouts = 0;
        for (const auto& [from, to] : spans) {
            const auto frameAt = [&](std::int64_t at) {
                return static_cast<std::size_t>(std::max<std::int64_t>(0, (at - startAt) * kRate / 1'000'000));
            };
            // From the first sound at or after the span's start.
            std::size_t begin = frameAt(from);
            while (begin < heard.size() && heard[begin] == 0) ++begin;
            dropouts += SilentRuns(heard, begin, frameAt(to - 250'000));
        }
        while (synth.IsPlaying()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const pid_t server = ServerPid();
        const double ownBefore = CpuSeconds(getpid());
        const double serverBefore = server ? CpuSeconds(server) : -1;
        constexpr int kIdleSeconds = 10;
        std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
        const double own = CpuSeconds(getpid()) - ownBefore;
        const double serverCpu = server ? CpuSeconds(server) - serverBefore : -1;

        std::sort(errors.begin(), errors.end());
        state.counters["dropouts"] = dropouts;
        state.counters["underruns"] = synth.Underruns();
        state.counters["buffer_ms"] = static_cast<double>(synth.OutputBuffer().count()) / 1000.0;
        state.counters["onset_median_ms"] = errors.empty() ? -1 : errors[errors.size() / 2];
        state.counters["onset_worst_ms"] = errors.empty() ? -1 : errors.back();
        state.counters["missed"] = missed;
        state.counters["first_sound_ms"] = firstSoundMs;
        state.counters["idle_cpu_pct"] = 100.0 * (own + std::max(0.0, serverCpu)) / kIdleSeconds;
        state.counters["idle_server_pct"] = server ? 100.0 * serverCpu / kIdleSeconds : -1;
    }
}

BENCHMARK(SynthesizerAsHeard)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    const auto number = [](const char* arg, const char* name, int& value) {
        const std::size_t n = std::strlen(name);
        if (std::strncmp(arg, name, n) != 0) return false;
        value = std::atoi(arg + n);
        return true;
    };
    for (int i = 0; i < argc; ++i) {
        int value = 0;
        if (i > 0 && number(argv[i], "--seconds=", value)) {
            g_seconds = std::max(1, value);
        } else if (i > 0 && std::strcmp(argv[i], "--busy") == 0) {
            g_busy = true;
        } else if (i > 0 && number(argv[i], "--buffer-ms=", value)) {
            g_options.buffer = std::chrono::milliseconds(value);
        } else if (i > 0 && number(argv[i], "--request-ms=", value)) {
            g_options.request = std::chrono::milliseconds(value);
        } else if (i > 0 && number(argv[i], "--busy-buffer-ms=", value)) {
            g_options.busyBuffer = std::chrono::milliseconds(value);
        } else if (i > 0 && number(argv[i], "--busy-request-ms=", value)) {
            g_options.busyRequest = std::chrono::milliseconds(value);
        } else if (i > 0 && number(argv[i], "--longest-buffer-ms=", value)) {
            g_options.longestBuffer = std::chrono::milliseconds(value);
        } else if (i > 0 && number(argv[i], "--latency-ms=", value)) {
            g_options.latency = std::chrono::milliseconds(value);
        } else if (i > 0 && number(argv[i], "--ahead-ms=", value)) {
            g_options.sendAhead = std::chrono::milliseconds(value);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
