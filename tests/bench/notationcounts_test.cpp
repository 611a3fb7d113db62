// The counts of written music a pianist would call wrong: that each sees what it claims on small
// songs, and the counts of the example songs, the realistic songs and real piano pieces, which
// must not grow.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "core/tones.h"
#include "display/displayclasses.h"
#include "layoutcheck.h"
#include "notation/endofsong.h"
#include "notation/notationclasses.h"
#include "notation/ornament.h"
#include "notationcounts.h"
#include "notes/connectorclasses.h"
#include "notes/note.h"
#include "realistic_songs.h"
#include "song/notelist.h"
#include "song/song.h"
#include "songbuilder.h"
#include "support/main_frame.h"
#include "support/smf_bytes.h"
#include "support/source_tree.h"

namespace zt::test {
namespace {

namespace counts = notationcounts;
using songs::Tone;

constexpr int c = songs::SongBuilder::kCrotchet;

// One stave and one track in 4/4 (or the time given), to write small bars into.
class SmallSong {
public:
    explicit SmallSong(int clef = 0, int numerator = 4, int denominator = 4) : song(*world.context) {
        stave = song.AddStave("Piano", clef);
        track = song.AddTrack("Piano", 0, 0, "Piano");
        song.AddTimeSignature(0, numerator, denominator);
    }

    std::shared_ptr<Note> Add(int tick, int tone, int duration, int kind = kNoAccidentalKind) {
        if (kind == kNoAccidentalKind) return song.AddNote(track, stave, tick, tone, duration);
        auto note = CreateNote(Services(), track, stave, {.tick = tick, .tone = tone, .flags = {.m_sharpOrFlat = kind}},
                               {.duration = duration, .velocity = 100});
        song.GetSong()->GetNoteList()->Attach(note);
        return note;
    }
    void Rest(int tick, int glyph) { CreateOrnament(Services(), track, stave, tick, Tone(4, 4), glyph, 0)->AddToSongList(0); }
    ModelServices Services() {
        return {world.context.get(), song.GetSong(), world.context->GetNotifier(), world.context->GetUndoManager()};
    }
    const ISong& Song() const { return *song.GetSong(); }

    songs::SongWorld world;
    songs::SongBuilder song;
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Track> track;
};

TEST(NotationCounts, BarsThatDoNotAddUpAreFoundByVoice) {
    struct Case {
        const char* name;
        std::function<void(SmallSong&)> write;
        int expected;
    };
    const int middle = Tone(6, 4);
    const std::vector<Case> cases = {
        {"four crotchets", [&](SmallSong& s) { for (int b = 0; b < 4; ++b) s.Add(b * c, middle, c); }, 0},
        {"a minim, a crotchet and a crotchet rest",
         [&](SmallSong& s) { s.Add(0, middle, 2 * c); s.Add(2 * c, middle, c); s.Rest(3 * c, 116); }, 0},
        {"a bar's rest beside a bar of notes",
         [&](SmallSong& s) { s.Add(0, middle, 4 * c); s.Rest(4 * c, kSemibreveRestGlyph); }, 0},
        {"a gap where a rest belongs", [&](SmallSong& s) { s.Add(0, middle, c); s.Add(2 * c, middle, 2 * c); }, 1},
        {"a minim chord between quavers, one rhythm for two lines",
         [&](SmallSong& s) {
             s.Add(0, middle, c / 2); s.Add(c / 2, middle, 2 * c); s.Add(c / 2, middle - 7, c / 2);
             s.Add(c, middle, 3 * c);
         }, 1},
        {"a note across the bar line", [&](SmallSong& s) { s.Add(0, middle, 3 * c); s.Add(3 * c, middle, 2 * c); s.Add(5 * c, middle, 3 * c); }, 2},
        {"a rest over a note", [&](SmallSong& s) { s.Add(0, middle, 4 * c); s.Rest(0, 114); }, 1},
        {"a triplet of quavers and three crotchets",
         [&](SmallSong& s) {
             const auto first = s.Add(0, middle, c / 2);
             s.Add(c / 3, middle, c / 2);
             const auto last = s.Add(2 * c / 3, middle, c / 2);
             first->TupletTo(last->GetSelf(), 3);
             for (int b = 1; b < 4; ++b) s.Add(b * c, middle, c);
         }, 0},
        {"a bar of only rests is no voice's bar", [&](SmallSong& s) { s.Rest(0, 114); }, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SmallSong song;
        test.write(song);
        EXPECT_EQ(counts::BarsNotAddingUp(song.Song()), test.expected);
    }
}

// A semibreve rest at a bar's start is the whole-bar rest only alone in its bar; beside notes it
// holds a semibreve, as in the first half of a 4/2 bar or the first two thirds of a 3/2 one.
TEST(NotationCounts, ASemibreveRestBesideNotesHoldsItsOwnLength) {
    struct Case {
        const char* name;
        int numerator;
        int denominator;
        int noteAt;
        int expected;
    };
    for (const Case& test : {Case{"4/2: semibreve rest, semibreve", 4, 2, 4 * c, 0},
                             Case{"3/2: semibreve rest, minim", 3, 2, 4 * c, 0},
                             Case{"3/2: semibreve rest over a note", 3, 2, 2 * c, 1},
                             Case{"2/4: semibreve rest over a note", 2, 4, c, 1}}) {
        SCOPED_TRACE(test.name);
        SmallSong song(0, test.numerator, test.denominator);
        song.Rest(0, kSemibreveRestGlyph);
        const int barLength = test.numerator * 4 * c / test.denominator;
        song.Add(test.noteAt, Tone(6, 4), barLength - test.noteAt);
        EXPECT_EQ(counts::BarsNotAddingUp(song.Song()), test.expected);
    }
}

TEST(NotationCounts, TwoVoicesOnOneStaveEachFillTheirOwnBars) {
    SmallSong song;
    const auto lower = song.song.AddTrack("Left", 1, 0, "Piano");
    song.Add(0, Tone(0, 5), 4 * c);
    for (int b = 0; b < 4; ++b) song.song.AddNote(lower, song.stave, b * c, Tone(0, 4), c, false);
    EXPECT_EQ(counts::BarsNotAddingUp(song.Song()), 0);
}

// A run's heads beyond three ledger lines weigh their lines beyond the third: four on the
// fourth line are a passage, as are two on the fifth, or one on the seventh alone.
TEST(NotationCounts, RunsOfHeadsWeighedByTheirLedgerLinesArePassages) {
    struct Case {
        int clef;
        int tone;
        int notes;
        int expected;
        // The heads of each chord, a third apart down from the tone.
        int heads = 1;
    };
    // Treble stave: the middle line is B4; D3 stands on the fourth ledger line below it, B2 on
    // the fifth, G2 on the sixth, E2 on the seventh.
    const Case cases[] = {
        {0, Tone(1, 3), 4, 1},     // D3 on a treble stave: beyond
        {0, Tone(1, 3), 3, 0},     // three in a row are not a passage
        {0, Tone(1, 3), 2, 1, 2},  // two dyads with B2 under D3 weigh six
        {0, Tone(1, 3), 1, 0, 2},  // one weighs three
        {0, Tone(1, 3), 1, 1, 4},  // a chord of four down to E2 far more
        {0, Tone(6, 2), 2, 1},     // B2: two in a row
        {0, Tone(6, 2), 1, 0},     // one keeps its ledger lines
        {0, Tone(4, 2), 1, 0},     // as does G2
        {0, Tone(2, 2), 1, 1},     // E2 is a passage alone
        {0, Tone(0, 4), 8, 0},     // middle C: one ledger line
        {0, Tone(4, 6), 4, 1},     // G6 above: four ledger lines
        {0, Tone(4, 6), 3, 0},
        {0, Tone(6, 6), 2, 1},     // B6: five
        {0, Tone(2, 6), 4, 0},     // E6: three
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.tone) + " x" + std::to_string(test.notes) + " of " +
                     std::to_string(test.heads));
        SmallSong song(test.clef);
        for (int n = 0; n < test.notes; ++n) {
            for (int head = 0; head < test.heads; ++head) song.Add(n * c, test.tone - 2 * head, c);
        }
        EXPECT_EQ(counts::PassagesBeyondThreeLedgerLines(song.Song()), test.expected);
    }
    // A harp's sweep from far below: G2, then a dyad of F3 over D3, then into the stave. Two
    // heads beyond three ledger lines, the first so far out that they are a passage together.
    {
        SmallSong song;
        song.Add(0, Tone(4, 2), c);
        song.Add(c, Tone(1, 3), c);
        song.Add(c, Tone(3, 3), c);
        song.Add(2 * c, Tone(2, 4), c);
        EXPECT_EQ(counts::PassagesBeyondThreeLedgerLines(song.Song()), 1);
    }
    // Octaves count as their upper heads: D3 under D4 four times is no passage.
    {
        SmallSong song;
        for (int n = 0; n < 4; ++n) {
            song.Add(n * c, Tone(1, 3), c);
            song.Add(n * c, Tone(1, 4), c);
        }
        EXPECT_EQ(counts::PassagesBeyondThreeLedgerLines(song.Song()), 0);
    }
    // A chord counts only its heads beyond three ledger lines; one with none breaks the run.
    SmallSong song;
    for (int n = 0; n < 5; ++n) {
        song.Add(n * c, Tone(6, 4), c);
        if (n != 2) song.Add(n * c, Tone(1, 3), c);
    }
    EXPECT_EQ(counts::PassagesBeyondThreeLedgerLines(song.Song()), 0);
}

// A sweep (four or more onsets each higher, or each lower, than the one before, over an octave
// or more) gives its far heads less time to read the quicker it goes: they weigh their ledger
// lines beyond the third times its notes per crotchet, up to four.
TEST(NotationCounts, AQuickSweepsFarHeadsWeighMoreThanASlowOnes) {
    struct Case {
        const char* name;
        int clef;
        std::vector<int> tones;
        int step;
        int expected;
    };
    // Treble: E4 up the chord to G6, the fourth ledger line. Bass: from E2 up to D5, on the fifth
    // over the bass stave, as a harp's arpeggio climbs.
    const std::vector<int> toG6 = {Tone(2, 4), Tone(4, 4), Tone(0, 5), Tone(2, 5), Tone(5, 5), Tone(0, 6), Tone(2, 6), Tone(4, 6)};
    const std::vector<int> toD5 = {Tone(2, 2), Tone(4, 2), Tone(0, 3), Tone(4, 3), Tone(0, 4), Tone(4, 4), Tone(6, 4), Tone(1, 5)};
    const Case cases[] = {
        {"32nds up to the fourth ledger line", 0, toG6, c / 8, 1},
        {"semiquavers", 0, toG6, c / 4, 1},
        {"quavers touch it once", 0, toG6, c / 2, 0},
        {"crotchets", 0, toG6, c, 0},
        {"32nds down from it", 0, {toG6.rbegin(), toG6.rend()}, c / 8, 1},
        {"32nds turning back before it", 0, {Tone(0, 6), Tone(2, 6), Tone(0, 6), Tone(4, 6), Tone(2, 6)}, c / 8, 0},
        {"32nds within an octave", 0, {Tone(5, 5), Tone(0, 6), Tone(2, 6), Tone(4, 6)}, c / 8, 0},
        {"quavers onto the fifth over the bass stave", 1, toD5, c / 2, 1},
        {"crotchets onto it", 1, toD5, c, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SmallSong song(test.clef);
        for (std::size_t n = 0; n < test.tones.size(); ++n)
            song.Add(static_cast<int>(n) * test.step, test.tones[n], test.step);
        EXPECT_EQ(counts::PassagesBeyondThreeLedgerLines(song.Song()), test.expected);
    }
}

TEST(NotationCounts, TiesWithinABarThatOneValueWritesAreNeedless) {
    struct Case {
        const char* name;
        int start;
        int first;
        int second;
        int expected;
        int numerator = 4;
        int denominator = 4;
    };
    const Case cases[] = {
        {"two crotchets on the beat: a minim", 0, c, c, 1},
        {"crotchet tied to crotchet from beat two: a syncopated minim", c, c, c, 1},
        {"quaver tied to crotchet: a dotted crotchet", 0, c / 2, c, 1},
        {"semiquaver tied to quaver: a dotted quaver", c, c / 4, c / 2, 1},
        {"a dotted crotchet off the beat is tied at the beat", c / 2, c / 2, c, 0},
        {"crotchet tied to a dotted crotchet is no one value", 0, c, 3 * c / 2, 0},
        {"across the bar line", 3 * c, c, c, 0},
        // A value that would hide a beat it crosses: the tie shows the beat.
        {"semiquaver tied over the beat of 2/4 to a semiquaver", 3 * c / 4, c / 4, c / 4, 0, 2, 4},
        {"dotted crotchet tied to a quaver at the start of 6/8", 0, 3 * c / 2, c / 2, 0, 6, 8},
        {"crotchet tied to a quaver from the second quaver of 6/8", c / 2, c, c / 2, 0, 6, 8},
        {"quaver tied to a quaver within a beat of 6/8: a crotchet", 0, c / 2, c / 2, 1, 6, 8},
        {"dotted crotchet tied to a dotted crotchet: a dotted minim", 0, 3 * c / 2, 3 * c / 2, 1, 6, 8},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SmallSong song(0, test.numerator, test.denominator);
        const auto a = song.Add(test.start, Tone(0, 5), test.first);
        const auto b = song.Add(test.start + test.first, Tone(0, 5), test.second);
        song.song.Tie(a, b);
        EXPECT_EQ(counts::NeedlessTies(song.Song(), false), test.expected);
    }
}

// Two strokes of one key at one tick of a voice are one head for two strokes; a unison of two
// voices, or two keys struck together, are not.
TEST(NotationCounts, TwoStrokesOfOneKeyAtOneTickOfAVoiceAreListed) {
    struct Case {
        const char* name;
        int secondTone;
        bool otherTrack;
        std::size_t expected;
    };
    const Case cases[] = {
        {"one key twice in one voice", Tone(0, 5), false, 1},
        {"a third", Tone(2, 5), false, 0},
        {"one key in two voices", Tone(0, 5), true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SmallSong song;
        song.Add(0, Tone(0, 5), c / 8);
        const auto other = test.otherTrack ? song.song.AddTrack("Piano 2", 1, 0, "Piano") : song.track;
        song.song.AddNote(other, song.stave, 0, test.secondTone, c / 8);
        song.Add(c / 8, Tone(0, 5), c / 8);
        const auto places = counts::FindUnisonStrokes(song.Song());
        EXPECT_EQ(counts::UnisonStrokes(song.Song()), static_cast<int>(test.expected));
        ASSERT_EQ(places.size(), test.expected);
        for (const auto& place : places) EXPECT_EQ(place.tick, 0);
    }
}

TEST(NotationCounts, SignsTheKeyOrTheBarAlreadyGivesAreNeedless) {
    const int f = Tone(3, 5);
    struct Case {
        const char* name;
        int key;
        std::vector<std::pair<int, int>> notes;  // tick and accidental kind, all on F5
        int expected;
    };
    const std::vector<Case> cases = {
        {"a sharp, then the same sharp in the bar", 0, {{0, kSharpKind}, {c, kSharpKind}}, 1},
        {"a sharp, then its natural", 0, {{0, kSharpKind}, {c, kNaturalKind}}, 0},
        {"a natural on a plain F", 0, {{0, kNaturalKind}}, 1},
        {"a sharp in G major", 1, {{0, kSharpKind}}, 1},
        {"a natural in G major", 1, {{0, kNaturalKind}}, 0},
        {"the sharp again in the next bar", 0, {{0, kSharpKind}, {4 * c, kSharpKind}}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SmallSong song;
        if (test.key != 0) song.song.AddKey(song.stave, 0, test.key);
        for (const auto& [tick, kind] : test.notes) song.Add(tick, f, c, kind);
        EXPECT_EQ(counts::NeedlessAccidentals(*song.world.context), test.expected);
    }
    // A key on another stave (a transposing part's) is no key of this one: its F sharp needs
    // its sign.
    {
        SmallSong song;
        const auto other = song.song.AddStave("Horn", 0);
        song.song.AddKey(other, 0, 1);
        song.Add(0, f, c, kSharpKind);
        EXPECT_EQ(counts::NeedlessAccidentals(*song.world.context), 0);
    }
    // A note tied from the bar before shows no sign: the tie carries its pitch.
    SmallSong song;
    const auto held = song.Add(3 * c, f, c, kSharpKind);
    const auto tied = song.Add(4 * c, f, c, kSharpKind);
    song.song.Tie(held, tied);
    EXPECT_EQ(counts::NeedlessAccidentals(*song.world.context), 1);
}

TEST(NotationCounts, NotesBeyondTheFilesNoteOnsAreCounted) {
    SmfTrackBytes track;
    // A note-off of a key never struck, a note-on of velocity 0 (a note-off) and one real note.
    track.NoteOff(0, 0, 66).NoteOn(0, 0, 60, 100).NoteOn(96, 0, 60, 0).NoteOn(0, 0, 62, 0).End();
    const auto noteOns = counts::NoteOnsByPitch(SmfFileBytes(0, 96, {track}));
    EXPECT_EQ(noteOns[60], 1);
    EXPECT_EQ(noteOns[62], 0);
    EXPECT_EQ(noteOns[66], 0);
    SmallSong song;
    song.Add(0, Tone(0, 4), c);
    song.Add(c, Tone(0, 4), c);
    song.Add(2 * c, Tone(3, 4), c, kSharpKind);  // F#4, 66
    EXPECT_EQ(counts::NotesBeyond(song.Song(), noteOns), 2);
    EXPECT_EQ(counts::NoteOnsByPitch(SmfBytes{1, 2, 3}), counts::PitchCounts{});
}

// A note written under an 8va line is the file's note an octave above its step: it is no note
// without a note-on.
TEST(NotationCounts, ANoteUnderAnOctaveLineIsCountedAtTheKeyItSounds) {
    SmfTrackBytes track;
    track.NoteOn(0, 0, 72, 100).NoteOn(96, 0, 72, 0).End();
    const auto noteOns = counts::NoteOnsByPitch(SmfFileBytes(0, 96, {track}));
    SmallSong song;
    song.Add(0, Tone(0, 4), c);
    EXPECT_EQ(counts::NotesBeyond(song.Song(), noteOns), 1);
    CreateHighOctaveRegion(song.Services(), song.track, song.stave, 0, c, Tone(5, 5))->AddToSongList(0);
    EXPECT_EQ(counts::NotesBeyond(song.Song(), noteOns), 0);
}

TEST(NotationCounts, TheReportHasOneLineForEachCount) {
    const counts::Counts some{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(counts::FormatCounts(some),
              "bars not adding up: 1\npassages beyond three ledger lines: 2\nempty bars after the end: 3\n"
              "needless accidentals: 4\nneedless ties: 5\nnotes without a note-on: 6\nunison strokes: 7");
    counts::Counts sum = some;
    sum += some;
    EXPECT_EQ(sum, (counts::Counts{2, 4, 6, 8, 10, 12, 14}));
}

// Songs opened in a main window of their own, as layout_check opens them.
class NotationCountSongs : public MainFrameTest {
protected:
    NotationCountSongs() {
        InstallNotationClasses();
        InstallConnectorClasses();
        InstallDisplayClasses();
    }

    // Opened as File > Open opens it, laid out by Auto Layout when asked, and counted: the
    // collisions are left to the collision check, which opens the same songs.
    counts::Counts Check(const std::filesystem::path& file, bool autoLayout = false) {
        OpenFrame();
        if (!frame->OpenSongFile(file, MidiFilterKind::Default)) {
            ADD_FAILURE() << "cannot open " << file;
            return {};
        }
        owl::TDialogTester::Pump();
        const int beyond = file.extension() == ".mid" ? counts::NotesWithoutANoteOn(Context(), file) : 0;
        if (autoLayout) layoutcheck::RunAutoLayout(Context());
        auto found = counts::CountSong(Context());
        found.notesWithoutANoteOn = beyond;
        frame.reset();
        return found;
    }

    std::filesystem::path Realistic(const std::string& name) {
        return bench::WriteRealisticSong(home.Path(), name);
    }

    std::filesystem::path Installed(const std::string& name) {
        OpenFrame();
        auto path = MusicPath(name);
        frame.reset();
        return path;
    }
};

// One bar of music: the page goes on with empty bars to its end unless the song's end is marked.
TEST_F(NotationCountSongs, BarsPrintedAfterTheLastNoteAreCounted) {
    const auto write = [this](bool marked) {
        SmallSong song;
        for (int b = 0; b < 4; ++b) song.Add(b * c, Tone(0, 5), c);
        if (marked) CreateEndOfSong(song.Services(), 4 * c)->AddToSongList(0);
        const auto path = home / (marked ? "marked.ztw" : "unmarked.ztw");
        EXPECT_TRUE(songs::SaveSong(*song.world.context, path));
        return path;
    };
    EXPECT_GT(Check(write(false)).emptyBarsAfterTheEnd, 0);
    EXPECT_EQ(Check(write(true)).emptyBarsAfterTheEnd, 0);
}

struct CountCeiling {
    const char* file;
    bool autoLayout;
    counts::Counts counts;
};

// The counts as the import and the layout stand: a change may lower them, never raise them.
// Lower a figure when a fix lowers it, so that the fix stays. The .mid files of tests/bench/data
// are pieces typeset by LilyPond, "played" (humanised) or merged into one track, or played as its
// articulation script plays them (each note let go at 7/8 of its value, staccatos at half).
constexpr CountCeiling kCountCeilings[] = {
    {"evening-song.ztw", false, {0, 0, 11, 0, 0, 0, 0}},
    {"little-waltz.ztw", false, {0, 0, 11, 0, 0, 0, 0}},
    {"evening-song.ztw", true, {0, 0, 11, 0, 0, 0, 0}},
    {"little-waltz.ztw", true, {0, 0, 11, 0, 0, 0, 0}},
    // A part of two hands on one track (the piano song) stands on two
    // staves: the import's unquantised bars are counted on each.
    // Passages are counted by heads: a chord by those of its heads far off the stave. Heads
    // weigh their ledger lines beyond the third, so that the import's short runs far off the
    // stave (a piccolo's top notes, a harp's low start) count too.
    // A sweep's far heads weigh more the quicker it goes: the import's quick runs up to the
    // fourth or fifth ledger line (a harp's arpeggios, a flute's runs) count too.
    // Lines of notes let go at half their spacing are staccatos at the spacing, where they left
    // their bars short.
    {"orchestral.mid", false, {2263, 617, 0, 0, 0, 0, 945}},
    {"piano.mid", false, {480, 50, 0, 0, 0, 0, 0}},
    {"type0.mid", false, {428, 68, 0, 0, 0, 0, 118}},
    // Runs far over a treble stave or under a bass stave are written under octave lines.
    // A drum head's sign is never drawn, so never needless.
    // Drum strokes are written up to the next stroke, never tied; a semibreve rest beside the
    // notes of a long bar holds a semibreve, not the bar.
    // Arpeggios left to ring are written up to each next onset as they are heard.
    // A key struck twice at once in one voice (two horns or violins in unison on one track) is
    // one head.
    {"orchestral.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // Chords held under a melody that strikes their keys again are one held chord, not chains
    // of tied semiquavers.
    // Lines that go on together from one onset to the next keep their staves.
    // The left hand's quavers climbing into the right hand's range stay on its stave, where
    // they broke the right hand's voices into tied pieces. A chord held under a melody that
    // strikes its keys again, ending on one of them, is one held chord too.
    {"piano.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    {"type0.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // Passages counted by heads: the harp's sweeps starting in dyads far below the stave.
    // Heads weighed by their ledger lines beyond the third.
    // The viola reads the alto clef.
    // Sweeps weighed by their pace.
    // Quavers and crotchets let go a little early and then played at 80 % are written to the
    // next note, where they left their bars short.
    {"orchestral-export.mid", false, {1352, 426, 0, 0, 0, 0, 178}},
    // A harp's sweeps from its lowest strings take the bass clef for their low notes, right
    // after a bass-clef passage too.
    // A harp's top note struck again and again while it rings is the arpeggio's quavers, not
    // chains of tied pieces.
    // The last stroke of a roll in 64ths stays in its bar, where a 32nd grid carried it onto
    // the note after the roll and cut that note in two.
    // A harp's arpeggio turning at its top, the way down striking keys that still ring, is
    // quavers whichever press of a key each note-off was paired with.
    // A sweep starting in dyads far below the stave takes the bass clef for them: a chord is as
    // many notes to read off the ledger lines as it has heads there.
    // Two trombones in unison on one track are one head; a roll in 32nd sextuplets after a
    // straight roll, or ending at the half of a beat, is written in sextuplets, each stroke at
    // its own place.
    {"orchestral-export.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    {"data/chorale.mid", false, {9, 0, 0, 0, 0, 0, 0}},
    {"data/chorale.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    {"data/gymnopedie-played-onetrack.mid", false, {30, 0, 0, 0, 0, 0, 0}},
    {"data/gymnopedie-played-onetrack.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    {"data/chopin-e-minor-played.mid", false, {26, 0, 0, 0, 0, 0, 0}},
    {"data/chopin-e-minor-played.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    {"data/chorale-played-onechannel.mid", false, {16, 0, 0, 0, 0, 0, 0}},
    // The tenor stays on the bass's stave where the bass falls further below it than a hand
    // reaches: two voices on each stave, none tied across the beat.
    {"data/chorale-played-onechannel.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    {"data/short-notes-articulated.mid", false, {6, 0, 0, 0, 0, 0, 0}},
    {"data/short-notes-articulated.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // A tenor held under the quavers of the same hand, which strike its key again.
    {"data/schumann-album-leaf-played-onechannel.mid", false, {14, 0, 0, 0, 0, 0, 2}},
    // A tenor's minim struck in unison with the line beside it is a voice of its own, kept whole.
    {"data/schumann-album-leaf-played-onechannel.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // Notes that go on in one hand's rhythm stay on its stave.
    // Short runs on the fifth and sixth ledger lines over the upper stave weigh passages too.
    // The right hand's quavers climbing to C8 are a sweep: under the octave line its last two
    // notes still stand on the fourth and fifth ledger lines, where only a line of two octaves
    // would take them off.
    {"data/climbing-left-hand-onechannel.mid", false, {10, 4, 0, 0, 0, 0, 2}},
    {"data/climbing-left-hand-onechannel.mid", true, {0, 1, 0, 0, 0, 0, 0}},
    // A held bass let go where the arpeggio over it strikes its key again.
    // Its arpeggio's quick sweeps far over the bass stave are passages.
    {"data/heldbass.mid", false, {9, 2, 0, 0, 0, 0, 0}},
    {"data/heldbass.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // A piano piece of two tracks written out by a notation program (Reunion, Marc Sabatella,
    // CC BY 3.0): its last bar holds a bass under a sweep of four octaves, which the treble clef
    // and an octave line write over the held note. A crotchet struck under a dotted chord is
    // the lower voice.
    {"data/reunion.mid", false, {24, 1, 0, 0, 0, 0, 0}},
    // A crotchet triplet opening with a rest over a held bass note: the triplet over two beats,
    // the held note whole in a voice of its own. A held note over a minim and moving chords is
    // three voices, and a chord held around a line moving inside it the lower voice.
    // The last bar's sweep of 32nds goes to A7: under its octave line it still ends on the
    // fourth ledger line, a passage that a line of one octave cannot take off.
    {"data/reunion.mid", true, {0, 1, 0, 0, 0, 0, 0}},
    // A swung lead sheet of the same author written out by the same program: an off-beat
    // quaver struck late and held through the next bar is a quaver tied to a semibreve.
    {"data/unclaimed-gift.mid", false, {39, 0, 0, 0, 0, 0, 0}},
    {"data/unclaimed-gift.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // Triplets that open with rests or hold one: rests of the tuplet fill its time.
    {"data/triplet-rests-played.mid", false, {8, 0, 0, 0, 0, 0, 0}},
    {"data/triplet-rests-played.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // Crotchet triplets over two beats, opening with a rest over a held note or in silence, or
    // whole: each a tuplet, the held notes a voice of their own.
    {"data/crotchet-triplets-played.mid", false, {8, 0, 0, 0, 0, 0, 0}},
    {"data/crotchet-triplets-played.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // Minim triplets over 4/4 bars, whole or opening with a rest over a held note: each a
    // tuplet over its bar, no note cut to the straight grid and tied on.
    {"data/minim-triplets-played.mid", false, {7, 0, 0, 0, 0, 0, 0}},
    {"data/minim-triplets-played.mid", true, {0, 0, 0, 0, 0, 0, 0}},
    // An orchestral excerpt typeset with LilyPond (its MIDI output): the harp's sweeps of 32nds
    // and 64ths up to the fourth and fifth ledger lines over the treble stave, which LilyPond
    // prints under an 8va line, go under one.
    {"data/orchestral-excerpt.mid", false, {68, 4, 0, 0, 0, 0, 0}},
    {"data/orchestral-excerpt.mid", true, {0, 0, 0, 0, 0, 0, 0}},
};

TEST_F(NotationCountSongs, ExampleRealisticAndRealSongsAreWrittenNoWorseThanTheyWere) {
    for (const CountCeiling& ceiling : kCountCeilings) {
        const std::string name = ceiling.file;
        SCOPED_TRACE(name + (ceiling.autoLayout ? " after Auto Layout" : ""));
        const auto path = name.ends_with(".ztw")     ? Installed(name)
                          : name.starts_with("data/") ? SourceTree() / "tests" / "bench" / name
                                                      : Realistic(name);
        const auto found = Check(path, ceiling.autoLayout);
        const auto& most = ceiling.counts;
        EXPECT_LE(found.barsNotAddingUp, most.barsNotAddingUp);
        EXPECT_LE(found.passagesBeyondThreeLedgerLines, most.passagesBeyondThreeLedgerLines);
        EXPECT_LE(found.emptyBarsAfterTheEnd, most.emptyBarsAfterTheEnd);
        EXPECT_LE(found.needlessAccidentals, most.needlessAccidentals);
        EXPECT_LE(found.needlessTies, most.needlessTies);
        EXPECT_LE(found.notesWithoutANoteOn, most.notesWithoutANoteOn);
        EXPECT_LE(found.unisonStrokes, most.unisonStrokes);
    }
}

}  // namespace
}  // namespace zt::test
