// How long the page window takes to paint a dense page and to find what a click hits.
// The song: 40 bars on 4 staves of 2 tracks, eight eighth notes to a bar on every stave and
// two fermatas over each bar, on A4 shown whole (offscreen, 96 dpi).
//   FullRepaint: the page window's paint of the whole client area (paper, margins, every
//     display object, handles) on the offscreen platform, the page already laid out.
//   PartialRepaint/side:N: the paint of an N-pixel square in the middle of the page (a hidden
//     handle, a strip scrolled into view), which draws only the entries that may ink it.
//   HitTest/hit: a click on a note head in the middle of the display list.
//   HitTest/miss: a click on empty paper, which tests every entry.
//
// Records below "error" are dropped, as in the program's default set-up.
//
//   build/bench/page_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <memory>

#include "bench/dense_page.h"
#include "core/logging.h"
#include "platform/kit/application.h"
#include "platform/shell/largepageheap.h"

namespace {

using bench::DensePage;

// Made on first use and let go before the application, whose widgets the page window holds.
std::unique_ptr<DensePage> g_page;

DensePage& Page() {
    if (!g_page) g_page = std::make_unique<DensePage>();
    return *g_page;
}

void FullRepaint(benchmark::State& state) {
    auto& page = Page();
    auto* application = owl::TApplication::Current();
    int painted = 0;
    auto counter =
        page.context->GetNotifier()->Subscribe("PageWindow.Paint", false, [&painted](const std::string& value) {
            if (value == "finish") ++painted;
        });
    for (auto _ : state) {
        page.window->Invalidate(false);
        application->PumpWaitingMessages();
    }
    state.counters["objects"] = static_cast<double>(page.window->GetDisplayList()->GetObjects().size());
    // Every round painted once.
    state.counters["paints"] = benchmark::Counter(painted, benchmark::Counter::kAvgIterations);
    counter.disconnect();
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMillisecond);

void PartialRepaint(benchmark::State& state) {
    auto& page = Page();
    auto* application = owl::TApplication::Current();
    const int side = static_cast<int>(state.range(0));
    for (auto _ : state) {
        page.window->InvalidateRect(owl::TRect(300, 400, 300 + side, 400 + side), false);
        application->PumpWaitingMessages();
    }
}
BENCHMARK(PartialRepaint)->Arg(12)->Arg(100)->ArgNames({"side"})->Unit(benchmark::kMillisecond);

void HitTest(benchmark::State& state) {
    auto& page = Page();
    const auto* list = page.window->GetDisplayList();
    const auto& objects = list->GetObjects();
    owl::TPoint click(1, 1);
    if (state.range(0) != 0) {
        for (std::size_t i = objects.size() / 2; i < objects.size(); ++i) {
            if (objects[i]->GetKind() == 10) {
                click = objects[i]->GetPosition();
                break;
            }
        }
    }
    bool hit = false;
    for (auto _ : state) hit = list->ProbeObjectAt(click.x, click.y) != nullptr;
    state.counters["hit"] = hit ? 1 : 0;
    state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(HitTest)->Arg(1)->Arg(0)->ArgNames({"hit"})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The heap as the program sets it up.
    zt::platform::ReserveLargePageHeap(zt::platform::kProgramHeapReserve);
    owl::TApplication application(argc, argv, /*offscreen=*/true);
    // As the program runs: errors only, to a file.
    zt::SetupLogging((std::filesystem::temp_directory_path() / "page_bench.log").string(), "error", false, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page.reset();
    return 0;
}
