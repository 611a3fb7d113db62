#pragma once
// What the Standard MIDI File reader and import must hold to for any input, shared by the fuzz
// target and the tests: the chunk layer stays inside the input, and every track it reads comes
// back event for event from what the writer makes of it; whatever is imported the export writes
// as a file that imports again.
//
// The quick check (the fast fuzz run) stops there; the full check (the whole-file pass, a file
// run alone, the tests) also merges the input into the song read back.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/songfile_check.h"
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"

namespace zt::fuzz {

namespace midicheck {

using Bytes = std::vector<std::uint8_t>;

struct Event {
    std::uint8_t kind;
    std::uint32_t delta;
    std::uint8_t status;
    Bytes data;
    bool operator==(const Event&) const = default;
};

// The events of one track, as far as they read; false when the track is damaged.
inline bool ReadTrack(io::SmfFile& file, std::size_t n, std::vector<Event>& events) {
    io::SmfTrack track;
    if (track.Open(file, n) != 1) return false;
    io::SmfEvent event;
    for (;;) {
        const int end = track.ReadEvent(event);
        if (event.kind != io::SmfEvent::kNone) {
            // The writer knows one opening byte for system exclusive.
            const std::uint8_t status = event.kind == io::SmfEvent::SysEx ? 0xF0 : event.status;
            events.push_back({event.kind, event.delta, status, Bytes(event.data.begin(), event.data.end())});
        }
        if (end != 0) break;
    }
    return !track.Failed();
}

// False when a chunk cannot be begun.
inline bool WriteTrack(io::SmfFile& file, const std::vector<Event>& events) {
    io::SmfTrack track;
    if (track.Begin(file) != 8) return false;
    for (const auto& event : events) {
        switch (event.kind) {
        case io::SmfEvent::kChannel: {
            Bytes message{event.status};
            message.insert(message.end(), event.data.begin(), event.data.end());
            track.WriteChannelEvent(event.delta, message);
            break;
        }
        case io::SmfEvent::SysEx:
            track.WriteSysExEvent(event.delta, event.data);
            break;
        default:
            track.WriteMetaEvent(event.status, event.delta, event.data);
            break;
        }
    }
    return true;
}

}  // namespace midicheck

// Empty when the chunk layer holds, else what broke.
inline std::string CheckChunkLayer(std::span<const std::uint8_t> input) {
    using namespace midicheck;
    io::SmfFile file;
    const auto header = file.OpenBytes(input);
    if (!header) return {};
    const std::size_t count = std::min<std::size_t>(header->trackCount, file.CountChunks());
    std::vector<std::vector<Event>> tracks;
    for (std::size_t n = 0; n < count; ++n) {
        std::vector<Event> events;
        if (!ReadTrack(file, n, events)) continue;
        const bool writable =
            std::all_of(events.begin(), events.end(), [](const Event& event) { return event.delta <= 0x0FFFFFFF; });
        if (writable) tracks.push_back(std::move(events));
    }
    io::SmfFile out;
    if (!out.CreateInMemory(static_cast<std::uint16_t>(tracks.size()), header->division))
        return "a file cannot be created in memory";
    for (const auto& events : tracks)
        if (!WriteTrack(out, events)) return "a chunk cannot be begun";
    out.Close();
    const Bytes written = out.Bytes();

    io::SmfFile back;
    if (!back.OpenBytes(written)) return "the written file does not open";
    for (std::size_t n = 0; n < tracks.size(); ++n) {
        std::vector<Event> events;
        if (!ReadTrack(back, n, events)) return "a written track is damaged";
        if (events != tracks[n]) return "a written track reads back other events";
    }
    return {};
}

struct MidiFileCheck {
    std::string failure;  // empty when the input passed
    bool imported = false;
    std::vector<std::uint8_t> written;  // the export of what was imported
};

// Each import starts from the context as it was made, and the context is put back so when the
// check ends: an input fails the same way alone as after thousands of others, and nothing one
// input made is left for the next.
inline MidiFileCheck CheckMidiFile(std::span<const std::uint8_t> input, CheckContext& context,
                                   CheckDepth depth = CheckDepth::Full) {
    MidiFileCheck check;
    check.failure = CheckChunkLayer(input);
    if (!check.failure.empty()) return check;

    const CheckContext::PutBackAtEnd putBack{context};
    io::MidiFile file(&context.Fresh(), "Zentavo");
    check.imported = file.LoadBytes(input, "fuzz.mid", 0, false, nullptr).success;
    if (!check.imported) return check;

    // Whatever was imported the export must write as a file that imports again.
    auto written = file.SaveBytes(nullptr, "fuzz.mid");
    if (!written) {
        check.failure = "an imported song cannot be exported";
        return check;
    }
    check.written = std::move(*written);
    io::MidiFile second(&context.Fresh(), "Zentavo");
    if (!second.LoadBytes(check.written, "written.mid", 0, false, nullptr).success) {
        check.failure = "the exported file does not import";
        return check;
    }
    if (depth == CheckDepth::Quick) return check;

    // A merge of the same bytes into what was read back does no harm.
    (void)file.LoadBytes(input, "fuzz.mid", 1000, true, nullptr);
    return check;
}

// The check with a context of its own, as a finding runs alone.
inline MidiFileCheck CheckMidiFile(std::span<const std::uint8_t> input, CheckDepth depth = CheckDepth::Full) {
    CheckContext context;
    return CheckMidiFile(input, context, depth);
}

}  // namespace zt::fuzz
