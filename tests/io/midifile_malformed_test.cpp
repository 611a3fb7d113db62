// Damaged and odd Standard MIDI Files, and every input the fuzzer found a fault with: each is
// refused with a message that says why, or imported, and none reads outside its bytes.

#include <gtest/gtest.h>

#include "io/midifile.h"
#include "notes/note.h"
#include "support/log_capture.h"
#include "support/smf_bytes.h"
#include "support/song_world.h"

namespace {

using zt::test::SmfBytes;

// Cuts the text into pairs of hex digits, one byte a pair, and steps over the spaces between
// groups: "0090 3C64" gives the four bytes 00, 90, 3C and 64. Each group needs an even number of
// digits, because a pair is taken from wherever the last one ended, and a space falling inside a
// pair would shift every byte after it. A pair such as "zz" makes std::stoi throw.
SmfBytes FromHex(const std::string& text) {
    SmfBytes bytes;
    // The bound is written as i + 1 < size() because size() - 1 would wrap to a huge number for
    // the empty text of the first case. It also keeps substr from taking half a pair at the end.
    for (std::size_t i = 0; i + 1 < text.size();) {
        // A space moves the index by one and a byte by two, so the loop header has no step of its
        // own.
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// One row of the table. The name only labels failures, hex goes through FromHex, and the last two
// fields are checked independently of each other: imported against the result of the load, error
// against the captured log.
struct MalformedCase {
    const char* name;
    std::string hex;
    // True does not mean that the import is silent: the "short tempo" row is imported and must
    // still log its complaint.
    bool imported;
    // A part of the logged error, or of nothing when imported.
    const char* error;
};

// The order matters to the second test, which picks the row about skipped illegal status bytes by
// its index, 14. A row added or removed above that one has to change the index there too, so new
// rows are best added further down.
const MalformedCase kCases[] = {
    {"empty file", "", false, "too short"},
    {"one byte", "4D", false, "too short"},
    {"truncated header", "4D546864 00000006 0001", false, "too short"},
    {"not a MIDI file", "52494646 00000006 0001 0001 0060", false, "Unable to open file"},
    {"no track chunk", "4D546864 00000006 0001 0001 0060", false, "fewer than its header names"},
    {"truncated track", "4D546864 00000006 0000 0001 0060 4D54726B 00000010 0090 3C64", false, "runs past the end"},
    {"chunk length 4 GB", "4D546864 00000006 0000 0001 0060 4D54726B FFFFFFFF 0090 3C64", false, "runs past the end"},
    {"header length 4 GB", "4D546864 FFFFFFFF 0000 0001 0060", false, "header runs past"},
    {"meta length huge", "4D546864 00000006 0000 0001 0060 4D54726B 00000008 00FF01 8FFFFF7F 41", false,
     "meta event runs past"},
    {"system exclusive length huge", "4D546864 00000006 0000 0001 0060 4D54726B 00000006 00F0 FFFF7F 01", false,
     "system exclusive"},
    {"delta never ends", "4D546864 00000006 0000 0001 0060 4D54726B 00000004 80808080", false, "cut off"},
    {"channel message cut at chunk end", "4D546864 00000006 0000 0001 0060 4D54726B 00000003 00903C", false, "cut off"},
    {"data after a system status", "4D546864 00000006 0000 0001 0060 4D54726B 00000005 00F4 003C 64", false,
     "follows no status"},
    {"running status with no status reads as a note-on",
     "4D546864 00000006 0000 0001 0060 4D54726B 0000000A 003C64 603C00 00FF2F00", true, ""},
    {"illegal status bytes are skipped", "4D546864 00000006 0000 0001 0060 4D54726B 0000000B 00F9 00FD 00903C64 603C00",
     true, ""},
    {"division 0", "4D546864 00000006 0000 0001 0000 4D54726B 00000004 00FF2F00", false, "time division of 0"},
    {"SMPTE division", "4D546864 00000006 0000 0001 E728 4D54726B 00000004 00FF2F00", false, "SMPTE"},
    {"zero tracks", "4D546864 00000006 0001 0000 0060", true, ""},
    {"key signature of 100 sharps", "4D546864 00000006 0000 0001 0060 4D54726B 0000000A 00FF5902 6400 00903C64", true,
     "key signature of 100 sharps ignored"},
    {"short tempo", "4D546864 00000006 0000 0001 0060 4D54726B 00000005 00FF5101 07", true, "tempo event shorter"},
    {"times past the longest song", "4D546864 00000006 0000 0001 0060 4D54726B 0000000D FFFFFF7F 903C64 FFFFFF7F 3C00",
     false, "runs past the longest song"},
    // Found by the fuzzer: a six-byte delta after a song title put a note at the last tick an
    // int holds, where the key signature lookup has nothing to find.
    {"fuzz: six-byte delta",
     "4d546864000000060000000100604d54726b0000005300ff030c536565644545454545203bffffffffffff204d616b657200ff010c"
     "4331302d5030204472756d7300c00500b0076400903c6400405a0099246400ff05026c6160803c0000904000008924000ae00040"
     "00d01e00a03c1400ff2f00",
     false, "runs past the longest song"},
    // Found by the fuzzer as slow on a busy machine; each is read in a fraction of a second.
    {"fuzz: no tracks and bytes after the header",
     "4d546864000000060001000000e00103000601004d54726b0000002200ff5103072e2000ff58040603636805028924000ae0004000"
     "d01e003ca000ff01052f00",
     true, ""},
    {"fuzz: 74 tracks of empty and zero-filled chunks",
     "4d546864000000060000004a00604d54726b00000000000000060000004a00604d54726b00000000000000000000000000000000"
     "000000000000000000000000000000000000000000002d0000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000410000000000000000000000000000000000100000000000000000000000000000000000000000000000000000"
     "0000000000000000000000000000000000000000000000000000000000006e00000000000000000000000000000000002d000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000004d5431581c1dfe7f00006864000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "00000000000000000000040000000000000000000000000000000000000000000010000000000000000000000000000000000000"
     "00000000000000000000000000000000000000000000000000000000000000000000000000006e00000000000000000000000000"
     "000000002d0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000000000000000000000000000000000000000000000000000020004000000fd0cd2af",
     false, "Chunk 51 of the MIDI file runs past the end of the file"},
    // Its first chunk is no track ("MTok"): stepped over, the next claims more than is left.
    {"fuzz: alien chunk tag and notes far apart",
     "4d546864000000060000000100604d546f6b0000005300ff030c536565cc203b204d616b657200ff010c4331302d50302073c06dd0"
     "d0d0d0d0d0d0010000a0d0d0d0d0d0d0d0d0d0d0d0d0d0d0ffd0d0d0d0d0d0d0d0d0d0724400750500b0077d00903c646b657200ff"
     "010c4336322d502f00",
     false, "Chunk 1 of the MIDI file runs past the end of the file"},
};

TEST(MidiMalformedTest, EachDamagedFileIsRefusedWithItsReason) {
    for (const auto& c : kCases) {
        // Each row gets a world of its own, so a song imported by one row is never the starting
        // point of the next.
        zt::test::SongWorld world;
        zt::io::MidiFile file(&world.context, "Zentavo");
        zt::test::LogCapture log;
        // A shared pointer to the song, kept across the load. While it is held the old song cannot
        // be freed, so a new song cannot turn up at the same address and pass for it. The
        // comparison below is of identity and does not look at the song's contents.
        const auto before = world.context.GetSong();
        // The fourth argument chooses between a plain import and a merge into the present song;
        // false is the plain import.
        const auto result = file.LoadBytes(FromHex(c.hex), "bad.mid", 0, false, nullptr);
        // EXPECT rather than ASSERT, so that one wrong row does not hide the results of the rows
        // after it.
        EXPECT_EQ(result.success, c.imported) << c.name;
        if (!c.imported) {
            EXPECT_EQ(world.context.GetSong(), before) << c.name << ": a refused file leaves the song";
        }
        // Runs for imported rows too, which is how the warnings of files that are accepted in part
        // get checked. The whole log is printed on a mismatch, so the message that was really
        // given can be read off.
        EXPECT_NE(log.Text().find(c.error), std::string::npos) << c.name << ":\n" << log.Text();
    }
}

// The table test only shows that the row with the illegal status bytes loads. This one loads the
// same bytes again and looks at the song, where skipping too much would lose the note.
TEST(MidiMalformedTest, RunningStatusAfterIllegalStatusBytesStillMakesNotes) {
    zt::test::SongWorld world;
    zt::io::MidiFile file(&world.context, "Zentavo");
    // ASSERT, because after a failed load the count below would be taken from a song that did not
    // come from these bytes.
    ASSERT_TRUE(file.LoadBytes(FromHex(kCases[14].hex), "odd.mid", 0, false, nullptr).success);
    // The list can hold other objects beside notes, so only the entries that cast to Note are
    // counted.
    int notes = 0;
    for (const auto& entry : *world.context.GetSong()->GetNoteList())
        if (std::dynamic_pointer_cast<Note>(entry.second)) ++notes;
    EXPECT_EQ(notes, 1);
}

}  // namespace
