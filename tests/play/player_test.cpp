// The playback engine on a clock of the test's: what each tick sends and reports, the speed
// rule, the end of a pass, and the play timer of the platform.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "platform/timer/timeperiod.h"
#include "play/play_world.h"

namespace zt::test {
namespace {

constexpr int kEndOfData = static_cast<int>(PlayerNotification::EndOfData);

TEST(Player, EverythingDueAtTheFirstTickIsSentAndTheEndFollows100msLater) {
    PlayerWorld world;
    world.Listed({.tick = 0, .duration = 1});  // over after 2 ms
    world.Start(0, 0);
    world.Tick();
    // Set-up, volume, note on and note off, all at the first tick.
    EXPECT_EQ(world.sink->messages.size(), 5u);
    for (const auto& message : world.sink->messages) EXPECT_EQ(message.sentAt, 10'000);
    for (int i = 0; i < 9; ++i) world.Tick();
    EXPECT_TRUE(world.sink->notices.empty()) << "at 100 ms, 90 ms after the last message";
    world.Tick();
    ASSERT_EQ(world.sink->notices.size(), 1u);
    EXPECT_EQ(world.sink->notices[0].code, kEndOfData);
    EXPECT_EQ(world.sink->notices[0].sentAt, 110'000);
    EXPECT_TRUE(world.player->IsStopped());
    // One notice per end: later ticks find the player stopped and stay silent.
    for (int i = 0; i < 5; ++i) world.Tick();
    EXPECT_EQ(world.sink->notices.size(), 1u);
    // Everything was sent: stopping has no note-off left to send.
    world.player->Stop();
    EXPECT_EQ(world.sink->messages.size(), 5u);
}

TEST(Player, SystemExclusiveGoesOutWholeAsALongMessage) {
    PlayerWorld world;
    world.Listed({.tick = 0});
    world.AddSysEx(240, {0x43, 0x10, 0xF7});
    world.Start(0, 0);
    ASSERT_TRUE(world.TickToEnd());
    std::vector<StampedMessage> longMessages;
    for (const auto& message : world.sink->messages)
        if (!message.sysEx.empty()) longMessages.push_back(message);
    ASSERT_EQ(longMessages.size(), 1u);
    EXPECT_EQ(longMessages[0].sysEx, (std::vector<unsigned char>{0xF0, 0x43, 0x10, 0xF7}));
    EXPECT_EQ(longMessages[0].time, 500);
    EXPECT_EQ(longMessages[0].device, world.playOut->GetHandle());
}

TEST(Player, TheClockRunsAtTimeDelayOverTimeResolution) {
    struct Case {
        int timeDelay;
        int resolution;
        int sentAtMs;  // of the note at 1000 ms
    };
    for (const Case& c : {Case{10, 10, 1000}, Case{20, 10, 500}, Case{5, 10, 2000}, Case{1, 1, 1000}}) {
        SCOPED_TRACE(std::to_string(c.timeDelay) + "/" + std::to_string(c.resolution));
        PlayerWorld world;
        world.Listed({.tick = 480});
        world.Start(0, 0, c.timeDelay, c.resolution);
        ASSERT_TRUE(world.TickToEnd());
        const auto notes = world.NotesOn();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].time, 1000);
        EXPECT_EQ(notes[0].sentAt, c.sentAtMs * 1000);
    }
}

TEST(Player, LateTicksDoNotSlowTheMusic) {
    PlayerWorld world;
    world.Listed({.tick = 240});              // 500 ms
    world.Listed({.tick = 480, .tone = 36});  // 1000 ms
    world.Start(0, 0);
    for (int i = 0; i < 30; ++i) world.Tick();
    world.Tick(600);  // a busy machine: the timer misses 59 periods
    while (world.NotesOn().size() < 2) world.Tick();
    const auto notes = world.NotesOn();
    // The note due during the gap goes out at the late tick; the next one keeps its time.
    EXPECT_EQ(notes[0].sentAt, 900'000);
    EXPECT_EQ(notes[1].sentAt, 1'000'000);
}

TEST(Player, AFirstTickLateByWholePeriodsStartsTheMusicLaterOnTheTimersGrid) {
    struct Case {
        int firstTickMs;
        int elapsedMs;  // read by the first tick
        int originMs;   // the play clock's zero
    };
    for (const Case& c : {Case{10, 10, 0}, Case{19, 19, 0}, Case{20, 10, 10}, Case{253, 13, 240}}) {
        SCOPED_TRACE(c.firstTickMs);
        PlayerWorld world;
        world.Listed({.tick = 0});                // 0 ms
        world.Listed({.tick = 240, .tone = 36});  // 500 ms
        world.Start(0, 0);
        world.Tick(c.firstTickMs);
        EXPECT_EQ(world.player->GetElapsedTime(), c.elapsedMs);
        EXPECT_EQ(world.player->GetClockOrigin(), c.originMs * 1000);
        // Later ticks every 10 ms.
        while (world.NotesOn().size() < 2) world.Tick();
        const auto notes = world.NotesOn();
        EXPECT_EQ(notes[0].sentAt, c.firstTickMs * 1000);
        EXPECT_EQ(notes[1].sentAt - c.originMs * 1000, 500'000 + (c.firstTickMs % 10) * 1000)
            << "the note at 500 ms goes out at the first tick of the grid at or after it";
    }
}

// However late a tick sends a message, the message carries the time the schedule meant it for,
// on the real-time clock, so that a buffered device can sound it then.
TEST(Player, EveryMessageCarriesTheTimeTheScheduleMeantItFor) {
    struct Case {
        int timeDelay;
        int resolution;
        int lateTickMs;  // one tick this late on its grid
    };
    for (const Case& c : {Case{10, 10, 0}, Case{10, 10, 37}, Case{20, 10, 15}, Case{1, 1, 3}}) {
        SCOPED_TRACE(std::to_string(c.timeDelay) + "/" + std::to_string(c.resolution) + " late " +
                     std::to_string(c.lateTickMs));
        PlayerWorld world;
        world.Listed({.tick = 240});              // 500 ms
        world.Listed({.tick = 480, .tone = 36});  // 1000 ms
        world.Start(0, 0, c.timeDelay, c.resolution);
        world.Tick();
        while (world.player->GetElapsedTime() < 400) world.Tick();
        world.Tick(c.resolution + c.lateTickMs);
        ASSERT_TRUE(world.TickToEnd());
        const std::int64_t origin = world.player->GetClockOrigin();
        const auto notes = world.NotesOn();
        ASSERT_EQ(notes.size(), 2u);
        for (const auto& note : notes)
            EXPECT_EQ(note.intendedAt - origin, std::int64_t{note.time} * 1000 * c.resolution / c.timeDelay);
        EXPECT_GE(notes[0].sentAt, notes[0].intendedAt);
    }
    // Outside a tick's sending, nothing is stamped.
    EXPECT_EQ(zt::midi::MessageTime(), zt::midi::kSentNow);
}

// A device that plays through a buffer takes each message as far ahead of its time as it asks,
// still stamped with its time, and the end still comes 100 ms after the last message's time; a
// pass that also plays on a device that wants its messages when due sends them all when due.
TEST(Player, MessagesGoAheadOfTheirTimesAsFarAsEveryDeviceOfThePassTakesThem) {
    struct Case {
        std::int64_t playAhead;
        std::int64_t metronomeAhead;
        std::int64_t sentAhead;
    };
    for (const Case& c : {Case{120'000, 120'000, 120'000}, Case{120'000, 50'000, 50'000}, Case{120'000, 0, 0}}) {
        SCOPED_TRACE(c.metronomeAhead);
        PlayerWorld world;
        world.sink->sendAhead = {{world.playOut->GetHandle(), c.playAhead},
                                 {world.metronomeOut->GetHandle(), c.metronomeAhead}};
        world.Listed({.tick = 240});              // 500 ms
        world.Listed({.tick = 480, .tone = 36});  // 1000 ms
        world.Start(0, 0);
        ASSERT_TRUE(world.TickToEnd());
        const std::int64_t origin = world.player->GetClockOrigin();
        const auto notes = world.NotesOn();
        ASSERT_EQ(notes.size(), 2u);
        for (const auto& note : notes) {
            EXPECT_EQ(note.intendedAt - origin, std::int64_t{note.time} * 1000);
            EXPECT_EQ(note.sentAt, note.intendedAt - c.sentAhead) << "on the timer's grid";
        }
        const StampedMessage& last = world.sink->messages.back();
        ASSERT_EQ(world.sink->notices.size(), 1u);
        EXPECT_GE(world.sink->notices[0].sentAt, last.intendedAt + 100'000);
        EXPECT_LT(world.sink->notices[0].sentAt, last.intendedAt + 110'000);
    }
}

// A device that takes messages ahead gets the first note as far ahead as the rest: the music
// starts that much after the clock, and the first note keeps its place among the others.
TEST(Player, TheFirstNoteGoesOutAsFarAheadAsEveryOther) {
    PlayerWorld world;
    world.sink->sendAhead = {{world.playOut->GetHandle(), 120'000}, {world.metronomeOut->GetHandle(), 120'000}};
    world.Listed({.tick = 0});
    world.Listed({.tick = 48, .tone = 36});  // 100 ms
    world.Listed({.tick = 240, .tone = 62});  // 500 ms
    world.Start(0, 0);
    ASSERT_TRUE(world.TickToEnd());
    const auto notes = world.NotesOn();
    ASSERT_EQ(notes.size(), 3u);
    for (const auto& note : notes) {
        SCOPED_TRACE(note.time);
        EXPECT_EQ(note.intendedAt - notes[0].intendedAt, std::int64_t{note.time} * 1000);
        EXPECT_GE(note.intendedAt - note.sentAt, 110'000) << "sent ahead, at most a tick short";
    }
    EXPECT_EQ(notes[0].intendedAt, 120'000) << "the clock started at 0";
}

// Pause takes back what went out ahead of its time: the device drops it, nothing of it sounds
// in the pause, and the resumed play sends it again at its place, not bunched with what follows.
TEST(Player, APauseTakesBackWhatWasSentAheadAndTheResumeSendsItAgain) {
    PlayerWorld world;
    world.sink->sendAhead = {{world.playOut->GetHandle(), 120'000}, {world.metronomeOut->GetHandle(), 120'000}};
    world.Listed({.tick = 0});
    world.Listed({.tick = 240, .tone = 36});  // 500 ms
    world.Listed({.tick = 288, .tone = 38});  // 600 ms
    world.Start(0, 0);
    while (world.NotesOn().size() < 2) world.Tick();  // 500 ms went out 120 ms early
    const std::int64_t pausedAt = world.now + 4'000;   // between two ticks
    world.now = pausedAt;
    world.player->StopTimer();
    world.player->SilenceNotes();
    ASSERT_EQ(world.sink->takenBack.size(), 1u);
    EXPECT_EQ(world.sink->takenBack[0].second, world.playOut->GetHandle());
    const std::int64_t origin = world.player->GetClockOrigin();
    const std::int64_t played = pausedAt - origin;  // of the music, when paused
    EXPECT_EQ(world.player->GetElapsedTime(), played / 1000);
    world.now += 3'000'000;
    const std::int64_t resumedAt = world.now;
    world.player->StartClock();
    ASSERT_TRUE(world.TickToEnd());
    const auto notes = world.NotesOn();
    ASSERT_EQ(notes.size(), 4u) << "the 500 ms note went out twice";
    EXPECT_EQ(notes[1].time, 500);
    EXPECT_EQ(notes[2].time, 500);
    EXPECT_EQ(notes[3].time, 600);
    // After the resume each goes out 120 ms ahead and sounds as far after the resume as it
    // stood after the pause, plus those 120 ms; the two keep their 100 ms apart.
    for (std::size_t i = 2; i < 4; ++i) {
        SCOPED_TRACE(notes[i].time);
        EXPECT_GE(notes[i].sentAt, resumedAt);
        EXPECT_EQ(notes[i].intendedAt - resumedAt, std::int64_t{notes[i].time} * 1000 - played + 120'000);
        EXPECT_GE(notes[i].intendedAt - notes[i].sentAt, 110'000);
    }
}

TEST(Player, AfterAPauseTheClockGoesOnFromWhereItStopped) {
    PlayerWorld world;
    world.Listed({.tick = 240});  // 500 ms
    world.Start(0, 0);
    for (int i = 0; i < 30; ++i) world.Tick();
    world.player->StopTimer();
    world.player->SilenceNotes();
    world.now += 5'000'000;  // five seconds of pause
    world.player->StartClock();
    world.Tick();
    EXPECT_EQ(world.player->GetElapsedTime(), 310);
    while (world.NotesOn().empty()) world.Tick();
    EXPECT_EQ(world.NotesOn()[0].sentAt, 5'500'000);
}

TEST(Player, EveryTenthTickSignalsThePosition) {
    PlayerWorld world;
    world.Listed({.tick = 4800});
    world.Start(0, 0);
    for (int i = 0; i < 25; ++i) world.Tick();
    EXPECT_EQ(world.sink->positionUpdates, 2);
}

TEST(Player, ASecondStartBeforeStopChangesNothing) {
    PlayerWorld world;
    world.Listed({.tick = 0});
    world.Listed({.tick = 960});
    world.Start(0, 0);
    const PlayBuffer* buffer = world.player->GetPlayBuffer();
    const auto entries = buffer->entries.size();
    const unsigned run = world.player->GetRunNumber();
    world.Start(960, 0);
    EXPECT_EQ(world.player->GetPlayBuffer(), buffer);
    EXPECT_EQ(buffer->entries.size(), entries);
    EXPECT_EQ(world.player->GetRunNumber(), run);
    world.player->Stop();
    world.Start(960, 0);
    EXPECT_GT(world.player->GetRunNumber(), run);
}

TEST(Player, PauseSilencesEveryNoteAndStopOnlyThoseNotYetSent) {
    PlayerWorld world;
    world.Listed({.tick = 0});                // 0 - 500 ms
    world.Listed({.tick = 480, .tone = 36});  // 1000 - 1500 ms
    world.Start(0, 0);
    for (int i = 0; i < 60; ++i) world.Tick();  // 600 ms: the first note is over
    const auto sentBefore = world.sink->messages.size();
    world.player->SilenceNotes();
    std::vector<std::string> silenced;
    for (auto i = sentBefore; i < world.sink->messages.size(); ++i) {
        const auto& message = world.sink->messages[i];
        silenced.push_back(Describe(message.time, {std::uint8_t(message.Status()), std::uint8_t(message.Data1())}) +
                           " " + message.comment);
    }
    // The buffer's note-offs, then on every channel the pedal up and all notes off, so that
    // neither a note whose end is not yet written nor a pedalled one sounds on.
    std::vector<std::string> expected{"0: 83 3c stopping buf 1", "0: 83 3e stopping buf 1"};
    for (int channel = 0; channel < 16; ++channel)
        for (std::uint8_t controller : {std::uint8_t{64}, std::uint8_t{123}})
            expected.push_back(Describe(0, {std::uint8_t(0xB0 | channel), controller}) + " stopping buf 1");
    EXPECT_EQ(silenced, expected);
    const auto sentBeforeStop = world.sink->messages.size();
    world.player->Stop();
    ASSERT_EQ(world.sink->messages.size(), sentBeforeStop + 1);
    EXPECT_EQ(world.sink->messages.back().message, 0x3e83u);
    EXPECT_EQ(world.player->GetPlayBuffer(), nullptr);
}

TEST(Player, ALongSongIsWrittenAheadAsItPlaysAndSoundsWhole) {
    PlayerWorld world;
    // A crotchet every beat for a minute (120 notes, 500 ms apart), one held across the
    // opening's end, and one pulled ahead of its beat into a part written earlier.
    for (int beat = 0; beat < 120; ++beat) world.Listed({.tick = beat * 240, .duration = beat == 3 ? 960 : 120});
    world.Listed({.tick = 240 * 20, .tone = 36})->SetPlayStartOffset(-60);
    world.Start(0, 0);
    const auto buffered = [&] {
        int latest = 0;
        for (const auto& entry : world.player->GetPlayBuffer()->entries)
            if (entry.StatusKind() == 0x90) latest = std::max(latest, entry.time);
        return latest;
    };
    EXPECT_LT(buffered(), Player::kOpeningMs) << "the start writes only the opening";
    // A pause on the way keeps the rest coming.
    for (int i = 0; i < 300; ++i) world.Tick();
    world.player->StopTimer();
    world.player->SilenceNotes();
    world.player->StartClock();
    ASSERT_TRUE(world.TickToEnd());
    EXPECT_EQ(world.sink->notices[0].code, kEndOfData);
    const auto notesOn = world.NotesOn();
    ASSERT_EQ(notesOn.size(), 121u);
    for (std::size_t i = 1; i < notesOn.size(); ++i) EXPECT_LE(notesOn[i - 1].time, notesOn[i].time) << i;
    EXPECT_EQ(notesOn.back().time, 119 * 500);
    int pulled = -1;
    for (const auto& message : notesOn)
        if (message.Data1() == 0x3e) pulled = message.time;
    EXPECT_EQ(pulled, 20 * 500 - 125);
    // Every message goes out in time order at its time (the clock stood still while paused),
    // none late for want of writing; the long note's end, written with the opening, among them.
    int previous = 0;
    for (const auto& message : world.sink->messages) {
        if (!message.comment.empty()) continue;
        EXPECT_LE(previous, message.time);
        EXPECT_LE(message.sentAt / 1000, message.time + 10) << message.time;
        previous = message.time;
    }
}

TEST(Player, ARecordingPassReportsItsMilestonesOnce) {
    PlayerWorld world;
    world.player->SetCountInEndTime(50);
    world.player->SetRecordEndTime(200);
    world.Start(0, 0, 10, 10, true);
    for (int i = 0; i < 10; ++i) world.Tick();  // to 100 ms
    // The count-in end is signalled on every tick after it until MIDI input runs.
    EXPECT_EQ(world.sink->countInEnds, 5);
    world.player->SetRecording(true);
    for (int i = 0; i < 30; ++i) world.Tick();  // to 400 ms: past the record end, buffer empty
    EXPECT_EQ(world.sink->countInEnds, 5);
    ASSERT_EQ(world.sink->notices.size(), 1u);
    EXPECT_EQ(world.sink->notices[0].code, static_cast<int>(PlayerNotification::RecordEndReached));
    EXPECT_EQ(world.sink->notices[0].sentAt, 210'000);
    // A recording pass never ends by itself at the end of the data.
    EXPECT_FALSE(world.player->IsStopped());
}

TEST(Player, ATickWithoutAPlayerReportsNothing) {
    PlayerWorld world;
    world.Listed({.tick = 0});
    world.Start(0, 0);
    {
        const std::lock_guard lock(*world.slot.mutex);
        world.slot.player.reset();
    }
    world.Tick();
    EXPECT_TRUE(world.sink->messages.empty());
    EXPECT_TRUE(world.sink->notices.empty());
}

TEST(Player, ThePlayTimerIsNeverRunTwiceAndItsResolutionIsLoweredAgain) {
    PlayerWorld world;
    world.Listed({.tick = 4800});
    world.Start(0, 0);
    ASSERT_TRUE(StartPlayerTimer(world.slot, 10));
    EXPECT_TRUE(StartPlayerTimer(world.slot, 10));
    EXPECT_EQ(timeGetPeriodInForce(), 10u);
    world.player->StopTimer();
    EXPECT_FALSE(world.player->HasTimer());
    EXPECT_EQ(timeGetPeriodInForce(), 0u) << "the second start raised the resolution a second time";
    world.player->Stop();
}

TEST(Player, APassOnThePlatformTimerEndsByItselfAndLowersTheResolution) {
    PlayWorld world;
    world.Listed({.tick = 0, .duration = 1});
    PlayerSlot slot;
    auto sink = std::make_shared<StampingPlayer>([] { return std::int64_t{0}; });
    std::promise<int> ended;
    sink->ConnectNotification([&](int code, int) { ended.set_value(code); });
    {
        const std::lock_guard lock(*slot.mutex);
        slot.eventPlayer = sink;
        slot.player = std::make_shared<Player>(sink, slot.mutex);
    }
    slot.player->StartPlay(&world.context, std::make_shared<TrackListEventGrabber>(*world.song->GetNoteList()), nullptr,
                           nullptr, 10, 0, 0, nullptr, true, false, nullptr);
    ASSERT_TRUE(StartPlayerTimer(slot, 1));
    auto end = ended.get_future();
    // A generous bound against a hang, not a measure of speed.
    ASSERT_EQ(end.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(end.get(), kEndOfData);
    EXPECT_FALSE(slot.player->HasTimer());
    EXPECT_EQ(timeGetPeriodInForce(), 0u);
    EXPECT_EQ(sink->messages.size(), 5u);
    const std::lock_guard lock(*slot.mutex);
    slot.player.reset();
}

}  // namespace
}  // namespace zt::test
