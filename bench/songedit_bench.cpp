// How long the song-wide edits take over a large selection: 100 000 selected notes on one
// track and stave, off the grid, with undo recording on as in the program.
//   Quantise: "Quantise" with a grid of 120, start and length snapped (every note changes).
//   Transpose: "Transpose" by a semitone, chromatic, up and down in turn.
//   Undo: one Undo of a quantise of the whole selection.
// The edit itself is timed; the undo that puts the song back between rounds is not, except
// in Undo.
//
//   taskset -c 0-5 build/bench/songedit_bench

#include <benchmark/benchmark.h>

#include <memory>

#include "core/config.h"
#include "core/context.h"
#include "core/iselectlist.h"
#include "core/iundo.h"
#include "core/iundomanager.h"
#include "core/keyspelling.h"
#include "core/notifier.h"
#include "core/quantiserequest.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"
#include "notes/note.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

constexpr int kNotes = 100000;

struct SelectedSong {
    SelectedSong() {
        context = std::make_unique<zt::Context>(std::make_unique<zt::Notifier>(), config);
        zt::InstallNotationClasses();
        zt::InstallConnectorClasses();
        auto* notifier = context->GetNotifier();
        undo = context->GetUndoManager();
        song = MakeSong(zt::ModelServices{context.get(), {}, notifier, undo}, config.get(), 240);
        context->SetSong(song);
        auto track = MakeTrack(zt::ModelServices{context.get(), {}, notifier, undo}, "Piano", 1, 0, "Grand Piano", 0, 0,
                               100, 0, TrackFlags(1, true, true, true));
        song->GetTrackList()->AddTrack(track);
        auto stave = MakeStave(zt::ModelServices{context.get(), song, notifier, undo}, {}, "Treble", 0);
        song->GetStaveList()->AddStave(stave);
        for (int i = 0; i < kNotes; ++i) {
            // Every note off the grid of 120, on a few pitches.
            const int tick = i * 97 + 13;
            auto note = CreateNote(zt::ModelServices{context.get(), song, notifier, undo}, track, stave,
                                   {.tick = tick, .tone = 30 + i % 12}, {.duration = 90, .velocity = 100});
            song->GetNoteList()->Attach(note);
            song->GetSelectList()->Add(note, true);
        }
        song->StartNewOperation("Made");
    }
    ~SelectedSong() { context->SetSong(nullptr); }

    // After an undo: no redo list to grow, and the selection (which undo empties) back.
    void Reselect() {
        undo->GetUndo().ClearRedoList();
        for (const auto& [key, entry] : *song->GetNoteList()) {
            song->GetSelectList()->Add(std::dynamic_pointer_cast<MusicObjectImpl>(entry), true);
        }
    }

    // Notes that start on the grid of 120: all of them after a quantise, none before.
    int CountOnGrid() const {
        int count = 0;
        for (const auto& [key, entry] : *song->GetNoteList()) {
            const auto* note = dynamic_cast<const Note*>(entry.get());
            if (note && note->GetTick() % 120 == 0 && note->GetDuration() % 120 == 0) ++count;
        }
        return count;
    }

    std::shared_ptr<zt::IConfig> config = std::make_shared<zt::Config>(nullptr);
    std::unique_ptr<zt::Context> context;
    zt::IUndoManager* undo = nullptr;
    std::shared_ptr<Song> song;
};

SelectedSong& World() {
    static SelectedSong world;
    return world;
}

void Quantise(benchmark::State& state) {
    auto& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        state.counters["onGridBefore"] = world.CountOnGrid();
        state.counters["selected"] = world.song->GetSelectionCount();
        state.ResumeTiming();
        world.song->QuantiseSelection(120, true, kQuantiseToGrid, false);
        state.PauseTiming();
        state.counters["onGrid"] = world.CountOnGrid();
        world.song->Undo();
        world.Reselect();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

void Transpose(benchmark::State& state) {
    auto& world = World();
    int amount = 1;
    for (auto _ : state) {
        world.song->TransposeSelection({amount, 0, 0}, false, true);
        state.PauseTiming();
        amount = -amount;
        world.undo->GetUndo().ClearUndoList();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

void Undo(benchmark::State& state) {
    auto& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        world.song->QuantiseSelection(120, true, kQuantiseToGrid, false);
        state.ResumeTiming();
        world.song->Undo();
        state.PauseTiming();
        world.Reselect();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kNotes);
}

}  // namespace

BENCHMARK(Quantise)->Unit(benchmark::kMillisecond);
BENCHMARK(Transpose)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
