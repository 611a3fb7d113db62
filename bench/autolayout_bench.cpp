// How long Auto Layout takes on a whole song: the generated orchestral score (or a MIDI file
// given), imported, every object selected, then the layout engine with the options' defaults
// inside one undo operation, as the command runs it (undo records included, no page).
//   AutoLayout/song: the whole song, each round on a fresh import.
//   AutoLayout/again: the song laid out once more, as it stands after the first run with the
//     passage still selected: the old rests, ties and beams are cleared and merged again.
//   AutoLayout/undo: Edit > Undo of the first run, which puts every changed, added and removed
//     object back where it stood among the objects of its key.
//
//   build/bench/autolayout_bench [song.mid] [--dump=listing.txt] [--state=state.txt] [--again]
//                                [--memory[=RUNS]] [benchmark options]
//
// One round per run (each lays out a fresh import); --benchmark_repetitions=N gives more.
//
// --dump writes every object of the laid-out song, list by list, so that two builds' layouts
// can be compared with diff. --state writes all a layout may change: each listed object with
// its id, selected flag and mark word, the selection in its order and the song file's bytes,
// then the same once the layout is undone. With --again both lay the song out twice and undo
// the second run. --memory lays a fresh import out ten times (or RUNS) in the one process and
// gives the memory after each run and after its song has gone.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "realistic_songs.h"

#include "core/config.h"
#include "core/context.h"
#include "core/iselectlist.h"
#include "core/logging.h"
#include "core/notifier.h"
#include "dlg/autolayoutdlg.h"
#include "io/midifile.h"
#include "io/zt2file.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "platform/shell/largepageheap.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "tools/autolayout.h"

namespace {

using Clock = std::chrono::steady_clock;

using zt::bench::TheInput;

// The process's processor time so far, in the program and in the kernel, and its page faults.
struct ProcessorFigures {
    double userMs = 0;
    double systemMs = 0;
    long faults = 0;
};

ProcessorFigures ProcessorNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
    };
    return {ms(usage.ru_utime), ms(usage.ru_stime), usage.ru_minflt};
}

// The process's resident memory: what it has touched, fresh pages included.
double ResidentMiB() {
    long pages = 0;
    long residentPages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &residentPages) != 2) residentPages = 0;
        std::fclose(statm);
    }
    return static_cast<double>(residentPages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A context holding the input song, imported and wholly selected.
class SelectedSong {
public:
    SelectedSong() : m_context(std::make_unique<zt::Notifier>(), m_config) {
        zt::InstallNotationClasses();
        zt::InstallConnectorClasses();
        m_context.SetSong(
            MakeSong(zt::ModelServices{&m_context, {}, m_context.GetNotifier(), m_context.GetUndoManager()},
                     m_config.get(), 240));
        m_imported = zt::io::MidiFile(&m_context, "Zentavo")
                         .LoadBytes(TheInput().bytes, TheInput().name, 0, false, nullptr)
                         .success;
        m_context.GetSong()->SelectAll();
    }
    SelectedSong(const SelectedSong&) = delete;
    SelectedSong& operator=(const SelectedSong&) = delete;
    ~SelectedSong() { m_context.SetSong(nullptr); }

    [[nodiscard]] bool Imported() const { return m_imported; }
    [[nodiscard]] int NoteCount() const {
        int notes = 0;
        for (const auto& [key, entry] : *m_context.GetSong()->GetNoteList()) notes += entry->GetKind() == 299;
        return notes;
    }

    // The command's run: one operation, the engine with the defaults on the selection. With
    // steps, each step's time, the heap in use after it, and the processor time and page
    // faults it took go to standard error: the kernel's part is mostly the zeroing of fresh
    // pages, which varies with the machine's state far more than the program's own part.
    void RunAutoLayout(bool steps = false) {
        auto song = m_context.GetSong();
        song->StartNewOperation("Auto Layout");
        const zt::dlg::AutoLayoutArgs args;
        auto engine = zt::CreateAutoLayout(song, m_context.GetCrotchetDuration(), *m_context.GetDurationNames(), &args,
                                           true, zt::MakeSongRestCreator(m_context));
        auto start = Clock::now();
        ProcessorFigures before = ProcessorNow();
        std::string step = "Marking...";
        const auto lap = [&](const std::string& next) {
            const auto now = Clock::now();
            const struct mallinfo2 heap = mallinfo2();
            const ProcessorFigures after = ProcessorNow();
            std::fprintf(stderr, "%8.1f ms %8.1f MiB in use %8.1f MiB resident %7.1f user %7.1f sys %6ld faults  %s\n",
                         std::chrono::duration<double, std::milli>(now - start).count(),
                         static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0), ResidentMiB(),
                         after.userMs - before.userMs, after.systemMs - before.systemMs, after.faults - before.faults,
                         step.c_str());
            start = now;
            before = after;
            step = next;
        };
        if (steps) engine->ConnectProgress(lap);
        engine->Run();
        if (steps) lap("");
    }

    void Dump(std::ostream& out) const {
        const auto song = m_context.GetSong();
        const std::initializer_list<const NoteList*> lists{song->GetNoteList(), song->GetExtrasList(),
                                                           song->GetGlobalList()};
        for (const NoteList* list : lists) {
            out << "== list " << (list ? list->size() : 0) << "\n";
            if (!list) continue;
            for (const auto& [key, entry] : *list) {
                entry->Dump(out);
                if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get())) {
                    out << " sel " << object->IsSelected();
                }
                out << "\n";
            }
        }
    }

    // Everything the layout and its undo may change, for comparing two builds byte by byte.
    void DumpState(std::ostream& out) {
        const auto song = m_context.GetSong();
        const std::initializer_list<const NoteList*> lists{song->GetNoteList(), song->GetExtrasList(),
                                                           song->GetKeySigList(), song->GetGlobalList()};
        for (const NoteList* list : lists) {
            out << "== list " << list->size() << "\n";
            for (const auto& [key, entry] : *list) {
                out << key << " #" << entry->GetId();
                if (const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get()))
                    out << " sel " << object->IsSelected() << " mark " << object->GetMarkWord();
                out << "\n";
            }
        }
        out << "== selection " << song->GetSelectList()->size() << "\n";
        for (const auto& entry : *song->GetSelectList()) {
            const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
            out << (object ? object->GetId() : -1) << "\n";
        }
        const auto bytes =
            zt::io::ZT2File(&m_context, "Zentavo").SaveBytes(0, zt::io::ZT2File::kSaveRevision, true, nullptr);
        out << "== song file " << (bytes ? bytes->size() : 0) << "\n";
        if (bytes) {
            for (std::size_t i = 0; i < bytes->size(); ++i)
                out << std::hex << static_cast<int>((*bytes)[i]) << std::dec << ((i % 32) == 31 ? "\n" : " ");
        }
        out << "\n";
    }
    void Undo() { m_context.GetSong()->Undo(); }

private:
    std::shared_ptr<zt::IConfig> m_config = std::make_shared<zt::Config>(nullptr);
    zt::Context m_context;
    bool m_imported = false;
};

// What a round times on a fresh import.
enum class Round { kSong, kAgain, kUndo };

void AutoLayoutSong(benchmark::State& state, Round round) {
    int notes = 0;
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        auto song = std::make_unique<SelectedSong>();
        if (!song->Imported()) {
            state.SkipWithError("the import failed");
            break;
        }
        if (round != Round::kSong) song->RunAutoLayout();
        notes = song->NoteCount();
        state.ResumeTiming();
        const auto start = Clock::now();
        if (round == Round::kUndo)
            song->Undo();
        else
            song->RunAutoLayout();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Releasing the song is not the layout's work.
        state.PauseTiming();
        song.reset();
        state.ResumeTiming();
    }
    state.counters["notes"] = notes;
    state.counters["best_ms"] = best;
}

// Resident and peak memory of the process, and what malloc holds in use and free, in MiB.
struct MemoryFigures {
    double resident = 0;
    double peak = 0;
    double inUse = 0;
    double heldFree = 0;
};

MemoryFigures Memory() {
    MemoryFigures figures;
    constexpr double kMiB = 1024.0 * 1024.0;
    figures.resident = ResidentMiB();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    figures.peak = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const struct mallinfo2 info = mallinfo2();
    figures.inUse = static_cast<double>(info.uordblks + info.hblkhd) / kMiB;
    figures.heldFree = static_cast<double>(info.fordblks) / kMiB;
    return figures;
}

// Lays a fresh import out `runs` times in this one process, the memory after each run (the
// song still there) and after its song has gone: what a run leaves behind shows as growth.
int MeasureMemory(int runs, bool again) {
    const MemoryFigures start = Memory();
    std::printf("before the first import: resident %.1f MiB\n", start.resident);
    std::printf("%4s %10s %10s %10s %10s %10s %10s %10s\n", "run", "ms", "imported", "laid out", "peak", "released",
                "in use", "free held");
    for (int run = 1; run <= runs; ++run) {
        auto song = std::make_unique<SelectedSong>();
        if (!song->Imported()) return 1;
        if (again) song->RunAutoLayout();
        const MemoryFigures imported = Memory();
        const auto begin = Clock::now();
        song->RunAutoLayout();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        const MemoryFigures laidOut = Memory();
        song.reset();
        const MemoryFigures released = Memory();
        std::printf("%4d %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f %10.1f\n", run, ms, imported.resident,
                    laidOut.resident, laidOut.peak, released.resident, released.inUse, released.heldFree);
    }
    return 0;
}

int DumpLayout(const std::string& path, bool again) {
    SelectedSong song;
    if (!song.Imported()) return 1;
    if (again) song.RunAutoLayout();
    song.RunAutoLayout(true);
    std::ofstream out(path);
    song.Dump(out);
    return out ? 0 : 1;
}

int DumpState(const std::string& path, bool again) {
    SelectedSong song;
    if (!song.Imported()) return 1;
    if (again) song.RunAutoLayout();
    song.RunAutoLayout();
    std::ofstream out(path);
    out << "==== laid out\n";
    song.DumpState(out);
    song.Undo();
    out << "==== undone\n";
    song.DumpState(out);
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The heap as the program sets it up.
    zt::platform::ReserveLargePageHeap(zt::platform::kProgramHeapReserve);
    std::vector<char*> rest;
    std::string dumpPath;
    std::string statePath;
    bool again = false;
    int memoryRuns = 0;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--again") {
            again = true;
        } else if (arg.rfind("--memory", 0) == 0) {
            memoryRuns = arg.size() > 9 ? std::atoi(arg.c_str() + 9) : 10;
        } else if (arg.rfind("--dump=", 0) == 0) {
            dumpPath = arg.substr(7);
        } else if (arg.rfind("--state=", 0) == 0) {
            statePath = arg.substr(8);
        } else if (i > 0 && arg.rfind("--", 0) != 0) {
            TheInput().name = arg;
        } else {
            rest.push_back(argv[i]);
        }
    }
    // As the program logs by default: errors only, to a file.
    zt::SetupLogging((std::filesystem::temp_directory_path() / "autolayout_bench.log").string(), "error", false, false);
    auto& input = TheInput();
    input.bytes = zt::bench::SongFileOrGenerated(input.name);
    if (input.bytes.empty()) {
        std::fprintf(stderr, "no song %s\n", input.name.c_str());
        return 1;
    }
    if (!dumpPath.empty()) return DumpLayout(dumpPath, again);
    if (!statePath.empty()) return DumpState(statePath, again);
    if (memoryRuns > 0) return MeasureMemory(memoryRuns, again);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    for (const auto& [name, round] : {std::pair{"AutoLayout/song", Round::kSong}, std::pair{"AutoLayout/again", Round::kAgain},
                                      std::pair{"AutoLayout/undo", Round::kUndo}}) {
        benchmark::RegisterBenchmark(name, AutoLayoutSong, round)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zt::ShutdownLogging();
    return 0;
}
