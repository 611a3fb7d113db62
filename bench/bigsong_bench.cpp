// How the main window answers on a long orchestral score: each command as a person gives it,
// from the command until the page is painted again.
//   FirstOpen: the process's first Open of the file, until page 1 is painted (printed apart,
//     not a benchmark round: only a fresh process opens for the first time).
//   SelectAll / DeselectAll: Edit > Select All and Deselect All with the page's refresh.
//   GotoEnd: Go To the song's last page from page 1; the first one, which lays every page
//     out, is printed apart.
//   PageTurnAfterAutoLayout: Next Page on the song laid out by Tools > Auto Layout (Edit >
//     Select All, the options at their defaults; not timed), from page 1 on: first_ms is the
//     first turn after the layout, best_ms the steady one.
//
// The window runs offscreen in a fresh home of its own, every message box answered OK.
//
//   build/bench/bigsong_bench [song.mid] [benchmark options]
//
// Without a file the generated orchestral score is used (orchestral.mid; any of the generated
// songs' names works as well).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "realistic_songs.h"

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/isong.h"
#include "core/logging.h"
#include "core/midifilter.h"
#include "display/displayclasses.h"
#include "display/pagetable.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/application.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/shell/largepageheap.h"
#include "song/notelist.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double CpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

struct Desk {
    std::unique_ptr<CZTBaseWnd> frame;
    int paints = 0;
    int boxes = 0;

    zt::Context& Context() { return frame->GetContext(); }

    // Runs the command and pumps until the page has been painted once more.
    double Timed(int command) {
        const int before = paints;
        const auto start = Clock::now();
        frame->EvCommand(command, 0);
        for (int round = 0; round < 10000 && paints == before; ++round) owl::TDialogTester::Pump();
        owl::TDialogTester::Pump();
        return Milliseconds(Clock::now() - start);
    }
};

Desk& TheDesk() {
    static Desk desk;
    return desk;
}

struct FirstFigures {
    double openMs = 0;
    double openCpuMs = 0;
    double firstGotoEndMs = 0;
    int lastPage = 0;
    std::size_t objects = 0;
};

FirstFigures& First() {
    static FirstFigures figures;
    return figures;
}

int Selected() {
    return TheDesk().Context().GetSong()->GetSelectionCount();
}

void SelectAll(benchmark::State& state) {
    auto& desk = TheDesk();
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        desk.Timed(zt::cmd::kDeselectAll);
        state.ResumeTiming();
        best = std::min(best, desk.Timed(zt::cmd::kSelectAll));
    }
    state.counters["selected"] = static_cast<double>(Selected());
    state.counters["best_ms"] = best;
}

void DeselectAll(benchmark::State& state) {
    auto& desk = TheDesk();
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        desk.Timed(zt::cmd::kSelectAll);
        state.ResumeTiming();
        best = std::min(best, desk.Timed(zt::cmd::kDeselectAll));
    }
    state.counters["selected"] = static_cast<double>(Selected());
    state.counters["best_ms"] = best;
}

void GotoEnd(benchmark::State& state) {
    auto& desk = TheDesk();
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        desk.Timed(zt::cmd::kGotoStart);
        state.ResumeTiming();
        best = std::min(best, desk.Timed(zt::cmd::kGotoEnd));
    }
    state.counters["page"] = desk.Context().GetPageCount();
    state.counters["best_ms"] = best;
}

// Tools > Auto Layout on the whole song, as a person runs it, then back to page 1.
void LayOutSong(Desk& desk) {
    owl::TDialogDriverScope options([](owl::TDialog& dialog) { owl::TDialogTester(dialog).Press(IDOK); });
    desk.Timed(zt::cmd::kSelectAll);
    desk.frame->EvCommand(zt::cmd::kAutoLayout, 0);
    owl::TDialogTester::Pump();
    desk.Timed(zt::cmd::kDeselectAll);
    desk.Timed(zt::cmd::kGotoStart);
}

void PageTurnAfterAutoLayout(benchmark::State& state) {
    auto& desk = TheDesk();
    double first = -1;
    double best = 1e9;
    for (auto _ : state) {
        if (first < 0) {
            state.PauseTiming();
            LayOutSong(desk);
            state.ResumeTiming();
        }
        const double ms = desk.Timed(zt::cmd::kNextPage);
        if (first < 0) first = ms;
        best = std::min(best, ms);
    }
    state.counters["page"] = desk.Context().GetPageCount();
    state.counters["first_ms"] = first;
    state.counters["best_ms"] = best;
}

std::string MakeHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zt-bigsong-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    // The heap as the program sets it up.
    zt::platform::ReserveLargePageHeap(zt::platform::kProgramHeapReserve);
    owl::TApplication application(argc, argv, /*offscreen=*/true);
    benchmark::Initialize(&argc, argv);
    const std::string home = MakeHome();
    if (home.empty()) return 1;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/xdg").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home + "/none").c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    zt::SetupLogging(home + "/bigsong_bench.log", "error", false, false);
    auto& desk = TheDesk();
    owl::TMessageBoxDriverScope boxes([&desk](const owl::TMessageBoxRequest&) {
        ++desk.boxes;
        return IDOK;
    });

    const std::string name = argc > 1 ? argv[1] : "orchestral.mid";
    const std::filesystem::path path = zt::bench::SongFileToOpen(name, home);
    if (path.empty()) {
        std::fprintf(stderr, "cannot read %s\n", name.c_str());
        return 1;
    }

    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    zt::InstallDisplayClasses();
    desk.frame = std::make_unique<CZTBaseWnd>("ZT", "");
    if (!desk.frame->Create()) return 1;
    desk.frame->Show(SW_SHOW);
    owl::TDialogTester::Pump();
    auto counter =
        desk.Context().GetNotifier()->Subscribe("PageWindow.Paint", false, [&desk](const std::string& value) {
            if (value == "finish") ++desk.paints;
        });

    {
        const int before = desk.paints;
        const double cpu = CpuMilliseconds();
        const auto start = Clock::now();
        const bool opened = desk.frame->OpenSongFile(path, MidiFilterKind::Default);
        for (int round = 0; round < 10000 && desk.paints == before; ++round) owl::TDialogTester::Pump();
        First().openMs = Milliseconds(Clock::now() - start);
        First().openCpuMs = CpuMilliseconds() - cpu;
        if (!opened || !desk.Context().GetSong()) {
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
            return 1;
        }
        owl::TDialogTester::Pump();
        First().objects = static_cast<std::size_t>(desk.Context().GetSong()->GetNoteList()->size());
        First().firstGotoEndMs = desk.Timed(zt::cmd::kGotoEnd);
        First().lastPage = desk.Context().GetPageCount();
        desk.Timed(zt::cmd::kGotoStart);
    }
    std::printf("%s: %zu objects in the note list\n", path.filename().c_str(), First().objects);
    std::printf("first Open until page 1 is painted: %.1f ms (%.1f ms CPU)\n", First().openMs, First().openCpuMs);
    std::printf("first Go To End (every page laid out): %.1f ms, to page %d\n", First().firstGotoEndMs,
                First().lastPage);

    benchmark::RegisterBenchmark("SelectAll", SelectAll)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("DeselectAll", DeselectAll)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("GotoEnd", GotoEnd)->Unit(benchmark::kMillisecond)->Iterations(5);
    // Last: it changes the song.
    benchmark::RegisterBenchmark("PageTurnAfterAutoLayout", PageTurnAfterAutoLayout)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("message boxes answered: %d\n", desk.boxes);
    desk.frame.reset();
    benchmark::Shutdown();
    zt::ShutdownLogging();
    std::filesystem::remove_all(home);
    return 0;
}
