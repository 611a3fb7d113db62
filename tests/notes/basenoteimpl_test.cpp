// The base of notes and events: pitch and channel texts, transposition, moving by bars and
// membership of the note list.
#include <gtest/gtest.h>

#include "core/appsettings.h"
#include "core/keyspelling.h"
#include "notation/keysig.h"
#include "support/log_capture.h"
#include "support/note_world.h"

namespace zt::test {
namespace {

// Checks how a note turns typed texts into pitch and channel, and how it transposes, moves by bars
// and enters or leaves the song's note list. Pitch is held as a tone, which counts seven letter
// steps to the octave, plus a sharp-or-flat kind; the sounding pitch follows from both and from
// the key signature in force at the tick. Edits go through the song's undo store and are refused
// on a locked track. The last test takes the song away and expects a log line instead of a change.
class BaseNoteTest : public ::testing::Test {
protected:
    void AddKey(int tick, int key) {
        song->AddToList(CreateKeySig(zt::ModelServices{&world.context, song, &world.notifier, &world.Manager()},
                                     world.stave, tick, KeyRecord{key, 0, 0}));
    }

    NoteWorld world;
    std::shared_ptr<Song>& song = world.song;
};

TEST_F(BaseNoteTest, AbsolutePitchTextsTakeOctaveLetterAndKind) {
    // The tone is 7 * octave + letter, with C as 0: "4" and "a" give 28 + 5 = 33. Only the first
    // letter counts, in either case, so "Gis" is G; "H" and an empty text count as C. The kind is
    // stored as passed in.
    struct Case {
        const char* octave;
        const char* note;
        int kind;
        int tone;
    } cases[] = {
        {"5", "C", 1, 35}, {"5", "c", 3, 35}, {"5", "H", 2, 35},   {"5", "", 2, 35},
        {"0", "B", 1, 6},  {"4", "a", 5, 33}, {"6", "Gis", 4, 46},
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.tone = 20, .sharpOrFlat = 6});
        note->SetPitchFromText(c.octave, c.note, c.kind);
        EXPECT_EQ(note->GetTone(), c.tone) << c.octave << " " << c.note;
        EXPECT_EQ(note->GetSharpOrFlat(), c.kind) << c.octave << " " << c.note;
    }
}

TEST_F(BaseNoteTest, RelativePitchTextsMoveBySemitonesAndOctavesAndRespell) {
    // A signed number in either text makes the whole change relative to the sounding pitch. In the
    // third case 61 - 12 - 1 = 48, which is spelt as a plain C, tone 28; the kind is chosen anew
    // from the key.
    struct Case {
        const char* octave;
        const char* note;
        int tone, kind, pitch;
    } cases[] = {
        {"", "+1", 36, 1, 62},    // C sharp up a semitone is D
        {"+1", "C", 42, 3, 73},   // up an octave; the letter counts as 0
        {"-1", "-1", 28, 1, 48},  // down an octave and a semitone
        {"+0", "", 35, 3, 61},    // relative by nothing: same pitch, spelt in the key
    };
    for (const auto& c : cases) {
        auto note = world.Listed({.tone = 35, .sharpOrFlat = 3});
        ASSERT_EQ(note->GetPitch(), 61);
        note->SetPitchFromText(c.octave, c.note, 6);  // the kind is not used
        EXPECT_EQ(note->GetTone(), c.tone) << c.octave << " " << c.note;
        EXPECT_EQ(note->GetSharpOrFlat(), c.kind) << c.octave << " " << c.note;
        EXPECT_EQ(note->GetPitch(), c.pitch) << c.octave << " " << c.note;
    }
}

TEST_F(BaseNoteTest, RelativePitchTextsSpellInTheKeyInForce) {
    AddKey(0, 1);                                              // G major: F is sharpened by the signature
    // E is pitch 64, so two semitones up is 66. In C major that would need a sharp of its own, but
    // here the signature supplies it.
    auto note = world.Listed({.tone = 37, .sharpOrFlat = 1});  // E
    note->SetPitchFromText("", "+2", 1);
    EXPECT_EQ(note->GetTone(), 38);
    EXPECT_EQ(note->GetSharpOrFlat(), 1) << "F sharp needs no sign in G major";
    EXPECT_EQ(note->GetPitch(), 66);
}

TEST_F(BaseNoteTest, PitchTextIsOneUndoableChangeAndRefusedOnALockedTrack) {
    auto note = world.Listed({.tone = 35, .sharpOrFlat = 3});
    // A new operation keeps the pitch change apart from the setup, so one Undo takes back just
    // that change. Tone and accidental must both return, which needs them recorded in the same
    // operation.
    world.NextOperation();
    note->SetPitchFromText("", "+1", 1);
    song->Undo();
    EXPECT_EQ(note->GetTone(), 35);
    EXPECT_EQ(note->GetSharpOrFlat(), 3);

    world.track->SetEditable(false);
    note->SetPitchFromText("6", "E", 2);
    EXPECT_EQ(note->GetTone(), 35);
    EXPECT_EQ(note->GetSharpOrFlat(), 3) << "the accidental must not change without the step";
}

TEST_F(BaseNoteTest, ChannelTexts) {
    // A signed text such as "+1" is added to the present channel and ignores the numbering
    // setting; a plain number has 1 taken off when channels count from one. The result is kept to
    // eight bits: 255 + 1 becomes 0, 257 becomes 1, and an empty text read one-based is 0 - 1,
    // hence 255. A text without digits reads as 0.
    struct Case {
        int channel;
        const char* text;
        bool oneBased;
        int result;
    } cases[] = {
        {0, "-1", false, 255}, {0, "-1", true, 255},  // the track's channel
        {0, "3", true, 2},     {0, "3", false, 3},    {5, "+1", true, 6}, {5, "+1", false, 6},  {0, "", true, 255},
        {0, "", false, 0},     {255, "+1", false, 0}, {4, "x", false, 0}, {0, "257", false, 1},
    };
    for (const auto& c : cases) {
        world.context.GetAppSettings()->oneBasedChannels = c.oneBased;
        auto note = world.Listed({.channel = c.channel});
        note->SetChannelFromText(c.text);
        EXPECT_EQ(note->GetChannel(), c.result) << c.channel << " '" << c.text << "' one-based " << c.oneBased;
    }
}

TEST_F(BaseNoteTest, ChannelChangesAreUndoneAndRefusedOnALockedTrack) {
    auto note = world.Listed({.channel = 4});
    world.NextOperation();
    note->SetChannel(9);
    EXPECT_EQ(note->GetChannel(), 9);
    song->Undo();
    EXPECT_EQ(note->GetChannel(), 4);

    world.track->SetEditable(false);
    // Drops the notices of the earlier edits, so that the empty list below speaks for the refused
    // SetChannel alone.
    world.Forget();
    note->SetChannel(7);
    EXPECT_EQ(note->GetChannel(), 4);
    EXPECT_TRUE(world.notifier.actions.empty());
}

TEST_F(BaseNoteTest, TransposeChromaticAndDiatonic) {
    AddKey(0, -1);                                             // F major
    auto note = world.Listed({.tone = 41, .sharpOrFlat = 1});  // B flat, pitch 70
    ASSERT_EQ(note->GetPitch(), 70);

    note->Transpose({.amount = 0}, false, true);
    EXPECT_EQ(note->GetTone(), 41);

    note->Transpose({.amount = 2}, false, true);  // respelt in F major: C
    EXPECT_EQ(note->GetTone(), 42);
    EXPECT_EQ(note->GetPitch(), 72);

    // With the last argument false the amount counts stave steps, not semitones: tone 42 becomes
    // 44 and the accidental is left as it is.
    note->Transpose({.amount = 2}, false, false);  // two stave steps up: E, accidental kept
    EXPECT_EQ(note->GetTone(), 44);
    EXPECT_EQ(note->GetSharpOrFlat(), 1);

    world.track->SetEditable(false);
    note->Transpose({.amount = 5}, false, true);
    EXPECT_EQ(note->GetTone(), 44);
}

TEST_F(BaseNoteTest, TransposeWithKeySignaturesKeepsTheDegree) {
    AddKey(0, 0);
    auto note = world.Listed({.tone = 37, .sharpOrFlat = 1});  // E in C major
    // The second argument says that the key signatures move too, so the new pitch 66 is spelt
    // against D major and not against the C major still in the list. Spelt in C major, the F would
    // need its own sharp.
    note->Transpose({.amount = 2}, true, true);                // into D major: F, sharpened by D major's signature
    EXPECT_EQ(note->GetTone(), 38);
    EXPECT_EQ(note->GetSharpOrFlat(), 1);
}

TEST_F(BaseNoteTest, ShiftByKeepsTheOffsetInTheBarAndStopsAtBarZero) {
    auto note = world.Listed({.tick = 2 * 960 + 100});  // bar 2 in 4/4
    // The first number counts bars, the second ticks. The bar stops at 0 but the offset of 100
    // within it survives, so the note lands on 100 and not on 0.
    note->ShiftBy({-5, 0});
    EXPECT_EQ(note->GetTick(), 100);
    note->ShiftBy({1, 20});
    EXPECT_EQ(note->GetTick(), 960 + 120);
    // A tick shift that would pass the start of the song stops at tick 0.
    note->ShiftBy({0, -5000});
    EXPECT_EQ(note->GetTick(), 0);
}

TEST_F(BaseNoteTest, NoteListMembership) {
    // Make gives a note that is in no list yet, unlike Listed, which the other tests use.
    auto note = world.Make();
    EXPECT_FALSE(note->IsInSongList());
    note->AddToSongList(1);
    EXPECT_TRUE(note->IsInSongList());
    EXPECT_TRUE(song->GetNoteList()->Contains(note));
    note->RemoveFromSongList(2);
    EXPECT_FALSE(note->IsInSongList());
}

TEST(BaseNoteWithoutSong, OperationsLogAndDoNothing) {
    auto world = std::make_unique<NoteWorld>();
    auto note = world->Listed({.tick = 1000});
    // The note is detached while the song still exists, and then both references to the song are
    // dropped. After that the note can no longer lock its song, which is the state under test.
    world->song->GetNoteList()->Detach(note, 1);
    world->context.SetSong(nullptr);
    world->song.reset();
    // Capturing starts after the teardown, so the text holds what the note's own calls log.
    LogCapture log;
    EXPECT_FALSE(note->IsInSongList());
    note->ShiftBy({1, 0});
    EXPECT_EQ(note->GetTick(), 1000);
    note->SetPitchFromText("", "+1", 1);
    EXPECT_EQ(note->GetTone(), 35) << "a relative pitch needs the key in force";
    const std::string text = log.Text();
    EXPECT_NE(text.find("basenoteimpl"), std::string::npos);
    EXPECT_NE(text.find(" attempting to lock song"), std::string::npos);
}

}  // namespace
}  // namespace zt::test
