// How long Auto Layout takes on a whole song: the generated orchestral score (or a MIDI file
// given), imported, every object selected, then the layout engine with the options' defaults
// inside one undo operation, as the command runs it (undo records included, no page).
//   AutoLayout/song: the whole song, each round on a fresh import.
//   AutoLayout/again: the song laid out once more, as it stands after the first run with the
//     passage still selected: the old rests, ties and beams are cleared and merged again.
//
//   build/bench/autolayout_bench [song.mid] [--dump=listing.txt] [--state=state.txt] [--again]
//                                [benchmark options]
//
// One round per run (each lays out a fresh import); --benchmark_repetitions=N gives more.
//
// --dump writes every object of the laid-out song, list by list, so that two builds' layouts
// can be compared with diff. --state writes all a layout may change: each listed object with
// its id, selected flag and mark word, the selection in its order and the song file's bytes,
// then the same once the layout is undone. With --again both lay the song out twice and undo
// the second run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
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
    // steps, each step's time goes to standard error.
    void RunAutoLayout(bool steps = false) {
        auto song = m_context.GetSong();
        song->StartNewOperation("Auto Layout");
        const zt::dlg::AutoLayoutArgs args;
        auto engine = zt::CreateAutoLayout(song, m_context.GetCrotchetDuration(), *m_context.GetDurationNames(), &args,
                                           true, zt::MakeSongRestCreator(m_context));
        auto start = Clock::now();
        std::string step = "Marking...";
        const auto lap = [&](const std::string& next) {
            const auto now = Clock::now();
            std::fprintf(stderr, "%8.1f ms  %s\n", std::chrono::duration<double, std::milli>(now - start).count(),
                         step.c_str());
            start = now;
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

void AutoLayoutSong(benchmark::State& state, bool again) {
    int notes = 0;
    double best = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        auto song = std::make_unique<SelectedSong>();
        if (!song->Imported()) {
            state.SkipWithError("the import failed");
            break;
        }
        if (again) song->RunAutoLayout();
        notes = song->NoteCount();
        state.ResumeTiming();
        const auto start = Clock::now();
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
    std::vector<char*> rest;
    std::string dumpPath;
    std::string statePath;
    bool again = false;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--again") {
            again = true;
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
    auto& input = TheInput();
    input.bytes = zt::bench::SongFileOrGenerated(input.name);
    if (input.bytes.empty()) {
        std::fprintf(stderr, "no song %s\n", input.name.c_str());
        return 1;
    }
    if (!dumpPath.empty()) return DumpLayout(dumpPath, again);
    if (!statePath.empty()) return DumpState(statePath, again);
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RegisterBenchmark("AutoLayout/song", AutoLayoutSong, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("AutoLayout/again", AutoLayoutSong, true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    zt::ShutdownLogging();
    return 0;
}
