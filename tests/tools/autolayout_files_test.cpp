// The automatic layout on small real files: a minuet typeset and written out as a MIDI file
// (every note on the grid), a piece in triplets, and the same files with each note moved a
// few milliseconds at random, as a person plays them; a piece in 6/8 written by hand; a swung
// brass piece as an engraving program plays it; two bars of a harp's sweeps from the realistic
// orchestral export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/iselectlist.h"
#include "dlg/autolayoutdlg.h"
#include "io/midifile.h"
#include "io/zt2file.h"
#include "notation/clef.h"
#include "notation/ornament.h"
#include "notes/note.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/track.h"
#include "support/song_world.h"
#include "support/source_tree.h"
#include "tools/autolayout.h"

namespace zt::test {
namespace {

// A file imported into a song of its own, every object selected.
struct ImportedFile {
    explicit ImportedFile(const std::string& name) {
        std::ifstream in(SourceTree() / "tests/tools/data" / name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        if (name.ends_with(".ztw")) {
            Load(bytes);
            return;
        }
        io::MidiFile file(&world.context, "Zentavo");
        file.LoadBytes(bytes, name, 0, false, nullptr);
    }
    // A song file's bytes, as a saved song is read back.
    explicit ImportedFile(std::span<const std::uint8_t> ztw) { Load(ztw); }
    void Load(std::span<const std::uint8_t> ztw) {
        io::ZT2File file(&world.context, "Zentavo");
        file.LoadBytes(ztw, 0, 0, false, false, nullptr);
    }
    std::optional<std::vector<std::uint8_t>> Saved() {
        return io::ZT2File(&world.context, "Zentavo").SaveBytes(0, io::ZT2File::kSaveRevision, true, nullptr);
    }
    std::shared_ptr<ISong> Song() const { return world.context.GetSong(); }
    // The engine at the options' defaults on the whole song, as the command runs it; again,
    // on the passage a run before left selected.
    void LayOut(bool selectAll = true) {
        if (selectAll) Song()->SelectAll();
        Song()->StartNewOperation("Auto Layout");
        const dlg::AutoLayoutArgs args;
        CreateAutoLayout(Song(), Song()->GetCrotchetDuration(), *world.context.GetDurationNames(), &args, true,
                         MakeSongRestCreator(world.context))
            ->Run();
    }
    // Each stave's notes as written: tick:tone/length, ~ when tied on.
    std::map<std::string, std::string> Rhythm() const {
        std::map<std::string, std::ostringstream> staves;
        for (const auto& [key, entry] : *Song()->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get()))
                staves[note->GetStave()->GetName()] << note->GetTick() << ":" << note->GetTone() << "/"
                                                      << note->GetDuration() << (note->GetTieRight() ? "~" : "") << " ";
        }
        std::map<std::string, std::string> result;
        for (const auto& [title, text] : staves) result[title] = text.str();
        return result;
    }
    // Each tuplet as first tick-last tick/count.
    std::string Tuplets() const {
        std::ostringstream out;
        for (const auto& [key, entry] : *Song()->GetExtrasList()) {
            const auto* tuplet = dynamic_cast<const Triplet*>(entry.get());
            const auto* from = tuplet ? dynamic_cast<const MusicObjectImpl*>(tuplet->GetFromNote().get()) : nullptr;
            const auto* to = tuplet ? dynamic_cast<const MusicObjectImpl*>(tuplet->GetToNote().get()) : nullptr;
            if (from && to) out << from->GetTick() << "-" << to->GetTick() << "/" << tuplet->GetCount() << " ";
        }
        return out.str();
    }
    // Each voice's notes as written, by stave and track: tick:tone/length, ~ when tied on.
    std::map<std::string, std::string> Voices() const {
        std::map<std::string, std::ostringstream> voices;
        for (const auto& [key, entry] : *Song()->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get()))
                voices[note->GetStave()->GetName() + " " + note->GetTrack()->GetName()]
                    << note->GetTick() << ":" << note->GetTone() << "/" << note->GetDuration()
                    << (note->GetTieRight() ? "~" : "") << " ";
        }
        std::map<std::string, std::string> result;
        for (const auto& [voice, text] : voices) result[voice] = text.str();
        return result;
    }
    // A stave's notes and rests from one tick to another: n tick:tone/length, . when staccato,
    // ~ when tied on; r tick:glyph.
    std::string Written(const std::string& stave, int from, int to) const {
        std::ostringstream out;
        for (const auto& [key, entry] : *Song()->GetNoteList()) {
            const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
            if (!object || object->GetStave()->GetName() != stave || object->GetTick() < from ||
                object->GetTick() >= to)
                continue;
            if (const auto* note = dynamic_cast<const Note*>(object))
                out << "n" << note->GetTick() << ":" << note->GetTone() << "/" << note->GetDuration()
                    << (note->GetArticulation() == Note::kStaccato ? "." : "") << (note->GetTieRight() ? "~" : "")
                    << " ";
            else if (const auto* rest = dynamic_cast<const Ornament*>(object))
                out << "r" << rest->GetTick() << ":" << rest->GetGlyph() << " ";
        }
        return out.str();
    }
    // Each note's pitch by where it is heard to start, tied pieces left out: what plays.
    std::set<std::pair<int, int>> Heard() const {
        std::set<std::pair<int, int>> heard;
        for (const auto& [key, entry] : *Song()->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get()); note && !note->GetTieLeft())
                heard.emplace(note->GetTick() + note->GetPlayStartOffset(), note->GetPitch());
        }
        return heard;
    }
    // Each stave's beamed groups in order, the ticks each beam joins: "0+120 240+360+480 " (the
    // notes of a chord, linked at one tick, are no group).
    std::map<std::string, std::string> Beams() const {
        std::map<std::string, std::map<const void*, std::set<int>>> beams;
        for (const auto& [key, entry] : *Song()->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get()); note && note->GetBeam())
                beams[note->GetStave()->GetName()][note->GetBeam().get()].insert(note->GetTick());
        }
        std::map<std::string, std::string> result;
        for (const auto& [stave, groups] : beams) {
            std::set<std::set<int>> ordered;
            for (const auto& [beam, ticks] : groups) {
                if (ticks.size() > 1) ordered.insert(ticks);
            }
            std::ostringstream out;
            for (const auto& ticks : ordered) {
                for (int tick : ticks) out << (tick == *ticks.begin() ? "" : "+") << tick;
                out << " ";
            }
            result[stave] = out.str();
        }
        return result;
    }
    // The song's clefs, "tick:type " each.
    std::string Clefs() const {
        std::ostringstream text;
        for (const auto& [key, entry] : *Song()->GetKeySigList()) {
            if (const auto* clef = dynamic_cast<const CClef*>(entry.get()))
                text << clef->GetTick() << ":" << clef->GetClefType() << " ";
        }
        return text.str();
    }
    int Rests() const {
        int rests = 0;
        for (const auto& [key, entry] : *Song()->GetNoteList()) rests += entry->GetKind() == Ornament::kKind;
        return rests;
    }

    SongWorld world{"Warnings { TieDifferentPitchNotes false TieUnconsecutiveNotes false }"};
};

TEST(AutoLayoutFile, MusicOnTheGridComesThroughUnchanged) {
    ImportedFile minuet("minuet.mid");
    const auto written = minuet.Rhythm();
    ASSERT_EQ(written.size(), 2u);
    minuet.LayOut();
    EXPECT_EQ(minuet.Rhythm(), written);
    // Sixteen full bars on each stave: no rest to write.
    EXPECT_EQ(minuet.Rests(), 0);
}

// What a person plays comes out as the typesetter wrote it: off the grid, and (the held inner
// voice) with each note let go at 85 % of its length, a held note before the melody over it, and
// the last chords' notes struck and let go a few ticks apart; dotted minims let go at three
// quarters, beside a minim and a crotchet before real rests.
TEST(AutoLayoutFile, PlayedMusicIsWrittenAsItWasTypeset) {
    for (const auto& [typeset, played] : {std::pair{"minuet.mid", "minuet-played.mid"},
                                          std::pair{"triplets.mid", "triplets-played.mid"},
                                          std::pair{"triplet-rests.mid", "triplet-rests-played.mid"},
                                          std::pair{"crotchet-triplets.mid", "crotchet-triplets-played.mid"},
                                          std::pair{"minim-triplets.mid", "minim-triplets-played.mid"},
                                          std::pair{"minim-triplet-rests.mid", "minim-triplet-rests-played.mid"},
                                          std::pair{"held-inner-voice.mid", "held-inner-voice-played.mid"},
                                          std::pair{"dotted-minims.mid", "dotted-minims-played.mid"},
                                          std::pair{"crotchet-triplet-rests.mid", "crotchet-triplet-rests-played.mid"},
                                          std::pair{"lone-triplets.mid", "lone-triplets-played.mid"}}) {
        ImportedFile exact(typeset);
        exact.LayOut();
        ImportedFile person(played);
        person.LayOut();
        EXPECT_EQ(person.Rhythm(), exact.Rhythm()) << played;
        EXPECT_EQ(person.Voices(), exact.Voices()) << played;
        EXPECT_EQ(person.Tuplets(), exact.Tuplets()) << played;
    }
}

// Swung, an off-beat held over the bar line is let go before it: the piece written past the bar
// line, never heard, is no line beside the next bar's note, and the treble stays one voice.
TEST(AutoLayoutFile, APieceTiedOnButNeverHeardMakesNoVoice) {
    ImportedFile piece("swung-anticipations-swung.mid");
    piece.LayOut();
    EXPECT_FALSE(piece.Voices().contains("up: up: 2"));
}

// Written by hand note by note: its dotted crotchets tied over bar lines stay as written, not
// spelt again as a quaver tied to a crotchet.
TEST(AutoLayoutFile, MusicWrittenByHandStaysAsWritten) {
    ImportedFile piece("piano-6-8.ztw");
    const auto written = piece.Rhythm();
    piece.LayOut();
    EXPECT_EQ(piece.Rhythm(), written);
}

TEST(AutoLayoutFile, TripletsOfAFileAreWrittenAsTuplets) {
    ImportedFile piece("triplets.mid");
    piece.LayOut();
    // The treble's triplets (the bass plays straight quavers), a tuplet to each beat of them.
    EXPECT_EQ(piece.Tuplets(), "0-160/3 240-400/3 480-640/3 720-880/3 1200-1360/3 1920-2080/3 ");
    for (const auto& [stave, rhythm] : piece.Rhythm()) EXPECT_EQ(rhythm.find('~'), std::string::npos) << stave;
}

// A mazurka in F minor, typeset and played: three semiquavers in the time of two through the
// first half of its first beat, then a quaver, are a triplet of the half with the quaver
// straight after it; the leading tone of its diminished seventh (whose G rises to A flat) is E,
// not F flat.
TEST(AutoLayoutFile, AMazurkasFiguresAreWrittenAsTypeset) {
    for (const char* name : {"mazurka-figures.mid", "mazurka-figures-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        EXPECT_EQ(piece.Tuplets(), "0-80/3 2160-2240/3 ") << name;
        EXPECT_EQ(piece.Written("rh:", 2160, 2400), "n2160:42/60 n2200:43/60 n2240:42/60 n2280:40/120 ") << name;
        EXPECT_EQ(piece.Written("rh:", 1920, 2160), "n1920:37/240 ") << name;
    }
}

// A waltz's ornaments at 152 crotchets a minute. Each acciaccatura, played a 32nd's place before
// its beat and taken from the note before, as a double-dotted figure's last note would stand, is
// struck 45 milliseconds before its main note, quicker than any value a player counts: a grace
// note, the note before it a crotchet. The mordent's two quick notes, which the import of the
// one-track copy would beam as a run of 32nds, are its sign over the minim they lead to.
TEST(AutoLayoutFile, AWaltzsOrnamentsAreWrittenAsTheirSigns) {
    ImportedFile piece("waltz-ornaments.mid");
    piece.LayOut();
    std::set<int> graces;
    std::map<int, int> lengths;
    std::string mordent;
    for (const auto& [key, entry] : *piece.Song()->GetNoteList()) {
        const auto* note = dynamic_cast<const Note*>(entry.get());
        if (!note || !note->IsVisible()) continue;
        if (note->IsGraceNote()) graces.insert(note->GetPitch());
        else if (note->GetTick() < 2880) lengths[note->GetPitch()] = note->GetDuration();
        else if (note->GetPitch() > 64) mordent += std::to_string(note->GetTick()) + ":" + std::to_string(note->GetPitch()) + "/" +
                        std::to_string(note->GetDuration()) + " ";
    }
    EXPECT_EQ(graces, (std::set<int>{78, 80}));
    EXPECT_EQ(lengths[77], 240);
    EXPECT_EQ(lengths[76], 240);
    // The right hand's C5 a minim under the sign, D5, and C5 held.
    EXPECT_EQ(mordent, "2880:72/480 3360:74/240 3600:72/720 ");
}

// A double-dotted quaver and a dotted semiquaver, each held up to the 32nd after it: the 32nd is
// a note of the figure, not a grace note of the note after it, typeset or played.
TEST(AutoLayoutFile, DottedFiguresKeepTheir32nds) {
    for (const char* name : {"dotted-figures.mid", "dotted-figures-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        EXPECT_EQ(piece.Written("rh:", 0, 1920),
                  "n0:42/210 n210:43/30 n240:44/240 n480:44/90 n570:45/30 n600:46/120 n720:44/240 n960:43/210 "
                  "n1170:44/30 n1200:45/210 n1410:43/30 n1440:42/480 ")
            << name;
    }
}

// Two voices of one hand where the upper voice's notes run past the lower's: a mordent's held
// note, rounded up past the next note of its line, and a duplet's note struck between two of
// the lower voice's quavers. Each voice is one line of its own, typeset or played, not one
// voice of chords and tied pieces; the duplet is written as one in its voice.
TEST(AutoLayoutFile, TwoVoicesOfOneHandStayTwoLines) {
    for (const char* name : {"mordent-voices.mid", "mordent-voices-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        const auto voices = piece.Voices();
        EXPECT_EQ(voices.at("rh: rh:"), "0:46/480 480:45/30 510:44/30 540:45/180~ 720:45/480 1200:44/240 1440:43/1440 ")
            << name;
        EXPECT_EQ(voices.at("rh: rh: 2"), "0:41/480 480:40/480 960:42/480 1440:40/1440 ") << name;
    }
    for (const char* name : {"duplet-voices.mid", "duplet-voices-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        const auto voices = piece.Voices();
        EXPECT_EQ(voices.at("lh: lh:"), "0:32/360 360:35/120 540:34/120 720:33/360 1080:31/360 ") << name;
        EXPECT_EQ(piece.Tuplets(), "360-540/2 ") << name;
        EXPECT_EQ(voices.at("lh: lh: 2"),
                  "0:23/120 120:27/120 240:30/120 360:21/120 480:25/120 600:28/120 720:24/120 840:28/120 960:31/120 "
                  "1080:20/120 1200:24/120 1320:27/120 ")
            << name;
    }
}

// A melody held and struck staccato over triplet semiquavers of the same hand: the melody is a
// voice of its own in crotchets and quavers, whole, and the semiquavers stay in their tuplets,
// not chords of the two cut into tied 32nds and tuplet pieces.
TEST(AutoLayoutFile, AMelodyOverTripletsOfItsHandIsAVoiceOfItsOwn) {
    ImportedFile piece("melody-over-triplets.mid");
    piece.LayOut();
    const auto voices = piece.Voices();
    EXPECT_EQ(voices.at("rh: rh: 2"),
              "0:49/240 240:48/120 360:47/120 480:46/360 840:48/120 960:47/120 1080:44/120 1200:42/120 1320:41/120 ");
    // Sextuplet semiquavers: three places of a triplet's two each, beat by beat.
    std::string sextuplets;
    for (int bar = 0; bar < 3; ++bar) {
        const int tones[3][3] = {{37, 40, 42}, {37, 39, 41}, {37, 40, 42}};
        for (int place = 0; place < 12; ++place)
            sextuplets += std::to_string(bar * 480 + place * 40) + ":" + std::to_string(tones[bar][place % 3]) + "/60 ";
    }
    EXPECT_EQ(voices.at("rh: rh:"), sextuplets);
}

// Inner semiquavers going on under a melody's quaver rest, up to the next bar where both
// lines strike again, and up to a bar line where the melody goes on alone: the semiquavers stay
// the lower voice's, and the melody's voice rests.
TEST(AutoLayoutFile, AnInnerLineGoesOnUnderTheMelodysRest) {
    ImportedFile piece("inner-line-under-rest.mid");
    piece.LayOut();
    const auto voices = piece.Voices();
    EXPECT_EQ(voices.at("rh: rh:"), "0:41/360 480:44/240 720:43/120 840:42/120 960:39/360 1440:47/240 1680:46/120 1800:45/120 ");
    std::string inner;
    const int tones[3][4] = {{34, 37, 39, 37}, {35, 37, 40, 37}, {34, 36, 37, 36}};
    for (int bar = 0; bar < 3; ++bar) {
        for (int k = 0; k < 8; ++k)
            inner += std::to_string(bar * 480 + k * 60) + ":" + std::to_string(tones[bar][k % 4]) + "/60 ";
    }
    EXPECT_EQ(voices.at("rh: rh: 2"), inner);
}

// A song's voice in 12/8, typeset and played: a note of nine or eight quavers from the bar's
// start is a dotted minim tied to a dotted crotchet or a crotchet, not a chain of dotted
// crotchets; the syncopated crotchet stays tied over its beat, the last note over the bar line.
TEST(AutoLayoutFile, LongNotesOfTwelveEightHoldWholeDottedBeats) {
    for (const char* name : {"twelve-eight-song.mid", "twelve-eight-song-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        EXPECT_EQ(piece.Written("voice:", 0, 1440), "n0:41/720~ n720:41/360 n1080:42/240 n1320:43/120 ") << name;
        EXPECT_EQ(piece.Written("voice:", 1440, 2880),
                  "n1440:40/360 n1800:41/120 n1920:42/240~ n2160:42/240 n2400:41/120 r2520:121 ")
            << name;
        EXPECT_EQ(piece.Written("voice:", 2880, 4320), "n2880:42/720~ n3600:42/240 n3840:41/120 n3960:40/360~ ")
            << name;
    }
}

// Typeset with triplets that open with one or two rests or hold one inside: written as the
// typesetter wrote them, rests in their tuplets, and so saved and read back.
TEST(AutoLayoutFile, TripletsWithRestsAreWrittenAsTypesetAndKeptInTheFile) {
    ImportedFile piece("triplet-rests.mid");
    piece.LayOut();
    // As typeset: r r g, r e d | c d e, r r f | r a g, f r e, r r d | r r b, c d b, each
    // tuplet from its first place to its last; each note at its place.
    const std::string tuplets = "0-160/3 480-640/3 960-1120/3 1200-1360/3 1920-2080/3 2160-2320/3 2400-2560/3 "
                                "2880-3040/3 3120-3280/3 ";
    const std::string rhythm =
        "160:39/120 240:42/240 560:44/120 640:43/120 720:42/240 960:42/120 1040:43/120 1120:44/120 1360:45/120 "
        "1440:46/480 2000:47/120 2080:46/120 2160:45/120 2320:44/120 2560:43/120 2640:42/240 3040:41/120 "
        "3120:42/120 3200:43/120 3280:41/120 3360:42/480 ";
    EXPECT_EQ(piece.Tuplets(), tuplets);
    EXPECT_EQ(piece.Rhythm().at("up:"), rhythm);
    const auto bytes = piece.Saved();
    ASSERT_TRUE(bytes);
    ImportedFile copy(*bytes);
    EXPECT_EQ(copy.Tuplets(), tuplets);
    EXPECT_EQ(copy.Rhythm(), piece.Rhythm());
    EXPECT_EQ(copy.Rests(), piece.Rests());
}

// Typeset with three crotchets in the time of two: opening with a rest over a held bass note in
// 3/4 and 4/4, opening with a rest where the hand is silent, and whole over a held note and in
// the treble. Each is a tuplet of its own over two beats, and a held note is a voice of its own,
// written whole under it.
TEST(AutoLayoutFile, CrotchetTripletsOverTwoBeatsAreWrittenAsTuplets) {
    ImportedFile piece("crotchet-triplets.mid");
    piece.LayOut();
    // Bar by bar: r F A | G#; r E G | F; A | r E C; A B | r C B; F A G | F, and in the treble
    // C | E D C: each tuplet from its first place, rest or note, to its last.
    EXPECT_EQ(piece.Tuplets(), "4560-4880/3 0-320/3 720-1040/3 1680-2000/3 2640-2960/3 3120-3440/3 ");
    // The triplets' notes written as crotchets at their places; under them D., C., and in 4/4
    // D D and a semibreve G, each whole in the bass's second voice.
    const std::map<std::string, std::string> voices{
        {"down: down:", "160:31/240 320:33/240 480:32/240 880:30/240 1040:32/240 1200:31/240 1440:26/240 "
                        "1840:30/240 2000:28/240 2160:33/240 2400:34/240 2800:35/240 2960:34/240 3120:31/240 "
                        "3280:33/240 3440:32/240 3600:31/480 4080:28/480 5040:21/960 "},
        {"down: down: 2", "0:29/720 720:28/720 2160:29/480 2640:29/480 3120:25/960 "},
        {"up: up:", "0:40/720 720:39/480 1200:38/240 1440:37/720 2160:38/480 2640:37/480 3120:36/960 4080:35/480 "
                    "4560:37/240 4720:36/240 4880:35/240 5040:35/960 "}};
    EXPECT_EQ(piece.Voices(), voices);
}

// Typeset with three crotchets in the time of two that end with a rest, from the first, second
// and third beats of 4/4, beside ones that hold a rest first or in the middle: each is one tuplet
// over two beats, its rest inside, not a quicker triplet's quaver and short rests after it.
TEST(AutoLayoutFile, CrotchetTripletsEndingWithARestAreWrittenAsTuplets) {
    ImportedFile piece("crotchet-triplet-rests.mid");
    piece.LayOut();
    // Bar by bar C D r | E D r | F E r | E r C | r D E, each from its first place to its last;
    // a triplet's crotchet rest is glyph 116.
    EXPECT_EQ(piece.Tuplets(), "0-320/3 1200-1520/3 2400-2720/3 3120-3440/3 4320-4640/3 ");
    EXPECT_EQ(piece.Written("up:", 0, 2880),
              "n0:42/240 n160:43/240 r320:116 n480:44/480 n960:42/240 n1200:44/240 n1360:43/240 r1520:116 "
              "n1680:39/240 n1920:44/480 n2400:45/240 n2560:44/240 r2720:116 ");
}

// Typeset with three minims in the time of two over 4/4 bars: whole in either hand, and opening
// with a rest over a held bass note. Each is a tuplet of its own over the bar, the held note a
// voice of its own, written whole under it.
TEST(AutoLayoutFile, MinimTripletsOverABarAreWrittenAsTuplets) {
    ImportedFile piece("minim-triplets.mid");
    piece.LayOut();
    // Bar by bar in the treble C D E, E D C, C E G; in the bass A B C and r E D: each tuplet
    // from its first place, rest or note, to its last.
    EXPECT_EQ(piece.Tuplets(), "0-640/3 1920-2560/3 3840-4480/3 960-1600/3 1920-2560/3 ");
    // The triplets' notes written as minims at their places; under the second bass triplet a
    // semibreve G, whole in the bass's second voice.
    const std::map<std::string, std::string> voices{
        {"down: down:", "0:28/960 960:26/480 1280:27/480 1600:28/480 2240:30/480 2560:29/480 2880:25/480 "
                        "3360:24/480 3840:23/960 4800:21/960 "},
        {"down: down: 2", "1920:25/960 "},
        {"up: up:", "0:42/480 320:43/480 640:44/480 960:45/960 1920:44/480 2240:43/480 2560:42/480 2880:41/960 "
                    "3840:42/480 4160:44/480 4480:46/480 4800:42/960 "}};
    EXPECT_EQ(piece.Voices(), voices);
}

// Typeset with three minims in the time of two that hold a rest: opening with it over bass
// crotchets and over a silent bass, ending with it, in 2/2, and in 3/2 over the bar's last two
// minims, whole and opening with it; and a minim and a semibreve in the time of a semibreve.
// Each is a tuplet, its rest inside, the notes written at their places.
TEST(AutoLayoutFile, MinimTripletsWithRestsAreWrittenAsTuplets) {
    ImportedFile piece("minim-triplet-rests.mid");
    piece.LayOut();
    // Bar by bar r E D | C | r G F | E | C D r | E | C D | E, in 2/2 r E D | C, in 3/2 G,
    // A G F | r E D, C | C, r D E | C: each tuplet from its first place, rest or note, to its
    // last.
    EXPECT_EQ(piece.Tuplets(), "0-640/3 1920-2560/3 3840-4480/3 5760-6080/3 7680-8320/3 10080-10720/3 11040-11680/3 "
                               "12960-13600/3 ");
    EXPECT_EQ(piece.Rhythm().at("up:"),
              "320:44/480 640:43/480 960:42/960 2240:46/480 2560:45/480 2880:44/960 3840:42/480 4160:43/480 "
              "4800:44/960 5760:42/480 6080:43/960 6720:44/960 8000:44/480 8320:43/480 8640:42/960 9600:46/480 "
              "10080:47/480 10400:46/480 10720:45/480 11360:44/480 11680:43/480 12000:42/480 12480:42/480 "
              "13280:43/480 13600:44/480 13920:42/1440 ");
}

// Typeset with triplets that hold a lone note among rests (one tied over into the next bar), or
// a rest or a held note in their middle place, beside straight rhythms at nearby places: each
// written as typeset.
TEST(AutoLayoutFile, TripletsWithALoneNoteAreWrittenAsTypeset) {
    ImportedFile piece("lone-triplets.mid");
    piece.LayOut();
    // Bar by bar r r E, C | C, r r D | C r D | E D | r, r E, D | r, r E r, C | r E r |
    // C, r r E~ | in 3/2 E, A r F | E D, C: each tuplet from its first place, rest or note, to
    // its last; bar 5's dotted crotchet rest and quaver stay straight. A crotchet rest is
    // glyph 116, a minim rest 114, a quaver rest 117.
    EXPECT_EQ(piece.Tuplets(),
              "0-320/3 1440-1760/3 1920-2560/3 2880-3520/3 5040-5360/3 5760-6400/3 7440-7600/3 8160-8800/3 9120-9760/3 ");
    EXPECT_EQ(piece.Written("up:", 0, 8640),
              "r0:116 r160:116 n320:44/240 n480:42/480 n960:42/480 r1440:116 r1600:116 n1760:43/240 n1920:42/480 "
              "r2240:114 n2560:43/480 n2880:44/960 n3520:43/480 r3840:116 r4080:117 n4200:44/120 n4320:43/480 "
              "r4800:116 r5040:116 n5200:44/240 r5360:116 n5520:42/240 r5760:114 n6080:44/480 r6400:114 "
              "n6720:42/720 r7440:117 r7520:117 n7600:44/120~ n7680:44/480 n8160:47/480 r8480:114 ");
    // Played, the note tied out of the tuplet sounds up to where its piece goes on: the two play
    // as one note.
    ImportedFile played("lone-triplets-played.mid");
    played.LayOut();
    int tied = 0;
    for (const auto& [key, entry] : *played.Song()->GetNoteList()) {
        const auto* note = dynamic_cast<const Note*>(entry.get());
        const Note* next = note && note->GetTripletLeft() ? TiedPieceAfter(*note) : nullptr;
        if (!next) continue;
        ++tied;
        EXPECT_EQ(HeardEndOf(*note), HeardStartOf(*next)) << note->GetTick();
    }
    EXPECT_EQ(tied, 1);
}

// Played swung: a note on the beat, then the third beat's off-beat struck at two thirds of the
// beat and held to the bar line, where a minim triplet's last note stands. The two onsets are
// not a triplet: the off-beat is written straight.
TEST(AutoLayoutFile, SwungAnticipationsAreNoMinimTriplets) {
    for (const char* name : {"swung-anticipations-swung.mid", "swung-anticipations-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        EXPECT_EQ(piece.Tuplets(), "") << name;
    }
    // Bar 3's minim tied to a quaver, swung, is written as typeset: the piece the grid carried
    // bar 2's anticipation on into the bar sounds nothing, and cuts no semiquaver off the minim.
    ImportedFile swung("swung-anticipations-swung.mid");
    swung.LayOut();
    EXPECT_EQ(swung.Written("up:", 1920, 2520), "n1920:42/480~ n2400:42/120 ");
}

// The first nine bars of a swung brass piece (James Thistlewood's "Brassed Up", CC BY-SA 4.0)
// as an engraving program plays it, in 2/2: off-beat quavers struck at three fifths of the
// beat, staccato and marcato notes let go at a third to two thirds of their value. Each is
// written up to the next point its beat is read in, the rest after it from there on, as the
// score has it: bar 4's marcato crotchets with crotchet rests; the trombones' quaver, staccato
// off-beat quaver, quaver rest and off-beat quaver tied over the beat; the trumpet's staccato
// crotchet in a beat of crotchets, then a beat of quavers; staccato crotchets before a tuplet.
// A B natural tied into a bar of E flat major, then a B flat; a grace F sharp, then an F: each
// plays the pitch it was played at, whatever the signs before it in its bar.
TEST(AutoLayoutFile, EveryNoteKeepsThePitchItWasPlayedAt) {
    for (const char* name : {"kept-pitches.mid", "minuet-played.mid", "triplets-played.mid", "brassed-up-opening.mid",
                             "held-inner-voice-played.mid", "swung-anticipations-swung.mid"}) {
        SCOPED_TRACE(name);
        ImportedFile piece(name);
        const auto played = piece.Heard();
        piece.LayOut();
        EXPECT_EQ(piece.Heard(), played);
    }
}

TEST(AutoLayoutFile, SwungNotesPlayedShortAreWrittenAtTheirValues) {
    ImportedFile piece("brassed-up-opening.mid");
    piece.LayOut();
    // Bars 4 to 7, from tick 2880 (a crotchet rest is glyph 116, a quaver rest 117).
    EXPECT_EQ(piece.Written("Stave 1C0", 2880, 6720),
              "n2880:37/240. r3120:116 n3360:44/240 r3600:116 r3840:116 n4080:40/120 n4200:39/120 n4320:40/120 "
              "n4440:39/120 n4560:40/120 n4680:41/120 n4800:42/120 n4920:41/120 n5040:40/120 n5160:41/240 "
              "n5400:42/120 n5520:43/240 n5760:41/240 n6000:44/240. n6240:44/120 n6360:44/120. r6480:117 "
              "n6600:44/120~ ");
    EXPECT_EQ(piece.Written("Stave 2C0", 2880, 6720),
              "n2880:34/240. r3120:116 n3360:36/240 r3600:116 n3840:38/120 n3960:38/120. r4080:117 n4200:38/120~ "
              "n4320:38/480 n4800:38/120 n4920:38/120. r5040:117 n5160:38/120~ n5280:38/480 n5760:37/120 "
              "n5880:37/120. r6000:117 n6120:37/120~ n6240:37/480 ");
    // Bar 9's staccato crotchets before the glissando, played as a triplet of quavers.
    EXPECT_EQ(piece.Written("Stave 2C0", 7680, 8640),
              "n7680:33/240. n7920:33/240. n8160:33/240. n8400:33/120 n8480:32/120 n8560:32/120 ");
}

// A cakewalk's syncopations in 2/4 and a siciliano in 6/8, typeset and played: each note that
// runs over a beat from off it is tied at the beat, as typeset, played short or not; a silent
// dotted beat is a dotted crotchet rest; the hemiola's crotchets stay crotchets.
TEST(AutoLayoutFile, SyncopationsAndDottedBeatsAreWrittenAsTypeset) {
    for (const char* name : {"cakewalk.mid", "cakewalk-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        EXPECT_EQ(piece.Written("rh:", 0, 1440),
                  "n0:42/60 n60:43/120 n180:44/60~ n240:44/60 n300:43/120 n420:42/60 n480:44/60 n540:46/120 "
                  "n660:44/60 n720:47/120 n840:46/120~ n960:46/120 n1080:44/60 n1140:42/60~ n1200:42/120 r1320:117 ")
            << name;
        // The chord held from the last semiquaver of the first beat to the bar line, let go at
        // 85 % when played, is a semiquaver tied to a crotchet: no dotted quaver and rest.
        EXPECT_EQ(piece.Written("rh:", 1440, 1920),
                  "n1440:43/60 n1440:45/60 n1500:44/120 n1500:46/120 n1620:43/60~ n1620:45/60~ n1680:43/240 "
                  "n1680:45/240 ")
            << name;
    }
    for (const char* name : {"siciliano.mid", "siciliano-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        EXPECT_EQ(piece.Written("rh:", 0, 3600),
                  "n0:40/360~ n360:40/120 n480:41/120 n600:42/120 n720:41/360 r1080:121 n1440:41/240 "
                  "n1680:42/240 n1920:43/240 n2160:42/360 n2520:41/240 n2760:40/120 n2880:39/360~ n3240:39/120 "
                  "r3360:117 r3480:117 ")
            << name;
    }
}

// A chord's ties bow away from its middle: the upper notes' over the heads, the lower notes'
// under them, a middle one away from the stem; a single note's away from its stem. A flag
// hanging right of an upward stem leaves no room for a tie over the heads. In the
// cakewalk, a chord tied over the beat; in the other piece, chords held over bar lines.
TEST(AutoLayoutFile, AChordsTiesBowAwayFromItsMiddle) {
    using Flips = std::map<int, std::map<int, int>>;  // by tick, each tied note's tone: its side
    const struct {
        const char* name;
        Flips flips;
    } cases[] = {
        {"cakewalk.mid", {{1620, {{43, 0}, {45, 1}}}}},
        {"chord-ties.mid",
         {{480, {{37, 0}, {39, 1}}},                      // stem up, two notes
          {1440, {{35, 0}, {37, 0}, {39, 1}}},            // stem up, three: the middle under
          {2400, {{42, 0}, {44, 1}, {46, 1}}},            // stem down, three: the middle over
          {3360, {{40, 0}, {42, 0}, {44, 1}, {46, 1}}},   // stem down, four
          {4320, {{37, 0}}},                              // a single note, stem up
          {5280, {{47, 1}}},                              // a single note, stem down
          {7560, {{37, 0}, {39, 0}}}}},                   // stem up with a flag: no room over
    };
    for (const auto& c : cases) {
        ImportedFile piece(c.name);
        piece.LayOut();
        Flips flips;
        for (const auto& [key, entry] : *piece.Song()->GetExtrasList()) {
            const auto* tie = dynamic_cast<const Tie*>(entry.get());
            const auto* from = tie ? dynamic_cast<const Note*>(tie->GetFromNote().get()) : nullptr;
            if (from && c.flips.contains(from->GetTick())) flips[from->GetTick()][from->GetTone()] = tie->GetFlip();
        }
        EXPECT_EQ(flips, c.flips) << c.name;
    }
}

// A dance in 7/8 beamed as it is counted, 2+2+3, typeset and played: each quaver would
// otherwise keep a flag of its own.
TEST(AutoLayoutFile, SevenEightIsBeamedTwoTwoThree) {
    const std::string bar = "0+120 240+360 480+600+720 840+960 1080+1200 ";
    for (const char* name : {"seven-eight.mid", "seven-eight-played.mid"}) {
        ImportedFile piece(name);
        piece.LayOut();
        ASSERT_EQ(piece.Song()->GetCrotchetDuration(), 240) << name;
        EXPECT_EQ(piece.Beams(), (std::map<std::string, std::string>{{"Stave 1C0", bar}, {"Stave 2C0", bar}}))
            << name;
    }
}


// A march as an engraving program plays it, each staccato let go at half its value: its lines
// of staccato chords, a staccato chord or note alone before a rest, and its left hand's
// staccato octaves a crotchet apart are staccato quavers with their rests, as typeset, not
// semiquavers and rests.
TEST(AutoLayoutFile, StaccatoChordsAndOctavesAreWrittenAsTypeset) {
    ImportedFile piece("staccato-march.mid");
    piece.LayOut();
    // Bar by bar: chords, a grace note and single notes; a line of chords; a crotchet chord and a
    // chord before a rest; a chord and a note each before a rest.
    // Bar by bar: chords, a grace note and single notes; a line of chords; a crotchet chord and a
    // chord before a rest; a grace note and a line; a chord and a note each before a rest.
    EXPECT_EQ(piece.Written("rh:", 0, 2400),
              "n0:43/120. n0:45/120. n120:43/120. n120:45/120. n240:44/120 n240:45/120. n360:43/120. "
              "n480:44/120. n480:46/120. n600:44/120. n600:46/120. n720:44/120. n720:47/120. n840:44/120. "
              "n840:49/120. "
              "n960:43/240 n960:48/240 n1200:43/120. n1200:45/120. r1320:117 "
              "n1440:41/120 n1440:42/120. n1560:43/120. n1680:44/120. n1800:40/120. n1800:42/120. "
              "n1920:36/120. n1920:38/120. n1920:41/120. r2040:117 n2160:38/120. r2280:117 ");
    EXPECT_EQ(piece.Written("lh:", 0, 960),
              "n0:20/120. n0:27/120. r120:117 n240:24/120. n240:31/120. r360:117 "
              "n480:23/120. n480:30/120. r600:117 n720:21/120. n720:28/120. r840:117 ");
}

// Laid out again, with the passage the first run left selected, the march stays as written, and
// its chords of staccatos written at their value stay the same notes: they are not written at
// their heard length and back again, each chord's notes replaced twice and its beam taken apart.
// A chord with a note of no dot is quantised as before.
TEST(AutoLayoutFile, StaccatosWrittenAtTheirValueStayAsTheyAreLaidOutAgain) {
    ImportedFile piece("staccato-march.mid");
    piece.LayOut();
    const auto first = std::pair{piece.Written("rh:", 0, 2400), piece.Written("lh:", 0, 2400)};
    const auto notesAt = [&](const std::string& stave, int tick) {
        std::set<const Note*> notes;
        for (const auto& [key, entry] : *piece.Song()->GetNoteList()) {
            const auto* note = dynamic_cast<const Note*>(entry.get());
            if (note && note->GetStave()->GetName() == stave && note->GetTick() == tick) notes.insert(note);
        }
        return notes;
    };
    const auto chord = notesAt("rh:", 0);
    const auto octave = notesAt("lh:", 0);
    const auto mixed = notesAt("rh:", 240);
    ASSERT_EQ(chord.size(), 2U);
    ASSERT_EQ(octave.size(), 2U);
    ASSERT_EQ(mixed.size(), 2U);
    piece.LayOut(false);
    EXPECT_EQ(std::pair(piece.Written("rh:", 0, 2400), piece.Written("lh:", 0, 2400)), first);
    EXPECT_EQ(notesAt("rh:", 0), chord);
    EXPECT_EQ(notesAt("lh:", 0), octave);
    EXPECT_NE(notesAt("rh:", 240), mixed);
}

// Played pieces laid out again keep the beams the first run wrote, and their notes are read
// as the notes of no beam until the beaming, as when the beams were taken off: the voices and
// the heads beside the stem (a chord's second, its stem the chord's own until the beam turns
// it) come out as the first run wrote them.
TEST(AutoLayoutFile, APlayedPieceLaidOutAgainStaysAsWritten) {
    for (const char* name : {"seven-eight-played.mid", "cakewalk-played.mid", "doubled-melody-onetrack-played.mid"}) {
        SCOPED_TRACE(name);
        ImportedFile piece(name);
        const auto notation = [&piece] {
            std::ostringstream out;
            for (const auto& [key, entry] : *piece.Song()->GetNoteList()) {
                if (const auto* note = dynamic_cast<const Note*>(entry.get()))
                    out << note->GetStave()->GetName() << ":" << note->GetTrack().get() << ":" << note->GetTick() << ":"
                        << note->GetTone() << "/" << note->GetDuration() << (note->IsStemUp() ? "u" : "d")
                        << (note->IsHeadFlipped() ? "f" : "") << " ";
            }
            return out.str();
        };
        piece.LayOut();
        const auto first = std::pair{notation(), piece.Beams()};
        piece.LayOut(false);
        EXPECT_EQ(std::pair(notation(), piece.Beams()), first);
    }
}

TEST(AutoLayoutFile, AHarpsSweepIsWrittenStringByStringUpToItsTopNote) {
    // An export's harp sweeps: 64ths up the chord from each half bar, each heard at 80 % of its
    // value, the top note struck on the beat's last 64th and held. Thirteen notes lead into the
    // top note, written on the beat; twelve leave a semiquaver's room before it; in 3/4 the top
    // string is struck again before it is held, and the next sweep starts after it within its
    // beat. Each note keeps its own place, no two gathered into a chord, no rest between them.
    ImportedFile piece("harp-sweeps.mid");
    const auto heard = piece.Heard();
    piece.LayOut();
    EXPECT_EQ(piece.Written("Harp", 0, 720),
              "n0:22/15 n15:24/15 n30:26/15 n45:29/15 n60:31/15 n75:33/15 n90:36/15 n105:38/15 n120:40/15 "
              "n135:43/15 n150:45/15 n165:47/15 n180:50/60 n240:52/480 ");
    EXPECT_EQ(piece.Written("Harp", 1440, 1920),
              "n1440:24/15 n1455:26/15 n1470:28/15 n1485:31/15 n1500:33/15 n1515:35/15 n1530:38/15 n1545:40/15 "
              "n1560:42/15 n1575:45/15 n1590:47/15 n1605:49/15 r1620:118 n1680:52/240 ");
    EXPECT_EQ(piece.Written("Harp", 2400, 2760),
              "n2400:22/15 n2415:25/15 n2430:27/15 n2445:29/15 n2460:32/15 n2475:34/15 n2490:36/15 n2505:39/15 "
              "n2520:41/15 n2535:43/15 n2550:46/15 n2565:48/15 n2580:50/15 n2595:50/15 n2610:50/30 n2640:50/120 ");
    EXPECT_EQ(piece.Heard(), heard);
    // The top note takes its flag; the next sweep's beam starts at its own first note.
    EXPECT_EQ(piece.Beams().at("Harp").find("2640"), std::string::npos) << piece.Beams().at("Harp");
}

// Two bars of the export's harp in 3/4: sweeps of 64ths from each half bar, the bass clef for
// their low strings, each top note struck before the next sweep. Where the treble clef would
// come back for one string alone at the end of its beat, it comes back at the next beat, that
// string on the bass clef's ledger lines; two strings past it take a beam of their own. No beam
// runs over a clef, and a top note sharing its beat with the next sweep's low strings takes its
// flag.
TEST(AutoLayoutFile, NoBeamOfAHarpsSweepsRunsOverAClef) {
    ImportedFile piece("harp-sweep-clefs.mid");
    piece.LayOut();
    EXPECT_EQ(piece.Clefs(), "0:1 75:0 360:1 450:0 720:1 825:0 1080:1 1200:0 ");
    std::istringstream groups(piece.Beams().at("Harp"));
    std::vector<int> clefs;
    std::istringstream clefText(piece.Clefs());
    for (std::string clef; clefText >> clef;) clefs.push_back(std::stoi(clef));
    for (std::string group; groups >> group;) {
        const int first = std::stoi(group);
        const int last = std::stoi(group.substr(group.rfind('+') + 1));
        for (const int clef : clefs)
            EXPECT_FALSE(first < clef && clef <= last) << group << " over the clef at " << clef;
    }
}

// A song's melody and the chords under it on one track and one channel, the melody's held
// notes doubled by a key of each chord: the file's note-offs of that key end its presses in a
// staircase of overlapping notes, which were written as unisons tied on from chord to chord.
// Each chord is written as struck, the doubled key once in it; the melody's notes held over
// the chords keep their values, and one the chords take up ends where they strike its key. So
// too where a player spread the presses of one place and let go a key just after striking it
// again.
TEST(AutoLayoutFile, AMelodyDoubledInRepeatedChordsIsWrittenOnceInEachChord) {
    for (const char* file : {"doubled-melody-onetrack.mid", "doubled-melody-onetrack-played.mid"}) {
        SCOPED_TRACE(file);
        ImportedFile song(file);
        song.LayOut();
        std::map<std::tuple<const Stave*, const Track*, int, int>, int> struck;
        std::set<std::string> written;
        int ties = 0;
        for (const auto& [key, entry] : *song.Song()->GetNoteList()) {
            const auto* note = dynamic_cast<const Note*>(entry.get());
            if (!note) continue;
            ++struck[{note->GetStave().get(), note->GetTrack().get(), note->GetTick(), note->GetPitch()}];
            written.insert(std::to_string(note->GetTick()) + ":" + std::to_string(note->GetPitch()) + "/" +
                           std::to_string(note->GetDuration()));
            ties += note->GetTieRight() ? 1 : 0;
        }
        for (const auto& [place, count] : struck)
            EXPECT_EQ(count, 1) << "tick " << std::get<2>(place) << " key " << std::get<3>(place);
        EXPECT_EQ(ties, 0);
        // B4 in each chord of the first bar and of the second bar's second half.
        for (int tick = 0; tick < 1080; tick += 120)
            EXPECT_TRUE(written.contains(std::to_string(tick) + ":71/120")) << tick;
        for (int tick = 2160; tick < 2880; tick += 120)
            EXPECT_TRUE(written.contains(std::to_string(tick) + ":71/120")) << tick;
        // E5 and D5 held over the chords; B4 up to where the chords take it up; G4 in the chords.
        for (const char* held : {"1440:76/360", "2880:74/360", "3360:71/240", "3960:67/120", "4200:67/120"})
            EXPECT_TRUE(written.contains(held)) << held;
    }
}

// The same song: in every bar the melody sounds in, the chords stand in the lower voice
// throughout, those struck before or after the melody's notes too (the melody's doubled key
// among them), and the upper voice holds the melody alone, with rests where it is silent.
TEST(AutoLayoutFile, RepeatedChordsUnderAMelodyStayInOneVoiceThroughTheBar) {
    for (const char* file : {"doubled-melody-onetrack.mid", "doubled-melody-onetrack-played.mid"}) {
        SCOPED_TRACE(file);
        ImportedFile song(file);
        song.LayOut();
        std::map<std::string, std::map<int, int>> struck;
        for (const auto& [key, entry] : *song.Song()->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get()))
                ++struck[note->GetTrack()->GetName()][note->GetTick()];
        }
        ASSERT_EQ(struck.size(), 2U);
        const auto& upper = struck.begin()->second;
        const auto& lower = std::next(struck.begin())->second;
        for (const auto& [tick, count] : upper) EXPECT_EQ(count, 1) << "upper voice at " << tick;
        for (int tick = 0; tick < 3 * 1440; tick += 120)
            EXPECT_TRUE(lower.contains(tick) && lower.at(tick) >= 2) << "lower voice at " << tick;
    }
}

// The first eight bars of a romance typeset with LilyPond, both hands on one track and one
// channel: the left hand's arpeggio in triplet quavers strikes C4 twice while the right hand
// holds it through bar 8, and the melody's last semiquaver comes a third of a 32nd after the
// arpeggio's last note. The right hand's line of bar 8 is written as typeset, its held C4 the
// right hand's lower voice, and the left hand's triplets stay whole.
TEST(AutoLayoutFile, AnArpeggioStrikingAKeyTheOtherHandHoldsKeepsItsTriplets) {
    ImportedFile song("romance-onetrack.mid");
    song.LayOut();
    const int bar8 = 7 * 4 * 240;
    std::string right;
    std::string left;
    for (const auto& [key, entry] : *song.Song()->GetNoteList()) {
        const auto* note = dynamic_cast<const Note*>(entry.get());
        if (!note || note->GetTick() < bar8) continue;
        const std::string text = std::to_string(note->GetTick() - bar8) + ":" + std::to_string(note->GetPitch()) +
                                 "/" + std::to_string(note->GetDuration()) + " ";
        (note->GetStave()->GetName().ends_with("R.H.") ? right : left) += text;
    }
    EXPECT_EQ(right, "0:60/960 0:68/720 720:63/180 900:63/60 ");
    // Triplet quavers, written as quavers under the tuplet's sign.
    EXPECT_EQ(left, "0:44/120 80:51/120 160:56/120 240:60/120 320:56/120 400:51/120 480:44/120 "
                    "560:51/120 640:56/120 720:60/120 800:56/120 880:51/120 ");
}

// Four bars of winds as a notation program exports them, 480 ticks a crotchet, each note heard
// for 75-80 % of its value. The import writes each note to the next; Auto Layout keeps those
// values, where a crotchet heard for three quarters of itself would read as a dotted quaver and
// a semiquaver rest, or a quaver tied to a semiquaver. The sound stays as played.
TEST(AutoLayoutFile, WindsPlayedShortKeepTheValuesTheyWereWrittenAt) {
    ImportedFile piece("winds-played-short.mid");
    const auto heard = piece.Heard();
    piece.LayOut();
    const struct {
        const char* stave;
        int from;
        int to;
        const char* written;
    } cases[] = {
        {"Flute", 0, 1920, "n0:40/240 n240:40/360 n600:42/360 n960:43/120 n1080:45/120 n1200:44/480 n1680:43/240 "},
        {"Oboe", 4320, 5160, "n4320:39/240 n4560:37/120 n4680:35/240 n4920:34/240 "},
        {"TRUMPET", 5280, 6600, "n5280:34/240 n5520:34/360 n5880:48/240 n6120:34/240 n6360:36/240 "},
    };
    for (const auto& c : cases) EXPECT_EQ(piece.Written(c.stave, c.from, c.to), c.written) << c.stave;
    EXPECT_EQ(piece.Heard(), heard);
}

// The last two bars of a brass piece as a notation program exports them: the trombone's
// glissando from D sharp 4 down to A flat 2 is 19 chromatic notes in the fourth beat, each heard
// for less than a 64th and struck about a 64th apart. The 64th grid gathers three pairs onto one
// place; no note of the run is written as tied pieces of itself.
TEST(AutoLayoutFile, AGlissandoFasterThanTheGridIsWrittenWithoutTies) {
    ImportedFile song("brass-glissando.mid");
    song.LayOut();
    int run = 0;
    for (const auto& [key, entry] : *song.Song()->GetNoteList()) {
        const auto* note = dynamic_cast<const Note*>(entry.get());
        if (!note || note->GetTick() < 720 || note->GetTick() >= 960 || !note->IsVisible()) continue;
        ++run;
        EXPECT_FALSE(note->GetTieRight()) << note->GetTick() << " " << note->GetPitch();
    }
    EXPECT_EQ(run, 19);
}

}  // namespace
}  // namespace zt::test
