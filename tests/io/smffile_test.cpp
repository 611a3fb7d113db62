// The Standard MIDI File chunk and event layer: the header, reading events with running status,
// and the exact bytes the writer produces.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "io/smffile.h"
#include "io/smftrack.h"
#include "support/smf_bytes.h"
#include "support/temp_dir.h"

namespace {

using zt::io::SmfEvent;
using zt::io::SmfFile;
using zt::io::SmfTrack;
using zt::test::SmfHeaderBytes;
using zt::test::SmfTrackBytes;
using Bytes = zt::test::SmfBytes;

// A track chunk around the bytes given as they stand.
Bytes Chunk(const Bytes& body) {
    // Puts an eight-byte chunk header, four of type and four of length, in front of the body. A
    // body of 4 bytes therefore makes a chunk of 12, which the offsets in the tests below count
    // on.
    return SmfTrackBytes().Raw(body).Chunk();
}

// A format 0 file of one track of the bytes given, at 96 ticks a crotchet.
Bytes FileOf(const Bytes& trackBody) {
    // No end-of-track event is added, so a body without one tests how the reader behaves when the
    // bytes simply run out.
    return zt::test::SmfFileBytes(0, 96, {SmfTrackBytes().Raw(trackBody)});
}

// One event copied out of the reader with the answer of the read that gave it, so that whole
// tracks can be compared with tables.
struct ReadEvent {
    // 0x80 for channel and system messages alike, 0xF0 for system exclusive, 0xFF for meta events.
    std::uint8_t kind;
    // The full status byte, channel included, such as 0xC3. For a meta event it is the meta type
    // instead, so end of track is 0x2F here and not 0xFF.
    std::uint8_t status;
    Bytes data;
    std::uint32_t delta;
    // The answer of ReadEvent: 0 while the track goes on, anything else when reading must stop.
    int end;
};

// Every event of the first track, with the end flag each read answered.
std::vector<ReadEvent> ReadAll(const Bytes& file, std::string* error = nullptr) {
    SmfFile smf;
    const auto header = smf.OpenBytes(file);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns a vector.
    EXPECT_TRUE(header) << header.Error();
    SmfTrack track;
    EXPECT_EQ(track.Open(smf, 0), 1);
    std::vector<ReadEvent> events;
    // The bound turns a reader that fails to report its end into a failed check of IsAtEnd below
    // instead of a test that hangs.
    for (int guard = 0; guard < 100; ++guard) {
        SmfEvent event;
        const int end = track.ReadEvent(event);
        // When the bytes run out or an event is damaged, the last read ends the track without an
        // event, and that read is left out of the list. An end-of-track event comes with its end
        // flag in the same read, so it is kept with end set to 1.
        if (event.kind != SmfEvent::kNone)
            events.push_back({event.kind, event.status, Bytes(event.data.begin(), event.data.end()), event.delta, end});
        if (end != 0) break;
    }
    // Holds for a damaged track too: an error also puts the track at its end, and only the error
    // text tells the two apart.
    EXPECT_EQ(track.IsAtEnd(), 1);
    if (error != nullptr) *error = track.Error();
    return events;
}

// Each case spoils one thing in a header. 0xE728 has its top bit set, which marks SMPTE time
// instead of ticks a crotchet, and the length bytes 0, 0, 1, 0 claim 256 bytes where 6 follow.
TEST(SmfFileTest, HeaderIsCheckedBeforeAnythingIsRead) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"RIFF file", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96}, "not a MIDI file"},
        {"short header", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, "too short"},
        {"division 0", SmfHeaderBytes(1, 1, 0), "time division of 0"},
        {"SMPTE division", SmfHeaderBytes(1, 1, 0xE728), "SMPTE"},
        {"header length 4", {'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 1, 0, 1, 0, 96}, "header is too short"},
        {"header longer than file", {'M', 'T', 'h', 'd', 0, 0, 1, 0, 0, 1, 0, 1, 0, 96}, "runs past the end"},
    };
    for (const auto& c : cases) {
        SmfFile smf;
        const auto header = smf.OpenBytes(c.bytes);
        EXPECT_FALSE(header) << c.name;
        EXPECT_FALSE(smf.IsOpen()) << c.name;
        EXPECT_NE(header.Error().find(c.error), std::string::npos) << c.name << ": " << header.Error();
        // A refused file leaves nothing behind: the object is not open and holds no bytes of it.
        EXPECT_TRUE(smf.Image().empty()) << c.name;
    }
}

TEST(SmfFileTest, OpensFromDiskAndRefusesASecondOpen) {
    zt::test::TempDir dir;
    const auto path = dir.Path() / "one.mid";
    const Bytes bytes = FileOf({0x00, 0xFF, 0x2F, 0x00});
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    SmfFile smf;
    // A failed Open leaves the object closed, so the same object can open the right file next.
    EXPECT_EQ(smf.Open(dir.Path() / "missing.mid").Error(), "Unable to open file");
    const auto header = smf.Open(path);
    ASSERT_TRUE(header) << header.Error();
    EXPECT_EQ(header->format, 0);
    EXPECT_EQ(header->trackCount, 1);
    EXPECT_EQ(header->division, 96);
    EXPECT_EQ(header->length, 6u);
    EXPECT_EQ(smf.Header().division, 96);
    // The image begins after the 14 header bytes. The file has 14 + 8 + 4 = 26 bytes, so 12
    // remain.
    EXPECT_EQ(smf.Image().size(), bytes.size() - 14);
    // An open object refuses even its own path, and the refusal must not disturb what is already
    // loaded.
    const auto second = smf.Open(path);
    EXPECT_FALSE(second);
    EXPECT_NE(second.Error().find("already open"), std::string::npos) << second.Error();
    EXPECT_EQ(smf.Header().division, 96) << "the open file stays as it was";
    smf.Close();
    EXPECT_TRUE(smf.Image().empty());
}

// Chunks are found by adding up lengths, so one false length makes everything from that chunk on
// unreachable while the chunks before it stay usable.
TEST(SmfFileTest, ChunksAreFoundByLengthAndALyingLengthIsRefused) {
    Bytes file = SmfHeaderBytes(1, 3, 96);
    for (const Bytes& body : {Bytes{0x00, 0xFF, 0x2F, 0x00}, Bytes{0x00, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00}}) {
        const Bytes chunk = Chunk(body);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    // The third chunk claims 100 bytes and holds 2.
    const Bytes liar{'M', 'T', 'r', 'k', 0, 0, 0, 100, 0x00, 0xC0};
    file.insert(file.end(), liar.begin(), liar.end());

    SmfFile smf;
    ASSERT_TRUE(smf.OpenBytes(file));
    // Offsets are counted from the start of the image, not of the file. The first chunk takes 8 +
    // 4 bytes, so the second begins at 12.
    EXPECT_EQ(*smf.FindChunk(0), 0u);
    EXPECT_EQ(*smf.FindChunk(1), 12u);
    // Counts the chunks that are really there, not the 3 the header announces.
    EXPECT_EQ(smf.CountChunks(), 2u);
    EXPECT_FALSE(smf.FindChunk(2));
    EXPECT_NE(smf.FindChunk(2).Error().find("runs past the end"), std::string::npos);
    SmfTrack track;
    // 0 means the chunk could not be opened, and the track object can be tried again. 1 means
    // open, and -1 below means this object already has a track.
    EXPECT_EQ(track.Open(smf, 2), 0);
    EXPECT_EQ(track.Error(), smf.FindChunk(2).Error()) << "the track says why it did not open";
    EXPECT_EQ(track.Open(smf, 1), 1);
    EXPECT_EQ(track.Open(smf, 0), -1);
}

TEST(SmfFileTest, ChunksOfOtherTypesAreSteppedOverAndOnlyTracksCount) {
    Bytes file = SmfHeaderBytes(1, 2, 96);
    auto append = [&file](const Bytes& bytes) { file.insert(file.end(), bytes.begin(), bytes.end()); };
    Bytes vendor = Chunk({1, 2, 3});
    // Only the type is overwritten. The length after it stays right, and that is what lets the
    // reader step over the chunk.
    std::copy_n("XFIH", 4, vendor.begin());
    Bytes between = Chunk(Bytes(10, 0x7F));
    std::copy_n("MThd", 4, between.begin());  // a header where a track would be is no track either
    append(vendor);
    append(Chunk({0x00, 0xC0, 0x05, 0x00, 0xFF, 0x2F, 0x00}));
    append(between);
    append(Chunk({0x00, 0xC0, 0x09, 0x00, 0xFF, 0x2F, 0x00}));

    SmfFile smf;
    ASSERT_TRUE(smf.OpenBytes(file));
    EXPECT_EQ(*smf.FindChunk(0), 11u);
    // The foreign chunk takes 8 + 3 = 11 bytes, the first track 8 + 7 = 15 and the false header 8
    // + 10 = 18, so the second track begins at 44.
    EXPECT_EQ(*smf.FindChunk(1), 11u + 15 + 18);
    EXPECT_EQ(smf.CountChunks(), 2u);
    const auto third = smf.FindChunk(2);
    EXPECT_FALSE(third);
    EXPECT_NE(third.Error().find("holds 2 track(s)"), std::string::npos) << third.Error();
    for (std::size_t n = 0; n < 2; ++n) {
        SmfTrack track;
        // The index counts tracks, not chunks: track 1 is the fourth chunk of this file.
        ASSERT_EQ(track.Open(smf, n), 1);
        SmfEvent event;
        track.ReadEvent(event);
        ASSERT_EQ(event.data.size(), 1u);
        // The program number, 5 or 9, shows which of the two tracks was opened.
        EXPECT_EQ(event.data[0], n == 0 ? 5 : 9);
    }
}

// The length field decides where the first chunk begins: 8 + 10 = 18 here. A reader that assumed
// 14 would take the four extra bytes for a chunk type.
TEST(SmfFileTest, ALongerHeaderIsSteppedOver) {
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 10, 0, 0, 0, 1, 0, 96, 0xAA, 0xBB, 0xCC, 0xDD};
    const Bytes chunk = Chunk({0x00, 0xFF, 0x2F, 0x00});
    file.insert(file.end(), chunk.begin(), chunk.end());
    SmfFile smf;
    const auto header = smf.OpenBytes(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 10u);
    SmfTrack track;
    ASSERT_EQ(track.Open(smf, 0), 1);
    SmfEvent event;
    EXPECT_EQ(track.ReadEvent(event), 1);
    EXPECT_EQ(event.kind, SmfEvent::kMeta);
    EXPECT_EQ(event.status, 0x2F);
}

// An event that starts with a data byte takes the last channel status, or 0x90 if there was none.
// Deltas hold seven bits a byte, so 0x81 0x00 is 1 * 128 + 0 = 128. Bytes after the end-of-track
// event are not read, and a system exclusive event keeps its closing 0xF7 as data.
TEST(SmfTrackTest, EventsAreReadWithRunningStatus) {
    struct Case {
        const char* name;
        Bytes body;
        std::vector<ReadEvent> events;
    } cases[] = {
        {"running status",
         {0x00, 0x90, 0x3C, 0x64, 0x00, 0x3C, 0x00},
         {{0x80, 0x90, {0x3C, 0x64}, 0, 0}, {0x80, 0x90, {0x3C, 0x00}, 0, 0}}},
        {"no status byte at all reads as a note-on", {0x00, 0x3C, 0x64}, {{0x80, 0x90, {0x3C, 0x64}, 0, 0}}},
        {"one data byte for a program change; two-byte delta",
         {0x81, 0x00, 0xC3, 0x19, 0x05, 0x1A},
         {{0x80, 0xC3, {0x19}, 128, 0}, {0x80, 0xC3, {0x1A}, 5, 0}}},
        {"meta and system exclusive keep the running status",
         {0x00, 0xB1, 0x07, 0x64, 0x00, 0xFF, 0x01, 0x02, 'h', 'i', 0x00, 0xF0, 0x02, 0x01, 0xF7, 0x00, 0x0A, 0x00},
         {{0x80, 0xB1, {0x07, 0x64}, 0, 0},
          {0xFF, 0x01, {'h', 'i'}, 0, 0},
          {0xF0, 0xF0, {0x01, 0xF7}, 0, 0},
          {0x80, 0xB1, {0x0A, 0x00}, 0, 0}}},
        {"end of track is delivered with the end flag",
         {0x00, 0x90, 0x3C, 0x64, 0x60, 0xFF, 0x2F, 0x00, 0x00, 0x90, 0x40, 0x40},
         {{0x80, 0x90, {0x3C, 0x64}, 0, 0}, {0xFF, 0x2F, {}, 0x60, 1}}},
        {"a system message has no data bytes",
         {0x00, 0xF8, 0x00, 0x90, 0x3C, 0x64},
         {{0x80, 0xF8, {}, 0, 0}, {0x80, 0x90, {0x3C, 0x64}, 0, 0}}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto events = ReadAll(FileOf(c.body), &error);
        EXPECT_TRUE(error.empty()) << c.name << ": " << error;
        // Must stop the test on a mismatch, because the loop below indexes the expected events by
        // the count of those read.
        ASSERT_EQ(events.size(), c.events.size()) << c.name;
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, c.events[i].kind) << c.name << " event " << i;
            EXPECT_EQ(events[i].status, c.events[i].status) << c.name << " event " << i;
            EXPECT_EQ(events[i].data, c.events[i].data) << c.name << " event " << i;
            EXPECT_EQ(events[i].delta, c.events[i].delta) << c.name << " event " << i;
            EXPECT_EQ(events[i].end, c.events[i].end) << c.name << " event " << i;
        }
    }
}

// Events before the damage are still delivered, and good counts them. The length 0x8F 0xFF 0xFF
// 0x7F means 33554431 bytes where one is left. After the system status 0xF4 a bare data byte has
// no status to run on, unlike at the start of a track, where 0x90 is assumed.
TEST(SmfTrackTest, ADamagedEventEndsTheTrackWithAnError) {
    struct Case {
        const char* name;
        Bytes body;
        std::size_t good;
        const char* error;
    } cases[] = {
        {"meta longer than the chunk", {0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x01, 0x7F, 'a'}, 1, "meta event"},
        {"huge system exclusive length", {0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0x7F, 0x01}, 0, "system exclusive"},
        {"delta cut off", {0x00, 0x90, 0x3C, 0x64, 0x81}, 1, "cut off"},
        {"message cut off", {0x00, 0x90, 0x3C}, 0, "cut off"},
        {"status byte inside a message", {0x00, 0x90, 0x3C, 0x90, 0x3C, 0x64}, 0, "cut off by a status byte"},
        {"data under a system status", {0x00, 0xF4, 0x00, 0x3C}, 1, "follows no status"},
        {"length cut off", {0x00, 0xFF, 0x03, 0x80}, 0, "meta event"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto events = ReadAll(FileOf(c.body), &error);
        // The damaged event itself is not handed out, not even in part.
        EXPECT_EQ(events.size(), c.good) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

TEST(SmfTrackTest, ATrackWithoutEndOfTrackEndsWithItsBytes) {
    SmfFile smf;
    ASSERT_TRUE(smf.OpenBytes(FileOf({0x00, 0x90, 0x3C, 0x64})));
    SmfTrack track;
    ASSERT_EQ(track.Open(smf, 0), 1);
    SmfEvent event;
    // The last event is still answered with 0. Only the next read finds no bytes left, so a caller
    // must check the kind before using the event.
    EXPECT_EQ(track.ReadEvent(event), 0);
    EXPECT_EQ(event.kind, SmfEvent::kChannel);
    EXPECT_EQ(track.ReadEvent(event), 1);
    EXPECT_EQ(event.kind, SmfEvent::kNone);
    // Running out of bytes between two events is a normal end, not an error.
    EXPECT_FALSE(track.Failed());
}

// The bytes of one track chunk's events, written with the given steps.
template <typename Steps>
Bytes Written(Steps steps) {
    SmfFile smf;
    EXPECT_TRUE(smf.CreateInMemory(1, 96));
    {
        // The track goes out of scope before the file is closed. No call here ends the chunk, so
        // the steps need only write their events.
        SmfTrack track;
        // The answer is the size of the chunk header, four bytes of type and four of length.
        EXPECT_EQ(track.Begin(smf), 8);
        steps(track);
    }
    smf.Close();
    const Bytes all = smf.Bytes();
    EXPECT_GE(all.size(), 22u);
    // The length field sits at 14 + 4 = 18, after the file header and the chunk type, and the
    // events begin at 22.
    const auto length = zt::io::ReadBigEndian32(std::span(all).subspan(18));
    EXPECT_EQ(length, all.size() - 22) << "the chunk length is patched to the bytes written";
    // Only the events are returned. The writer adds no end-of-track event of its own, so the
    // expected bytes hold just what the steps wrote.
    return Bytes(all.begin() + 22, all.end());
}

TEST(SmfTrackTest, WriterProducesTheseBytes) {
    const Bytes noteOn{0x90, 0x3C, 0x64};
    const Bytes noteOn2{0x90, 0x40, 0x64};
    // The second note has the same status as the first, so its 0x90 is left out and only the delta
    // 0x0A and two data bytes follow.
    EXPECT_EQ(Written([&](SmfTrack& t) {
                  t.WriteChannelEvent(0, noteOn);
                  t.WriteChannelEvent(10, noteOn2);
              }),
              (Bytes{0x00, 0x90, 0x3C, 0x64, 0x0A, 0x40, 0x64}));
    // A meta event ends the writer's running status, so 0x90 is written again. The reader is more
    // lenient and lets the status run on across one.
    EXPECT_EQ(Written([&](SmfTrack& t) {
                  t.WriteChannelEvent(0, noteOn);
                  t.WriteMetaEvent(0x01, 0, Bytes{'x'});
                  t.WriteChannelEvent(10, noteOn2);
              }),
              (Bytes{0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x01, 0x01, 'x', 0x0A, 0x90, 0x40, 0x64}));
    EXPECT_EQ(Written([&](SmfTrack& t) {
                  t.WriteChannelEvent(0, noteOn);
                  // The answer counts the data bytes given, the closing 0xF7 among them. The 0xF0
                  // and the length byte 0x05 are added by the writer.
                  EXPECT_EQ(t.WriteSysExEvent(0, Bytes{0x7E, 0x7F, 0x09, 0x01, 0xF7}), 5);
                  t.WriteChannelEvent(0, noteOn2);
              }),
              (Bytes{0x00, 0x90, 0x3C, 0x64, 0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0x90, 0x40, 0x64}));
    // System messages never run on, and the channel message after one carries its status.
    EXPECT_EQ(Written([&](SmfTrack& t) {
                  t.WriteChannelEvent(0, noteOn);
                  t.WriteChannelEvent(0, Bytes{0xF8});
                  t.WriteChannelEvent(0, Bytes{0xF8});
                  t.WriteChannelEvent(0, noteOn2);
              }),
              (Bytes{0x00, 0x90, 0x3C, 0x64, 0x00, 0xF8, 0x00, 0xF8, 0x00, 0x90, 0x40, 0x64}));
    // A first message of bare data bytes gets the running status written before it.
    EXPECT_EQ(Written([&](SmfTrack& t) {
                  // The writer starts out with 0x90 as its running status, the same one the reader
                  // assumes at the start of a track.
                  t.WriteChannelEvent(0, Bytes{0x3C, 0x64});
              }),
              (Bytes{0x00, 0x90, 0x3C, 0x64}));
}

// A delta is held to 0 through 0x0FFFFFFF, the most that four bytes of seven bits can carry. So
// 0x7FFFFFFF is written like the maximum and -5 like 0, while 128 is the first value to need two
// bytes.
TEST(SmfTrackTest, DeltasAndDataBytesAreHeldToTheFormat) {
    struct Case {
        std::int64_t delta;
        Bytes bytes;
    } cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        {-5, {0x00}},
    };
    for (const auto& c : cases) {
        Bytes expected = c.bytes;
        expected.insert(expected.end(), {0xC0, 0x05});
        EXPECT_EQ(Written([&](SmfTrack& t) { t.WriteChannelEvent(c.delta, Bytes{0xC0, 0x05}); }), expected) << c.delta;
    }
    // Data bytes of 8 bits would read as status bytes.
    EXPECT_EQ(Written([&](SmfTrack& t) {
                  // The values are clamped, not masked: 0xBC becomes 0x7F, where dropping the top
                  // bit would give 0x3C.
                  t.WriteChannelEvent(0, Bytes{0x90, 0xBC, 0xFF});
              }),
              (Bytes{0x00, 0x90, 0x7F, 0x7F}));
    EXPECT_EQ(SmfTrack::DataByte(300), 127);
    EXPECT_EQ(SmfTrack::DataByte(-3), 0);
    EXPECT_EQ(SmfTrack::DataByte(64), 64);
}

TEST(SmfTrackTest, WrittenFileReadsBackWithHeaderAndTwoChunks) {
    zt::test::TempDir dir;
    const auto path = dir.Path() / "out.mid";
    {
        SmfFile smf;
        const auto created = smf.Create(path, 2, 480);
        ASSERT_TRUE(created) << created.Error();
        EXPECT_EQ(created->division, 480);
        // A file being written refuses a second Create, even with the same arguments.
        EXPECT_FALSE(smf.Create(path, 2, 480));
        for (int n = 0; n < 2; ++n) {
            // A new track object each time round, gone before the next one begins, so the two
            // chunks follow one another.
            SmfTrack track;
            ASSERT_EQ(track.Begin(smf), 8);
            // A track that has begun refuses to begin again, and the events written after the
            // refusal still land in its chunk.
            EXPECT_EQ(track.Begin(smf), -1);
            track.WriteChannelEvent(0, Bytes{0x90, static_cast<std::uint8_t>(60 + n), 0x64});
            // Same status as the event before, so this one is stored without it. The delta 240
            // takes two bytes, 0x81 0x70, or 1 * 128 + 112.
            track.WriteChannelEvent(240, Bytes{0x90, static_cast<std::uint8_t>(60 + n), 0x00});
            track.WriteMetaEvent(0x2F, 0, {});
        }
        smf.Close();
    }
    SmfFile smf;
    const auto header = smf.Open(path);
    ASSERT_TRUE(header) << header.Error();
    // Create is not told a format; for two tracks the header says 1.
    EXPECT_EQ(header->format, 1);
    EXPECT_EQ(header->trackCount, 2);
    EXPECT_EQ(header->division, 480);
    EXPECT_EQ(smf.CountChunks(), 2u);
    SmfTrack track;
    ASSERT_EQ(track.Open(smf, 1), 1);
    SmfEvent event;
    track.ReadEvent(event);
    // The note is 60 + n, so 61 proves that the second chunk was opened.
    EXPECT_EQ(event.data[0], 61);
    track.ReadEvent(event);
    EXPECT_EQ(event.delta, 240u);
    EXPECT_EQ(event.data[1], 0);
    EXPECT_EQ(track.ReadEvent(event), 1);
    EXPECT_EQ(event.status, 0x2F);
}

// Create does not make missing parent folders. It answers with an error text and leaves the object
// closed.
TEST(SmfFileTest, CreateFailsWhereNoFileCanBeMade) {
    zt::test::TempDir dir;
    SmfFile smf;
    const auto created = smf.Create(dir.Path() / "no" / "such" / "folder.mid", 1, 96);
    EXPECT_FALSE(created);
    EXPECT_FALSE(created.Error().empty());
    EXPECT_FALSE(smf.IsOpen());
}

}  // namespace
