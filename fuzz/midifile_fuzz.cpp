// Reads the input as a Standard MIDI File. The chunk layer must stay inside the input, and
// every track it reads must come back event for event from what the writer makes of it. Then
// the input is imported into a song, the song exported and the export imported again, and the
// input merged into the song.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include <boost/log/core.hpp>

#include "core/context.h"
#include "core/iconfig.h"
#include "core/notifier.h"
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "notation/notationclasses.h"
#include "notes/connectorclasses.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Event {
    std::uint8_t kind;
    std::uint32_t delta;
    std::uint8_t status;
    Bytes data;
    bool operator==(const Event&) const = default;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The events of one track, as far as they read; false when the track is damaged.
bool ReadTrack(zt::io::SmfFile& file, std::size_t n, std::vector<Event>& events) {
    zt::io::SmfTrack track;
    if (track.Open(file, n) != 1) return false;
    zt::io::SmfEvent event;
    for (;;) {
        const int end = track.ReadEvent(event);
        if (event.kind != zt::io::SmfEvent::kNone) {
            // The writer knows one opening byte for system exclusive.
            const std::uint8_t status = event.kind == zt::io::SmfEvent::SysEx ? 0xF0 : event.status;
            events.push_back({event.kind, event.delta, status, Bytes(event.data.begin(), event.data.end())});
        }
        if (end != 0) break;
    }
    return !track.Failed();
}

void WriteTrack(zt::io::SmfFile& file, const std::vector<Event>& events) {
    zt::io::SmfTrack track;
    if (track.Begin(file) != 8) Fail("a chunk cannot be begun");
    for (const auto& event : events) {
        switch (event.kind) {
        case zt::io::SmfEvent::kChannel: {
            Bytes message{event.status};
            message.insert(message.end(), event.data.begin(), event.data.end());
            track.WriteChannelEvent(event.delta, message);
            break;
        }
        case zt::io::SmfEvent::SysEx:
            track.WriteSysExEvent(event.delta, event.data);
            break;
        default:
            track.WriteMetaEvent(event.status, event.delta, event.data);
            break;
        }
    }
}

void CheckChunkLayer(std::span<const std::uint8_t> input) {
    zt::io::SmfFile file;
    const auto header = file.OpenBytes(input);
    if (!header) return;
    const std::size_t count = std::min<std::size_t>(header->trackCount, file.CountChunks());
    std::vector<std::vector<Event>> tracks;
    for (std::size_t n = 0; n < count; ++n) {
        std::vector<Event> events;
        if (!ReadTrack(file, n, events)) continue;
        bool writable = true;
        for (const auto& event : events) writable = writable && event.delta <= 0x0FFFFFFF;
        if (writable) tracks.push_back(std::move(events));
    }
    zt::io::SmfFile out;
    if (!out.CreateInMemory(static_cast<std::uint16_t>(tracks.size()), header->division))
        Fail("a file cannot be created in memory");
    for (const auto& events : tracks) WriteTrack(out, events);
    out.Close();
    const Bytes written = out.Bytes();

    zt::io::SmfFile back;
    if (!back.OpenBytes(written)) Fail("the written file does not open");
    for (std::size_t n = 0; n < tracks.size(); ++n) {
        std::vector<Event> events;
        if (!ReadTrack(back, n, events)) Fail("a written track is damaged");
        if (events != tracks[n]) Fail("a written track reads back other events");
    }
}

std::unique_ptr<zt::Context> MakeContext() {
    auto notifier = std::make_unique<zt::Notifier>();
    auto config = zt::MakeConfig(notifier.get());
    return std::make_unique<zt::Context>(std::move(notifier), config);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every meta event is logged; at fuzzing speed that is all the time spent.
    boost::log::core::get()->set_logging_enabled(false);
    zt::InstallNotationClasses();
    zt::InstallConnectorClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    CheckChunkLayer(input);

    // One context for every input: making its settings and services costs more than most imports.
    // It is never destroyed: at exit the logging core it reports to is already gone.
    static zt::Context* const context = MakeContext().release();
    zt::io::MidiFile file(context, "Zentavo");
    if (!file.LoadBytes(input, "fuzz.mid", 0, false, nullptr).success) return 0;

    // Whatever was imported the export must write as a file that imports again.
    const auto written = file.SaveBytes(nullptr, "fuzz.mid");
    if (!written) Fail("an imported song cannot be exported");
    zt::io::MidiFile second(context, "Zentavo");
    if (!second.LoadBytes(*written, "written.mid", 0, false, nullptr).success)
        Fail("the exported file does not import");

    (void)file.LoadBytes(input, "fuzz.mid", 1000, true, nullptr);
    return 0;
}
