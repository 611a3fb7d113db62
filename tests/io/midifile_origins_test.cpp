// Standard MIDI Files shaped like those that notation programs, sequencers, keyboards and the
// web hand around: each is imported, or refused with a reason, and none crashes or hangs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "io/midifile.h"
#include "io/notebuilder.h"
#include "io/smffile.h"
#include "notation/keysig.h"
#include "notation/lyric.h"
#include "notation/tempo.h"
#include "notes/event.h"
#include "notes/note.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/tracklist.h"
#include "support/log_capture.h"
#include "support/smf_bytes.h"
#include "support/song_world.h"
#include "support/user_dialogs.h"

namespace {

using zt::test::SmfBytes;
using zt::test::SmfFileBytes;
using zt::test::SmfTrackBytes;

// A chunk of any type: the tag, the length and the body.
SmfBytes ChunkOf(const char* tag, const SmfBytes& body) {
    // Chunk lengths in a MIDI file are 32 bits wide and count the body alone, without the eight
    // bytes of tag and length.
    const auto size = static_cast<std::uint32_t>(body.size());
    // Copies exactly four characters and looks for no terminator, so a tag of four zero bytes
    // works like any other.
    SmfBytes chunk(tag, tag + 4);
    // Most significant byte first: a body of 40 bytes gets the length 00 00 00 28. The cast keeps
    // the low byte of each shifted value.
    for (int shift : {24, 16, 8, 0}) chunk.push_back(static_cast<std::uint8_t>(size >> shift));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

// The header naming a track count and then the chunks as given, aliens and all.
SmfBytes FileOfChunks(int format, int trackCount, int division, const std::vector<SmfBytes>& chunks) {
    // Only the header is wanted from the helper, hence the empty list of tracks. The chunks are
    // added by hand below, as the helper takes tracks and not chunks of other types.
    SmfBytes file = SmfFileBytes(format, division, {});
    // Bytes 10 and 11 hold the track count, after four bytes of tag, four of length and two of
    // format, high byte first. Overwriting them lets the header disagree with what follows: one
    // case names three tracks and supplies two, another names two tracks among five chunks.
    file[10] = static_cast<std::uint8_t>(trackCount >> 8);
    file[11] = static_cast<std::uint8_t>(trackCount);
    for (const auto& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

// A RIFF file of the form ("RMID" for a MIDI file) holding an "INFO" list and the file in
// its "data" chunk; RIFF lengths are little-endian and odd chunks padded.
SmfBytes RiffMidi(const SmfBytes& midi, const char* form = "RMID") {
    // Unlike ChunkOf this writes the length from the lowest byte up, and pads the body to an even
    // size.
    auto chunk = [](const char* tag, const SmfBytes& body) {
        SmfBytes out(tag, tag + 4);
        for (int shift : {0, 8, 16, 24}) out.push_back(static_cast<std::uint8_t>(body.size() >> shift));
        out.insert(out.end(), body.begin(), body.end());
        // The padding byte is not part of the length. The "LIST" body below has five bytes, so its
        // length says 5 while six bytes follow it.
        if (body.size() % 2 != 0) out.push_back(0);
        return out;
    };
    // The form stands first in the body of the outer chunk, ahead of the inner chunks, and has no
    // length of its own.
    SmfBytes inner(form, form + 4);
    // The list comes before the data, so a reader cannot take the first inner chunk for the MIDI
    // file but has to step over one of odd length, padding included.
    for (const auto& part : {chunk("LIST", {'I', 'N', 'F', 'O', 'x'}), chunk("data", midi)})
        inner.insert(inner.end(), part.begin(), part.end());
    return chunk("RIFF", inner);
}

// Takes the left side by value and appends to that copy, so the operands of the caller stay as
// they were. The cases use it to put stray bytes behind a complete file.
SmfBytes operator+(SmfBytes left, const SmfBytes& right) {
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

// What a case's check gets to see after a successful load. Its methods search the song's lists by
// type, so the checks need not know which list holds an object.
struct Imported {
    std::shared_ptr<ISong> song;
    zt::io::LoadResult result;

    // Counts the objects that cast to T over the song's three lists. A class derived from T would
    // be counted as well. The keyboard case expects three PitchWheels and yet only two Events, so
    // bends must not count as events.
    template <typename T>
    int Count() const {
        int count = 0;
        // The casts to the common base give the three pointers one type, without which the braced
        // list could not be looped over.
        for (const auto* list :
             {static_cast<const NoteList*>(song->GetNoteList()), static_cast<const NoteList*>(song->GetGlobalList()),
              static_cast<const NoteList*>(song->GetKeySigList())})
            for (const auto& entry : *list) count += std::dynamic_pointer_cast<T>(entry.second) ? 1 : 0;
        return count;
    }
    // Collects the lyrics of the note list and sorts them, so the expected texts do not depend on
    // the order in which lyrics of the same tick are listed. The sort compares bytes as unsigned
    // values: a text starting with "c" (0x63) comes before one starting with 0x93, and that before
    // one starting with 0xEF.
    std::vector<std::string> Lyrics() const {
        std::vector<std::string> texts;
        for (const auto& entry : *song->GetNoteList())
            if (auto lyric = std::dynamic_pointer_cast<Lyric>(entry.second)) texts.push_back(lyric->GetText());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
};

// A score from a notation program: a conductor track with the song's texts, tempo, metre and
// key, then one named track per instrument, each with its program and volume.
SmfBytes NotationProgramFile() {
    // The track has no notes, so it must not become a track of the song. Its end lies 1440 ticks
    // in, which is three crotchets of 480 or one bar of the three-four metre set here.
    SmfTrackBytes conductor;
    conductor.Text(0, 0x03, "Sonatina")
        .Text(0, 0x02, "(c) 2026 A. Writer")
        .Meta(0, 0x58, {3, 2, 24, 8})
        .Meta(0, 0x59, {0xFE, 0})
        .Tempo(0, 600000)
        .End(1440);
    // Two crotchets one after the other, each note-off 480 ticks after its note-on.
    SmfTrackBytes flute;
    flute.Text(0, 0x03, "Flute")
        .Channel(0, 0xC0, {73})
        .Channel(0, 0xB0, {7, 100})
        .NoteOn(0, 0, 72, 80)
        .NoteOff(480, 0, 72)
        .NoteOn(0, 0, 74, 80)
        .NoteOff(480, 0, 74)
        .End();
    // One minim on a second channel, as long as the flute's two notes together. With those it
    // makes the three notes the check counts.
    SmfTrackBytes cello;
    cello.Text(0, 0x03, "Cello").Channel(0, 0xC1, {42}).NoteOn(0, 1, 48, 70).NoteOff(960, 1, 48, 64).End();
    return SmfFileBytes(1, 480, {conductor, flute, cello});
}

// A sequencer's type 0 file: one track, running status all through, note-on with velocity 0
// as note-off, drums and bass on channels of their own.
SmfBytes SequencerTypeZeroFile() {
    SmfTrackBytes track;
    // Channel writes a status byte, and the Raw calls after it leave theirs out, each starting
    // with its delta time. They depend on the call before them: a status put in between would
    // change what they mean. The bass note's delta 0x81 0x40 is a number in groups of seven bits,
    // 1 * 128 + 64 = 192 ticks, one crotchet at this division.
    track.Tempo(0, 500000)
        .Channel(0, 0x99, {36, 110})
        .Raw({0x00, 42, 90})              // kick and hat under one status
        .Raw({0x60, 36, 0, 0x00, 42, 0})  // both off by velocity 0
        .Channel(0, 0x91, {40, 100})
        .Raw({0x81, 0x40, 40, 0})
        .End();
    return SmfFileBytes(0, 192, {track});
}

// A keyboard's recording: a reset message first, a sustain pedal, pitch bends under running
// status, and a message split into packets.
SmfBytes KeyboardFile() {
    // The first bend carries the status and the Raw call after it adds two more without one, which
    // makes the three bends the check expects. The split message starts in an F0 event with no F7
    // at its end and goes on in an F7 event, which continues the message and does not begin
    // another.
    SmfTrackBytes track;
    track.SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
        .Channel(0, 0xB0, {64, 127})
        .NoteOn(10, 0, 60, 64)
        .NoteOn(5, 0, 64, 70)
        .Channel(20, 0xE0, {0, 70})
        .Raw({0x05, 0, 80, 0x05, 0, 64})
        .NoteOff(200, 0, 60, 40)
        .NoteOff(3, 0, 64, 38)
        .Channel(10, 0xB0, {64, 0})
        .Raw({0x00, 0xF0, 0x03, 0x43, 0x10, 0x4C})
        .Raw({0x00, 0xF7, 0x02, 0x00, 0xF7})
        .End();
    return SmfFileBytes(0, 96, {track});
}

// Each row pairs the bytes of a file with the outcome expected. Rows that import inspect the song
// through their check; rows that are refused name a part of the reason and leave the check empty.
TEST(MidiFilesOfManyOrigins, EachImportsOrIsRefusedWithAReason) {
    SmfTrackBytes piano;
    piano.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).End();
    SmfTrackBytes strings;
    strings.NoteOn(0, 0, 67, 100).NoteOff(96, 0, 67).End();
    // Stops after its last note-off with no End call, so the chunk's length is all that tells
    // where the track stops.
    SmfTrackBytes unended;
    unended.NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60);
    // The length byte in each Raw call counts encoded bytes, not letters: the second text has 7,
    // three for the mark, one each for "n" and "e", and two for the accented letter. The last text
    // is of type 0x01 and not 0x05, and the check expects it to be absent from the lyrics.
    SmfTrackBytes lyrics;
    lyrics
        .Raw({0x00, 0xFF, 0x05, 0x04, 'c', 'a', 'f', 0xE9})                     // Latin-1
        .Raw({0x00, 0xFF, 0x05, 0x07, 0xEF, 0xBB, 0xBF, 'n', 0xC3, 0xA9, 'e'})  // UTF-8 with its mark
        .Raw({0x00, 0xFF, 0x05, 0x04, 0x93, 0xFA, 0x96, 0x7B})                  // Shift-JIS
        .Raw({0x00, 0xFF, 0x01, 0x03, 0xFF, 0x00, 0x80})                        // bytes of no encoding
        .NoteOn(0, 0, 60, 100)
        .NoteOff(96, 0, 60)
        .End();
    // Three signatures, each four crotchets of 96 ticks after the last. The third has no sharps or
    // flats and must still be kept, for it cancels the flats before it.
    SmfTrackBytes keys;
    keys.Meta(0, 0x59, {2, 0})
        .NoteOn(0, 0, 66, 100)
        .NoteOff(384, 0, 66)
        .Meta(0, 0x59, {0xFD, 1})
        .NoteOn(0, 0, 63, 100)
        .NoteOff(384, 0, 63)
        .Meta(0, 0x59, {0, 0})
        .NoteOn(0, 0, 60, 100)
        .NoteOff(384, 0, 60)
        .End();
    // The note comes after all the unusual events, so a reader that misjudged the length of one of
    // them would lose its place and the note with it.
    SmfTrackBytes odd;
    odd.Meta(0, 0x7F, {0x00, 0x00, 0x41, 0x01})
        .Meta(0, 0x21, {0})
        .Meta(0, 0x20, {0})
        .Meta(0, 0x60, {1, 2, 3})
        .NoteOn(0, 0, 60, 100)
        .NoteOff(96, 0, 60)
        .End();

    struct Case {
        const char* name;
        SmfBytes file;
        bool imports;
        const char* reason;  // part of the reason given for a refusal
        // Empty for refused files. Calling an empty std::function throws, so the loop below has to
        // leave the row before it gets there.
        std::function<void(const Imported&)> check;
    } cases[] = {
        {"a notation program's score", NotationProgramFile(), true, "",
         [](const Imported& i) {
             EXPECT_EQ(i.song->GetTrackList()->size(), 2) << "the conductor track holds no notes";
             EXPECT_EQ(i.Count<Note>(), 3);
             EXPECT_EQ(i.Count<Tempo>(), 1);
         }},
        {"a sequencer's type 0 file with running status", SequencerTypeZeroFile(), true, "",
         [](const Imported& i) {
             EXPECT_EQ(i.Count<Note>(), 3);
             // One chunk in the file but two tracks in the song: a type 0 track is divided by
             // channel.
             EXPECT_EQ(i.song->GetTrackList()->size(), 2);
         }},
        {"a keyboard's recording", KeyboardFile(), true, "",
         [](const Imported& i) {
             EXPECT_EQ(i.Count<Note>(), 2);
             EXPECT_EQ(i.Count<PitchWheel>(), 3);
             EXPECT_EQ(i.Count<Event>(), 2) << "the pedal down and up";
             // A lower bound only, so the case does not settle how many objects the reset and the
             // split message make between them.
             EXPECT_GE(i.Count<SysEx>(), 1);
         }},
        {"several tracks on one channel", SmfFileBytes(1, 96, {piano, strings, piano}), true, "",
         [](const Imported& i) {
             // The reverse of the type 0 case: tracks that share a channel stay apart in a type 1
             // file.
             EXPECT_EQ(i.song->GetTrackList()->size(), 3);
             EXPECT_EQ(i.Count<Note>(), 3);
         }},
        {"vendor chunks before and between the tracks",
         FileOfChunks(1, 2, 96,
                      {ChunkOf("XFIH", {0x00, 0x01, 0x02}), piano.Chunk(), ChunkOf("XFKM", SmfBytes(40, 0x7F)),
                       ChunkOf("\0\0\0\0", {}), strings.Chunk()}),
         true, "",
         [](const Imported& i) {
             // The header names two tracks and five chunks follow. If the other three counted as
             // tracks, the strings in the last chunk would never be reached.
             EXPECT_EQ(i.song->GetTrackList()->size(), 2);
             EXPECT_EQ(i.Count<Note>(), 2);
         }},
        {"tracks that end without an end-of-track", SmfFileBytes(1, 96, {unended, unended}), true, "",
         [](const Imported& i) { EXPECT_EQ(i.Count<Note>(), 2); }},
        {"trailing garbage after the last track",
         SmfFileBytes(1, 96, {piano}) + SmfBytes{0x00, 0x00, 0x0D, 0x0A, 'E', 'O', 'F', 0x1A}, true, "",
         [](const Imported& i) { EXPECT_EQ(i.Count<Note>(), 1); }},
        {"a trailing chunk that claims more than the file holds",
         SmfFileBytes(1, 96, {piano}) + SmfBytes{'M', 'T', 'r', 'k', 0x7F, 0xFF, 0xFF, 0xFF, 0x00}, true, "",
         [](const Imported& i) { EXPECT_EQ(i.Count<Note>(), 1); }},
        {"lyrics and texts in other encodings", SmfFileBytes(1, 96, {lyrics}), true, "",
         [](const Imported& i) {
             // Kept byte for byte, as the file holds them.
             EXPECT_EQ(i.Lyrics(), (std::vector<std::string>{"caf\xE9", "\x93\xFA\x96\x7B",
                                                             "\xEF\xBB\xBFn\xC3\xA9"
                                                             "e"}));
         }},
        {"key signatures changing in mid-file", SmfFileBytes(1, 96, {keys}), true, "",
         [](const Imported& i) {
             EXPECT_EQ(i.Count<KeySig>(), 3);
             EXPECT_EQ(i.Count<Note>(), 3);
         }},
        {"sequencer-specific and obsolete meta events", SmfFileBytes(1, 96, {odd}), true, "",
         [](const Imported& i) { EXPECT_EQ(i.Count<Note>(), 1); }},
        {"an empty track chunk", FileOfChunks(1, 2, 96, {ChunkOf("MTrk", {}), piano.Chunk()}), true, "",
         [](const Imported& i) { EXPECT_EQ(i.Count<Note>(), 1); }},
        {"a header longer than six bytes",
         [&] {
             // Byte 7 is the low byte of the header's length. Raising it from 6 to 8 and inserting
             // two bytes after the usual fields moves the first track from offset 14 to 16, where
             // only a reader that goes by the stated length finds it.
             SmfBytes file = SmfFileBytes(1, 96, {piano});
             file[7] = 8;
             file.insert(file.begin() + 14, {0, 0});
             return file;
         }(),
         true, "", [](const Imported& i) { EXPECT_EQ(i.Count<Note>(), 1); }},
        {"time in SMPTE frames", SmfFileBytes(1, 0xE728, {piano}), false, "SMPTE", {}},
        {"a header naming more tracks than the file holds",
         FileOfChunks(1, 3, 96, {piano.Chunk(), strings.Chunk()}),
         false,
         "fewer than its header names",
         {}},
        {"a file cut in the middle of a track",
         [&] {
             // The last six bytes belong to the strings track, whose length still counts them, so
             // the file ends before that chunk does.
             SmfBytes file = SmfFileBytes(1, 96, {piano, strings});
             file.resize(file.size() - 6);
             return file;
         }(),
         false,
         "runs past the end of the file",
         {}},
        {"a RIFF file wrapping the MIDI file", RiffMidi(SmfFileBytes(1, 96, {piano})), true, "",
         [](const Imported& i) { EXPECT_EQ(i.Count<Note>(), 1); }},
        {"a RIFF file of another kind", RiffMidi(SmfFileBytes(1, 96, {piano}), "WAVE"), false, "not a MIDI file", {}},
    };
    for (const auto& c : cases) {
        // Adds the case's name to every failure in this pass, including those raised inside the
        // check functions.
        SCOPED_TRACE(c.name);
        zt::test::SongWorld world;
        zt::io::MidiFile file(&world.context, "Zentavo");
        // Holds on to the present song so that a refusal can be shown to leave the very same
        // object in place.
        const auto before = world.context.GetSong();
        const auto result = file.LoadBytes(c.file, "origin.mid", 0, false, nullptr);
        // Ends the whole test at the first row with the wrong outcome, as neither the reason nor
        // the song would then mean anything. The rows after it are not run.
        ASSERT_EQ(result.success, c.imports) << result.error;
        if (!c.imports) {
            EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
            EXPECT_EQ(world.context.GetSong(), before);
            continue;
        }
        EXPECT_EQ(result.error, "");
        // The song is fetched anew, since the pointer taken before the load is the song the
        // context had then.
        c.check({world.context.GetSong(), result});
    }
}

TEST(MidiFilesOfManyOrigins, AFileThatIsNoMidiFileIsReportedAsUnableToOpen) {
    // The setting turns error dialogs on, as the test is about what the user is shown.
    zt::test::SongWorld world("Debug { ShowError true }");
    zt::test::RecordingUserDialogs dialogs;
    zt::io::MidiFile file(&world.context, "Zentavo");
    const std::string text = "just some text";
    const auto result = file.LoadBytes(SmfBytes(text.begin(), text.end()), "notes.mid", 0, false, nullptr);
    EXPECT_FALSE(result.success);
    // Comparing the whole list also shows that there is one dialog and no second. The dialog and
    // the result word the refusal differently, so both are checked.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Error loading notes.mid Unable to open file"});
    EXPECT_EQ(result.error, "The file is not a MIDI file");
}

TEST(MidiFilesOfManyOrigins, AnImportHandsItsPitchLimitsOn) {
    zt::test::SongWorld world("Limits { LowestPitch 14\n HighestPitch 90 }");
    zt::io::MidiFile file(&world.context, "Zentavo");
    SmfTrackBytes track;
    // A controller event and a note at the same tick. Only the event is looked at below; the file
    // gives it no pitch, so its tone has to come from the limits.
    track.Channel(0, 0xB0, {1, 64}).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).End();
    ASSERT_TRUE(file.LoadBytes(SmfFileBytes(1, 96, {track}), "limits.mid", 0, false, nullptr).success);
    std::vector<int> tones;
    for (const auto& entry : *world.context.GetSong()->GetNoteList())
        if (auto event = std::dynamic_pointer_cast<Event>(entry.second)) tones.push_back(event->GetTone());
    EXPECT_EQ(tones, std::vector<int>{14}) << "a placed event takes the lowest pitch as its tone";
    EXPECT_EQ(world.context.GetNoteToneRange().lowest, 14);
    EXPECT_EQ(world.context.GetNoteToneRange().highest, 90);
}

// Each context keeps the limits of its own last import: a recording takes its context's range,
// and an event placed afterwards its context's lowest pitch. An import for another context in
// between changes neither.
TEST(MidiFilesOfManyOrigins, EachContextKeepsTheLimitsOfItsOwnImport) {
    // Both worlds live through the whole test, and their limits differ at both ends, so a value
    // taken from the wrong context shows.
    zt::test::SongWorld wide("Limits { LowestPitch 14\n HighestPitch 90 }");
    zt::test::SongWorld narrow("Limits { LowestPitch 30\n HighestPitch 40 }");
    SmfTrackBytes track;
    track.Channel(0, 0xB0, {1, 64}).NoteOn(0, 0, 60, 100).NoteOff(96, 0, 60).End();
    // The wide world imports first. Were the limits shared, the narrow import would leave 30 and
    // 40 behind for both.
    for (zt::test::SongWorld* world : {&wide, &narrow}) {
        zt::io::MidiFile file(&world->context, "Zentavo");
        ASSERT_TRUE(file.LoadBytes(SmfFileBytes(1, 96, {track}), "range.mid", 0, false, nullptr).success);
    }
    EXPECT_EQ(wide.context.GetNoteToneRange().lowest, 14);
    EXPECT_EQ(wide.context.GetNoteToneRange().highest, 90);
    EXPECT_EQ(narrow.context.GetNoteToneRange().lowest, 30);
    EXPECT_EQ(narrow.context.GetNoteToneRange().highest, 40);

    for (const auto& [world, lowest] : {std::pair{&wide, 14}, std::pair{&narrow, 30}}) {
        // Each song has one controller event, so the loop finds that one whichever place it has in
        // the list.
        std::shared_ptr<Event> imported;
        for (const auto& entry : *world->context.GetSong()->GetNoteList())
            if (auto event = std::dynamic_pointer_cast<Event>(entry.second)) imported = event;
        ASSERT_NE(imported, nullptr);
        // The copy is made after both imports, on the track and stave of the original, so its tone
        // shows which context's limit is in use at that moment.
        const auto placed = imported->CloneEvent(imported->GetTrack(), imported->GetStave(), 480);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->GetTone(), lowest) << "an event placed after both imports";
    }

    std::unique_ptr<zt::io::INoteBuilder> recording;
    // The builder is handed the range of the wide context, the one that did not import last.
    zt::io::CreateNoteBuilder(recording, wide.context.GetNoteToneRange());
    int counter = 0;
    EXPECT_TRUE(recording->AddNote(0, 80, 80, 100, 0, 0, 0x90, 0, 1, counter, false, false, false))
        << "tone 80 lies in the wide range only";
    // Both 96 and 95 lie above the wide range's highest pitch of 90, which shows that the builder
    // does apply a limit and does not simply accept every note.
    EXPECT_FALSE(recording->AddNote(0, 96, 95, 100, 0, 0, 0x90, 0, 1, counter, false, false, false));
}

}  // namespace
