// The metronome's clicks: which click falls on which tick, the count-in, the end of the range,
// and the clicks merged into a play pass.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/play_world.h"

namespace zt::test {
namespace {

// "tick d" or "tick u" for each click until there is none or `most` are made.
std::vector<std::string> Clicks(MetronomeClickGenerator& generator, int from, int to, int most = 64) {
    std::vector<std::string> out;
    for (int i = 0; i < most; ++i) {
        auto click = generator.NextClick(from, to);
        if (!click) break;
        out.push_back(std::to_string(click->GetTick()) + (click->GetTone() == 50 ? " d" : " u"));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(MetronomeClickGenerator, FourFourFromABarLineClicksDownUpUpUp) {
    PlayWorld world;
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(false);
    EXPECT_EQ(Clicks(generator, 0, 1920),
              (Lines{"0 d", "240 u", "480 u", "720 u", "960 d", "1200 u", "1440 u", "1680 u", "1920 d"}));
}

TEST(MetronomeClickGenerator, TheBeatOfANewTimeSignatureHoldsFromItsSecondClick) {
    PlayWorld world;
    world.AddTimeSig(960, 6, 8);  // beats of a quaver, 120 ticks; bars of 720
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(false);
    EXPECT_EQ(Clicks(generator, 480, 1800),
              (Lines{"480 u", "720 u", "960 d", "1200 u", "1320 u", "1440 u", "1560 u", "1680 d", "1800 u"}));
}

TEST(MetronomeClickGenerator, AStartOffTheBeatGivesOnlyUpClicks) {
    PlayWorld world;
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(false);
    EXPECT_EQ(Clicks(generator, 100, 1400), (Lines{"100 u", "340 u", "580 u", "820 u", "1060 u", "1300 u"}));
}

TEST(MetronomeClickGenerator, ACountInOfTwoSoundsTheFirstBarTwiceMoreOneBarLaterEachTime) {
    PlayWorld world("Metronome { CountIn 2 }");
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(true);
    // The bar-line click that ends a pass and the first click of the repetition share a tick.
    EXPECT_EQ(Clicks(generator, 0, 1440),
              (Lines{"0 d", "240 u", "480 u", "720 u", "960 d", "960 d", "1200 u", "1440 u", "1680 u", "1920 d",
                     "1920 d", "2160 u", "2400 u", "2640 u", "2880 d", "3120 u", "3360 u"}));
}

TEST(MetronomeClickGenerator, PeekingHoldsTheClickUntilItIsTaken) {
    PlayWorld world;
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(false);
    auto peeked = generator.PeekClick(0, 300);
    ASSERT_TRUE(peeked);
    EXPECT_EQ(generator.PeekClick(0, 300)->GetTick(), 0);
    EXPECT_EQ(generator.NextClick(0, 300)->GetTick(), 0);
    EXPECT_EQ(generator.NextClick(0, 300)->GetTick(), 240);
    EXPECT_FALSE(generator.PeekClick(0, 300));
    EXPECT_FALSE(generator.NextClick(0, 300));
}

TEST(MetronomeClickGenerator, ClicksAreTracklessNotesOnTheMetronomeDevice) {
    PlayerWorld world("Metronome { DownPitch 76 DownVelocity 90 DownDuration 24 DownChannel 9 }");
    world.Listed({.tick = 0, .duration = 480});
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(false);
    world.Start(0, 0, 10, 10, false, &generator);
    world.TickToEnd();
    std::vector<std::string> sent;
    for (const auto& message : world.sink->messages) {
        if (message.time == 0 && message.device == world.metronomeOut->GetHandle())
            sent.push_back(Describe(message.time, {std::uint8_t(message.Status()), std::uint8_t(message.Data1()),
                                                   std::uint8_t(message.Data2())}));
    }
    // The down click on channel 9 at its own pitch and velocity; the song's note goes to the
    // play device.
    EXPECT_EQ(sent, (Lines{"0: 99 4c 5a"}));
    EXPECT_EQ(world.NotesOn().front().device, world.playOut->GetHandle());
}

// Never set in its dialog, the metronome sounds short, soft clicks: a down click of 10 ticks
// at 60 and up clicks of 5 at 40, each over long before the next beat.
TEST(MetronomeClickGenerator, FreshSettingsSoundShortSoftClicks) {
    PlayerWorld world;
    world.Listed({.tick = 0, .duration = 480});
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(false);
    world.Start(0, 0, 10, 10, false, &generator);
    world.TickToEnd();
    std::vector<std::string> sent;
    for (const auto& message : world.sink->messages) {
        if (message.device == world.metronomeOut->GetHandle() && message.time < 1000)
            sent.push_back(Describe(message.time, {std::uint8_t(message.Status()), std::uint8_t(message.Data1()),
                                                   std::uint8_t(message.Data2())}));
    }
    EXPECT_EQ(sent, (Lines{"0: 90 32 3c", "20: 80 32 00", "500: 90 3c 28", "510: 80 3c 00"}));
}

TEST(MetronomeClickGenerator, WithoutARangeEndTheClicksStopAtTheEndOfTheSong) {
    PlayerWorld world;
    world.Listed({.tick = 0, .duration = 960});
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(false);
    // No Play To: the clicks must run out, however far ahead the buffer is written.
    world.Start(0, 0, 10, 10, false, &generator);
    world.player->WriteAhead();
    std::vector<int> clicks;
    for (const auto& entry : world.player->GetPlayBuffer()->entries)
        if (entry.device == world.metronomeOut->GetHandle() && (entry.message & 0xF0) == 0x90)
            clicks.push_back(entry.time);
    EXPECT_EQ(clicks, (std::vector<int>{0, 500, 1000, 1500, 2000}));
}

TEST(MetronomeClickGenerator, ACountInOnAnEmptySongStillSoundsWhole) {
    PlayerWorld world("Metronome { CountIn 2 }");
    MetronomeClickGenerator generator(&world.context);
    generator.Setup(true);
    world.Start(0, 0, 10, 10, true, &generator);
    world.player->WriteAhead();
    int clicks = 0;
    for (const auto& entry : world.player->GetPlayBuffer()->entries)
        if ((entry.message & 0xF0) == 0x90) ++clicks;
    // Three times the four beats of the first bar, each pass ending on its bar line's click.
    EXPECT_EQ(clicks, 15);
}

}  // namespace
}  // namespace zt::test
