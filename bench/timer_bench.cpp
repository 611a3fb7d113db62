// How late the callbacks of a periodic timer-queue timer run. Each run lasts ZT_TIMER_BENCH_SECONDS
// (default 10) seconds at one period; the counters give the lateness of the calls after their
// deadlines (median, 99th percentile, maximum, in microseconds) and the drift: how much later
// the calls of the last tenth of the run are than those of the first tenth (the median of
// each), which stays near zero when deadlines do not move.
//
//   build/bench/timer_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/timer/event.h"
#include "platform/timer/timeperiod.h"
#include "platform/timer/timerqueue.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Recorder {
    std::vector<Clock::time_point> times;
    std::size_t wanted = 0;
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);

    static void Callback(PVOID parameter, BOOLEAN) {
        auto& recorder = *static_cast<Recorder*>(parameter);
        if (recorder.times.size() >= recorder.wanted) return;
        recorder.times.push_back(Clock::now());
        if (recorder.times.size() == recorder.wanted) SetEvent(recorder.done);
    }
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

int Seconds() {
    const char* text = std::getenv("ZT_TIMER_BENCH_SECONDS");
    const int seconds = text ? std::atoi(text) : 10;
    return seconds > 0 ? seconds : 10;
}

void PeriodicTimerLateness(benchmark::State& state) {
    const auto period = static_cast<DWORD>(state.range(0));
    std::vector<double> lateness;
    for (auto _ : state) {
        Recorder recorder;
        recorder.wanted = static_cast<std::size_t>(Seconds()) * 1000 / period;
        recorder.times.reserve(recorder.wanted);
        timeBeginPeriod(period);
        HANDLE queue = CreateTimerQueue();
        HANDLE timer = nullptr;
        const Clock::time_point start = Clock::now();
        CreateTimerQueueTimer(&timer, queue, Recorder::Callback, &recorder, period, period, WT_EXECUTEDEFAULT);
        WaitForSingleObject(recorder.done, INFINITE);
        DeleteTimerQueueEx(queue, INVALID_HANDLE_VALUE);
        timeEndPeriod(period);
        CloseHandle(recorder.done);
        lateness.clear();
        for (std::size_t i = 0; i < recorder.times.size(); ++i) {
            const auto deadline = start + std::chrono::milliseconds(period * (i + 1));
            lateness.push_back(std::chrono::duration<double, std::micro>(recorder.times[i] - deadline).count());
        }
    }
    const std::size_t tenth = lateness.size() / 10;
    const std::vector<double> first(lateness.begin(), lateness.begin() + static_cast<std::ptrdiff_t>(tenth));
    const std::vector<double> last(lateness.end() - static_cast<std::ptrdiff_t>(tenth), lateness.end());
    state.counters["calls"] = static_cast<double>(lateness.size());
    state.counters["median_us"] = Percentile(lateness, 0.5);
    state.counters["p99_us"] = Percentile(lateness, 0.99);
    state.counters["max_us"] = lateness.empty() ? 0 : *std::max_element(lateness.begin(), lateness.end());
    state.counters["min_us"] = lateness.empty() ? 0 : *std::min_element(lateness.begin(), lateness.end());
    state.counters["drift_us"] = Percentile(last, 0.5) - Percentile(first, 0.5);
}

BENCHMARK(PeriodicTimerLateness)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
