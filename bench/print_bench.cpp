// How long File > Print takes to write a long orchestral score to a PDF file, every page, as a
// person prints it from the main window: from the command until the file is closed.
//   FirstPrint: the process's first print of the song, right after it was opened (printed
//     apart, not a benchmark round: only a fresh process prints for the first time, with its
//     fonts and the PDF writer not yet warmed up and the song's pages not yet laid out).
//   PrintAll: later prints of the whole song.
//
// The window runs offscreen in a fresh home of its own, every message box answered OK; the PDF
// goes to that home and is removed at the end (--keep=FILE keeps the last one as FILE).
//
//   build/bench/print_bench [song.mid] [--keep=FILE] [--auto-layout] [benchmark options]
//
// --auto-layout lays the whole song out first, as a person does: Edit > Select All, then
// Tools > Auto Layout with the options dialog answered OK at its defaults (not timed).
//
// Without a file the generated orchestral score is used (orchestral.mid).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "realistic_songs.h"

#include "app/ztwbase.h"
#include "core/commandids.h"
#include "core/context.h"
#include "core/logging.h"
#include "core/midifilter.h"
#include "display/displayclasses.h"
#include "display/printout.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/application.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/print/printdialog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Desk {
    std::unique_ptr<CZTBaseWnd> frame;
    fs::path pdf;
    int boxes = 0;

    zt::Context& Context() { return frame->GetContext(); }

    // File > Print of every page to the PDF file; the seconds it took.
    double Print() {
        owl::TPrintDialogDriverScope driver([this](owl::TPrintDialog::TData& data) {
            data.OutputFile = pdf.string();
            return IDOK;
        });
        fs::remove(pdf);
        const auto start = Clock::now();
        frame->EvCommand(zt::cmd::kFilePrint, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        owl::TDialogTester::Pump();
        return seconds;
    }
};

Desk& TheDesk() {
    static Desk desk;
    return desk;
}

int g_pages = 0;

void PrintAll(benchmark::State& state) {
    auto& desk = TheDesk();
    double best = 1e9;
    for (auto _ : state) best = std::min(best, desk.Print());
    state.counters["pages"] = g_pages;
    state.counters["best_s"] = best;
    state.counters["ms_per_page"] = best * 1e3 / std::max(g_pages, 1);
    state.counters["pdf_MB"] = static_cast<double>(fs::file_size(desk.pdf)) / 1e6;
}

std::string MakeHome() {
    std::string pattern = (fs::temp_directory_path() / "zt-print-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Takes a flag out of the arguments; whether it was there.
bool TakeFlag(int& argc, char** argv, const char* flag) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0)
            found = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return found;
}

// Takes --keep=FILE out of the arguments.
std::string TakeKeep(int& argc, char** argv) {
    std::string keep;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--keep=", 7) == 0)
            keep = argv[i] + 7;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return keep;
}

}  // namespace

int main(int argc, char** argv) {
    owl::TApplication application(argc, argv, /*offscreen=*/true);
    const std::string keep = TakeKeep(argc, argv);
    const bool autoLayout = TakeFlag(argc, argv, "--auto-layout");
    benchmark::Initialize(&argc, argv);
    const std::string home = MakeHome();
    if (home.empty()) return 1;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/xdg").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (home + "/none").c_str(), 1);
    setenv("TMPDIR", home.c_str(), 1);
    zt::SetupLogging(home + "/print_bench.log", "error", false, false);
    auto& desk = TheDesk();
    desk.pdf = fs::path(home) / "score.pdf";
    owl::TMessageBoxDriverScope boxes([&desk](const owl::TMessageBoxRequest&) {
        ++desk.boxes;
        return IDOK;
    });

    const std::string name = argc > 1 ? argv[1] : "orchestral.mid";
    const fs::path path = zt::bench::SongFileToOpen(name, home);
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
    if (!desk.frame->OpenSongFile(path, MidiFilterKind::Default) || !desk.Context().GetSong()) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 1;
    }
    owl::TDialogTester::Pump();
    if (autoLayout) {
        owl::TDialogDriverScope options([](owl::TDialog& dialog) { owl::TDialogTester(dialog).Press(IDOK); });
        desk.frame->EvCommand(zt::cmd::kSelectAll, 0);
        desk.frame->EvCommand(zt::cmd::kAutoLayout, 0);
        owl::TDialogTester::Pump();
        std::printf("laid out with Auto Layout at its default steps\n");
    }

    const double first = desk.Print();
    g_pages = zt::Printout("ZT", &desk.Context()).LastPage();
    std::printf("%s: %d pages\n", path.filename().c_str(), g_pages);
    std::printf("first print in this process: %.2f s (%.1f ms a page), PDF %.1f MB\n", first,
                first * 1e3 / std::max(g_pages, 1), static_cast<double>(fs::file_size(desk.pdf)) / 1e6);

    benchmark::RegisterBenchmark("PrintAll", PrintAll)->Unit(benchmark::kSecond)->Iterations(2);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("message boxes answered: %d\n", desk.boxes);
    if (!keep.empty()) fs::copy_file(desk.pdf, keep, fs::copy_options::overwrite_existing);
    desk.frame.reset();
    benchmark::Shutdown();
    zt::ShutdownLogging();
    fs::remove_all(home);
    return 0;
}
