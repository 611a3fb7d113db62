// How long the song-wide edits take over a large selection: 100 000 selected notes on one
// track and stave, off the grid, with undo recording on as in the program.
//   Quantise: "Quantise" with a grid of 120, start and length snapped (every note changes).
//   Transpose: "Transpose" by a semitone, chromatic, up and down in turn.
//   Undo: one Undo of a quantise of the whole selection.
//   DeleteTuplets: deleting a selection of 30 000 crotchets fitted into 10 000 triplets, each
//   tuplet releasing its notes as it goes (a look at its own ticks, not at the whole list).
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
#include "song/selectlist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"

namespace {

constexpr int kNotes = 100000;

struct SelectedSong {
    SelectedSong() : SelectedSong(kNotes) {}
    explicit SelectedSong(int notes) {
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
        for (int i = 0; i < notes; ++i) {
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

constexpr int kTuplets = 10000;

// Its own song: the selection of the other world is not to be deleted.
struct TupletSong : SelectedSong {
    TupletSong() : SelectedSong(0) {
        auto track = song->GetTrackList()->GetTracks().front();
        auto stave = song->GetStaveList()->GetStaves().front();
        auto* notifier = context->GetNotifier();
        for (int t = 0; t < kTuplets; ++t) {
            auto run = zt::CreateSelectList(true, context.get(), undo);
            for (int i = 0; i < 3; ++i) {
                auto note = CreateNote(zt::ModelServices{context.get(), song, notifier, undo}, track, stave,
                                       {.tick = t * 720 + i * 240, .tone = 30 + i}, {.duration = 240, .velocity = 100});
                song->GetNoteList()->Attach(note);
                run->Append(note);
            }
            song->ApplyTupletOffsets(3, 2, *run);
        }
        song->StartNewOperation("Made");
    }
    void SelectAllNotes() {
        for (const auto& [key, entry] : *song->GetNoteList()) {
            song->GetSelectList()->Add(std::dynamic_pointer_cast<MusicObjectImpl>(entry), true);
        }
    }
};

void DeleteTuplets(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TupletSong world;
        world.SelectAllNotes();
        world.song->StartNewOperation("Delete");
        state.ResumeTiming();
        world.song->GetSelectList()->DeleteObjects();
        state.PauseTiming();
        state.counters["left"] = world.song->GetNoteList()->size();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTuplets * 3);
}

}  // namespace

BENCHMARK(DeleteTuplets)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Quantise)->Unit(benchmark::kMillisecond);
BENCHMARK(Transpose)->Unit(benchmark::kMillisecond);
BENCHMARK(Undo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
