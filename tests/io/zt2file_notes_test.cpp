// Notes and their ties, slurs, tuplets and beams in the native song file: the records, the
// file ids, and the links made again on loading.

#include <gtest/gtest.h>

#include <sstream>

#include "io/bytereader.h"
#include "io/zt2file.h"
#include "notes/beam.h"
#include "notes/slur.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "support/list_objects.h"
#include "support/log_capture.h"
#include "support/song_file.h"
#include "support/user_dialogs.h"

namespace {

using zt::io::ByteWriter;
using zt::io::ZT2File;
using Bytes = std::vector<std::uint8_t>;

// Both queries ask Song() at each call, so after a load they show the loaded song. The pointers
// that Listed() returned belong to the song before it, which is why the checks after a load fetch
// their notes again.
struct NoteFileWorld : zt::test::SongFileWorld {
    std::vector<std::shared_ptr<Note>> Notes() const { return zt::test::ObjectsOf<Note>(*Song()->GetNoteList()); }
    template <typename T>
    int Count() const {
        // Connectors stand in the extras list beside other objects, so each entry is tried with a
        // cast. An entry of a class derived from T counts too.
        int count = 0;
        for (const auto& entry : *Song()->GetExtrasList()) count += std::dynamic_pointer_cast<T>(entry.second) ? 1 : 0;
        return count;
    }
};

// The frame of a revision-74 file with one stave (number 0) and nothing else before the
// connector section.
ByteWriter FileHead(int division = 240) {
    // The division sets the scale of all stored times. 240 equals the song's own, so with the
    // default a stored tick comes back unchanged; any other value makes the reader multiply by 240
    // / division.
    ByteWriter out;
    out.Text("zentavo", 20);
    out.U8(74);
    out.Zeros(6 * 256);
    out.U16(26);
    out.Zeros(26);
    out.U16(static_cast<std::uint16_t>(division));
    out.U16(90);
    out.Zeros(180);
    out.U16(0xFFFE);
    out.Text("S", 80);
    for (int word : {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}) out.U16(static_cast<std::uint16_t>(word));
    out.Zeros(4);
    for (int i = 0; i < 4; ++i) out.U16(0xFFFF);  // sub-records, staves, globals, connectors
    return out;
}

// The defaults let a test name just the field it is about. A caller that sets afterTouches must
// write that many six-byte entries straight after the record, or the reader takes the bytes of the
// next record for them.
struct NoteFields {
    int duration = 240;
    int option = 0;
    int afterTouches = 0;  // their block is the caller's to write
};

// A record is 60 bytes: the code at offset 0, the tick at 2, the tone at 12, the duration at 14,
// the stave at 24 and the seven connector ids from 26 to 39. The first id names the tie that ends
// on the note, the second the tie that starts there.
void NoteRecord(ByteWriter& out, int tick, int tone, std::array<int, 7> ids, NoteFields fields = {}) {
    std::size_t start = out.Size();
    out.U16(15);
    out.S32(tick);
    out.Zeros(6);
    out.U16(static_cast<std::uint16_t>(tone));
    out.U16(static_cast<std::uint16_t>(fields.duration));
    out.U16(100);
    out.U16(0xFFFF);
    out.U16(255);
    out.U16(0);
    out.U16(0);  // stave 0
    for (int id : ids) out.U16(static_cast<std::uint16_t>(id));
    // The padding is measured from start because out already holds earlier bytes. 40 bytes of the
    // record are written by now, so 16 zeros follow and put the option at offset 56 and the
    // after-touch count at 58.
    out.Zeros(56 - (out.Size() - start));
    out.U16(static_cast<std::uint16_t>(fields.option));
    out.U16(static_cast<std::uint16_t>(fields.afterTouches));
}

// 255 in an id field means no connector, so no connector may be given that number on saving.
constexpr std::array<int, 7> kNoLinks{255, 255, 255, 255, 255, 255, 255};

// The header takes 105 bytes: 80 of name, a word, 15 zeros and four words. The end code goes in
// after the caller's records, so the callback must not write one itself.
void TrackWithNotes(ByteWriter& out, const std::function<void(ByteWriter&)>& records) {
    out.Text("T", 80);
    out.U16(1);
    out.Zeros(9 + 4 + 2);
    out.U16(100);
    out.U16(1);
    out.U16(0);
    out.U16(13);
    records(out);
    out.U16(0xFFFF);
}

// The connectors overlap: d ends both the slur from b and the beam from c. Each connecting call
// must return 0, or the saved file would not hold what the later checks look for.
TEST(NativeFileNotes, NotesWithTheirConnectorsOpenAgainAsTheyWere) {
    NoteFileWorld world;
    auto a = world.Listed({.tick = 0, .tone = 35});
    auto b = world.Listed({.tick = 240, .tone = 35});
    auto c = world.Listed(
        {.tick = 480, .tone = 37, .duration = 120, .articulation = Note::kStaccato, .headKind = Note::kDrumHead});
    auto d = world.Listed({.tick = 600, .tone = 38, .duration = 120, .headFlipped = true});
    ASSERT_EQ(a->TieTo(b), 0);
    ASSERT_EQ(b->SlurTo(d), 0);
    ASSERT_EQ(c->BeamTo(d, false), 0);
    c->SetAfterTouches({AfterTouch(10, 64), AfterTouch(30, 20)});
    Bytes saved = world.Save();

    auto result = world.file.LoadBytes(saved, 0, 0, false, false, nullptr);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.counts["Note"], 4);
    EXPECT_EQ(result.counts["Ties"], 1);
    EXPECT_EQ(result.counts["Slurs"], 1);
    EXPECT_EQ(result.counts["Beam"], 1);
    // Comparing the two saves covers fields that no getter below asks for. A field left out by
    // both writing and reading would still pass here, which is what the getters are for.
    EXPECT_EQ(world.Save(), saved);

    auto notes = world.Notes();
    ASSERT_EQ(notes.size(), 4u);
    // The list runs by tick, so the indexes 0 to 3 stand for a, b, c and d. The tie is compared by
    // pointer from both of its notes, since each holds its own reference to it.
    auto tie = std::dynamic_pointer_cast<Tie>(notes[0]->GetTieRight());
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->GetFromNote(), notes[0]);
    EXPECT_EQ(tie->GetToNote(), notes[1]);
    EXPECT_EQ(notes[1]->GetTieLeft(), tie);
    EXPECT_EQ(notes[1]->GetSlurRight(), notes[3]->GetSlurLeft());
    auto beam = std::dynamic_pointer_cast<Beam>(notes[2]->GetBeam());
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->GetLiveNotes().size(), 2u);
    EXPECT_EQ(notes[2]->GetArticulation(), Note::kStaccato);
    EXPECT_EQ(notes[2]->GetHeadKind(), Note::kDrumHead);
    EXPECT_TRUE(notes[3]->IsHeadFlipped());
    ASSERT_EQ(notes[2]->GetAfterTouches().size(), 2u);
    EXPECT_EQ(notes[2]->GetAfterTouches()[1].GetValue(), 20);
    EXPECT_EQ(world.Count<Tie>(), 1);
}

TEST(NativeFileNotes, ABeamsNotesAreInTimeOrderWhenTheFileHoldsThemOtherwise) {
    // The later note's track comes first in the file, so its note is read first.
    NoteFileWorld world;
    auto strings = MakeTrack(world.Services(), "Strings", 4, 0, "Strings", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(strings);
    auto early = world.Listed({.tick = 480, .tone = 37, .duration = 120});
    auto late = world.Listed({.tick = 600, .tone = 35, .duration = 120});
    ASSERT_EQ(early->BeamTo(late, false), 0);
    early->SetTrack(strings);
    // The move must have taken hold: with both notes in one track the reading order would be the
    // time order, and the test would prove nothing.
    ASSERT_EQ(early->GetTrack(), strings);
    Bytes saved = world.Save();

    ASSERT_TRUE(world.file.LoadBytes(saved, 0, 0, false, false, nullptr).success);
    auto notes = world.Notes();
    ASSERT_EQ(notes.size(), 2u);
    auto beam = std::dynamic_pointer_cast<Beam>(notes[0]->GetBeam());
    ASSERT_TRUE(beam);
    // The notes reach the loader as 600, then 480, and the beam must still give them by tick.
    auto beamed = beam->GetLiveNotes();
    ASSERT_EQ(beamed.size(), 2u);
    EXPECT_EQ(beamed[0]->GetTick(), 480);
    EXPECT_EQ(beamed[1]->GetTick(), 600);
    EXPECT_EQ(world.Save(), saved);
}

TEST(NativeFileNotes, ALoneNoteIsOneFixedRecordWithNoLinks) {
    NoteFileWorld world;
    world.Listed({.tick = 0});
    Bytes bytes = world.Save();
    // The track section's end code closes the file; the note record lies just before it.
    ASSERT_GE(bytes.size(), 62u);
    // The last 62 bytes are the 60-byte record and the two-byte end code. Offset 60 of the span is
    // therefore the end code, which shows that no block follows the note.
    std::size_t at = bytes.size() - 2 - 60;
    zt::io::RecordBody note(std::span<const std::uint8_t>(bytes).subspan(at, 62));
    EXPECT_EQ(note.U16(0), 15);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(note.U16(26 + 2 * i), 255) << i;
    EXPECT_EQ(note.U16(58), 0);
    EXPECT_EQ(note.U16(60), 0xFFFF);
}

TEST(NativeFileNotes, NotesOfAnotherDivisionKeepTheirTimesAndLengthsInProportion) {
    // Each expected value is the stored one times 240 / division, scaled on its own and with
    // halves rounded up. At division 96 a tick of 3 gives 7.5 and so 8, and a duration of 1 gives
    // 2.5 and so 3; scaling the end at 4 to 10 and taking off 8 would give 2.
    struct Case {
        int division;
        int tick, duration, touchOffset;  // as stored
        int songTick, songDuration, songTouchOffset;
    } cases[] = {
        {96, 100, 48, 10, 250, 120, 25},   // 2.5 song ticks a file tick, not 2
        {96, 3, 1, 1, 8, 3, 3},            // each value rounded once
        {960, 1000, 480, 3, 250, 120, 1},  // finer than the song
        {100, 7, 33, 1, 17, 79, 2},       {48, 3, 12, 2, 15, 60, 10},
        {1, 1, 30000, 0, 240, 0xFFFF, 0},  // a length the file cannot hold keeps the longest
    };
    // At division 1 the duration comes to 30000 * 240 = 7200000, more than 16 bits hold, and stays
    // at 65535.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.division);
        ByteWriter file = FileHead(c.division);
        TrackWithNotes(file, [&](ByteWriter& out) {
            NoteRecord(out, c.tick, 35, kNoLinks, {.duration = c.duration, .afterTouches = 1});
            out.S32(c.touchOffset);
            out.S16(64);
        });
        NoteFileWorld world;
        ASSERT_TRUE(world.file.LoadBytes(file.Bytes(), 0, 0, false, false, nullptr).success);
        auto notes = world.Notes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0]->GetTick(), c.songTick);
        EXPECT_EQ(notes[0]->GetDuration(), c.songDuration);
        ASSERT_EQ(notes[0]->GetAfterTouches().size(), 1u);
        EXPECT_EQ(notes[0]->GetAfterTouches()[0].GetOffset(), c.songTouchOffset);
    }
}

TEST(NativeFileNotes, TheNoteOptionIsKeptAndWrittenBack) {
    ByteWriter file = FileHead();
    TrackWithNotes(file, [](ByteWriter& out) {
        NoteRecord(out, 0, 35, kNoLinks, {.option = 0x0102});
        NoteRecord(out, 240, 35, kNoLinks);
    });
    NoteFileWorld world;
    ASSERT_TRUE(world.file.LoadBytes(file.Bytes(), 0, 0, false, false, nullptr).success);
    auto notes = world.Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0]->GetNoteOption(), 0x0102);
    EXPECT_EQ(notes[1]->GetNoteOption(), 0);
    // Written as it was read: the file read back writes the same bytes.
    Bytes saved = world.Save();
    ASSERT_GE(saved.size(), 2u + 2 * 60);
    // Two 60-byte records and the end code make 122 bytes, so the span starts at the first note's
    // record and offset 56 is its option.
    EXPECT_EQ(zt::io::RecordBody(std::span<const std::uint8_t>(saved).subspan(saved.size() - 122)).U16(56), 0x0102);
    ASSERT_TRUE(world.file.LoadBytes(saved, 0, 0, false, false, nullptr).success);
    EXPECT_EQ(world.Save(), saved);
    // A copy, as the clipboard and undo make, keeps it too.
    EXPECT_EQ(std::make_shared<Note>(*world.Notes()[0])->GetNoteOption(), 0x0102);
}

// 260 ties take the numbering past 255 whether it starts at 0 or at 1. A tie numbered 255 would
// read back as no link and leave its two notes bare.
TEST(NativeFileNotes, ConnectorIdsSkip255) {
    NoteFileWorld world;
    std::vector<std::shared_ptr<Note>> notes;
    for (int i = 0; i < 520; ++i) notes.push_back(world.Listed({.tick = i * 240}));
    for (int i = 0; i + 1 < 520; i += 2) ASSERT_EQ(notes[i]->TieTo(notes[i + 1]), 0);
    Bytes saved = world.Save();
    ASSERT_TRUE(world.file.LoadBytes(saved, 0, 0, false, false, nullptr).success);
    EXPECT_EQ(world.Count<Tie>(), 260);
    for (const auto& note : world.Notes()) EXPECT_TRUE(note->GetTieLeft() || note->GetTieRight());
}

// One tone lies below the accepted range and one above it. The good note behind the bad one shows
// that the load goes on with the next record.
TEST(NativeFileNotes, NotesOutOfRangeAreDroppedWithAReport) {
    for (int tone : {9, 76}) {
        ByteWriter file = FileHead();
        TrackWithNotes(file, [&](ByteWriter& out) {
            NoteRecord(out, 0, tone, {255, 255, 255, 255, 255, 255, 255});
            NoteRecord(out, 240, 35, {255, 255, 255, 255, 255, 255, 255});
        });
        NoteFileWorld world;
        zt::test::LogCapture log;
        auto result = world.file.LoadBytes(file.Bytes(), 0, 0, false, false, nullptr);
        ASSERT_TRUE(result.success);
        EXPECT_EQ(result.counts["Note"], 1) << tone;
        bool reported = false;
        for (const auto& record : log.Records())
            reported = reported || record.message.find("Note out of range.") != std::string::npos;
        EXPECT_TRUE(reported) << tone;
    }
}

TEST(NativeFileNotes, ABackwardsTieIsTurnedRound) {
    ByteWriter file = FileHead();
    // Connector section: not written by the frame helper, so the tie travels in the track.
    TrackWithNotes(file, [](ByteWriter& out) {
        // The tie's record is code 7, its id and 56 zeros, 60 bytes in all, and stands ahead of
        // the notes that refer to id 1.
        out.U16(7);
        out.U16(1);
        out.Zeros(56);
        NoteRecord(out, 480, 35, {255, 1, 255, 255, 255, 255, 255});  // claims to start the tie
        NoteRecord(out, 0, 35, {1, 255, 255, 255, 255, 255, 255});    // and ends it, earlier
    });
    NoteFileWorld world;
    ASSERT_TRUE(world.file.LoadBytes(file.Bytes(), 0, 0, false, false, nullptr).success);
    auto notes = world.Notes();
    ASSERT_EQ(notes.size(), 2u);
    // The note at tick 0 is first in the list although it was read second. The tie must run from
    // it to the note at 480, and each note must hold the tie on the other side from the one the
    // file gave.
    auto tie = std::dynamic_pointer_cast<Tie>(notes[0]->GetTieRight());
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->GetFromNote(), notes[0]);
    EXPECT_EQ(tie->GetToNote(), notes[1]);
    EXPECT_EQ(notes[1]->GetTieLeft(), tie);
    EXPECT_FALSE(notes[0]->GetTieLeft());
    EXPECT_FALSE(notes[1]->GetTieRight());
}

TEST(NativeFileNotes, ATieWithOneNoteInTheFileLinksNothing) {
    ByteWriter file = FileHead();
    TrackWithNotes(file, [](ByteWriter& out) {
        out.U16(7);
        out.U16(1);
        out.Zeros(56);
        // Tie 1 has a start but no end, since no note names it as its left tie. It must neither
        // stay on this note nor join the song.
        NoteRecord(out, 0, 35, {255, 1, 255, 255, 255, 255, 255});
        NoteRecord(out, 240, 35, {2, 255, 255, 255, 255, 255, 255});  // names a tie the file lacks
    });
    NoteFileWorld world;
    zt::test::LogCapture log;
    ASSERT_TRUE(world.file.LoadBytes(file.Bytes(), 0, 0, false, false, nullptr).success);
    for (const auto& note : world.Notes()) {
        EXPECT_FALSE(note->GetTieLeft());
        EXPECT_FALSE(note->GetTieRight());
    }
    EXPECT_EQ(world.Count<Tie>(), 0);
    // The report concerns id 2, which the second note gives as its left tie and for which there is
    // no tie record.
    bool reported = false;
    for (const auto& record : log.Records())
        reported = reported || record.message.find("Note Tie Left Not Stored.") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST(NativeFileNotes, SavingTheSelectionLeavesOutTiesToUnselectedNotes) {
    NoteFileWorld world;
    auto a = world.Listed({.tick = 0});
    auto b = world.Listed({.tick = 240});
    ASSERT_EQ(a->TieTo(b), 0);
    // Only a is selected, and the false passed to SaveBytes() limits the save to the selection.
    // The tie needs b as well, so a comes back without it.
    a->MarkSelected();
    auto bytes = world.file.SaveBytes(0, 74, false, nullptr);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(world.file.LoadBytes(*bytes, 0, 0, false, false, nullptr).success);
    auto notes = world.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_FALSE(notes[0]->GetTieRight());
}

TEST(NativeFileNotes, Revision30ReadsCode14AsANoteWithItsToneRaisedBy65) {
    // The frame is written out here because FileHead() makes a revision-74 file, whose header,
    // stave and track blocks are longer.
    ByteWriter file;
    file.Text("zentavo", 20);
    file.U8(30);
    file.Text("Old", 41);
    file.U16(240);
    file.U16(0xFFFE);
    file.Text("S", 20);
    file.Zeros(8);
    file.U16(0xFFFF);
    file.U16(0xFFFF);
    file.U16(0xFFFF);
    file.Text("T", 10);
    file.U16(14);
    file.S32(480);
    // The stored tone is 100, from which the reader takes 65 to get 35. The 32-bit tick and these
    // ten words make a body of 24 bytes, and the end mark below fills the same size with its tick
    // and 20 zeros.
    for (int word : {35 + 65, 240, 100, 0xFFFF, 255, 0, 0, 255, 255, 255}) file.U16(static_cast<std::uint16_t>(word));
    file.U16(31);  // an end mark in an object list
    file.S32(960);
    file.Zeros(20);
    file.U16(0xFFFF);
    NoteFileWorld world;
    auto result = world.file.LoadBytes(file.Bytes(), 0, 0, false, false, nullptr);
    ASSERT_TRUE(result.success);
    auto notes = world.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->GetTone(), 35);
    EXPECT_EQ(notes[0]->GetTick(), 480);
    EXPECT_EQ(notes[0]->GetTrack()->GetName(), "T");
    EXPECT_EQ(world.Song()->GetGlobalList()->size(), 1);
}

}  // namespace
