// The native song file: file types, the frame, the stave sub-records and global records, safe
// saving, and damaged files.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/keyrecord.h"
#include "core/midifilter.h"
#include "io/bytereader.h"
#include "io/filetype.h"
#include "io/notebuilder.h"
#include "io/zt2file.h"
#include "notation/clef.h"
#include "notation/doublebar.h"
#include "notation/endofsong.h"
#include "notation/keysig.h"
#include "notation/marker.h"
#include "notation/pad.h"
#include "notation/repeatend.h"
#include "notation/repeatstart.h"
#include "notation/scaleregion.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "notes/eventimpl.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/list_objects.h"
#include "support/log_capture.h"
#include "support/song_file.h"
#include "support/song_world.h"
#include "support/temp_dir.h"
#include "support/user_dialogs.h"

namespace {

using zt::io::ByteWriter;
using zt::io::ZT2File;
using Bytes = std::vector<std::uint8_t>;

// Where the stave section starts in a file of revision 74: name field, revision, six texts,
// header with its length, division, font length and two fonts.
constexpr std::size_t kStaveSectionAt = 20 + 1 + 6 * 256 + 2 + 296 + 2 + 2 + 90 + 90;

// Keeps a song context and one ZT2File over it, so a test can build a song through the Add
// helpers, turn it into bytes with Save and read those bytes back with Load. A Load without merge
// puts a new song in the context, so what the old song looked like must be dumped before the call.
// The file object points at the context of the base class, which is constructed first. The dump
// mode is set here so that dumps taken before and after a load are made alike.
struct FileWorld : zt::test::SongWorld {
    explicit FileWorld(const std::string& settings = "") : SongWorld(settings), file(&context, "Zentavo") {
        context.SetDumpMode(2);
    }

    std::shared_ptr<ISong> Song() const { return context.GetSong(); }
    // The number is taken as given and not checked against staves already there, which the merge
    // test uses to give two songs the same numbers. The stave goes into the song that is current
    // at the call, so a stave added before a replacing Load belongs to the old song.
    std::shared_ptr<Stave> AddStave(const std::string& title, int number, int type = 0) {
        Stave::Layout layout;
        layout.staveType = type;
        layout.spaceAbove = 30;
        layout.spaceBelow = 40;
        auto stave = MakeStave(zt::ModelServices{&context, Song(), &notifier, &Manager()}, layout, title, number);
        Song()->GetStaveList()->AddStave(stave);
        return stave;
    }
    // The settings are mostly nonzero and unlike one another, so that the song holds something
    // other than defaults when it is compared after a round trip.
    std::shared_ptr<Track> AddTrack(const std::string& name, int channel) {
        auto track = MakeTrack(zt::ModelServices{&context, {}, &notifier, &Manager()}, name, channel, 20, "Pno",
                               0x123456, 7, 90, -2, TrackFlags(1, true, false, true));
        Song()->GetTrackList()->AddTrack(track);
        return track;
    }
    // Writes revision 74 without a filter. A failed save marks the test as failed but lets it run
    // on with an empty byte list, which a following Load then has to refuse, instead of reading an
    // empty optional.
    Bytes Save() {
        auto bytes = file.SaveBytes(0, 74, true, nullptr);
        EXPECT_TRUE(bytes.has_value());
        return bytes.value_or(Bytes{});
    }
    // With merge false the bytes become a new song in the context; with merge true they are added
    // to the song in place. A null filter leaves the merge unfiltered.
    zt::io::LoadResult Load(const Bytes& bytes, bool merge = false, const MidiFilter* filter = nullptr) {
        return file.LoadBytes(bytes, 0, 0, false, merge, filter);
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> Objects(const NoteList& list) const {
        return zt::test::ObjectsOf<T>(list);
    }

    ZT2File file;
};

// The head of a hand-built file up to its stave section.
struct OldFile {
    // Field sizes follow the revision: before 36 a single 41-byte title, from 36 five texts of 256
    // bytes and from 67 six. One wrong size here would shift whatever a test appends, and the
    // reader would take the wrong bytes for its first section.
    explicit OldFile(int revision, int division = 240, int startTempo = 100) : revision(revision) {
        out.Text("ZENTAVO", 20);
        out.U8(static_cast<std::uint8_t>(revision));
        if (revision < 36) {
            out.Text("Old Song", 41);
        } else {
            out.Text("Old Song", 256);
            for (int i = 0; i < 4; ++i) out.Zeros(256);
            if (revision >= 67) out.Zeros(256);
        }
        // From 66 the header is preceded by its own length, here 26. Revisions 37 to 65 have a
        // fixed size that the reader must know: 12 bytes at 37, 16 from 38 to 43, 26 from 44.
        // Below 37 there is no header.
        if (revision >= 66) {
            out.U16(26);
            out.Zeros(26);
        } else if (revision >= 37) {
            out.Zeros(revision == 37 ? 12 : revision <= 43 ? 16 : 26);
        }
        // Revision 25 is the one that has both words, the division and then the start tempo.
        // Revision 24 has just the tempo, and from 26 just the division is left.
        if (revision >= 25) out.U16(static_cast<std::uint16_t>(division));
        if (revision <= 25) out.U16(static_cast<std::uint16_t>(startTempo));
        // The length word of 90 covers one font. The second font, present from 57, follows
        // directly and has no length of its own.
        if (revision >= 47) {
            out.U16(90);
            out.Zeros(90);
            if (revision >= 57) out.Zeros(90);
        }
    }
    // A stave record of the revision's size with the title and number.
    void Stave(const std::string& title, int number) {
        // 0xFFFE opens a stave record, where 0xFFFF in the same place would end the stave section.
        // At revision 74 the record comes to 2 + 80 + 14 + 2 + 2 + 4 + 4 = 108 bytes, the 2 + 106
        // that other tests step over; at 26 it is 2 + 20 + 2 + 2 + 4 = 30. The sub-records follow
        // it, and the caller must close them with 0xFFFF.
        out.U16(0xFFFE);
        std::size_t titleSize = revision >= 31 ? 80 : 20;
        out.Text(title, titleSize);
        if (revision >= 51) {
            for (int word : {0, 0, 0, 0, 0, 1, 1}) out.U16(static_cast<std::uint16_t>(word));
        }
        out.U16(static_cast<std::uint16_t>(number));
        out.U16(0);
        if (revision >= 64) out.Zeros(4);
        out.Zeros(4);
    }
    // A track record of revision 53 on with that name and an empty object list.
    void EmptyTrack(const std::string& name) {
        // The record takes 80 + 25 bytes and the closing word 2, so 107 in total. The same sum is
        // used to find where the track section of a saved file begins.
        out.Text(name, 80);
        out.Zeros(25);
        Words({0xFFFF});
    }
    // Each value is cut to 16 bits, so 0xFFFF and -1 write the same word. Fields of one or four
    // bytes have to go through out or Tick instead.
    void Words(std::initializer_list<int> words) {
        for (int word : words) out.U16(static_cast<std::uint16_t>(word));
    }
    void Tick(int tick) {
        // Ticks take four bytes from revision 30 and two before. Tests of older revisions may
        // therefore put the tick straight into Words, but from 30 on that would leave the record
        // two bytes short.
        if (revision >= 30)
            out.S32(tick);
        else
            out.U16(static_cast<std::uint16_t>(tick));
    }
    Bytes Data() const { return out.Bytes(); }

    int revision;
    ByteWriter out;
};

// Ignore, end of part, end of song, justify system.
std::array<bool, 4> EndFlags(const EndOfSong& end) {
    return {end.IsIgnore(), end.IsEndOfPart(), end.IsEndOfSong(), end.IsJustifySystem()};
}

// What was read from a file of any revision is written so that it reads back as the same
// song, and that file writes the same bytes again.
void ExpectTheSameSongReadBack(FileWorld& world) {
    // The dump has to be taken first, since the load below puts another song in the context.
    // Comparing dumps shows that the content survived, and comparing the second save with the
    // first shows that nothing drifts when a song is written repeatedly.
    const std::string song = zt::test::DumpWholeSong(*world.Song());
    const Bytes saved = world.Save();
    // An ASSERT leaves just this helper, not the test that called it; the failure is still
    // recorded, and a caller that loops goes on to its next case.
    ASSERT_TRUE(world.Load(saved).success);
    EXPECT_EQ(zt::test::DumpWholeSong(*world.Song()), song);
    EXPECT_EQ(world.Save(), saved);
}

// Reads low byte first, so the bytes FE FF give 0xFFFE. An offset past the end throws through at()
// and fails the test instead of reading foreign memory.
std::uint16_t WordAt(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
}

// ---- File types ----

TEST(FileTypes, TheExtensionNamesTheKindWhateverItsCase) {
    // The edge cases are a dot in a folder name, which is no extension (dir.x/song is 1), a name
    // that is nothing but an extension (.mid is 0), and a longer ending that merely starts alike
    // (.midx is 1). Unknown and missing extensions both count as native.
    struct Case {
        const char* path;
        zt::io::FileType type;
    } cases[] = {{"a/song.MID", 0}, {"song.Mid", 0}, {"song.mid", 0}, {"song.zt", 1},  {"song", 1}, {"song.txt", 1},
                 {"dir.x/song", 1}, {"song.ZTW", 2}, {"song.zto", 3}, {"song.dmp", 4}, {".mid", 0},
                 {"minuet.midi", 0}, {"minuet.MIDI", 0}, {"song.midx", 1}};
    for (const auto& c : cases) EXPECT_EQ(zt::io::FileTypeByExtension(c.path), c.type) << c.path;
    EXPECT_EQ(zt::io::FileObjectKind(0), 1);
    EXPECT_EQ(zt::io::FileObjectKind(2), 0);
    // Type 4 has an extension of its own but no file object, which is told by -1.
    EXPECT_EQ(zt::io::FileObjectKind(4), -1);
}

TEST(FileTypes, NativeKindsMakeTheNativeFileObject) {
    FileWorld world;
    // The cast gives null for an object of another class, so the check covers both that something
    // was made and that it is a ZT2File.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZT2File>(zt::io::MakeFileObject(0, &world.context, "Zentavo")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZT2File>(zt::io::MakeFileSaver(3, &world.context, "Zentavo")));
}

// ---- Round trip ----

struct FullSong : FileWorld {
    // Staves come first because the signatures, the clef and one of the scale regions hold a
    // pointer to theirs. Values differ from each other and from zero where possible, so that a
    // field that is dropped or swapped on the way through the file shows up in the comparison.
    FullSong() {
        context.SetSongTitle("Title");
        context.SetComposer("Composer");
        context.SetUserString3("Three");
        context.SetCopyright("(c) us");
        context.SetWidth(120);
        context.SetStaveSize(90);
        context.SetStaveTitlePosition(2);
        Song()->GetLayoutSettings()->startBarNumber = 5;
        Song()->GetLayoutSettings()->customBarNumbers = "1,2,3";
        treble = AddStave("Treble", 1, 0);
        bass = AddStave("Bass", 2, 1);
        AddTrack("Piano", 3);
        AddTrack("Strings", 4);
        auto* keys = Song()->GetKeySigList();
        // The middle value, 1, is set so that the round trip test can see it come back as 0.
        keys->Add(
            CreateKeySig(zt::ModelServices{&context, Song(), &notifier, &Manager()}, treble, 0, KeyRecord{-3, 1, 0}, 5),
            2);
        keys->Add(
            CreateKeySig(zt::ModelServices{&context, Song(), &notifier, &Manager()}, bass, 960, KeyRecord{2, 0, 0}, 0),
            2);
        auto clef = CreateClef(zt::ModelServices{&context, Song(), &notifier, &Manager()}, bass, 480, 2);
        clef->SetScalePercent(70);
        // The clef is placed with Attach and not Add, yet it shares the list with the key
        // signatures and is looked for there after the load.
        keys->Attach(clef);
        auto* globals = Song()->GetGlobalList();
        globals->Add(CreateTimeSig(zt::ModelServices{&context, Song(), &notifier, &Manager()}, 0, 6, 8, true), 2);
        globals->Add(CreateTempo(zt::ModelServices{&context, Song(), &notifier, &Manager()}, 0, 96), 2);
        auto end = CreateEndOfSong(zt::ModelServices{&context, Song(), &notifier, &Manager()}, 3840);
        end->SetEndOfPart(true);
        end->SetIgnore(false);
        globals->Add(end, 2);
        globals->Add(CreateRepeatStart(zt::ModelServices{&context, Song(), &notifier, &Manager()}, 960), 2);
        globals->Add(CreateRepeatEnd(zt::ModelServices{&context, Song(), &notifier, &Manager()}, 1920), 2);
        globals->Add(CreateDoubleBar(zt::ModelServices{&context, Song(), &notifier, &Manager()}, 2880), 2);
        globals->Add(CreatePad(zt::ModelServices{&context, Song(), &notifier, &Manager()}, 1440, 55), 2);
        globals->Add(
            CreateScaleRegion(zt::ModelServices{&context, Song(), &notifier, &Manager()}, bass, 480, 130, true, 2), 2);
        // This region has no stave, unlike the one before it, so both ways of storing the stave
        // reference are used. Its later tick makes it the second one found.
        globals->Add(
            CreateScaleRegion(zt::ModelServices{&context, Song(), &notifier, &Manager()}, {}, 720, 80, false, 1), 2);
    }
    // After a replacing load these still point to the staves of the old song; staves of the new
    // one have to be looked up in its list.
    std::shared_ptr<Stave> treble;
    std::shared_ptr<Stave> bass;
};

TEST(NativeFile, ASavedSongOpensAgainAsItWas) {
    FullSong world;
    // Both the dump and the bytes must be taken before the load, which replaces the song they
    // describe.
    std::string before = zt::test::DumpWholeSong(*world.Song());
    Bytes saved = world.Save();

    auto result = world.Load(saved);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(zt::test::DumpWholeSong(*world.Song()), before);
    EXPECT_EQ(world.Save(), saved);
    // The counts are kept by the name of the kind. Indexing a name that was not counted gives 0,
    // so a missing kind fails the comparison instead of throwing.
    EXPECT_EQ(result.counts["Stave"], 2);
    EXPECT_EQ(result.counts["Track"], 2);
    EXPECT_EQ(result.counts["Key"], 2);
    EXPECT_EQ(result.counts["Clef"], 1);
    EXPECT_EQ(world.context.GetSongTitle(), "Title");
    EXPECT_EQ(world.context.GetCopyright(), "(c) us");
    EXPECT_EQ(world.context.GetWidth(), 120);
    EXPECT_EQ(world.context.GetStaveTitlePosition(), 2);
    EXPECT_EQ(world.Song()->GetLayoutSettings()->customBarNumbers, "1,2,3");

    auto keys = world.Objects<KeySig>(*world.Song()->GetKeySigList());
    ASSERT_EQ(keys.size(), 2u);
    // The dumps above are equal although the mode went from 1 to 0, so a field like this needs a
    // check of its own. The outer brackets keep the commas of the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(keys[0]->GetKeyRecord(), (KeyRecord{-3, 0, 0}));  // the mode is not stored
    EXPECT_EQ(keys[0]->GetPlayStartOffset(), 5);
    auto clefs = world.Objects<CClef>(*world.Song()->GetKeySigList());
    ASSERT_EQ(clefs.size(), 1u);
    EXPECT_EQ(clefs[0]->GetScalePercent(), 70);
    // The stave is compared by name because the load made new staves; the pointer kept in
    // world.bass belongs to the old song.
    EXPECT_EQ(clefs[0]->GetStave()->GetName(), "Bass");
    auto spaces = world.Objects<ScaleRegion>(*world.Song()->GetGlobalList());
    ASSERT_EQ(spaces.size(), 2u);
    EXPECT_EQ(spaces[0]->GetStave()->GetName(), "Bass");
    EXPECT_EQ(spaces[0]->GetExtent(), 2);
    EXPECT_FALSE(spaces[1]->GetStave());
}

// A new song's objects are announced under a hold that ends once the song is the context's, so
// that what listeners hear of at its end they can look at; a merge announces as it goes.
TEST(NativeFile, ALoadHoldsTheNoticesOfANewSongUntilItIsInPlace) {
    FullSong world;
    const Bytes saved = world.Save();
    const auto before = world.Song();
    std::shared_ptr<ISong> atRelease;
    // The callback runs when the hold ends and notes which song the context has at that moment.
    // Were the hold ended before the new song was put in place, it would note the old one.
    world.notifier.onRelease = [&] { atRelease = world.Song(); };
    // Building the song has already raised notices. They are cleared so that the count below
    // covers the load alone.
    world.notifier.actions.clear();
    ASSERT_TRUE(world.Load(saved).success);
    EXPECT_EQ(world.notifier.holds, 0);
    EXPECT_FALSE(world.notifier.actions.empty());
    // Equal counts mean that no notice of this load went out outside the hold. The check that the
    // list is not empty is needed too, since 0 would equal 0.
    EXPECT_EQ(world.notifier.heldActions, static_cast<int>(world.notifier.actions.size()));
    EXPECT_NE(atRelease, before);
    EXPECT_EQ(atRelease, world.Song());

    // The held count adds up over loads, so it is reset before the merge, which must leave it at
    // 0.
    world.notifier.heldActions = 0;
    ASSERT_TRUE(world.Load(saved, true).success);
    EXPECT_EQ(world.notifier.heldActions, 0);
}

TEST(NativeFile, RecordsHaveTheirStoredForm) {
    FileWorld world;
    auto stave = world.AddStave("One", 1);
    world.Song()->GetKeySigList()->Add(
        CreateKeySig(zt::ModelServices{&world.context, world.Song(), &world.notifier, &world.Manager()}, stave, 0,
                     KeyRecord{-3, 0, 0}, 0),
        2);
    world.Song()->GetGlobalList()->Add(
        CreateTempo(zt::ModelServices{&world.context, world.Song(), &world.notifier, &world.Manager()}, 0, 120), 2);
    Bytes bytes = world.Save();

    // The name is written in small letters although the file object was given Zentavo, while the
    // hand-built files open with capitals and still load. The length of 8 is passed so that the
    // closing zero byte is compared as well.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("zentavo\0", 8));
    EXPECT_EQ(bytes[20], 74);
    // The header length stands after the name field, the revision byte and the six texts, at 20 +
    // 1 + 1536 = 1557.
    EXPECT_EQ(WordAt(bytes, 20 + 1 + 6 * 256), 296);
    std::size_t at = kStaveSectionAt;
    EXPECT_EQ(WordAt(bytes, at), 0xFFFE);
    // Steps over the stave marker and its 106 bytes to the first sub-record. From here on, at must
    // be moved by the exact size of each record, or the later checks look at the wrong words.
    at += 2 + 106;
    // Key signature: code 1, tick, play start offset, accidental code, count.
    Bytes key(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 12);
    // For three flats both the accidental code and the count are negative: FF FF is -1 and FD FF
    // is -3. The tick takes four bytes and the other fields two.
    EXPECT_EQ(key, (Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFD, 0xFF}));
    at += 12;
    EXPECT_EQ(WordAt(bytes, at), 0xFFFF);      // end of the stave's sub-records
    EXPECT_EQ(WordAt(bytes, at + 2), 0xFFFF);  // end of the stave section
    at += 4;
    // Tempo: 20 bytes, then the end of the global section.
    Bytes tempo(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 20);
    // The code 5 takes two bytes and the tick four, so the tempo of 120 starts at byte 6. The
    // remaining 12 bytes are zero here.
    EXPECT_EQ(tempo, (Bytes{5, 0, 0, 0, 0, 0, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(WordAt(bytes, at + 20), 0xFFFF);
    EXPECT_EQ(WordAt(bytes, at + 22), 0xFFFF);  // no connectors
    // The exact size shows that nothing is written after the connector end: a track section
    // without tracks has no end mark, so the file simply stops.
    EXPECT_EQ(bytes.size(), at + 24);           // and no tracks
}

TEST(NativeFile, FontsAreStoredAsTheSharedFontsWordsAndReadBack) {
    LOGFONTA font{};
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfItalic = 1;
    std::snprintf(font.lfFaceName, LF_FACESIZE, "Caf\xE9");
    ByteWriter out;
    ZT2File::PackFontWords(out, font);
    const Bytes& words = out.Bytes();
    ASSERT_EQ(words.size(), 90u);
    // The height of -12 is stored as a 16-bit two's complement word, 65536 - 12 = 0xFFF4.
    EXPECT_EQ(WordAt(words, 0), 0xFFF4);
    // The 13 number fields of LOGFONTA take a word each and the 32 face-name characters follow, 45
    // words in all. Word 13 + 3 is thus the fourth letter, E9, which as a signed byte is negative
    // and widens to FFE9.
    EXPECT_EQ(WordAt(words, 2 * (13 + 3)), 0xFFE9) << "face-name bytes are sign-extended";
    const LOGFONTA back = ZT2File::UnpackFontWords(zt::io::RecordBody(words));
    EXPECT_EQ(back.lfHeight, -12);
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_STREQ(back.lfFaceName, "Caf\xE9");
    // A record shorter than the 45 words reads the rest as zeros.
    const Bytes shortRecord(words.begin(), words.begin() + 4);
    // Four bytes hold just the height and width. The weight is the fifth word, past the end, so it
    // reads as 0 and not as 700.
    EXPECT_EQ(ZT2File::UnpackFontWords(zt::io::RecordBody(shortRecord)).lfWeight, 0);
}

TEST(NativeFile, MarkersAreNotKept) {
    FileWorld world;
    world.Song()->GetGlobalList()->Add(
        CreateMarker(zt::ModelServices{&world.context, world.Song(), &world.notifier, &world.Manager()}, 480, 1), 0);
    // The file is written and read without complaint even though it loses the marker, so a song
    // with markers does not fail to save.
    ASSERT_TRUE(world.Load(world.Save()).success);
    EXPECT_TRUE(world.Objects<Marker>(*world.Song()->GetGlobalList()).empty());
}

TEST(NativeFile, MergingKeepsTheSongsTextsAndAddsOnlyWhatIsMissing) {
    FullSong world;
    Bytes saved = world.Save();
    world.context.SetSongTitle("Kept");
    // With Strings gone, the saved file has one track that the song lacks, while both staves are
    // still there. The merge should therefore add one track and no stave.
    world.Song()->GetTrackList()->RemoveTrack(world.Song()->GetTrackList()->FindTrackByName("Strings"));
    auto result = world.Load(saved, true);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(world.context.GetSongTitle(), "Kept");
    // On a merge the counts tell what was added, not what the file contains: it holds two staves,
    // both already present by name.
    EXPECT_EQ(result.counts["Stave"], 0);
    EXPECT_EQ(result.counts["Track"], 1);
    EXPECT_EQ(world.Song()->GetStaveList()->GetStaveNames().size(), 2u);
}

// Pasting onto the current track: the trial read into a scratch song makes a track of its
// own to be current, and must not tell the user of it, nor of choosing it.
TEST(NativeFile, AMergeOntoTheCurrentTrackWarnsOnlyOfTheSongsOwnTracks) {
    FullSong world;
    const Bytes saved = world.Save();
    auto* tracks = world.Song()->GetTrackList();
    tracks->SetCurrentTrackByName("Strings");
    MidiFilter filter;
    // Tracks of the file are not to be added, and its content goes to the current track instead.
    // That needs a current track, which is why one is chosen above and why the scratch song must
    // make one too.
    filter.SetTracks(false);
    filter.SetUseCurrentTrack(true);
    zt::test::RecordingUserDialogs dialogs;

    ASSERT_TRUE(world.Load(saved, true, &filter).success);

    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{});
    // The size is checked as well as the dialogs, since the track made for the trial read must not
    // end up in the real song.
    EXPECT_EQ(tracks->size(), 2);
}

TEST(NativeFile, TwoTrackSectionsOfOneNameFillOneTrack) {
    OldFile file(74);
    file.Words({0xFFFF, 0xFFFF, 0xFFFF});  // no staves, no globals, no connectors
    file.EmptyTrack("Same");
    file.EmptyTrack("Same");
    FileWorld world;
    auto result = world.Load(file.Data());
    ASSERT_TRUE(result.success);
    // The second section finds the track made by the first and fills it, so it is not counted
    // again.
    EXPECT_EQ(result.counts["Track"], 1);
    EXPECT_EQ(world.Song()->GetTrackList()->size(), 1);
}

TEST(NativeFile, ALongSongTextIsCutTo255Bytes) {
    FileWorld world;
    // The text field has 256 bytes and the last one is left for the closing zero, hence 255 of the
    // 300 letters remain.
    world.context.SetComposer(std::string(300, 'x'));
    ASSERT_TRUE(world.Load(world.Save()).success);
    EXPECT_EQ(world.context.GetComposer(), std::string(255, 'x'));
}

// Names kept in the Windows code page by older songs are written back byte for byte, so they
// read the same; a UTF-8 name too long for its field loses whole letters, never half of one,
// which would make the whole name read back in the code page ("Gitarr\xC3" as "GitarrÃ").
TEST(NativeFile, NamesOfEitherEncodingReadTheSameAfterASave) {
    FileWorld world;
    // The bytes 93, 94, 96 and 80 can only continue a letter in UTF-8, not begin one, so this name
    // is not valid UTF-8 and has to be taken as the Windows code page.
    const std::string oldStave = "\x93Solo\x94 \x96 Oboe \x80";
    world.AddStave(oldStave, 1);
    // Cutting to 78 bytes would leave the lone C3 after the 77 letters, so the whole letter goes
    // and 77 bytes remain. The instrument name below shrinks from 8 bytes to 6 in the same way.
    const std::string longName = std::string(77, 'x') + "\xC3\xA9";  // 79 bytes: the field keeps 78
    auto track = world.AddTrack(longName, 1);
    track->SetInstrumentName("Gitarr\xC3\xA9");  // 8 bytes: the field keeps 7
    // The euro sign takes three bytes, 257 in total. The first 255 would include just E2, so the
    // text ends after the 254 letters.
    world.context.SetComposer(std::string(254, 'x') + "\xE2\x82\xAC");  // the text field keeps 255
    ASSERT_TRUE(world.Load(world.Save()).success);
    EXPECT_TRUE(world.Song()->GetStaveList()->FindStaveByName(oldStave));
    const auto read = world.Song()->GetTrackList()->FindTrackByName(std::string(77, 'x'));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetInstrumentName(), "Gitarr");
    EXPECT_EQ(world.context.GetComposer(), std::string(254, 'x'));
}

// ---- Old revisions ----

TEST(NativeFileRevisions, Revision24MakesTheTwoDefaultStavesAndReadsItsGlobalSection) {
    OldFile file(24);
    // Without a stave section the records follow the header directly. Ticks are still one word
    // here, and the key signature names no stave, so it is given to both default staves and two
    // are expected below.
    file.Words({1, 48, 2, 3});  // key signature at tick 48: flat kind, count 3
    file.Words({2, 96, 1});     // 3/4 at tick 96
    file.Words({0xFFFF});
    FileWorld world;
    auto result = world.Load(file.Data());
    ASSERT_TRUE(result.success);
    EXPECT_EQ(world.context.GetSongTitle(), "Old Song");
    EXPECT_EQ(world.Song()->GetStaveList()->GetStaveNames(), (std::vector<std::string>{"Treble Clef", "Bass Clef"}));
    auto keys = world.Objects<KeySig>(*world.Song()->GetKeySigList());
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->GetKeyNumber(), -3);
    EXPECT_EQ(keys[0]->GetTick(), 48 * 5);  // 240 ticks a crotchet from the file's 48
    auto times = world.Objects<TimeSig>(*world.Song()->GetGlobalList());
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0]->GetNumerator(), 3);
    EXPECT_EQ(times[0]->GetTick(), 480);
    auto tempos = world.Objects<Tempo>(*world.Song()->GetGlobalList());
    ASSERT_EQ(tempos.size(), 1u);
    // The file has no tempo record; the 100 is the start tempo from the head, turned into a tempo
    // object.
    EXPECT_EQ(tempos[0]->GetTempo(), 100);
    ExpectTheSameSongReadBack(world);
}

TEST(NativeFileRevisions, Revision26NamesTimeSignaturesByIndex) {
    OldFile file(26);
    file.Stave("S", 1);
    // The first end mark closes the sub-records of the stave and the next one the stave section.
    // Leaving one out would make the reader take the time signature for part of a stave.
    file.Words({0xFFFF});
    file.Words({0xFFFF});
    file.Words({2, 0, 1, 0xFFFF});  // code 2, u16 tick 0, index 1, next code
    FileWorld world;
    ASSERT_TRUE(world.Load(file.Data()).success);
    auto times = world.Objects<TimeSig>(*world.Song()->GetGlobalList());
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0]->GetNumerator(), 3);
    EXPECT_EQ(times[0]->GetDenominator(), 4);
    ExpectTheSameSongReadBack(world);
}

TEST(NativeFileRevisions, ADivisionThatDoesNotDivideTheCrotchetScalesByTheExactRatio) {
    struct Case {
        int division, stored, tick;
    } cases[] = {{96, 288, 720}, {96, 1, 3}, {960, 1000, 250}, {100, 7, 17}, {480, 3, 2}, {240, 77, 77}};
    for (const auto& c : cases) {
        OldFile file(74, c.division);
        file.Words({0xFFFF});  // no staves
        file.Words({5});
        file.Tick(c.stored);
        file.Words({96, 0, 0, 0, 0, 0, 0});
        file.Words({0xFFFF, 0xFFFF});
        FileWorld world;
        ASSERT_TRUE(world.Load(file.Data()).success);
        auto tempos = world.Objects<Tempo>(*world.Song()->GetGlobalList());
        ASSERT_EQ(tempos.size(), 1u);
        EXPECT_EQ(tempos[0]->GetTick(), c.tick) << c.division << " " << c.stored;
        ExpectTheSameSongReadBack(world);
    }
}

TEST(NativeFileRevisions, AHeaderBlockShorterThanItsFieldsKeepsTheDefaultsOfTheMissingOnes) {
    struct Case {
        const char* name;
        std::vector<int> words;  // the block, word by word
        bool leftBarLine, rightBarLine;
        int width;
    } cases[] = {
        {"the three words of the oldest header", {150, 90, 4}, true, true, 150},
        {"up to the page margins", {150, 90, 4, 1, 0, 0, 1, 2000, 3000, 10, 10, 10, 10}, true, true, 150},
        {"with the start bar number only", {150, 90, 4, 1, 0, 0, 1, 2000, 3000, 10, 10, 10, 10, 3}, true, true, 150},
        {"with both bar-line flags", {150, 90, 4, 1, 0, 0, 1, 2000, 3000, 10, 10, 10, 10, 3, 0, 0}, false, false, 150},
        {"an empty block", {}, true, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is built by hand because OldFile writes a fixed 26-byte header, and this test
        // needs its length to vary.
        ByteWriter out;
        out.Text("zentavo", 20);
        out.U8(74);
        out.Zeros(6 * 256);
        // The length is in bytes, so three words give 6. An empty block has length 0 and the
        // division follows at once.
        out.U16(static_cast<std::uint16_t>(2 * c.words.size()));
        for (int word : c.words) out.U16(static_cast<std::uint16_t>(word));
        // What follows the block must not be read as its missing fields.
        out.U16(240);
        out.U16(90);
        out.Zeros(180);
        for (int i = 0; i < 3; ++i) out.U16(0xFFFF);
        FileWorld world;
        // The empty block must leave the width alone, which the table marks with -1, so the width
        // is noted before the load.
        const int widthBefore = world.context.GetWidth();
        ASSERT_TRUE(world.Load(out.Bytes()).success);
        const auto* layout = world.Song()->GetLayoutSettings();
        EXPECT_EQ(layout->alwaysShowLeftBarLine, c.leftBarLine);
        EXPECT_EQ(layout->alwaysShowRightBarLine, c.rightBarLine);
        EXPECT_EQ(world.context.GetWidth(), c.width < 0 ? widthBefore : c.width);
        // The start bar number is the fourteenth word. With 13 words it is missing and stays 1;
        // reading on past the block would take the division and give 240.
        EXPECT_EQ(layout->startBarNumber, c.words.size() > 13 ? 3 : 1);
    }
}

TEST(NativeFileRevisions, ATempoOf0IsLeftOutAndReported) {
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"revision 74",
         [] {
             OldFile file(74);
             // The first word ends the stave section at once, and 5 is the tempo code of this
             // revision. The record at revision 40 below uses code 3 and a shorter body.
             file.Words({0xFFFF, 5});
             file.Tick(0);
             file.Words({0, 0, 0, 0, 0, 0, 0});
             file.Words({0xFFFF, 0xFFFF});
             return file.Data();
         }()},
        {"revision 40",
         [] {
             OldFile file(40);
             file.Words({0xFFFF, 3});
             file.Tick(0);
             file.Words({0, 0, 0, 0xFFFF});
             return file.Data();
         }()},
        {"the song start of revision 25",
         [] {
             // There is no tempo record at all here; the 0 stands in the head, so the start tempo
             // has to pass the same check as a stored one.
             OldFile file(25, 240, 0);
             file.Words({0xFFFF, 0xFFFF});
             return file.Data();
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileWorld world;
        // The capture has to exist before the load, or the message would be gone by the time it is
        // looked for.
        zt::test::LogCapture log;
        auto result = world.Load(c.file);
        ASSERT_TRUE(result.success);
        EXPECT_TRUE(world.Objects<Tempo>(*world.Song()->GetGlobalList()).empty());
        // Losses are counted under a pair of what was lost and why. The extra brackets keep the
        // comma inside the braces from being read as a macro argument.
        EXPECT_EQ((result.losses[{zt::ids::kLostTempoString, zt::ids::kTempoZeroReasonString}]), 1);
        // Looked up with count and not by index, because an index would itself create the entry
        // with 0.
        EXPECT_EQ(result.counts.count("Tempo"), 0u);
        bool reported = false;
        for (const auto& record : log.Records())
            reported = reported || record.message.find("A tempo of 0 was left out.") != std::string::npos;
        EXPECT_TRUE(reported);
    }
}

TEST(NativeFileRevisions, ALoadHandsItsPitchLimitsOn) {
    FileWorld world("Limits { LowestPitch 14\n HighestPitch 90 }");
    OldFile file(74);
    // The file has no staves, globals or connectors and no tracks, so the limits checked below can
    // come from nowhere but the settings.
    file.Words({0xFFFF, 0xFFFF, 0xFFFF});
    ASSERT_TRUE(world.Load(file.Data()).success);
    EXPECT_EQ(world.context.GetCurrentLowestPitch(), 14) << "the tone of placed events";
    EXPECT_EQ(world.context.GetNoteToneRange().lowest, 14) << "the Select command's range";
    EXPECT_EQ(world.context.GetNoteToneRange().highest, 90);
}

TEST(NativeFileRevisions, KeySignaturesOfRevision40ReadTheirAccidentalCode) {
    struct Case {
        int code, count, key;
    } cases[] = {{2, 4, -4}, {0, 1, -1}, {1, 1, 1}};
    for (const auto& c : cases) {
        OldFile file(40);
        file.Stave("S", 1);
        file.Words({1});
        file.Tick(0);
        file.Words({c.code, c.count, 0xFFFF});
        file.Words({0xFFFF, 0xFFFF});
        FileWorld world;
        ASSERT_TRUE(world.Load(file.Data()).success);
        auto keys = world.Objects<KeySig>(*world.Song()->GetKeySigList());
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0]->GetKeyNumber(), c.key) << c.code << " " << c.count;
        ExpectTheSameSongReadBack(world);
    }
}

TEST(NativeFileRevisions, Revision62ClefTakesItsSizeAtOffset8AndTheNextCodeAt10) {
    OldFile file(62);
    file.Stave("S", 1);
    file.Words({5});
    file.Tick(240);
    // Code, tick and clef kind take 2 + 4 + 2 = 8 bytes, so the size stands at offset 8 and the
    // next record at 10. A wrong record size would break the second clef, which is why there are
    // two.
    file.Words({2, 60});  // alto, 60 percent
    file.Words({5});      // next: a second clef at the same tick
    file.Tick(240);
    file.Words({1, 90, 0xFFFF});
    file.Words({0xFFFF});
    file.Words({0xFFFF});
    FileWorld world;
    ASSERT_TRUE(world.Load(file.Data()).success);
    auto clefs = world.Objects<CClef>(*world.Song()->GetKeySigList());
    ASSERT_EQ(clefs.size(), 2u);  // clefs at one tick both stay
    // The sum of 60 and 90 holds whichever of the two comes first, as their order at one tick is
    // not part of what is tested.
    EXPECT_EQ(clefs[0]->GetScalePercent() + clefs[1]->GetScalePercent(), 150);
    ExpectTheSameSongReadBack(world);
}

TEST(NativeFileRevisions, GlobalRecordsOfRevision74) {
    OldFile file(74);
    file.Words({0xFFFF});  // no staves
    file.Words({2});       // time signature with denominator 0: nothing
    file.Tick(0);
    // The two parts of the time signature are single bytes. With the six words after them the
    // record is 2 + 4 + 2 + 12 = 20 bytes, the same as the two that follow, and it must be
    // consumed in full although it makes no object.
    file.out.U8(3);
    file.out.U8(0);
    file.Words({0, 0, 0, 0, 0, 0});
    file.Words({45});  // a code the global section does not know: costs its body
    file.Tick(0);
    // The nonzero body would be taken for record codes if the reader did not step over it. That
    // the end mark after it is still found shows that it did.
    file.Words({1, 2, 3, 4, 5, 6, 7});
    file.Words({31});  // end mark with its four words
    file.Tick(960);
    file.out.S32(0);
    // The first word comes before the flags. The other four are ignore, end of part, end of song
    // and justify, so 0, 1, 1, 0 gives the expected result.
    file.Words({0, 0, 1, 1, 0});
    file.Words({0xFFFF, 0xFFFF});
    FileWorld world;
    ASSERT_TRUE(world.Load(file.Data()).success);
    EXPECT_TRUE(world.Objects<TimeSig>(*world.Song()->GetGlobalList()).empty());
    auto ends = world.Objects<EndOfSong>(*world.Song()->GetGlobalList());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(EndFlags(*ends[0]), (std::array{false, true, true, false}));
    ExpectTheSameSongReadBack(world);
}

TEST(NativeFileRevisions, EndMarkOfRevision60TakesIgnoreAndJustify) {
    OldFile file(60);
    file.Words({0xFFFF});
    file.Words({31});
    file.Tick(0);
    file.out.S32(0);
    // The record stops after one word and has no flags, so the next word is already the end of the
    // section. The missing flags are filled in as ignore and justify on, end of part and end of
    // song off.
    file.Words({0, 0xFFFF});
    FileWorld world;
    ASSERT_TRUE(world.Load(file.Data()).success);
    auto ends = world.Objects<EndOfSong>(*world.Song()->GetGlobalList());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(EndFlags(*ends[0]), (std::array{true, false, false, true}));
    ExpectTheSameSongReadBack(world);
}

TEST(NativeFileRevisions, CustomSpaceExtentIsReadFromRevision74Only) {
    for (int revision : {73, 74}) {
        OldFile file(revision);
        file.Words({0xFFFF});
        file.Words({60});
        file.Tick(0);
        file.out.S32(120);
        // The words begin with the relative flag, then 0xFFFF for no stave, then the extent.
        // Revision 73 has the same record length but its third word must not be taken, so the 2
        // comes back as 0. The last word ends the section.
        file.Words({1, 0xFFFF, 2, 0, 0, 0xFFFF});
        file.Words({0xFFFF});
        FileWorld world;
        ASSERT_TRUE(world.Load(file.Data()).success);
        auto spaces = world.Objects<ScaleRegion>(*world.Song()->GetGlobalList());
        ASSERT_EQ(spaces.size(), 1u);
        EXPECT_EQ(spaces[0]->GetExtent(), revision == 74 ? 2 : 0);
        EXPECT_FALSE(spaces[0]->GetStave());
        EXPECT_TRUE(spaces[0]->IsRelativeToGlobalWidth());
        ExpectTheSameSongReadBack(world);
    }
}

TEST(NativeFileRevisions, RecordsWithoutAReaderAreSkippedWhole) {
    OldFile file(74);
    file.Words({0xFFFF, 0xFFFF});
    // With the stave and global sections already ended, this record stands where the connectors
    // are read. It takes 2 + 58 = 60 bytes.
    file.Words({50});  // a global kind in an object list: a fixed record of 58 body bytes
    file.out.Zeros(58);
    // The length of 12 includes its own word, so 10 more bytes follow.
    file.Words({11, 12});  // a text outside any track, dropped: 2 + 10 bytes
    file.out.Zeros(10);
    file.Words({4});  // not a stored kind: a fixed body
    file.out.Zeros(58);
    file.Words({0xFFFF});
    file.EmptyTrack("T");
    FileWorld world;
    auto result = world.Load(file.Data());
    ASSERT_TRUE(result.success);
    // The track comes after the skipped records, so it is found just when each of them was stepped
    // over by its exact size.
    EXPECT_EQ(result.counts["Track"], 1);
}

// ---- Damaged files ----

struct DamagedFile : ::testing::Test {
    // A little song whose file every damaged case starts from.
    DamagedFile() {
        // Each section of the file has something in it, so that cuts and changes can fall inside a
        // stave, a sub-record, a global record and a track.
        auto stave = world.AddStave("One", 1);
        world.AddTrack("Track", 1);
        world.Song()->GetKeySigList()->Add(
            CreateKeySig(zt::ModelServices{&world.context, world.Song(), &world.notifier, &world.Manager()}, stave, 0,
                         KeyRecord{1, 0, 0}, 0),
            2);
        world.Song()->GetGlobalList()->Add(
            CreateTempo(zt::ModelServices{&world.context, world.Song(), &world.notifier, &world.Manager()}, 0, 120), 2);
        good = world.Save();
        // The title is changed after the save, so the file has another one. A refused load that
        // had already taken over the texts would then be noticed.
        world.context.SetSongTitle("Before");
        before = world.Song();
    }
    // The load fails, the error is reported and the song in place is still the one before.
    void ExpectRefused(const Bytes& bytes, const std::string& why) {
        // A capture of its own for each call keeps the message of an earlier refused file from
        // counting for this one.
        zt::test::LogCapture log;
        auto result = world.Load(bytes);
        EXPECT_FALSE(result.success) << why;
        EXPECT_FALSE(result.error.empty()) << why;
        // The pointers are compared, so even a new song with the same content would fail.
        EXPECT_EQ(world.Song(), before) << why;
        EXPECT_EQ(world.context.GetSongTitle(), "Before") << why;
        bool reported = false;
        for (const auto& record : log.Records())
            reported = reported || (record.severity == "error" &&
                                    (record.message.find("Error loading Load File") != std::string::npos ||
                                     record.message.find("invalid revision") != std::string::npos));
        EXPECT_TRUE(reported) << why;
    }

    FileWorld world;
    Bytes good;
    std::shared_ptr<ISong> before;
};

TEST_F(DamagedFile, EveryTruncationIsRefused) {
    // Cut just before the track section, the file is whole: a song without tracks.
    std::size_t tracksStart = good.size() - 105 - 2;
    // The header part is sampled in steps of 97 bytes to keep the number of loads down; beyond it
    // the size grows by one byte, as a cut there may fall on the edge of a record and look like a
    // proper end. The size left out is the one before the last 107 bytes, which are the empty
    // track with its end word.
    for (std::size_t size = 0; size < good.size(); size += (size < kStaveSectionAt ? 97 : 1))
        if (size != tracksStart)
            ExpectRefused(Bytes(good.begin(), good.begin() + static_cast<long>(size)), std::to_string(size));
}

TEST_F(DamagedFile, FramingFaultsAreRefused) {
    // Works on a copy and overwrites in place, so the file keeps its length and just the named
    // field is wrong. The offset plus the bytes must lie within the file.
    auto with = [this](std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
        Bytes changed = good;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + static_cast<long>(offset));
        return changed;
    };
    ExpectRefused(with(0, {'x'}), "magic");
    ExpectRefused(with(20, {23}), "revision 23");
    // The last 184 bytes before the stave section are the division, the font length and two fonts,
    // 2 + 2 + 180. With a division of 0 there is no ratio to scale ticks by.
    ExpectRefused(with(kStaveSectionAt - 184, {0, 0}), "division 0");
    // The offset is that of the first word after the stave record, where the code 1 of the key
    // signature is replaced by 7.
    ExpectRefused(with(kStaveSectionAt + 2 + 106, {7, 0}), "unknown stave sub-record");
    Bytes extra = good;
    extra.push_back(0);
    ExpectRefused(extra, "bytes after the last track");
}

TEST_F(DamagedFile, OwnLengthRecordsAreChecked) {
    // The length counts its own two bytes, so 0 and 1 are too small to cover even that word; taken
    // as they are they would not move the reader past it. 60000 reaches far beyond the end of the
    // file.
    for (std::uint16_t length : {0, 1, 60000}) {
        OldFile file(74);
        file.Words({0xFFFF, 0xFFFF});
        file.Words({11, length, 0xFFFF});
        ExpectRefused(file.Data(), "length " + std::to_string(length));
    }
}

TEST_F(DamagedFile, AMergeOfADamagedFileAddsNothing) {
    std::string song = zt::test::DumpWholeSong(*world.Song());
    // The cut takes the end word of the track and one byte before it. The staves and globals are
    // read whole before the fault appears, so this shows that they are not added until the file
    // has been read to its end.
    Bytes cut(good.begin(), good.end() - 3);
    EXPECT_FALSE(world.Load(cut, true).success);
    EXPECT_EQ(zt::test::DumpWholeSong(*world.Song()), song);
}

TEST_F(DamagedFile, ErrorsAreShownWhenAskedFor) {
    // A world of its own is needed because the settings are given at construction, and the one of
    // the fixture has none.
    FileWorld shown("Debug { ShowError true }");
    zt::test::RecordingUserDialogs dialogs;
    auto result = shown.Load(Bytes(good.begin(), good.end() - 5));
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.error, "The file ends too early.");
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], "Error loading Load File The file ends too early.");
}

TEST_F(DamagedFile, OutOfTableValuesMakeNothingAndTheLoadGoesOn) {
    OldFile file(26);
    file.Stave("S", 1);
    file.Words({0xFFFF, 0xFFFF});
    // The record is code, tick and index; the last 2 is already the code of the next one, whose
    // tick and index follow. The bad index must cost just its own record, so the 3/4 after it
    // still arrives.
    file.Words({2, 0, 6, 2});  // index 6 lies outside the table of old time signatures
    file.Words({0, 1, 0xFFFF});
    zt::test::LogCapture log;
    auto result = world.Load(file.Data());
    EXPECT_TRUE(result.success);
    auto times = world.Objects<TimeSig>(*world.Song()->GetGlobalList());
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0]->GetNumerator(), 3);
    bool reported = false;
    for (const auto& record : log.Records())
        reported = reported || record.message.find("Invalid Event.") != std::string::npos;
    EXPECT_TRUE(reported);
}

// ---- Saving ----

TEST(NativeFileSave, ReplacesTheOldFileOnlyWhenTheWriteSucceeded) {
    zt::test::TempDir dir;
    FileWorld world;
    world.AddStave("One", 1);
    auto path = dir / "song.ztw";
    { std::ofstream(path) << "old"; }
    // Revision 23 cannot be written, so the save fails while the old file exists. The next save,
    // with a revision that can be written, takes its place.
    EXPECT_FALSE(world.file.Save(path, 0, 23, true, nullptr));
    EXPECT_TRUE(world.file.Save(path, 0, 74, true, nullptr));
    // Opened as binary, as Windows would otherwise change line-end bytes and the comparison would
    // fail for reasons outside the format.
    std::ifstream in(path, std::ios::binary);
    Bytes written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(written, world.Save());
    ASSERT_TRUE(world.file.Load(path, 0, 0, false, false, nullptr).success);
    EXPECT_EQ(world.Song()->GetStaveList()->GetStaveNames(), std::vector<std::string>{"One"});

    // A folder in the file's place cannot be replaced: the save fails and leaves no new file.
    auto blocked = dir / "blocked.ztw";
    // The folder has a file in it, so it cannot be quietly removed to make room, and that file
    // also shows afterwards that nothing was touched.
    std::filesystem::create_directory(blocked);
    { std::ofstream(blocked / "inside") << "kept"; }
    EXPECT_FALSE(world.file.Save(blocked, 0, 74, true, nullptr));
    EXPECT_TRUE(std::filesystem::exists(blocked / "inside"));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++files;
    // The two entries are song.ztw and the folder; the iterator does not go into the folder. A
    // working file left over from the failed save would make it three.
    EXPECT_EQ(files, 2);
}

TEST(NativeFileSave, AFileThatCannotBeOpenedLoadsNothing) {
    zt::test::TempDir dir;
    FileWorld world;
    auto song = world.Song();
    EXPECT_FALSE(world.file.Load(dir / "missing.ztw", 0, 0, false, false, nullptr).success);
    // Comparing the pointers shows that not even an empty new song was put in place.
    EXPECT_EQ(world.Song(), song);
}

}  // namespace

namespace {

// A song of a voice over a piano's braced pair; merged into it a song of two staves of its own,
// whose numbers (0 and 1) the song's own staves also bear.
TEST(NativeFile, AMergedSongsStavesFollowTheSongsOwnInTheirOrder) {
    FileWorld other;
    other.AddStave("Flute", 0);
    other.AddStave("Oboe", 1);
    const Bytes merged = other.Save();

    FileWorld world;
    world.AddStave("Voice", 0);
    world.AddStave("Right hand", 1);
    // Kept so that its number can be read after the merge, which leaves the song and its staves in
    // place.
    auto left = world.AddStave("Left hand", 2, 1);
    ASSERT_TRUE(world.Load(merged, true).success);
    std::vector<std::string> order;
    // Walks the list itself, since the numbers alone would not settle the order: the file's 0 and
    // 1 would put Flute and Oboe among the song's own staves.
    for (const auto& stave : *world.Song()->GetStaveList()) order.push_back(stave->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"Voice", "Right hand", "Left hand", "Flute", "Oboe"}));
    EXPECT_EQ(left->GetNumber(), 2) << "the piano's pair stays together";

    // A song read whole keeps the numbers it stored.
    ASSERT_TRUE(world.Load(merged).success);
    EXPECT_EQ(world.Song()->GetStaveList()->GetStaves().front()->GetName(), "Flute");
}

}  // namespace
