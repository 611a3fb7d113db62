// A small song played through the engine into a stamping event player on a clock of the
// test's: every message, its order, and when it went out against the song's tempo map.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/play_world.h"

namespace zt::test {
namespace {

using Lines = std::vector<std::string>;

// Two tracks; crotchet = 120 up to tick 960, then 60 (a tick lasts 2.083 ms, then 4.167 ms).
// Played from tick 240 (500 ms into the song), so every time below is the tempo map's time of
// the tick less 500 ms.
struct SmallSong : PlayerWorld {
    SmallSong() {
        AddTempo(960, 60);
        Listed({.tick = 240, .duration = 240});               // C: 0 - 500 ms
        Listed({.tick = 720, .tone = 37, .duration = 480});   // E: 1000 - 2500 ms
        Listed({.tick = 1200, .tone = 36, .duration = 240});  // D: 2500 - 3500 ms
        strings = AddTrack("Strings", 5, 90);
        AddEvent(960, 0xB0, {10, 64}, strings);                          // pan: 1500 ms
        ListedOn(strings, {.tick = 1080, .tone = 39, .duration = 120});  // G: 2000 - 2500 ms
    }
    std::shared_ptr<Track> strings;
};

PlayMessage AsPlayMessage(const StampedMessage& message) {
    return {message.time,
            0,
            {std::uint8_t(message.Status()), std::uint8_t(message.Data1()), std::uint8_t(message.Data2())}};
}

TEST(Playback, EveryMessageGoesOutInOrderWithinOneTickOfItsTime) {
    for (const int resolution : {10, 1}) {
        SCOPED_TRACE(resolution);
        SmallSong song;
        song.Start(240, 0, resolution, resolution);
        ASSERT_TRUE(song.TickToEnd());
        const auto& sent = song.sink->messages;
        ASSERT_EQ(sent.size(), 15u);
        std::vector<PlayMessage> setup, block;
        for (std::size_t i = 0; i < sent.size(); ++i) (i < 4 ? setup : block).push_back(AsPlayMessage(sent[i]));
        EXPECT_EQ(Describe(setup, false), (Lines{"0: c3 00 00", "0: b3 07 64", "0: c5 00 00", "0: b5 07 5a"}));
        EXPECT_EQ(Describe(block), (Lines{"0: b3 07 64", "0: 93 3c 64", "500: 83 3c 00", "1000: 93 40 64",
                                          "1500: b5 0a 40", "2000: b5 07 5a", "2000: 95 43 64", "2500: 83 40 00",
                                          "2500: 85 43 00", "2500: 93 3e 64", "3500: 83 3e 00"}));
        for (std::size_t i = 0; i < sent.size(); ++i) {
            // Sent at the first tick at or after its time: late by less than a period, and
            // the first tick (one period after the start) for time 0.
            const std::int64_t late = sent[i].sentAt - std::int64_t{sent[i].time} * 1000;
            EXPECT_GE(late, 0) << i;
            EXPECT_LE(late, resolution * 1000) << i;
            if (i > 0) {
                EXPECT_GE(sent[i].sentAt, sent[i - 1].sentAt) << i;
            }
        }
        EXPECT_EQ(song.sink->notices.size(), 1u);
    }
}

}  // namespace
}  // namespace zt::test
