// A Standard MIDI File imported, exported and imported again gives the same song: notes with
// their spelling, tempos, time and key signatures, lyrics and events.

#include <gtest/gtest.h>

#include <sstream>

#include "core/keyrecord.h"
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/eventimpl.h"
#include "notes/note.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "support/list_objects.h"
#include "support/song_world.h"

// A named namespace: the tests of the folder are compiled in batches.
namespace midi_round_trip_test {

using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

struct Writer {
    zt::io::SmfTrack track;
    explicit Writer(zt::io::SmfFile& file) { EXPECT_EQ(track.Begin(file), 8); }
    Writer& On(int delta, std::initializer_list<std::uint8_t> message) {
        EXPECT_GT(track.WriteChannelEvent(delta, std::span(message.begin(), message.size())), 0);
        return *this;
    }
    Writer& Meta(int delta, std::uint8_t type, const std::string& text) {
        EXPECT_GT(track.WriteMetaEvent(type, delta, std::vector<std::uint8_t>(text.begin(), text.end())), 0);
        return *this;
    }
    Writer& Meta(int delta, std::uint8_t type, std::initializer_list<std::uint8_t> data) {
        EXPECT_GT(track.WriteMetaEvent(type, delta, std::span(data.begin(), data.size())), 0);
        return *this;
    }
    ~Writer() {
        Meta(0, 0x2F, {});
        track.Finish();
    }
};

// Division 96 against the song's 240 ticks a crotchet; two flats, three-four time, two tempos;
// a melody with accidentals carried through its bars, overlapping notes, controllers and
// lyrics; a bass line on another channel.
Bytes SourceFile() {
    zt::io::SmfFile file;
    EXPECT_TRUE(file.CreateInMemory(3, 96));
    {
        Writer conductor(file);
        conductor.Meta(0, 0x03, "Round ; Trip").Meta(0, 0x59, {0xFE, 0}).Meta(0, 0x58, {3, 2, 24, 8});
        conductor.Meta(0, 0x51, {0x07, 0xA1, 0x20}).Meta(288, 0x51, {0x09, 0x27, 0xC0}).Meta(288, 0x58, {6, 3, 24, 8});
    }
    {
        Writer melody(file);
        melody.Meta(0, 0x03, "Melody").On(0, {0xC0, 40}).On(0, {0xB0, 7, 90}).Meta(0, 0x05, "la");
        // E flat, E flat, E natural, F sharp, F sharp in the first bar; E flat again in the next.
        melody.On(0, {0x90, 63, 80}).On(48, {0x80, 63, 0}).On(0, {0x90, 63, 81}).On(48, {0x80, 63, 0});
        melody.On(0, {0x90, 64, 82}).On(48, {0x80, 64, 0}).On(0, {0x90, 66, 83}).Meta(24, 0x05, "di");
        melody.On(24, {0x80, 66, 0}).On(0, {0x90, 66, 84}).On(48, {0x80, 66, 0});
        melody.On(48, {0x90, 63, 85}).On(0, {0xB0, 10, 32}).On(0, {0xD0, 50}).On(12, {0xE0, 0, 70});
        // Overlapping notes of one key end first in, first out.
        melody.On(0, {0x90, 67, 86}).On(24, {0x90, 67, 87}).On(24, {0x80, 67, 0}).On(48, {0x80, 67, 0});
        melody.On(0, {0x80, 63, 0});
    }
    {
        Writer bass(file);
        // Two voices meet on the first note, a crotchet and a minim: the key sounds once, as
        // long as the longer.
        bass.Meta(0, 0x03, "Continuo")
            .On(0, {0xC1, 33})
            .On(0, {0x91, 38, 70})
            .On(0, {0x91, 38, 70})
            .On(96, {0x81, 38, 0})
            .On(192, {0x81, 38, 0})
            .On(0, {0x91, 31, 71})
            .On(576, {0x81, 31, 0});
    }
    auto bytes = file.Bytes();
    file.Close();
    return bytes;
}

std::string ChannelOf(const BaseNoteImpl& object) {
    const auto track = object.GetTrack();
    const int channel = object.GetChannel() != BaseNoteImpl::kTrackChannel ? object.GetChannel()
                        : track                                            ? track->GetChannel()
                                                                           : -1;
    return std::to_string(channel);
}

// What the song holds, one line an object, in list order.
Lines Describe(const ISong& song) {
    Lines lines;
    auto line = [&lines](auto... parts) {
        std::ostringstream out;
        ((out << parts << ' '), ...);
        lines.push_back(out.str());
    };
    for (const auto& track : *song.GetTrackList())
        line("track", track->GetName(), track->GetChannel(), track->GetPatch(), track->GetVolume());
    for (const auto& [key, entry] : *song.GetGlobalList()) {
        if (const auto* tempo = dynamic_cast<const Tempo*>(entry.get()))
            line("tempo", tempo->GetTick(), tempo->GetTempo());
        if (const auto* time = dynamic_cast<const TimeSig*>(entry.get()))
            line("time", time->GetTick(), time->GetNumerator(), time->GetDenominator());
    }
    for (const auto& [key, entry] : *song.GetKeySigList()) {
        const auto* keySig = dynamic_cast<const KeySig*>(entry.get());
        if (keySig && keySig->GetStave())
            line("key", keySig->GetStave()->GetName(), keySig->GetTick(), keySig->GetKeyNumber(),
                 keySig->GetKeyRecord().companion);
    }
    for (const auto& [key, entry] : *song.GetNoteList()) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        const auto track = object ? object->GetTrack() : nullptr;
        const std::string on = track ? track->GetName() : "?";
        if (const auto* note = dynamic_cast<const Note*>(entry.get()))
            line("note", on, note->GetTick(), note->GetTone(), note->GetSharpOrFlat(), note->GetDuration(),
                 note->GetVelocity(), ChannelOf(*note), note->GetPitch());
        else if (const auto* lyric = dynamic_cast<const Lyric*>(entry.get()))
            line("lyric", on, lyric->GetTick(), lyric->GetText());
        else if (const auto* event = dynamic_cast<const EventImpl*>(entry.get()))
            line("event", on, event->GetTick(), int{event->GetStatus()}, ChannelOf(*event), event->GetData().size());
    }
    return lines;
}

TEST(MidiFileRoundTrip, ImportExportImportGivesTheSameSong) {
    zt::test::SongWorld world;
    // A file object serves one command, as in the program.
    int notesReported = 0;
    auto import = [&world, &notesReported](const Bytes& bytes) {
        zt::io::MidiFile file(&world.context, "Zentavo");
        const bool loaded = file.LoadBytes(bytes, "song.mid", 0, false, nullptr).success;
        notesReported = file.GetCounts().contains("Note") ? file.GetCounts().at("Note") : -1;
        return loaded;
    };
    auto exportSong = [&world] { return zt::io::MidiFile(&world.context, "Zentavo").SaveBytes(nullptr); };
    ASSERT_TRUE(import(SourceFile()));
    const Lines imported = Describe(*world.context.GetSong());
    ASSERT_EQ(std::count_if(imported.begin(), imported.end(), [](const auto& l) { return l.starts_with("note"); }), 10);
    EXPECT_EQ(notesReported, 10);

    auto exported = exportSong();
    ASSERT_TRUE(exported);
    ASSERT_TRUE(import(*exported));
    EXPECT_EQ(Describe(*world.context.GetSong()), imported);
    EXPECT_EQ(world.context.GetSongTitle(), "Round");
    EXPECT_EQ(world.context.GetComposer(), "Trip");
    // Exported again, the song gives the same file.
    EXPECT_EQ(exportSong(), exported);
}

// The tempo of a file's first tempo event, in microseconds a crotchet; 0 without one.
std::uint32_t FirstTempoMicros(const Bytes& bytes) {
    zt::io::SmfFile file;
    if (!file.OpenBytes(bytes)) return 0;
    zt::io::SmfTrack track;
    if (track.Open(file, 0) != 1) return 0;
    zt::io::SmfEvent event;
    for (bool end = false; !end;) {
        end = track.ReadEvent(event) != 0;
        if (event.kind == zt::io::SmfEvent::kMeta && event.status == 0x51 && event.data.size() == 3)
            return (std::uint32_t{event.data[0]} << 16) | (std::uint32_t{event.data[1]} << 8) | event.data[2];
    }
    return 0;
}

// Writers give 90 a minute as 666,667 microseconds, the nearest whole number, and some cut it to
// 666,666: either reads as 90, and 90 is written as 666,667.
TEST(MidiFileRoundTrip, EveryWholeTempoReadsAndWritesBackTheSame) {
    zt::test::SongWorld world;
    auto tempoOf = [&world](std::uint32_t micros) {
        zt::io::SmfFile file;
        EXPECT_TRUE(file.CreateInMemory(1, 96));
        {
            Writer conductor(file);
            conductor.Meta(0, 0x51, {static_cast<std::uint8_t>(micros >> 16), static_cast<std::uint8_t>(micros >> 8),
                                     static_cast<std::uint8_t>(micros)});
            conductor.On(0, {0x90, 60, 100}).On(96, {0x80, 60, 0});
        }
        const auto loaded =
            zt::io::MidiFile(&world.context, "Zentavo").LoadBytes(file.Bytes(), "tempo.mid", 0, false, nullptr);
        EXPECT_TRUE(loaded.success);
        const auto tempos = zt::test::ObjectsOf<Tempo>(*world.context.GetSong()->GetGlobalList());
        return tempos.size() == 1 ? int{tempos[0]->GetTempo()} : -1;
    };
    for (std::uint32_t bpm = 20; bpm <= 300; ++bpm) {
        const std::uint32_t nearest = (60000000 + bpm / 2) / bpm;
        EXPECT_EQ(tempoOf(nearest), static_cast<int>(bpm)) << nearest << " microseconds";
        EXPECT_EQ(tempoOf(60000000 / bpm), static_cast<int>(bpm)) << 60000000 / bpm << " microseconds";
        const auto exported = zt::io::MidiFile(&world.context, "Zentavo").SaveBytes(nullptr);
        ASSERT_TRUE(exported);
        EXPECT_EQ(FirstTempoMicros(*exported), nearest) << bpm << " a minute";
        EXPECT_EQ(tempoOf(FirstTempoMicros(*exported)), static_cast<int>(bpm));
    }
}

}  // namespace midi_round_trip_test
