// The play block: which messages a range of the song becomes, at which times and in which order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/appsettings.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "play/play_world.h"
#include "song/selectlist.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

TEST(PlayBlockWriter, ANoteGetsTheTrackSetUpItsVolumeAndItsOnAndOff) {
    PlayWorld world;
    world.Listed({.tick = 240, .duration = 240});
    // Set-up: program 0 and volume 100 on the track's channel; then the volume again before
    // the channel's first note, and the note from 500 to 1000 ms.
    EXPECT_EQ(world.Write(), (Lines{"0: c3 00 00", "0: b3 07 64", "500: b3 07 64", "500: 93 3c 64", "1000: 83 3c 00"}));
}

TEST(PlayBlockWriter, ATrackPlaysAtItsVolumeAndPlayingRecordsNoUndoStep) {
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "editable");
        PlayWorld world;
        world.Listed({.tick = 0});
        world.track->SetVolume(80);
        world.track->SetEditable(!locked);
        world.NextOperation();
        const auto undoSteps = world.Store().GetUndoCount();
        EXPECT_EQ(world.Write(), (Lines{"0: c3 00 00", "0: b3 07 50", "0: b3 07 50", "0: 93 3c 64", "500: 83 3c 00"}));
        EXPECT_EQ(world.track->GetCurrentVolume(), 80) << "the player sets it";
        EXPECT_EQ(world.Store().GetUndoCount(), undoSteps);
    }
}

TEST(PlayBlockWriter, TheRangeStartsAtZeroAndSilencesNotesThatBeganBefore) {
    PlayWorld world;
    world.Listed({.tick = 0, .duration = 960});
    world.Listed({.tick = 480, .tone = 37, .duration = 240});
    world.Listed({.tick = 1200, .tone = 36});
    // From tick 480: the long note sounds into the range but starts before it; the second note
    // starts the clock; the note after the end of the range (720) is left out.
    EXPECT_EQ(world.Block(480, 720), (Lines{"0: b3 07 64", "0: 93 40 64", "500: 83 40 00"}));
}

TEST(PlayBlockWriter, AnythingPulledBeforeTheSongsStartSoundsAtItsStart) {
    PlayWorld world;
    // A grace note pulled ahead of the first beat, a controller and a dump pulled with it.
    auto grace = world.Listed({.tick = 0, .tone = 38, .duration = 60});
    grace->SetPlayStartOffset(-30);
    world.AddEvent(10, 0xB0, {10, 64})->SetPlayStartOffset(-40);
    world.AddSysEx(0, {0x43, 0xF7})->SetPlayStartOffset(-5);
    auto main = world.Listed({.tick = 60, .duration = 240});
    // The grace note sounds from 0 for its whole length (60 ticks, 125 ms), as though it began at 0.
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 64", "0: b3 0a 40", "0: f0 43 f7", "0: 93 41 64", "125: 83 41 00",
                                    "125: 93 3c 64", "625: 83 3c 00"}));
    // Played from a later tick, an object pulled before that tick stays silent.
    main->SetPlayStartOffset(-20);
    EXPECT_EQ(world.Block(60), (Lines{}));
}

TEST(PlayBlockWriter, ATieChainSoundsAsOneNoteOfTheSummedLength) {
    PlayWorld world;
    auto minim = world.Listed({.tick = 0, .duration = 480});
    auto crotchet = world.Listed({.tick = 480, .duration = 240});
    ASSERT_EQ(minim->TieTo(crotchet), 0);
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 64", "0: 93 3c 64", "1500: 83 3c 00"}));
}

TEST(PlayBlockWriter, ATieIsFollowedOnlyAcrossAGapWithinTheTolerance) {
    struct Case {
        int gap;
        Lines expected;
    };
    const Case cases[] = {
        // The chain sounds the sum of the lengths; the gap itself is not added.
        {2, {"0: b3 07 64", "0: 93 3c 64", "1500: 83 3c 00"}},
        {3, {"0: b3 07 64", "0: 93 3c 64", "1000: 83 3c 00", "1006: 93 3c 64", "1506: 83 3c 00"}},
        // Back by 2 (an overlap) is a gap of 2 as well.
        {-2, {"0: b3 07 64", "0: 93 3c 64", "1500: 83 3c 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        PlayWorld world;
        auto first = world.Listed({.tick = 0, .duration = 480});
        auto second = world.Listed({.tick = 480 + c.gap, .duration = 240});
        ASSERT_EQ(first->TieTo(second), 0);
        EXPECT_EQ(world.Block(), c.expected);
    }
}

TEST(PlayBlockWriter, ATieToAnotherPitchOrPastTheRangeEndIsNotFollowed) {
    PlayWorld world;
    auto first = world.Listed({.tick = 0, .duration = 240});
    auto other = world.Listed({.tick = 240, .tone = 36, .duration = 240});
    ASSERT_EQ(first->TieTo(other), 0);
    auto third = world.Listed({.tick = 960, .duration = 240});
    auto fourth = world.Listed({.tick = 1200, .duration = 240});
    ASSERT_EQ(third->TieTo(fourth), 0);
    // Range end 1200: the third note ends there, so its tie is not followed into the fourth.
    EXPECT_EQ(world.Block(0, 1200), (Lines{"0: b3 07 64", "0: 93 3c 64", "500: 83 3c 00", "500: 93 3e 64",
                                           "1000: 83 3e 00", "2000: 93 3c 64", "2500: 83 3c 00"}));
}

TEST(PlayBlockWriter, ATupletNoteSoundsTwoThirdsOfItsLength) {
    PlayWorld world;
    auto note = world.Listed({.tick = 0, .duration = 240});
    note->SetTripletNote(1);
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 64", "0: 93 3c 64", "333: 83 3c 00"}));
}

TEST(PlayBlockWriter, TheNotesOfATripletFittedByItsOffsetsSoundAlike) {
    PlayWorld world;
    auto list = CreateSelectList(true, &world.context, &world.Manager());
    for (int tick : {0, 240, 480}) list->Append(world.Listed({.tick = tick, .duration = 240}));
    // The ends of the tuplet carry the triplet-note flag as well as the offsets.
    ASSERT_TRUE(world.song->ApplyTupletOffsets(3, 2, *list));
    // Three in the time of two crotchets (1000 ms): each sounds a third of it, the ends too.
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 64", "0: 93 3c 64", "333: 83 3c 00", "333: 93 3c 64", "666: 83 3c 00",
                                    "666: 93 3c 64", "1000: 83 3c 00"}));
}

TEST(PlayBlockWriter, AnAccidentalCarriesToTheEndOfItsBarOnItsOwnStave) {
    PlayWorld world;
    // A stave numbered far past the stave count, as after removing staves: its key is D major.
    auto sparse = world.AddStave("Alto", 7);
    world.AddKey(sparse, 0, 2);
    world.Listed({.tick = 0, .tone = 38, .sharpOrFlat = 3});  // F sharp
    world.Listed({.tick = 240, .tone = 38});                  // F: the sharp still holds
    world.Listed({.tick = 960, .tone = 38});                  // next bar: F again
    auto onSparse = world.Make({.tick = 1200, .tone = 38});   // F of D major: F sharp
    onSparse->SetStave(sparse);
    world.song->GetNoteList()->Attach(onSparse);
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 64", "0: 93 42 64", "500: 83 42 00", "500: 93 42 64", "1000: 83 42 00",
                                    "2000: 93 41 64", "2500: 83 41 00", "2500: 93 42 64", "3000: 83 42 00"}));
}

// A note written under an octave line sounds an octave from its step: the notes starting from
// the line's tick up to its end; a note of another stave, or at the end, sounds as written.
TEST(PlayBlockWriter, ANoteUnderAnOctaveLineSoundsAnOctaveFromItsStep) {
    PlayWorld world;
    auto other = world.AddStave("Lower", 1);
    CreateHighOctaveRegion(world.Services(), world.track, world.stave, 0, 480, 47)->AddToSongList(0);
    CreateLowOctaveRegion(world.Services(), world.track, world.stave, 960, 1200, 35)->AddToSongList(0);
    world.Listed({.tick = 240, .tone = 35});  // C under the 8va: the C above middle C
    world.Listed({.tick = 480, .tone = 35});  // at the line's end: middle C
    auto below = world.Make({.tick = 240, .tone = 35});
    below->SetStave(other);
    world.song->GetNoteList()->Attach(below);
    world.Listed({.tick = 960, .tone = 35});  // under the 8vb: the C below
    EXPECT_EQ(world.Block(), (Lines{"500: b3 07 64", "500: 93 3c 64", "500: 93 48 64", "1000: 83 3c 00",
                                    "1000: 83 48 00", "1000: 93 3c 64", "1500: 83 3c 00", "2000: 93 30 64",
                                    "2500: 83 30 00"}));
}

TEST(PlayBlockWriter, AtOneTimeNoteOffsComeFirstAndNoteOnsLast) {
    PlayWorld world;
    // Written first but sounding later: a note moved by its play-start offset to 500 ms.
    auto late = world.Listed({.tick = 0, .duration = 240});
    late->SetPlayStartOffset(240);
    world.Listed({.tick = 120, .tone = 36, .duration = 120});  // ends at 500 ms
    world.AddEvent(240, 0xB0, {10, 64});                       // pan at 500 ms
    const auto messages = world.WriteParts().block;
    std::vector<int> kindsAt500;
    for (const PlayMessage& message : messages)
        if (message.time == 500) kindsAt500.push_back(message.StatusKind());
    // Note off; then volume and controller (in no particular order); then the note on.
    ASSERT_EQ(kindsAt500.size(), 4u);
    EXPECT_EQ(kindsAt500.front(), 0x80);
    EXPECT_EQ(kindsAt500[1], 0xB0);
    EXPECT_EQ(kindsAt500[2], 0xB0);
    EXPECT_EQ(kindsAt500.back(), 0x90);
    for (std::size_t i = 1; i < messages.size(); ++i) EXPECT_LE(messages[i - 1].time, messages[i].time) << i;
}

TEST(PlayBlockWriter, ProgramChangesFollowTheNotesPatchPerChannel) {
    PlayWorld world;
    auto first = world.Listed({.tick = 0});
    first->SetPatch(5);
    auto second = world.Listed({.tick = 240});
    second->SetPatch(5);
    world.Listed({.tick = 480});  // the track's patch, 0, again
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 64", "0: c3 05 00", "0: 93 3c 64", "500: 83 3c 00", "500: 93 3c 64",
                                    "1000: 83 3c 00", "1000: c3 00 00", "1000: 93 3c 64", "1500: 83 3c 00"}));
}

TEST(PlayBlockWriter, ChannelsAreAlwaysZeroToFifteen) {
    struct Case {
        const char* settings;
        int noteChannel;
        Lines expected;
    };
    const Case cases[] = {
        {"", 255, {"0: c3 00 00", "0: b3 07 64", "0: b3 07 64", "0: 93 3c 64", "500: 83 3c 00"}},
        {"", 6, {"0: c3 00 00", "0: b3 07 64", "0: b6 07 64", "0: 96 3c 64", "500: 86 3c 00"}},
        // No channel: the track's.
        {"", 200, {"0: c3 00 00", "0: b3 07 64", "0: b3 07 64", "0: 93 3c 64", "500: 83 3c 00"}},
        {"Play { SingleChannelPatch 9 }",
         6,
         {"0: c3 00 00", "0: b3 07 64", "0: b9 07 64", "0: 99 3c 64", "500: 89 3c 00"}},
        // A forced channel that is none is not forced.
        {"Play { SingleChannelPatch 16 }",
         255,
         {"0: c3 00 00", "0: b3 07 64", "0: b3 07 64", "0: 93 3c 64", "500: 83 3c 00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " channel " + std::to_string(c.noteChannel));
        PlayWorld world(c.settings);
        world.Listed({.tick = 0, .channel = c.noteChannel});
        EXPECT_EQ(world.Write(), c.expected);
    }
}

TEST(PlayBlockWriter, DataBytesNeverReachTheStatusBit) {
    PlayWorld world;
    world.track->SetVolume(200);
    world.Listed({.tick = 0, .tone = 80, .velocity = 300});  // far above pitch 127
    world.AddSysEx(0, {0x43, 0x90, 0x10, 0xF7});
    const auto written = world.WriteParts();
    auto messages = written.setup;
    messages.insert(messages.end(), written.block.begin(), written.block.end());
    for (const PlayMessage& message : messages) {
        for (std::size_t i = 1; i < message.bytes.size(); ++i) {
            const bool endMark = message.StatusKind() == 0xF0 && i + 1 == message.bytes.size();
            if (!endMark) {
                EXPECT_LT(message.bytes[i], 0x80) << Describe(message.time, message.bytes);
            }
        }
    }
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 7f", "0: f0 43 7f 10 f7", "0: 93 7f 7f", "500: 83 7f 00"}));
}

// A message typed or loaded whole holds its own F0: the device gets it once, not as a data byte.
TEST(PlayBlockWriter, AMessageThatHoldsItsStartMarkStartsOnce) {
    PlayWorld world;
    world.AddSysEx(0, {0xF0, 0x43, 0x10, 0xF7});
    world.AddSysEx(0, {0xF0});
    EXPECT_EQ(world.Block(), (Lines{"0: f0 43 10 f7"}));
}

TEST(PlayBlockWriter, EventsAndAfterTouchPlayAtTheirTicks) {
    PlayWorld world;
    auto note = world.Listed({.tick = 0});
    note->SetAfterTouches({AfterTouch(120, 50)});
    world.AddEvent(240, 0xB0, {1, 20});
    world.AddEvent(240, 0xD0, {33});
    world.AddEvent(240, 0xE0, {0x00, 0x50});
    EXPECT_EQ(world.Block(), (Lines{"0: b3 07 64", "0: 93 3c 64", "250: a3 3c 32", "500: 83 3c 00", "500: b3 01 14",
                                    "500: d3 21 00", "500: e3 00 50"}));
}

TEST(PlayBlockWriter, TheFilterDecidesWhatIsWritten) {
    PlayWorld world;
    auto note = world.Listed({.tick = 0});
    note->SetPatch(5);
    world.AddEvent(0, 0xB0, {70, 1});  // controllers 64-127 do not pass by default
    world.AddEvent(0, 0xB0, {10, 1});
    world.AddSysEx(0, {0x43, 0xF7});
    MidiFilter filter;
    filter.OverrideControlChange = boost::logic::indeterminate;
    filter.SetPatch(false);
    filter.SetSystemExclusive(false);
    EXPECT_EQ(world.Write(0, 0, &filter),
              (Lines{"0: b3 07 64", "0: b3 07 64", "0: b3 0a 01", "0: 93 3c 64", "500: 83 3c 00"}));
    filter.SetNoteOnOff(false);
    EXPECT_EQ(world.Block(0, 0, &filter), (Lines{"0: b3 07 64", "0: b3 0a 01"}));
}

TEST(PlayBlockWriter, OnlyVisibleTracksWithNotesAreSetUpUnlessEmptyTracksPlay) {
    for (const bool playEmpty : {false, true}) {
        PlayWorld world(playEmpty ? "Play { PlayEmptyTracks true }" : "");
        world.AddTrack("Empty", 5, 90);
        world.ListedOn(world.AddTrack("Hidden", 6, 80, false), {.tick = 0});
        world.Listed({.tick = 0});
        const auto setup = Describe(PlayBlockWriter(&world.context, world.song, 0, 0).WriteTrackSetup(nullptr), false);
        Lines expected{"0: c3 00 00", "0: b3 07 64"};
        if (playEmpty) expected.insert(expected.end(), {"0: c5 00 00", "0: b5 07 5a"});
        EXPECT_EQ(setup, expected) << playEmpty;
    }
}

}  // namespace
}  // namespace zt::test
