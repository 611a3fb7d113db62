// Importing Standard MIDI Files into songs: tracks and staves, times, notes and their
// spelling, events, meta events, and files that cannot be imported.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/config.h"
#include "core/context.h"
#include "core/keyrecord.h"
#include "core/notifier.h"
#include "core/midifilter.h"
#include "io/filetype.h"
#include "io/loadcounts.h"
#include "io/midifile.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/event.h"
#include "notes/note.h"
#include "notes/sysex.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/song.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/list_objects.h"
#include "support/log_capture.h"
#include "support/smf_bytes.h"
#include "support/song_world.h"
#include "support/source_tree.h"
#include "support/temp_dir.h"
#include "support/user_dialogs.h"

namespace {

using zt::io::MidiFile;
using zt::test::SmfBytes;
using zt::test::SmfFileBytes;
using zt::test::SmfTrackBytes;

struct ImportWorld : zt::test::SongWorld {
    explicit ImportWorld(const std::string& settings = "") : SongWorld(settings), file(&context, "Zentavo") {}

    zt::io::LoadResult Load(const SmfBytes& bytes, bool merge = false, int tickOffset = 0,
                            const MidiFilter* filter = nullptr) {
        return file.LoadBytes(bytes, "song.mid", tickOffset, merge, filter);
    }
    std::shared_ptr<ISong> Song() const { return context.GetSong(); }
    std::vector<std::string> TrackNames() const { return Song()->GetTrackList()->GetTrackNames(); }
    std::vector<std::string> StaveNames() const { return Song()->GetStaveList()->GetStaveNames(); }
    std::shared_ptr<Track> TrackNamed(const std::string& name) const {
        return Song()->GetTrackList()->FindTrackByName(name);
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> Objects(const NoteList& list) const {
        return zt::test::ObjectsOf<T>(list);
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> Notes() const {
        return Objects<T>(*Song()->GetNoteList());
    }

    MidiFile file;
};

SmfTrackBytes Notes(int channel, int key, int count = 1) {
    SmfTrackBytes track;
    for (int i = 0; i < count; ++i) track.NoteOn(0, channel, key, 100).NoteOff(96, channel, key);
    return track;
}

TEST(MidiImportTest, FormatZeroSplitsChannelsIntoTracksAndStaves) {
    ImportWorld world;
    SmfTrackBytes track;
    track.NoteOn(0, 0, 60, 100).NoteOn(0, 9, 36, 100).NoteOff(96, 0, 60).NoteOff(0, 9, 36).End();
    const auto result = world.Load(SmfFileBytes(0, 96, {track}));
    ASSERT_TRUE(result.success);
    EXPECT_EQ(world.TrackNames(), (std::vector<std::string>{"Track 0C0", "Track 0C9"}));
    // Without a list of instruments the piano's stave keeps its slot's name; the kit is named.
    EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Stave 0C0", "Drums"}));
    EXPECT_EQ(world.TrackNamed("Track 0C0")->GetChannel(), 0);
    EXPECT_EQ(world.TrackNamed("Track 0C9")->GetChannel(), 9);
    EXPECT_EQ(world.TrackNamed("Track 0C0")->GetColor(), 0u);
    EXPECT_EQ(world.TrackNamed("Track 0C9")->GetColor(), 9u);
    auto notes = world.Notes<Note>();
    ASSERT_EQ(notes.size(), 2u);
    for (const auto& note : notes)
        EXPECT_EQ(note->GetStave()->GetName(), note->GetTrack()->GetName() == "Track 0C0" ? "Stave 0C0" : "Drums");
    EXPECT_EQ(result.counts.at("Note"), 2);
    EXPECT_EQ(result.counts.at("Track"), 2);
}

// Notes played for part of their written length, as exports play them, are written to their
// part's next note and keep their sound in the duration offset; a note before a rest, a
// staccato and a note held past the next keep the length they were played.
TEST(MidiImportTest, NotesPlayedShortAreWrittenToTheNextNote) {
    const struct {
        const char* what;
        int played;
        int gap;  // to the next note of the track
        int written;
    } cases[] = {
        {"crotchet at 80 %", 384, 480, 480},
        {"minim at 80 %", 768, 960, 960},
        {"32nd of a tremolo at 80 %", 48, 60, 60},
        {"64th of a roll at 80 %", 24, 30, 30},
        {"32nd sextuplet of a roll at 80 %", 32, 40, 40},
        {"quaver let go a 64th early, at 80 %", 168, 240, 240},
        {"crotchet let go a 32nd early, at 80 %", 336, 480, 480},
        {"crotchet before a quaver rest", 480, 720, 480},
        {"quaver before a semiquaver rest", 240, 360, 240},
        {"crotchet played to a note off the grid", 376, 470, 376},
        {"staccato crotchet", 240, 480, 240},
        {"crotchet before a crotchet rest", 384, 960, 384},
        {"semibreve at 80 %", 1536, 1920, 1536},
        {"held into the next", 600, 480, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportWorld world;
        SmfTrackBytes conductor;
        conductor.Tempo(0, 500000).End();
        SmfTrackBytes track;
        track.NoteOn(0, 0, 60, 100);
        if (c.played < c.gap) {
            track.NoteOff(static_cast<std::uint32_t>(c.played), 0, 60)
                .NoteOn(static_cast<std::uint32_t>(c.gap - c.played), 0, 64, 100);
        } else {
            track.NoteOn(static_cast<std::uint32_t>(c.gap), 0, 64, 100)
                .NoteOff(static_cast<std::uint32_t>(c.played - c.gap), 0, 60);
        }
        track.NoteOff(240, 0, 64).End();
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 480, {conductor, track})).success);
        const auto notes = world.Notes<Note>();
        ASSERT_EQ(notes.size(), 2u);
        const auto& first = notes[0]->GetTick() == 0 ? notes[0] : notes[1];
        // The song counts its own ticks to the crotchet.
        const int crotchet = world.context.GetCrotchetDuration();
        EXPECT_EQ(first->GetDuration(), c.written * crotchet / 480);
        EXPECT_EQ(first->GetDuration() + first->GetDurationOffset(), c.played * crotchet / 480)
            << "sounds as the file played it";
    }
}

// One track's notes as a file plays them: (tick, ticks played, key) at 480 ticks a crotchet.
SmfTrackBytes Played(const std::vector<std::array<int, 3>>& notes) {
    std::vector<std::tuple<int, int, int>> events;  // tick, 0 off / 1 on, key
    for (const auto& [tick, played, key] : notes) {
        events.emplace_back(tick, 1, key);
        events.emplace_back(tick + played, 0, key);
    }
    std::sort(events.begin(), events.end());
    SmfTrackBytes track;
    int now = 0;
    for (const auto& [tick, on, key] : events) {
        const auto delta = static_cast<std::uint32_t>(tick - now);
        if (on) track.NoteOn(delta, 0, key, 100);
        else track.NoteOff(delta, 0, key);
        now = tick;
    }
    return track.End();
}

// `count` notes `step` apart from `start`, each played for `played` ticks, on the keys given in turn.
std::vector<std::array<int, 3>> Spaced(int start, int count, int step, int played, std::vector<int> keys) {
    std::vector<std::array<int, 3>> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back({start + i * step, played, keys[static_cast<std::size_t>(i) % keys.size()]});
    return notes;
}

// Loads one track played as given, at a crotchet of 120 a minute, and gives its notes in time
// order, lowest first at one tick. `meter`: the time signature's bytes (beats, power of two of
// the note counted), none when empty.
std::vector<std::shared_ptr<Note>> LoadPlayed(ImportWorld& world, const std::vector<std::array<int, 3>>& played,
                                              SmfBytes meter = {}) {
    SmfTrackBytes conductor;
    conductor.Tempo(0, 500000);
    if (!meter.empty()) conductor.Meta(0, 0x58, {meter[0], meter[1], 24, 8});
    conductor.End();
    if (!world.Load(SmfFileBytes(1, 480, {conductor, Played(played)})).success) return {};
    auto notes = world.Notes<Note>();
    std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
        return std::pair(a->GetTick(), a->GetPitch()) < std::pair(b->GetTick(), b->GetPitch());
    });
    return notes;
}

// An export's rolls, tremolos and runs of short values are beamed beat by beat, as an engraver
// writes them (flagged, a bar of a roll in 64ths took a page), and by the crotchet at most under
// a long beat where the values are short enough to crowd one beam. Each note in time order shows
// its beam by a letter, "-" for none.
TEST(MidiImportTest, AnExportsShortRunsAreBeamedByBeat) {
    const struct {
        const char* what;
        std::vector<std::array<int, 3>> notes;
        const char* beams;
        SmfBytes meter = {};
    } cases[] = {
        {"a roll of 32nd sextuplets in 2/1", Spaced(0, 30, 40, 32, {48}), "AAAAAAAAAAAABBBBBBBBBBBBCCCCCC", {2, 0}},
        {"a roll of 32nd sextuplets in 2/2", Spaced(0, 18, 40, 32, {48}), "AAAAAAAAAAAABBBBBB", {2, 1}},
        {"semiquavers in 2/1", Spaced(0, 8, 120, 96, {60, 62, 64, 65}), "AAAABBBB", {2, 0}},
        {"semiquavers in 2/2 keep the minim", Spaced(0, 8, 120, 96, {60, 62, 64, 65}), "AAAAAAAA", {2, 1}},
        {"a tremolo of quavers in 2/2 keeps the minim", Spaced(0, 8, 240, 192, {67}), "AAAABBBB", {2, 1}},
        {"a roll of 32nds at 80 %", Spaced(0, 8, 60, 48, {60}), "AAAAAAAA"},
        {"a roll of 64ths over two beats", Spaced(0, 32, 30, 24, {48}), "AAAAAAAAAAAAAAAABBBBBBBBBBBBBBBB"},
        {"semiquavers of moving keys", Spaced(0, 8, 120, 96, {60, 62, 64, 65}), "AAAABBBB"},
        {"a tremolo of quavers on one key", Spaced(0, 4, 240, 192, {67}), "AABB"},
        {"quavers of moving keys keep their flags", Spaced(0, 4, 240, 192, {60, 62}), "----"},
        {"staccato semiquavers", Spaced(0, 4, 120, 60, {60}), "AAAA"},
        {"staccato quavers of moving keys keep their flags", Spaced(0, 4, 240, 120, {60, 62}), "----"},
        {"a run played off the grid", Spaced(7, 8, 113, 90, {60}), "--------"},
        {"a trill played out, left for Auto Layout", Spaced(0, 8, 60, 60, {72, 74}), "--------"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportWorld world;
        const auto notes = LoadPlayed(world, c.notes, c.meter);
        ASSERT_FALSE(notes.empty());
        std::map<const void*, char> letters;
        std::string beams;
        for (const auto& note : notes) {
            const auto beam = note->GetBeam();
            beams += beam ? letters.try_emplace(beam.get(), static_cast<char>('A' + letters.size())).first->second : '-';
        }
        EXPECT_EQ(beams, c.beams);
    }
}

// A line of notes let go at about half their spacing, three onsets or more, is written at the
// spacing with staccato dots, sounding as played; fewer onsets, or uneven ones, keep their values.
// Each note in time order: its written length at 480 ticks a crotchet, "." for a staccato.
TEST(MidiImportTest, ALineOfDetachedNotesIsWrittenAsStaccatos) {
    const struct {
        const char* what;
        std::vector<std::array<int, 3>> notes;
        const char* written;
    } cases[] = {
        {"quavers let go at half", Spaced(0, 4, 240, 120, {60, 62}), "240. 240. 240. 240."},
        {"semiquavers let go at a third", Spaced(0, 3, 120, 40, {67}), "120. 120. 120."},
        {"crotchets let go at half, a quaver rest each", Spaced(0, 3, 480, 240, {67}), "240 240 240"},
        {"two detached notes, a written rhythm", Spaced(0, 2, 240, 120, {60}), "120 120"},
        {"uneven onsets", {{0, 120, 60}, {240, 120, 62}, {600, 120, 64}, {840, 120, 65}}, "120 120 120 120"},
        {"let go at 80 %, held values", Spaced(0, 4, 240, 192, {60, 62}), "240 240 240 192"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportWorld world;
        const auto notes = LoadPlayed(world, c.notes);
        ASSERT_FALSE(notes.empty());
        const int crotchet = world.context.GetCrotchetDuration();
        std::string written;
        for (const auto& note : notes) {
            if (!written.empty()) written += " ";
            written += std::to_string(note->GetDuration() * 480 / crotchet);
            if (note->GetArticulation() == Note::kStaccato) written += ".";
            EXPECT_EQ((note->GetDuration() + note->GetDurationOffset()) * 480 / crotchet,
                      (*std::find_if(c.notes.begin(), c.notes.end(), [&](const auto& n) {
                          return n[0] * crotchet / 480 == note->GetTick();
                      }))[1])
                << "sounds as played";
        }
        EXPECT_EQ(written, c.written);
    }
}

// A drum's stroke has no length to write: hi-hat quavers let go at half keep their values and
// take no staccato dot.
TEST(MidiImportTest, DrumStrokesAreNoStaccatos) {
    ImportWorld world;
    SmfTrackBytes conductor;
    conductor.Tempo(0, 500000).End();
    SmfTrackBytes kit;
    for (int i = 0; i < 4; ++i) kit.NoteOn(i == 0 ? 0 : 120, 9, 42, 90).NoteOff(120, 9, 42);
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 480, {conductor, kit.End()})).success);
    const auto notes = world.Notes<Note>();
    ASSERT_EQ(notes.size(), 4u);
    for (const auto& note : notes) {
        EXPECT_EQ(note->GetArticulation(), Note::kNone) << note->GetTick();
        EXPECT_EQ(note->GetDurationOffset(), 0) << note->GetTick();
    }
}

// A roll under a note its track holds is a second voice, which the import does not write: the
// strokes keep their flags rather than a beam through the held note's stem.
TEST(MidiImportTest, ARollUnderAHeldNoteIsNotBeamed) {
    ImportWorld world;
    SmfTrackBytes conductor;
    conductor.Tempo(0, 500000).End();
    auto notes = Spaced(0, 8, 60, 48, {60});
    notes.push_back({0, 900, 48});
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 480, {conductor, Played(notes)})).success);
    for (const auto& note : world.Notes<Note>()) EXPECT_FALSE(note->GetBeam()) << note->GetTick();
}

// A drum channel's keys are sounds: their notes take drum heads and show no accidental (F sharp
// 42 is the closed hi-hat), on channel 10 and on the channels "Play.DrumPatch" adds.
TEST(MidiImportTest, NotesOfADrumChannelTakeDrumHeads) {
    const struct {
        const char* settings;
        int channel;
        bool drums;
    } cases[] = {
        {"", 9, true},
        {"", 3, false},
        {"Play { DrumPatch 8 }", 3, true},
        {"Play { DrumPatch 8 }", 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " channel " + std::to_string(c.channel));
        ImportWorld world(c.settings);
        SmfTrackBytes conductor;
        conductor.Tempo(0, 500000).End();
        auto kit = Notes(c.channel, 36).NoteOn(0, c.channel, 42, 90).NoteOff(48, c.channel, 42).End();
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {conductor, kit})).success);
        const auto notes = world.Notes<Note>();
        ASSERT_EQ(notes.size(), 2u);
        for (const auto& note : notes) {
            EXPECT_EQ(note->GetHeadKind(), c.drums ? Note::kDrumHead : Note::kNormalHead) << note->GetPitch();
            if (note->GetPitch() == 42) {
                EXPECT_NE(note->GetShowAccidental(), c.drums);
            }
        }
    }
}

TEST(MidiImportTest, FormatOneDropsTheEmptyConductorTrack) {
    ImportWorld world;
    SmfTrackBytes conductor;
    conductor.Tempo(0, 500000).End();
    auto first = Notes(0, 60);
    auto second = Notes(0, 64);
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {conductor, first.End(), second.End()})).success);
    EXPECT_EQ(world.TrackNames(), (std::vector<std::string>{"Track 1C0", "Track 2C0"}));
    EXPECT_EQ(world.TrackNamed("Track 1C0")->GetColor(), 1u);
    EXPECT_EQ(world.TrackNamed("Track 2C0")->GetColor(), 2u);
    // The conductor's stave went with its track.
    EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Stave 1C0", "Stave 2C0"}));
    ASSERT_EQ(world.Objects<Tempo>(*world.Song()->GetGlobalList()).size(), 1u);
    EXPECT_EQ(world.Objects<Tempo>(*world.Song()->GetGlobalList())[0]->GetTempo(), 120);
}

TEST(MidiImportTest, FileTimesScaleToTheSongsCrotchet) {
    struct Case {
        int division;
        int tickOffset;
        std::uint32_t delta;
        int tick;
    } cases[] = {{96, 0, 96, 240}, {96, 0, 48, 120}, {480, 1000, 0, 1000}, {480, 1000, 480, 1240}};
    for (const auto& c : cases) {
        ImportWorld world;
        SmfTrackBytes track;
        track.NoteOn(c.delta, 0, 60, 100).NoteOff(c.division, 0, 60).End();
        ASSERT_TRUE(world.Load(SmfFileBytes(1, c.division, {track}), c.tickOffset != 0, c.tickOffset).success);
        auto notes = world.Notes<Note>();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0]->GetTick(), c.tick) << c.division << " " << c.delta;
        EXPECT_EQ(notes[0]->GetDuration(), 240);
    }
}

TEST(MidiImportTest, TwoImportsInOneProcessKeepTheirOwnDivisionAndLimits) {
    // One file object imports while another, of a file with another division and a context
    // with narrower limits, imports and exports between its steps.
    ImportWorld coarse;
    ImportWorld fine("Limits { LowestPitch 10\n HighestPitch 40 }");
    SmfTrackBytes first;
    first.NoteOn(96, 0, 84, 100).NoteOff(96, 0, 84).End();
    SmfTrackBytes second;
    second.NoteOn(480, 0, 60, 100).NoteOff(480, 0, 60).NoteOn(0, 0, 84, 100).NoteOff(480, 0, 84).End();

    ASSERT_TRUE(coarse.Load(SmfFileBytes(1, 96, {first})).success);
    ASSERT_TRUE(fine.Load(SmfFileBytes(1, 480, {second})).success);
    ASSERT_TRUE(fine.file.SaveBytes(nullptr));
    EXPECT_EQ(coarse.file.GetDivision(), 96);
    EXPECT_EQ(coarse.file.GetTimeFactor(), 2.5);
    EXPECT_EQ(fine.file.GetDivision(), 240) << "the export's";
    ASSERT_TRUE(coarse.Load(SmfFileBytes(1, 96, {first}), true, 960).success);

    std::vector<std::pair<int, int>> coarseNotes;
    for (const auto& note : coarse.Notes<Note>()) coarseNotes.emplace_back(note->GetTick(), note->GetDuration());
    EXPECT_EQ(coarseNotes, (std::vector<std::pair<int, int>>{{240, 240}, {1200, 240}}))
        << "both imports of the coarse file keep its times and its high note";
    auto fineNotes = fine.Notes<Note>();
    ASSERT_EQ(fineNotes.size(), 1u) << "the high note lies outside the fine context's limits";
    EXPECT_EQ(fineNotes[0]->GetTick(), 240);
    EXPECT_EQ(fineNotes[0]->GetDuration(), 240);
}

TEST(MidiImportTest, BassTracksGoOnBassStaves) {
    {
        // Shared staves: a track named for a bass moves to the bass stave.
        ImportWorld world("MidiFile { FixStaves 2 }");
        SmfTrackBytes bass;
        bass.Text(0, 0x01, "Electric Bass").NoteOn(0, 0, 72, 100).NoteOff(96, 0, 72).End();
        SmfTrackBytes bassoon;
        bassoon.Text(0, 0x01, "Bassoon").NoteOn(0, 1, 72, 100).NoteOff(96, 1, 72).End();
        SmfTrackBytes flute;
        flute.Text(0, 0x01, "Flute").NoteOn(0, 2, 50, 100).NoteOff(96, 2, 50).End();
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {bass, bassoon, flute})).success);
        EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Treble Clef", "Bass Clef"}));
        for (const auto& note : world.Notes<Note>())
            EXPECT_EQ(note->GetStave()->GetName(), note->GetTrack()->GetName() == "Flute" ? "Treble Clef" : "Bass Clef")
                << note->GetTrack()->GetName();
    }
    {
        // Multiple staves by notes: more notes at or below the break than above.
        ImportWorld world("MidiFile { FixStaves 5 }");
        SmfTrackBytes low;
        low.NoteOn(0, 0, 40, 100).NoteOff(10, 0, 40).NoteOn(0, 0, 72, 100).NoteOff(10, 0, 72);
        low.NoteOn(0, 0, 60, 100).NoteOff(10, 0, 60).End();
        auto high = Notes(0, 61);
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {low, high.End()})).success);
        EXPECT_EQ(world.Song()->GetStaveList()->FindStaveByName("Stave 0C0")->GetStaveType(), 1);
        EXPECT_EQ(world.Song()->GetStaveList()->FindStaveByName("Stave 1C0")->GetStaveType(), 0);
    }
}

// A piano piece in one track, as many files hold it: both hands' notes on one channel. The
// track's notes are set on a treble and a bass stave braced together, each hand on its own,
// with the key of the upper on the lower; on the shared staves, its left hand goes to the bass
// stave.
TEST(MidiImportTest, APartOfTwoHandsInOneTrackTakesATrebleAndABassStave) {
    SmfTrackBytes piano;
    piano.Text(0, 0x03, "Piano").Meta(0, 0x59, {1, 0});
    for (int bar = 0; bar < 4; ++bar) {
        // A bass minim twice a bar under a melody of crotchets.
        piano.NoteOn(0, 0, 43, 80).NoteOn(0, 0, 72, 80).NoteOff(96, 0, 72).NoteOn(0, 0, 74, 80).NoteOff(96, 0, 74);
        piano.NoteOff(0, 0, 43).NoteOn(0, 0, 48, 80).NoteOn(0, 0, 76, 80).NoteOff(96, 0, 76);
        piano.NoteOn(0, 0, 71, 80).NoteOff(96, 0, 71).NoteOff(0, 0, 48);
    }
    SmfTrackBytes conductor;
    conductor.Text(0, 0x03, "Album Leaf").End();
    const auto bytes = SmfFileBytes(1, 96, {conductor, piano.End()});
    const struct {
        const char* settings;
        std::vector<std::string> staves;
        std::map<int, std::string> staveOfPitch;  // by MIDI key, the stave's number in the list
    } cases[] = {
        {"", {"Piano R.H.", "Piano L.H."}, {{43, "1"}, {48, "1"}, {71, "0"}, {72, "0"}, {74, "0"}, {76, "0"}}},
        {"MidiFile { FixStaves 4 }",
         {"Treble Clef", "Bass Clef"},
         {{43, "1"}, {48, "1"}, {71, "0"}, {72, "0"}, {74, "0"}, {76, "0"}}},
    };
    for (const auto& c : cases) {
        ImportWorld world(c.settings);
        const auto result = world.Load(bytes);
        ASSERT_TRUE(result.success) << c.settings;
        EXPECT_EQ(world.StaveNames(), c.staves) << c.settings;
        const auto staves = world.Song()->GetStaveList()->GetStaves();
        ASSERT_EQ(staves.size(), 2u) << c.settings;
        EXPECT_EQ(staves[0]->GetStaveType(), 0) << c.settings;
        EXPECT_EQ(staves[1]->GetStaveType(), 1) << c.settings;
        EXPECT_TRUE(staves[1]->ClosesBraceGroup()) << c.settings;
        EXPECT_EQ(world.Song()->GetKeySigList()->GetKeyAt(0, staves[1]).key,
                  world.Song()->GetKeySigList()->GetKeyAt(0, staves[0]).key)
            << c.settings;
        std::map<int, std::string> staveOfPitch;
        for (const auto& note : world.Notes<Note>())
            staveOfPitch[note->GetPitch()] = note->GetStave() == staves[0] ? "0" : note->GetStave() == staves[1] ? "1" : "?";
        EXPECT_EQ(staveOfPitch, c.staveOfPitch) << c.settings;
        EXPECT_EQ(result.counts.at("Note"), 24) << c.settings;
    }
}

// A piano piece in one track whose right hand holds E flat 4 for each bar while the left
// hand's broken chord in quavers strikes it again. The file's note-offs do not say which press
// of the key each ends: the held note is whole and the left hand's quaver a quaver, not the
// held note cut at the quaver's release and the quaver held to the bar's end.
TEST(MidiImportTest, AKeyHeldByOneHandAndStruckByTheOtherIsHeldWhole) {
    std::vector<std::array<int, 3>> played;
    for (int bar = 0; bar < 4; ++bar) {
        const int start = bar * 1920;
        played.push_back({start, 1920, 63});
        played.push_back({start, 960, 79});
        played.push_back({start + 960, 960, 77});
        int quaver = 0;
        for (const int key : {39, 46, 51, 55, 58, 63, 58, 55}) played.push_back({start + 240 * quaver++, 240, key});
    }
    ImportWorld world;
    const auto notes = LoadPlayed(world, played);
    ASSERT_EQ(world.Song()->GetStaveList()->GetStaves().size(), 2u);
    const int crotchet = world.Song()->GetCrotchetDuration();
    std::vector<std::pair<int, int>> heldKey;  // tick and length in quavers
    for (const auto& note : notes) {
        if (note->GetPitch() == 63)
            heldKey.emplace_back(2 * note->GetTick() / crotchet, 2 * note->GetDuration() / crotchet);
    }
    EXPECT_EQ(heldKey, (std::vector<std::pair<int, int>>{
                           {0, 8}, {5, 1}, {8, 8}, {13, 1}, {16, 8}, {21, 1}, {24, 8}, {29, 1}}));
}

// A stave prints its title by the music: an unnamed track's stave is named after what it plays
// (the file's instrument name, the kit, the program), never after the file's slot; a second
// part of the same instrument is numbered as a score numbers players, and a one-track piano
// part split between the hands names each hand's stave.
TEST(MidiImportTest, UnnamedTracksTitleTheirStavesByTheirInstrument) {
    const auto withProgram = [](int program, int key) {
        SmfTrackBytes track;
        track.Channel(0, 0xC0, {static_cast<std::uint8_t>(program)}).NoteOn(0, 0, key, 80).NoteOff(96, 0, key);
        return track;
    };
    SmfTrackBytes flute;
    flute.Text(0, 0x04, "Flute").NoteOn(0, 0, 72, 80).NoteOff(96, 0, 72);
    SmfTrackBytes split;
    // Both hands struck together, far apart.
    for (int bar = 0; bar < 4; ++bar)
        for (const auto& [low, high] : {std::pair{40, 76}, {43, 79}, {38, 74}, {36, 72}})
            split.NoteOn(0, 0, low, 80).NoteOn(0, 0, high, 80).NoteOff(96, 0, low).NoteOff(0, 0, high);
    const struct {
        const char* what;
        std::vector<SmfTrackBytes> tracks;
        std::vector<std::string> staves;
    } cases[] = {
        {"programs", {withProgram(0, 60), withProgram(40, 76), withProgram(0, 64)},
         {"Acoustic Grand Piano", "Violin", "Acoustic Grand Piano 2"}},
        {"an instrument name", {flute}, {"Flute"}},
        {"a drum kit", {Notes(9, 36)}, {"Drums"}},
        {"a piano part of two hands", {split}, {"Acoustic Grand Piano R.H.", "Acoustic Grand Piano L.H."}},
    };
    for (auto c : cases) {
        ImportWorld world;
        auto& patches = world.context.GetSupportLists().patchNames;
        patches.assign(128, "");
        patches[0] = "Acoustic Grand Piano";
        patches[40] = "Violin";
        for (auto& track : c.tracks) track.End();
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, c.tracks)).success) << c.what;
        EXPECT_EQ(world.StaveNames(), c.staves) << c.what;
        // The tracks keep their handles.
        EXPECT_EQ(world.TrackNames().front(), "Track 0C0") << c.what;
    }
}

// A stave's clef follows the range of its notes, not how many lie on each side of the break:
// a left hand whose chords reach just over middle C over a bass far below reads in the bass clef.
// A viola, by its program or its name, reads the alto clef.
TEST(MidiImportTest, AStaveTakesTheClefOfTheRangeOfItsNotes) {
    const std::vector<int> violaLine = {48, 55, 62, 69, 65, 60, 53};
    const struct {
        const char* what;
        std::vector<int> keys;
        int staveType;
        int program = -1;
        const char* name = "";
    } cases[] = {
        {"bass notes under chords reaching over middle C", {43, 59, 62, 66, 38, 57, 61, 66}, 1},
        {"a melody over middle C with one low note", {64, 67, 72, 76, 67, 55}, 0},
        {"a cello's line", {36, 43, 48, 55, 62}, 1},
        {"a cello's line, by its program", {36, 43, 48, 55, 62}, 1, 42},
        {"a viola's line, by its program", violaLine, 2, 41},
        {"a viola's line, by its name", violaLine, 2, 48, "Viola"},
        {"a violin's line", {55, 62, 69, 76, 81}, 0, 40, "Violin I"},
    };
    for (const auto& c : cases) {
        SmfTrackBytes track;
        if (*c.name != '\0') track.Text(0, 0x03, c.name);
        if (c.program >= 0) track.Channel(0, 0xC0, {static_cast<std::uint8_t>(c.program)});
        for (const int key : c.keys) track.NoteOn(0, 0, key, 80).NoteOff(96, 0, key);
        // The first track's name would be the song's title.
        SmfTrackBytes conductor;
        ImportWorld world;
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {conductor.End(), track.End()})).success) << c.what;
        const auto staves = world.Song()->GetStaveList()->GetStaves();
        ASSERT_EQ(staves.size(), 1u) << c.what;
        EXPECT_EQ(staves[0]->GetStaveType(), c.staveType) << c.what;
    }
}

// A piano piece as it comes from a notation program: a conductor track, then the right and
// the left hand, named only "Piano". With no choice stored, each hand's stave takes its clef
// from its notes; a choice stored before (3, by name) still holds.
TEST(MidiImportTest, WithoutAStoredChoiceEachStaveTakesTheClefOfItsNotes) {
    SmfTrackBytes conductor;
    conductor.Tempo(0, 500000).Meta(0, 0x58, {3, 2, 24, 8}).End();
    SmfTrackBytes right;
    right.Text(0, 0x03, "Piano").NoteOn(0, 0, 72, 80).NoteOff(96, 0, 72).NoteOn(0, 0, 60, 80).NoteOff(96, 0, 60);
    SmfTrackBytes left;
    // Mostly low, with one note above the break (a left hand crossing over).
    left.Text(0, 0x03, "Piano").NoteOn(0, 0, 36, 80).NoteOff(96, 0, 36).NoteOn(0, 0, 64, 80).NoteOff(96, 0, 64);
    left.NoteOn(0, 0, 43, 80).NoteOff(96, 0, 43);
    const auto bytes = SmfFileBytes(1, 96, {conductor, right.End(), left.End()});
    const struct {
        const char* settings;
        std::vector<int> staveTypes;
    } cases[] = {
        {"", {0, 1}},
        {"MidiFile { FixStaves 3 }", {0, 0}},
        {"MidiFile { FixStaves 5\n ChangeToBassBreak 30 }", {0, 0}},
    };
    for (const auto& c : cases) {
        ImportWorld world(c.settings);
        ASSERT_TRUE(world.Load(bytes).success) << c.settings;
        std::vector<int> types;
        for (const auto& stave : world.Song()->GetStaveList()->GetStaves()) types.push_back(stave->GetStaveType());
        EXPECT_EQ(types, c.staveTypes) << c.settings;
    }
}

// A conductor track with a marker and a cue point, and a pedal track, hold no note: neither makes a
// stave, yet nothing of theirs is lost. Texts and markers go on the top stave of music,
// controllers on the stave of their own channel, tempo and signatures where they always go.
TEST(MidiImportTest, ATrackWithoutNotesMakesNoStaveAndLosesNothing) {
    SmfTrackBytes conductor;
    conductor.Text(0, 0x03, "Prelude").Tempo(0, 600000).Meta(0, 0x58, {3, 2, 24, 8}).Meta(0, 0x59, {1, 0});
    conductor.Text(0, 0x06, "Andante").Text(96, 0x07, "attacca").End();
    SmfTrackBytes right;
    right.Text(0, 0x03, "Right").NoteOn(0, 0, 72, 80).NoteOff(96, 0, 72).End();
    SmfTrackBytes left;
    left.Text(0, 0x03, "Left").NoteOn(0, 1, 48, 80).NoteOff(96, 1, 48).End();
    SmfTrackBytes pedal;
    pedal.Text(0, 0x03, "Pedale").Channel(0, 0xB1, {64, 127}).Channel(96, 0xB1, {64, 0}).End();
    ImportWorld world;
    const auto result = world.Load(SmfFileBytes(1, 96, {conductor, right, left, pedal}));
    ASSERT_TRUE(result.success);

    EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Right", "Left"}));
    EXPECT_EQ(result.counts.at("Stave"), 2);
    EXPECT_EQ(world.Song()->GetStaveList()->FindStaveByName("Left")->GetStaveType(), 1);
    // The tracks stay, with their channels: the pedal still plays on the left hand's channel.
    ASSERT_TRUE(world.TrackNamed("Pedale"));
    EXPECT_EQ(world.TrackNamed("Pedale")->GetChannel(), 1);

    std::map<std::string, std::string> staveOfText;
    for (const auto& lyric : world.Notes<Lyric>()) staveOfText[lyric->GetText()] = lyric->GetStave()->GetName();
    EXPECT_EQ(staveOfText, (std::map<std::string, std::string>{{"Andante", "Right"}, {"attacca", "Right"}}));
    const auto events = world.Notes<Event>();
    ASSERT_EQ(events.size(), 2u);
    for (const auto& event : events) EXPECT_EQ(event->GetStave()->GetName(), "Left");

    ASSERT_EQ(world.Objects<Tempo>(*world.Song()->GetGlobalList()).size(), 1u);
    EXPECT_EQ(world.Objects<Tempo>(*world.Song()->GetGlobalList())[0]->GetTempo(), 100);
    ASSERT_EQ(world.Objects<TimeSig>(*world.Song()->GetGlobalList()).size(), 1u);
    auto* keys = world.Song()->GetKeySigList();
    for (const auto& stave : world.Song()->GetStaveList()->GetStaves())
        EXPECT_EQ(keys->GetKeyAt(0, stave).key, 1) << stave->GetName();
    // Every object stands on a stave of the song.
    for (const NoteList* list : {static_cast<const NoteList*>(world.Song()->GetNoteList()),
                                 static_cast<const NoteList*>(keys)})
        for (const auto& [key, entry] : *list) {
            if (const auto* placed = dynamic_cast<const MusicObjectImpl*>(entry.get())) {
                EXPECT_TRUE(world.Song()->GetStaveList()->FindStaveByName(placed->GetStave()->GetName()))
                    << placed->GetStave()->GetName();
            }
        }
}

// A format 0 file whose sustain pedal has a channel of its own: the pedal's events join the top
// stave. A file of markers alone keeps the stave they stand on, and a merge of one puts them on
// the song's first stave.
TEST(MidiImportTest, EventsAndTextsWithoutAStaveOfMusicFindOneOrKeepTheirOwn) {
    {
        SmfTrackBytes track;
        track.Channel(0, 0xB5, {64, 127}).NoteOn(0, 0, 60, 100).NoteOn(0, 1, 40, 100);
        track.NoteOff(96, 0, 60).NoteOff(0, 1, 40).Channel(0, 0xB5, {64, 0}).End();
        ImportWorld world;
        ASSERT_TRUE(world.Load(SmfFileBytes(0, 96, {track})).success);
        EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Stave 0C0", "Stave 0C1"}));
        const auto events = world.Notes<Event>();
        ASSERT_EQ(events.size(), 2u);
        for (const auto& event : events) EXPECT_EQ(event->GetStave()->GetName(), "Stave 0C0");
    }
    SmfTrackBytes markers;
    markers.Text(0, 0x06, "Coda").End();
    {
        ImportWorld world;
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {markers})).success);
        EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Stave 0C0"}));
        ASSERT_EQ(world.Notes<Lyric>().size(), 1u);
        EXPECT_EQ(world.Notes<Lyric>()[0]->GetStave()->GetName(), "Stave 0C0");
    }
    {
        ImportWorld world;
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {Notes(0, 60).End()})).success);
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {markers}), true).success);
        EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Stave 0C0"}));
        ASSERT_EQ(world.Notes<Lyric>().size(), 1u);
        EXPECT_EQ(world.Notes<Lyric>()[0]->GetStave()->GetName(), "Stave 0C0");
    }
}

// One format 0 file on the two shared staves: every channel's notes stand on the treble stave
// unless the choice of bass staves moves that channel's track, judged by its own notes.
TEST(MidiImportTest, FormatZeroOnSharedStavesPutsEveryChannelOnAStave) {
    SmfTrackBytes track;
    track.NoteOn(0, 0, 72, 100).NoteOn(0, 1, 67, 100).NoteOn(0, 9, 36, 100);
    track.NoteOff(96, 0, 72).NoteOff(0, 1, 67).NoteOff(0, 9, 36).End();
    const struct {
        const char* settings;
        std::map<std::string, std::string> staveOfTrack;
    } cases[] = {
        {"MidiFile { FixStaves 0 }",
         {{"Track 0C0", "Treble Clef"}, {"Track 0C1", "Treble Clef"}, {"Track 0C9", "Treble Clef"}}},
        {"MidiFile { FixStaves 4 }",
         {{"Track 0C0", "Treble Clef"}, {"Track 0C1", "Treble Clef"}, {"Track 0C9", "Bass Clef"}}},
    };
    for (const auto& c : cases) {
        ImportWorld world(c.settings);
        ASSERT_TRUE(world.Load(SmfFileBytes(0, 96, {track})).success);
        std::map<std::string, std::string> staveOfTrack;
        for (const auto& note : world.Notes<Note>())
            staveOfTrack[note->GetTrack()->GetName()] = note->GetStave() ? note->GetStave()->GetName() : "none";
        EXPECT_EQ(staveOfTrack, c.staveOfTrack) << c.settings;
    }
}

// An orchestral file: a conductor track with the title, then one named track an instrument.
SmfBytes OrchestraBytes() {
    SmfTrackBytes conductor;
    conductor.Text(0, 0x03, "Symphony").Tempo(0, 500000).End();
    std::vector<SmfTrackBytes> tracks{conductor};
    const struct {
        const char* name;  // nullptr: no sequence/track name event
        int key;
    } parts[] = {{"Violin I", 76}, {" Bassoon ", 76}, {"Double Bass", 43}, {nullptr, 43}, {"Violin I", 72}};
    for (const auto& part : parts) {
        SmfTrackBytes track;
        // A remark among the first events names no track that the file names itself.
        if (part.name) track.Text(0, 0x01, "remark").Text(0, 0x03, part.name);
        track.NoteOn(0, 0, part.key, 100).NoteOff(96, 0, part.key).End();
        tracks.push_back(track);
    }
    return SmfFileBytes(1, 96, tracks);
}

TEST(MidiImportTest, TheTrackNamesOfTheFileNameTracksAndStaves) {
    // Bass staves chosen by track name, as a stored choice asks.
    ImportWorld world("MidiFile { FixStaves 3 }");
    ASSERT_TRUE(world.Load(OrchestraBytes()).success);
    EXPECT_EQ(world.context.GetSongTitle(), "Symphony");
    EXPECT_EQ(world.TrackNames(),
              (std::vector<std::string>{"Violin I", "Bassoon", "Double Bass", "Track 4C0", "Violin I 2"}));
    EXPECT_EQ(world.StaveNames(),
              (std::vector<std::string>{"Violin I", "Bassoon", "Double Bass", "Stave 4C0", "Violin I 2"}));
    std::vector<int> types;
    for (const auto& name : world.StaveNames())
        types.push_back(world.Song()->GetStaveList()->FindStaveByName(name)->GetStaveType());
    EXPECT_EQ(types, (std::vector<int>{0, 1, 1, 0, 0})) << "a track named for a bass stands on a bass stave";
}

TEST(MidiImportTest, TheTrackNamesOfTheFileChooseTheSharedBassStave) {
    ImportWorld world("MidiFile { FixStaves 2 }");
    ASSERT_TRUE(world.Load(OrchestraBytes()).success);
    EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Treble Clef", "Bass Clef"}));
    std::map<std::string, std::string> staveOf;
    for (const auto& note : world.Notes<Note>()) staveOf[note->GetTrack()->GetName()] = note->GetStave()->GetName();
    EXPECT_EQ(staveOf, (std::map<std::string, std::string>{{"Violin I", "Treble Clef"},
                                                           {"Bassoon", "Bass Clef"},
                                                           {"Double Bass", "Bass Clef"},
                                                           {"Track 4C0", "Treble Clef"},
                                                           {"Violin I 2", "Treble Clef"}}));
}

TEST(MidiImportTest, AFilterWithoutTrackNamesKeepsTheFixedTitles) {
    ImportWorld world;
    MidiFilter filter;
    filter.SetTrackName(false);
    ASSERT_TRUE(world.Load(OrchestraBytes(), false, 0, &filter).success);
    EXPECT_EQ(world.TrackNames(),
              (std::vector<std::string>{"Track 1C0", "Track 2C0", "Track 3C0", "Track 4C0", "Track 5C0"}));
    EXPECT_EQ(world.context.GetSongTitle(), "Untitled Composition");
}

TEST(MidiImportTest, MergingTwiceReusesTheSharedStavesAndKeepsTrackNamesApart) {
    ImportWorld world("MidiFile { FixStaves 0 }");
    auto track = Notes(0, 60);
    const auto bytes = SmfFileBytes(1, 96, {track.End()});
    ASSERT_TRUE(world.Load(bytes).success);
    ASSERT_TRUE(world.Load(bytes, true, 480).success);
    EXPECT_EQ(world.StaveNames(), (std::vector<std::string>{"Treble Clef", "Bass Clef"}));
    const auto names = world.TrackNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Track 0C0");
    EXPECT_NE(names[1], names[0]);
    auto notes = world.Notes<Note>();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1]->GetTick(), 480);
    EXPECT_NE(notes[0]->GetTrack(), notes[1]->GetTrack());
}

// A song writes each voice of a stave out as a track of its own, named as it numbers them
// ("up", "up 0"). Read back, such a voice goes on its stave again, keeping its own track; a
// name that only looks numbered, or a track of another channel, keeps a stave of its own.
TEST(MidiImportTest, AVoiceWrittenOutAsATrackGoesBackOnItsStave) {
    const auto voice = [](const std::string& name, int channel, int key) {
        SmfTrackBytes track;
        track.Text(0, 0x03, name).NoteOn(0, channel, key, 90).NoteOff(192, channel, key);
        return track.End();
    };
    const struct {
        const char* what;
        std::vector<SmfTrackBytes> tracks;
        std::vector<std::string> staves;
        std::map<std::string, std::string> staveOfTrack;
    } cases[] = {
        {"two voices on each of two staves",
         {voice("up", 0, 72), voice("down", 0, 48), voice("up 0", 0, 65), voice("down 0", 0, 41)},
         {"up", "down"},
         {{"up", "up"}, {"up 0", "up"}, {"down", "down"}, {"down 0", "down"}}},
        {"another channel", {voice("Flute", 0, 72), voice("Flute 2", 1, 70)}, {"Flute", "Flute 2"},
         {{"Flute", "Flute"}, {"Flute 2", "Flute 2"}}},
        {"the numbered one first", {voice("Horn 2", 0, 60), voice("Horn", 0, 64)}, {"Horn 2", "Horn"},
         {{"Horn", "Horn"}, {"Horn 2", "Horn 2"}}},
        {"a name ending in a word", {voice("Violin", 0, 72), voice("Violin II", 0, 70)}, {"Violin", "Violin II"},
         {{"Violin", "Violin"}, {"Violin II", "Violin II"}}},
    };
    for (const auto& c : cases) {
        ImportWorld world;
        std::vector<SmfTrackBytes> tracks{SmfTrackBytes().Text(0, 0x03, "Song").End()};
        tracks.insert(tracks.end(), c.tracks.begin(), c.tracks.end());
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, tracks)).success) << c.what;
        EXPECT_EQ(world.StaveNames(), c.staves) << c.what;
        std::map<std::string, std::string> staveOfTrack;
        for (const auto& note : world.Notes<Note>()) staveOfTrack[note->GetTrack()->GetName()] = note->GetStave()->GetName();
        EXPECT_EQ(staveOfTrack, c.staveOfTrack) << c.what;
        // A key signature stands only on a stave of the song.
        for (const auto& key : world.Objects<KeySig>(*world.Song()->GetKeySigList()))
            EXPECT_TRUE(world.Song()->GetStaveList()->FindStaveByName(key->GetStave()->GetName()) == key->GetStave())
                << c.what;
    }
}

TEST(MidiImportTest, KeySignatureOfTheFirstTrackHoldsOnEveryLaterStave) {
    ImportWorld world;
    SmfTrackBytes conductor;
    conductor.Meta(0, 0x59, {2, 0}).End();
    auto one = Notes(0, 60);
    auto two = Notes(1, 62);
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {conductor, one.End(), two.End()})).success);
    auto* keys = world.Song()->GetKeySigList();
    for (const auto& stave : world.Song()->GetStaveList()->GetStaves())
        EXPECT_EQ(keys->GetKeyAt(0, stave).key, 2) << stave->GetName();
    // The conductor's stave was dropped; none of the key signatures points at it.
    for (const auto& sig : world.Objects<KeySig>(*keys))
        EXPECT_TRUE(world.Song()->GetStaveList()->FindStaveByName(sig->GetStave()->GetName()));
}

TEST(MidiImportTest, ControllersProgramsAndSystemExclusive) {
    ImportWorld world;
    SmfTrackBytes track;
    track.Channel(0, 0xB0, {7, 100})
        .Channel(10, 0xB0, {7, 90})
        .Channel(0, 0xC0, {20})
        .Channel(0, 0xC0, {30})
        .NoteOn(0, 0, 60, 100)
        .NoteOff(96, 0, 60)
        .SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Channel(0, 0xE0, {0, 64})
        .End();
    const auto result = world.Load(SmfFileBytes(1, 96, {track}));
    ASSERT_TRUE(result.success);
    auto t = world.TrackNamed("Track 0C0");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetVolume(), 100);
    EXPECT_EQ(t->GetPatch(), 20);
    auto events = world.Notes<Event>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetTick(), 25);
    EXPECT_EQ(events[0]->GetData(), (EventImpl::Data{7, 90}));
    auto notes = world.Notes<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->GetPatch(), 30);
    auto sysex = world.Notes<SysEx>();
    ASSERT_EQ(sysex.size(), 1u);
    EXPECT_EQ(sysex[0]->GetData(), (EventImpl::Data{0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(result.counts.at("ControlChange"), 2);
    EXPECT_EQ(result.counts.at("SysExe"), 1);
    EXPECT_EQ(result.counts.at("PitchWheel"), 1);
}

TEST(MidiImportTest, MetaEventsMakeSongTextsAndNotationObjects) {
    ImportWorld world;
    SmfTrackBytes track;
    track.Text(0, 0x03, "Rain Song ; A. Writer ")
        .Text(0, 0x02, "(c) 2026")
        .Meta(0, 0x58, {6, 3, 24, 8})
        .Text(0, 0x05, "la")
        .Text(0, 0x06, "Verse")
        .Text(0, 0x07, "Cue")
        .Text(0, 0x04, "Piano")
        .NoteOn(0, 0, 60, 100)
        .NoteOff(96, 0, 60)
        .End();
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
    EXPECT_EQ(world.context.GetSongTitle(), "Rain Song");
    EXPECT_EQ(world.context.GetComposer(), "A. Writer");
    EXPECT_EQ(world.context.GetCopyright(), "(c) 2026");
    auto times = world.Objects<TimeSig>(*world.Song()->GetGlobalList());
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0]->GetNumerator(), 6);
    EXPECT_EQ(times[0]->GetDenominator(), 8);
    auto lyrics = world.Notes<Lyric>();
    ASSERT_EQ(lyrics.size(), 3u);
    std::map<std::string, int> tones;
    for (const auto& lyric : lyrics) {
        tones[lyric->GetText()] = lyric->GetTone();
        // The file names no font: the words take the text font, never the guitar-tab symbols.
        const LOGFONTA font = lyric->GetFont().GetLogFont();
        EXPECT_STREQ(font.lfFaceName, "Times New Roman") << lyric->GetText();
        EXPECT_EQ(font.lfHeight, -12);
        EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    }
    // The marker stands over the stave, the lyrics and cue points under it.
    EXPECT_EQ(tones, (std::map<std::string, int>{{"la", 25}, {"Verse", 45}, {"Cue", 13}}));
    EXPECT_EQ(world.TrackNamed("Track 0C0")->GetInstrumentName(), "Piano");
}

// The report after an import counts the tempos and signatures the file set: one that replaces
// another of the file's at its tick (in its own track or another) is counted once, and one
// that replaces File New's own at tick 0 is counted too.
TEST(MidiImportTest, ATempoOrSignatureReplacingOneAtItsTickIsCountedOnce) {
    struct Meta {
        int track;
        std::uint32_t delta;
        std::uint8_t type;
        SmfBytes data;
    };
    const SmfBytes crotchetsOf120 = {0x07, 0xA1, 0x20}, crotchetsOf60 = {0x0F, 0x42, 0x40};
    const SmfBytes threeFour = {3, 2, 24, 8}, sixEight = {6, 3, 24, 8};
    const SmfBytes gMajor = {1, 0}, dMajor = {2, 0};
    const struct Case {
        const char* name;
        std::vector<Meta> metas;
        int tempos, times, keys;
    } cases[] = {
        {"two tempos at one tick", {{0, 0, 0x51, crotchetsOf120}, {0, 0, 0x51, crotchetsOf60}}, 1, 0, 0},
        {"tempos at two ticks", {{0, 0, 0x51, crotchetsOf120}, {0, 96, 0x51, crotchetsOf60}}, 2, 0, 0},
        {"one tick, two tracks", {{0, 0, 0x51, crotchetsOf120}, {1, 0, 0x51, crotchetsOf60}}, 1, 0, 0},
        {"two time signatures at one tick", {{0, 0, 0x58, threeFour}, {0, 0, 0x58, sixEight}}, 0, 1, 0},
        {"time signatures at two ticks", {{0, 0, 0x58, threeFour}, {0, 96, 0x58, sixEight}}, 0, 2, 0},
        // As a repeat played through writes them again: they change no bar and no note.
        {"a time signature restating the one in force", {{0, 0, 0x58, threeFour}, {0, 96, 0x58, threeFour}}, 0, 1, 0},
        {"two key signatures at one tick", {{0, 0, 0x59, gMajor}, {0, 0, 0x59, dMajor}}, 0, 0, 1},
        {"key signatures at two ticks", {{0, 0, 0x59, gMajor}, {0, 96, 0x59, dMajor}}, 0, 0, 2},
        {"a key signature restating the one in force", {{0, 0, 0x59, gMajor}, {0, 96, 0x59, gMajor}}, 0, 0, 1},
        {"the key of the first track restated on a later one", {{0, 0, 0x59, gMajor}, {1, 96, 0x59, gMajor}}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        ImportWorld world;
        world.context.SetSongMaker([](zt::Context& context, bool) {
            auto song = MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), context.GetUndoManager()},
                                 context.GetConfig().get(), context.GetCrotchetDuration());
            song->GetGlobalList()->Add(CreateTimeSig(song->GetServices(), 0, 4, 4, false), 2);
            song->GetGlobalList()->Add(CreateTempo(song->GetServices(), 0, 120), 2);
            return song;
        });
        SmfTrackBytes tracks[2];
        for (const auto& meta : c.metas) tracks[meta.track].Meta(meta.delta, meta.type, meta.data);
        tracks[1].NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
        const auto result = world.Load(SmfFileBytes(1, 96, {tracks[0].End(), tracks[1].End()}));
        ASSERT_TRUE(result.success) << c.name;
        const auto count = [&](const char* kind) { return result.counts.contains(kind) ? result.counts.at(kind) : 0; };
        EXPECT_EQ(count("Tempo"), c.tempos) << c.name;
        EXPECT_EQ(count("Time"), c.times) << c.name;
        EXPECT_EQ(count("Key"), c.keys) << c.name;
    }
}

TEST(MidiImportTest, AnImportStartsAFreshSongAndAMergeKeepsTheTexts) {
    ImportWorld world;
    world.context.SetSongTitle("Old");
    world.context.SetComposer("Someone");
    auto track = Notes(0, 60);
    const auto bytes = SmfFileBytes(1, 96, {track.End()});
    ASSERT_TRUE(world.Load(bytes, true).success);
    EXPECT_EQ(world.context.GetSongTitle(), "Old");
    ASSERT_TRUE(world.Load(bytes).success);
    EXPECT_EQ(world.context.GetSongTitle(), "Untitled Composition");
    EXPECT_EQ(world.context.GetComposer(), "");
    EXPECT_EQ(world.Notes<Note>().size(), 1u);
}

TEST(MidiImportTest, ATextAmongTheFirstEventsNamesTheTracksApart) {
    ImportWorld world;
    SmfTrackBytes track;
    track.Text(0, 0x01, "Piano  ").NoteOn(0, 0, 60, 100).NoteOn(0, 9, 36, 100).NoteOff(96, 0, 60).NoteOff(0, 9, 36);
    track.Text(0, 0x01, "Too late").End();
    ASSERT_TRUE(world.Load(SmfFileBytes(0, 96, {track})).success);
    const auto names = world.TrackNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Piano");
    EXPECT_NE(names[1], "Piano");
    EXPECT_EQ(names[1].rfind("Piano", 0), 0u) << names[1];
}

TEST(MidiImportTest, ChannelTextSetsPatchChannelAndInstrument) {
    ImportWorld world;
    SmfTrackBytes track;
    track.Text(0, 0x01, "C3-P25 Steel").NoteOn(0, 2, 60, 100).NoteOff(96, 2, 60);
    // Past the first three events no text names a track; channel 17 does not exist.
    track.Text(0, 0x01, "C17-P1 Nothing").End();
    MidiFilter filter;
    filter.SetPatchesFromText(true);
    ASSERT_TRUE(world.Load(SmfFileBytes(0, 96, {track}), false, 0, &filter).success);
    auto t = world.TrackNamed("Track 0C2");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetPatch(), 25);
    EXPECT_EQ(t->GetChannel(), 2);
    EXPECT_EQ(t->GetInstrumentName(), "25 Steel");
}

TEST(MidiImportTest, AccidentalsOfABarFollowTheNotesBeforeThem) {
    // Key 63 rising to E is written D sharp, falling to D E flat. A repeat in the bar draws no
    // sign but keeps it, so that it stays its key; the natural of its step later in the bar is
    // drawn; the next bar starts afresh.
    struct Case {
        int key;
        std::vector<int> pitches;
        std::vector<int> signs;
        std::vector<bool> shown;
    } cases[] = {
        {0, {63, 63, 64, 62}, {3, 3, 1, 4}, {true, false, true, true}},
        {-1, {63, 63, 62, 64}, {2, 2, 1, 4}, {true, false, true, true}},
    };
    for (const auto& c : cases) {
        ImportWorld world;
        SmfTrackBytes track;
        track.Meta(0, 0x59, {static_cast<std::uint8_t>(c.key), 0});
        for (int pitch : c.pitches) track.NoteOn(0, 0, pitch, 100).NoteOff(96, 0, pitch);
        track.NoteOn(0, 0, 63, 100).NoteOff(96, 0, 63).End();
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
        std::vector<int> signs, pitches;
        std::vector<bool> shown;
        for (const auto& note : world.Notes<Note>()) {
            signs.push_back(note->GetSharpOrFlat());
            shown.push_back(note->GetShowAccidental());
            pitches.push_back(note->GetPitch());
        }
        auto expected = c.signs;
        expected.push_back(c.signs[0]);
        EXPECT_EQ(signs, expected) << c.key;
        auto expectedShown = c.shown;
        expectedShown.push_back(true);
        EXPECT_EQ(shown, expectedShown) << c.key;
        auto expectedPitches = c.pitches;
        expectedPitches.push_back(63);
        EXPECT_EQ(pitches, expectedPitches) << c.key;
    }
}

// The pitches the song gives its notes.
std::multiset<int> PitchesOf(const ImportWorld& world) {
    std::multiset<int> pitches;
    for (const auto& note : world.Notes<Note>()) pitches.insert(note->GetPitch());
    return pitches;
}

TEST(MidiImportTest, EveryDrumOfABarKeepsItsKey) {
    // Two drum bars in C major, eight quavers each: hi-hat (F sharp) and crash (C sharp) again
    // and again between bass drum and snare; then a bar that starts with the low floor tom (F)
    // struck with the hi-hat. The repeats must stay hi-hats, not turn into the tom a semitone
    // below, and the tom must not take the sharp of the hi-hat beside it, in the song and in
    // its export.
    SmfTrackBytes drums;
    const std::vector<std::vector<int>> beats = {{35, 42, 49}, {42}, {38, 42}, {42, 49}, {42}, {42},
                                                 {38, 42},     {42}, {41, 42}, {42},     {41}, {42, 41}};
    std::multiset<int> played;
    for (const auto& beat : beats) {
        for (int key : beat) drums.NoteOn(0, 9, key, 100);
        // Ended last first: the song files a chord in the order its notes end.
        for (std::size_t i = beat.size(); i-- > 0;) drums.NoteOff(i + 1 == beat.size() ? 48 : 0, 9, beat[i]);
        played.insert(beat.begin(), beat.end());
    }
    drums.End();
    for (int format : {0, 1}) {
        ImportWorld world;
        ASSERT_TRUE(world.Load(SmfFileBytes(format, 96, {drums})).success);
        EXPECT_EQ(PitchesOf(world), played) << format;
        const auto exported = MidiFile(&world.context, "Zentavo").SaveBytes(nullptr);
        ASSERT_TRUE(exported);
        ImportWorld again;
        ASSERT_TRUE(again.Load(*exported).success);
        EXPECT_EQ(PitchesOf(again), played) << format;
    }
}

// A key signature in a later track is put on that track's stave only: the notes of the other
// staves (a drum kit, a part the file gives no key) are spelled in their own stave's key, or a
// hi-hat would sound the floor tom below it and an F sharp an F, on playback and in the export.
TEST(MidiImportTest, AKeyOfAnotherTracksStaveSpellsNoNoteOfThisOne) {
    SmfTrackBytes melody;
    melody.Meta(0, 0x59, {2, 0});
    for (int key : {66, 60, 61}) melody.NoteOn(0, 0, key, 100).NoteOff(96, 0, key);
    SmfTrackBytes drums;
    for (int key : {42, 49, 36}) drums.NoteOn(0, 9, key, 100).NoteOff(96, 9, key);
    SmfTrackBytes other;
    for (int key : {66, 73, 72}) other.NoteOn(0, 1, key, 100).NoteOff(96, 1, key);
    const std::multiset<int> played = {66, 60, 61, 42, 49, 36, 66, 73, 72};
    SmfTrackBytes conductor;
    conductor.Tempo(0, 600000).End();
    ImportWorld world;
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {conductor, melody.End(), drums.End(), other.End()})).success);
    EXPECT_EQ(PitchesOf(world), played);
    for (const auto& note : world.Notes<Note>()) {
        if (note->GetTrack()->GetChannel() != 1) continue;
        // No signature on its stave: its F sharp and C sharp show their signs, and the C after
        // the C sharp its natural.
        EXPECT_EQ(world.Song()->GetKeySigList()->GetKeyAt(0, note->GetStave()).key, 0);
        EXPECT_TRUE(note->GetShowAccidental()) << note->GetPitch();
    }
    const auto exported = MidiFile(&world.context, "Zentavo").SaveBytes(nullptr);
    ASSERT_TRUE(exported);
    ImportWorld again;
    ASSERT_TRUE(again.Load(*exported).success);
    EXPECT_EQ(PitchesOf(again), played);
}

TEST(MidiImportTest, AccidentalsOfABarCarryOnlyOnTheirOwnStave) {
    // Two instruments play the same D flat in one bar of E flat major, as file tracks and as
    // channels of one track: each stave writes its own flat.
    struct Case {
        int format;
        std::vector<SmfTrackBytes> tracks;
    };
    SmfTrackBytes first, second, both;
    first.Meta(0, 0x59, {0xFD, 0}).NoteOn(0, 0, 61, 100).NoteOff(96, 0, 61).End();
    second.NoteOn(0, 1, 61, 100).NoteOff(96, 1, 61).End();
    both.Meta(0, 0x59, {0xFD, 0}).NoteOn(0, 0, 61, 100).NoteOff(96, 0, 61);
    both.NoteOn(0, 1, 61, 100).NoteOff(96, 1, 61).End();
    const Case cases[] = {{1, {first, second}}, {0, {both}}};
    for (const auto& c : cases) {
        ImportWorld world;
        ASSERT_TRUE(world.Load(SmfFileBytes(c.format, 96, c.tracks)).success);
        const auto notes = world.Notes<Note>();
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_NE(notes[0]->GetStave(), notes[1]->GetStave());
        for (const auto& note : notes) {
            EXPECT_EQ(note->GetSharpOrFlat(), 2) << c.format;
            EXPECT_EQ(note->GetPitch(), 61) << c.format;
        }
    }
}

// A file track of notes, each a crotchet at its beat (0 is the first), on channel 0.
SmfTrackBytes CrotchetsAt(const std::vector<std::pair<int, int>>& beatsAndKeys) {
    SmfTrackBytes track;
    int time = 0;
    for (const auto& [beat, key] : beatsAndKeys) {
        track.NoteOn(static_cast<std::uint32_t>(beat * 96 - time), 0, key, 100).NoteOff(96, 0, key);
        time = beat * 96 + 96;
    }
    return track.End();
}

// Tracks that share a stave write their signs into one bar: the signs drawn are decided in time
// order across all of them, by the rule of notes written by hand, whichever track the file
// gives first, and a bass track that moves to its own stave takes none of the treble's.
TEST(MidiImportTest, TracksOnOneStaveDrawTheSignsOfTheirBarTogether) {
    struct Expected {
        std::string stave;
        int beat;
        int pitch;
        int sign;
        bool shown;
    };
    struct Case {
        const char* what;
        const char* settings;
        std::vector<std::vector<std::pair<int, int>>> tracks;
        std::vector<Expected> notes;
    };
    const std::string treble = "Treble Clef";
    const std::string bass = "Bass Clef";
    const Case cases[] = {
        {"F sharp, then F from another track: the natural is drawn",
         "MidiFile { FixStaves 0 }",
         {{{0, 66}}, {{1, 65}}},
         {{treble, 0, 66, 3, true}, {treble, 1, 65, 4, true}}},
        {"F sharp in both tracks: the second draws none",
         "MidiFile { FixStaves 0 }",
         {{{0, 66}}, {{1, 66}}},
         {{treble, 0, 66, 3, true}, {treble, 1, 66, 3, false}}},
        {"the second track plays first: time order, not file order",
         "MidiFile { FixStaves 0 }",
         {{{2, 66}}, {{0, 65}, {3, 65}, {5, 66}}},
         {{treble, 0, 65, 1, true}, {treble, 2, 66, 3, true}, {treble, 3, 65, 4, true}, {treble, 5, 66, 3, true}}},
        {"F and F sharp struck together: both signs, and the next F says which again",
         "MidiFile { FixStaves 0 }",
         {{{0, 66}}, {{0, 65}, {1, 65}}},
         {{treble, 0, 65, 4, true}, {treble, 0, 66, 3, true}, {treble, 1, 65, 4, true}}},
        {"a bass track's F takes no natural from the treble's F sharp",
         "MidiFile { FixStaves 4 }",
         {{{0, 66}, {2, 66}}, {{0, 40}, {1, 65}, {2, 41}, {3, 36}}},
         {{treble, 0, 66, 3, true},
          {treble, 2, 66, 3, false},
          {bass, 0, 40, 1, true},
          {bass, 1, 65, 1, true},
          {bass, 2, 41, 1, true},
          {bass, 3, 36, 1, true}}},
    };
    for (const auto& c : cases) {
        ImportWorld world(c.settings);
        std::vector<SmfTrackBytes> tracks;
        for (const auto& notes : c.tracks) tracks.push_back(CrotchetsAt(notes));
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, tracks)).success) << c.what;
        std::vector<std::tuple<std::string, int, int, int, bool>> got, expected;
        const int crotchet = world.Song()->GetCrotchetDuration();
        for (const auto& note : world.Notes<Note>())
            got.emplace_back(note->GetStave()->GetName(), note->GetTick() / crotchet, note->GetPitch(),
                             note->GetSharpOrFlat(), note->GetShowAccidental());
        std::sort(got.begin(), got.end());
        for (const auto& e : c.notes) expected.emplace_back(e.stave, e.beat, e.pitch, e.sign, e.shown);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << c.what;
    }
}

// Merged onto the song's shared stave, a file's notes weigh the signs the song already wrote
// in the bar, and the song's own notes keep their pitch and draw what the new notes before them
// call for: the song's second F sharp needs its sign again after the file's F, and the song's F
// after the file's F sharp a natural. The song's F sharps and its F are two tracks: one line
// falling from F sharp to F would spell G flat.
TEST(MidiImportTest, AMergedFileWeighsTheSignsOfTheSongsOwnNotes) {
    ImportWorld world("MidiFile { FixStaves 0 }");
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {CrotchetsAt({{0, 66}, {2, 66}}), CrotchetsAt({{5, 65}})})).success);
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {CrotchetsAt({{1, 65}, {3, 66}, {4, 66}})}), true).success);
    std::vector<std::tuple<int, int, int, bool>> got;
    const int crotchet = world.Song()->GetCrotchetDuration();
    for (const auto& note : world.Notes<Note>()) {
        EXPECT_EQ(note->GetStave()->GetName(), "Treble Clef");
        got.emplace_back(note->GetTick() / crotchet, note->GetPitch(), note->GetSharpOrFlat(), note->GetShowAccidental());
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::tuple<int, int, int, bool>>{
                       {0, 66, 3, true},
                       {1, 65, 4, true},
                       {2, 66, 3, true},
                       {3, 66, 3, false},
                       {4, 66, 3, true},
                       {5, 65, 4, true}}));
}

TEST(MidiImportTest, AKeySignatureInTheMiddleOfATrackSpellsTheNotesAfterIt) {
    // Key 63 is D sharp in C major and E flat in F major; the second key comes in bar 2, after
    // a controller at the same tick as the note before it.
    ImportWorld world;
    SmfTrackBytes track;
    track.Meta(0, 0x59, {0, 0}).NoteOn(0, 0, 63, 100).Channel(0, 0xB0, {1, 10}).NoteOff(96, 0, 63);
    track.Meta(288, 0x59, {0xFF, 0}).NoteOn(0, 0, 63, 100).NoteOff(96, 0, 63).End();
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
    std::vector<int> signs;
    for (const auto& note : world.Notes<Note>()) signs.push_back(note->GetSharpOrFlat());
    EXPECT_EQ(signs, (std::vector<int>{3, 2}));
}

// A file whose key signature (E major) comes a few events after the first note-on at tick 0:
// the C sharp struck with it is spelt in that key, with no sign of its own.
TEST(MidiImportTest, AKeySignatureAtANotesTickSpellsItThoughItsEventComesAfter) {
    ImportWorld world;
    SmfTrackBytes track;
    track.NoteOn(0, 0, 61, 100).Channel(0, 0xB0, {7, 100}).Meta(0, 0x59, {4, 0}).NoteOff(96, 0, 61);
    track.NoteOn(0, 0, 61, 100).NoteOff(96, 0, 61).End();
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
    const auto notes = world.Notes<Note>();
    ASSERT_EQ(notes.size(), 2u);
    for (const auto& note : notes) {
        EXPECT_EQ(note->GetSharpOrFlat(), kNoAccidentalKind) << note->GetTick();
        EXPECT_EQ(note->GetPitch(), 61) << note->GetTick();
    }
}

// A played note: its start and length in semiquavers (24 ticks of 96) and its key number.
struct PlayedNote {
    int start;
    int length;
    int key;
};

// A file track in a key, its notes played as given, with the sustain pedal held throughout.
SmfTrackBytes PlayedInKey(int key, const std::vector<PlayedNote>& notes, bool pedal) {
    std::vector<std::tuple<int, int, int>> events;  // tick, on (1) or off (0), key
    for (const auto& note : notes) {
        events.emplace_back(note.start * 24, 1, note.key);
        events.emplace_back((note.start + note.length) * 24, 0, note.key);
    }
    std::sort(events.begin(), events.end());
    SmfTrackBytes track;
    track.Meta(0, 0x59, {static_cast<std::uint8_t>(key), 0});
    if (pedal) track.Channel(0, 0xB0, {64, 127});
    int time = 0;
    for (const auto& [tick, on, pitch] : events) {
        const auto delta = static_cast<std::uint32_t>(tick - time);
        if (on != 0)
            track.NoteOn(delta, 0, pitch, 100);
        else
            track.NoteOff(delta, 0, pitch);
        time = tick;
    }
    if (pedal) track.Channel(0, 0xB0, {64, 0});
    return track.End();
}

// A black key off the scale is spelt as the chord it sounds in spells it, and where it sounds
// alone as its line moves: the key alone gave flats in every flat key and sharps in every sharp
// one.
TEST(MidiImportTest, BlackKeysAreSpeltByTheirChordAndTheirLine) {
    struct Case {
        const char* what;
        int key;
        std::vector<PlayedNote> notes;
        bool pedal;
        std::map<int, int> signs;  // key number -> accidental kind
    };
    const Case cases[] = {
        {"D7 over D in F major: F sharp", -1, {{0, 8, 50}, {0, 8, 62}, {0, 8, 66}, {0, 8, 69}, {0, 8, 72}}, false,
         {{66, kSharpKind}}},
        {"the bass of D7 struck under a held D and C", -1, {{0, 16, 62}, {0, 16, 72}, {4, 4, 55}, {8, 4, 57}, {12, 4, 54}},
         false, {{54, kSharpKind}}},
        {"D minor's leading tone alone: D, C sharp, D", -1, {{0, 4, 62}, {4, 4, 61}, {8, 4, 62}}, false,
         {{61, kSharpKind}}},
        {"a chromatic neighbour over D and F in F major: D, C sharp, D", -1,
         {{0, 12, 62}, {0, 12, 65}, {0, 4, 74}, {4, 4, 73}, {8, 4, 74}}, false, {{73, kSharpKind}}},
        {"A flat with F and C in F major, though it rises to A", -1, {{0, 4, 53}, {0, 4, 60}, {0, 4, 68}, {4, 4, 69}},
         false, {{68, kFlatKind}}},
        {"a falling chromatic line in C major: flats", 0, {{0, 2, 64}, {2, 2, 63}, {4, 2, 62}, {6, 2, 61}, {8, 2, 60}},
         false, {{63, kFlatKind}, {61, kFlatKind}}},
        {"a rising chromatic line in F major: sharps", -1, {{0, 2, 60}, {2, 2, 61}, {4, 2, 62}, {6, 2, 63}, {8, 2, 64}},
         false, {{61, kSharpKind}, {63, kSharpKind}}},
        {"E flat under a chord rolled after it in D major", 2, {{0, 8, 51}, {1, 7, 58}, {2, 6, 67}}, false,
         {{51, kFlatKind}, {58, kFlatKind}}},
        {"a broken chord of E flat under the pedal in D major", 2, {{0, 2, 51}, {2, 2, 58}, {4, 2, 67}}, true,
         {{51, kFlatKind}, {58, kFlatKind}}},
        {"B natural in F major is no C flat", -1, {{0, 4, 67}, {4, 4, 71}, {8, 4, 72}}, false, {{71, kNaturalKind}}},
        {"an upper neighbour of B flat in E flat major: C flat", -3,
         {{0, 2, 68}, {2, 2, 70}, {4, 6, 71}, {10, 2, 70}, {12, 2, 67}}, false, {{71, kFlatKind}}},
        // The melodic minor's line on its way down outweighs a D sounding over it.
        {"A, G sharp, F sharp, E under a D in F major", -1,
         {{0, 1, 69}, {1, 2, 74}, {1, 1, 68}, {2, 1, 66}, {3, 1, 64}}, false, {{68, kSharpKind}, {66, kSharpKind}}},
        // A key of the scale takes the name its chord gives it where the chord clearly asks.
        {"E flat 7 in D major: D flat, not C sharp", 2, {{0, 8, 51}, {0, 8, 55}, {0, 8, 58}, {0, 8, 61}}, false,
         {{51, kFlatKind}, {58, kFlatKind}, {61, kFlatKind}}},
        // The bass E flat is struck before the chord's D flat and F: it is spelt again with them.
        {"E flat 9 broken under the pedal in D major, its top rolled", 2,
         {{0, 2, 39}, {0, 12, 69}, {1, 11, 73}, {1, 11, 77}, {2, 2, 46}, {4, 2, 55}, {6, 2, 58}, {8, 2, 61},
          {10, 2, 65}},
         true, {{39, kFlatKind}, {46, kFlatKind}, {58, kFlatKind}, {61, kFlatKind}, {73, kFlatKind}}},
        {"a German sixth in E flat major is no B7: C flat, E flat, G flat, A", -3,
         {{0, 8, 47}, {0, 8, 63}, {0, 8, 66}, {0, 8, 69}, {8, 8, 46}, {8, 8, 62}, {8, 8, 65}, {8, 8, 70}}, false,
         {{47, kFlatKind}, {63, kNoAccidentalKind}, {66, kFlatKind}, {69, kNaturalKind}}},
        {"D7 in D major keeps its C natural and F sharp", 2, {{0, 8, 50}, {0, 8, 54}, {0, 8, 57}, {0, 8, 60}}, false,
         {{54, kNoAccidentalKind}, {60, kNaturalKind}}},
        {"A major in D major keeps C sharp", 2, {{0, 8, 57}, {0, 8, 61}, {0, 8, 64}}, false,
         {{61, kNoAccidentalKind}}},
        // The common tone B flat holds the chord after G minor on the flat side.
        {"G minor, then E flat minor to the end in D major", 2,
         {{0, 8, 50}, {0, 8, 67}, {0, 8, 70}, {0, 8, 74}, {8, 16, 51}, {8, 16, 63}, {8, 16, 66}, {8, 16, 70}}, false,
         {{51, kFlatKind}, {63, kFlatKind}, {66, kFlatKind}, {70, kFlatKind}}},
        // The line's step to E outweighs the chord's C and G: no E flat beside the chord's E.
        {"G, F sharp, E, D sharp, E over C major in E minor: D sharp", 1,
         {{0, 2, 79}, {2, 2, 78}, {4, 2, 76}, {6, 2, 75}, {8, 8, 76}, {0, 2, 52}, {0, 2, 55}, {0, 2, 60}, {2, 2, 52},
          {2, 2, 55}, {2, 2, 60}, {4, 2, 52}, {4, 2, 55}, {4, 2, 60}, {6, 2, 52}, {6, 2, 55}, {6, 2, 60}, {8, 8, 48},
          {8, 8, 52}, {8, 8, 57}},
         false, {{75, kSharpKind}}},
        // Augmented sixths sound as dominant sevenths; their raised note rises to the dominant.
        {"an Italian sixth in G minor going to D: C sharp, not D flat", -2,
         {{0, 8, 51}, {0, 8, 55}, {0, 8, 61}, {0, 8, 67}, {8, 8, 50}, {8, 8, 54}, {8, 8, 62}, {8, 8, 69}}, false,
         {{61, kSharpKind}}},
        {"a German sixth in C major going to G: A flat, E flat, F sharp", 0,
         {{0, 8, 44}, {0, 8, 60}, {0, 8, 63}, {0, 8, 66}, {8, 8, 43}, {8, 8, 59}, {8, 8, 62}, {8, 8, 67}}, false,
         {{44, kFlatKind}, {63, kFlatKind}, {66, kSharpKind}}},
        {"a French sixth in A major going to E: F, not E sharp", 3,
         {{0, 8, 53}, {0, 8, 57}, {0, 8, 59}, {0, 8, 63}, {8, 8, 52}, {8, 8, 56}, {8, 8, 59}, {8, 8, 64}}, false,
         {{53, kNaturalKind}, {63, kSharpKind}}},
        // Its D rises to E flat: D, F, A flat, C flat stack in minor thirds from it.
        {"the leading note's diminished seventh in E flat major: C flat", -3,
         {{0, 8, 50}, {0, 8, 53}, {0, 8, 56}, {0, 8, 59}, {8, 8, 51}, {8, 8, 55}, {8, 8, 58}, {8, 8, 63}}, false,
         {{59, kFlatKind}}},
        {"F, F sharp, G over a held E flat and B flat", -3,
         {{0, 16, 51}, {0, 16, 58}, {0, 4, 63}, {4, 4, 65}, {8, 4, 66}, {12, 4, 67}}, false, {{66, kSharpKind}}},
        {"F, E, C under a held A flat and E flat in A flat major: E, not F flat", -4,
         {{0, 12, 68}, {0, 12, 75}, {0, 4, 53}, {4, 4, 52}, {8, 4, 48}}, false, {{52, kNaturalKind}}},
        // The key's minor has its leading tone: a diminished seventh on it (its G rising to A flat
        // as well as its D flat falling to C), or the diminished triad over a C7 chord's bass.
        {"the leading note's diminished seventh in F minor: E, not F flat", -4,
         {{0, 4, 46}, {4, 4, 55}, {4, 4, 58}, {4, 4, 61}, {4, 4, 64}, {8, 8, 41}, {8, 8, 56}, {8, 8, 60}, {8, 8, 72}},
         false, {{64, kNaturalKind}}},
        {"E, G, B flat after the bass C of C7 in F minor: E, not F flat", -4,
         {{0, 4, 48}, {4, 4, 55}, {4, 4, 58}, {4, 4, 64}, {4, 4, 76}, {8, 8, 41}, {8, 8, 56}, {8, 8, 60}, {8, 8, 72}},
         false, {{64, kNaturalKind}, {76, kNaturalKind}}},
        {"D sharp, F sharp, A after the bass B of B7 in E minor: D sharp, not E flat", 1,
         {{0, 2, 35}, {2, 2, 54}, {2, 2, 57}, {2, 2, 63}, {4, 2, 40}, {6, 2, 55}, {6, 2, 59}, {4, 4, 76}}, false,
         {{63, kSharpKind}}},
        // A passing note on its way down keeps the sign its key has in the bar, unless a note of
        // its stave sounding with it has its line's name: a B flat held over it.
        {"A, A sharp, B, C, B, A sharp, A in C major: A sharp both ways", 0,
         {{0, 1, 69}, {1, 1, 70}, {2, 1, 71}, {3, 1, 72}, {4, 1, 71}, {5, 1, 70}, {6, 1, 69}}, false,
         {{70, kSharpKind}}},
        {"the same under a B flat held from the C", 0,
         {{0, 1, 69}, {1, 1, 70}, {2, 1, 71}, {3, 1, 72}, {3, 4, 82}, {4, 1, 71}, {5, 1, 70}, {6, 1, 69}}, false,
         {{70, kFlatKind}, {82, kFlatKind}}},
    };
    for (const auto& c : cases) {
        ImportWorld world;
        ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {PlayedInKey(c.key, c.notes, c.pedal)})).success) << c.what;
        std::map<int, int> signs;
        std::multiset<int> pitches;
        for (const auto& note : world.Notes<Note>()) {
            pitches.insert(note->GetPitch());
            if (c.signs.contains(note->GetPitch())) signs[note->GetPitch()] = note->GetSharpOrFlat();
        }
        EXPECT_EQ(signs, c.signs) << c.what;
        std::multiset<int> played;
        for (const auto& note : c.notes) played.insert(note.key);
        EXPECT_EQ(pitches, played) << c.what;
    }
}

// A note's name as it is written: its letter and its signs, B flat as "Bb".
std::string NameOf(const Note& note) {
    constexpr std::array<int, 7> kSemitones = {0, 2, 4, 5, 7, 9, 11};
    const int tone = note.GetTone();
    const int letter = ((tone % 7) + 7) % 7;
    const int octave = (tone - letter) / 7;
    const int alter = note.GetPitch() - 12 * octave - kSemitones[static_cast<std::size_t>(letter)];
    const auto signs = static_cast<std::size_t>(std::abs(alter));
    return std::string(1, "CDEFGAB"[letter]) + std::string(signs, alter > 0 ? '#' : 'b');
}

// A fixture of tests/io/data/spelling imported.
void LoadSpellingFixture(ImportWorld& world, const std::string& file) {
    std::ifstream in(zt::test::SourceTree() / "tests/io/data/spelling" / file, std::ios::binary);
    EXPECT_TRUE(world.Load(SmfBytes{std::istreambuf_iterator<char>(in), {}}).success) << file;
}

// The notes of each 4/4 bar, by tick and then pitch, named as written.
std::vector<std::string> NamesByBar(const std::string& file) {
    ImportWorld world;
    LoadSpellingFixture(world, file);
    std::vector<std::tuple<int, int, std::string>> notes;
    for (const auto& note : world.Notes<Note>()) notes.emplace_back(note->GetTick(), note->GetPitch(), NameOf(*note));
    std::sort(notes.begin(), notes.end());
    const int bar = 4 * world.Song()->GetCrotchetDuration();
    std::vector<std::string> bars;
    for (const auto& [tick, pitch, name] : notes) {
        bars.resize(static_cast<std::size_t>(tick / bar) + 1);
        auto& text = bars[static_cast<std::size_t>(tick / bar)];
        text += (text.empty() ? "" : " ") + name;
    }
    return bars;
}

// A piece in E flat major, G minor and A major, typeset and written out as MIDI, with the
// chromatic chords of common practice each resolving as it should: augmented sixths (bars 2, 4,
// 12, 13, 15, 20, 23), the Neapolitan sixth (9), diminished sevenths of the key and of the
// dominant (3, 5, 11, 14, 21), secondary dominants (1, 17), chromatic passing notes up (7, 19)
// and down (22). The import names every note as the engraving does (chromatic-chords.ly).
TEST(MidiImportTest, ChromaticChordsAreSpeltAsTheEngravingSpellsThem) {
    EXPECT_EQ(NamesByBar("chromatic-chords.mid"), (std::vector<std::string>{
        "Eb G Bb Eb Eb G Bb Db",
        "Ab C Eb Ab Cb Eb A Eb",
        "Bb D Bb D D F Ab Cb",
        "Eb Eb G Bb Cb Eb Gb A",
        "Bb D F Bb A C Eb Gb",
        "Bb Bb D F Bb Ab D F",
        "Eb Bb Eb F F# G",
        "G Bb D G C C Eb G",
        "C C Eb Ab D Bb D G",
        "D A D F# G Bb D G",
        "F# A C Eb G G Bb D",
        "Eb G C# G D F# D A",
        "Eb G A C# D F# A D",
        "C# E G Bb D F# A D",
        "Eb G Bb C# D G Bb D",
        "D F# A D G G Bb D",
        "A C# E A B D# F# A",
        "E E G# B A E A C#",
        "D D F# A D F# A# B D F# B",
        "F A C D# E G# B E",
        "A A C# E G# B D F",
        "A A C# E D D F# B D F# Bb D F# A",
        "F A B D# E A C# E",
        "E G# B D A A C# E",
    }));
}

// Augmented sixths and diminished sevenths that reach their resolution one chord late, in C
// major, G minor and E flat major, typeset and written out as MIDI (late-resolutions.ly): a
// German sixth through an appoggiatura (bar 1), one going to the cadential six-four, written
// with E flat as engravers write it (3), a diminished seventh whose C sharp is struck again
// while its B flat falls (5), an Italian sixth through an appoggiatura (7), and a diminished
// seventh known by its C flat falling to B flat, its root leaping away (10). Named as the
// engraving names them, not as the dominant sevenths they sound like or by nearest names.
TEST(MidiImportTest, ChromaticChordsResolvedLateAreSpeltByTheirResolution) {
    EXPECT_EQ(NamesByBar("late-resolutions.mid"), (std::vector<std::string>{
        "C C E G Ab C Eb F#",
        "G B D A B D G C C E G",
        "Ab C Eb F# G C E G",
        "G B D G C C E C",
        "G Bb D G C# E G Bb",
        "C# E G A D D F# A",
        "G G Bb D Eb G C#",
        "D F# A E F# A D D F# A D",
        "G G Bb D",
        "D F Ab Bb Cb F Ab D",
        "Bb F Ab D Eb Eb G Bb",
        "Eb Eb G Bb",
    }));
}

// Bars of real pieces, named as their engravings name them (sounding names): a brass piece's
// trombone and tuba E under an A flat and an E flat, reached from F and C and going on to C
// (James Thistlewood's "Brassed Up", CC BY-SA 4.0, bar 9); a cello's A flat between B flat and
// E flat under the violins' C sharp and the viola's E (his "Dynamic Strings", CC BY-SA 4.0,
// bars 17-19); an Italian sixth G, B, E sharp going to G, A sharp, C sharp, F sharp in D major
// (Marc Sabatella's "Reunion", CC BY 3.0, bars 14-15); a rag's A sharp passing from A up to B
// in the right hand over the left hand's B flat, and the same A sharp again on the way down
// from C, where it needs no new sign (bar 11 of a rag typeset here); a Lied's right hand
// repeating C sharp, E, A sharp for half a bar in B minor, each A sharp alike, though the voice's
// C sharp over them goes on, past a B and a rest, to D in its next phrase (bars 4-6 of a Lied
// typeset here). Played by hand, G minor's F sharp between two Gs comes 4 ticks before the C it
// is struck with: the chord is still its line's next step (bar 10 of a siciliano typeset here,
// played).
TEST(MidiImportTest, RealBarsAreSpeltAsTheirEngravingsSpellThem) {
    struct Case {
        const char* file;
        int semiquaver;  // from the file's start
        int pitch;
        const char* names;  // of the notes there, one for each
    };
    const Case cases[] = {
        {"brassed-up-bar-9.mid", 8, 52, "E E"},
        {"brassed-up-bar-9.mid", 8, 56, "Ab"},
        {"brassed-up-bar-9.mid", 12, 52, "E"},
        {"dynamic-strings-bars-17-19.mid", 24, 44, "Ab"},
        {"dynamic-strings-bars-17-19.mid", 24, 64, "E"},
        {"dynamic-strings-bars-17-19.mid", 24, 73, "C# C#"},
        {"dynamic-strings-bars-17-19.mid", 32, 39, "Eb"},
        {"reunion-bars-14-15.mid", 12, 77, "E#"},
        {"reunion-bars-14-15.mid", 16, 70, "A#"},
        {"reunion-bars-14-15.mid", 16, 73, "C#"},
        {"cakewalk-rag-bar-11.mid", 2, 82, "A#"},
        {"cakewalk-rag-bar-11.mid", 2, 58, "Bb"},
        {"cakewalk-rag-bar-11.mid", 6, 82, "A#"},
        {"lied-bars-4-6.mid", 32, 70, "A#"},
        {"lied-bars-4-6.mid", 34, 70, "A#"},
        {"siciliano-played-bar-10.mid", 5, 78, "F#"},
        // A chord struck again keeps one name for each key: every stroke the name of the step to
        // the chord after it (D sharp to E), typeset or played.
        {"prelude-bars-9-12.mid", 24, 51, "D#"},
        {"prelude-bars-9-12.mid", 30, 51, "D#"},
        {"prelude-bars-9-12.mid", 32, 51, "D#"},
        {"prelude-bars-9-12.mid", 44, 51, "D#"},
        {"prelude-bars-9-12.mid", 46, 51, "D#"},
        {"prelude-played-bars-9-12.mid", 32, 51, "D#"},
        {"prelude-played-bars-9-12.mid", 34, 51, "D#"},
        {"prelude-played-bars-9-12.mid", 44, 51, "D#"},
        {"prelude-played-bars-9-12.mid", 46, 51, "D#"},
    };
    std::map<std::string, std::map<std::pair<int, int>, std::string>> files;
    for (const auto& c : cases) {
        if (!files.contains(c.file)) {
            ImportWorld world;
            LoadSpellingFixture(world, c.file);
            auto& names = files[c.file];
            const int semiquaver = world.Song()->GetCrotchetDuration() / 4;
            for (const auto& note : world.Notes<Note>()) {
                auto& text = names[{note->GetTick() / semiquaver, note->GetPitch()}];
                text += (text.empty() ? "" : " ") + NameOf(*note);
            }
        }
        const auto& names = files[c.file];
        const auto found = names.find({c.semiquaver, c.pitch});
        EXPECT_EQ(found != names.end() ? found->second : "none", c.names) << c.file << " " << c.semiquaver;
    }
}

// A note-on of velocity 0 with nothing to end is a note-off without its note-on: no note.
TEST(MidiImportTest, ANoteOffWithoutANoteOnMakesNothing) {
    ImportWorld world;
    SmfTrackBytes track;
    track.NoteOn(0, 0, 66, 0).NoteOn(0, 0, 66, 100).NoteOn(96, 0, 66, 0).End(960);
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
    const auto notes = world.Notes<Note>();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->GetDuration(), 240);
}

// The imported song ends at the bar line after its last note: no empty bars are printed.
TEST(MidiImportTest, TheSongEndsWithTheBarOfItsLastNote) {
    ImportWorld world;
    SmfTrackBytes track;
    track.NoteOn(0, 0, 60, 100).NoteOff(96 * 5, 0, 60).End(96 * 20);
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
    EXPECT_EQ(world.Song()->GetGlobalList()->GetEndOfSongTime(), 8 * 240);
    // A merge leaves the song's end to the song.
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {Notes(0, 62)}), true, 4000).success);
    EXPECT_EQ(world.Song()->GetGlobalList()->GetEndOfSongTime(), 8 * 240);
}

TEST(MidiImportTest, ANoteWithoutItsNoteOffEndsWithItsTrack) {
    ImportWorld world;
    SmfTrackBytes track;
    track.NoteOn(0, 0, 60, 100).NoteOn(48, 0, 64, 100).NoteOff(48, 0, 64).End(96);
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
    auto notes = world.Notes<Note>();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->GetTick(), 0);
    EXPECT_EQ(notes[0]->GetDuration(), 480);
}

TEST(MidiImportTest, UnusableEventsAreReportedAndTheImportGoesOn) {
    ImportWorld world("Debug { ShowError true }");
    zt::test::RecordingUserDialogs dialogs;
    SmfTrackBytes track;
    track.NoteOn(0, 0, 60, 100)
        .Tempo(0, 0)
        .Meta(0, 0x58, {4, 8, 24, 8})
        .Meta(0, 0x58, {0, 2, 24, 8})
        .Meta(0, 0x09, {1})
        .Meta(0, 0x59, {20, 0})
        .NoteOff(96, 0, 60)
        .End();
    ASSERT_TRUE(world.Load(SmfFileBytes(1, 96, {track})).success);
    EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{
                                   "Error loading song.mid (2) tempo of 0 microseconds per crotchet ignored",
                                   "Error loading song.mid (3) time signature 4/2^8 ignored",
                                   "Error loading song.mid (4) time signature 0/2^2 ignored",
                                   "Error loading song.mid (5) unknown meta event 0x9",
                                   "Error loading song.mid (6) key signature of 20 sharps ignored",
                               }));
    EXPECT_TRUE(world.Objects<Tempo>(*world.Song()->GetGlobalList()).empty());
    EXPECT_TRUE(world.Objects<TimeSig>(*world.Song()->GetGlobalList()).empty());
    EXPECT_EQ(world.Notes<Note>().size(), 1u);
    EXPECT_EQ(zt::io::DescribeLosses(world.file.LoadBytes(SmfFileBytes(1, 96, {track}), "song.mid", 0, false, nullptr)
                                         .losses),
              "1 key signature left out: out of range; 2 time signatures left out: out of range; 1 tempo left out: a "
              "tempo of 0");
}

// A damaged event makes the song differ from its file: the open's report tells each.
TEST(MidiImportTest, DamagedEventsAreToldInTheOpensReport) {
    struct Case {
        const char* name;
        SmfTrackBytes track;
        const char* report;
        std::size_t notes;
    };
    auto note = [] { return SmfTrackBytes().NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60); };
    const Case cases[] = {
        {"sound", note().Tempo(0, 666667).End(), "", 1},
        {"tempo of 0", note().Tempo(0, 0).End(), "1 tempo left out: a tempo of 0", 1},
        {"tempo of 2 bytes", note().Meta(0, 0x51, {0x07, 0xA1}).End(), "1 tempo left out: shorter than its kind", 1},
        {"time signature of 1 byte", note().Meta(0, 0x58, {4}).End(), "1 time signature left out: shorter than its kind",
         1},
        // A note-on and its note-off, as data bytes with no status before them.
        {"data at the start", SmfTrackBytes().Raw({0x00, 0x3C, 0x64, 0x60, 0x3C, 0x00}).End(),
         "2 MIDI events mended: data with no status byte, read as a note-on", 1},
        // Running status after a status byte of the track's own is sound.
        {"running status", SmfTrackBytes().NoteOn(0, 0, 60, 100).Running(96, {0x3C, 0x00}).End(), "", 1},
    };
    for (const auto& c : cases) {
        ImportWorld world;
        const auto result = world.Load(SmfFileBytes(0, 96, {c.track}));
        ASSERT_TRUE(result.success) << c.name;
        EXPECT_EQ(zt::io::DescribeLosses(result.losses), c.report) << c.name;
        EXPECT_EQ(world.Notes<Note>().size(), c.notes) << c.name;
    }
}

// Thousands of tracks of a name or two: each keeps a name of its own as a few would, the
// staves are numbered in file order, and the palettes hear of the lists once.
TEST(MidiImportTest, ManyTracksOfOneNameAreKeptApartAndAnnouncedOnce) {
    auto config = std::make_shared<zt::Config>(nullptr);
    zt::Context context(std::make_unique<zt::Notifier>(), config);
    context.SetSong(MakeSong(zt::ModelServices{&context, {}, context.GetNotifier(), context.GetUndoManager()},
                             config.get(), 240));
    int trackNotices = 0;
    int staveNotices = 0;
    context.GetNotifier()->ConnectEvent(zt::TrackListChanged, [&] { ++trackNotices; });
    context.GetNotifier()->ConnectEvent(zt::StaveListChanged, [&] { ++staveNotices; });
    std::vector<SmfTrackBytes> tracks(1);
    tracks[0].Tempo(0, 500000).End();
    const std::vector<std::string> given = {"Violin", "Violin", "violin 1", "Violin"};
    for (int i = 0; i < 2000; ++i)
        tracks.push_back(
            Notes(0, 60).Text(0, 0x03, i < 4 ? given[static_cast<std::size_t>(i)] : "Part " + std::to_string(i % 2)).End());
    const auto result = MidiFile(&context, "Zentavo").LoadBytes(SmfFileBytes(1, 96, tracks), "many.mid", 0, false, nullptr);
    ASSERT_TRUE(result.success);
    const auto names = context.GetSong()->GetTrackList()->GetTrackNames();
    ASSERT_EQ(names.size(), 2000u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8),
              (std::vector<std::string>{"Violin", "Violin 2", "violin 1", "Violin 3", "Part 0", "Part 1", "Part 0 2",
                                        "Part 1 2"}));
    EXPECT_EQ(names.back(), "Part 1 998");
    int number = 0;
    for (const auto& stave : *context.GetSong()->GetStaveList()) {
        EXPECT_EQ(stave->GetNumber(), number) << stave->GetName();
        EXPECT_EQ(stave->GetName(), names[static_cast<std::size_t>(number)]);
        ++number;
    }
    EXPECT_EQ(number, 2000);
    EXPECT_EQ(trackNotices, 1);
    EXPECT_EQ(staveNotices, 1);
    context.SetSong(nullptr);
}

TEST(MidiImportTest, ADamagedFileIsRefusedAndTheSongStays) {
    ImportWorld world;
    auto before = world.Song();
    world.context.SetSongTitle("Kept");
    SmfTrackBytes good;
    good.Text(0, 0x03, "Replaced").NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).End();
    SmfTrackBytes cut;
    cut.NoteOn(0, 0, 60, 100).Raw({0x00, 0xFF, 0x01, 0x40, 'x'});
    zt::test::LogCapture log;
    for (const auto& bytes : {SmfFileBytes(1, 96, {good, cut}), SmfFileBytes(1, 0, {good}),
                              SmfFileBytes(1, 0xE728, {good}), SmfBytes{'M', 'T', 'h', 'd'}}) {
        EXPECT_FALSE(world.Load(bytes).success);
        EXPECT_EQ(world.Song(), before);
        EXPECT_EQ(world.context.GetSongTitle(), "Kept");
    }
    EXPECT_NE(log.Text().find("Track 1 of the MIDI file is damaged"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("time division of 0"), std::string::npos);
    EXPECT_NE(log.Text().find("SMPTE"), std::string::npos);
}

}  // namespace

namespace {

TEST(MidiImportTest, TheMidiFileTypeLoadsThroughTheFileObject) {
    ImportWorld world;
    zt::test::TempDir dir;
    const auto path = dir / "tune.MID";
    auto track = Notes(0, 60);
    const auto bytes = SmfFileBytes(1, 96, {track.End()});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto kind = zt::io::FileObjectKind(zt::io::FileTypeByExtension(path));
    auto loader = zt::io::MakeFileObject(kind, &world.context, "Zentavo");
    ASSERT_TRUE(std::dynamic_pointer_cast<MidiFile>(loader));
    const auto result = loader->Load(path, 0, 0, false, false, nullptr);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(world.Notes<Note>().size(), 1u);
    EXPECT_FALSE(loader->Load(dir / "missing.mid", 0, 0, false, false, nullptr).success);
}

}  // namespace
