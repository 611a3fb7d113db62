#pragma once
// A song to play: the note world's track (channel 3, patch 0, volume 100) and stave, with tempo,
// time and key signatures and events placed as a test needs them, and the writer's and the
// player's view of it. At the default tempo (120) and 240 ticks per crotchet a tick lasts
// 2.083 ms and a crotchet 500 ms.

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "notation/keysig.h"
#include "notation/tempo.h"
#include "notation/tempomap.h"
#include "notation/timesig.h"
#include "notes/event.h"
#include "notes/sysex.h"
#include "play/metronomeclickgenerator.h"
#include "play/playblockwriter.h"
#include "play/player.h"
#include "play/playerslot.h"
#include "song/ztiters.h"
#include "support/note_world.h"
#include "support/stamping_player.h"

namespace zt::test {

// "time: b0 b1 b2": a message as the tests compare it; set-up and data bytes in hexadecimal.
inline std::string Describe(int time, const std::vector<std::uint8_t>& bytes) {
    std::ostringstream out;
    out << time << ":";
    for (std::uint8_t byte : bytes)
        out << " " << std::hex << std::setw(2) << std::setfill('0') << int(byte) << std::dec;
    return out.str();
}

// Messages of a sorted block equal in time and in their place at that time (note off, other,
// note on) keep no particular order: such runs are listed in text order unless told not to.
inline std::vector<std::string> Describe(const std::vector<PlayMessage>& messages, bool sorted = true) {
    const auto rank = [](const PlayMessage& message) {
        return message.StatusKind() == 0x80 ? 0 : message.StatusKind() == 0x90 ? 2 : 1;
    };
    std::vector<std::string> out;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const PlayMessage& message = messages[i];
        if (sorted && i > 0 && (messages[i - 1].time != message.time || rank(messages[i - 1]) != rank(message))) {
            std::sort(out.begin() + static_cast<std::ptrdiff_t>(runStart), out.end());
            runStart = i;
        }
        // The fourth byte of a short message is padding; it says nothing.
        std::vector<std::uint8_t> bytes = message.bytes;
        if (bytes.size() == 4 && message.StatusKind() != 0xF0 && message.StatusKind() != 0xE0) bytes.pop_back();
        out.push_back(Describe(message.time, bytes));
    }
    if (sorted) std::sort(out.begin() + static_cast<std::ptrdiff_t>(runStart), out.end());
    return out;
}

struct PlayWorld : NoteWorld {
    explicit PlayWorld(const std::string& settings = "")
        : NoteWorld("Warnings { TieDifferentPitchNotes false TieUnconsecutiveNotes false } " + settings) {}

    void AddTempo(int tick, int tempo) {
        song->AddToList(CreateTempo(Services(), tick, static_cast<std::uint16_t>(tempo)));
    }
    void AddTimeSig(int tick, int numerator, int denominator) {
        song->AddToList(CreateTimeSig(Services(), tick, numerator, denominator, false));
    }
    void AddKey(const std::shared_ptr<Stave>& onStave, int tick, int key) {
        song->AddToList(CreateKeySig(Services(), onStave, tick, KeyRecord{key, 0, 0}));
    }
    std::shared_ptr<Event> AddEvent(int tick, int status, EventImpl::Data data,
                                    const std::shared_ptr<Track>& onTrack = nullptr) {
        auto event =
            CreateEvent(Services(), onTrack ? onTrack : track, stave, tick, BaseNoteImpl::kTrackChannel, status, data);
        song->GetNoteList()->Attach(event);
        return event;
    }
    std::shared_ptr<SysEx> AddSysEx(int tick, EventImpl::Data data) {
        auto event = CreateSysEx(Services(), track, stave, tick, 0, 0xF0, data);
        song->GetNoteList()->Attach(event);
        return event;
    }
    std::shared_ptr<Track> AddTrack(const std::string& name, int channel, int volume, bool visible = true) {
        auto added = MakeTrack(zt::ModelServices{&context, {}, &notifier, &Manager()}, name, channel, 0, name, 0, 0,
                               volume, 0, TrackFlags(1, visible, true, true));
        song->GetTrackList()->AddTrack(added);
        return added;
    }
    // A listed note on another track.
    std::shared_ptr<Note> ListedOn(const std::shared_ptr<Track>& onTrack, const NoteSpec& spec) {
        auto note = Make(spec);
        note->SetTrack(onTrack);
        song->GetNoteList()->Attach(note);
        return note;
    }
    std::shared_ptr<Stave> AddStave(const std::string& title, int number) {
        auto added = MakeStave(Services(), {}, title, number);
        song->GetStaveList()->AddStave(added);
        return added;
    }

    struct Written {
        std::vector<PlayMessage> setup;
        std::vector<PlayMessage> block;
    };
    // The track set-up and the block of the whole note list for the range, as the player asks.
    Written WriteParts(int from = 0, int to = 0, const MidiFilter* filter = nullptr) {
        PlayBlockWriter writer(&context, song, from, to);
        TempoMap map(&context, song->GetGlobalList(), 0);
        const int start = map.TickToTime(from);
        Written written;
        written.setup = writer.WriteTrackSetup(filter);
        writer.SetFilter(filter);
        TrackListEventGrabber grabber(*song->GetNoteList());
        written.block = writer.WriteBlock(
            map, -start, [&](const std::shared_ptr<MusicObjectImpl>&) { return grabber.GrabNext(from, to); });
        return written;
    }
    // Both parts, the set-up first, described.
    std::vector<std::string> Write(int from = 0, int to = 0, const MidiFilter* filter = nullptr) {
        const Written written = WriteParts(from, to, filter);
        auto lines = Describe(written.setup, false);
        const auto block = Describe(written.block);
        lines.insert(lines.end(), block.begin(), block.end());
        return lines;
    }
    // Only the block, described.
    std::vector<std::string> Block(int from = 0, int to = 0, const MidiFilter* filter = nullptr) {
        return Describe(WriteParts(from, to, filter).block);
    }
};

// A player over the play world with a clock of the test's: each Tick moves the clock on and runs
// one tick of the play timer, as the timer thread would. The event player stamps every message
// with the clock; the play and metronome outputs are stand-in handles that no device knows.
struct PlayerWorld : PlayWorld {
    explicit PlayerWorld(const std::string& settings = "") : PlayWorld(settings) {
        slot.eventPlayer = sink;
        slot.player = player;
    }

    // A pass over the whole note list with the timer's period and the play-clock step.
    void Start(int from, int to, int timeDelay = 10, int resolution = 10, bool recordMode = false,
               MetronomeClickGenerator* metronome = nullptr) {
        period = resolution;
        player->StartPlay(&context, std::make_shared<TrackListEventGrabber>(*song->GetNoteList()), playOut,
                          metronomeOut, timeDelay, from, to, nullptr, true, recordMode, metronome);
        player->SetTimerResolution(resolution);
        player->StartClock();
    }
    // The clock moves on by the milliseconds given (one period when none), then the timer ticks.
    void Tick(int milliseconds = 0) {
        // What the play window does on the position updates the ticks post.
        player->WriteAhead();
        now += static_cast<std::int64_t>(milliseconds > 0 ? milliseconds : period) * 1000;
        PlayerTimerCallback(&slot, TRUE);
    }
    // Ticks until a notice arrives; false when none did within the ticks given.
    bool TickToEnd(int most = 100000) {
        for (int i = 0; i < most && sink->notices.empty(); ++i) Tick();
        return !sink->notices.empty();
    }
    std::vector<StampedMessage> NotesOn() const {
        std::vector<StampedMessage> out;
        for (const auto& message : sink->messages)
            if ((message.Status() & 0xF0) == 0x90) out.push_back(message);
        return out;
    }

    std::int64_t now = 0;  // microseconds
    int period = 10;
    Player::Clock clock = [this] { return now; };
    std::shared_ptr<StampingPlayer> sink = std::make_shared<StampingPlayer>(clock);
    PlayerSlot slot;
    std::shared_ptr<Player> player = std::make_shared<Player>(sink, slot.mutex, clock);
    std::shared_ptr<zt::play::SharedMidiOutHandle> playOut =
        std::make_shared<zt::play::SharedMidiOutHandle>(reinterpret_cast<HMIDIOUT>(0x1001));
    std::shared_ptr<zt::play::SharedMidiOutHandle> metronomeOut =
        std::make_shared<zt::play::SharedMidiOutHandle>(reinterpret_cast<HMIDIOUT>(0x1002));
};

}  // namespace zt::test
