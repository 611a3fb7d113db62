// How long one step of dragging the selection with the pointer tool takes on a dense page:
// the mouse message's work as the page window hands it on (a client context with the page's
// mapping, the line under the mouse made current, the tool's mouse move), in which the tool
// erases the outlines it drew at the last point and draws them at the new one. Nothing
// repaints the page. Target: under 2 ms, so that dragging follows the mouse.
//   DragStep/selected:1: a single note dragged (its outline and ledger lines).
//   DragStep/selected:8: one bar of one stave.
//   DragStep/selected:0: every note and fermata of the page selected.
// The page is bench/dense_page.h's (A4 shown whole, offscreen, 96 dpi).
//
// Records below "error" are dropped, as in the program's default set-up.
//
//   build/bench/drag_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/dense_page.h"
#include "core/imusictool.h"
#include "core/iselectlist.h"
#include "core/logging.h"
#include "display/displayclasses.h"
#include "notes/connectorclasses.h"
#include "platform/kit/application.h"
#include "song/displayobjecttype.h"
#include "tools/musictool.h"

namespace {

using bench::DensePage;

// Made on first use and let go before the application, whose widgets the page window holds.
std::unique_ptr<DensePage> g_page;

DensePage& Page() {
    if (!g_page) {
        zt::InstallConnectorClasses();
        zt::InstallDisplayClasses();
        g_page = std::make_unique<DensePage>();
    }
    return *g_page;
}

// The mouse message as the page window passes it to the tool.
template <typename Act>
void AtPagePoint(DensePage& page, owl::TPoint at, const Act& act) {
    owl::TClientDC dc(*page.window);
    page.window->SetWorld(dc);
    page.context->GetPageLayout()->SetCurrentRuler(at.y);
    act(dc, at);
}

void DragStep(benchmark::State& state) {
    auto& page = Page();
    page.context->SetMusicToolFactory(CreateMusicTool);
    page.context->SetMusicTool(1);
    const auto tool = page.context->GetMusicTool();
    auto* list = page.window->GetDisplayList();
    const auto& objects = list->GetObjects();
    // The first note of the page's second line, and the notes to select with it.
    std::shared_ptr<zt::IDisplayable> grabbed;
    const int wanted = static_cast<int>(state.range(0));
    int selected = 0;
    page.song->GetSelectList()->Clear();
    for (const auto& entry : objects) {
        if (entry->GetKind() != zt::DisplayObjectType::Note ||
            entry->GetMusicObject()->GetTick() < 4 * bench::kBarTicks) {
            continue;
        }
        if (!grabbed) grabbed = entry;
        if (wanted != 0 && selected >= wanted) break;
        entry->GetMusicObject()->Select();
        ++selected;
    }
    if (wanted == 0) {
        for (const auto& entry : objects) {
            if (entry->GetKind() == zt::DisplayObjectType::Ornament) entry->GetMusicObject()->Select();
        }
    }
    const owl::TPoint press = grabbed->GetPosition();
    AtPagePoint(page, press, [&](owl::TDC& dc, owl::TPoint at) { tool->OnLButtonDown(dc, at.x, at.y, 0); });
    // Two points a few steps and divisions apart, both beyond the click tolerance.
    const int s = page.context->GetWidth();
    const owl::TPoint points[] = {{press.x + 3 * s, press.y - 2 * s}, {press.x + 6 * s, press.y - s}};
    int step = 0;
    for (auto _ : state) {
        AtPagePoint(page, points[step++ % 2],
                    [&](owl::TDC& dc, owl::TPoint at) { tool->OnMouseMove(dc, at.x, at.y, 0); });
    }
    state.counters["selected"] = static_cast<double>(page.song->GetSelectList()->size());
    state.counters["objects"] = static_cast<double>(objects.size());
    // Let go where it was pressed: a click, so that nothing moves.
    AtPagePoint(page, press, [&](owl::TDC& dc, owl::TPoint at) { tool->OnMouseMove(dc, at.x, at.y, 0); });
    AtPagePoint(page, press, [&](owl::TDC& dc, owl::TPoint at) { tool->OnLButtonUp(dc, at, 0); });
}
BENCHMARK(DragStep)->Arg(1)->Arg(8)->Arg(0)->ArgNames({"selected"})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    owl::TApplication application(argc, argv, /*offscreen=*/true);
    zt::SetupLogging((std::filesystem::temp_directory_path() / "drag_bench.log").string(), "error", false, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page.reset();
    return 0;
}
