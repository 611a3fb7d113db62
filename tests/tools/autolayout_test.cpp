// The automatic layout's steps on small songs: notes as played in before, the notation after,
// written as one line per song (n tick:step/length, then u or d for the stem, f for a flipped
// head, # for a shown accidental, ~ tied on, = beamed; r tick:glyph for a rest).
#include <random>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/iselectlist.h"
#include "dlg/autolayoutdlg.h"
#include "io/midifile.h"
#include "io/smffile.h"
#include "io/smftrack.h"
#include "notation/clef.h"
#include "notation/endofsong.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "notation/ornament.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notation/keysig.h"
#include "notes/note.h"
#include "notes/slur.h"
#include "notes/triplet.h"
#include "song/globallist.h"
#include "song/iglyphobject.h"
#include "song/musicobjectimpl.h"
#include "song/notelist.h"
#include "song/selectlist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/log_capture.h"
#include "support/note_world.h"
#include "support/song_state.h"
#include "tools/autolayout.h"

namespace zt::test {
namespace {

using dlg::AutoLayoutArgs;

AutoLayoutArgs NothingOn() {
    AutoLayoutArgs args;
    args.ConcatenateNotes = args.AudioQuantise = args.VisualQuantise = args.AutoResolution = false;
    args.AutoSplit = args.AutoRest = args.AutoOrient = args.AutoFlip = args.AutoAccident = args.AutoBeam = false;
    return args;
}

class AutoLayoutTest : public ::testing::Test {
protected:
    std::shared_ptr<Note> Played(const NoteSpec& spec) { return world.Selected(spec); }
    // Runs the engine as the command does, inside the operation "Auto Layout".
    void Run(const AutoLayoutArgs& args) {
        world.song->StartNewOperation("Auto Layout");
        auto engine = CreateAutoLayout(world.song, 240, *world.context.GetDurationNames(), &args, true,
                                       MakeSongRestCreator(world.context));
        engine->ConnectProgress([this](const std::string& text) { texts.push_back(text); });
        EXPECT_EQ(engine->Run(), 0);
    }
    // The clefs of the song, "tick:type " each.
    std::string Clefs() const {
        std::ostringstream text;
        for (const auto& [key, entry] : *world.song->GetKeySigList()) {
            if (const auto* clef = dynamic_cast<const CClef*>(entry.get()))
                text << clef->GetTick() << ":" << clef->GetClefType() << " ";
        }
        return text.str();
    }
    // The notation of one stave (and track), or of all when none is given.
    std::string Notation(const Stave* only = nullptr, const Track* track = nullptr) const {
        std::ostringstream out;
        for (const auto& [key, entry] : *world.song->GetNoteList()) {
            const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
            if (only && (!object || object->GetStave().get() != only)) continue;
            if (track && (!object || object->GetTrack().get() != track)) continue;
            if (const auto* note = dynamic_cast<const Note*>(entry.get())) {
                out << "n" << note->GetTick() << ":" << note->GetTone() << "/" << note->GetDuration()
                    << (note->GetStemDirection() == Note::kStemUp ? "u" : "d") << (note->IsHeadFlipped() ? "f" : "")
                    << (note->GetShowAccidental() && note->GetSharpOrFlat() != 1 ? "#" : "")
                    << (note->GetTieRight() ? "~" : "") << (note->GetBeam() ? "=" : "") << " ";
            } else if (const auto* rest = dynamic_cast<const Ornament*>(entry.get())) {
                out << "r" << rest->GetTick() << ":" << rest->GetGlyph() << " ";
            }
        }
        std::string text = out.str();
        if (!text.empty()) text.pop_back();
        return text;
    }
    // Each track's notation on the stave, "track: notation", one track after another.
    std::string Voices() const {
        std::string text;
        for (const auto& track : *world.song->GetTrackList()) {
            if (!text.empty()) text += " | ";
            text += track->GetName() + ": " + Notation(world.stave.get(), track.get());
        }
        return text;
    }
    // The run leaves chosen the objects of the passage as they stand in the song: none that
    // left it on the way (a rest cleared, a piece absorbed), each chosen once. Answers how many.
    std::size_t ExpectSelectionListed() const {
        std::set<const ISelectable*> seen;
        for (const auto& entry : *world.song->GetSelectList()) {
            const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
            if (!object) {
                ADD_FAILURE() << "not a notation object";
                continue;
            }
            EXPECT_TRUE(object->IsInSongList()) << object->GetClassName() << " at " << object->GetTick();
            EXPECT_TRUE(object->IsSelected()) << object->GetClassName() << " at " << object->GetTick();
            EXPECT_TRUE(seen.insert(entry.get()).second) << object->GetClassName() << " at " << object->GetTick();
        }
        return seen.size();
    }
    // What the song plays: each note's onset, end and key, in order.
    std::vector<std::tuple<int, int, int>> Sounds() const {
        std::vector<std::tuple<int, int, int>> sounds;
        for (const auto& [key, entry] : *world.song->GetNoteList())
            if (const auto* note = dynamic_cast<const Note*>(entry.get())) {
                const int onset = note->GetTick() + note->GetPlayStartOffset();
                sounds.emplace_back(onset, onset + note->GetDuration() + note->GetDurationOffset(), note->GetPitch());
            }
        std::sort(sounds.begin(), sounds.end());
        return sounds;
    }
    int CountBeams() const {
        int beams = 0;
        for (const auto& [key, entry] : *world.song->GetExtrasList()) beams += entry->GetKind() == Beam::kKind;
        return beams;
    }

    NoteWorld world{"Warnings { TieDifferentPitchNotes false TieUnconsecutiveNotes false }"};
    std::vector<std::string> texts;
};

// Each step alone, on the smallest song that shows it.
struct StepCase {
    const char* name;
    std::function<void(AutoLayoutArgs&)> enable;
    std::vector<NoteSpec> played;
    const char* expected;
};

const StepCase kStepCases[] = {
    {"ThreeCrotchetGapFromTheBarLineIsAMinimAndACrotchetRest",
     [](AutoLayoutArgs& a) { a.AutoRest = true; },
     {{.tick = 0, .duration = 960}, {.tick = 1680, .duration = 240}},
     "n0:35/960u r960:114 r1440:116 n1680:35/240u"},
    {"AGapHalfACrotchetIntoTheBarStartsWithAQuaverRest",
     [](AutoLayoutArgs& a) { a.AutoRest = true; },
     {{.tick = 0, .duration = 120}, {.tick = 480, .duration = 240}},
     "n0:35/120u r120:117 r240:116 n480:35/240u r720:116"},
    {"AGapUnderHalfAGridUnitMakesNoRest",
     [](AutoLayoutArgs& a) { a.AutoRest = true; },
     {{.tick = 0, .duration = 240}, {.tick = 247, .duration = 240}},
     "n0:35/240u n247:35/240u r480:114"},
    {"TheLongestNoteOfAChordEndsTheGapAndTheLastBarIsFilled",
     [](AutoLayoutArgs& a) { a.AutoRest = true; },
     {{.tick = 0, .duration = 240}, {.tick = 0, .tone = 37, .duration = 480}, {.tick = 960, .duration = 240}},
     "n0:35/240u n0:37/480u r480:114 n960:35/240u r1200:116 r1440:114"},
    {"SecondsInAChordFlipEveryOtherHead",
     [](AutoLayoutArgs& a) { a.AutoFlip = true; },
     {{.tick = 0, .tone = 35},
      {.tick = 0, .tone = 36},
      {.tick = 0, .tone = 37},
      {.tick = 0, .tone = 39},
      {.tick = 240, .tone = 40, .headFlipped = true}},
     "n0:35/240u n0:36/240uf n0:37/240u n0:39/240u n240:40/240u"},
    // Stem down the highest head keeps the stem's side: the lower head of a second goes left.
    {"SecondsStemDownFlipFromTheTop",
     [](AutoLayoutArgs& a) { a.AutoFlip = true; },
     {{.tick = 0, .tone = 40, .stemDirection = Note::kStemDown},
      {.tick = 0, .tone = 41, .stemDirection = Note::kStemDown},
      {.tick = 240, .tone = 38, .stemDirection = Note::kStemDown},
      {.tick = 240, .tone = 39, .stemDirection = Note::kStemDown},
      {.tick = 240, .tone = 40, .stemDirection = Note::kStemDown}},
     "n0:40/240df n0:41/240d n240:38/240d n240:39/240df n240:40/240d"},
    {"StemsPointAwayFromTheMiddleLine",
     [](AutoLayoutArgs& a) { a.AutoOrient = true; },
     {{.tick = 0, .tone = 41, .stemDirection = Note::kStemDown},
      {.tick = 240, .tone = 42},
      {.tick = 480, .tone = 30, .stemDirection = Note::kStemDown}},
     "n0:41/240u n240:42/240d n480:30/240u"},
    {"AnAccidentalShowsOncePerBarUntilANaturalCancelsIt",
     [](AutoLayoutArgs& a) { a.AutoAccident = true; },
     {{.tick = 0, .tone = 38, .sharpOrFlat = 3},
      {.tick = 240, .tone = 38, .sharpOrFlat = 3},
      {.tick = 480, .tone = 38, .sharpOrFlat = 4},
      {.tick = 720, .tone = 38, .sharpOrFlat = 3},
      {.tick = 960, .tone = 38, .sharpOrFlat = 3}},
     "n0:38/240u# n240:38/240u n480:38/240u# n720:38/240u# n960:38/240u#"},
    // Let go a little after the note struck with it and into the next: one line, whose chord
    // is cut at its shorter note's end and tied on (a note held under whole notes of others
    // is a voice of its own instead: see AutoLayoutVoices).
    {"OverlappingNotesBecomeTiedChords",
     [](AutoLayoutArgs& a) { a.AutoSplit = true; },
     {{.tick = 0, .tone = 35, .duration = 300},
      {.tick = 0, .tone = 39, .duration = 240},
      {.tick = 240, .tone = 37, .duration = 240}},
     "n0:35/240u~ n0:39/240u n240:35/60u n240:37/240u"},
    {"QuaversAreBeamedBeatByBeat",
     [](AutoLayoutArgs& a) { a.AutoBeam = true; },
     {{.tick = 0, .duration = 120},
      {.tick = 120, .duration = 120},
      {.tick = 240, .duration = 120},
      {.tick = 360, .duration = 120},
      {.tick = 480, .duration = 240}},
     "n0:35/120u= n120:35/120u= n240:35/120u= n360:35/120u= n480:35/240u"},
};

class AutoLayoutStep : public AutoLayoutTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AutoLayoutStep, TurnsPlayedNotesIntoNotation) {
    for (const auto& spec : GetParam().played) Played(spec);
    AutoLayoutArgs args = NothingOn();
    GetParam().enable(args);
    Run(args);
    EXPECT_EQ(Notation(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, AutoLayoutStep, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rhythms as a player leaves them, a little early, late, short or held, through every step
// with the options' defaults: the notes written are the rhythm meant.
struct PlayedRhythm {
    const char* name;
    std::vector<NoteSpec> played;
    const char* expected;
};

const PlayedRhythm kPlayedRhythms[] = {
    {"DottedQuaverAndSemiquaverThenACrotchet",
     {{.tick = 3, .tone = 35, .duration = 165},
      {.tick = 185, .tone = 36, .duration = 50},
      {.tick = 238, .tone = 37, .duration = 220}},
     "n0:35/180u= n180:36/60u= n240:37/240u r480:114"},
    {"SemiquaverAndDottedQuaver",
     {{.tick = 2, .tone = 35, .duration = 55},
      {.tick = 62, .tone = 37, .duration = 170},
      {.tick = 245, .tone = 36, .duration = 230}},
     // One value writes the dotted quaver: no tie.
     "n0:35/60u= n60:37/180u= n240:36/240u r480:114"},
    {"FourSemiquaversUnevenlyPlayed",
     {{.tick = 5, .tone = 35, .duration = 55},
      {.tick = 58, .tone = 36, .duration = 50},
      {.tick = 125, .tone = 37, .duration = 52},
      {.tick = 178, .tone = 38, .duration = 60}},
     "n0:35/60u= n60:36/60u= n120:37/60u= n180:38/60u= r240:116 r480:114"},
    {"DottedCrotchetAndQuaver",
     {{.tick = 0, .tone = 35, .duration = 350},
      {.tick = 365, .tone = 36, .duration = 110},
      {.tick = 475, .tone = 37, .duration = 470}},
     "n0:35/360u n360:36/120u n480:37/480u"},
    {"AQuaverASemiquaverRestAndASemiquaver",
     {{.tick = 0, .tone = 35, .duration = 110},
      {.tick = 182, .tone = 36, .duration = 55},
      {.tick = 240, .tone = 37, .duration = 230}},
     "n0:35/120u= r120:118 n180:36/60u= n240:37/240u r480:114"},
    {"QuaversPlayedLegatoAndDetached",
     {{.tick = 0, .tone = 35, .duration = 130},
      {.tick = 118, .tone = 36, .duration = 95},
      {.tick = 244, .tone = 37, .duration = 125},
      {.tick = 362, .tone = 38, .duration = 100}},
     "n0:35/120u= n120:36/120u= n240:37/120u= n360:38/120u= r480:114"},
    // Swung: the last quaver of the bar struck a tenth of a beat late and let go a little before
    // the next bar's note, held over the bar line to the end of the bar after it.
    {"ASwungQuaverHeldOverTheBarLineToTheNextBarsEnd",
     {{.tick = 0, .tone = 35, .duration = 700},
      {.tick = 864, .tone = 36, .duration = 1002},
      {.tick = 1920, .tone = 37, .duration = 230}},
     "n0:35/720u r720:117 n840:36/120u~ n960:36/960u n1920:37/240u r2160:116 r2400:114"},
    // A waltz's accompaniment let go at about three quarters: the minim and the crotchets are
    // their values, also where a sound ends on the dotted value by chance (a chord's upper
    // note, the last crotchet), with no tie and no rest between.
    {"AMinimAndCrotchetsLetGoAtThreeQuarters",
     {{.tick = 3, .tone = 35, .duration = 355},
      {.tick = 481, .tone = 37, .duration = 175},
      {.tick = 482, .tone = 39, .duration = 178},
      {.tick = 718, .tone = 36, .duration = 182}},
     "n0:35/480u n480:37/240u= n480:39/240u= n720:36/240u"},
};

class AutoLayoutPlayed : public AutoLayoutTest, public ::testing::WithParamInterface<PlayedRhythm> {};

TEST_P(AutoLayoutPlayed, WritesTheRhythmMeant) {
    for (const auto& spec : GetParam().played) Played(spec);
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rhythms, AutoLayoutPlayed, ::testing::ValuesIn(kPlayedRhythms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoLayoutTest, BeamsFollowTheBeatAndTheirStemsTheMiddleLine) {
    for (int tick : {0, 120, 240, 360}) Played({.tick = tick, .tone = 45, .duration = 120});
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(CountBeams(), 2);
    // High notes: the beams go below them, and every note takes its beam's direction.
    EXPECT_EQ(Notation(), "n0:45/120d= n120:45/120d= n240:45/120d= n360:45/120d=");
    EXPECT_EQ(texts.back(), "Setting beam orientations...");
}

// A beam over played notes (an import's, over quavers sounding at 80 %) is written anew by
// beat: the one over two beats leaves before its notes are read. A beam that reaches a note
// outside the passage stays, and so does one over written notes.
TEST_F(AutoLayoutTest, ABeamOverPlayedNotesIsWrittenAnewByBeat) {
    const auto beamed = [this](int from, bool played) {
        std::vector<std::shared_ptr<Note>> quavers;
        for (int tick = from; tick < from + 480; tick += 120) {
            quavers.push_back(Played({.tick = tick, .tone = 33, .duration = 120}));
            if (played) quavers.back()->SetDurationOffset(-24);
            if (quavers.size() > 1) quavers.back()->BeamTo(quavers[quavers.size() - 2], false);
        }
        return quavers;
    };
    const auto played = beamed(0, true);
    const auto written = beamed(960, false);
    const auto outside = world.Listed({.tick = 480, .tone = 33, .duration = 120});
    const auto inside = Played({.tick = 600, .tone = 33, .duration = 120});
    inside->SetDurationOffset(-24);
    inside->BeamTo(outside, false);
    ASSERT_EQ(CountBeams(), 3);
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = true;
    Run(args);
    EXPECT_EQ(CountBeams(), 4);
    EXPECT_EQ(played[0]->GetBeam(), played[1]->GetBeam());
    EXPECT_NE(played[1]->GetBeam(), played[2]->GetBeam());
    EXPECT_EQ(played[2]->GetBeam(), played[3]->GetBeam());
    EXPECT_EQ(written[0]->GetBeam(), written[3]->GetBeam());
    EXPECT_EQ(inside->GetBeam(), outside->GetBeam());
}

// Laid out again, the passage keeps the beams the first run wrote over its played notes, the
// same beams; one that a later edit stretched over two beats (two beams joined) is taken off and the notes beamed
// by beat again, and Undo gives the edited beam back.
TEST_F(AutoLayoutTest, ABeamAutoLayoutWroteStaysWhenLaidOutAgain) {
    std::vector<std::shared_ptr<Note>> quavers;
    for (int tick = 0; tick < 720; tick += 120) {
        quavers.push_back(Played({.tick = tick, .tone = 33, .duration = 120}));
        quavers.back()->SetDurationOffset(-24);
    }
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = args.AutoOrient = true;
    Run(args);
    const std::string first = Notation();
    ASSERT_EQ(CountBeams(), 3);
    std::vector<std::shared_ptr<ITieable>> beams;
    for (const auto& quaver : quavers) beams.push_back(quaver->GetBeam());
    ASSERT_NE(beams[1], beams[2]);

    Run(args);
    EXPECT_EQ(Notation(), first);
    EXPECT_EQ(CountBeams(), 3);
    for (std::size_t i = 0; i < quavers.size(); ++i) EXPECT_EQ(quavers[i]->GetBeam(), beams[i]) << "quaver " << i;

    world.song->StartNewOperation("Beam");
    quavers[4]->BeamTo(quavers[3], false);
    const auto stretched = quavers[3]->GetBeam();
    ASSERT_EQ(quavers[2]->GetBeam(), stretched);
    ASSERT_EQ(quavers[5]->GetBeam(), stretched);
    Run(args);
    EXPECT_EQ(Notation(), first);
    EXPECT_EQ(CountBeams(), 3);
    EXPECT_EQ(quavers[2]->GetBeam(), quavers[3]->GetBeam());
    EXPECT_NE(quavers[3]->GetBeam(), quavers[4]->GetBeam());
    EXPECT_EQ(quavers[4]->GetBeam(), quavers[5]->GetBeam());
    EXPECT_FALSE(world.song->GetExtrasList()->Contains(std::dynamic_pointer_cast<IPersistable>(stretched)));

    world.song->Undo();
    EXPECT_EQ(quavers[2]->GetBeam(), stretched);
    EXPECT_EQ(quavers[5]->GetBeam(), stretched);
    EXPECT_TRUE(world.song->GetExtrasList()->Contains(std::dynamic_pointer_cast<IPersistable>(stretched)));
}

// A track that is not editable keeps its beams, played notes under them or not.
TEST_F(AutoLayoutTest, ABeamOfATrackNotEditableStays) {
    std::vector<std::shared_ptr<Note>> quavers;
    for (int tick = 0; tick < 480; tick += 120) {
        quavers.push_back(Played({.tick = tick, .tone = 33, .duration = 120}));
        quavers.back()->SetDurationOffset(-24);
        if (quavers.size() > 1) quavers.back()->BeamTo(quavers[quavers.size() - 2], false);
    }
    world.track->SetEditable(false);
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = true;
    Run(args);
    ASSERT_TRUE(quavers[0]->GetBeam());
    EXPECT_EQ(quavers[0]->GetBeam(), quavers[3]->GetBeam());
}

// A clef change among a beat's semiquavers (treble to bass at the third): the beam's ends are
// steps of one clef, so the beat is beamed in two, each under its own clef.
TEST_F(AutoLayoutTest, ABeamEndsAtAClefChange) {
    world.song->AddToList(CreateClef(world.Services(), world.stave, 120, 1));
    for (int tick : {0, 60, 120, 180}) Played({.tick = tick, .tone = 33, .duration = 60});
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = true;
    Run(args);
    EXPECT_EQ(CountBeams(), 2);
}

// A broken chord as a prelude plays it, a quaver rest then G C E G C E in semiquavers (treble
// stave, middle line step 41): each beat's beam takes one direction, set by the note farthest
// from the middle line, and its line stands beyond every head it carries.
TEST_F(AutoLayoutTest, AnArpeggioBeamTakesOneDirectionAndStandsBeyondItsHeads) {
    const int steps[] = {39, 42, 44, 39, 42, 44};
    for (int i = 0; i < 6; ++i) Played({.tick = 120 + 60 * i, .tone = steps[i], .duration = 60});
    Run(AutoLayoutArgs{});
    ASSERT_EQ(CountBeams(), 2);
    for (const auto& [key, entry] : *world.song->GetExtrasList()) {
        const auto* beam = dynamic_cast<const Beam*>(entry.get());
        if (!beam) continue;
        const auto notes = beam->GetLiveNotes();
        ASSERT_FALSE(notes.empty());
        // Beat 1 (G C): G lies two steps below the middle, C one above: stems up. Beat 2
        // (E G C E): E three steps above outweighs G: stems down.
        const bool firstBeat = notes.front()->GetTick() < 240;
        const int direction = firstBeat ? Note::kStemUp : Note::kStemDown;
        EXPECT_EQ(beam->GetStemDirection(), direction);
        int high = 0;
        int low = 127;
        for (const auto& note : notes) {
            EXPECT_EQ(dynamic_cast<const Note&>(*note).GetStemDirection(), direction) << note->GetTick();
            high = std::max<int>(high, note->GetTone());
            low = std::min<int>(low, note->GetTone());
        }
        const auto [left, right] = std::minmax({beam->GetLeftEnd(), beam->GetRightEnd()});
        if (firstBeat) {
            EXPECT_GT(left, high) << "the beam crosses a head";
        } else {
            EXPECT_LT(right, low) << "the beam crosses a head";
        }
    }
}

// A beam already on its side is not turned over to see the other side: on a second run over
// the laid-out beats, the beams' step announces no beam and takes no snapshot. It only gives
// back to their beam's side the stems that the chords' step turned (42 up alone, 39 down).
TEST_F(AutoLayoutTest, ABeamAlreadyOnItsSideIsNotTurnedOverAgain) {
    const int steps[] = {39, 42, 44, 39, 42, 44};
    for (int i = 0; i < 6; ++i) Played({.tick = 120 + 60 * i, .tone = steps[i], .duration = 60});
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = args.AutoOrient = true;
    Run(args);
    const std::string once = Notation();
    ASSERT_EQ(once, "n120:39/60u= n180:42/60u= n240:44/60d= n300:39/60d= n360:42/60d= n420:44/60d=");
    world.song->StartNewOperation("Auto Layout");
    auto engine = CreateAutoLayout(world.song, 240, *world.context.GetDurationNames(), &args, true,
                                   MakeSongRestCreator(world.context));
    std::size_t noticesBefore = 0;
    int recordsBefore = 0;
    engine->ConnectProgress([&](const std::string& text) {
        if (text != "Setting beam orientations...") return;
        noticesBefore = world.notifier.actions.size();
        recordsBefore = world.Store().GetUndoCount();
    });
    engine->Run();
    EXPECT_EQ(Notation(), once);
    std::set<int> noticed;
    for (std::size_t i = noticesBefore; i < world.notifier.actions.size(); ++i) {
        const auto& object = world.notifier.actions[i].object;
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->GetKind(), Beam::kKind);
        if (const auto* note = dynamic_cast<const Note*>(object.get())) noticed.insert(note->GetTick());
    }
    EXPECT_EQ(noticed, (std::set<int>{180, 300}));
    EXPECT_EQ(world.Store().GetUndoCount(), recordsBefore);
}

// A chord across the middle line (step 41) has one stem, whichever way its farthest note
// wants (an even balance gives it up, as a note on the middle line).
TEST_F(AutoLayoutTest, AChordHasOneStemDirectionSetByItsFarthestNote) {
    for (int tone : {38, 43}) Played({.tick = 0, .tone = tone, .duration = 240});
    for (int tone : {40, 46}) Played({.tick = 240, .tone = tone, .duration = 240});
    for (int tone : {39, 43}) Played({.tick = 480, .tone = tone, .duration = 240});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:38/240u n0:43/240u n240:40/240d n240:46/240d n480:39/240u n480:43/240u");
}

struct BeamGroupCase {
    const char* name;
    int numerator, denominator;
    std::vector<std::pair<int, int>> notes;  // tick, duration
    int beams;
    const char* expected;
};

const BeamGroupCase kBeamGroups[] = {
    {"ThreeEightSixSemiquaversAreOneGroup",
     3, 8, {{0, 60}, {60, 60}, {120, 60}, {180, 60}, {240, 60}, {300, 60}}, 1,
     "n0:35/60u= n60:35/60u= n120:35/60u= n180:35/60u= n240:35/60u= n300:35/60u="},
    {"ThreeEightThreeSemiquaversAfterARestAreOneGroup",
     3, 8, {{60, 60}, {120, 60}, {180, 60}}, 1, "n60:35/60u= n120:35/60u= n180:35/60u="},
    {"SixEightTwoGroupsOfThreeQuavers",
     6, 8, {{0, 120}, {120, 120}, {240, 120}, {360, 120}, {480, 120}, {600, 120}}, 2,
     "n0:35/120u= n120:35/120u= n240:35/120u= n360:35/120u= n480:35/120u= n600:35/120u="},
    {"TwoFourSemiquaversByTheCrotchet",
     2, 4, {{0, 60}, {60, 60}, {120, 60}, {180, 60}, {240, 60}, {300, 60}}, 2,
     "n0:35/60u= n60:35/60u= n120:35/60u= n180:35/60u= n240:35/60u= n300:35/60u="},
    {"FourEightQuaversInPairs", 4, 8, {{0, 120}, {120, 120}, {240, 120}}, 1, "n0:35/120u= n120:35/120u= n240:35/120u"},
    // Odd bars of quavers: 5/8 as 3+2, 7/8 as 2+2+3 (a note alone in its group keeps its flag).
    {"FiveEightThreeThenTwo", 5, 8, {{120, 120}, {240, 120}, {360, 120}}, 1,
     "n120:35/120u= n240:35/120u= n360:35/120u"},
    {"SevenEightTwoTwoThree",
     7, 8, {{0, 120}, {120, 120}, {240, 120}, {360, 120}, {480, 120}, {600, 120}, {720, 120}}, 3,
     "n0:35/120u= n120:35/120u= n240:35/120u= n360:35/120u= n480:35/120u= n600:35/120u= n720:35/120u="},
    {"SevenEightTheThreeCloses", 7, 8, {{120, 120}, {240, 120}, {360, 120}, {480, 120}, {600, 120}}, 2,
     "n120:35/120u n240:35/120u= n360:35/120u= n480:35/120u= n600:35/120u="},
    {"SevenSixteenTwoTwoThree", 7, 16, {{0, 60}, {60, 60}, {120, 60}, {180, 60}, {240, 60}, {300, 60}, {360, 60}}, 3,
     "n0:35/60u= n60:35/60u= n120:35/60u= n180:35/60u= n240:35/60u= n300:35/60u= n360:35/60u="},
    // Under a beat longer than a crotchet, 32nds (rolls) are beamed by the crotchet, and so are
    // semiquavers under one longer than a minim; quavers, and semiquavers under a minim beat, keep it.
    {"FourTwoDemisemiquaversByTheCrotchet", 4, 2,
     {{0, 30}, {30, 30}, {60, 30}, {90, 30}, {120, 30}, {150, 30}, {180, 30}, {210, 30}, {240, 30}, {270, 30}}, 2,
     "n0:35/30u= n30:35/30u= n60:35/30u= n90:35/30u= n120:35/30u= n150:35/30u= n180:35/30u= n210:35/30u= "
     "n240:35/30u= n270:35/30u="},
    {"TwoOneSemiquaversByTheCrotchet",
     2, 1, {{0, 60}, {60, 60}, {120, 60}, {180, 60}, {240, 60}, {300, 60}, {360, 60}, {420, 60}}, 2,
     "n0:35/60u= n60:35/60u= n120:35/60u= n180:35/60u= n240:35/60u= n300:35/60u= n360:35/60u= n420:35/60u="},
    {"TwoTwoSemiquaversKeepTheMinim",
     2, 2, {{0, 60}, {60, 60}, {120, 60}, {180, 60}, {240, 60}, {300, 60}, {360, 60}, {420, 60}}, 1,
     "n0:35/60u= n60:35/60u= n120:35/60u= n180:35/60u= n240:35/60u= n300:35/60u= n360:35/60u= n420:35/60u="},
    {"TwoTwoQuaversKeepTheMinim",
     2, 2, {{0, 120}, {120, 120}, {240, 120}, {360, 120}}, 1,
     "n0:35/120u= n120:35/120u= n240:35/120u= n360:35/120u="},
};

class AutoLayoutBeamGroups : public AutoLayoutTest, public ::testing::WithParamInterface<BeamGroupCase> {};

TEST_P(AutoLayoutBeamGroups, FollowTheMeter) {
    const BeamGroupCase& c = GetParam();
    CreateTimeSig(world.Services(), 0, c.numerator, c.denominator, false)->AddToSongList(0);
    for (const auto& [tick, duration] : c.notes) Played({.tick = tick, .duration = duration});
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = true;
    Run(args);
    EXPECT_EQ(CountBeams(), c.beams);
    EXPECT_EQ(Notation(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Meters, AutoLayoutBeamGroups, ::testing::ValuesIn(kBeamGroups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoLayoutTest, BeamOrientationWaitsForBothSwitches) {
    for (int tick : {0, 120}) Played({.tick = tick, .tone = 45, .duration = 120});
    AutoLayoutArgs args = NothingOn();
    args.AutoBeam = true;
    Run(args);
    EXPECT_EQ(texts, std::vector<std::string>{"Beaming notes..."});
    EXPECT_EQ(Notation(), "n0:45/120u= n120:45/120u=");

    texts.clear();
    args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(texts, std::vector<std::string>{"Setting stem orientations..."});
}

TEST_F(AutoLayoutTest, OnABassStaveTheMiddleLineIsTheD) {
    Stave::Layout layout;
    layout.staveType = 1;
    world.stave = MakeStave(world.Services(), layout, "Bass", 0);
    world.song->GetStaveList()->AddStave(world.stave);
    Played({.tick = 0, .tone = 29, .stemDirection = Note::kStemDown});
    Played({.tick = 240, .tone = 30});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:29/240u n240:30/240d");
}

TEST_F(AutoLayoutTest, StemsFollowAClefChangeOnTheirOwnStave) {
    Stave::Layout layout;
    auto other = MakeStave(world.Services(), layout, "Other", 0);
    world.song->GetStaveList()->AddStave(other);
    world.song->AddToList(CreateClef(world.Services(), other, 240, 1));
    world.song->AddToList(CreateClef(world.Services(), world.stave, 480, 1));
    Played({.tick = 0, .tone = 30, .stemDirection = Note::kStemDown});
    Played({.tick = 240, .tone = 42});
    Played({.tick = 480, .tone = 30});
    Played({.tick = 720, .tone = 27, .stemDirection = Note::kStemDown});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    // Treble up to the clef at 480 (middle line 41), bass from there on (29).
    EXPECT_EQ(Notation(), "n0:30/240u n240:42/240d n480:30/240d n720:27/240u");
}

TEST_F(AutoLayoutTest, TheNotesOfATupletAreNotCutAtEachOthersStarts) {
    // A triplet of crotchets fitted into two beats stands closer than its written lengths, and
    // its last note ends where the next beat begins.
    auto list = CreateSelectList(true, &world.context, &world.Manager());
    for (int tick : {0, 240, 480}) list->Append(Played({.tick = tick, .tone = 37}));
    ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    Played({.tick = 480, .tone = 35});
    AutoLayoutArgs args = NothingOn();
    args.AutoSplit = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:37/240u n160:37/240u n320:37/240u n480:35/240u");
}

TEST_F(AutoLayoutTest, TheRestAfterATupletStartsWhereItsNotesEnd) {
    // A triplet of crotchets fitted into the first two beats: the third beat is a crotchet rest.
    auto list = CreateSelectList(true, &world.context, &world.Manager());
    for (int tick : {0, 240, 480}) list->Append(Played({.tick = tick, .tone = 37}));
    ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    Played({.tick = 720, .tone = 35});
    AutoLayoutArgs args = NothingOn();
    args.AutoRest = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:37/240u n160:37/240u n320:37/240u r480:116 n720:35/240u");
}

TEST_F(AutoLayoutTest, TiedChainsMergeWhileTheyAreContiguousOnOneStep) {
    auto first = Played({.tick = 0, .duration = 240});
    auto second = Played({.tick = 240, .duration = 240});
    auto third = Played({.tick = 480, .duration = 240});
    auto apart = Played({.tick = 960, .duration = 240});               // after a gap
    auto other = Played({.tick = 1200, .tone = 37, .duration = 240});  // another step
    first->TieTo(second);
    second->TieTo(third);
    third->TieTo(apart);
    apart->TieTo(other);
    AutoLayoutArgs args = NothingOn();
    args.ConcatenateNotes = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:35/720u~ n960:35/240u~ n1200:37/240u");
    EXPECT_EQ(first->GetTieRight(), apart->GetTieLeft());
    EXPECT_EQ(texts, std::vector<std::string>{"Concatenating tied notes..."});
}

TEST_F(AutoLayoutTest, WithEveryStepOffNothingChangesAndNothingIsSaid) {
    auto note = Played({.tick = 5, .duration = 100, .stemDirection = Note::kStemDown});
    world.Listed({.tick = 500});  // not selected
    const std::string before = DumpSongState(*world.song);
    Run(NothingOn());
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(DumpSongState(*world.song), before);
    EXPECT_EQ(world.song->GetSelectionCount(), 1);
    EXPECT_EQ(note->GetMarkWord(), 0);
}

TEST_F(AutoLayoutTest, APlayedPhraseIsLaidOutInOneUndoableOperation) {
    // Slightly early and late, slightly short, one held note under two others.
    Played({.tick = 3, .tone = 35, .duration = 110});
    Played({.tick = 118, .tone = 36, .duration = 115});
    Played({.tick = 245, .tone = 37, .duration = 700});
    Played({.tick = 478, .tone = 39, .duration = 230});
    Played({.tick = 1440, .tone = 38, .duration = 236});
    auto unselected = world.Listed({.tick = 1920, .tone = 40, .duration = 30});
    const std::string before = DumpSongState(*world.song);

    Run(AutoLayoutArgs{});
    EXPECT_EQ(texts, (std::vector<std::string>{"Concatenating tied notes...", "Visual quantising...",
                                               "Splitting overlapping notes...", "Clearing old rests...",
                                               "Generating new rests...", "Setting stem orientations...",
                                               "Flipping note heads...", "Setting note accidentals...",
                                               "Beaming notes...", "Setting beam orientations..."}));
    // Quavers beamed in the first beat; the E held under the G is a lower voice, written
    // whole with its stem down and a crotchet rest before it, the upper one resting while
    // the G waits; a minim rest fills the gap before the D, and a crotchet rest its bar.
    EXPECT_EQ(Notation(),
              "r0:116 n0:35/120u= n120:36/120u= r240:116 n240:37/720d n480:39/240u r720:116 r960:114 "
              "n1440:38/240u r1680:116 n1920:40/30u");
    // Only what was selected is laid out; the passage stays selected with its new rests, ties
    // and beams, the selection list and the objects' flags agree, and no mark stays.
    EXPECT_EQ(unselected->GetDuration(), 30);
    EXPECT_FALSE(unselected->IsSelected());
    int selected = 0;
    for (const NoteList* list : {world.song->GetNoteList(), world.song->GetExtrasList()}) {
        for (const auto& [key, entry] : *list) {
            auto& object = dynamic_cast<MusicObjectImpl&>(*entry);
            EXPECT_EQ(object.GetMarkWord(), 0);
            EXPECT_EQ(object.IsSelected(), object.GetSelf() != unselected) << object.GetClassName() << object.GetTick();
            selected += object.IsSelected();
        }
    }
    EXPECT_EQ(world.song->GetSelectionCount(), selected);
    const std::string laidOut = DumpSongState(*world.song);

    world.song->Undo();
    EXPECT_EQ(DumpSongState(*world.song), before);
    // Redo gives the layout back whole, with no object flagged selected outside the selection.
    world.song->Redo();
    EXPECT_EQ(DumpSongState(*world.song), laidOut);
    for (const NoteList* list : {world.song->GetNoteList(), world.song->GetExtrasList()}) {
        for (const auto& [key, entry] : *list)
            EXPECT_FALSE(dynamic_cast<MusicObjectImpl&>(*entry).IsSelected()) << entry->GetClassName();
    }
    EXPECT_EQ(world.song->GetSelectionCount(), 0);
}

TEST_F(AutoLayoutTest, RestsStopAtTheBarLineOfAThreeFourBar) {
    CreateTimeSig(world.Services(), 0, 3, 4, false)->AddToSongList(0);
    // Bars of 720: the gap runs from the third beat of the first bar to the third of the second.
    Played({.tick = 0, .duration = 480});
    Played({.tick = 1200, .duration = 240});
    AutoLayoutArgs args = NothingOn();
    args.AutoRest = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:35/480u r480:116 r720:114 n1200:35/240u");
}

TEST_F(AutoLayoutTest, AChosenTimeSignatureStaysChosenWithoutAMark) {
    // Chosen with the passage, as Select All chooses it: not laid out, but still chosen
    // afterwards, in the selection as by its flag, and with no mark left for other operations.
    auto time = CreateTimeSig(world.Services(), 0, 3, 4, false);
    time->AddToSongList(0);
    world.song->GetSelectList()->Add(time, true);
    Played({.tick = 3, .duration = 110});
    Run(AutoLayoutArgs{});
    EXPECT_TRUE(time->IsSelected());
    EXPECT_EQ(time->GetMarkWord(), 0);
    int listed = 0;
    for (const auto& entry : *world.song->GetSelectList())
        listed += entry.get() == static_cast<const zt::ISelectable*>(time.get());
    EXPECT_EQ(listed, 1);
}

// The passage stays selected after a layout, and only with what is in the song: a second
// layout of it finds the notation it left, and quantises no note the first one replaced.
TEST_F(AutoLayoutTest, ASecondLayoutOfThePassageStillSelectedChangesNothing) {
    // On the grid, so that the quantising moves nothing: the pieces replace the notes as they are.
    Played({.tick = 0, .duration = 240});
    Played({.tick = 240, .duration = 1440});
    Run(AutoLayoutArgs{});
    const std::string once = Notation();
    for (const auto& entry : *world.song->GetSelectList()) {
        const auto* object = dynamic_cast<const MusicObjectImpl*>(entry.get());
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->IsInSongList()) << object->GetClassName() << " at " << object->GetTick();
    }
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), once);
}

// A note held over two whole bars: with dotted notes preferred each bar is one dotted note,
// with tied notes preferred each bar is a tied chain.
struct HeldBars {
    const char* name;
    int numerator, denominator, dotsOrTies;
    const char* expected;
};

const HeldBars kHeldBars[] = {
    {"ThreeEightDotted", 3, 8, 0, "n0:35/360u~ n360:35/360u n720:35/120u r840:117 r960:117"},
    {"ThreeEightTied", 3, 8, 1,
     "n0:35/240u~ n240:35/120u~ n360:35/240u~ n600:35/120u n720:35/120u r840:117 r960:117"},
    {"ThreeFourDotted", 3, 4, 0, "n0:35/720u~ n720:35/720u n1440:35/120u r1560:117 r1680:116 r1920:116"},
    {"ThreeFourTied", 3, 4, 1,
     "n0:35/480u~ n480:35/240u~ n720:35/480u~ n1200:35/240u n1440:35/120u r1560:117 r1680:116 r1920:116"},
};

class AutoLayoutHeldBars : public AutoLayoutTest, public ::testing::WithParamInterface<HeldBars> {};

TEST_P(AutoLayoutHeldBars, AreWrittenAsTheNoteSplittingAsks) {
    const HeldBars& c = GetParam();
    CreateTimeSig(world.Services(), 0, c.numerator, c.denominator, false)->AddToSongList(0);
    const int bar = 960 * c.numerator / c.denominator;
    // Played a little late and let go a little early, then the next bar's first note.
    Played({.tick = 6, .duration = 2 * bar - 20});
    Played({.tick = 2 * bar + 4, .duration = 110});
    AutoLayoutArgs args;
    args.DotsOrTiesIndex = c.dotsOrTies;
    Run(args);
    EXPECT_EQ(Notation(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Meters, AutoLayoutHeldBars, ::testing::ValuesIn(kHeldBars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoLayoutTest, APartThatComesInLaterOrStopsSoonerHasRestsInItsSilentBars) {
    auto horn = MakeTrack(world.Services(), "Horn", 4, 60, "Horn", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(horn);
    auto hornStave = MakeStave(world.Services(), {}, "Horn", 0);
    world.song->GetStaveList()->AddStave(hornStave);
    // The piano plays from the second beat of the first bar to the end of the fourth; the horn
    // comes in on the second beat of the third and stops there.
    Played({.tick = 240, .duration = 720});
    Played({.tick = 960, .duration = 960});
    Played({.tick = 1920, .duration = 960});
    Played({.tick = 2880, .duration = 960});
    auto entry = CreateNote(world.Services(), horn, hornStave, {.tick = 2160, .tone = 35}, {.duration = 240});
    world.song->GetNoteList()->Attach(entry);
    world.song->GetSelectList()->Add(entry, true);
    AutoLayoutArgs args = NothingOn();
    args.AutoRest = true;
    Run(args);
    EXPECT_EQ(Notation(world.stave.get()), "r0:116 n240:35/720u n960:35/960u n1920:35/960u n2880:35/960u");
    EXPECT_EQ(Notation(hornStave.get()), "r0:115 r960:115 r1920:116 n2160:35/240u r2400:114 r2880:115");
}

// Each rest stands where songs have always stored it: the semibreve on the fourth line, the
// minim on the middle line and every shorter one on the bottom line, drawn across the middle.
TEST_F(AutoLayoutTest, RestsGoWhereSongsStoreThem) {
    Played({.tick = 0, .duration = 15});
    Played({.tick = 1920, .duration = 240});
    AutoLayoutArgs args = NothingOn();
    args.AutoRest = true;
    Run(args);
    std::ostringstream rests;
    for (const auto& [key, entry] : *world.song->GetNoteList())
        if (const auto* rest = dynamic_cast<const Ornament*>(entry.get()))
            rests << rest->GetTick() << ":" << rest->GetGlyph() << "@" << rest->GetTone() << " ";
    EXPECT_EQ(rests.str(),
              "15:120@31 30:119@31 60:118@31 120:117@31 240:116@31 480:114@35 960:115@37 2160:116@31 2400:114@35 ");
}

TEST_F(AutoLayoutTest, OldRestsInTheSelectionGiveWayToNewOnes) {
    Played({.tick = 0, .duration = 240});
    Played({.tick = 720, .duration = 240});
    auto stale = CreateOrnament(world.Services(), world.track, world.stave, 240, 25, 115, 0);
    stale->AddToSongList(0);
    world.song->GetSelectList()->Add(stale, true);
    AutoLayoutArgs args = NothingOn();
    args.AutoRest = true;
    Run(args);
    // The second crotchet of the bar cannot start a minim rest.
    EXPECT_EQ(Notation(), "n0:35/240u r240:116 r480:116 n720:35/240u");
    EXPECT_FALSE(stale->IsSelected());
    EXPECT_EQ(ExpectSelectionListed(), 4u);
}

// Music already written on the grid, each note one value: the default steps keep every note
// where it is and as long as it is, untied, whatever the quantising's own grid would make of it.
struct WrittenMusic {
    const char* name;
    int numerator, denominator;
    std::vector<NoteSpec> written;
};

const WrittenMusic kWrittenMusic[] = {
    {"AMinimOnTheSecondBeatOfThreeFour", 3, 4, {{.tick = 0, .duration = 240}, {.tick = 240, .duration = 480}}},
    {"AMinimOnTheSecondBeatOfFourFour",
     4,
     4,
     {{.tick = 0, .duration = 240}, {.tick = 240, .duration = 480}, {.tick = 720, .duration = 240}}},
    {"AQuaverBetweenTwoQuaversOfTwoFour",
     2,
     4,
     {{.tick = 0, .duration = 120}, {.tick = 120, .tone = 37, .duration = 240}, {.tick = 360, .duration = 120}}},
    {"ASemiquaverQuaverSemiquaverInOneBeat",
     2,
     4,
     {{.tick = 0, .duration = 60}, {.tick = 60, .tone = 37, .duration = 120}, {.tick = 180, .duration = 60},
      {.tick = 240, .duration = 240}}},
    // A hemiola: three crotchets across the two dotted beats of 6/8.
    {"ThreeCrotchetsInSixEight",
     6,
     8,
     {{.tick = 0, .duration = 240}, {.tick = 240, .tone = 37, .duration = 240}, {.tick = 480, .duration = 240}}},
    {"ADottedQuaverAfterASemiquaver", 2, 4, {{.tick = 0, .duration = 60}, {.tick = 60, .tone = 37, .duration = 180}}},
    {"DemisemiquaversAndASemiquaver",
     2,
     4,
     {{.tick = 0, .duration = 30}, {.tick = 30, .tone = 36, .duration = 30}, {.tick = 60, .tone = 37, .duration = 60}}},
    // A harp's sweep: every other note between the demisemiquavers' lines.
    {"HemidemisemiquaversRunningUp",
     2,
     4,
     {{.tick = 0, .tone = 28, .duration = 15},
      {.tick = 15, .tone = 29, .duration = 15},
      {.tick = 30, .tone = 30, .duration = 15},
      {.tick = 45, .tone = 31, .duration = 15},
      {.tick = 60, .tone = 32, .duration = 15},
      {.tick = 75, .tone = 33, .duration = 15},
      {.tick = 90, .tone = 34, .duration = 15},
      {.tick = 105, .tone = 35, .duration = 15},
      {.tick = 120, .tone = 36, .duration = 120},
      {.tick = 240, .tone = 35, .duration = 240}}},
    {"AMinimHeldUnderQuavers",
     4,
     4,
     {{.tick = 0, .tone = 28, .duration = 480},
      {.tick = 120, .tone = 35, .duration = 120},
      {.tick = 240, .tone = 36, .duration = 120},
      {.tick = 360, .tone = 37, .duration = 120}}},
};

class AutoLayoutRhythm : public AutoLayoutTest {
protected:
    // Where each note stands, how long it is written and whether it is tied on.
    std::string Rhythm() const {
        std::ostringstream out;
        for (const auto& [key, entry] : *world.song->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get()))
                out << note->GetTick() << ":" << note->GetTone() << "/" << note->GetDuration()
                    << (note->GetTieRight() ? "~" : "") << " ";
        }
        return out.str();
    }
};

class AutoLayoutWritten : public AutoLayoutRhythm, public ::testing::WithParamInterface<WrittenMusic> {};

TEST_P(AutoLayoutWritten, ComesThroughTheDefaultStepsUnchanged) {
    const WrittenMusic& c = GetParam();
    CreateTimeSig(world.Services(), 0, c.numerator, c.denominator, false)->AddToSongList(0);
    for (const auto& spec : c.written) Played(spec);
    const std::string written = Rhythm();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Rhythm(), written);
}

INSTANTIATE_TEST_SUITE_P(Pieces, AutoLayoutWritten, ::testing::ValuesIn(kWrittenMusic),
                         [](const auto& info) { return std::string(info.param.name); });

// One value that would hide a beat it crosses is written tied at that beat, as a reader counts
// the bar: a syncopated semiquaver figure of a rag over the middle of 2/4, a minim or a dotted
// crotchet across the dotted beats of 6/8, a crotchet from the second semiquaver of 4/4.
struct RespeltAtTheBeat {
    const char* name;
    int numerator, denominator;
    std::vector<NoteSpec> written;
    const char* want;
};

const RespeltAtTheBeat kRespeltAtTheBeat[] = {
    {"ARagsQuaverOverTheMiddleOfTwoFour",
     2,
     4,
     {{.tick = 0, .duration = 60}, {.tick = 60, .tone = 36, .duration = 120}, {.tick = 180, .tone = 37, .duration = 120},
      {.tick = 300, .tone = 36, .duration = 120}, {.tick = 420, .duration = 60}},
     "0:35/60 60:36/120 180:37/60~ 240:37/60 300:36/120 420:35/60 "},
    {"ADottedQuaverOverTheMiddleOfTwoFour",
     2,
     4,
     {{.tick = 0, .duration = 120}, {.tick = 120, .tone = 36, .duration = 60}, {.tick = 180, .tone = 37, .duration = 180},
      {.tick = 360, .duration = 120}},
     "0:35/120 120:36/60 180:37/60~ 240:37/120 360:35/120 "},
    {"AMinimAtTheStartOfSixEight",
     6,
     8,
     {{.tick = 0, .duration = 480}, {.tick = 480, .tone = 36, .duration = 120}, {.tick = 600, .tone = 37, .duration = 120}},
     "0:35/360~ 360:35/120 480:36/120 600:37/120 "},
    {"ADottedCrotchetAfterAQuaverInSixEight",
     6,
     8,
     {{.tick = 0, .duration = 120}, {.tick = 120, .tone = 37, .duration = 360}, {.tick = 480, .duration = 240}},
     "0:35/120 120:37/240~ 360:37/120 480:35/240 "},
    {"ACrotchetOnTheSecondSemiquaver",
     4,
     4,
     {{.tick = 0, .tone = 28, .duration = 60}, {.tick = 60, .tone = 30, .duration = 240}},
     "0:28/60 60:30/180~ 240:30/60 "},
    // The middle of a bar of four beats: a minim from the second half of beat two is tied there.
    {"AMinimOverTheMiddleOfFourFourFromOffTheBeat",
     4,
     4,
     {{.tick = 0, .duration = 240}, {.tick = 240, .tone = 36, .duration = 120}, {.tick = 360, .tone = 37, .duration = 480},
      {.tick = 840, .duration = 120}},
     "0:35/240 240:36/120 360:37/120~ 480:37/360 840:35/120 "},
    // A voice's long notes from the start of 12/8 hold whole dotted beats in one value: a dotted
    // minim tied to a crotchet or to a dotted crotchet, not dotted crotchets tied in a chain.
    {"EightQuaversAtTheStartOfTwelveEight",
     12,
     8,
     {{.tick = 0, .duration = 960}, {.tick = 960, .tone = 36, .duration = 120}, {.tick = 1080, .tone = 37, .duration = 360}},
     "0:35/720~ 720:35/240 960:36/120 1080:37/360 "},
    {"NineQuaversAtTheStartOfTwelveEight",
     12,
     8,
     {{.tick = 0, .duration = 1080}, {.tick = 1080, .tone = 36, .duration = 360}},
     "0:35/720~ 720:35/360 1080:36/360 "},
};

class AutoLayoutRespelt : public AutoLayoutRhythm, public ::testing::WithParamInterface<RespeltAtTheBeat> {};

TEST_P(AutoLayoutRespelt, IsTiedAtTheBeat) {
    const RespeltAtTheBeat& c = GetParam();
    CreateTimeSig(world.Services(), 0, c.numerator, c.denominator, false)->AddToSongList(0);
    for (const auto& spec : c.written) Played(spec);
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Rhythm(), c.want);
}

INSTANTIATE_TEST_SUITE_P(Pieces, AutoLayoutRespelt, ::testing::ValuesIn(kRespeltAtTheBeat),
                         [](const auto& info) { return std::string(info.param.name); });

// A note written as values tied together (a semiquaver tied to a crotchet, as syncopated music
// has them) lies on the grid with a length of whole semiquavers: it is written in pieces of that
// same length, not rounded up to the quaver grid of long notes, which carried it a semiquaver
// into the next bar, on top of the next chord.
struct TiedAsWritten {
    const char* name;
    int numerator;
    std::vector<NoteSpec> written;
    const char* want;
};

class AutoLayoutTiedAsWritten : public AutoLayoutTest, public ::testing::WithParamInterface<TiedAsWritten> {};

TEST_P(AutoLayoutTiedAsWritten, KeepsItsLength) {
    const TiedAsWritten& c = GetParam();
    CreateTimeSig(world.Services(), 0, c.numerator, 4, false)->AddToSongList(0);
    for (const auto& spec : c.written) Played(spec);
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, AutoLayoutTiedAsWritten,
    ::testing::Values(TiedAsWritten{"FiveSemiquaversUpToTheBarLine",
                                    2,
                                    {{.tick = 0, .duration = 60},
                                     {.tick = 60, .duration = 120},
                                     {.tick = 180, .tone = 38, .duration = 300},
                                     {.tick = 480, .tone = 40, .duration = 180}},
                                    "n0:35/60u= n60:35/120u= n180:38/60u~= n240:38/240u n480:40/180u r660:118 r720:116"},
                      TiedAsWritten{"SevenSemiquaversFromTheSecondOne",
                                    4,
                                    {{.tick = 0, .tone = 28, .duration = 60},
                                     {.tick = 60, .tone = 30, .duration = 420},
                                     {.tick = 480, .tone = 32, .duration = 480}},
                                    // A dotted quaver to the beat, then the beat tied on.
                                    "n0:28/60u= n60:30/180u~= n240:30/240u n480:32/480u"}),
    [](const auto& info) { return std::string(info.param.name); });

// The tie carries an accidental over the bar line, as engravers write it: the held note shows
// none, and the next note of that bar on the same step shows its own again.
TEST_F(AutoLayoutTest, AnAccidentalTiedOverTheBarLineIsNotRepeated) {
    Played({.tick = 0, .tone = 28, .duration = 720});
    // Held from the last beat of the first bar into the third beat of the second: three pieces.
    Played({.tick = 720, .tone = 38, .sharpOrFlat = 3, .duration = 840});
    Played({.tick = 1560, .tone = 36, .duration = 120});
    Played({.tick = 1680, .tone = 38, .sharpOrFlat = 3, .duration = 120});
    Played({.tick = 1800, .tone = 38, .sharpOrFlat = 3, .duration = 120});
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), "n0:28/720u n720:38/240u#~ n960:38/480u~ n1440:38/120u= n1560:36/120u= n1680:38/120u#= n1800:38/120u=");
}

// Two lines in one hand: a note held while others of its track start and end under or over
// it is a voice of its own on the stave, written whole with its stems down (the lower) or up
// (the upper), its bars filled with its own rests only where it sounds.
struct VoiceCase {
    const char* name;
    std::vector<NoteSpec> played;
    const char* expected;
};

const VoiceCase kVoiceCases[] = {
    // A chorale's tenor and bass, which meet on one key in the third bar and again in the
    // fourth, struck once each time: the two lines go on as two voices through those bars, the
    // upper writing the note and the lower resting under it, not as one voice of chords.
    {"TwoLinesMeetingOnAKeyStruckOnceGoOnAsTwoVoices",
     {{.tick = 0, .tone = 27, .duration = 240},
      {.tick = 0, .tone = 34, .duration = 240},
      {.tick = 240, .tone = 29, .duration = 120},
      {.tick = 240, .tone = 34, .duration = 240},
      {.tick = 360, .tone = 30, .duration = 120},
      {.tick = 480, .tone = 31, .duration = 240},
      {.tick = 480, .tone = 35, .duration = 240},
      {.tick = 720, .tone = 27, .duration = 240},
      {.tick = 720, .tone = 36, .duration = 240},
      {.tick = 960, .tone = 33, .duration = 240},
      {.tick = 960, .tone = 35, .duration = 240},
      {.tick = 1200, .tone = 32, .duration = 240},
      {.tick = 1200, .tone = 34, .duration = 240},
      {.tick = 1440, .tone = 30, .duration = 240},
      {.tick = 1440, .tone = 34, .duration = 240},
      {.tick = 1680, .tone = 31, .duration = 240},
      {.tick = 1680, .tone = 33, .duration = 240},
      {.tick = 1920, .tone = 34, .duration = 240},
      {.tick = 2160, .tone = 30, .duration = 240},
      {.tick = 2160, .tone = 32, .duration = 240},
      {.tick = 2400, .tone = 31, .duration = 240},
      {.tick = 2400, .tone = 36, .duration = 240},
      {.tick = 2640, .tone = 24, .duration = 240},
      {.tick = 2640, .tone = 35, .duration = 240},
      {.tick = 2880, .tone = 27, .duration = 480},
      {.tick = 2880, .tone = 34, .duration = 480},
      {.tick = 3360, .tone = 34, .duration = 240},
      {.tick = 3600, .tone = 32, .duration = 240},
      {.tick = 3600, .tone = 34, .duration = 240}},
     "Piano: n0:34/240u n240:34/240u n480:35/240u n720:36/240u n960:35/240u n1200:34/240u n1440:34/240u "
     "n1680:33/240u n1920:34/240u n2160:32/240u n2400:36/240u n2640:35/240u n2880:34/480u n3360:34/240u n3600:34/240u | "
     "Piano 2: n0:27/240d n240:29/120d= n360:30/120d= n480:31/240d n720:27/240d n960:33/240d n1200:32/240d n1440:30/240d "
     "n1680:31/240d r1920:116 n2160:30/240d n2400:31/240d n2640:24/240d n2880:27/480d r3360:116 n3600:32/240d"},
    // A tenor and a bass, apart on either side, meet on F3 for a crotchet, struck twice: each
    // line keeps its note there, one head with a stem each way, and its rhythm.
    {"TwoLinesMeetingOnAKeyKeepANoteEach",
     {{.tick = 0, .tone = 33, .duration = 480},
      {.tick = 0, .tone = 28, .duration = 240},
      {.tick = 240, .tone = 30, .duration = 240},
      {.tick = 480, .tone = 32, .duration = 240},
      {.tick = 480, .tone = 29, .duration = 240},
      {.tick = 720, .tone = 31, .duration = 240},
      {.tick = 720, .tone = 31, .duration = 240},
      {.tick = 960, .tone = 33, .duration = 240},
      {.tick = 960, .tone = 29, .duration = 240},
      {.tick = 1200, .tone = 32, .duration = 480},
      {.tick = 1200, .tone = 28, .duration = 240},
      {.tick = 1440, .tone = 27, .duration = 240}},
     "Piano: n0:33/480u n480:32/240u n720:31/240u n960:33/240u n1200:32/480u r1680:116 | "
     "Piano 2: n0:28/240d n240:30/240d n480:29/240d n720:31/240d n960:29/240d n1200:28/240d n1440:27/240d r1680:116"},
    {"ABassMinimUnderQuaversIsAVoiceBelowKeptWhole",
     {{.tick = 0, .tone = 28, .duration = 480},
      {.tick = 0, .tone = 35, .duration = 120},
      {.tick = 120, .tone = 36, .duration = 120},
      {.tick = 240, .tone = 37, .duration = 240},
      {.tick = 480, .tone = 38, .duration = 480},
      {.tick = 960, .tone = 39, .duration = 960}},
     "Piano: n0:35/120u= n120:36/120u= n240:37/240u n480:38/480u n960:39/960u | "
     "Piano 2: n0:28/480d r480:114"},
    {"AMelodyHeldOverRepeatedChordsIsTheUpperVoice",
     {{.tick = 0, .tone = 44, .duration = 960},
      {.tick = 0, .tone = 35, .duration = 240},
      {.tick = 0, .tone = 37, .duration = 240},
      {.tick = 240, .tone = 35, .duration = 240},
      {.tick = 240, .tone = 37, .duration = 240},
      {.tick = 480, .tone = 35, .duration = 240},
      {.tick = 480, .tone = 37, .duration = 240},
      {.tick = 720, .tone = 35, .duration = 240},
      {.tick = 720, .tone = 37, .duration = 240}},
     "Piano: n0:44/960u | Piano 2: n0:35/240d= n0:37/240d= n240:35/240d= n240:37/240d= n480:35/240d= n480:37/240d= "
     "n720:35/240d= n720:37/240d="},
    {"AHeldNoteOverABarLineMovesWithItsTie",
     {{.tick = 720, .tone = 30, .duration = 480},
      {.tick = 0, .tone = 38, .duration = 720},
      {.tick = 720, .tone = 38, .duration = 120},
      {.tick = 840, .tone = 39, .duration = 120},
      {.tick = 960, .tone = 40, .duration = 960}},
     "Piano: n0:38/720u n720:38/120u= n840:39/120u= n960:40/960u | "
     "Piano 2: r0:114 r480:116 n720:30/240d~ n960:30/240d r1200:116 r1440:114"},
    {"AChordHeldTogetherStaysOneChord",
     {{.tick = 0, .tone = 35, .duration = 480}, {.tick = 0, .tone = 37, .duration = 480}, {.tick = 0, .tone = 39, .duration = 480},
      {.tick = 480, .tone = 36, .duration = 480}},
     "Piano: n0:35/480u= n0:37/480u= n0:39/480u= n480:36/480u"},
    // Two voices only where each is a line there: lengths that overlap each other under the
    // held note would leave both voices' bars not adding up.
    {"OverlappingLengthsUnderAHeldNoteStayWithIt",
     {{.tick = 0, .tone = 44, .duration = 960},
      {.tick = 0, .tone = 35, .duration = 480},
      {.tick = 240, .tone = 37, .duration = 240},
      {.tick = 480, .tone = 36, .duration = 480}},
     "Piano: n0:35/240u~= n0:44/240u~= n240:35/240u= n240:37/240u= n240:44/240u~= n480:36/480u= n480:44/480u="},
    // The line moving over a held bass passes through its pitch: the two stay apart.
    {"ALineThroughTheHeldBassNoteIsTheUpperVoice",
     {{.tick = 0, .tone = 28, .duration = 480},
      {.tick = 60, .tone = 28, .duration = 60},
      {.tick = 120, .tone = 30, .duration = 60},
      {.tick = 180, .tone = 32, .duration = 60},
      {.tick = 240, .tone = 35, .duration = 240},
      {.tick = 480, .tone = 36, .duration = 480}},
     "Piano: r0:118 n60:28/60u= n120:30/60u= n180:32/60u= n240:35/240u n480:36/480u | Piano 2: n0:28/480d r480:114"},
    // Where the held melody note ends, its next note and the chord struck under it go on as
    // the two voices, not as one chord.
    {"TheMelodyAndTheChordsGoOnApartAfterAHeldNote",
     {{.tick = 0, .tone = 44, .duration = 360},
      {.tick = 0, .tone = 35, .duration = 120},   {.tick = 0, .tone = 37, .duration = 120},
      {.tick = 120, .tone = 35, .duration = 120}, {.tick = 120, .tone = 37, .duration = 120},
      {.tick = 240, .tone = 35, .duration = 120}, {.tick = 240, .tone = 37, .duration = 120},
      {.tick = 360, .tone = 43, .duration = 120}, {.tick = 360, .tone = 35, .duration = 120},
      {.tick = 360, .tone = 37, .duration = 120}, {.tick = 480, .tone = 42, .duration = 480},
      {.tick = 480, .tone = 34, .duration = 240}, {.tick = 480, .tone = 37, .duration = 240},
      {.tick = 720, .tone = 34, .duration = 240}, {.tick = 720, .tone = 37, .duration = 240}},
     "Piano: n0:44/360u n360:43/120u n480:42/480u | Piano 2: n0:35/120d= n0:37/120d= n120:35/120d= n120:37/120d= "
     "n240:35/120d= n240:37/120d= n360:35/120d= n360:37/120d= n480:34/240d= n480:37/240d= n720:34/240d= n720:37/240d="},
    // A chord held under a melody is one voice, however the melody moves: a step above it,
    // through its upper note, below it.
    {"AChordHeldUnderAMelodyThatDipsIntoItIsTheLowerVoice",
     {{.tick = 0, .tone = 35, .duration = 480},
      {.tick = 0, .tone = 37, .duration = 480},
      {.tick = 0, .tone = 39, .duration = 120},
      {.tick = 120, .tone = 38, .duration = 120},
      {.tick = 240, .tone = 36, .duration = 120},
      {.tick = 360, .tone = 39, .duration = 120},
      {.tick = 480, .tone = 40, .duration = 480}},
     "Piano: n0:39/120u= n120:38/120u= n240:36/120u= n360:39/120u= n480:40/480u | "
     "Piano 2: n0:35/480d= n0:37/480d= r480:114"},
    // The melody strikes a key its chord holds; the file's first note-off ended the held
    // press, leaving the melody's note the length of the chord.
    {"AKeyStruckAgainInsideItsHeldChordIsHeldWithTheChord",
     {{.tick = 0, .tone = 33, .duration = 480},
      {.tick = 0, .tone = 35, .duration = 240},
      {.tick = 0, .tone = 37, .duration = 120},
      {.tick = 120, .tone = 35, .duration = 360},
      {.tick = 240, .tone = 36, .duration = 120},
      {.tick = 360, .tone = 38, .duration = 120}},
     "Piano: n0:37/120u= n120:35/120u= n240:36/120u= n360:38/120u= r480:114 | "
     "Piano 2: n0:33/480d= n0:35/480d= r480:114"},
    // The same, the melody striking the key late in the chord: both presses' written ends
    // met where the chord ends, and the melody's note is written again from where it was let
    // go (the held press's note-off).
    {"AKeyStruckAgainJustBeforeItsChordEndsIsASemiquaver",
     {{.tick = 0, .tone = 33, .duration = 470},
      {.tick = 0, .tone = 35, .duration = 410},
      {.tick = 0, .tone = 37, .duration = 50},
      {.tick = 60, .tone = 38, .duration = 50},
      {.tick = 120, .tone = 37, .duration = 50},
      {.tick = 180, .tone = 38, .duration = 50},
      {.tick = 240, .tone = 39, .duration = 50},
      {.tick = 300, .tone = 38, .duration = 50},
      {.tick = 360, .tone = 35, .duration = 110},
      {.tick = 420, .tone = 36, .duration = 50}},
     "Piano: n0:37/60u= n60:38/60u= n120:37/60u= n180:38/60u= n240:39/60u= n300:38/60u= n360:35/60u= n420:36/60u= "
     "r480:114 | Piano 2: n0:33/480d= n0:35/480d= r480:114"},
    // Two voices of a hymn on one track: where one holds a note under the other's quavers
    // they are two lines, and so they stay before and after it while both move in step, a
    // second apart included.
    {"TwoVoicesMovingInStepStayApartAroundAHeldNote",
     {{.tick = 0, .tone = 36, .duration = 240},
      {.tick = 0, .tone = 39, .duration = 240},
      {.tick = 240, .tone = 37, .duration = 240},
      {.tick = 240, .tone = 39, .duration = 120},
      {.tick = 360, .tone = 40, .duration = 120},
      {.tick = 480, .tone = 38, .duration = 240},
      {.tick = 480, .tone = 41, .duration = 240},
      {.tick = 720, .tone = 39, .duration = 240},
      {.tick = 720, .tone = 40, .duration = 240}},
     "Piano: n0:39/240u n240:39/120u= n360:40/120u= n480:41/240u n720:40/240u | "
     "Piano 2: n0:36/240d n240:37/240d n480:38/240d n720:39/240d"},
    // Let go a hair before its next note, a note of the line over the held chord is written
    // up to it, not followed by a rest no one counts.
    {"AMelodyNoteLetGoJustBeforeTheNextIsWrittenUpToIt",
     {{.tick = 0, .tone = 33, .duration = 480},
      {.tick = 0, .tone = 35, .duration = 480},
      {.tick = 0, .tone = 38, .duration = 60},
      {.tick = 60, .tone = 39, .duration = 45},
      {.tick = 120, .tone = 40, .duration = 120},
      {.tick = 240, .tone = 39, .duration = 240},
      {.tick = 480, .tone = 38, .duration = 480}},
     "Piano: n0:38/60u= n60:39/60u= n120:40/120u= n240:39/240u n480:38/480u | "
     "Piano 2: n0:33/480d= n0:35/480d= r480:114"},
    // A bass held by the pedal while one hand sweeps up four octaves over it: the held note is
    // a voice of its own however far the sweep climbs, not a chain of ties under the run. The
    // held note, eight ledger lines under the bass stave, and the sweep's low start are written
    // an octave up under an 8vb line.
    {"ABassHeldUnderASweepFarAboveItIsKeptWhole",
     {{.tick = 0, .tone = 8, .duration = 480},
      {.tick = 60, .tone = 12, .duration = 60},
      {.tick = 120, .tone = 18, .duration = 60},
      {.tick = 180, .tone = 24, .duration = 60},
      {.tick = 240, .tone = 30, .duration = 60},
      {.tick = 300, .tone = 36, .duration = 60},
      {.tick = 360, .tone = 42, .duration = 120}},
     "Piano: r0:118 n60:19/60u= n120:25/60u= n180:24/60u= n240:30/60u= n300:36/60u= n360:42/120u= r480:114 | "
     "Piano 2: n0:15/480d r480:114"},
    // A chord held for a dotted crotchet over a crotchet struck with it and the next crotchet
    // under it: a crotchet against a dotted crotchet is a line of its own, not the same chord
    // let go a little apart.
    {"ACrotchetStruckUnderADottedChordIsTheLowerVoice",
     {{.tick = 0, .tone = 40, .duration = 360},
      {.tick = 0, .tone = 42, .duration = 360},
      {.tick = 0, .tone = 37, .duration = 240},
      {.tick = 240, .tone = 36, .duration = 240},
      {.tick = 360, .tone = 44, .duration = 120}},
     "Piano: n0:40/360u= n0:42/360u= n360:44/120u r480:114 | Piano 2: n0:37/240d n240:36/240d r480:114"},
    {"NotesPlayedLegatoAreOneLine",
     {{.tick = 0, .tone = 35, .duration = 265}, {.tick = 240, .tone = 36, .duration = 260}, {.tick = 480, .tone = 37, .duration = 470}},
     "Piano: n0:35/240u n240:36/240u n480:37/480u"},
    // A note held over a minim and the chords struck with it and after it: three lines, each
    // a voice of its own, the two lower ones resting together with their rests apart.
    {"AHeldNoteOverAMinimAndMovingChordsIsThreeVoices",
     {{.tick = 0, .tone = 40, .duration = 960},
      {.tick = 480, .tone = 30, .duration = 480},
      {.tick = 480, .tone = 33, .duration = 240},
      {.tick = 480, .tone = 35, .duration = 240},
      {.tick = 720, .tone = 32, .duration = 240},
      {.tick = 720, .tone = 34, .duration = 240}},
     "Piano: n0:40/960u | Piano 2: r0:114 n480:33/240d= n480:35/240d= n720:32/240d= n720:34/240d= | "
     "Piano 3: r0:114 n480:30/480d"},
    // A chord held around a line that moves inside it, struck with the line's note: the
    // chord is held under the line, a voice of its own.
    {"AChordHeldAroundALineMovingInsideItIsTheLowerVoice",
     {{.tick = 0, .tone = 26, .duration = 120},
      {.tick = 120, .tone = 29, .duration = 120},
      {.tick = 240, .tone = 33, .duration = 120},
      {.tick = 360, .tone = 32, .duration = 120},
      {.tick = 480, .tone = 28, .duration = 480},
      {.tick = 480, .tone = 34, .duration = 480},
      {.tick = 480, .tone = 31, .duration = 240},
      {.tick = 720, .tone = 30, .duration = 240}},
     "Piano: n0:26/120u= n120:29/120u= n240:33/120u= n360:32/120u= n480:31/240u n720:30/240u | "
     "Piano 2: r0:114 n480:28/480d= n480:34/480d="},
    // A sung melody's F4 held for a minim on one channel with the repeated chords of C4, E4
    // and A4 around it: the held note is a voice of its own between the chord's heads, not a
    // chain of quavers tied in the chords' rhythm. The chords struck before it go on in their
    // voice, under the melody's rest.
    {"ANoteHeldInsideRepeatedChordsIsAVoiceOfItsOwn",
     {{.tick = 0, .tone = 35, .duration = 120},  {.tick = 0, .tone = 37, .duration = 120},
      {.tick = 0, .tone = 40, .duration = 120},  {.tick = 120, .tone = 35, .duration = 120},
      {.tick = 120, .tone = 37, .duration = 120}, {.tick = 120, .tone = 40, .duration = 120},
      {.tick = 240, .tone = 35, .duration = 120}, {.tick = 240, .tone = 37, .duration = 120},
      {.tick = 240, .tone = 40, .duration = 120}, {.tick = 360, .tone = 35, .duration = 120},
      {.tick = 360, .tone = 37, .duration = 120}, {.tick = 360, .tone = 40, .duration = 120},
      {.tick = 480, .tone = 38, .duration = 480}, {.tick = 480, .tone = 35, .duration = 120},
      {.tick = 480, .tone = 37, .duration = 120}, {.tick = 480, .tone = 40, .duration = 120},
      {.tick = 600, .tone = 35, .duration = 120}, {.tick = 600, .tone = 37, .duration = 120},
      {.tick = 600, .tone = 40, .duration = 120}, {.tick = 720, .tone = 35, .duration = 120},
      {.tick = 720, .tone = 37, .duration = 120}, {.tick = 720, .tone = 40, .duration = 120},
      {.tick = 840, .tone = 35, .duration = 120}, {.tick = 840, .tone = 37, .duration = 120},
      {.tick = 840, .tone = 40, .duration = 120}},
     "Piano: r0:114 n480:38/480u | Piano 2: n0:35/120d= n0:37/120d= n0:40/120d= n120:35/120d= n120:37/120d= "
     "n120:40/120d= n240:35/120d= n240:37/120d= n240:40/120d= n360:35/120d= n360:37/120d= n360:40/120d= n480:35/120d= "
     "n480:37/120d= n480:40/120d= n600:35/120d= n600:37/120d= n600:40/120d= n720:35/120d= n720:37/120d= n720:40/120d= "
     "n840:35/120d= n840:37/120d= n840:40/120d="},
};

class AutoLayoutVoices : public AutoLayoutTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(AutoLayoutVoices, AreWrittenAsLinesOfTheirOwn) {
    for (const auto& spec : GetParam().played) Played(spec);
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Voices(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Hands, AutoLayoutVoices, ::testing::ValuesIn(kVoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The import beams repeated chords written on the grid where nothing else sounds with them.
// Struck before a melody's held note in their bar, they go on in the lower voice with the
// chords under it, their beam with them.
TEST_F(AutoLayoutTest, AnImportsBeamOverChordsGoesWithThemToTheirVoice) {
    const auto chords = [this](int from, int to) {
        std::vector<std::shared_ptr<Note>> notes;
        for (int tick = from; tick < to; tick += 120) {
            for (int tone : {35, 37, 40}) notes.push_back(Played({.tick = tick, .tone = tone, .duration = 120}));
        }
        return notes;
    };
    const auto beamed = chords(0, 240);
    for (std::size_t i = 1; i < beamed.size(); ++i) beamed[i]->BeamTo(beamed[i - 1], false);
    const auto lone = chords(240, 480);
    const auto held = Played({.tick = 480, .tone = 38, .duration = 480});
    const auto under = chords(480, 960);
    ASSERT_TRUE(beamed.front()->GetBeam());
    Run(AutoLayoutArgs{});
    const auto lower = under.front()->GetTrack();
    ASSERT_NE(lower, held->GetTrack());
    for (const auto& note : beamed) EXPECT_EQ(note->GetTrack(), lower) << note->GetTick();
    for (const auto& note : lone) EXPECT_EQ(note->GetTrack(), lower) << note->GetTick();
    ASSERT_TRUE(beamed.front()->GetBeam());
    const auto* beam = dynamic_cast<const MusicObjectImpl*>(beamed.front()->GetBeam().get());
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->GetTrack(), lower);
}

// A key struck twice at once in one voice, as a notation program exports two players of one
// stave in unison on one track (played at 80 % of their values): one head, heard once, as loud
// as the louder stroke and as long as the longer. Let go clearly apart, the two are two lines;
// struck a little apart, the second is a repeated note at its own place.
struct UnisonCase {
    const char* name;
    std::vector<NoteSpec> played;
    const char* expected;
    std::vector<std::tuple<int, int, int>> heard;  // onset, end and key of each sound
};

const UnisonCase kUnisonCases[] = {
    {"AChordWithAUnisonIsOneHead",
     {{.tick = 0, .tone = 30, .duration = 192, .velocity = 70},
      {.tick = 0, .tone = 30, .duration = 192, .velocity = 90},
      {.tick = 240, .tone = 32, .duration = 192},
      {.tick = 240, .tone = 30, .duration = 192},
      {.tick = 480, .tone = 30, .duration = 384},
      {.tick = 480, .tone = 30, .duration = 380}},
     "n0:30/240u n240:30/240u= n240:32/240u= n480:30/480u",
     {{0, 192, 52}, {240, 432, 52}, {240, 432, 55}, {480, 864, 52}}},
    {"AUnisonLetGoApartIsTwoLines",
     {{.tick = 0, .tone = 30, .duration = 480}, {.tick = 0, .tone = 30, .duration = 120},
      {.tick = 120, .tone = 28, .duration = 120}, {.tick = 240, .tone = 27, .duration = 240}},
     nullptr,
     {{0, 120, 52}, {0, 480, 52}, {120, 240, 48}, {240, 480, 47}}},
    {"AKeyStruckAgainASemiquaverLaterIsARepeatedNote",
     {{.tick = 0, .tone = 30, .duration = 60}, {.tick = 60, .tone = 30, .duration = 180}},
     "n0:30/60u= n60:30/180u= r240:116 r480:114",
     {{0, 60, 52}, {60, 240, 52}}},
};

class AutoLayoutUnisons : public AutoLayoutTest, public ::testing::WithParamInterface<UnisonCase> {};

TEST_P(AutoLayoutUnisons, AreOneHeadHeardOnce) {
    const UnisonCase& c = GetParam();
    for (const auto& spec : c.played) Played(spec);
    Run(AutoLayoutArgs{});
    if (c.expected) {
        EXPECT_EQ(Notation(), c.expected);
    }
    EXPECT_EQ(Sounds(), c.heard);
    std::set<std::tuple<const Track*, int, int>> struck;
    int loudest = 0;
    for (const auto& [key, entry] : *world.song->GetNoteList()) {
        if (const auto* note = dynamic_cast<const Note*>(entry.get())) {
            EXPECT_TRUE(struck.emplace(note->GetTrack().get(), note->GetTick(), note->GetTone()).second)
                << "two strokes at " << note->GetTick();
            loudest = std::max<int>(loudest, note->GetVelocity());
        }
    }
    EXPECT_EQ(loudest, std::ranges::max(c.played, {}, &NoteSpec::velocity).velocity);
    ExpectSelectionListed();
}

INSTANTIATE_TEST_SUITE_P(Strokes, AutoLayoutUnisons, ::testing::ValuesIn(kUnisonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One key struck again by the line moving beside its held note: the file does not say which
// press each note-off ends, and the import ends the earlier first, or the file let the held key
// go as it was struck again. The held press is written whole in one voice, the presses struck
// again are the other line's notes, and the song sounds as it did.
const VoiceCase kStruckAgainCases[] = {
    // A tenor minim over the quavers of the same hand, which strike its key twice; the file's
    // first note-off ended the minim at the first of them.
    {"AHeldNoteOverQuaversThatStrikeItsKeyIsWrittenWhole",
     {{.tick = 0, .tone = 32, .duration = 240},
      {.tick = 0, .tone = 28, .duration = 120},
      {.tick = 120, .tone = 32, .duration = 360},
      {.tick = 240, .tone = 30, .duration = 120},
      {.tick = 360, .tone = 32, .duration = 120},
      {.tick = 480, .tone = 31, .duration = 480},
      {.tick = 480, .tone = 28, .duration = 120},
      {.tick = 600, .tone = 32, .duration = 120},
      {.tick = 720, .tone = 30, .duration = 120},
      {.tick = 840, .tone = 32, .duration = 120}},
     "Piano: n0:32/480u n480:31/480u | Piano 2: n0:28/120d= n120:32/120d= n240:30/120d= n360:32/120d= "
     "n480:28/120d= n600:32/120d= n720:30/120d= n840:32/120d="},
    // The held bass let go as the arpeggio over it strikes its key again, that press sounding
    // to the end of the bar.
    {"AHeldBassLetGoAsTheLineStrikesItAgainIsWrittenWhole",
     {{.tick = 0, .tone = 28, .duration = 60},
      {.tick = 60, .tone = 28, .duration = 420},
      {.tick = 120, .tone = 30, .duration = 60},
      {.tick = 180, .tone = 32, .duration = 60},
      {.tick = 240, .tone = 35, .duration = 240}},
     "Piano: r0:118 n60:28/60u= n120:30/60u= n180:32/60u= n240:35/240u r480:114 | Piano 2: n0:28/480d r480:114"},
    // The tenor's minim struck in unison with the first of the quavers beside it: the two keep
    // their voices (the heads side by side), the minim whole.
    {"AHeldNoteStruckInUnisonWithTheLineBesideItIsWrittenWhole",
     {{.tick = 0, .tone = 31, .duration = 480},
      {.tick = 0, .tone = 31, .duration = 120},
      {.tick = 120, .tone = 33, .duration = 120},
      {.tick = 240, .tone = 35, .duration = 120},
      {.tick = 360, .tone = 33, .duration = 120}},
     "Piano: n0:31/120u= n120:33/120u= n240:35/120u= n360:33/120u= r480:114 | Piano 2: n0:31/480d r480:114"},
    // The same, the line striking the key again within the minim: the file's note-offs ended the
    // first press at the quaver's end and the second at the third press's.
    {"AHeldNoteStruckInUnisonAndAgainByTheLineIsWrittenWhole",
     {{.tick = 0, .tone = 30, .duration = 120},
      {.tick = 0, .tone = 30, .duration = 360},
      {.tick = 120, .tone = 33, .duration = 120},
      {.tick = 240, .tone = 30, .duration = 240},
      {.tick = 360, .tone = 33, .duration = 120}},
     "Piano: n0:30/120u= n120:33/120u= n240:30/120u= n360:33/120u= r480:114 | Piano 2: n0:30/480d r480:114"},
    // A chord held under semiquavers that strike both its keys again, the lower one twice
    // as the line ends on it: the file's note-offs ended each held press at the first of them.
    // The chord is written whole under the semiquavers.
    {"AHeldChordWhoseKeysTheLineStrikesAgainIsWrittenWhole",
     {{.tick = 0, .tone = 30, .duration = 420},
      {.tick = 0, .tone = 32, .duration = 240},
      {.tick = 0, .tone = 36, .duration = 60},
      {.tick = 60, .tone = 36, .duration = 60},
      {.tick = 120, .tone = 35, .duration = 60},
      {.tick = 180, .tone = 32, .duration = 180},
      {.tick = 240, .tone = 35, .duration = 60},
      {.tick = 300, .tone = 32, .duration = 180},
      {.tick = 360, .tone = 30, .duration = 120},
      {.tick = 420, .tone = 30, .duration = 60},
      {.tick = 480, .tone = 28, .duration = 480},
      {.tick = 480, .tone = 34, .duration = 480}},
     "Piano: n0:36/60u= n60:36/60u= n120:35/60u= n180:32/60u= n240:35/60u= n300:32/60u= n360:30/60u= n420:30/60u= "
     "n480:28/480u= n480:34/480u= | Piano 2: n0:30/480d= n0:32/480d= r480:114"},
    // A melody's minim struck on the key where the quavers beside it end a note, and struck
    // again by them within it: the quaver before the minim is the line's own, not the minim's
    // first press let go as the key was struck again. The file's note-offs ended the minim at
    // the second quaver's end.
    {"AHeldNoteStruckAsTheLineLetsItsKeyGoIsWrittenWhole",
     {{.tick = 0, .tone = 35, .duration = 240},
      {.tick = 240, .tone = 34, .duration = 240},
      {.tick = 480, .tone = 32, .duration = 360},
      {.tick = 0, .tone = 28, .duration = 120},
      {.tick = 120, .tone = 30, .duration = 120},
      {.tick = 240, .tone = 31, .duration = 120},
      {.tick = 360, .tone = 32, .duration = 120},
      {.tick = 480, .tone = 28, .duration = 120},
      {.tick = 600, .tone = 30, .duration = 120},
      {.tick = 720, .tone = 32, .duration = 240},
      {.tick = 840, .tone = 30, .duration = 120}},
     "Piano: n0:35/240u n240:34/240u n480:32/480u | Piano 2: n0:28/120d= n120:30/120d= n240:31/120d= "
     "n360:32/120d= n480:28/120d= n600:30/120d= n720:32/120d= n840:30/120d="},
    // Two presses of one key in one line, one after the other, are no held note: the crotchets
    // stay two over the quavers.
    {"ARepeatedNoteOverAMovingLineStaysTwoNotes",
     {{.tick = 0, .tone = 35, .duration = 240},
      {.tick = 240, .tone = 35, .duration = 240},
      {.tick = 0, .tone = 28, .duration = 120},
      {.tick = 120, .tone = 30, .duration = 120},
      {.tick = 240, .tone = 29, .duration = 120},
      {.tick = 360, .tone = 31, .duration = 120}},
     "Piano: n0:35/240u n240:35/240u r480:114 | Piano 2: n0:28/120d= n120:30/120d= n240:29/120d= n360:31/120d= r480:114"},
};

class AutoLayoutStruckAgain : public AutoLayoutTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(AutoLayoutStruckAgain, KeepsTheHeldNoteWholeAndTheSound) {
    for (const auto& spec : GetParam().played) Played(spec);
    const auto sounds = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Voices(), GetParam().expected);
    EXPECT_EQ(Sounds(), sounds);
}

INSTANTIATE_TEST_SUITE_P(Hands, AutoLayoutStruckAgain, ::testing::ValuesIn(kStruckAgainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line heard one note after another, which the grid wrote each note past the next onset of:
// swung quavers (long, short), single and in chords, and a legato line overlapping each next
// note by almost a demisemiquaver. Each note is written up to the next onset, not split with it into a tied
// chord, and sounds as played. A note held well past the next onset is held as before.
const VoiceCase kHeldIntoTheNextCases[] = {
    {"SwungQuavers",
     {{.tick = 0, .tone = 35, .duration = 143},
      {.tick = 144, .tone = 34, .duration = 95},
      {.tick = 240, .tone = 33, .duration = 143},
      {.tick = 384, .tone = 32, .duration = 95},
      {.tick = 480, .tone = 31, .duration = 479}},
     "Piano: n0:35/120u= n120:34/120u= n240:33/120u= n360:32/120u= n480:31/480u"},
    {"SwungQuaversInChords",
     {{.tick = 0, .tone = 35, .duration = 143},
      {.tick = 0, .tone = 33, .duration = 143},
      {.tick = 144, .tone = 34, .duration = 95},
      {.tick = 144, .tone = 32, .duration = 95},
      {.tick = 240, .tone = 33, .duration = 143},
      {.tick = 240, .tone = 31, .duration = 143},
      {.tick = 384, .tone = 32, .duration = 95},
      {.tick = 384, .tone = 30, .duration = 95},
      {.tick = 480, .tone = 31, .duration = 479},
      {.tick = 480, .tone = 29, .duration = 479}},
     "Piano: n0:33/120u= n0:35/120u= n120:32/120u= n120:34/120u= n240:31/120u= n240:33/120u= "
     "n360:30/120u= n360:32/120u= n480:29/480u= n480:31/480u="},
    {"ARepeatedSwungNote",
     {{.tick = 0, .tone = 35, .duration = 143},
      {.tick = 144, .tone = 35, .duration = 95},
      {.tick = 240, .tone = 35, .duration = 143},
      {.tick = 384, .tone = 35, .duration = 95},
      {.tick = 480, .tone = 35, .duration = 479}},
     "Piano: n0:35/120u= n120:35/120u= n240:35/120u= n360:35/120u= n480:35/480u"},
    {"ALegatoLine",
     {{.tick = 0, .tone = 35, .duration = 148},
      {.tick = 120, .tone = 36, .duration = 148},
      {.tick = 240, .tone = 37, .duration = 148},
      {.tick = 360, .tone = 38, .duration = 148},
      {.tick = 480, .tone = 39, .duration = 480}},
     "Piano: n0:35/120u= n120:36/120u= n240:37/120u= n360:38/120u= n480:39/480u"},
    {"ANoteHeldOverTheNext",
     {{.tick = 0, .tone = 35, .duration = 200},
      {.tick = 144, .tone = 32, .duration = 95},
      {.tick = 240, .tone = 33, .duration = 720}},
     "Piano: n0:35/240u n240:33/720u | Piano 2: r0:117 n120:32/120d r240:116 r480:114"},
};

// The held note's test: each line as written, and the sound as played.
INSTANTIATE_TEST_SUITE_P(HeldIntoTheNext, AutoLayoutStruckAgain, ::testing::ValuesIn(kHeldIntoTheNextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chord held under a line that strikes the chord's keys again while they are held: the
// import ends the earlier press of each key first, so the chord "ends" at the line's releases
// and the line's notes run on to the chord's end. Paired as the hand plays it, the chord is one
// held value under the line. The key presses and releases stay as they were: what a synthesizer
// hears of one key is its note-ons and note-offs, whichever note each belongs to.
const VoiceCase kNestedPressCases[] = {
    // A minim chord under semiquavers that strike both its keys, one of them twice.
    {"AMinimChordUnderSemiquaversThatStrikeItsKeysIsOneChord",
     {{.tick = 0, .tone = 35, .duration = 170},
      {.tick = 0, .tone = 37, .duration = 110},
      {.tick = 0, .tone = 39, .duration = 50},
      {.tick = 60, .tone = 37, .duration = 230},
      {.tick = 120, .tone = 35, .duration = 290},
      {.tick = 180, .tone = 36, .duration = 50},
      {.tick = 240, .tone = 37, .duration = 230},
      {.tick = 300, .tone = 38, .duration = 50},
      {.tick = 360, .tone = 35, .duration = 110},
      {.tick = 420, .tone = 39, .duration = 50},
      {.tick = 480, .tone = 40, .duration = 480}},
     "Piano: n0:39/60u= n60:37/60u= n120:35/60u= n180:36/60u= n240:37/60u= n300:38/60u= n360:35/60u= n420:39/60u= "
     "n480:40/480u | Piano 2: n0:35/480d= n0:37/480d= r480:114"},
    // Repeated notes played legato overlap a little: the earlier press is let go first, and
    // no held note is made of the first of them.
    {"RepeatedNotesPlayedLegatoStayOneAfterAnother",
     {{.tick = 0, .tone = 35, .duration = 270},
      {.tick = 0, .tone = 39, .duration = 240},
      {.tick = 240, .tone = 35, .duration = 270},
      {.tick = 240, .tone = 38, .duration = 240},
      {.tick = 480, .tone = 35, .duration = 480},
      {.tick = 480, .tone = 37, .duration = 480}},
     "Piano: n0:35/240u= n0:39/240u= n240:35/240u= n240:38/240u= n480:35/480u= n480:37/480u="},
};

class AutoLayoutNestedPresses : public AutoLayoutTest, public ::testing::WithParamInterface<VoiceCase> {
protected:
    // Each key's note-ons and note-offs as heard, in order of time.
    std::vector<std::tuple<int, int, bool>> KeyEvents() const {
        std::vector<std::tuple<int, int, bool>> events;
        for (const auto& [onset, end, key] : Sounds()) {
            events.emplace_back(onset, key, true);
            events.emplace_back(end, key, false);
        }
        std::sort(events.begin(), events.end());
        return events;
    }
};

TEST_P(AutoLayoutNestedPresses, AreWrittenAsTheHandPlaysThemAndSoundTheSame) {
    for (const auto& spec : GetParam().played) Played(spec);
    const auto events = KeyEvents();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Voices(), GetParam().expected);
    EXPECT_EQ(KeyEvents(), events);
}

INSTANTIATE_TEST_SUITE_P(Hands, AutoLayoutNestedPresses, ::testing::ValuesIn(kNestedPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chord rolled from its lowest note up, or let go a little apart, is one chord of one value
// at its first note's place; each note is heard where and as long as it was played.
const VoiceCase kRolledChordCases[] = {
    {"AChordRolledUpwardsIsOneChordAtItsFirstNote",
     {{.tick = 0, .tone = 35, .duration = 720},
      {.tick = 23, .tone = 37, .duration = 697},
      {.tick = 48, .tone = 39, .duration = 672},
      {.tick = 72, .tone = 42, .duration = 648}},
     "Piano: n0:35/720u= n0:37/720u= n0:39/720u= n0:42/720u= r720:116"},
    {"AChordLetGoALittleApartIsOneValue",
     {{.tick = 0, .tone = 35, .duration = 480}, {.tick = 0, .tone = 37, .duration = 455}, {.tick = 0, .tone = 39, .duration = 470},
      {.tick = 480, .tone = 36, .duration = 480}},
     "Piano: n0:35/480u= n0:37/480u= n0:39/480u= n480:36/480u"},
    // A chord struck and let go together, held from the last semiquaver of a beat over the next:
    // the quantising writes it as a semiquaver tied over the beat, which the chord keeps.
    {"AChordTiedOverTheBeatStaysTied",
     {{.tick = 0, .tone = 35, .duration = 60}, {.tick = 0, .tone = 37, .duration = 60},
      {.tick = 60, .tone = 36, .duration = 120}, {.tick = 60, .tone = 38, .duration = 120},
      {.tick = 180, .tone = 35, .duration = 300}, {.tick = 180, .tone = 37, .duration = 300},
      {.tick = 480, .tone = 36, .duration = 480}},
     "Piano: n0:35/60u= n0:37/60u= n60:36/120u= n60:38/120u= n180:35/60u~= n180:37/60u~= n240:35/240u= n240:37/240u= "
     "n480:36/480u"},
    // Two notes struck a semiquaver apart are a line's, and notes struck upwards but let go
    // one after another are an arpeggio: neither is a chord.
    {"TwoNotesStruckApartStayApart",
     {{.tick = 0, .tone = 35, .duration = 480}, {.tick = 60, .tone = 39, .duration = 420}, {.tick = 480, .tone = 36, .duration = 480}},
     "Piano: r0:118 n60:39/180u~ n240:39/240u n480:36/480u | Piano 2: n0:35/480d r480:114"},
    {"AnArpeggioLetGoNoteByNoteStaysALine",
     {{.tick = 0, .tone = 35, .duration = 60},
      {.tick = 60, .tone = 37, .duration = 60},
      {.tick = 120, .tone = 39, .duration = 60},
      {.tick = 180, .tone = 42, .duration = 60},
      {.tick = 240, .tone = 35, .duration = 720}},
     "Piano: n0:35/60u= n60:37/60u= n120:39/60u= n180:42/60u= n240:35/720u"},
};

class AutoLayoutRolledChords : public AutoLayoutTest, public ::testing::WithParamInterface<VoiceCase> {
protected:
    // Each note as heard, its tied pieces with it: onset, end and key.
    std::vector<std::tuple<int, int, int>> HeardNotes() const {
        std::vector<std::tuple<int, int, int>> heard;
        for (const auto& [key, entry] : *world.song->GetNoteList()) {
            const auto* note = dynamic_cast<const Note*>(entry.get());
            if (!note || note->GetTieLeft()) continue;
            const Note* last = note;
            while (const Note* next = TiedPieceAfter(*last)) last = next;
            heard.emplace_back(note->GetTick() + note->GetPlayStartOffset(), HeardEndOf(*last), note->GetPitch());
        }
        std::sort(heard.begin(), heard.end());
        return heard;
    }
};

TEST_P(AutoLayoutRolledChords, AreOneChordOfOneValueAndSoundAsPlayed) {
    for (const auto& spec : GetParam().played) Played(spec);
    const auto heard = HeardNotes();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Voices(), GetParam().expected);
    EXPECT_EQ(HeardNotes(), heard);
}

INSTANTIATE_TEST_SUITE_P(Hands, AutoLayoutRolledChords, ::testing::ValuesIn(kRolledChordCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A harp's arpeggio, each note held to the end of the beat while the next ones start: no line
// moves against a held note, so each is written up to the next onset, one value, and heard to
// where it was played. A note held over one onset only, not in such a run, is no arpeggio: the
// two are a chord held in one voice and stay tied.
TEST_F(AutoLayoutTest, NotesLeftToRingAreWrittenToTheNextOnsetAndSoundAsPlayed) {
    for (const int tick : {0, 120, 240, 360}) Played({.tick = tick, .tone = 28 + tick / 60, .duration = 480 - tick});
    Played({.tick = 480, .tone = 28, .duration = 240});
    Played({.tick = 720, .tone = 30, .duration = 480});
    Played({.tick = 840, .tone = 32, .duration = 360});
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), "n0:28/120u= n120:30/120u= n240:32/120u= n360:34/120u= n480:28/240u n720:30/120u~= "
                          "n840:30/120u~= n840:32/120u~= n960:30/240u= n960:32/240u= r1200:116 r1440:114");
    std::vector<int> heardEnds;
    for (const auto& [key, entry] : *world.song->GetNoteList()) {
        if (const auto* note = dynamic_cast<const Note*>(entry.get()); note && note->GetTick() < 480)
            heardEnds.push_back(note->GetTick() + note->GetPlayStartOffset() + note->GetDuration() +
                                note->GetDurationOffset());
    }
    EXPECT_EQ(heardEnds, (std::vector<int>{480, 480, 480, 480}));
    ExpectSelectionListed();
}

// The same arpeggio's top key struck again at each quaver while it rings, to the bar's end: the
// file's note-offs do not say which press each ends, and the import ends the earlier first, so
// the presses seem to end apart. The key rings to its last press's end: each press is a quaver
// of the arpeggio, not a chain of tied pieces, and the song sounds as it did.
TEST_F(AutoLayoutTest, AKeyStruckAgainWhileItRingsIsWrittenAsTheArpeggiosQuavers) {
    for (const int tick : {0, 120, 240}) Played({.tick = tick, .tone = 28 + tick / 60, .duration = 960 - tick});
    const int ends[] = {840, 900, 960, 930, 960};
    for (int k = 0; k < 5; ++k) Played({.tick = 360 + 120 * k, .tone = 34, .duration = ends[k] - (360 + 120 * k)});
    const auto sounds = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), "n0:28/120u= n120:30/120u= n240:32/120u= n360:34/120u= n480:34/120u= n600:34/120u= "
                          "n720:34/120u= n840:34/120u=");
    EXPECT_EQ(Sounds(), sounds);
}

// A note let go a little before its value ends is written at that value; where the silence is
// a rest a reader counts, the note keeps its length and the rest stays. Ticks at 240 a crotchet.
struct PlayedShortCase {
    const char* what;
    int tiedBefore;  // written in earlier bars, tied on to it
    int written;     // the written length the quantising gave it
    int heard;       // where its sound ends, from its written start
    int room;        // to its line's next onset or the bar line
    bool dotted;
    int value;  // the value it is written at; 0: as it stands
    BeatReading beat{};  // the spacing of the points its beat is read in, and the ticks to the beat's end
    bool played = false;  // its line's onsets were moved by the quantising
    bool amongStaccatos = false;  // its line holds a line of staccatos
};

constexpr PlayedShortCase kPlayedShortCases[] = {
    {"minim at seven eighths", 0, 420, 420, 960, true, 480, {}},
    {"minim at seven eighths, tied values preferred", 0, 420, 420, 960, false, 480, {}},
    {"minim at four fifths, rounded down to a dotted crotchet", 0, 360, 384, 480, true, 480, {}},
    {"crotchet at five sixths", 0, 180, 200, 240, true, 240, {}},
    {"dotted crotchet at seven eighths", 0, 300, 315, 480, true, 360, {}},
    {"staccato semiquaver at three quarters", 0, 45, 45, 60, true, 60, {}},
    {"minim at seven eighths before the next note's onset", 0, 420, 420, 420, true, 0, {}},
    {"minim at seven eighths at the end of the bar's room", 0, 420, 420, 450, true, 0, {}},
    {"dotted crotchet and a quaver rest", 0, 360, 360, 480, true, 0, {}},
    {"dotted quaver and a semiquaver rest", 0, 180, 180, 240, true, 0, {}},
    {"dotted semiquaver and a demisemiquaver rest", 0, 90, 90, 120, true, 0, {}},
    {"semiquaver at half its value", 0, 30, 30, 60, true, 0, {}},
    {"crotchet at two thirds", 0, 160, 160, 240, false, 0, {}},
    {"sound past the next value", 0, 420, 500, 960, true, 0, {}},
    {"semibreve from the third beat at seven eighths, in its second bar", 480, 360, 360, 480, true, 480, {}},
    {"minim from the fourth beat at three quarters, in its second bar", 240, 120, 120, 240, true, 0, {}},
    // Read in the points of its beat (2/2: a minim beat read in crotchets, or in quavers where
    // its onsets lie on them), a note let go before the next point is written up to it.
    {"marcato crotchet at two thirds in a beat of crotchets", 0, 180, 160, 480, true, 240, {240, 480}},
    {"staccato crotchet at half on the beat's second crotchet", 0, 120, 119, 240, true, 240, {240, 240}},
    {"swung staccato off-beat quaver", 0, 90, 71, 240, true, 120, {120, 360}},
    {"crotchet at two thirds in a beat of quavers", 0, 180, 160, 240, true, 240, {120, 240}},
    {"off-beat quaver tied over the beat to the bar line", 0, 600, 599, 600, true, 0, {120, 120}},
    {"quaver held a little past its value", 0, 120, 123, 240, true, 0, {120, 240}},
    {"staccato quaver at a quarter", 0, 60, 30, 240, true, 0, {120, 240}},
    {"dotted quaver heard to its written end", 0, 180, 180, 240, true, 0, {120, 240}},
    {"minim at two thirds over the beat", 0, 360, 320, 960, true, 0, {120, 240}},
    // In a played line a sound ending on the written value is chance, and a note let go at
    // about three quarters is its value; at two thirds a minim is a dotted crotchet still, and
    // a dotted minim held to its end keeps its crotchet rest.
    {"played crotchet heard to its written dotted quaver", 0, 180, 180, 240, true, 240, {120, 240}, true},
    {"played minim at three quarters", 0, 360, 356, 480, true, 480, {120, 240}, true},
    {"played minim at two thirds", 0, 360, 320, 480, true, 0, {120, 240}, true},
    {"played dotted minim held to its end before a crotchet rest", 0, 720, 720, 960, true, 0, {}, true},
    // Held to the end of its dotted beat of 12/8, a dotted crotchet before a dotted crotchet rest
    // is no minim let go early: that would run over the beat.
    {"played dotted crotchet held to its beat's end in twelve-eight", 0, 360, 358, 720, true, 0, {120, 360}, true},
    // Let go at three quarters of a dotted minim (a waltz's minim tied to a quaver as
    // quantised), it is that value; held only a little past the minim, it is a minim and a rest.
    {"played dotted minim at three quarters", 0, 600, 536, 720, true, 720, {}, true},
    {"played dotted minim at three quarters, no dots written", 0, 600, 536, 720, false, 0, {}, true},
    {"played minim held a little past its value before a crotchet rest", 0, 480, 500, 720, true, 0, {}, true},
    {"dotted minim at three quarters, not played", 0, 600, 536, 720, true, 0, {}},
    // Heard to its written end at half the point's value: a semiquaver and its rest as typeset,
    // but a staccato quaver before a rest among a line's staccatos; a dotted quaver heard to its
    // end stays there too.
    {"semiquaver heard to its end before a rest", 0, 60, 60, 240, true, 0, {120, 240}},
    {"semiquaver heard to its end among staccatos", 0, 60, 60, 240, true, 120, {120, 240}, false, true},
    {"dotted quaver heard to its end among staccatos", 0, 180, 180, 240, true, 0, {120, 240}, false, true},
};

class NotesPlayedShort : public ::testing::TestWithParam<PlayedShortCase> {};

TEST_P(NotesPlayedShort, AreWrittenAtTheirValueOnlyWhereTheSilenceIsNoRest) {
    const PlayedShortCase& c = GetParam();
    EXPECT_EQ(WrittenValueOfNotePlayedShort(c.tiedBefore, c.written, c.heard, c.room, 240, c.dotted, c.beat, c.played,
                                            c.amongStaccatos),
              c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, NotesPlayedShort, ::testing::ValuesIn(kPlayedShortCases), [](const auto& info) {
    std::string name = info.param.what;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

// Minims played at 7/8, a dotted minim at 7/8 before a crotchet rest, staccato semiquavers at
// 3/4, a semibreve from the third beat at 7/8 over the bar line and staccato semiquavers at half
// their value: each note is written at its value, the real rests stay and every note sounds as
// played.
TEST_F(AutoLayoutTest, NotesPlayedShortAreWrittenAtTheirValueAndSoundAsPlayed) {
    Played({.tick = 0, .tone = 35, .duration = 420});
    Played({.tick = 480, .tone = 36, .duration = 420});
    Played({.tick = 960, .tone = 37, .duration = 630});
    for (int k = 0; k < 4; ++k) Played({.tick = 1920 + 60 * k, .tone = 35 + k, .duration = 45});
    Played({.tick = 2400, .tone = 35, .duration = 840});
    for (int k = 0; k < 4; ++k) Played({.tick = 3360 + 60 * k, .tone = 35 + k, .duration = 30});
    auto heard = Sounds();
    // The held note sounds on through the tie the bar line needs.
    heard.insert(std::find(heard.begin(), heard.end(), std::tuple{2400, 3240, 60}), {2400, 2880, 60});
    *std::find(heard.begin(), heard.end(), std::tuple{2400, 3240, 60}) = {2880, 3240, 60};
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Sounds(), heard);
    EXPECT_EQ(Notation(),
              "n0:35/480u n480:36/480u n960:37/720u r1680:116 n1920:35/60u= n1980:36/60u= "
              "n2040:37/60u= n2100:38/60u= r2160:116 n2400:35/480u~ n2880:35/480u n3360:35/60u= "
              "n3420:36/60u= n3480:37/60u= n3540:38/60u= r3600:116");
    ExpectSelectionListed();
}

// A line of notes or chords let go at about half their spacing is a line of staccatos when the
// rest after each would be a semiquaver or shorter: written at the spacing with a staccato dot,
// heard as played. Let go at a quarter of a spacing of a crotchet, each is a staccato quaver and
// a quaver rest. A grace note between them takes no time of the line. Fewer than three, and
// notes with a quaver rest after half their spacing, stay.
struct DetachedLine {
    const char* what;
    int spacing;
    int count;
    int chordTones;  // notes struck together at each onset
    const char* written;
    int heard = 0;       // ticks each note sounds; 0: half the spacing
    int graceAt = -1;    // the onset a grace note a step under it leads to; -1: none
};

constexpr DetachedLine kDetachedLines[] = {
    {"semiquavers", 60, 4, 1, "n0:35/60. n60:36/60. n120:37/60. n180:38/60. r240:116 r480:114"},
    {"quavers", 120, 4, 1, "n0:35/120. n120:36/120. n240:37/120. n360:38/120. r480:114"},
    {"two semiquavers", 60, 2, 1, "n0:35/30 r30:119 n60:36/30 r90:119 r120:117 r240:116 r480:114"},
    {"crotchets", 240, 4, 1, "n0:35/120 r120:117 n240:36/120 r360:117 n480:37/120 r600:117 n720:38/120 r840:117"},
    {"chords of semiquavers", 60, 4, 2,
     "n0:35/60. n0:37/60. n60:36/60. n60:38/60. n120:37/60. n120:39/60. n180:38/60. n180:40/60. r240:116 r480:114"},
    {"octaves a crotchet apart at a quarter", 240, 4, 2,
     "n0:35/120. n0:37/120. r120:117 n240:36/120. n240:38/120. r360:117 n480:37/120. n480:39/120. r600:117 "
     "n720:38/120. n720:40/120. r840:117",
     60},
    {"quavers with a grace note", 120, 4, 1, "n0:35/120. n120:36/120. n240:36/120 n240:37/120. n360:38/120. r480:114", 0,
     2},
};

class AutoLayoutDetachedLines : public AutoLayoutTest, public ::testing::WithParamInterface<DetachedLine> {};

TEST_P(AutoLayoutDetachedLines, AreStaccatosOnlyWhereTheRestWouldBeTooShortToCount) {
    const DetachedLine& c = GetParam();
    for (int k = 0; k < c.count; ++k) {
        if (k == c.graceAt) Played({.tick = k * c.spacing - 27, .tone = 34 + k, .duration = 25});
        for (int t = 0; t < c.chordTones; ++t)
            Played({.tick = k * c.spacing, .tone = 35 + k + 2 * t, .duration = c.heard > 0 ? c.heard : c.spacing / 2});
    }
    const auto heard = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Sounds(), heard);
    std::string written;
    for (const auto& [key, entry] : *world.song->GetNoteList()) {
        if (const auto* note = dynamic_cast<const Note*>(entry.get()))
            written += "n" + std::to_string(note->GetTick()) + ":" + std::to_string(note->GetTone()) + "/" +
                       std::to_string(note->GetDuration()) + (note->GetArticulation() == Note::kStaccato ? ". " : " ");
        else if (const auto* rest = dynamic_cast<const Ornament*>(entry.get()))
            written += "r" + std::to_string(rest->GetTick()) + ":" + std::to_string(rest->GetGlyph()) + " ";
    }
    if (!written.empty()) written.pop_back();
    EXPECT_EQ(written, c.written);
}

INSTANTIATE_TEST_SUITE_P(Lines, AutoLayoutDetachedLines, ::testing::ValuesIn(kDetachedLines), [](const auto& info) {
    std::string name = info.param.what;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

// A trill played as a fast alternation of a note and the one above is written as that note
// over the run's length under a trill sign; its other notes are hidden and every note sounds as
// played. A run that is not a trill (too slow, too short, a third apart) is written as notes.
struct PlayedRun {
    const char* what;
    int step;    // ticks from one note of the run to the next
    int count;   // notes in the run, from the other note
    int other;   // the other note's tone, beside C (35)
    bool trill;
    const char* written;  // the visible notes and trill signs after the layout; empty: not asked
    // The main note held straight after the run to the next beat, where the crotchet at 720 is
    // not played: the run is a mordent's or a short trill's, written under that sign.
    bool heldAfter = false;
    int glyph = kTrillGlyph;
};

class AutoLayoutRuns : public AutoLayoutTest, public ::testing::WithParamInterface<PlayedRun> {};

TEST_P(AutoLayoutRuns, AreWrittenAsTrillsOnlyWhenTheyAreTrillsAndSoundAsPlayed) {
    const PlayedRun& c = GetParam();
    for (int k = 0; k < c.count; ++k)
        Played({.tick = 240 + k * c.step, .tone = k % 2 == 0 ? c.other : 35, .duration = c.step - 4});
    if (c.heldAfter)
        Played({.tick = 240 + c.count * c.step, .tone = c.count % 2 == 0 ? c.other : 35, .duration = 240 - c.count * c.step});
    else
        Played({.tick = 720, .tone = 35, .duration = 240});
    const auto before = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Sounds(), before);
    std::string written;
    int trills = 0;
    for (const auto& [key, entry] : *world.song->GetNoteList()) {
        if (const auto* note = dynamic_cast<const Note*>(entry.get()); note && note->IsVisible())
            written += "n" + std::to_string(note->GetTick()) + ":" + std::to_string(note->GetTone()) + "/" +
                       std::to_string(note->GetDuration()) + " ";
        if (const auto* sign = dynamic_cast<const Ornament*>(entry.get()); sign && sign->GetGlyph() == c.glyph) {
            written += "tr" + std::to_string(sign->GetTick()) + " ";
            ++trills;
        }
    }
    EXPECT_EQ(trills, c.trill ? 1 : 0);
    if (*c.written != '\0') {
        EXPECT_EQ(written, c.written);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Played, AutoLayoutRuns,
    ::testing::Values(
        // From the upper note, in 32nds over two beats, then the crotchet it leads to.
        PlayedRun{"trill", 30, 16, 36, true, "n240:35/480 tr240 n720:35/240 "},
        PlayedRun{"semitoneTrillIn64ths", 15, 32, 34, true, "n240:34/480 tr240 n720:35/240 "},
        PlayedRun{"semiquavers", 60, 8, 36, false, ""},
        PlayedRun{"threeChanges", 30, 4, 36, false, ""},
        PlayedRun{"aThirdApart", 30, 16, 37, false, ""},
        // The note above, the main note, the note above, then the main note held: a short
        // trill. The main note, the one below, then the main note held: a mordent. In 32nds,
        // a written figure.
        PlayedRun{"shortTrill", 18, 3, 36, true, "n240:35/240 tr240 ", true, 135},
        PlayedRun{"mordent", 18, 2, 36, true, "n240:36/240 tr240 ", true, 139},
        PlayedRun{"mordentAtAWaltzsPace", 26, 2, 36, true, "n240:36/240 tr240 ", true, 139},
        PlayedRun{"figureOf32nds", 30, 2, 36, false, "", true, 139}),
    [](const auto& info) { return std::string(info.param.what); });

// A mordent on a note high on the stave, in the upper of two voices: the note's stem goes up,
// and the sign stands over the stem's end, not on it as over a head whose stem goes down.
TEST_F(AutoLayoutTest, AMordentOverAnUpperVoiceClearsItsStem) {
    Played({.tick = 0, .tone = 46, .duration = 240});
    Played({.tick = 240, .tone = 45, .duration = 14});
    Played({.tick = 258, .tone = 44, .duration = 14});
    const auto held = Played({.tick = 276, .tone = 45, .duration = 444});
    Played({.tick = 720, .tone = 44, .duration = 240});
    Played({.tick = 0, .tone = 41, .duration = 480});
    Played({.tick = 480, .tone = 42, .duration = 480});
    Run(AutoLayoutArgs{});
    const Ornament* mordent = nullptr;
    for (const auto& [key, entry] : *world.song->GetNoteList()) {
        if (const auto* sign = dynamic_cast<const Ornament*>(entry.get()); sign && sign->GetGlyph() == 139)
            mordent = sign;
    }
    ASSERT_NE(mordent, nullptr);
    EXPECT_EQ(held->GetTick(), 240);
    // The mordent's quick notes are hidden under its sign; the lower voice holds its minims.
    EXPECT_EQ(Voices(),
              "Piano: n0:46/240u n240:45/14u n240:45/480u r240:139 n258:44/14u n720:44/240u | "
              "Piano 2: n0:41/480d n480:42/480d");
    // Eight steps over the head, as over any upward stem, not the three over a head alone (42).
    EXPECT_EQ(mordent->GetTone(), 47);
}

// A very short note played just before a longer one a step away is its grace note: written at
// the main note's place as a crossed quaver before it, and heard where it was played. A short
// note a leap away, one as long as a semiquaver, or the second of two 32nds, is a note of the
// rhythm.
struct PlayedGrace {
    const char* what;
    int tone;    // of the short note, before the E (37)
    int length;  // ticks it sounds, ending where the E starts
    bool afterAnother;  // a note as short comes just before it
    bool grace;
    const char* written;  // the notation of a grace note's bar
    int mainLength = 240;  // ticks the E sounds, the next note a crotchet after it
};

class AutoLayoutGraces : public AutoLayoutTest, public ::testing::WithParamInterface<PlayedGrace> {};

TEST_P(AutoLayoutGraces, AreWrittenBeforeTheirMainNoteAndSoundAsPlayed) {
    const PlayedGrace& c = GetParam();
    Played({.tick = 0, .tone = 35, .duration = 240});
    if (c.afterAnother) Played({.tick = 480 - 2 * c.length, .tone = c.tone + 2, .duration = c.length - 2});
    const auto shortNote = Played({.tick = 480 - c.length, .tone = c.tone, .duration = c.length - 2});
    Played({.tick = 480, .tone = 37, .duration = c.mainLength});
    Played({.tick = 720, .tone = 35, .duration = 240});
    const auto before = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Sounds(), before);
    ASSERT_TRUE(shortNote->IsInSongList() || !c.grace);
    EXPECT_EQ(shortNote->IsGraceNote() != 0, c.grace);
    if (!c.grace) return;
    EXPECT_EQ(shortNote->GetTick(), 480);
    EXPECT_EQ(shortNote->GetDuration(), 120);
    // Played before the beat: the crossed stem of an acciaccatura, left of the main note.
    EXPECT_LT(shortNote->GetPlayStartOffset(), 0);
    EXPECT_LT(shortNote->GetXOffset(), 0);
    EXPECT_EQ(Notation(), c.written);
}

INSTANTIATE_TEST_SUITE_P(Played, AutoLayoutGraces,
                         ::testing::Values(PlayedGrace{"aStepBelow", 36, 27, false, true,
                                                       "n0:35/240u r240:116 n480:36/120u n480:37/240u n720:35/240u"},
                                           PlayedGrace{"aSemitoneAbove", 38, 20, false, true,
                                                       "n0:35/240u r240:116 n480:37/240u n480:38/120u n720:35/240u"},
                                           PlayedGrace{"aLeap", 40, 27, false, false, ""},
                                           PlayedGrace{"aLeapPlayedCloserThanA32nd", 40, 18, false, true,
                                                       "n0:35/240u r240:116 n480:37/240u n480:40/120u n720:35/240u"},
                                           PlayedGrace{"aLeapBeyondAnOctave", 45, 18, false, false, ""},
                                           PlayedGrace{"aSemiquaver", 36, 60, false, false, ""},
                                           PlayedGrace{"aPairOf32nds", 36, 30, true, false, ""},
                                           // Before a staccato played shorter than a semiquaver:
                                           // its value reaches the next onset. Before a note as
                                           // quick as a 32nd, it is a note of a run.
                                           PlayedGrace{"beforeAStaccato", 36, 27, false, true,
                                                       "n0:35/240u r240:116 n480:36/120u n480:37/120u r600:117 "
                                                       "n720:35/240u",
                                                       50},
                                           PlayedGrace{"beforeAQuickNote", 36, 27, false, false, "", 28}),
                         [](const auto& info) { return std::string(info.param.what); });

// A grace note that opens the song, its main note played just after the first beat, is written
// before that note too: the search for the main note's written place starts at the song's start.
TEST_F(AutoLayoutTest, AGraceNoteAtTheSongsStartIsWrittenAsOne) {
    const auto grace = Played({.tick = 0, .tone = 33, .duration = 17});
    Played({.tick = 18, .tone = 36, .duration = 942});
    const auto before = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Sounds(), before);
    EXPECT_NE(grace->IsGraceNote(), 0);
    EXPECT_EQ(Notation(), "n0:33/120u n0:36/960u");
}

// Two or three notes struck in quick succession just before a note on the beat, each far
// shorter than the values around them, are its group of grace notes: beamed semiquavers at the
// main note's place, left of it in the order played, stems up, and the note before keeps its
// crotchet. The end of an even run of 64ths, or 64ths after a dotted semiquaver, stay notes of
// the rhythm.
struct PlayedGraceGroup {
    const char* what;
    std::pair<int, int> lead;               // where the note before the run, a step under the main note, sounds
    int main;                               // the main note's tone, played on beat 3
    std::vector<std::pair<int, int>> run;   // onset and tone of each quick note before it
    int length;                             // ticks each quick note sounds
    const char* written;                    // the notation of the bar; empty: the run stays notes
};

class AutoLayoutGraceGroups : public AutoLayoutTest, public ::testing::WithParamInterface<PlayedGraceGroup> {};

TEST_P(AutoLayoutGraceGroups, AreWrittenBeforeTheirMainNoteAndSoundAsPlayed) {
    const PlayedGraceGroup& c = GetParam();
    Played({.tick = 0, .tone = 35, .duration = 240});
    Played({.tick = c.lead.first, .tone = c.main - 1, .duration = c.lead.second - c.lead.first});
    std::vector<std::shared_ptr<Note>> run;
    for (const auto& [tick, tone] : c.run) run.push_back(Played({.tick = tick, .tone = tone, .duration = c.length}));
    Played({.tick = 480, .tone = c.main, .duration = 240});
    Played({.tick = 720, .tone = 35, .duration = 240});
    const auto before = Sounds();
    Run(AutoLayoutArgs{});
    const bool graces = *c.written != '\0';
    for (const auto& note : run) {
        if (!note->IsInSongList()) continue;
        EXPECT_EQ(note->IsGraceNote() != 0, graces) << note->GetTone();
    }
    if (!graces) return;
    EXPECT_EQ(Sounds(), before);
    for (std::size_t k = 0; k < run.size(); ++k) {
        EXPECT_LT(run[k]->GetPlayStartOffset(), 0);
        if (k > 0) {
            EXPECT_LT(run[k - 1]->GetXOffset(), run[k]->GetXOffset());
        }
    }
    EXPECT_LT(run.back()->GetXOffset(), 0);
    EXPECT_EQ(Notation(), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Played, AutoLayoutGraceGroups,
    ::testing::Values(
        // As LilyPond plays \grace { e16 fis } e4: a 64th apart, ending at the E.
        PlayedGraceGroup{"twoGraces", {240, 452}, 37, {{452, 37}, {466, 38}}, 13,
                         "n0:35/240u n240:36/240u n480:37/240u n480:37/60u= n480:38/60u= n720:35/240u"},
        // High on the stave, where the notes around take stems down, a grace group's go up.
        PlayedGraceGroup{"twoGracesHigh", {240, 452}, 44, {{452, 44}, {466, 45}}, 13,
                         "n0:35/240u n240:43/240d n480:44/240d n480:44/60u= n480:45/60u= n720:35/240u"},
        PlayedGraceGroup{"threeGracesRising", {240, 438}, 37, {{438, 34}, {452, 35}, {466, 36}}, 13,
                         "n0:35/240u n240:36/240u n480:34/60u= n480:35/60u= n480:36/60u= n480:37/240u n720:35/240u"},
        // A turn from the note above, as LilyPond plays \grace { f16 e d } e4: no mordent on
        // its last three notes, with the F left over.
        PlayedGraceGroup{"aTurnFromTheNoteAbove", {240, 438}, 37, {{438, 38}, {452, 37}, {466, 36}}, 13,
                         "n0:35/240u n240:36/240u n480:36/60u= n480:37/240u n480:37/60u= n480:38/60u= n720:35/240u"},
        PlayedGraceGroup{"theEndOfAnEvenRunOf64ths", {240, 360}, 37,
                         {{360, 30}, {375, 31}, {390, 32}, {405, 33}, {420, 34}, {435, 35}, {450, 36}, {465, 38}},
                         13, ""},
        PlayedGraceGroup{"64thsAfterADottedSemiquaver", {360, 450}, 37, {{450, 38}, {465, 36}}, 13, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// One rule for the signs: a sign only where the key and the signs shown before it in the bar on
// its stave step do not give the pitch, whichever track wrote them.
TEST_F(AutoLayoutTest, ASignShowsOnlyWhereTheKeyAndTheBarDoNotGiveThePitch) {
    // D major: F5 (38) and C6 (42) are sharp by the key. Naturals on every C of the bar, a sharp
    // written on an F the key already sharpens, and a plain F after the natural.
    world.song->AddToList(CreateKeySig(world.Services(), world.stave, 0, KeyRecord{2, 0, 0}));
    Played({.tick = 0, .tone = 42, .sharpOrFlat = 4});
    Played({.tick = 240, .tone = 42, .sharpOrFlat = 4});
    Played({.tick = 480, .tone = 38, .sharpOrFlat = 3});
    Played({.tick = 720, .tone = 42, .sharpOrFlat = 4});
    AutoLayoutArgs args = NothingOn();
    args.AutoAccident = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:42/240u# n240:42/240u n480:38/240u n720:42/240u");
}

// A sign another track wrote on the stave holds for the rest of the bar; a note whose pitch the
// signs shown before it no longer give (its sharp was hidden on a tied note) is given its own.
TEST_F(AutoLayoutTest, SignsHoldAcrossTheTracksOfAStaveAndEveryPitchIsReadRight) {
    auto other = MakeTrack(world.Services(), "Alto", 1, 0, "Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(other);
    auto alto = CreateNote(world.Services(), other, world.stave, {.tick = 0, .tone = 38, .flags = {.m_sharpOrFlat = 3}},
                           {.duration = 240});
    world.song->GetNoteList()->Attach(alto);
    world.song->GetSelectList()->Add(alto, true);
    Played({.tick = 240, .tone = 38, .sharpOrFlat = 3});
    // Tied over the bar line, an F sharp that shows none; the next F of the bar sounds sharp by
    // the model and needs its sign.
    const auto held = Played({.tick = 720, .tone = 38, .sharpOrFlat = 3});
    const auto tied = Played({.tick = 960, .tone = 38, .sharpOrFlat = 3});
    held->TieTo(tied->GetSelf());
    Played({.tick = 1200, .tone = 38});
    AutoLayoutArgs args = NothingOn();
    args.AutoAccident = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:38/240u# n240:38/240u n720:38/240u~ n960:38/240u n1200:38/240u#");
    const auto* last = dynamic_cast<const Note*>(std::prev(world.song->GetNoteList()->end())->second.get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetTick(), 1200);
    EXPECT_EQ(last->GetPitch(), 66);
}

// A drum head's key names a sound: Auto Accidentals neither shows its sign nor lets it cancel
// another, and its key, which picks the sound, stays.
TEST_F(AutoLayoutTest, ADrumHeadShowsNoSignAndKeepsItsKey) {
    const auto snare = Played({.tick = 0, .tone = 36, .sharpOrFlat = 3, .headKind = Note::kDrumHead});
    snare->SetShowAccidental(false);
    const auto again = Played({.tick = 240, .tone = 36, .sharpOrFlat = 4, .headKind = Note::kDrumHead});
    again->SetShowAccidental(false);
    const auto sharp = Played({.tick = 480, .tone = 36, .sharpOrFlat = 3});
    const int snareKey = snare->GetPitch();
    const int againKey = again->GetPitch();
    AutoLayoutArgs args = NothingOn();
    args.AutoAccident = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:36/240u n240:36/240u n480:36/240u#");
    EXPECT_EQ(snare->GetPitch(), snareKey);
    EXPECT_EQ(again->GetPitch(), againKey);
}

// A drum stroke's length means nothing to its reader: each is written as one value up to the
// next stroke of its part, or to the end of its beat where the next one comes later, never tied,
// and every stroke sounds as played. Strokes struck together are one chord of one value.
struct DrumCase {
    const char* name;
    std::vector<NoteSpec> played;
    // Each written note as tick:tone/length, ~ where it is tied on.
    const char* written;
    int dotsOrTies = 0;
};

NoteSpec Stroke(int tick, int tone, int duration) {
    return {.tick = tick, .tone = tone, .duration = duration, .headKind = Note::kDrumHead};
}

const DrumCase kDrumCases[] = {
    {"ACrashHeldOverTheHiHatIsCutByItWithTheKick",
     {Stroke(0, 31, 240), Stroke(0, 22, 60), Stroke(120, 40, 60), Stroke(240, 22, 60), Stroke(360, 40, 60),
      Stroke(480, 24, 60), Stroke(720, 24, 60)},
     "0:22/120 0:31/120 120:40/120 240:22/120 360:40/120 480:24/240 720:24/240"},
    {"AStrokeBeforeASilenceIsWrittenToTheEndOfItsBeat",
     {Stroke(0, 22, 60), Stroke(360, 40, 30), Stroke(960, 22, 60)},
     "0:22/240 360:40/120 960:22/240"},
    {"AStrokeHeldOverTheBarLineEndsThere", {Stroke(840, 24, 240), Stroke(1200, 24, 60)}, "840:24/120 1200:24/240"},
    {"ASemibreveAloneInItsBarStays", {Stroke(0, 22, 960), Stroke(960, 22, 60)}, "0:22/960 960:22/240"},
    {"ADottedGapIsOneDottedValue", {Stroke(0, 22, 60), Stroke(180, 24, 60)}, "0:22/180 180:24/60"},
    {"WithoutDotsTheGapTakesTheLargestPlainValue", {Stroke(0, 22, 60), Stroke(180, 24, 60)}, "0:22/120 180:24/60", 1},
};

// Each written note as tick:tone/length, ~ where it is tied on.
std::string NotesAsWritten(const ISong& song) {
    std::string written;
    for (const auto& [key, entry] : *song.GetNoteList()) {
        if (const auto* note = dynamic_cast<const Note*>(entry.get()))
            written += (written.empty() ? "" : " ") + std::to_string(note->GetTick()) + ":" +
                       std::to_string(note->GetTone()) + "/" + std::to_string(note->GetDuration()) +
                       (note->GetTieRight() ? "~" : "");
    }
    return written;
}

class AutoLayoutDrums : public AutoLayoutTest, public ::testing::WithParamInterface<DrumCase> {};

TEST_P(AutoLayoutDrums, WriteEachStrokeUpToTheNextWithoutATie) {
    const DrumCase& c = GetParam();
    for (const auto& spec : c.played) Played(spec);
    const auto heard = Sounds();
    AutoLayoutArgs args;
    args.DotsOrTiesIndex = c.dotsOrTies;
    Run(args);
    EXPECT_EQ(NotesAsWritten(*world.song), c.written);
    EXPECT_EQ(Sounds(), heard);
    ExpectSelectionListed();
}

INSTANTIATE_TEST_SUITE_P(Strokes, AutoLayoutDrums, ::testing::ValuesIn(kDrumCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tremolo written out as a notation program exports it: one key (or two, divisi) struck at
// each step through the second half of a 4/4 bar, each stroke held to the next and heard short
// of it, then a minim on the next bar's first beat. Each stroke stays at its place as the step's
// value, no two strokes of a key meet at one place, the minim stays whole and untied, and every
// stroke sounds as played.
struct WrittenOutTremolo {
    const char* name;
    int step;   // ticks between strokes, 240 a crotchet
    int heard;  // how long each stroke sounds
    int keys;
};

constexpr WrittenOutTremolo kWrittenOutTremolos[] = {
    {"SixtyFourthsHeardShort", 15, 12, 1},
    {"SixtyFourthsInThirdsHeardShort", 15, 12, 2},
    {"SixtyFourthsHeardWhole", 15, 15, 1},
    {"ThirtySecondsHeardShort", 30, 24, 1},
};

class AutoLayoutWrittenOutTremolos : public AutoLayoutTest, public ::testing::WithParamInterface<WrittenOutTremolo> {};

TEST_P(AutoLayoutWrittenOutTremolos, KeepEachStrokeOnItsOwnGridAndTheNoteAfterWhole) {
    const WrittenOutTremolo& c = GetParam();
    std::vector<std::string> expected;
    for (int tick = 480; tick < 960; tick += c.step)
        for (int key = 0; key < c.keys; ++key) {
            Played({.tick = tick, .tone = 33 - 2 * key, .duration = c.step})->SetDurationOffset(c.heard - c.step);
            expected.push_back(std::to_string(tick) + ":" + std::to_string(33 - 2 * key) + "/" + std::to_string(c.step));
        }
    Played({.tick = 960, .tone = 37, .duration = 480});
    expected.push_back("960:37/480");
    const auto heard = Sounds();
    Run(AutoLayoutArgs{});
    std::vector<std::string> written;
    std::set<std::pair<int, int>> struck;
    for (const auto& [key, entry] : *world.song->GetNoteList()) {
        if (const auto* note = dynamic_cast<const Note*>(entry.get())) {
            written.push_back(std::to_string(note->GetTick()) + ":" + std::to_string(note->GetTone()) + "/" +
                              std::to_string(note->GetDuration()) + (note->GetTieRight() ? "~" : ""));
            EXPECT_TRUE(struck.emplace(note->GetTick(), note->GetTone()).second)
                << "two strokes of one key at " << note->GetTick();
        }
    }
    std::ranges::sort(expected);
    std::ranges::sort(written);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Sounds(), heard);
    ExpectSelectionListed();
}

INSTANTIATE_TEST_SUITE_P(Runs, AutoLayoutWrittenOutTremolos, ::testing::ValuesIn(kWrittenOutTremolos),
                         [](const auto& info) { return std::string(info.param.name); });

// A harp's arpeggio as a notation program exports it: each quaver held to the bar's end and
// heard for 80 % of that, so that the later notes, held a shorter time, still end later, though
// quantised they need not. Each is written up to the next onset, one value, untied, and heard as
// exported.
TEST_F(AutoLayoutTest, AnArpeggioLeftToRingIsWrittenToEachNextOnsetAsHeard) {
    for (int tick = 0; tick < 960; tick += 120) Played({.tick = tick, .tone = 21 + tick / 60, .duration = (960 - tick) * 8 / 10});
    const auto heard = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(NotesAsWritten(*world.song),
              "0:21/120 120:23/120 240:25/120 360:27/120 480:29/120 600:31/120 720:33/120 840:35/120");
    EXPECT_EQ(Sounds(), heard);
    ExpectSelectionListed();
}

// The same arpeggio turning at its top and coming down while every note rings: the way down
// strikes keys still ringing, and the file's note-offs do not say which press of a key each
// ends. The import ends the earlier press first, or the later one where the note-off has the
// later press's velocity, so that the earlier seems to ring on over the next notes. However
// they are paired, each note is a quaver up to the next onset, untied, and sounds as before.
struct TurningArpeggioCase {
    const char* name;
    int ends[8];  // where each note is heard to end, as paired
};

const TurningArpeggioCase kTurningArpeggioCases[] = {
    {"PressesEndInTheOrderStruck", {768, 792, 816, 840, 864, 888, 912, 936}},
    {"TheTopKeysLaterPressEndsFirst", {768, 792, 816, 888, 864, 840, 912, 936}},
    {"EachKeyStruckAgainEndsItsLaterPressFirst", {768, 792, 912, 888, 864, 840, 816, 936}},
};

class AutoLayoutTurningArpeggio : public AutoLayoutTest, public ::testing::WithParamInterface<TurningArpeggioCase> {};

TEST_P(AutoLayoutTurningArpeggio, IsWrittenInQuaversAndSoundsAsPlayed) {
    constexpr int kTones[] = {28, 30, 32, 34, 36, 34, 32, 30};
    for (int k = 0; k < 8; ++k)
        Played({.tick = 120 * k, .tone = kTones[k], .duration = GetParam().ends[k] - 120 * k});
    const auto heard = Sounds();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(NotesAsWritten(*world.song),
              "0:28/120 120:30/120 240:32/120 360:34/120 480:36/120 600:34/120 720:32/120 840:30/120");
    EXPECT_EQ(Sounds(), heard);
    ExpectSelectionListed();
}

INSTANTIATE_TEST_SUITE_P(LetRing, AutoLayoutTurningArpeggio, ::testing::ValuesIn(kTurningArpeggioCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A played note that the quantising wrote over the bar line, though it is heard to end before
// it, keeps no silent piece in the next bar: it ends at the bar line and sounds as played.
TEST_F(AutoLayoutTest, APieceOverTheBarLineThatSoundsNothingGoes) {
    const auto held = Played({.tick = 840, .duration = 120});
    const auto silent = Played({.tick = 960, .duration = 60});
    held->TieTo(silent->GetSelf());
    // Heard as one note to 950: the piece after the bar line gives back more than its length.
    silent->SetDurationOffset(-70);
    // Over the next bar line a piece that sounds stays tied.
    const auto kept = Played({.tick = 1800, .tone = 37, .duration = 120});
    const auto next = Played({.tick = 1920, .tone = 37, .duration = 60});
    kept->TieTo(next->GetSelf());
    AutoLayoutArgs args = NothingOn();
    args.AutoSplit = true;
    Run(args);
    EXPECT_EQ(Notation(), "n840:35/120u n1800:37/120u~ n1920:37/60u");
    EXPECT_EQ(held->GetTick() + held->GetPlayStartOffset() + held->GetDuration() + held->GetDurationOffset(), 950);
    ExpectSelectionListed();
}

// Notes played to end just short of where the quantising writes them to end, in 2/4: each ends
// where it is heard to end, no tied piece lies beyond its sound (heard for a negative length),
// and the song sounds as played. With or without the splitting of overlaps.
struct EndHeardEarly {
    const char* name;
    bool autoSplit;
    std::vector<NoteSpec> played;
    const char* written;
};

const EndHeardEarly kEndsHeardEarly[] = {
    {"ShortOfTheBarLineNextNoteLate", false,
     {{.tick = 335, .tone = 33, .duration = 142}, {.tick = 517, .tone = 34, .duration = 83}},
     "r0:116 r240:117 n360:33/120u r480:118 n540:34/120u r660:118 r720:116"},
    {"ShortOfTheBarLineNextNoteLateSplit", true,
     {{.tick = 335, .tone = 33, .duration = 142}, {.tick = 517, .tone = 34, .duration = 83}},
     "r0:116 r240:117 n360:33/120u r480:118 n540:34/120u r660:118 r720:116"},
    {"ShortOfTheBarLineNoNextNote", false, {{.tick = 243, .tone = 33, .duration = 234}}, "r0:116 n240:33/240u"},
    {"ShortOfAnOnsetOfTheNextBeat", true,
     {{.tick = 0, .duration = 308}, {.tick = 362, .tone = 37, .duration = 120}, {.tick = 482, .tone = 39, .duration = 60},
      {.tick = 542, .tone = 30, .duration = 155}, {.tick = 697, .tone = 31, .duration = 76}, {.tick = 778, .tone = 32, .duration = 62}},
     "n0:35/360u n360:37/120u n480:39/60u= n540:30/180u= n720:31/60u= n780:32/60u= r840:117"},
    // A 32nd let go a tick after its key is struck again on the bar line: no piece of it in the
    // next bar, tied to the new stroke.
    {"JustPastTheBarLineIntoItsKeyAgain", true,
     {{.tick = 241, .tone = 33, .duration = 209}, {.tick = 451, .tone = 34, .duration = 30},
      {.tick = 481, .tone = 34, .duration = 119}},
     "r0:116 n240:33/210u= n450:34/30u= n480:34/120u r600:117 r720:116"},
};

class AutoLayoutEndsHeardEarly : public AutoLayoutTest, public ::testing::WithParamInterface<EndHeardEarly> {};

TEST_P(AutoLayoutEndsHeardEarly, EndWhereTheyAreHeard) {
    const EndHeardEarly& c = GetParam();
    CreateTimeSig(world.Services(), 0, 2, 4, false)->AddToSongList(0);
    for (const auto& spec : c.played) Played(spec);
    const auto heard = Sounds();
    AutoLayoutArgs args;
    args.AutoSplit = c.autoSplit;
    Run(args);
    EXPECT_EQ(Notation(), c.written);
    // A piece heard for a negative length would stand here as one more sound, ending before it starts.
    EXPECT_EQ(Sounds(), heard);
    ExpectSelectionListed();
}

INSTANTIATE_TEST_SUITE_P(Played, AutoLayoutEndsHeardEarly, ::testing::ValuesIn(kEndsHeardEarly),
                         [](const auto& info) { return std::string(info.param.name); });

// Auto Rests reads the whole part: one crotchet of four selected, nothing lies over the other
// three, and the silence after them is filled.
TEST_F(AutoLayoutTest, RestsFillOnlyTheSilenceOfTheWholePart) {
    Played({.tick = 240});
    for (const int tick : {0, 480, 720}) world.Listed({.tick = tick});
    world.Listed({.tick = 960, .duration = 480});
    AutoLayoutArgs args = NothingOn();
    args.AutoRest = true;
    Run(args);
    EXPECT_EQ(Notation(), "n0:35/240u n240:35/240u n480:35/240u n720:35/240u n960:35/480u");
}

// The voice's track plays as the line it came from, and undo takes it away with the layout.
TEST_F(AutoLayoutTest, AVoiceTrackSoundsAsItsLineAndGoesWithUndo) {
    Played({.tick = 0, .tone = 28, .duration = 480});
    Played({.tick = 0, .tone = 35, .duration = 240});
    Played({.tick = 240, .tone = 36, .duration = 240});
    const std::string before = DumpSongState(*world.song);
    Run(AutoLayoutArgs{});
    ASSERT_EQ(world.song->GetTrackList()->size(), 2);
    const auto& voice = *world.song->GetTrackList()->GetTracks().back();
    EXPECT_EQ(voice.GetChannel(), world.track->GetChannel());
    EXPECT_EQ(voice.GetPatch(), world.track->GetPatch());
    EXPECT_EQ(voice.GetVolume(), world.track->GetVolume());
    world.song->Undo();
    EXPECT_EQ(world.song->GetTrackList()->size(), 1);
    EXPECT_EQ(DumpSongState(*world.song), before);
}

// The song ends with the bar of its last note: a last note played a little past the bar line
// had the import end the song a bar later; written up to the bar line, it takes the end along.
// An end the user put anywhere else stays, and undo puts a moved end back.
struct SongEndCase {
    const char* name;
    int playedLength;
    int endBefore;
    int endAfter;
};

class AutoLayoutSongEnd : public AutoLayoutTest, public ::testing::WithParamInterface<SongEndCase> {};

TEST_P(AutoLayoutSongEnd, FollowsTheBarOfTheLastNote) {
    const SongEndCase& c = GetParam();
    Played({.tick = 0, .duration = c.playedLength});
    CreateEndOfSong(world.Services(), c.endBefore)->AddToSongList(0);
    Run(AutoLayoutArgs{});
    EXPECT_EQ(world.song->GetGlobalList()->GetEndOfSongTime(), c.endAfter);
    world.song->Undo();
    EXPECT_EQ(world.song->GetGlobalList()->GetEndOfSongTime(), c.endBefore);
}

INSTANTIATE_TEST_SUITE_P(Ends, AutoLayoutSongEnd,
                         ::testing::Values(SongEndCase{"PlayedPastTheBarLine", 965, 1920, 960},
                                           SongEndCase{"PutLaterByTheUser", 965, 2880, 2880},
                                           SongEndCase{"AlreadyAtTheBarLine", 950, 960, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

// A passage far below a treble stave is written in the bass clef, and the treble comes back
// where the music returns; one low note keeps its ledger lines.
TEST_F(AutoLayoutTest, APassageBeyondThreeLedgerLinesTakesTheOtherClef) {
    for (int tick = 0; tick < 960; tick += 240) Played({.tick = tick, .tone = 38});
    for (int tick = 960; tick < 2880; tick += 240) Played({.tick = tick, .tone = tick < 1920 ? 24 + tick / 240 % 2 : 30});
    Played({.tick = 2880, .tone = 38, .duration = 960});
    Played({.tick = 3840, .tone = 26});
    Played({.tick = 4080, .tone = 38, .duration = 720});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), "960:1 2880:0 ");
    // Under the bass clef the low notes stand below its middle line: stems up.
    EXPECT_EQ(Notation().substr(Notation().find("n960"), 12), "n960:24/240u");
    world.song->Undo();
    EXPECT_EQ(world.song->GetKeySigList()->size(), 0);
}

// A viola's passage far above its alto clef is written in the treble clef, and the alto comes
// back where the music returns.
TEST_F(AutoLayoutTest, AViolasPassageFarAboveTheAltoClefTakesTheTreble) {
    Stave::Layout layout;
    layout.staveType = 2;
    world.stave = MakeStave(world.Services(), layout, "Viola", 0);
    world.song->GetStaveList()->AddStave(world.stave);
    for (int tick = 0; tick < 960; tick += 240) Played({.tick = tick, .tone = 35});
    // On a fourth ledger line above and over it, then back to middle C.
    for (int tick = 960; tick < 1920; tick += 240) Played({.tick = tick, .tone = 47 + tick / 240 % 2});
    Played({.tick = 1920, .tone = 35, .duration = 960});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), "960:0 1920:2 ");
}

// Two or three notes on the fourth ledger line read better on it than between two clef
// changes.
TEST_F(AutoLayoutTest, AFewNotesBeyondThreeLedgerLinesKeepTheStavesClef) {
    for (int tick = 0; tick < 960; tick += 240) Played({.tick = tick, .tone = tick < 480 ? 29 : 33});
    for (int tick = 960; tick < 1920; tick += 240) Played({.tick = tick, .tone = 38});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(world.song->GetKeySigList()->size(), 0);
}

// A harp's sweep from its lowest strings up over a treble stave: no clef serves its whole bar,
// so its low start takes the bass clef and the treble comes back where the sweep climbs to it;
// where that leaves the last semiquaver of a beat alone after the clef, at the next beat, the
// beat's note written on the bass clef's ledger lines, so that no beam runs over the clef.
// A second run changes nothing. A chord is as many notes to read off the lines as it has heads
// there, and a head weighs its ledger lines beyond the third: a start on the fifth line or
// further needs fewer notes.
struct ShortClefCase {
    const char* name;
    std::vector<int> tones;  // semiquavers from the second bar
    const char* clefs;
    // The keys of the first semiquavers' chords, a third apart down from the tone (one where
    // none is given).
    std::vector<int> heads = {};
};

class AutoLayoutShortClefs : public AutoLayoutTest, public ::testing::WithParamInterface<ShortClefCase> {};

TEST_P(AutoLayoutShortClefs, ASweepFromFarBelowATrebleStaveTakesTheBassClefForItsLowNotes) {
    const ShortClefCase& c = GetParam();
    Played({.tick = 0, .tone = 38, .duration = 960});
    for (std::size_t n = 0; n < c.tones.size(); ++n) {
        const int heads = n < c.heads.size() ? c.heads[n] : 1;
        for (int head = 0; head < heads; ++head)
            Played({.tick = 960 + 60 * static_cast<int>(n), .tone = c.tones[n] - 2 * head, .duration = 60});
    }
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), c.clefs);
    Run(args);
    EXPECT_EQ(Clefs(), c.clefs);
}

// A bar-long passage in the bass clef, then a sweep that starts as low in the next bar: the
// treble clef that came back at the bar line goes, and comes back where the sweep climbs, at the
// beat after its last semiquaver under the bass clef.
TEST_F(AutoLayoutShortClefs, ASweepRightAfterAPassageKeepsThePassagesClef) {
    for (int tick = 0; tick < 960; tick += 240) Played({.tick = tick, .tone = 24 + tick / 240 % 2});
    const std::vector<int> sweep = {24, 26, 28, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53};
    for (std::size_t n = 0; n < sweep.size(); ++n)
        Played({.tick = 960 + 60 * static_cast<int>(n), .tone = sweep[n], .duration = 60});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), "0:1 1440:0 ");
    Run(args);
    EXPECT_EQ(Clefs(), "0:1 1440:0 ");
    world.song->Undo();
    world.song->Undo();
    EXPECT_EQ(Clefs(), "");
}

// A sweep up from the foot of a bass stave to far above a treble stave: the treble clef takes
// it up to its top, where an octave line writes what lies beyond the treble's ledger lines. The
// clef stands where the sweep first lies beyond three ledger lines, not among the beamed notes
// of the beat before.
TEST_F(AutoLayoutShortClefs, ASweepFromABassStaveToFarAboveTheTrebleKeepsTheTrebleClef) {
    world.stave->SetStaveType(1);
    Played({.tick = 0, .tone = 20, .duration = 960});
    for (int n = 0; n < 16; ++n) Played({.tick = 960 + 60 * n, .tone = 21 + 3 * n, .duration = 60});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), "1380:0 ");
    const auto lines = std::ranges::count_if(*world.song->GetNoteList(), [](const auto& entry) {
        return dynamic_cast<const HighOctaveRegion*>(entry.second.get()) != nullptr;
    });
    EXPECT_EQ(lines, 1);
}

// A harp's arpeggio of quavers climbing from the foot of a bass stave onto its fifth ledger line
// above: the treble clef from the beat where both clefs read it alike (middle C), the bass back
// where the next bar returns.
TEST_F(AutoLayoutShortClefs, AHarpsArpeggioOfQuaversFarOverABassStaveTakesTheTreble) {
    world.stave->SetStaveType(1);
    Played({.tick = 0, .tone = 23, .duration = 960});
    const std::vector<int> arpeggio = {23, 25, 28, 32, 35, 39, 41, 43};
    for (std::size_t n = 0; n < arpeggio.size(); ++n)
        Played({.tick = 960 + 120 * static_cast<int>(n), .tone = arpeggio[n], .duration = 120});
    Played({.tick = 1920, .tone = 23, .duration = 960});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), "1440:0 1920:1 ");
}

// A harp's quavers sweeping down from the treble stave to its fifth ledger line below, into a
// bar-long passage in the bass clef: the passage's clef comes forward to the beat where both
// clefs read the sweep alike (middle C), rather than leave its far notes to the treble.
TEST_F(AutoLayoutShortClefs, ASweepFallingIntoABassPassageTakesItsClefEarly) {
    const std::vector<int> sweep = {47, 44, 42, 39, 35, 32, 28, 26};
    for (std::size_t n = 0; n < sweep.size(); ++n)
        Played({.tick = 120 * static_cast<int>(n), .tone = sweep[n], .duration = 120});
    for (int tick = 960; tick < 1920; tick += 240) Played({.tick = tick, .tone = 24 + tick / 240 % 2});
    for (int tick = 1920; tick < 2880; tick += 240) Played({.tick = tick, .tone = 41});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), "480:1 1920:0 ");
    Run(args);
    EXPECT_EQ(Clefs(), "480:1 1920:0 ");
}

// A viola climbing over its alto stave into a passage far above it takes the treble clef where
// its bar starts, as the line rises, not at the passage's first far note; the alto comes back
// where the music returns.
TEST_F(AutoLayoutShortClefs, AViolaClimbingIntoAPassageTakesTheTrebleWhereItsBarStarts) {
    world.stave->SetStaveType(2);
    for (int tick = 0; tick < 960; tick += 240) Played({.tick = tick, .tone = 35});
    Played({.tick = 960, .tone = 43, .duration = 360});
    Played({.tick = 1320, .tone = 44, .duration = 120});
    Played({.tick = 1440, .tone = 45});
    Played({.tick = 1680, .tone = 49});
    for (const auto& [tick, tone] : {std::pair{1920, 50}, {2160, 49}, {2400, 50}, {2640, 44}}) Played({.tick = tick, .tone = tone});
    Played({.tick = 2880, .tone = 35, .duration = 960});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Clefs(), "960:0 2880:2 ");
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, AutoLayoutShortClefs,
    ::testing::Values(
        ShortClefCase{"FourLowNotesThenUp", {24, 26, 28, 29, 31, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53}, "960:1 1440:0 "},
        // At a semiquaver's pace a sweep's far heads weigh four times their ledger lines beyond
        // the third: three notes on the fourth line, or one on the fifth, take the bass clef.
        ShortClefCase{"ThreeNotesOnTheFourthLedgerLine",
                      {29, 28, 29, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 53, 51, 49},
                      "960:1 1200:0 "},
        ShortClefCase{"ThreeLowNotesFromTheFifthLedgerLine",
                      {26, 28, 29, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 53, 51, 49},
                      "960:1 1200:0 "},
        // The beat's last semiquaver lies beyond three ledger lines over the bass clef: the
        // treble comes back for it.
        ShortClefCase{"ALastSemiquaverFarOverTheBassClef",
                      {26, 28, 29, 45, 47, 49, 51, 53, 55, 53, 51, 49, 47, 45, 43, 41},
                      "960:1 1140:0 "},
        ShortClefCase{"ThreeLowDyads", {26, 28, 29, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 53, 51, 49},
                      "960:1 1200:0 ", {2, 2, 2}},
        ShortClefCase{"OneLowChordOfFour", {29, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 53, 51, 49, 47, 45},
                      "960:1 1020:0 ", {4}},
        // A note on the sixth ledger line, then a dyad on the third and the fourth: two heads
        // beyond three ledger lines, but so far out that the bass clef reads them better.
        ShortClefCase{"ALowNoteThenADyad", {24, 31, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 53, 51, 49, 47},
                      "960:1 1080:0 ", {1, 2}},
        ShortClefCase{"OneNoteOnTheFifthLedgerLine",
                      {27, 33, 35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 53, 51, 49},
                      "960:1 1200:0 "},
        ShortClefCase{"LowToTheEnd", {45, 47, 49, 51, 53, 55, 53, 51, 49, 47, 45, 43, 29, 28, 26, 24}, "1680:1 "}),
    [](const auto& info) { return std::string(info.param.name); });

// A second track's notes in a bar of the stave (two voices of a hymn): the higher line's
// stems go up, the other's down, whichever side of the middle line they stand.
TEST_F(AutoLayoutTest, TwoTracksOnAStaveTakeTheirStemsApart) {
    const auto alto = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Alto", 3, 0,
                                "", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(alto);
    Played({.tick = 0, .tone = 44});
    Played({.tick = 240, .tone = 43});
    world.Selected({.tick = 0, .tone = 42})->SetTrack(alto);
    world.Selected({.tick = 240, .tone = 38})->SetTrack(alto);
    // The next bar holds the upper line alone: the middle line decides again.
    Played({.tick = 960, .tone = 44, .duration = 960});
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Voices(), "Piano: n0:44/240u n240:43/240u n960:44/960d | Alto: n0:42/240d n240:38/240d");
}

TEST_F(AutoLayoutTest, APlayedNoteMovesToTheNearestLineOfItsGridOnly) {
    // A crotchet played a little late after the second semiquaver goes back to that
    // semiquaver, not on to the next quaver, tied at the beat; a played minim on the second beat
    // of 3/4 stays one minim.
    CreateTimeSig(world.Services(), 0, 3, 4, false)->AddToSongList(0);
    Played({.tick = 2, .tone = 28, .duration = 55});
    Played({.tick = 66, .tone = 30, .duration = 230});
    Played({.tick = 725, .tone = 31, .duration = 230});
    Played({.tick = 965, .tone = 32, .duration = 470});
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), "n0:28/60u= n60:30/180u~= n240:30/60u r300:118 r360:117 r480:116 n720:31/240u n960:32/480u");
}

// A part's bars are filled from the bar line before its first note to the one after its
// last, and a bar with nothing in it holds one whole-bar rest, whatever its length.
struct FilledBars {
    const char* name;
    int numerator, denominator;
    std::vector<NoteSpec> played;
    const char* expected;
};

const FilledBars kFilledBars[] = {
    {"TheLastBarUpToItsBarLine", 4, 4, {{.tick = 0, .duration = 240}}, "n0:35/240u r240:116 r480:114"},
    {"AnEmptyBarOfThreeFour",
     3,
     4,
     {{.tick = 0, .duration = 720}, {.tick = 1440, .duration = 720}},
     "n0:35/720u r720:115 n1440:35/720u"},
    // A silent dotted beat is one dotted crotchet rest (glyph 121).
    {"AnEmptyBarOfSixEightAfterAHalfBar",
     6,
     8,
     {{.tick = 0, .duration = 360}, {.tick = 1440, .duration = 360}},
     "n0:35/360u r360:121 r720:115 n1440:35/360u r1800:121"},
    // The first two quavers of a dotted beat are a crotchet rest.
    {"TheFirstTwoQuaversOfABeatOfSixEight",
     6,
     8,
     {{.tick = 0, .duration = 360}, {.tick = 600, .tone = 36, .duration = 120}},
     "n0:35/360u r360:116 n600:36/120u"},
    // The last two quavers of a dotted beat are two quaver rests, not a crotchet rest.
    {"TheLastTwoQuaversOfABeatOfSixEight",
     6,
     8,
     {{.tick = 0, .duration = 360}, {.tick = 360, .tone = 36, .duration = 120}},
     "n0:35/360u n360:36/120u r480:117 r600:117"},
    // The silent second half of 12/8 is a dotted minim rest (glyph 126); its middle beats are
    // rested beat by beat, no rest across the half bar.
    {"TwoSilentBeatsOfTwelveEight",
     12,
     8,
     {{.tick = 0, .duration = 720}},
     "n0:35/720u r720:126"},
    {"TheMiddleBeatsOfTwelveEight",
     12,
     8,
     {{.tick = 0, .duration = 360}, {.tick = 1080, .tone = 36, .duration = 360}},
     "n0:35/360u r360:121 r720:121 n1080:36/360u"},
    // Simple time keeps its plain rests: a crotchet and a quaver rest from the beat of 3/4.
    {"ADottedCrotchetOfSilenceInThreeFour",
     3,
     4,
     {{.tick = 0, .duration = 240}, {.tick = 600, .tone = 36, .duration = 120}},
     "n0:35/240u r240:116 r480:117 n600:36/120u"},
    {"TwoEmptyBarsOfFourFour",
     4,
     4,
     {{.tick = 0, .duration = 960}, {.tick = 2880, .duration = 960}},
     "n0:35/960u r960:115 r1920:115 n2880:35/960u"},
};

class AutoLayoutFilledBars : public AutoLayoutTest, public ::testing::WithParamInterface<FilledBars> {};

TEST_P(AutoLayoutFilledBars, HoldRestsFromBarLineToBarLine) {
    const FilledBars& c = GetParam();
    CreateTimeSig(world.Services(), 0, c.numerator, c.denominator, false)->AddToSongList(0);
    for (const auto& spec : c.played) Played(spec);
    AutoLayoutArgs args = NothingOn();
    args.AutoRest = true;
    Run(args);
    EXPECT_EQ(Notation(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Meters, AutoLayoutFilledBars, ::testing::ValuesIn(kFilledBars),
                         [](const auto& info) { return std::string(info.param.name); });

// Triplets: notes that fit the beat's triplet grid better than its straight one are written as
// a tuplet of their own values, heard where they were played; the notes of a tuplet already
// written are left as they are.
class AutoLayoutTriplets : public AutoLayoutTest {
protected:
    // Each tuplet as first tick-last tick/count; with its ends' kinds, n before a note's tick and
    // r before a rest's.
    std::string Tuplets(bool withKinds = false) const {
        const auto kind = [withKinds](const MusicObjectImpl& end) { return !withKinds ? "" : end.IsNote() ? "n" : "r"; };
        std::ostringstream out;
        for (const auto& [key, entry] : *world.song->GetExtrasList()) {
            const auto* tuplet = dynamic_cast<const Triplet*>(entry.get());
            if (!tuplet) continue;
            const auto* from = dynamic_cast<const MusicObjectImpl*>(tuplet->GetFromNote().get());
            const auto* to = dynamic_cast<const MusicObjectImpl*>(tuplet->GetToNote().get());
            if (from && to)
                out << kind(*from) << from->GetTick() << "-" << kind(*to) << to->GetTick() << "/" << tuplet->GetCount()
                    << " ";
        }
        return out.str();
    }
    // Where each note is heard: tick + play start offset, length + duration offset.
    std::string Heard() const {
        std::ostringstream out;
        for (const auto& [key, entry] : *world.song->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get()))
                out << note->GetTick() + note->GetPlayStartOffset() << "+"
                    << note->GetDuration() + note->GetDurationOffset() << " ";
        }
        return out.str();
    }
};

TEST_F(AutoLayoutTriplets, APlayedArpeggioInTripletsIsWrittenAsTriplets) {
    // Two beats of triplet quavers, unevenly played and held over each other, then a crotchet.
    for (const auto& [tick, tone, length] : std::vector<std::tuple<int, int, int>>{
             {3, 28, 150}, {86, 32, 140}, {152, 35, 90}, {238, 28, 100}, {324, 32, 85}, {395, 35, 80}})
        Played({.tick = tick, .tone = tone, .duration = length});
    Played({.tick = 484, .tone = 37, .duration = 230});
    const std::string heard = Heard();
    Run(AutoLayoutArgs{});
    // Quavers in the time of two, one tuplet a beat, none cut, tied or made a chord. The second
    // beat sweeps from the fourth ledger line under the treble stave up over an octave at three
    // notes a crotchet: the bass clef writes the arpeggio, its stems down from middle C.
    EXPECT_EQ(Notation(),
              "n0:28/120d= n80:32/120d= n160:35/120d= n240:28/120d= n320:32/120d= n400:35/120d= n480:37/240u r720:116");
    EXPECT_EQ(Clefs(), "0:1 480:0 ");
    EXPECT_EQ(Tuplets(), "0-160/3 240-400/3 ");
    EXPECT_EQ(Heard(), heard);
}

TEST_F(AutoLayoutTriplets, WrittenTripletsOfAFileBecomeTuplets) {
    for (int tick : {0, 80, 160}) Played({.tick = tick, .tone = 35 + tick / 80, .duration = 80});
    Played({.tick = 240, .tone = 35, .duration = 240});
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), "n0:35/120u= n80:36/120u= n160:37/120u= n240:35/240u r480:114");
    EXPECT_EQ(Tuplets(), "0-160/3 ");
    EXPECT_EQ(Heard(), "0+80 80+80 160+80 240+240 ");
}

TEST_F(AutoLayoutTriplets, StraightQuaversAndSemiquaversStayStraight) {
    // Played as unevenly as the triplets above: the straight grid still fits them better.
    for (const auto& [tick, length] :
         std::vector<std::pair<int, int>>{{4, 110}, {115, 60}, {186, 50}, {236, 60}, {296, 60}, {362, 110}})
        Played({.tick = tick, .duration = length});
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Tuplets(), "");
    EXPECT_EQ(Notation(), "n0:35/120u= n120:35/60u= n180:35/60u= n240:35/60u= n300:35/60u= n360:35/120u= r480:114");
}

TEST_F(AutoLayoutTriplets, ATupletAlreadyWrittenIsNotStraightened) {
    auto list = CreateSelectList(true, &world.context, &world.Manager());
    for (int tick : {0, 240, 480}) list->Append(Played({.tick = tick, .tone = 37}));
    ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    Played({.tick = 480, .tone = 35});
    const std::string heard = Heard();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Tuplets(), "0-320/3 ");
    EXPECT_EQ(Heard(), heard);
    EXPECT_EQ(Notation(), "n0:37/240u n160:37/240u n320:37/240u n480:35/240u r720:116");
}

// A triplet with one or two silent places: each empty place is a triplet rest of the tuplet,
// which runs from its first place to its last, rest or note; the notes stand at their
// places and are heard where they were played. Beats of 2/4 (crotchet 240, a place 80).
struct TripletWithRests {
    const char* name;
    int numerator, denominator;
    std::vector<NoteSpec> played;
    const char* written;
    const char* tuplets;  // first-last/count, r for a rest end, n for a note
};

// Strokes of one key every step ticks from start up to end, each heard for length, then the
// notes after them.
std::vector<NoteSpec> Strokes(int start, int end, int step, int length, std::vector<NoteSpec> after) {
    std::vector<NoteSpec> notes;
    for (int tick = start; tick < end; tick += step) notes.push_back({.tick = tick, .tone = 37, .duration = length});
    notes.insert(notes.end(), after.begin(), after.end());
    return notes;
}

const TripletWithRests kTripletsWithRests[] = {
    {"RestRestNote", 2, 4, {{.tick = 163, .tone = 37, .duration = 75}, {.tick = 238, .duration = 235}},
     "r0:117 r80:117 n160:37/120u n240:35/240u", "r0-n160/3 "},
    {"RestNoteNote", 2, 4,
     {{.tick = 84, .tone = 37, .duration = 72}, {.tick = 158, .tone = 36, .duration = 76}, {.tick = 241, .duration = 230}},
     "r0:117 n80:37/120u= n160:36/120u= n240:35/240u", "r0-n160/3 "},
    {"NoteRestNote", 2, 4,
     {{.tick = 2, .tone = 37, .duration = 70}, {.tick = 161, .tone = 36, .duration = 75}, {.tick = 240, .duration = 230}},
     "n0:37/120u= r80:117 n160:36/120u= n240:35/240u", "n0-n160/3 "},
    {"RestNoteRest", 2, 4, {{.tick = 78, .tone = 37, .duration = 70}, {.tick = 242, .duration = 230}},
     "r0:117 n80:37/120u r160:117 n240:35/240u", "r0-r160/3 "},
    {"NoteNoteRest", 2, 4,
     {{.tick = 0, .tone = 37, .duration = 70}, {.tick = 83, .tone = 36, .duration = 70}, {.tick = 240, .duration = 230}},
     "n0:37/120u= n80:36/120u= r160:117 n240:35/240u", "n0-r160/3 "},
    {"OnTheSecondBeat", 2, 4, {{.tick = 0, .duration = 230}, {.tick = 401, .tone = 37, .duration = 75}},
     "n0:35/240u r240:117 r320:117 n400:37/120u", "r240-n400/3 "},
    // A compound beat is in threes already: its third quaver is a plain quaver.
    {"SixEightStaysStraight", 6, 8, {{.tick = 243, .tone = 37, .duration = 110}, {.tick = 360, .duration = 350}},
     "r0:116 n240:37/120u n360:35/360u", ""},
    // The voice still sounds in the first places: no rest may stand there.
    // An off-beat held over the next beat, as swing plays an anticipation: alone, or among
    // off-beats swung at two thirds, it stays straight; among straight quavers it is the
    // middle place of three crotchets, held through the third.
    {"HeldPastTheBeatStaysStraight", 2, 4, {{.tick = 162, .tone = 37, .duration = 300}}, nullptr, ""},
    {"HeldPastTheBeatAmongSwungOffBeatsStaysStraight", 2, 4,
     {{.tick = 0, .duration = 230}, {.tick = 402, .tone = 37, .duration = 230}, {.tick = 1122, .tone = 37, .duration = 300}},
     nullptr, ""},
    {"HeldPastTheBeatAmongStraightQuavers", 2, 4,
     {{.tick = 0, .duration = 110},
      {.tick = 120, .duration = 110},
      {.tick = 240, .duration = 230},
      {.tick = 642, .tone = 37, .duration = 300}},
     "n0:35/120u= n120:35/120u= n240:35/240u r480:116 n640:37/480u", "r480-n640/3 "},
    // An off-beat swung at three fifths of the beat is no triplet's last note.
    {"SwungOffBeatStaysStraight", 2, 4, {{.tick = 144, .tone = 37, .duration = 80}, {.tick = 240, .duration = 230}},
     nullptr, ""},
    {"HeldIntoTheBeatStaysStraight", 3, 4, {{.tick = 0, .duration = 400}, {.tick = 402, .tone = 37, .duration = 75}},
     nullptr, ""},
    // Opening with two rests, its note tied over into the next beat among straight quavers;
    // alone, a swung off-beat held on.
    {"AnticipationTiedOutOfTheTriplet", 3, 4,
     {{.tick = 0, .duration = 110}, {.tick = 120, .duration = 110}, {.tick = 402, .tone = 37, .duration = 198}},
     "n0:35/120u= n120:35/120u= r240:117 r320:117 n400:37/120u~ n480:37/120u r600:117", "r240-n400/3 "},
    {"LoneAnticipationStaysStraight", 3, 4, {{.tick = 402, .tone = 37, .duration = 198}}, nullptr, ""},
    // Three crotchets in the time of two (a place 160) over two beats: opening with a rest over
    // a note held under them, which is written whole in a voice of its own, or in silence.
    {"CrotchetTripletOverAHeldNote", 3, 4,
     {{.tick = 0, .tone = 29, .duration = 700},
      {.tick = 163, .tone = 35, .duration = 150},
      {.tick = 318, .tone = 36, .duration = 155},
      {.tick = 482, .tone = 34, .duration = 230}},
     "n0:29/720d r0:116 n160:35/240u n320:36/240u n480:34/240u", "r0-n320/3 "},
    {"CrotchetTripletAfterSilence", 2, 4,
     {{.tick = 158, .tone = 35, .duration = 150}, {.tick = 322, .tone = 36, .duration = 150}},
     "r0:116 n160:35/240u n320:36/240u", "r0-n320/3 "},
    // Ending with a rest: both notes in the first beat, each held through most of its place.
    {"CrotchetTripletEndingWithARest", 2, 4,
     {{.tick = 2, .tone = 35, .duration = 140}, {.tick = 158, .tone = 36, .duration = 135}},
     "n0:35/240u n160:36/240u r320:116", "n0-r320/3 "},
    // The second note held on through the third place: two notes of the triplet, the second a
    // minim, not a quicker triplet's quaver held over the beat.
    {"CrotchetTripletWithItsSecondNoteHeld", 2, 4,
     {{.tick = 0, .tone = 35, .duration = 150}, {.tick = 160, .tone = 36, .duration = 300}},
     "n0:35/240u n160:36/480u", "n0-n160/3 "},
    // The last note held on past the triplet: the rests of the beat after it start where the
    // tuplet ends, not where the sound does.
    {"LastNoteHeldPastTheTriplet", 2, 4,
     {{.tick = 0, .tone = 35, .duration = 70},
      {.tick = 81, .tone = 36, .duration = 70},
      {.tick = 160, .tone = 37, .duration = 140}},
     "n0:35/120u= n80:36/120u= n160:37/120u= r240:116", "n0-n160/3 "},
    {"WholeCrotchetTriplet", 2, 4,
     {{.tick = 2, .tone = 35, .duration = 150},
      {.tick = 161, .tone = 36, .duration = 150},
      {.tick = 318, .tone = 37, .duration = 150}},
     "n0:35/240u n160:36/240u n320:37/240u", "n0-n320/3 "},
    // Over a held note, notes a semiquaver off the places are a dotted rhythm, and notes as
    // short as a quaver triplet's at those places are triplets of one beat each.
    {"DottedRhythmOverAHeldNoteStaysStraight", 2, 4,
     {{.tick = 0, .tone = 29, .duration = 470},
      {.tick = 181, .tone = 35, .duration = 120},
      {.tick = 299, .tone = 36, .duration = 170}},
     nullptr, ""},
    {"ShortNotesAtThosePlacesAreQuaverTriplets", 2, 4,
     {{.tick = 161, .tone = 35, .duration = 75}, {.tick = 321, .tone = 36, .duration = 75}}, nullptr,
     "r0-n160/3 r240-r400/3 "},
    // A roll in demisemiquaver sextuplets (a stroke every 20 ticks, heard short of the next):
    // two sextuplets a beat, each stroke at its own place, where the straight grid put two
    // strokes of the key at one place. Through half the beat, one sextuplet; straight
    // demisemiquavers and sextuplet semiquavers keep their own writing.
    {"DemisemiquaverSextupletRoll", 2, 4, Strokes(0, 240, 20, 16, {{.tick = 240, .duration = 230}}), nullptr,
     "n0-n100/6 n120-n220/6 "},
    {"HalfABeatOfSextupletRoll", 2, 4, Strokes(0, 120, 20, 16, {{.tick = 240, .duration = 230}}), nullptr,
     "n0-n100/6 "},
    {"DemisemiquaverRollStaysStraight", 2, 4, Strokes(0, 240, 30, 24, {{.tick = 240, .duration = 230}}), nullptr, ""},
    {"SemiquaverSextupletsStaySixths", 2, 4, Strokes(0, 240, 40, 32, {{.tick = 240, .duration = 230}}), nullptr,
     "n0-n200/6 "},
    // A tremolo in demisemiquavers whose last stroke falls a demisemiquaver before the beat,
    // then one in sextuplets from the beat: the straight roll's last stroke is not the
    // sextuplets' first place.
    {"SextupletRollAfterADemisemiquaverRoll", 2, 4,
     [] {
         auto notes = Strokes(0, 240, 30, 24, {});
         const auto sextuplets = Strokes(240, 480, 20, 16, {{.tick = 480, .duration = 230}});
         notes.insert(notes.end(), sextuplets.begin(), sextuplets.end());
         return notes;
     }(),
     nullptr, "n240-n340/6 n360-n460/6 "},
    // A roll of half a bar of three crotchets ends at the half of a beat on the note after it,
    // as a timpani roll into its last stroke is exported (played at 80 %).
    {"SextupletRollIntoTheHalfOfTheBeat", 2, 4, Strokes(0, 120, 20, 16, {{.tick = 120, .duration = 192}}), nullptr,
     "n0-n100/6 "},
    // Three semiquavers in the time of two through half a beat, the other half a quaver (a
    // mazurka's figure on its first beat): a triplet of that half, the quaver straight. Struck at
    // a demisemiquaver's dotted rhythm, the half stays straight.
    {"SemiquaverTripletThroughTheFirstHalf", 2, 4,
     {{.tick = 0, .tone = 37, .duration = 38},
      {.tick = 42, .tone = 38, .duration = 36},
      {.tick = 79, .tone = 37, .duration = 40},
      {.tick = 121, .duration = 110},
      {.tick = 240, .duration = 230}},
     nullptr, "n0-n80/3 "},
    {"SemiquaverTripletThroughTheSecondHalf", 2, 4,
     {{.tick = 0, .duration = 110},
      {.tick = 118, .tone = 37, .duration = 38},
      {.tick = 160, .tone = 38, .duration = 38},
      {.tick = 201, .tone = 37, .duration = 36},
      {.tick = 240, .duration = 230}},
     nullptr, "n120-n200/3 "},
    {"DemisemiquaversStayStraight", 2, 4,
     {{.tick = 0, .tone = 37, .duration = 28},
      {.tick = 30, .tone = 38, .duration = 28},
      {.tick = 60, .tone = 37, .duration = 58},
      {.tick = 120, .duration = 110},
      {.tick = 240, .duration = 230}},
     nullptr, ""},
};

class AutoLayoutTripletsWithRests : public AutoLayoutTriplets, public ::testing::WithParamInterface<TripletWithRests> {
protected:
    // Where each sound starts: a piece tied on from a note is that note's sound.
    std::vector<int> Onsets() const {
        std::vector<int> onsets;
        for (const auto& [key, entry] : *world.song->GetNoteList()) {
            const auto* note = dynamic_cast<const Note*>(entry.get());
            if (note && !note->GetTieLeft()) onsets.push_back(note->GetTick() + note->GetPlayStartOffset());
        }
        std::sort(onsets.begin(), onsets.end());
        return onsets;
    }
    void Play() {
        const TripletWithRests& c = GetParam();
        CreateTimeSig(world.Services(), 0, c.numerator, c.denominator, false)->AddToSongList(0);
        for (const auto& spec : c.played) Played(spec);
    }
};

TEST_P(AutoLayoutTripletsWithRests, AreWrittenWithTripletRests) {
    const TripletWithRests& c = GetParam();
    Play();
    const std::vector<int> onsets = Onsets();
    Run(AutoLayoutArgs{});
    if (c.written) {
        EXPECT_EQ(Notation(), c.written);
    }
    EXPECT_EQ(Tuplets(true), c.tuplets);
    // Heard where played, and at least for the time of its place.
    EXPECT_EQ(Onsets(), onsets);
    // Each stroke at a place of its own: two of one key at one place would print as one head.
    std::set<std::pair<int, int>> struck;
    for (const auto& [key, entry] : *world.song->GetNoteList()) {
        if (const auto* note = dynamic_cast<const Note*>(entry.get())) {
            EXPECT_TRUE(struck.emplace(note->GetTick(), note->GetTone()).second) << "two strokes at " << note->GetTick();
        }
    }
    ExpectSelectionListed();
}

// Laid out again, the passage stays as it is: the tuplet's rests are neither cleared nor
// doubled, and its notes are not written again.
TEST_P(AutoLayoutTripletsWithRests, StayAsTheyAreWhenLaidOutAgain) {
    Play();
    Run(AutoLayoutArgs{});
    const std::string once = Notation();
    const std::string tuplets = Tuplets(true);
    const std::string heard = Heard();
    world.song->SelectAll();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Notation(), once);
    EXPECT_EQ(Tuplets(true), tuplets);
    EXPECT_EQ(Heard(), heard);
}

INSTANTIATE_TEST_SUITE_P(Places, AutoLayoutTripletsWithRests, ::testing::ValuesIn(kTripletsWithRests),
                         [](const auto& info) { return std::string(info.param.name); });

// Duplets: a beat of 6/8 that a line divides in two even halves is written as two quavers in
// the time of three, heard as played; any other division of it stays on the straight grid.
struct DupletCase {
    const char* name;
    int numerator, denominator;
    std::vector<NoteSpec> played;
    const char* written;  // and heard as played; nullptr where tied pieces are written
    const char* tuplets;
};

const DupletCase kDuplets[] = {
    {"TwoHalvesOfADottedBeat", 6, 8,
     {{.tick = 0, .tone = 37, .duration = 180}, {.tick = 180, .tone = 36, .duration = 180}, {.tick = 360, .duration = 360}},
     "n0:37/120u= n180:36/120u= n360:35/360u", "0-180/2 "},
    {"TwoHalvesPlayedUnevenly", 6, 8,
     {{.tick = 4, .tone = 37, .duration = 160}, {.tick = 186, .tone = 36, .duration = 150}, {.tick = 358, .duration = 340}},
     "n0:37/120u= n180:36/120u= n360:35/360u", "0-180/2 "},
    {"ChordsOnTheHalves", 6, 8,
     {{.tick = 360, .tone = 35, .duration = 180}, {.tick = 360, .tone = 37, .duration = 180},
      {.tick = 540, .tone = 36, .duration = 180}, {.tick = 540, .tone = 38, .duration = 180}, {.tick = 0, .duration = 360}},
     "n0:35/360u n360:35/120u= n360:37/120u= n540:36/120u= n540:38/120u=", "360-540/2 "},
    {"ADottedFigureStaysStraight", 6, 8,
     {{.tick = 0, .tone = 37, .duration = 180}, {.tick = 180, .tone = 36, .duration = 60}, {.tick = 240, .duration = 120},
      {.tick = 360, .duration = 360}},
     "n0:37/180u= n180:36/60u= n240:35/120u= n360:35/360u", ""},
    {"AHeldSecondHalfStaysStraight", 6, 8,
     {{.tick = 0, .tone = 37, .duration = 180}, {.tick = 180, .tone = 36, .duration = 540}},
     nullptr, ""},
    {"SimpleTimeStaysStraight", 3, 4,
     {{.tick = 0, .tone = 37, .duration = 180}, {.tick = 180, .tone = 36, .duration = 180}, {.tick = 360, .duration = 360}},
     nullptr, ""},
};

class AutoLayoutDuplets : public AutoLayoutTriplets, public ::testing::WithParamInterface<DupletCase> {};

TEST_P(AutoLayoutDuplets, HalveACompoundBeat) {
    const DupletCase& c = GetParam();
    CreateTimeSig(world.Services(), 0, c.numerator, c.denominator, false)->AddToSongList(0);
    for (const auto& note : c.played) Played(note);
    const std::string heard = Heard();
    Run(AutoLayoutArgs{});
    EXPECT_EQ(Tuplets(), c.tuplets);
    if (!c.written) return;
    EXPECT_EQ(Notation(), c.written);
    EXPECT_EQ(Heard(), heard);
}

INSTANTIATE_TEST_SUITE_P(Beats, AutoLayoutDuplets, ::testing::ValuesIn(kDuplets),
                         [](const auto& info) { return std::string(info.param.name); });

// A tuplet's mark stands on the side its notes' stems point to once Auto Layout has set them,
// whichever way they pointed when the tuplet was made: on the heads' side a high group's mark
// runs into the stave above.
struct TupletSide {
    const char* name;
    int lowest;
    int playedStem;
    int flip;  // 1 above the notes, 0 below
};

class AutoLayoutTupletSides : public AutoLayoutTriplets, public ::testing::WithParamInterface<TupletSide> {};

TEST_P(AutoLayoutTupletSides, FollowTheStems) {
    const TupletSide& c = GetParam();
    for (int tick : {0, 80, 160})
        Played({.tick = tick, .tone = c.lowest + tick / 40, .duration = 80, .stemDirection = c.playedStem});
    Played({.tick = 240, .tone = c.lowest, .duration = 240, .stemDirection = c.playedStem});
    Run(AutoLayoutArgs{});
    ASSERT_EQ(Tuplets(), "0-160/3 ");
    for (const auto& [key, entry] : *world.song->GetExtrasList()) {
        const auto* tuplet = dynamic_cast<const Triplet*>(entry.get());
        if (!tuplet) continue;
        EXPECT_EQ(tuplet->GetFlip(), c.flip);
        EXPECT_EQ(tuplet->GetFromNote()->HasTail(), c.flip == 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Played, AutoLayoutTupletSides,
                         ::testing::Values(TupletSide{"HighWithStemsUp", 43, Note::kStemUp, 0},
                                           TupletSide{"LowWithStemsDown", 31, Note::kStemDown, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slur made before the stems were set goes under the heads when both its ends' stems go up,
// and over the notes when either goes down: left under a note whose stem turned down, it
// ended at that stem's tip below the stave.
TEST_F(AutoLayoutTest, ASlurGoesUnderStemsUpAndOverMixedOrDownStems) {
    const struct {
        const char* name;
        int from, to;  // steps; the middle line is 41
        int madeFlip;
        int flip;  // 1 over the notes, 0 under them
    } cases[] = {
        {"B4 up to D5 down, made under", 41, 43, 0, 1},
        {"D5 down to B4 up, made under", 43, 41, 0, 1},
        {"both up, made over", 36, 38, 1, 0},
        {"both down, made under", 45, 47, 0, 1},
    };
    int tick = 0;
    std::vector<std::pair<std::shared_ptr<Slur>, int>> slurs;
    for (const auto& c : cases) {
        auto from = Played({.tick = tick, .tone = c.from, .duration = 240});
        auto to = Played({.tick = tick + 240, .tone = c.to, .duration = 240});
        tick += 960;
        ASSERT_EQ(from->SlurTo(to), 0) << c.name;
        auto slur = std::dynamic_pointer_cast<Slur>(from->GetSlurRight());
        ASSERT_TRUE(slur) << c.name;
        slur->SetFlip(c.madeFlip);
        slurs.emplace_back(slur, c.flip);
    }
    world.song->SelectAll();
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    for (std::size_t i = 0; i < slurs.size(); ++i) EXPECT_EQ(slurs[i].first->GetFlip(), slurs[i].second) << cases[i].name;
}

// Octave lines: a run far over a treble stave or far under a bass stave, where no other clef
// helps, is written an octave nearer the stave under an 8va or 8vb line. Each case gives its
// notes (tick, step, sign, laid out or only listed), the lines written ("8va start-end") and
// the steps after; the song's MIDI export sounds the same before and after.
struct OctaveLineCase {
    const char* name;
    int clef;
    struct Played {
        int tick;
        int tone;
        int sign = 1;
        bool laidOut = true;
    };
    std::vector<Played> notes;
    const char* lines;
    std::vector<int> tones;
};

const OctaveLineCase kOctaveLineCases[] = {
    // The G sharp before the run stays off the line; the G an octave up, written on its step,
    // takes a natural so as not to sound sharp.
    {"ARunOverATrebleStaveGoesUnderAnOctaveLine",
     0,
     {{0, 46, 3}, {240, 53}, {480, 53}, {720, 53}, {960, 53}, {1200, 41}},
     "8va 240-1200 ",
     {46, 46, 46, 46, 46, 41}},
    {"ARunUnderABassStaveGoesUnderAnOctaveLine",
     1,
     {{0, 16}, {240, 16}, {480, 17}, {720, 16}, {960, 29}},
     "8vb 0-960 ",
     {23, 23, 24, 23, 29}},
    // The line's first note writes a sharp the note after the line, on the same step in the bar,
    // carried: moved off that step, the line no longer carries it, so that note writes its own.
    {"ANoteAfterTheLineKeepsTheSignTheRunCarried",
     0,
     {{0, 53, 3}, {120, 53}, {240, 53}, {360, 53}, {600, 53, 1, false}},
     "8va 0-600 ",
     {46, 46, 46, 46, 53}},
    {"ThreeNotesKeepTheirLedgerLines", 0, {{0, 53}, {240, 53}, {480, 53}, {720, 41}}, "", {53, 53, 53, 41}},
    // A head weighs its ledger lines beyond the third: two on the fifth line are as hard to read
    // as four on the fourth, and one on the seventh as hard alone.
    {"TwoNotesOnTheFifthLedgerLineGoUnderAnOctaveLine",
     0,
     {{0, 55}, {240, 55}, {480, 41}},
     "8va 0-480 ",
     {48, 48, 41}},
    {"OneNoteOnTheSeventhLedgerLineGoesUnderAnOctaveLine",
     0,
     {{0, 41}, {240, 59}, {480, 41}},
     "8va 240-480 ",
     {41, 52, 41}},
    {"OneNoteOnTheSixthLedgerLineKeepsThem", 0, {{0, 41}, {240, 57}, {480, 41}}, "", {41, 57, 41}},
    // A harp's sweep of 32nds up the chord from E4 to G6: its one head on the fourth ledger line
    // has no time to be read off the lines, so the sweep's notes on ledger lines go under the
    // line. The same arpeggio in quavers keeps them.
    {"AQuickSweepToTheFourthLedgerLineGoesUnderAnOctaveLine",
     0,
     {{0, 37}, {30, 39}, {60, 42}, {90, 44}, {120, 47}, {150, 49}, {180, 51}, {210, 53}, {480, 42}},
     "8va 120-450 ",
     {37, 39, 42, 44, 40, 42, 44, 46, 42}},
    {"AnArpeggioOfQuaversToTheFourthLedgerLineKeepsThem",
     0,
     {{0, 37}, {120, 39}, {240, 42}, {360, 44}, {480, 47}, {600, 49}, {720, 51}, {840, 53}, {1200, 42}},
     "",
     {37, 39, 42, 44, 47, 49, 51, 53, 42}},
    // Two dyads are four heads to read off the ledger lines.
    {"TwoDyadsOverATrebleStaveGoUnderAnOctaveLine",
     0,
     {{0, 55}, {0, 53}, {240, 55}, {240, 53}, {480, 41}},
     "8va 0-480 ",
     {46, 48, 46, 48, 41}},
    // The line takes the passage's far notes and what lies between them: the E2 before it,
    // across a rest, and the E2 that starts the next beat after it stay on their ledger line.
    {"NearNotesAcrossARestOrInTheNextBeatStayOffTheLine",
     1,
     {{0, 22}, {480, 16}, {720, 16}, {960, 16}, {1200, 16}, {1440, 22}, {1680, 29}},
     "8vb 480-1440 ",
     {22, 23, 23, 23, 23, 22, 29}},
    // Far notes one at a time among notes on the stave never weigh a passage in a row: a slow
    // bass that touches the fourth ledger line reads on its ledger lines.
    {"FarNotesSpreadAmongNotesOnTheStaveKeepTheirLedgerLines",
     1,
     {{0, 16}, {240, 22}, {480, 16}, {720, 22}, {960, 16}, {1200, 22}, {1440, 16}, {1680, 29}},
     "",
     {16, 22, 16, 22, 16, 22, 16, 29}},
    // An octave is read from its upper head on the stave: low octaves keep their ledger lines.
    {"LowOctavesKeepTheirLedgerLines",
     1,
     {{0, 16}, {0, 23}, {240, 16}, {240, 23}, {480, 16}, {480, 23}, {720, 16}, {720, 23}, {960, 29}},
     "",
     {16, 23, 16, 23, 16, 23, 16, 23, 29}},
    // A clef change solves it: the bass clef, no line.
    {"ARunFarUnderATrebleStaveTakesTheBassClef",
     0,
     {{0, 24}, {240, 24}, {480, 24}, {720, 24}, {960, 24}},
     "",
     {24, 24, 24, 24, 24}},
    // A note of the stave that the layout does not hold would change its sound under the line.
    {"ANoteLeftOutOfTheLayoutKeepsTheRunOnItsLedgerLines",
     0,
     {{0, 53}, {240, 53}, {480, 53, 1, false}, {720, 53}, {960, 53}},
     "",
     {53, 53, 53, 53, 53}},
};

class AutoLayoutOctaveLines : public AutoLayoutTest, public ::testing::WithParamInterface<OctaveLineCase> {
protected:
    std::string Lines() const {
        std::ostringstream out;
        for (const auto& [key, entry] : *world.song->GetNoteList()) {
            if (const auto* high = dynamic_cast<const HighOctaveRegion*>(entry.get()))
                out << "8va " << high->GetTick() << "-" << high->GetEnd() << " ";
            if (const auto* low = dynamic_cast<const LowOctaveRegion*>(entry.get()))
                out << "8vb " << low->GetTick() << "-" << low->GetEnd() << " ";
        }
        return out.str();
    }
    std::vector<int> Tones() const {
        std::vector<int> tones;
        for (const auto& [key, entry] : *world.song->GetNoteList()) {
            if (const auto* note = dynamic_cast<const Note*>(entry.get())) tones.push_back(note->GetTone());
        }
        return tones;
    }
    // The keys of the exported file's note-ons, in the order they sound.
    std::vector<int> Sounded() {
        const auto bytes = io::MidiFile(&world.context, "Zentavo").SaveBytes(nullptr);
        std::vector<int> keys;
        io::SmfFile file;
        if (!bytes || !file.OpenBytes(*bytes)) return keys;
        for (std::size_t n = 0; n < file.CountChunks(); ++n) {
            io::SmfTrack track;
            if (track.Open(file, n) != 1) continue;
            io::SmfEvent event;
            for (bool end = false; !end;) {
                end = track.ReadEvent(event) != 0;
                if (event.kind == io::SmfEvent::kChannel && (event.status & 0xF0) == 0x90 && event.data.size() == 2 &&
                    event.data[1] > 0)
                    keys.push_back(event.data[0]);
            }
        }
        return keys;
    }
};

TEST_P(AutoLayoutOctaveLines, WriteTheRunNearerTheStaveSoundingTheSame) {
    const auto& c = GetParam();
    world.stave->SetStaveType(c.clef);
    for (const auto& note : c.notes) {
        const NoteSpec spec{.tick = note.tick, .tone = note.tone, .sharpOrFlat = note.sign};
        if (note.laidOut)
            Played(spec);
        else
            world.Listed(spec);
    }
    const auto before = Sounded();
    const std::string notesBefore = DumpSongState(*world.song);
    AutoLayoutArgs args = NothingOn();
    args.AutoOrient = true;
    Run(args);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Tones(), c.tones);
    EXPECT_EQ(Sounded(), before);
    // Another run finds the run written already and adds nothing.
    Run(args);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(Sounded(), before);
    world.song->Undo();
    world.song->Undo();
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(DumpSongState(*world.song), notesBefore);
}

INSTANTIATE_TEST_SUITE_P(Runs, AutoLayoutOctaveLines, ::testing::ValuesIn(kOctaveLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoLayoutTest, AGoneSongIsLoggedAndLeftAlone) {
    const AutoLayoutArgs args;
    auto engine = CreateAutoLayout(world.song, 240, *world.context.GetDurationNames(), &args, true, {});
    engine->ConnectProgress([this](const std::string& text) { texts.push_back(text); });
    world.context.SetSong(nullptr);
    world.song.reset();
    LogCapture log;
    EXPECT_EQ(engine->Run(), 0);
    EXPECT_TRUE(texts.empty());
    EXPECT_NE(log.Text().find("autolayout"), std::string::npos);
    EXPECT_NE(log.Text().find(" attempting to lock song"), std::string::npos);
}

}  // namespace
}  // namespace zt::test
