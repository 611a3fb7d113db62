// How long importing a Standard MIDI File takes, against the bare reading of its chunks and
// events that every import starts with.
//   Parse: opening the file image and reading every event of every chunk, nothing more.
//   Import: the whole import into a new song (tracks, staves, notes, events, tempos, ...).
//   Export: the imported song written back as a file, for comparison.
//   Floor: only making the model objects the import makes (the same classes and number, by
//     the same factories, std::make_shared), attached to nothing: what one object per note,
//     event and signature costs before the import does anything with it.
// Each is timed per run and per megabyte, with the fastest run (best_ms) beside the mean, as the
// machine may be shared; the import also counts its page faults. At the end the import's time
// is given as a multiple of the parse's. The file is read into memory once, so disk speed does
// not count.
//
//   build/bench/midiimport_bench [song.mid] [--dump=listing.txt] [benchmark options]
//
// A song named as one of the generated realistic songs (orchestral.mid, orchestral-double.mid,
// piano.mid, type0.mid) that is not a file there is made in memory.
//
// --dump writes every object of the imported song, list by list, with the bytes of its export,
// so that two builds' imports can be compared with diff.
//
// Without a file a generated orchestral one is used: a conductor track with a tempo change in
// every bar, and 16 tracks of dense notes with controller sweeps and pitch bends, 650 KB in all.
// Then ImportManyTracks/N imports generated files of 1,000, 10,000 and 65,535 tracks of two
// notes each (--benchmark_filter=ManyTracks for those alone).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "realistic_songs.h"

#include "core/config.h"
#include "core/context.h"
#include "core/logging.h"
#include "core/notifier.h"
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "io/zt2file.h"
#include "notation/keysig.h"
#include "notation/notationclasses.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/channelpressure.h"
#include "notes/connectorclasses.h"
#include "notes/event.h"
#include "notes/note.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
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

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kDivision = 480;
constexpr int kBars = 137;
constexpr int kNoteTracks = 16;

// A fixed pseudo-random sequence, so that every run times the same file.
struct Sequence {
    std::uint32_t state = 12345;
    int Next(int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    }
};

void Channel(zt::io::SmfTrack& track, int delta, std::initializer_list<std::uint8_t> message) {
    (void)track.WriteChannelEvent(delta, std::span<const std::uint8_t>(message.begin(), message.size()));
}

void Meta(zt::io::SmfTrack& track, std::uint8_t type, std::vector<std::uint8_t> data) {
    (void)track.WriteMetaEvent(type, 0, data);
}

void WriteConductor(zt::io::SmfFile& file, Sequence& random) {
    zt::io::SmfTrack track;
    (void)track.Begin(file);
    const std::string title = "Generated Symphony ; Bench";
    Meta(track, 0x03, {title.begin(), title.end()});
    Meta(track, 0x58, {4, 2, 24, 8});
    Meta(track, 0x59, {0xFE, 0});
    for (int bar = 0; bar < kBars; ++bar) {
        const std::uint32_t micros = 60000000u / static_cast<std::uint32_t>(90 + random.Next(60));
        (void)track.WriteMetaEvent(
            0x51, bar == 0 ? 0 : 4 * kDivision,
            std::vector<std::uint8_t>{static_cast<std::uint8_t>(micros >> 16), static_cast<std::uint8_t>(micros >> 8),
                                      static_cast<std::uint8_t>(micros)});
    }
    (void)track.WriteMetaEvent(0x2F, 0, std::span<const std::uint8_t>{});
    track.Finish();
}

// A voice of semiquavers with a second note under every other one, a sweep of two
// controllers through each bar and a pitch bend now and then.
void WriteVoice(zt::io::SmfFile& file, int index, Sequence& random) {
    zt::io::SmfTrack track;
    (void)track.Begin(file);
    const auto channel = static_cast<std::uint8_t>(index);
    const std::string name = "Voice " + std::to_string(index + 1);
    Meta(track, 0x03, {name.begin(), name.end()});
    Channel(track, 0, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(index * 7 % 128)});
    Channel(track, 0, {static_cast<std::uint8_t>(0xB0 | channel), 7, 100});
    const int low = channel == 9 ? 35 : 36 + index * 3 % 24;
    for (int bar = 0; bar < kBars; ++bar) {
        for (int step = 0; step < 16; ++step) {
            constexpr int length = kDivision / 4;
            const auto key = static_cast<std::uint8_t>(low + random.Next(24));
            const auto under = static_cast<std::uint8_t>(key - 3 - random.Next(5));
            const auto velocity = static_cast<std::uint8_t>(60 + random.Next(60));
            Channel(track, 0, {static_cast<std::uint8_t>(0x90 | channel), key, velocity});
            if (step % 2 == 0) Channel(track, 0, {static_cast<std::uint8_t>(0x90 | channel), under, velocity});
            Channel(track, length / 2,
                    {static_cast<std::uint8_t>(0xB0 | channel), 11, static_cast<std::uint8_t>(step * 8)});
            Channel(track, 0,
                    {static_cast<std::uint8_t>(0xB0 | channel), 1, static_cast<std::uint8_t>(random.Next(128))});
            if (step % 8 == 0)
                Channel(track, 0,
                        {static_cast<std::uint8_t>(0xE0 | channel), 0, static_cast<std::uint8_t>(random.Next(128))});
            Channel(track, length / 2, {static_cast<std::uint8_t>(0x80 | channel), key, 64});
            if (step % 2 == 0) Channel(track, 0, {static_cast<std::uint8_t>(0x80 | channel), under, 64});
        }
    }
    (void)track.WriteMetaEvent(0x2F, 0, std::span<const std::uint8_t>{});
    track.Finish();
}

Bytes GenerateOrchestralFile() {
    zt::io::SmfFile file;
    (void)file.CreateInMemory(kNoteTracks + 1, kDivision);
    Sequence random;
    WriteConductor(file, random);
    for (int i = 0; i < kNoteTracks; ++i) WriteVoice(file, i, random);
    auto bytes = file.Bytes();
    file.Close();
    return bytes;
}

using zt::bench::TheInput;

// Events read, so that the parse cannot be left out.
std::size_t ParseAll(const Bytes& bytes) {
    zt::io::SmfFile file;
    if (!file.OpenBytes(bytes)) return 0;
    std::size_t events = 0;
    for (std::size_t n = 0; n < file.Header().trackCount; ++n) {
        zt::io::SmfTrack track;
        if (track.Open(file, n) != 1) break;
        zt::io::SmfEvent event;
        for (bool end = false; !end;) {
            end = track.ReadEvent(event) != 0;
            events += event.kind != zt::io::SmfEvent::kNone ? 1 : 0;
        }
    }
    return events;
}

// The fastest round as well as the mean: the machine may be shared, and the fastest round is
// the one least disturbed.
using Clock = std::chrono::steady_clock;
double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct FirstRound {
    double milliseconds = 0;
    long faults = -1;
};

FirstRound& FirstImport() {
    static FirstRound first;
    return first;
}

// Page faults so far: on a virtual machine each costs tens of microseconds, so the memory an
// import touches for the first time can outweigh its work.
long PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void SetRates(benchmark::State& state) {
    const double megabytes = static_cast<double>(TheInput().bytes.size()) / (1024.0 * 1024.0);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheInput().bytes.size()));
    state.counters["s_per_MB"] =
        benchmark::Counter(megabytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Parse(benchmark::State& state) {
    const Bytes& bytes = TheInput().bytes;
    std::size_t events = 0;
    for (auto _ : state) benchmark::DoNotOptimize(events = ParseAll(bytes));
    state.counters["events"] = static_cast<double>(events);
    SetRates(state);
}

void Import(benchmark::State& state) {
    std::shared_ptr<zt::IConfig> config = std::make_shared<zt::Config>(nullptr);
    zt::Context context(std::make_unique<zt::Notifier>(), config);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    auto* undo = context.GetUndoManager();
    const Bytes& bytes = TheInput().bytes;
    int notes = 0;
    bool ok = true;
    long faults = 0;
    double best = 1e9;
    // The process's first import also waits for the kernel to hand it its memory page by page,
    // which a long-running program pays once; it is timed apart, and the rounds measure the rest.
    if (FirstImport().faults < 0) {
        context.SetSong(MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), undo}, config.get(), 240));
        const long faultsBefore = PageFaults();
        const auto start = Clock::now();
        (void)zt::io::MidiFile(&context, "Zentavo").LoadBytes(bytes, TheInput().name, 0, false, nullptr);
        FirstImport() = {Milliseconds(Clock::now() - start), PageFaults() - faultsBefore};
    }
    for (auto _ : state) {
        // Releasing the song of the previous round is not the import's work.
        state.PauseTiming();
        context.SetSong(MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), undo}, config.get(), 240));
        const long faultsBefore = PageFaults();
        state.ResumeTiming();
        const auto start = Clock::now();
        zt::io::MidiFile file(&context, "Zentavo");
        auto result = file.LoadBytes(bytes, TheInput().name, 0, false, nullptr);
        best = std::min(best, Milliseconds(Clock::now() - start));
        faults += PageFaults() - faultsBefore;
        ok = ok && result.success;
        notes = result.counts["Note"];
    }
    state.counters["notes"] = notes;
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.counters["best_ms"] = best;
    if (!ok) state.SkipWithError("the import failed");
    SetRates(state);
    context.SetSong(nullptr);
}

// A file of state.range(0) tracks of two notes each: the import's time should grow with the
// file, not with the square of its track count. One round each, as the largest takes seconds.
void ImportManyTracks(benchmark::State& state) {
    const auto bytes = zt::bench::ManyTracksSong(static_cast<int>(state.range(0)));
    std::shared_ptr<zt::IConfig> config = std::make_shared<zt::Config>(nullptr);
    zt::Context context(std::make_unique<zt::Notifier>(), config);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    auto* undo = context.GetUndoManager();
    bool ok = true;
    int tracks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        context.SetSong(MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), undo}, config.get(), 240));
        state.ResumeTiming();
        auto result = zt::io::MidiFile(&context, "Zentavo").LoadBytes(bytes, "many-tracks.mid", 0, false, nullptr);
        ok = ok && result.success;
        tracks = result.counts["Track"];
    }
    state.counters["tracks"] = tracks;
    state.counters["KB"] = static_cast<double>(bytes.size()) / 1024.0;
    if (!ok) state.SkipWithError("the import failed");
    context.SetSong(nullptr);
}

// A context whose song is the input, imported once.
class ImportedSong {
public:
    ImportedSong() : m_context(std::make_unique<zt::Notifier>(), m_config) {
        zt::InstallNotationClasses();
        zt::InstallConnectorClasses();
        m_context.SetSong(
            MakeSong(zt::ModelServices{&m_context, {}, m_context.GetNotifier(), m_context.GetUndoManager()},
                     m_config.get(), 240));
        m_imported = zt::io::MidiFile(&m_context, "Zentavo")
                         .LoadBytes(TheInput().bytes, TheInput().name, 0, false, nullptr)
                         .success;
    }
    ImportedSong(const ImportedSong&) = delete;
    ImportedSong& operator=(const ImportedSong&) = delete;
    ~ImportedSong() { m_context.SetSong(nullptr); }

    zt::Context& Context() { return m_context; }
    [[nodiscard]] bool Imported() const { return m_imported; }

private:
    std::shared_ptr<zt::IConfig> m_config = std::make_shared<zt::Config>(nullptr);
    zt::Context m_context;
    bool m_imported = false;
};

// The export of the imported song, for comparison: the same song written back as a file.
void Export(benchmark::State& state) {
    ImportedSong imported;
    auto& context = imported.Context();
    if (!imported.Imported()) state.SkipWithError("the import failed");
    std::size_t size = 0;
    double best = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto bytes = zt::io::MidiFile(&context, "Zentavo").SaveBytes(nullptr);
        best = std::min(best, Milliseconds(Clock::now() - start));
        size = bytes ? bytes->size() : 0;
    }
    state.counters["written"] = static_cast<double>(size);
    state.counters["best_ms"] = best;
    SetRates(state);
}

// An object of the imported song, to be made again: its class and where it lies.
struct Recipe {
    enum class Kind { Note, Event, PitchWheel, ChannelPressure, SysEx, Tempo, TimeSig, KeySig };
    Kind kind;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
    int tick = 0;
    int tone = 0;
    EventImpl::Data data;
};

// The classes the import makes; anything else is counted apart, as not made again.
std::vector<Recipe> RecipesOf(ISong& song, int& others) {
    std::vector<Recipe> recipes;
    others = 0;
    for (const NoteList* list :
         std::initializer_list<const NoteList*>{song.GetNoteList(), song.GetGlobalList(), song.GetKeySigList()}) {
        for (const auto& [key, entry] : *list) {
            const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
            if (!object) {
                ++others;
                continue;
            }
            Recipe recipe{Recipe::Kind::Note, object->GetTrack(), object->GetStave(),
                          object->GetTick(),  object->GetTone(),  {}};
            if (const auto* event = dynamic_cast<const EventImpl*>(object)) recipe.data = event->GetData();
            if (dynamic_cast<const Note*>(object))
                recipe.kind = Recipe::Kind::Note;
            else if (dynamic_cast<const Event*>(object))
                recipe.kind = Recipe::Kind::Event;
            else if (dynamic_cast<const PitchWheel*>(object))
                recipe.kind = Recipe::Kind::PitchWheel;
            else if (dynamic_cast<const ChannelPressure*>(object))
                recipe.kind = Recipe::Kind::ChannelPressure;
            else if (dynamic_cast<const SysEx*>(object))
                recipe.kind = Recipe::Kind::SysEx;
            else if (dynamic_cast<const Tempo*>(object))
                recipe.kind = Recipe::Kind::Tempo;
            else if (dynamic_cast<const TimeSig*>(object))
                recipe.kind = Recipe::Kind::TimeSig;
            else if (dynamic_cast<const KeySig*>(object))
                recipe.kind = Recipe::Kind::KeySig;
            else {
                ++others;
                continue;
            }
            recipes.push_back(std::move(recipe));
        }
    }
    return recipes;
}

// Made as the import makes it.
std::shared_ptr<zt::IPersistable> MakeAgain(zt::Context& context, const std::shared_ptr<ISong>& song,
                                            const Recipe& recipe) {
    auto* notifier = context.GetNotifier();
    auto* undo = context.GetUndoManager();
    switch (recipe.kind) {
    case Recipe::Kind::Note:
        return CreateNote(zt::ModelServices{&context, song, notifier, undo}, recipe.track, recipe.stave,
                          {.tick = recipe.tick, .tone = recipe.tone, .channel = 0}, {.duration = 120, .velocity = 100});
    case Recipe::Kind::Event:
        return CreateEvent(zt::ModelServices{&context, song, notifier, undo}, recipe.track, recipe.stave, recipe.tick,
                           0, 0xB0, recipe.data);
    case Recipe::Kind::PitchWheel:
        return CreatePitchWheel(zt::ModelServices{&context, song, notifier, undo}, recipe.track, recipe.stave,
                                recipe.tick, 0, 0xE0, recipe.data);
    case Recipe::Kind::ChannelPressure:
        return CreateChannelPressure(zt::ModelServices{&context, song, notifier, undo}, recipe.track, recipe.stave,
                                     recipe.tick, 0, 0xD0, recipe.data);
    case Recipe::Kind::SysEx:
        return CreateSysEx(zt::ModelServices{&context, song, notifier, undo}, recipe.track, recipe.stave, recipe.tick,
                           0, 0xF0, recipe.data);
    case Recipe::Kind::Tempo:
        return CreateTempo(zt::ModelServices{&context, song, notifier, undo}, recipe.tick, 120);
    case Recipe::Kind::TimeSig:
        return CreateTimeSig(zt::ModelServices{&context, song, notifier, undo}, recipe.tick, 4, 4, false);
    case Recipe::Kind::KeySig:
        return CreateKeySig(zt::ModelServices{&context, song, notifier, undo}, recipe.stave, recipe.tick,
                            KeyRecord{0, 0, 0});
    }
    return nullptr;
}

// The floor under any import: making the imported song's objects again, and nothing else.
void Floor(benchmark::State& state) {
    ImportedSong imported;
    auto& context = imported.Context();
    if (!imported.Imported()) state.SkipWithError("the import failed");
    const auto song = context.GetSong();
    int others = 0;
    const auto recipes = RecipesOf(*song, others);
    std::vector<std::shared_ptr<zt::IPersistable>> made;
    made.reserve(recipes.size());
    double best = 1e9;
    for (auto _ : state) {
        // Releasing the previous round's objects is not making them.
        state.PauseTiming();
        made.clear();
        state.ResumeTiming();
        const auto start = Clock::now();
        for (const auto& recipe : recipes) made.push_back(MakeAgain(context, song, recipe));
        best = std::min(best, Milliseconds(Clock::now() - start));
    }
    state.counters["objects"] = static_cast<double>(made.size());
    state.counters["not_made"] = others;
    state.counters["best_ms"] = best;
    SetRates(state);
    made.clear();
}

void DumpList(std::ostream& out, const char* name, const NoteList* list) {
    out << "== " << name << " " << (list ? list->size() : 0) << "\n";
    if (!list) return;
    for (const auto& [key, entry] : *list) {
        out << key << " #" << entry->GetId() << " ";
        entry->Dump(out);
        out << "\n";
    }
}

void DumpBytes(std::ostream& out, const char* name, const std::optional<Bytes>& bytes) {
    out << "== " << name << " " << (bytes ? bytes->size() : 0) << "\n";
    if (!bytes) return;
    for (std::size_t i = 0; i < bytes->size(); ++i)
        out << std::hex << static_cast<int>((*bytes)[i]) << std::dec << ((i % 32) == 31 ? "\n" : " ");
    out << "\n";
}

// The imported song, object by object, and its song-file and MIDI-file bytes.
int DumpImport(const std::string& path) {
    std::shared_ptr<zt::IConfig> config = std::make_shared<zt::Config>(nullptr);
    zt::Context context(std::make_unique<zt::Notifier>(), config);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    context.SetSong(
        MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), context.GetUndoManager()}, config.get(), 240));
    zt::io::MidiFile file(&context, "Zentavo");
    const auto result = file.LoadBytes(TheInput().bytes, TheInput().name, 0, false, nullptr);
    std::ofstream out(path);
    out << "success " << result.success << "\n";
    for (const auto& [what, count] : result.counts) out << what << " " << count << "\n";
    auto song = context.GetSong();
    out << "== tracks\n";
    for (const auto& track : *song->GetTrackList()) {
        track->Dump(out);
        out << "\n";
    }
    out << "== staves\n";
    for (const auto& stave : *song->GetStaveList()) {
        stave->Dump(out);
        out << "\n";
    }
    DumpList(out, "notes", song->GetNoteList());
    DumpList(out, "extras", song->GetExtrasList());
    DumpList(out, "globals", song->GetGlobalList());
    DumpList(out, "key signatures", song->GetKeySigList());
    DumpBytes(out, "song file",
              zt::io::ZT2File(&context, "Zentavo").SaveBytes(0, zt::io::ZT2File::kSaveRevision, true, nullptr));
    DumpBytes(out, "midi file", zt::io::MidiFile(&context, "Zentavo").SaveBytes(nullptr));
    context.SetSong(nullptr);
    return out ? 0 : 1;
}

// Keeps the mean real time of each benchmark, to compare them at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The heap as the program sets it up.
    zt::platform::ReserveLargePageHeap(zt::platform::kProgramHeapReserve);
    benchmark::Initialize(&argc, argv);
    std::string dumpPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--dump=", 0) != 0) continue;
        dumpPath = arg.substr(7);
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    // As the program logs by default: errors only, to a file.
    zt::SetupLogging((std::filesystem::temp_directory_path() / "midiimport_bench.log").string(), "error", false, false);
    auto& input = TheInput();
    if (argc > 1) {
        input.name = argv[1];
        input.bytes = zt::bench::SongFileOrGenerated(argv[1]);
        if (input.bytes.empty()) {
            std::cerr << "cannot read " << argv[1] << "\n";
            return 1;
        }
    } else {
        input.name = "generated orchestral file";
        input.bytes = GenerateOrchestralFile();
    }
    std::printf("%s: %zu bytes (%.1f KB)\n", input.name.c_str(), input.bytes.size(), input.bytes.size() / 1024.0);
    if (!dumpPath.empty()) {
        const int failed = DumpImport(dumpPath);
        zt::ShutdownLogging();
        return failed;
    }
    benchmark::RegisterBenchmark("Parse", Parse)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Import", Import)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Export", Export)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Floor", Floor)->Unit(benchmark::kMillisecond);
    if (argc <= 1)
        benchmark::RegisterBenchmark("ImportManyTracks", ImportManyTracks)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(65535)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.times.count("Parse") && reporter.times.count("Import") && reporter.times["Parse"] > 0)
        std::printf("import / parse: %.1f\n", reporter.times["Import"] / reporter.times["Parse"]);
    if (reporter.times.count("Parse") && reporter.times.count("Floor") && reporter.times["Parse"] > 0)
        std::printf(
            "floor (only making the import's objects, attached to nothing) / parse: %.1f; "
            "the target of 3 x parse is %.2f ms\n",
            reporter.times["Floor"] / reporter.times["Parse"], 3 * reporter.times["Parse"]);
    if (FirstImport().faults >= 0)
        std::printf("first import of the process: %.1f ms, %ld page faults\n", FirstImport().milliseconds,
                    FirstImport().faults);
    benchmark::Shutdown();
    zt::ShutdownLogging();
    return 0;
}
