// MIDI events and the notation objects of a track in the native song file: their records, a
// whole song saved and opened again, the older revisions, and damaged records.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

#include "core/iconfig.h"
#include "core/icontext.h"
#include "core/midifilter.h"
#include "core/enumnames.h"
#include "core/keyrecord.h"
#include "core/settingkeys.h"
#include "io/bytereader.h"
#include "io/zt2file.h"
#include "notation/clef.h"
#include "notation/crescendoregion.h"
#include "notation/doublebar.h"
#include "notation/decrescendoregion.h"
#include "notation/endofsong.h"
#include "notation/guitartab.h"
#include "notation/guitartabdefinition.h"
#include "notation/highoctaveregion.h"
#include "notation/keysig.h"
#include "notation/lowoctaveregion.h"
#include "notation/lyric.h"
#include "notation/marker.h"
#include "notation/multibarrestregion.h"
#include "notation/operationnames.h"
#include "notation/ornament.h"
#include "notation/pad.h"
#include "notation/pedalregion.h"
#include "notation/pedalupregion.h"
#include "notation/repeatcontinue.h"
#include "notation/repeatend.h"
#include "notation/repeatregion.h"
#include "notation/repeatstart.h"
#include "notation/scaleregion.h"
#include "notation/sharedfont.h"
#include "notation/symbol.h"
#include "notation/symboldefinition.h"
#include "notation/tempo.h"
#include "notation/text.h"
#include "notation/timesig.h"
#include "notes/beam.h"
#include "notes/channelpressure.h"
#include "notes/event.h"
#include "notes/pitchwheel.h"
#include "notes/sysex.h"
#include "notes/tie.h"
#include "notes/triplet.h"
#include "song/globallist.h"
#include "song/keysiglist.h"
#include "song/notelist.h"
#include "song/objectkinds.h"
#include "song/stavelist.h"
#include "support/list_objects.h"
#include "support/log_capture.h"
#include "support/song_file.h"

namespace {

using zt::io::ByteWriter;
using zt::io::ZT2File;
using Bytes = std::vector<std::uint8_t>;

// The fixture adds a second stave, Bass with number 1, so that a test can tell whether an object
// came back on its own stave. Objects are created first and join the song through Add().
struct ObjectFileWorld : zt::test::SongFileWorld {
    ObjectFileWorld() {
        // Events placed here take the tone that a load gives the events it reads.
        context.SetCurrentLowestPitch(zt::setting::Get(*context.GetConfig(), zt::setting::kLimitsLowestPitch));
        context.SetDumpMode(2);
        bass = MakeStave(Services(), {.staveType = 1}, "Bass", 1);
        song->GetStaveList()->AddStave(bass);
        LOGFONTA face{};
        face.lfHeight = -14;
        std::snprintf(face.lfFaceName, LF_FACESIZE, "Serif");
        font = SharedFont(face);
    }
    // A tab whose chord the context does not know is lost on saving, so a test that wants it back
    // registers the chord here first. The grid row is parsed before the copy goes into the list.
    void KnowChord(const std::string& name) {
        zt::GuitarTabDefinition chord(name, "x32010", "x  o o", "\xD5=====");
        // The literal is split because a hex escape takes in every hex digit after it: written
        // together, the last \xB3 and the 1 would be one escape.
        chord.ParseGridRow(
            "\xB3\xB3\xB3\xB3"
            "1\xB3");
        context.GetGuitarTabDefinitionList()->push_back(std::make_shared<zt::GuitarTabDefinition>(chord));
    }
    // The same holds for symbols: the name must be known when the song is saved, or the symbol
    // does not come back.
    void KnowSymbol(const std::string& name) {
        context.GetSymbolDefinitions()->push_back(std::make_shared<SymbolDefinition>(name, "Music", 20, "%", 3, -2));
    }
    // Looks through the note list and then the extras list, so a caller need not know which of the
    // two holds a kind. Objects in the global, key signature and text lists are not found this
    // way.
    template <typename T>
    std::vector<std::shared_ptr<T>> All() const {
        auto found = zt::test::ObjectsOf<T>(*Song()->GetNoteList());
        const auto extras = zt::test::ObjectsOf<T>(*Song()->GetExtrasList());
        found.insert(found.end(), extras.begin(), extras.end());
        return found;
    }
    std::vector<std::shared_ptr<Text>> Texts() const { return zt::test::ObjectsOf<Text>(*Song()->GetTextList()); }
    // The object picks its list itself, so kinds that live in different lists can share this
    // helper.
    void Add(const std::shared_ptr<MusicObjectImpl>& object) { object->AddToSongList(0); }

    std::shared_ptr<Stave> bass;
    SharedFont font;
};

bool Logged(const zt::test::LogCapture& log, const std::string& text) {
    for (const auto& record : log.Records())
        if (record.message.find(text) != std::string::npos) return true;
    return false;
}

// ---- Records ----

TEST(NativeFileObjects, ASystemExclusiveMessageOf300BytesFollowsItsRecord) {
    // 300 is more than one byte can count, so the length has to be stored in a wider field.
    ObjectFileWorld world;
    EventImpl::Data data(300);
    // Multiples of 7 run through all 256 byte values before they repeat, so data that came back
    // shifted or cut would not match.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    world.Add(CreateSysEx(world.Services(), world.track, world.stave, 480, 5, 0xF0, data));
    Bytes bytes = world.Save();
    // The track's records end the file: the sysex record, its data, the end code.
    ASSERT_GE(bytes.size(), 362u);
    // Counted back from the end: 2 bytes of end code, 300 of data, 60 of record. The fixed record
    // holds only the length, at offset 10; the data stands outside it.
    std::size_t at = bytes.size() - 2 - 300 - 60;
    zt::io::RecordBody record(std::span<const std::uint8_t>(bytes).subspan(at, 60));
    EXPECT_EQ(record.U16(0), 21);
    EXPECT_EQ(record.S32(2), 480);
    EXPECT_EQ(record.U16(8), 5);
    EXPECT_EQ(record.U16(10), 300);
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(at + 60), bytes.end() - 2), data);

    auto result = world.Load(bytes);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.counts["SysExe"], 1);
    auto events = world.All<SysEx>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetData(), data);
    EXPECT_EQ(events[0]->GetChannel(), 5);
}

TEST(NativeFileObjects, ATextOfTenCharactersIsARecordOf148Bytes) {
    ObjectFileWorld world;
    world.Add(CreateText(world.Services(), world.track, {300, 200}, 2, "0123456789", world.font, 1));
    Bytes bytes = world.Save();
    // The length word at offset 2 counts itself but not the code: 148 - 2 = 146. The 90 bytes of
    // the font fill offsets 10 to 99, and the text area from 108 takes the remaining 40 bytes, ten
    // characters and thirty zeros.
    std::size_t at = bytes.size() - 2 - 148;
    zt::io::RecordBody record(std::span<const std::uint8_t>(bytes).subspan(at, 148));
    EXPECT_EQ(record.U16(0), 11);
    EXPECT_EQ(record.U16(2), 146);
    EXPECT_EQ(record.S32(4), 0);       // a text's tick of -1 is stored as 0
    EXPECT_EQ(record.U16(8), 0xFFFF);  // and its tone of -1 as it is
    EXPECT_EQ(record.U16(100), 300);
    EXPECT_EQ(record.U16(102), 200);
    EXPECT_EQ(record.U16(104), 2);
    EXPECT_EQ(record.U16(106), 1);
    EXPECT_EQ(record.Text(108, 40), "0123456789");
    for (std::size_t i = 118; i < 148; ++i) EXPECT_EQ(record.U8(i), 0) << i;
}

TEST(NativeFileObjects, ATextLongerThanARecordHoldsIsCutToTheLongestThatFits) {
    ObjectFileWorld world;
    // Saving cuts the 40000 letters down to 32704 instead of failing, and loading must accept the
    // longest text record that saving makes.
    world.Add(CreateText(world.Services(), world.track, {0, 0}, 0, std::string(40000, 'x'), world.font, 0));
    ASSERT_TRUE(world.Load(world.Save()).success);
    auto texts = world.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), std::string(32704, 'x'));
}

TEST(NativeFileObjects, EventsWithTooFewDataBytesAreNotWritten) {
    ObjectFileWorld world;
    // The song without events gives the bytes to compare with: a refused event must leave no
    // trace, not even an empty record.
    Bytes empty = world.Save();
    auto add = [&](auto create, int status, EventImpl::Data data) {
        world.Add(create(world.Services(), world.track, world.stave, 0, 1, status, data));
    };
    // A control change and a pitch wheel need two data bytes and get one; a channel pressure needs
    // one and gets none.
    add(CreateEvent, 0xB0, {7});
    add(CreatePitchWheel, 0xE0, {1});
    add(CreateChannelPressure, 0xD0, {});
    EXPECT_EQ(world.Save(), empty);
}

// ---- A whole song ----

struct WholeSong : ObjectFileWorld {
    // The chord and the symbol are registered before the tab and the symbol that use their names.
    // Neighbouring fields often get different values, such as the tab's false and true, so that
    // two fields swapped in a record would show.
    WholeSong() {
        KnowChord("C");
        KnowSymbol("Segno");
        track->SetInstrumentName("Piano");  // the file keeps 7 characters
        auto strings = MakeTrack(zt::ModelServices{&context, {}, &notifier, &Manager()}, "Strings", 2, 40, "Vln",
                                 0x00FF00, 0, 90, 0, TrackFlags(1, true, true, true));
        song->GetTrackList()->AddTrack(strings);
        song->GetGlobalList()->Add(CreateTimeSig(Services(), 0, 3, 4, false), 2);
        song->GetGlobalList()->Add(CreateTempo(Services(), 0, 90), 2);

        auto a = Listed({.tick = 0, .tone = 35});
        auto b = Listed({.tick = 240, .tone = 35});
        auto c = Listed({.tick = 480, .tone = 37, .duration = 120});
        c->SetNoteOptionUnrecorded(3);
        auto d = Listed({.tick = 600, .tone = 38, .duration = 120});
        // Made in the order in which loading joins them to the song: by their first note.
        EXPECT_EQ(a->TieTo(b), 0);
        EXPECT_EQ(a->TupletTo(c, 3), 0);
        EXPECT_EQ(b->SlurTo(d), 0);
        EXPECT_EQ(c->BeamTo(d, false), 0);

        auto ornament = CreateOrnament(Services(), track, stave, 720, 40, 112, 5);
        Add(ornament);
        // d already ends the slur from b, so it now holds a slur on each side. The ornament is in
        // the song before the slur reaches it.
        EXPECT_EQ(d->SlurTo(ornament), 0);  // a slur may end on an ornament

        Add(CreateEvent(Services(), track, stave, 0, 255, 0xB0, {7, 100}));
        Add(CreateChannelPressure(Services(), strings, stave, 60, 2, 0xD0, {64}));
        Add(CreatePitchWheel(Services(), track, stave, 90, 3, 0xE0, {0, 64}));
        Add(CreateSysEx(Services(), track, stave, 120, 255, 0xF0, {0x43, 0x10, 0xF7}));

        Add(CreateText(Services(), track, {1200, 300}, 3, "Andante", font, 2));
        // An empty text is kept by the file, unlike an empty lyric, so the count of texts below is
        // 2.
        Add(CreateText(Services(), strings, {10, 20}, 0, "", font, 0));
        Add(CreateLyric(Services(), track, bass, 240, -4, 6, "la", font, 1));
        Add(CreateGuitarTab(Services(), track, stave, 0, 12, "C", false, true));
        Add(CreateSymbol(Services(), strings, bass, 960, 3, "Segno", -7));

        Add(CreatePedalRegion(Services(), track, bass, 0, 960, -6));
        Add(CreatePedalUpRegion(Services(), track, bass, 960, 1200, -6));
        Add(CreateCrescendoRegion(Services(), track, stave, 0, 480, -3));
        Add(CreateDecrescendoRegion(Services(), track, stave, 480, 960, -3));
        Add(CreateLowOctaveRegion(Services(), track, bass, 0, 1920, -8));
        Add(CreateHighOctaveRegion(Services(), track, stave, 0, 1920, 14));
        Add(CreateRepeatRegion(Services(), track, stave, 1920, 2880, 12, 2));
        Add(CreateRepeatContinue(Services(), track, stave, 2880, 3840, 12, 3));
        Add(CreateMultiBarRestRegion(Services(), strings, stave, 0, 2880, 4, 4));
        Forget();
    }
};

TEST(NativeFileObjects, AWholeSongOpensAgainAsItWas) {
    WholeSong world;
    // The dump has to be taken before Load(), which puts another song in place of this one.
    std::string before = zt::test::DumpWholeSong(*world.Song());
    Bytes saved = world.Save();

    auto result = world.Load(saved);
    ASSERT_TRUE(result.success);
    // The checks back each other up: the dump compares what the model shows, the second save
    // compares the stored bytes, and the getters further down pin single values to what the
    // constructor set.
    EXPECT_EQ(zt::test::DumpWholeSong(*world.Song()), before);
    EXPECT_EQ(world.Save(), saved) << "every stored field comes back";
    // The two slurs are the one from b to d and the one from d to the ornament. The nine region
    // objects are of different classes but are counted under the one name Region.
    for (const auto& [kind, count] : std::map<std::string, int>{{"Note", 4},
                                                                {"Ties", 1},
                                                                {"Slurs", 2},
                                                                {"Triplets", 1},
                                                                {"Beam", 1},
                                                                {"Ornament", 1},
                                                                {"ControlChange", 1},
                                                                {"ChannelPressure", 1},
                                                                {"PitchWheel", 1},
                                                                {"SysExe", 1},
                                                                {"Text", 2},
                                                                {"Lyric", 1},
                                                                {"Region", 9}})
        EXPECT_EQ(result.counts[kind], count) << kind;

    // Notes are listed by tick, so the 3 set on c, at 480, must come third.
    std::vector<int> options;
    for (const auto& note : world.All<Note>()) options.push_back(note->GetNoteOption());
    EXPECT_EQ(options, (std::vector<int>{0, 0, 3, 0}));
    auto ornaments = world.All<Ornament>();
    ASSERT_EQ(ornaments.size(), 1u);
    EXPECT_EQ(ornaments[0]->GetXOffset(), 5);
    // The slur's end must be the very ornament object that the song holds, which shows that both
    // sides were linked again and not only stored.
    auto slur = ornaments[0]->GetSlurLeft();
    ASSERT_TRUE(slur);
    EXPECT_EQ(std::dynamic_pointer_cast<TieImpl>(slur)->GetToNote(), ornaments[0]);
    auto tuplets = world.All<Triplet>();
    ASSERT_EQ(tuplets.size(), 1u);
    // The tuplet was made from a to c, so b at 240 lies inside it without being one of its ends.
    EXPECT_EQ(tuplets[0]->GetFromNote()->GetTick(), 0);
    EXPECT_EQ(tuplets[0]->GetToNote()->GetTick(), 480);
    auto lyrics = world.All<Lyric>();
    ASSERT_EQ(lyrics.size(), 1u);
    EXPECT_EQ(lyrics[0]->GetStave()->GetName(), "Bass");
    EXPECT_EQ(lyrics[0]->GetTone(), -4);
    EXPECT_EQ(lyrics[0]->GetXOffset(), 6);
    EXPECT_EQ(lyrics[0]->GetAlignment(), 1);
    EXPECT_STREQ(lyrics[0]->GetFont().GetLogFont().lfFaceName, "Serif");
    auto chords = world.All<GuitarTab>();
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_FALSE(chords[0]->IsShowName());
    EXPECT_TRUE(chords[0]->IsShowMatrix());
    auto symbols = world.All<Symbol>();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->GetXOffset(), -7);
    EXPECT_EQ(symbols[0]->GetStave()->GetName(), "Bass");
    auto texts = world.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetPosition(), (std::pair{1200, 300}));
    EXPECT_EQ(texts[0]->GetPlacement(), 3);
    EXPECT_EQ(texts[0]->GetAlignment(), 2);
    auto rests = world.All<MultiBarRestRegion>();
    ASSERT_EQ(rests.size(), 1u);
    EXPECT_EQ(rests[0]->GetCount(), 4);
    EXPECT_EQ(rests[0]->GetEnd(), 2880);
    // The rest was made on the second track. Records are stored under their track, so the name
    // shows that it came back in the right section.
    EXPECT_EQ(rests[0]->GetTrack()->GetName(), "Strings");
}

// The kinds of the objects a song holds, staves included.
std::set<int> KindsIn(const ISong& song) {
    // The set tells that a kind is present, not how many objects there are. Texts and staves stand
    // in lists that the loop does not visit, so they are asked for separately.
    std::set<int> kinds;
    // The casts bring all four pointers to one type, without which the loop could not deduce the
    // type of the braced list.
    for (const NoteList* list : {song.GetNoteList(), song.GetExtrasList(), static_cast<const NoteList*>(song.GetKeySigList()),
                                 static_cast<const NoteList*>(song.GetGlobalList())}) {
        for (const auto& [key, entry] : *list)
            if (auto object = std::dynamic_pointer_cast<MusicObjectImpl>(entry)) kinds.insert(object->GetKind());
    }
    if (!zt::test::ObjectsOf<Text>(*song.GetTextList()).empty()) kinds.insert(zt::kTextKind);
    if (!song.GetStaveList()->empty()) kinds.insert(zt::kStaveKind);
    return kinds;
}

// A song holding one object of every kind of the kind table.
struct EveryKindSong : WholeSong {
    // The base constructor has already placed the notes, connectors, events, regions, time
    // signature and tempo. Here come further entries of the global list, a scale region among them
    // although it has a stave, and then the key signature and the clef, which find their lists
    // through Add().
    EveryKindSong() {
        auto* globals = Song()->GetGlobalList();
        globals->Add(CreatePad(Services(), 960, 4), 2);
        globals->Add(CreateEndOfSong(Services(), 3840), 2);
        globals->Add(CreateRepeatStart(Services(), 960), 2);
        globals->Add(CreateRepeatEnd(Services(), 1920), 2);
        globals->Add(CreateDoubleBar(Services(), 2880), 2);
        globals->Add(CreateScaleRegion(Services(), stave, 480, 150, false, 240), 2);
        Add(CreateKeySig(Services(), stave, 960, KeyRecord{2, 0, 0}));
        Add(CreateClef(Services(), bass, 1920, 2));
    }
};

// Adding a kind to the kind table takes more than the row: it needs a name, a place in the song
// file that brings it back, the names of its operations (unless its class names its own), and
// a decision whether a filtered load leaves it out. A kind that lacks one fails here.
TEST(NativeFileObjects, EveryKindOfTheTableIsWhole) {
    // The song is saved and loaded once, and KindsIn() tells what came back; each row of the table
    // is then held against that set.
    EveryKindSong world;
    const Bytes saved = world.Save();
    ASSERT_TRUE(world.Load(saved).success);
    const std::set<int> loaded = KindsIn(*world.Song());

    // Notes, MIDI events and the connectors name their operations in their own classes.
    const std::set<int> ownNames{zt::kNoteKind,          zt::kEventKind, zt::kChannelPressureKind, zt::kPitchWheelKind,
                                 zt::kSysExKind,         zt::kTieKind,   zt::kSlurKind,            zt::kTripletKind,
                                 zt::kBeamKind,          zt::kStaveKind};
    // Markers are the song's four range markers: where the play and the recording start and end
    // belong to the session, not to the file.
    const std::set<int> notInFile{zt::kMarkerKind};
    for (const auto& info : zt::kObjectKinds) {
        const std::string name(info.className);
        // Both counts are 0 or 1, so unequal means that just one of them holds: the kind came
        // back, or it is listed as not kept. A kind in both sets or in neither fails.
        EXPECT_NE(loaded.count(info.kind), notInFile.count(info.kind)) << name << ": the song file and the kind disagree";
        // The name "Stave" on any other kind is taken as the sign that its object type has no name
        // of its own.
        EXPECT_TRUE(info.kind == zt::kStaveKind || GetObjectTypeName(info.objectType) != "Stave")
            << name << " has no name of its object type";
        if (!ownNames.count(info.kind)) {
            for (auto operation : {zt::NotationOperation::Add, zt::NotationOperation::Move})
                EXPECT_FALSE(zt::NotationOperationName(info.kind, operation).empty()) << name << " has no operation name";
        }
    }

    // With every kind's flag off, what still comes is the frame of the song, which every load
    // keeps; a new kind either has a flag or joins this list knowingly.
    MidiFilter none;
    // All flags go off first, then tracks and staves are switched on again. In the other order
    // reset() would clear these two as well.
    none.Flags.reset();
    none.OverrideControlChange = false;
    none.Set(MidiFilterFlag::Tracks, true);
    none.Set(MidiFilterFlag::Staves, true);
    ASSERT_TRUE(world.file.LoadBytes(saved, 0, 0, false, false, &none).success);
    const std::set<int> frame{zt::kStaveKind, zt::kPadKind, zt::kEndOfSongKind, zt::kRepeatStartKind,
                              zt::kRepeatEndKind, zt::kDoubleBarKind, zt::kScaleRegionKind, zt::kCClefKind};
    // The check runs one way: a kind outside the frame list fails, while a frame kind that stays
    // away passes unnoticed.
    for (const int kind : KindsIn(*world.Song()))
        EXPECT_TRUE(frame.count(kind)) << zt::FindObjectKind(kind)->className << " comes in with every flag off";
}

TEST(NativeFileObjects, WhatTheFileDoesNotKeep) {
    ObjectFileWorld world;
    world.KnowChord("C");
    world.Add(CreateEvent(world.Services(), world.track, world.bass, 0, 1, 0xB0, {7, 100}));
    // The position is stored in 16 bits and read back without a sign: -5 becomes 65536 - 5 =
    // 65531, while 40 stays.
    world.Add(CreateText(world.Services(), world.track, {-5, 40}, 0, "T", world.font, 0));
    // A lyric without text does not come back at all, nor do the tab and the symbol below, whose
    // definitions the context lacks; only the chord C is known here.
    world.Add(CreateLyric(world.Services(), world.track, world.stave, 0, 0, 0, "", world.font, 0));
    world.Add(CreateGuitarTab(world.Services(), world.track, world.stave, 0, 0, "Unknown", true, true));
    world.Add(CreateSymbol(world.Services(), world.track, world.stave, 0, 0, "Unknown", 0));
    auto ornament = CreateOrnament(world.Services(), world.track, world.stave, 0, 0, 100, 0);
    // The printable flag does not survive the file: the ornament is saved with false and comes
    // back with true.
    ornament->SetPrintable(false);
    world.Add(ornament);

    ASSERT_TRUE(world.Load(world.Save()).success);
    auto events = world.All<Event>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetStave()->GetName(), "Bass") << "an event comes back on its own stave";
    auto texts = world.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetPosition(), (std::pair{65531, 40}));
    EXPECT_TRUE(world.All<Lyric>().empty());
    EXPECT_TRUE(world.All<GuitarTab>().empty());
    EXPECT_TRUE(world.All<Symbol>().empty());
    auto ornaments = world.All<Ornament>();
    ASSERT_EQ(ornaments.size(), 1u);
    EXPECT_TRUE(ornaments[0]->IsPrintable());
}

TEST(NativeFileObjects, ChordDefinitionsJoinTheContextsListOnce) {
    ObjectFileWorld world;
    world.KnowChord("G7");
    // Each tab's record carries the chord's definition, so the file holds G7 twice. The load must
    // still add it once and tell the palette once.
    world.Add(CreateGuitarTab(world.Services(), world.track, world.stave, 0, 0, "G7", true, true));
    world.Add(CreateGuitarTab(world.Services(), world.track, world.stave, 480, 0, "G7", true, true));
    world.KnowSymbol("Coda");
    world.Add(CreateSymbol(world.Services(), world.track, world.stave, 0, 0, "Coda", 0));
    Bytes saved = world.Save();

    // Opened where the definitions are unknown: each is added once.
    world.context.GetGuitarTabDefinitionList()->clear();
    world.context.GetSymbolDefinitions()->clear();
    world.Forget();
    ASSERT_TRUE(world.Load(saved).success);
    EXPECT_EQ(std::count(world.notifier.events.begin(), world.notifier.events.end(), zt::GuitarTabDefinitionsChanged),
              1)
        << "the chord palette is told once";
    EXPECT_EQ(std::count(world.notifier.events.begin(), world.notifier.events.end(), zt::SymbolDefinitionsChanged), 1);
    ASSERT_EQ(world.context.GetGuitarTabDefinitions().size(), 1u);
    EXPECT_EQ(world.context.GetGuitarTabDefinitions()[0]->GetGlyphText(), "x32010");
    ASSERT_EQ(world.context.GetSymbolDefinitions()->size(), 1u);
    EXPECT_EQ(world.All<GuitarTab>().size(), 2u);

    // Where a definition of the name is known, the known one stays; a symbol's name matches
    // the known one whatever its letter case.
    world.context.GetGuitarTabDefinitionList()->clear();
    // The known chord has the glyph text "known" in place of "x32010", which tells afterwards
    // which of the two definitions was kept.
    world.context.GetGuitarTabDefinitionList()->push_back(
        std::make_shared<zt::GuitarTabDefinition>("G7", "known", "", ""));
    world.context.GetSymbolDefinitions()->clear();
    world.KnowSymbol("CODA");
    // The events must start afresh before this load: the single change counted above would
    // otherwise spoil the 0 expected below.
    world.Forget();
    ASSERT_TRUE(world.Load(saved).success);
    EXPECT_EQ(std::count(world.notifier.events.begin(), world.notifier.events.end(), zt::GuitarTabDefinitionsChanged),
              0);
    ASSERT_EQ(world.context.GetGuitarTabDefinitions().size(), 1u);
    EXPECT_EQ(world.context.GetGuitarTabDefinitions()[0]->GetGlyphText(), "known");
    ASSERT_EQ(world.context.GetSymbolDefinitions()->size(), 1u);
    auto symbols = world.All<Symbol>();
    ASSERT_EQ(symbols.size(), 1u);
    // The loaded symbol takes the spelling of the known definition, not the "Coda" of the file.
    EXPECT_EQ(symbols[0]->GetName(), "CODA");
}

TEST(NativeFileObjects, FiltersLeaveKindsOut) {
    WholeSong world;
    Bytes saved = world.Save();
    MidiFilter filter;
    // These four switches take out more than four kinds: texts, pedal regions and symbols go with
    // them. Notes and the pitch wheel must stay.
    filter.SetLyrics(false);
    filter.SetOrnament(false);
    filter.SetGuitarTab(false);
    filter.SetSystemExclusive(false);
    ASSERT_TRUE(world.file.LoadBytes(saved, 0, 0, false, false, &filter).success);
    EXPECT_TRUE(world.Texts().empty());
    EXPECT_TRUE(world.All<Lyric>().empty());
    EXPECT_TRUE(world.All<Ornament>().empty());
    EXPECT_TRUE(world.All<PedalRegion>().empty());
    EXPECT_TRUE(world.All<GuitarTab>().empty());
    EXPECT_TRUE(world.All<Symbol>().empty());
    EXPECT_TRUE(world.All<SysEx>().empty());
    // Sysex data follows its record outside the fixed size, so a sysex that is left out must still
    // have its data stepped over, or the next record would be read from the wrong place.
    EXPECT_EQ(world.All<Note>().size(), 4u) << "the records after the left-out sysex data are read";
    EXPECT_EQ(world.All<PitchWheel>().size(), 1u);

    // Texts go out under a bit of their own; lyrics under the lyrics bit.
    ASSERT_TRUE(world.Load(saved).success);
    MidiFilter out;
    // On saving, bit 18 governs texts by themselves, whereas on loading SetLyrics(false) took out
    // both texts and lyrics.
    out.Flags.reset(18);
    auto bytes = world.file.SaveBytes(0, 74, true, &out);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(world.Load(*bytes).success);
    EXPECT_TRUE(world.Texts().empty());
    EXPECT_EQ(world.All<Lyric>().size(), 1u);
}

TEST(NativeFileObjects, SavingTheSelectionWritesOnlySelectedObjects) {
    ObjectFileWorld world;
    auto make = [&](int tick, const std::string& text) {
        auto lyric = CreateLyric(world.Services(), world.track, world.stave, tick, 0, 0, text, world.font, 0);
        world.Add(lyric);
        return lyric;
    };
    make(0, "in")->MarkSelected();
    make(240, "out");
    // The event is not selected either: a selection save leaves out MIDI events as well as
    // notation objects.
    world.Add(CreateEvent(world.Services(), world.track, world.stave, 0, 1, 0xB0, {7, 100}));
    auto bytes = world.file.SaveBytes(0, 74, false, nullptr);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(world.Load(*bytes).success);
    auto lyrics = world.All<Lyric>();
    ASSERT_EQ(lyrics.size(), 1u);
    EXPECT_EQ(lyrics[0]->GetText(), "in");
    EXPECT_TRUE(world.All<Event>().empty());
}

TEST(NativeFileObjects, AControlChangeTheFilterRefusesIsNeitherWrittenNorRead) {
    ObjectFileWorld world;
    world.Add(CreateEvent(world.Services(), world.track, world.stave, 0, 1, 0xB0, {7, 100}));
    world.Add(CreateEvent(world.Services(), world.track, world.stave, 0, 1, 0xB0, {10, 64}));
    Bytes all = world.Save();
    MidiFilter paste;
    // The third state, neither true nor false, leaves the decision to the ControlChanges bits,
    // which let through all controllers but 7.
    paste.OverrideControlChange = boost::logic::indeterminate;
    paste.ControlChanges.set();
    paste.ControlChanges.reset(7);

    auto written = world.file.SaveBytes(0, 74, true, &paste);
    ASSERT_TRUE(written);
    // One refused control change makes the file shorter by exactly one fixed record.
    EXPECT_EQ(written->size(), all.size() - 60);
    // The unfiltered bytes are loaded here, so the refusing is done by the reading side; only
    // controller 10 with its value 64 remains.
    ASSERT_TRUE(world.file.LoadBytes(all, 0, 0, false, false, &paste).success);
    auto events = world.All<Event>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->GetData(), (EventImpl::Data{10, 64}));
}

// ---- Old revisions ----

// A file of the revision with one stave (number 0, of the clef type) and one track "T" whose
// object list the caller writes. The division is 240, so file ticks are song ticks.
Bytes OldSong(int revision, int clefType, const std::function<void(ByteWriter&)>& records) {
    // Blocks are added or widened from the revision named in each condition on. The fields have no
    // names in the file and are found by position, so one wrong size here shifts all that follows.
    ByteWriter out;
    out.Text("zentavo", 20);
    out.U8(static_cast<std::uint8_t>(revision));
    if (revision < 36) {
        out.Zeros(41);
    } else {
        out.Zeros(5 * 256 + (revision >= 67 ? 256 : 0));
    }
    // The block written by the next line exists from revision 37 on: 12 bytes there, 16 in 38 to
    // 43 and 26 from 44. From 66 its size, 26, stands before it.
    if (revision >= 66) out.U16(26);
    if (revision >= 37) out.Zeros(revision == 37 ? 12 : revision <= 43 ? 16 : 26);
    out.U16(240);
    if (revision == 25) out.U16(100);
    if (revision >= 47) {
        out.U16(90);
        out.Zeros(revision >= 57 ? 180 : 90);
    }
    out.U16(0xFFFE);
    out.Text("S", revision >= 31 ? 80 : 20);
    if (revision >= 51)
        for (int word : {0, 0, 0, 0, 0, 1, 1}) out.U16(static_cast<std::uint16_t>(word));
    out.U16(0);
    // The clef type decides the tone corrections applied to some of the older records, so each
    // case picks it.
    out.U16(static_cast<std::uint16_t>(clefType));
    out.Zeros(revision >= 64 ? 8 : 4);
    out.U16(0xFFFF);  // the stave's sub-records
    out.U16(0xFFFF);  // staves
    out.U16(0xFFFF);  // globals
    // The connector section exists from revision 68 on; earlier files go straight from the globals
    // to the track.
    if (revision >= 68) out.U16(0xFFFF);
    std::size_t start = out.Size();
    out.Text("T", revision >= 31 ? 80 : 10);
    // The size is that of the whole track header, name included: 10 bytes up to revision 30, then
    // 99, 101 from 32, 103 from 40 and 105 from 53. At 74 the name takes 80 of the 105, so 25
    // zeros follow.
    std::size_t size = revision >= 53 ? 105 : revision >= 40 ? 103 : revision >= 32 ? 101 : revision == 31 ? 99 : 10;
    out.Zeros(size - (out.Size() - start));
    // The last word of the header is set over zeros already written, at start + 103 for a header
    // of 105 bytes.
    if (revision >= 32) out.PatchU16(start + size - 2, 13);
    records(out);
    out.U16(0xFFFF);
    return out.Bytes();
}

// What was read from a file of any revision is written so that it reads back as the same
// song, and that file writes the same bytes again.
void ExpectTheSameSongReadBack(ObjectFileWorld& world) {
    // The new save has another layout than the old file, so the song is compared by its dump and
    // the save with a second save. Load() replaces the world's song, so a test must make its own
    // checks before it calls this.
    const std::string song = zt::test::DumpWholeSong(*world.Song());
    const Bytes saved = world.Save();
    ASSERT_TRUE(world.Load(saved).success);
    EXPECT_EQ(zt::test::DumpWholeSong(*world.Song()), song);
    EXPECT_EQ(world.Save(), saved);
}

void Words(ByteWriter& out, std::initializer_list<int> words) {
    // Negative values wrap to 16 bits: -2 is written as 0xFFFE.
    for (int word : words) out.U16(static_cast<std::uint16_t>(word));
}

// A record with its own length: code, 2 + the fields' size, the fields.
void OwnLength(ByteWriter& out, int code, const std::function<void(ByteWriter&)>& fields) {
    // The fields are gathered first because their size goes in front of them. Ten bytes of fields
    // give the length 12 in a record of 14 bytes. Offsets named in the cases count from the code,
    // so the first field is at 4.
    ByteWriter body;
    fields(body);
    out.U16(static_cast<std::uint16_t>(code));
    out.U16(static_cast<std::uint16_t>(body.Size() + 2));
    out.Append(body);
}

void Fixed(ByteWriter& out, int revision, int code, const std::function<void(ByteWriter&)>& fields) {
    // Zeros fill the body up to the revision's size, which does not count the code: 58 for the
    // 60-byte records of revision 74. The fields must not be longer than that, as the number of
    // zeros is the difference.
    ByteWriter body;
    fields(body);
    out.U16(static_cast<std::uint16_t>(code));
    out.Append(body);
    out.Zeros(ZT2File::FixedBodySize(revision) - body.Size());
}

TEST(NativeFileObjectRevisions, EachRevisionGateReadsItsLayout) {
    // A case writes one or two records in the layout of its revision, and check() looks at what
    // the load made of them. Some records hold telling values in places their revision does not
    // use, to show that these are not read.
    struct Case {
        const char* name;
        int revision;
        int clefType;
        std::function<void(ByteWriter&)> records;
        std::function<void(ObjectFileWorld&)> check;
    } cases[] = {
        {"ornament of revision 60 under a bass clef: tone less 65, raised by the clef", 60, 1,
         [](ByteWriter& out) {
             // The tone goes 105 - 65 = 40 and then up 6 for the bass clef, to 46. The last word,
             // 9, is the horizontal offset.
             Fixed(out, 60, 14, [](ByteWriter& f) {
                 f.S32(240);
                 Words(f, {105, 0, 100, 9});
             });
         },
         [](ObjectFileWorld& w) {
             auto o = w.All<Ornament>();
             ASSERT_EQ(o.size(), 1u);
             EXPECT_EQ(o[0]->GetTone(), 46);
             EXPECT_EQ(o[0]->GetXOffset(), 9);
             EXPECT_EQ(o[0]->GetGlyph(), 100);
         }},
        {"ornament of revision 60 under a treble clef", 60, 0,
         [](ByteWriter& out) {
             // Under the treble clef the correction goes down: 105 - 65 - 6 = 34.
             Fixed(out, 60, 14, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {105, 0, 100});
             });
         },
         [](ObjectFileWorld& w) { EXPECT_EQ(w.All<Ornament>().at(0)->GetTone(), 34); }},
        {"ornament of revision 71: the tone as stored", 71, 1,
         [](ByteWriter& out) {
             // Neither the 65 nor the clef counts any more: 40 stays 40 although the stave has a
             // bass clef.
             Fixed(out, 71, 14, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {40, 0, 100});
             });
         },
         [](ObjectFileWorld& w) { EXPECT_EQ(w.All<Ornament>().at(0)->GetTone(), 40); }},
        {"code 14 of revision 33 is an ornament", 33, 0,
         [](ByteWriter& out) {
             // Revision 30 uses code 14 for a note, so the reader has to choose by the revision
             // and not by the code alone.
             Fixed(out, 33, 14, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {71, 0, 100});
             });
         },
         [](ObjectFileWorld& w) {
             EXPECT_EQ(w.All<Ornament>().size(), 1u);
             EXPECT_TRUE(w.All<Note>().empty());
         }},
        {"end mark of revision 72 in an object list: ignore from offset 14, the other flags by default", 72, 0,
         [](ByteWriter& out) {
             // The words start at offset 6, so the fifth, a 0, is the one at 14. The two 1s at 16
             // and 18 and the 0 at 20 must be passed over: end of part and end of song stay false,
             // and justify stays true.
             Fixed(out, 72, 31, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {0, 0, 0, 0, 0, 1, 1, 0});
             });
             Fixed(out, 72, 33, [](ByteWriter& f) { f.S32(480); });
         },
         [](ObjectFileWorld& w) {
             std::vector<std::shared_ptr<EndOfSong>> ends;
             int repeatEnds = 0;
             for (const auto& entry : *w.Song()->GetGlobalList()) {
                 if (auto end = std::dynamic_pointer_cast<EndOfSong>(entry.second)) ends.push_back(end);
                 repeatEnds += std::dynamic_pointer_cast<RepeatEnd>(entry.second) ? 1 : 0;
             }
             ASSERT_EQ(ends.size(), 1u);
             EXPECT_EQ((std::array{ends[0]->IsIgnore(), ends[0]->IsEndOfPart(), ends[0]->IsEndOfSong(),
                                   ends[0]->IsJustifySystem()}),
                       (std::array{false, false, false, true}));
             EXPECT_EQ(repeatEnds, 1);
         }},
        {"text of revision 28: a fixed record with a 16-bit tick", 28, 0,
         [](ByteWriter& out) {
             // With a 16-bit tick and one further word, the text starts at offset 6.
             Fixed(out, 28, 11, [](ByteWriter& f) {
                 Words(f, {0, 0});
                 f.Text("Tiny", 5);
             });
         },
         [](ObjectFileWorld& w) {
             auto t = w.Texts();
             ASSERT_EQ(t.size(), 1u);
             EXPECT_EQ(t[0]->GetText(), "Tiny");
         }},
        {"ornament of revision 45 has no offset", 45, 0,
         [](ByteWriter& out) {
             // The 9 stands where later revisions keep the offset; it must not be taken for one.
             Fixed(out, 45, 14, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {71, 0, 100, 9});
             });
         },
         [](ObjectFileWorld& w) { EXPECT_EQ(w.All<Ornament>().at(0)->GetXOffset(), 0); }},
        {"pedal region of revision 70 under a bass clef reads 12 higher; a repeat region does not", 70, 1,
         [](ByteWriter& out) {
             // The bass clef raises this tone from 20 to 32. The repeat region below stores the
             // same 20 under the same clef and keeps it, so the correction depends on the kind of
             // region.
             Fixed(out, 70, 41, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {20, 0});
                 f.S32(480);
             });
             Fixed(out, 70, 46, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {20, 0});
                 f.S32(480);
                 f.S32(2);
             });
         },
         [](ObjectFileWorld& w) {
             EXPECT_EQ(w.All<PedalRegion>().at(0)->GetTone(), 32);
             EXPECT_EQ(w.All<PedalRegion>().at(0)->GetEnd(), 480);
             EXPECT_EQ(w.All<RepeatRegion>().at(0)->GetTone(), 20);
             EXPECT_EQ(w.All<RepeatRegion>().at(0)->GetNumber(), 2);
         }},
        {"pedal region of revision 70 under a treble clef keeps its tone", 70, 0,
         [](ByteWriter& out) {
             Fixed(out, 70, 41, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {20, 0});
                 f.S32(480);
             });
         },
         [](ObjectFileWorld& w) { EXPECT_EQ(w.All<PedalRegion>().at(0)->GetTone(), 20); }},
        {"text of revision 34: no font, no position", 34, 0,
         [](ByteWriter& out) {
             // With neither in the record, the text gets the template's font and the position 0,
             // 0.
             OwnLength(out, 11, [](ByteWriter& f) {
                 f.S32(0);
                 f.U16(0);
                 f.Text("Old", 4);
             });
         },
         [](ObjectFileWorld& w) {
             auto t = w.Texts();
             ASSERT_EQ(t.size(), 1u);
             EXPECT_EQ(t[0]->GetText(), "Old");
             EXPECT_EQ(t[0]->GetPosition(), (std::pair{0, 0}));
             EXPECT_TRUE(t[0]->GetFont().HasBlock()) << "the font template";
         }},
        {"text of revision 42: font and position, no alignment", 42, 0,
         [](ByteWriter& out) {
             // The 90 bytes hold the font, and the three words after it are x, y and placement.
             // The letters follow at once, as there is no alignment word yet.
             OwnLength(out, 11, [](ByteWriter& f) {
                 f.S32(0);
                 f.U16(0xFFFF);
                 f.Zeros(90);
                 Words(f, {50, 60, 1});
                 f.Text("Mid", 4);
             });
         },
         [](ObjectFileWorld& w) {
             auto t = w.Texts();
             ASSERT_EQ(t.size(), 1u);
             EXPECT_EQ(t[0]->GetText(), "Mid");
             EXPECT_EQ(t[0]->GetPosition(), (std::pair{50, 60}));
             EXPECT_EQ(t[0]->GetPlacement(), 1);
         }},
        {"lyric of revision 41: font, no offset, tone less 65", 41, 0,
         [](ByteWriter& out) {
             // 70 - 65 = 5, with no treble clef correction, unlike the ornament above.
             OwnLength(out, 12, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {70, 0});
                 f.Zeros(90);
                 f.Text("doh", 4);
             });
         },
         [](ObjectFileWorld& w) {
             auto l = w.All<Lyric>();
             ASSERT_EQ(l.size(), 1u);
             EXPECT_EQ(l[0]->GetText(), "doh");
             EXPECT_EQ(l[0]->GetTone(), 5);
         }},
        {"chord of revision 63: both shown, the definition at offset 12", 63, 0,
         [](ByteWriter& out) {
             // Code and length take 4 bytes, the tick 4 and the two words 4, which puts the
             // definition at 12. The stored tone of 0 is lowered by 6 for the clef, but 65 is not
             // taken off.
             OwnLength(out, 17, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {0, 0});
                 f.Append(zt::GuitarTabDefinition("Dm", "xx0231", "", "").ToBytes());
             });
         },
         [](ObjectFileWorld& w) {
             auto c = w.All<GuitarTab>();
             ASSERT_EQ(c.size(), 1u);
             EXPECT_EQ(c[0]->GetName(), "Dm");
             EXPECT_TRUE(c[0]->IsShowName());
             EXPECT_TRUE(c[0]->IsShowMatrix());
             EXPECT_EQ(c[0]->GetTone(), -6) << "treble clef correction";
             EXPECT_TRUE(zt::FindGuitarTabDefinition(w.context.GetGuitarTabDefinitions(), "Dm"));
         }},
        {"symbol of revision 60 under a bass clef", 60, 1,
         [](ByteWriter& out) {
             // 65 - 65 = 0, then raised by 6 for the bass clef.
             OwnLength(out, 70, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {65, 0, 4});
                 f.Append(SymbolDefinition("Fermata", "Music", 20, "U", 0, 0).ToBytes());
             });
         },
         [](ObjectFileWorld& w) {
             auto s = w.All<Symbol>();
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0]->GetTone(), 6);
             EXPECT_EQ(s[0]->GetXOffset(), 4);
         }},
        {"control change of revision 29: a 16-bit tick", 29, 0,
         [](ByteWriter& out) { Fixed(out, 29, 6, [](ByteWriter& f) {
                                   // The tick takes one word; the channel, 2, and the two data
                                   // bytes, 64 and 127, take a word each.
                                   Words(f, {960, 0, 2, 64, 127});
                               }); },
         [](ObjectFileWorld& w) {
             auto e = w.All<Event>();
             ASSERT_EQ(e.size(), 1u);
             EXPECT_EQ(e[0]->GetTick(), 960);
             EXPECT_EQ(e[0]->GetData(), (EventImpl::Data{64, 127}));
             EXPECT_EQ(e[0]->GetChannel(), 2);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectFileWorld world;
        ASSERT_TRUE(world.Load(OldSong(c.revision, c.clefType, c.records)).success);
        c.check(world);
        ExpectTheSameSongReadBack(world);
    }
}

// A note record of the revision's layout: each field sits right after the ones before it.
void OldNote(ByteWriter& out, int revision) {
    // At revision 74 the fields add up to 58 bytes and fill the fixed body completely; at revision
    // 30 they come to 24, and at 28 to 22 because the tick is shorter.
    Fixed(out, revision, 15, [revision](ByteWriter& f) {
        revision >= 30 ? f.S32(480) : f.U16(480);
        if (revision >= 56) Words(f, {4, -2, 6});  // play start, duration and horizontal offsets
        // Up to revision 60 the tone is stored 65 higher, so 100 stands for 35.
        Words(f, {revision < 61 ? 35 + 65 : 35, 120, 90, 0xFFFF, 255, 0, 0});
        if (revision >= 45) {
            Words(f, {255, 255, 255, 255, 255, 255, 255});
        } else {
            Words(f, {255, 255, 255});
        }
        if (revision >= 34) Words(f, {1, 1});  // tail hidden, head flipped
        if (revision >= 49) Words(f, {0});
        if (revision >= 56) Words(f, {1});  // grace
        // From 58 to 71 this word holds two bytes: the low one is 1, the high one 0xFE, which is
        // -2, the accidental offset. From 72 that offset has a word of its own, the next one.
        if (revision >= 54) Words(f, {revision >= 58 && revision < 72 ? 0xFE01 : 1});
        if (revision >= 72) Words(f, {-2});
        if (revision >= 55) Words(f, {1, 0});  // staccato, normal head
        if (revision >= 69) Words(f, {5});
        if (revision >= 39) Words(f, {0});
    });
}

TEST(NativeFileObjectRevisions, NotesOfEveryRevisionReadTheirFieldsAndWriteThemBack) {
    // 28 lies before the first gate of OldNote() and 74 after the last. Each revision between them
    // is the first of some gate, so a reader whose gate opens too late fails here.
    for (int revision : {28, 30, 34, 39, 45, 49, 54, 55, 56, 58, 61, 69, 72, 74}) {
        SCOPED_TRACE(revision);
        ObjectFileWorld world;
        ASSERT_TRUE(world.Load(OldSong(revision, 0, [revision](ByteWriter& out) { OldNote(out, revision); })).success);
        auto notes = world.All<Note>();
        ASSERT_EQ(notes.size(), 1u);
        const auto& note = *notes[0];
        EXPECT_EQ(note.GetTick(), 480);
        EXPECT_EQ(note.GetTone(), 35);
        EXPECT_EQ(note.GetDuration(), 120);
        EXPECT_EQ(note.GetVelocity(), 90);
        // A field that a revision lacks must come back with its default, so from here on the
        // expected values turn on the revision.
        EXPECT_EQ(note.IsHeadFlipped(), revision >= 34);
        EXPECT_EQ(note.GetArticulation(), revision >= 55 ? Note::kStaccato : 1);
        EXPECT_EQ(note.IsGraceNote(), revision >= 56 ? 1 : 0);
        EXPECT_EQ(note.GetPlayStartOffset(), revision >= 56 ? 4 : 0);
        EXPECT_EQ(note.GetAccidentalOffset(), revision >= 58 ? -2 : 0);
        EXPECT_EQ(note.GetNoteOption(), revision >= 69 ? 5 : 0);
        ExpectTheSameSongReadBack(world);
    }
}

// ---- Damaged records ----

TEST(NativeFileObjectDamage, LengthsThatRunPastTheirRecordOrTheFileAreRefused) {
    struct Case {
        const char* name;
        std::function<void(ByteWriter&)> records;
    } cases[] = {
        {"sysex data past the end of the file",
         [](ByteWriter& out) {
             // The record claims 500 bytes of data, but only the two-byte end code follows it.
             Fixed(out, 74, 21, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {0, 0, 500});
             });
         }},
        {"chord definition past its record",
         [](ByteWriter& out) {
             OwnLength(out, 17, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {0, 0, 1, 1});
                 // The length byte announces 40 bytes where two are left in the record.
                 f.U8(40);
                 f.Text("C", 2);
             });
         }},
        {"symbol definition past its record",
         [](ByteWriter& out) {
             OwnLength(out, 70, [](ByteWriter& f) {
                 f.S32(0);
                 Words(f, {0, 0, 0});
                 // The 9 is the last byte of the record, so nothing of the announced length is
                 // there.
                 f.U8(9);
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectFileWorld world;
        // The pointer is kept to show that a failed load leaves the very same song in place; an
        // equal song built anew would not pass.
        auto before = world.Song();
        zt::test::LogCapture log;
        EXPECT_FALSE(world.Load(OldSong(74, 0, c.records)).success);
        EXPECT_EQ(world.Song(), before);
        EXPECT_TRUE(Logged(log, "Error loading Load File"));
    }
}

TEST(NativeFileObjectDamage, ATimeBeyondTheSongsTicksIsRefused) {
    ObjectFileWorld world;
    Bytes file = OldSong(74, 0, [](ByteWriter& out) {
        Fixed(out, 74, 14, [](ByteWriter& f) {
            // 0x7FFFFFF0 is 15 short of the largest signed 32-bit tick, so the file loads at its
            // own place, but moved by 1000 ticks the time would overflow.
            f.S32(0x7FFFFFF0);
            Words(f, {0, 0, 100});
        });
    });
    ASSERT_TRUE(world.Load(file).success);
    auto loaded = world.Song();
    EXPECT_FALSE(world.file.LoadBytes(file, 0, 1000, false, false, nullptr).success) << "placed 1000 ticks later";
    EXPECT_EQ(world.Song(), loaded);
}

TEST(NativeFileObjectDamage, RecordsOnStavesTheFileLacksAreDroppedAndTheLoadGoesOn) {
    ObjectFileWorld world;
    // Three records on missing staves come first and two good ones after them. A reader that lost
    // its place on a dropped record would miss the good ones.
    auto result = world.Load(OldSong(74, 0, [](ByteWriter& out) {
        Fixed(out, 74, 14, [](ByteWriter& f) {
            f.S32(0);
            Words(f, {0, 300, 100});
        });  // past the stave table
        Fixed(out, 74, 41, [](ByteWriter& f) {
            f.S32(0);
            Words(f, {0, 7});
            f.S32(10);
        });  // an empty entry
        OwnLength(out, 12, [](ByteWriter& f) {
            f.S32(0);
            Words(f, {0, 9});
            f.Zeros(94);
            f.Text("la", 3);
        });
        Fixed(out, 74, 18, [](ByteWriter& f) {
            f.S32(0);
            Words(f, {0, 0, 64});
        });
        // A lyric whose text has no terminating zero takes the rest of its record.
        OwnLength(out, 12, [](ByteWriter& f) {
            f.S32(0);
            Words(f, {0, 0});
            f.Zeros(94);
            // The two letters end the record with no zero behind them. The text must stop at the
            // record's end and not run on into the end code.
            f.U8('a');
            f.U8('b');
        });
    }));
    ASSERT_TRUE(result.success);
    EXPECT_TRUE(world.All<Ornament>().empty());
    EXPECT_TRUE(world.All<PedalRegion>().empty());
    EXPECT_EQ(world.All<ChannelPressure>().size(), 1u);
    auto lyrics = world.All<Lyric>();
    ASSERT_EQ(lyrics.size(), 1u);
    EXPECT_EQ(lyrics[0]->GetText(), "ab");
}

}  // namespace
