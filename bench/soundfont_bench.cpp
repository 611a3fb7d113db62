// How long the built-in synthesizer takes to start: the system's General MIDI SoundFont loaded
// into a synthesizer without an audio output, as the program does once its window is painted.
// Besides the time, cpu_ms gives the processor time of the whole process meanwhile, threads the
// synthesizer's library starts included: on a busy machine that time is taken from the rest.
//
//   build/bench/soundfont_bench [--benchmark_repetitions=N]
//
// Without a SoundFont installed it says so and measures nothing.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "platform/midi/builtinsynth.h"

namespace {

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void BM_SoundFontLoad(benchmark::State& state) {
    const std::string soundFont = zt::midi::FindSoundFont({});
    if (soundFont.empty()) {
        state.SkipWithError("no General MIDI SoundFont is installed");
        return;
    }
    zt::midi::BuiltInSynth::Options options;
    options.soundFont = soundFont;
    options.output = zt::midi::BuiltInSynth::Output::Caller;
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMs();
        zt::midi::BuiltInSynth synth(options);
        cpu += ProcessCpuMs() - before;
        if (!synth.CanPlay()) state.SkipWithError(synth.GetStatus().c_str());
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SoundFontLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
