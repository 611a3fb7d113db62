// Saving a song as a Standard MIDI File: the conductor track, one chunk per visible track, the
// order of note-ons and note-offs, ties, tuplets, bar accidentals, events and the filter. The
// files are read back through the chunk reader and compared as event texts.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "core/midifilter.h"
#include "io/filetype.h"
#include "io/ifilesaver.h"
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/sharedfont.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "song/selectlist.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "support/note_world.h"
#include "support/temp_dir.h"

// A named namespace: the tests of the folder are compiled in batches.
namespace midi_export_test {

using zt::io::MidiFile;
using Texts = std::vector<std::string>;

std::string Hex(std::span<const std::uint8_t> bytes) {
    std::ostringstream out;
    out << std::uppercase << std::hex << std::setfill('0');
    for (auto byte : bytes) out << std::setw(2) << int{byte};
    return out.str();
}

// Each event as "<delta> <status> <data>" in hex, e.g. "240 80 3C64"; meta events as FFnn.
struct ExportedFile {
    std::uint16_t format = 0;
    std::uint16_t trackCount = 0;
    std::uint16_t division = 0;
    std::vector<Texts> tracks;

    explicit ExportedFile(const std::vector<std::uint8_t>& bytes) {
        zt::io::SmfFile file;
        const auto header = file.OpenBytes(bytes);
        EXPECT_TRUE(header) << header.Error();
        format = file.Header().format;
        trackCount = file.Header().trackCount;
        division = file.Header().division;
        for (std::size_t n = 0; n < file.CountChunks(); ++n) {
            zt::io::SmfTrack track;
            EXPECT_EQ(track.Open(file, n), 1);
            Texts events;
            zt::io::SmfEvent event;
            for (bool end = false; !end;) {
                end = track.ReadEvent(event) != 0;
                if (event.kind == zt::io::SmfEvent::kNone) break;
                std::ostringstream text;
                text << event.delta << ' ' << (event.kind == zt::io::SmfEvent::kMeta ? "FF" : "")
                     << Hex(std::span(&event.status, 1)) << ' ' << Hex(event.data);
                events.push_back(text.str());
            }
            EXPECT_FALSE(track.Failed()) << track.Error();
            tracks.push_back(events);
        }
    }
    // The events of a chunk after its names, program and volume, without the end of track.
    Texts Body(std::size_t chunk) const {
        const Texts& events = tracks.at(chunk);
        auto volume = std::find_if(events.begin(), events.end(), [](const std::string& event) {
            return event.starts_with("0 B") && event.find(" 07") != std::string::npos;
        });
        auto start = volume == events.end() ? events.begin() + 2 : volume + 1;
        return Texts(start, events.end() - 1);
    }
};

struct ExportWorld : zt::test::NoteWorld {
    explicit ExportWorld(const std::string& settings = "")
        : NoteWorld("Warnings { TieDifferentPitchNotes false\nTieUnconsecutiveNotes false }\n" + settings),
          file(&context, "Zentavo") {
        context.SetSongTitle("T");
    }
    ExportedFile Export(const MidiFilter* filter = nullptr) {
        auto bytes = file.SaveBytes(filter);
        EXPECT_TRUE(bytes.has_value());
        return ExportedFile(bytes.value_or(std::vector<std::uint8_t>{}));
    }
    void AddGlobal(const std::shared_ptr<MusicObjectImpl>& object) { song->GetGlobalList()->Add(object, 2); }
    void AddKeySig(int tick, int key, bool minor, const std::shared_ptr<Stave>& on) {
        song->GetKeySigList()->Add(CreateKeySig(Services(), on, tick, KeyRecord{key, minor ? 1 : 0, 0}), 2);
    }
    template <typename Factory>
    void AddEvent(Factory create, int tick, int status, EventImpl::Data data, int channel = 255) {
        song->GetNoteList()->Attach(create(Services(), track, stave, tick, channel, status, data));
    }
    void AddLyric(int tick, const std::string& text) {
        song->GetNoteList()->Attach(
            CreateLyric(Services(), track, stave, tick, 25, 0, text, SharedFont(context.GetFontTemplate()), 0));
    }

    MidiFile file;
};

TEST(MidiFileExport, HeaderConductorAndOneChunkPerVisibleTrack) {
    ExportWorld world;
    auto hidden = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Hidden", 1, 0,
                            "", 0, 0, 100, 0, TrackFlags(1, false, true, true));
    auto strings = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Strings", 1, 48,
                             "Violins", 0, 0, 90, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(hidden);
    world.song->GetTrackList()->AddTrack(strings);
    world.context.SetCopyright("abc");
    world.context.SetSongTitle("Song");
    world.context.SetComposer("Me");

    auto file = world.Export();
    EXPECT_EQ(file.format, 1);
    EXPECT_EQ(file.trackCount, 3);
    EXPECT_EQ(file.division, 240);
    ASSERT_EQ(file.tracks.size(), 3u);
    EXPECT_EQ(file.tracks[0], (Texts{"0 FF02 61626300", "0 FF03 536F6E67203B204D6500", "0 FF2F "}));
    // Tracks without notes or events carry their names only.
    EXPECT_EQ(file.tracks[1], (Texts{"0 FF03 5069616E6F", "0 FF04 4772616E64205069616E6F", "0 FF2F "}));
    EXPECT_EQ(file.tracks[2], (Texts{"0 FF03 537472696E6773", "0 FF04 56696F6C696E73", "0 FF2F "}));
}

// The title and the composer go out as one text: a title kept in the Windows code page and a
// composer in UTF-8 become one UTF-8 text, which reads back as both; names too long for their
// event lose whole letters.
TEST(MidiFileExport, TextsOfBothEncodingsJoinAsOneThatReadsTheSame) {
    ExportWorld world;
    world.context.SetSongTitle("\x93" "Air\x94");
    world.context.SetComposer("Dvo\xC5\x99\xC3\xA1k");
    world.track->SetName(std::string(253, 'x') + "\xC3\xA9");
    auto file = world.Export();
    ASSERT_EQ(file.tracks.size(), 2u);
    // "Air" in curly quotes, " ; ", "Dvořák", and the end of the text.
    EXPECT_EQ(file.tracks[0][1], "0 FF03 E2809C416972E2809D203B2044766FC599C3A16B00");
    std::string kept = "0 FF03 ";
    for (int i = 0; i < 253; ++i) kept += "78";  // the event holds 254 bytes: the é is left out whole
    EXPECT_EQ(file.tracks[1][0], kept);
}

TEST(MidiFileExport, ConductorEventsInTickOrderWithKeySignaturesOfTheFirstStaveFirst) {
    ExportWorld world;
    auto second = MakeStave(world.Services(), {}, "Second", 1);
    world.song->GetStaveList()->AddStave(second);
    world.AddGlobal(CreateTempo(world.Services(), 0, 120));
    world.AddGlobal(CreateTimeSig(world.Services(), 480, 6, 8, false));
    world.AddGlobal(CreateTempo(world.Services(), 960, 0));
    world.AddKeySig(480, -3, true, world.stave);
    world.AddKeySig(240, 2, false, second);
    world.AddKeySig(1200, 1, false, world.stave);

    auto conductor = world.Export().tracks.at(0);
    EXPECT_EQ(conductor, (Texts{"0 FF02 00", "0 FF03 54203B2000", "0 FF51 07A120", "480 FF59 FD01", "0 FF58 06031808",
                                // A tempo of 0 is written as the slowest the event can hold.
                                "480 FF51 FFFFFF", "240 FF59 0100", "0 FF2F "}));
}

TEST(MidiFileExport, ChordNoteOffsComeInKeyOrderAndAHeldNoteEndsAtItsOwnTime) {
    ExportWorld world;
    for (int tone : {39, 37, 35}) world.Listed({.tick = 0, .tone = tone});
    world.Listed({.tick = 480, .tone = 28, .duration = 960});
    for (int i = 0; i < 4; ++i) world.Listed({.tick = 480 + 240 * i, .tone = 35 + i});

    auto file = world.Export();
    // The track's own program and volume open the chunk, and the first note still gets its program.
    EXPECT_EQ(file.tracks.at(1).at(2), "0 C3 00");
    EXPECT_EQ(file.tracks.at(1).at(3), "0 B3 0764");
    EXPECT_EQ(file.Body(1), (Texts{"0 C3 00", "0 93 3C64", "0 93 4064", "0 93 4364", "240 83 3C64", "0 83 4064",
                                   "0 83 4364", "240 93 3064", "0 93 3C64", "240 83 3C64", "0 93 3E64", "240 83 3E64",
                                   "0 93 4064", "240 83 4064", "0 93 4164", "240 83 3064", "0 83 4164"}));
}

TEST(MidiFileExport, TiesJoinWithinTheToleranceAndTupletNotesSoundTwoThirds) {
    struct Case {
        const char* name;
        int gap;
        bool triplet;
        Texts body;
    };
    const Case cases[] = {
        {"tied, no gap", 0, false, {"0 C3 00", "0 93 3C64", "480 83 3C64"}},
        {"tied, gap within", 2, false, {"0 C3 00", "0 93 3C64", "480 83 3C64"}},
        {"tied, gap beyond", 3, false, {"0 C3 00", "0 93 3C64", "240 83 3C64", "3 93 3C64", "240 83 3C64"}},
        {"tuplet crotchet", 0, true, {"0 C3 00", "0 93 3C64", "160 83 3C64"}},
    };
    for (const auto& c : cases) {
        ExportWorld world;
        if (c.triplet) {
            auto note = world.Listed({.tick = 0});
            note->SetTripletNote(1);
        } else {
            auto first = world.Listed({.tick = 0});
            auto second = world.Listed({.tick = 240 + c.gap});
            ASSERT_EQ(first->TieTo(second), 0) << c.name;
        }
        EXPECT_EQ(world.Export().Body(1), c.body) << c.name;
    }
}

TEST(MidiFileExport, TheNotesOfATripletFittedByItsOffsetsSoundAlike) {
    ExportWorld world;
    auto list = CreateSelectList(true, &world.context, &world.Manager());
    for (int tick : {0, 240, 480}) list->Append(world.Listed({.tick = tick}));
    // The ends of the tuplet carry the triplet-note flag as well as the offsets.
    ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    EXPECT_EQ(world.Export().Body(1), (Texts{"0 C3 00", "0 93 3C64", "160 83 3C64", "0 93 3C64", "160 83 3C64",
                                             "0 93 3C64", "160 83 3C64"}));
}

TEST(MidiFileExport, AnAccidentalHoldsOnItsStepForTheRestOfTheBar) {
    ExportWorld world;
    world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = 3});  // F sharp
    world.Listed({.tick = 240, .tone = 38});
    world.Listed({.tick = 480, .tone = 45});  // the F an octave up keeps the key
    world.Listed({.tick = 960, .tone = 38});  // next bar: the key again

    EXPECT_EQ(world.Export().Body(1), (Texts{"0 C3 00", "0 93 4264", "240 83 4264", "0 93 4264", "240 83 4264",
                                             "0 93 4D64", "240 83 4D64", "240 93 4164", "240 83 4164"}));
}

TEST(MidiFileExport, AnAccidentalHoldsOnlyOnItsOwnStave) {
    ExportWorld world;
    auto lower = MakeStave(world.Services(), {}, "Lower", 0);
    world.song->GetStaveList()->AddStave(lower);
    world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = 3});  // F sharp
    auto other = world.Listed({.tick = 240, .tone = 38});     // F on the other stave of the track
    other->MusicObjectImpl::SetStave(lower);

    EXPECT_EQ(world.Export().Body(1), (Texts{"0 C3 00", "0 93 4264", "240 83 4264", "0 93 4164", "240 83 4164"}));
}

// Two tracks written on one stave: a sign one track writes holds for the other's note on
// that step later in the bar, as the page shows it, however the tracks' bars run on.
TEST(MidiFileExport, AnAccidentalHoldsForEveryTrackOfItsStave) {
    ExportWorld world;
    auto second = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Second", 1, 0,
                            "", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(second);
    world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = 3});    // F sharp, bar 1
    world.Listed({.tick = 960, .tone = 38, .sharpOrFlat = 3});  // F sharp, bar 2
    auto carried = world.Listed({.tick = 480, .tone = 38});     // F of the second track, bar 1
    carried->SetTrack(second);

    EXPECT_EQ(world.Export().Body(2), (Texts{"480 C1 00", "0 91 4264", "240 81 4264"}));
}

TEST(MidiFileExport, EventsLyricsAndAfterTouchOfTheTrack) {
    ExportWorld world;
    auto note = world.Listed({.tick = 0, .channel = 5});
    note->SetAfterTouches({AfterTouch(10, 64), AfterTouch(300, 20)});
    world.AddEvent(CreateChannelPressure, 20, 0xD0, {64});
    world.AddEvent(CreateEvent, 30, 0xB0, {10, 200});
    world.AddEvent(CreatePitchWheel, 40, 0xE0, {0, 64}, 1);
    world.AddEvent(CreateSysEx, 50, 0xF0, {0x7E, 0x7F, 0x09, 0x01});
    world.AddEvent(CreateSysEx, 60, 0xF0, {});
    world.AddLyric(70, "la");

    EXPECT_EQ(world.Export().Body(1),
              (Texts{"0 C5 00", "0 95 3C64", "10 A5 3C40", "10 D3 40",
                     // Data bytes are held to seven bits.
                     "10 B3 0A7F", "10 E1 0040", "10 F0 7E7F0901F7", "20 FF05 6C6100", "170 85 3C64", "60 A5 3C14"}));
}

// A message typed or loaded whole holds its own F0: the file names the start once, and a
// message of nothing more is left out.
TEST(MidiFileExport, AMessageThatHoldsItsStartMarkStartsOnce) {
    ExportWorld world;
    world.Listed({.tick = 0, .channel = 5});
    world.AddEvent(CreateSysEx, 10, 0xF0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    world.AddEvent(CreateSysEx, 20, 0xF0, {0xF0});
    EXPECT_EQ(world.Export().Body(1), (Texts{"0 C5 00", "0 95 3C64", "10 F0 7E7F0901F7", "230 85 3C64"}));
}

// A track of words alone, as the markers of an imported conductor track become: its lyrics go
// out, with no program or volume, for there is nothing they would sound.
TEST(MidiFileExport, ATrackOfLyricsAloneKeepsThem) {
    ExportWorld world;
    world.AddLyric(0, "A");
    world.AddLyric(480, "B");
    EXPECT_EQ(world.Export().tracks.at(1), (Texts{"0 FF03 5069616E6F", "0 FF04 4772616E64205069616E6F",
                                                  "0 FF05 4100", "480 FF05 4200", "0 FF2F "}));
}

TEST(MidiFileExport, AnObjectBehindTheRunningTimeGoesOutAtItAndKeysStayInRange) {
    ExportWorld world;
    world.Listed({.tick = 0, .tone = 7, .duration = 480});
    auto early = world.Listed({.tick = 240, .tone = 87, .velocity = 300});
    early->SetPlayStartOffset(-480);  // listed after the first note, sounds before it
    world.track->SetPitchOffset(-20);

    // Nothing wraps to a huge delta; the keys 12 - 20 and 149 - 20 and the velocity 300 are held
    // to 0..127.
    EXPECT_EQ(world.Export().Body(1), (Texts{"0 C3 00", "0 93 0064", "0 93 7F7F", "0 83 7F7F", "480 83 0064"}));
}

// A grace note stands at its main note's place and sounds before it: listed after the main
// note (it is higher), it still goes out at its own time, not at the main note's.
TEST(MidiFileExport, NotesGoOutInTheOrderTheySound) {
    ExportWorld world;
    world.Listed({.tick = 240, .tone = 35, .duration = 240});
    auto grace = world.Listed({.tick = 240, .tone = 36, .duration = 120, .graceNote = 1});
    grace->SetPlayStartOffset(-30);
    grace->SetDurationOffset(-90);
    EXPECT_EQ(world.Export().Body(1), (Texts{"210 C3 00", "0 93 3E64", "30 83 3E64", "0 93 3C64", "240 83 3C64"}));
}

TEST(MidiFileExport, ACrotchetTooFineForTheDivisionIsWrittenAtAWholeFraction) {
    ExportWorld world;
    world.context.SetCrotchetDuration(40000);
    world.Listed({.tick = 40000, .duration = 20001});

    // Bit 15 of the division would make it a time-code division: 20000 file ticks a crotchet.
    auto file = world.Export();
    EXPECT_EQ(file.division, 20000);
    EXPECT_EQ(file.Body(1), (Texts{"20000 C3 00", "0 93 3C64", "10000 83 3C64"}));
    EXPECT_EQ(world.file.GetTimeFactor(), 2.0);
}

TEST(MidiFileExport, TheFilterDecidesWhatIsWritten) {
    ExportWorld world;
    world.AddGlobal(CreateTempo(world.Services(), 0, 120));
    world.AddGlobal(CreateTimeSig(world.Services(), 0, 3, 4, false));
    world.AddKeySig(0, 1, false, world.stave);
    world.Listed({.tick = 0});
    world.AddLyric(10, "la");

    MidiFilter noStaves;
    noStaves.SetUseCurrentStave(false);
    noStaves.SetStaves(false);
    auto file = world.Export(&noStaves);
    EXPECT_EQ(file.tracks.at(0), (Texts{"0 FF02 00", "0 FF03 54203B2000", "0 FF2F "}));
    // Names and volume only: program changes and notes need a stave choice.
    EXPECT_EQ(file.tracks.at(1), (Texts{"0 FF03 5069616E6F", "0 FF04 4772616E64205069616E6F", "0 B3 0764", "0 FF2F "}));

    MidiFilter noLyrics;
    noLyrics.SetLyrics(false);
    noLyrics.Flags.reset(19);  // copyright
    auto without = world.Export(&noLyrics);
    EXPECT_EQ(without.tracks.at(0).front(), "0 FF03 54203B2000");
    EXPECT_EQ(without.Body(1), (Texts{"0 C3 00", "0 93 3C64", "240 83 3C64"}));
}

TEST(MidiFileExport, SaveReplacesTheFileOnlyWhenWrittenAndIsTheMidiFileSaver) {
    ExportWorld world;
    zt::test::TempDir folder;
    world.Listed({.tick = 0});
    auto saver = zt::io::MakeFileSaver(zt::io::FileObjectKind(zt::io::FileTypeByExtension("song.MID")), &world.context,
                                       "Zentavo");
    ASSERT_TRUE(saver);
    auto path = folder / "song.mid";
    {
        std::ofstream old(path);
        old << "old";
    }
    ASSERT_TRUE(saver->Save(path, 0, 74, true, nullptr));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, world.file.SaveBytes(nullptr));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    EXPECT_FALSE(saver->Save(folder / "missing" / "song.mid", 0, 74, true, nullptr));
}

}  // namespace midi_export_test
