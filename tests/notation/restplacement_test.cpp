// Rests standing clear of the heads, stems, beams and rests that share their time.
#include <gtest/gtest.h>

#include <vector>

#include "notation/restplacement.h"

namespace zt::test {
namespace {

using notation::RestObstacle;

// A spacing of 100; the stave's bottom line at y 1000, its middle line at 800.
constexpr int kSpace = 100;
constexpr int kCrotchetRest = 116;

RestObstacle Head(int y, int side, int x = 0) {
    return {{x - 65, y - 50, x + 65, y + 50}, side, true};
}

TEST(RestInk, FollowsTheGlyphFromItsOrigin) {
    // A crotchet rest on the bottom line runs across the middle line.
    EXPECT_EQ(notation::RestInk(kCrotchetRest, {0, 1000}, kSpace), (owl::TRect{0, 642, 106, 928}));
    // A minim rest sits on its line, a semibreve rest hangs from it.
    EXPECT_EQ(notation::RestInk(114, {0, 800}, kSpace), (owl::TRect{0, 738, 150, 800}));
    EXPECT_EQ(notation::RestInk(115, {0, 700}, kSpace), (owl::TRect{0, 700, 150, 762}));
    EXPECT_FALSE(notation::RestInk(148, {0, 800}, kSpace)) << "a fermata is no rest";
    EXPECT_FALSE(notation::RestInk(112, {0, 800}, kSpace)) << "nor the double sharp below the rests";
}

TEST(RestShift, MovesByWholeSpacingsAwayFromWhatItMeets) {
    const owl::TRect rest = *notation::RestInk(kCrotchetRest, {0, 1000}, kSpace);
    const struct {
        const char* name;
        std::vector<RestObstacle> obstacles;
        int shift;
    } cases[] = {
        {"nothing there", {}, 0},
        {"a head beside it, clear", {Head(800, 1, -300)}, 0},
        {"a head below it, clear", {Head(1200, 0)}, 0},
        // The upper voice's head on the middle line: the rest goes down until clear of it.
        {"an upper voice's head", {Head(800, 1)}, 300},
        {"a lower voice's head", {Head(800, -1)}, -200},
        // A lower voice's head high over the stave, an upper voice's far under it: the rest
        // stays on its own voice's side, never under a stem-down head or over a stem-up one.
        {"under a lower voice's high head", {Head(300, -1)}, -700},
        {"over an upper voice's low head", {Head(1400, 1)}, 900},
        // Between the heads of an octave it touches neither, yet may not stand there.
        {"between an octave's heads, stems up", {Head(500, 1), Head(1100, 1)}, 600},
        {"between an octave's heads, stems down", {Head(500, -1), Head(1100, -1)}, -500},
        {"a beam over it", {{{-200, 600, 400, 700}, 1, false}}, 100},
        {"a beam under it", {{{-200, 900, 400, 1000}, -1, false}}, -100},
        // Another rest at the same place: the later one gives way downwards.
        {"another rest", {{rest, 0, false}}, 400},
        {"another rest below", {{{0, 900, 106, 1186}, 0, false}}, -100},
    };
    for (const auto& c : cases) EXPECT_EQ(notation::RestShift(rest, c.obstacles, kSpace), c.shift) << c.name;
}

TEST(RestShift, TriesTheOtherWayWhenOneIsBlocked) {
    const owl::TRect rest = *notation::RestInk(kCrotchetRest, {0, 1000}, kSpace);
    // An upper voice's head and, below, a wall of heads over the next sixteen spacings.
    std::vector<RestObstacle> obstacles = {Head(800, 1)};
    for (int y = 900; y <= 3000; y += 100) obstacles.push_back(Head(y, 0));
    const int shift = notation::RestShift(rest, obstacles, kSpace);
    EXPECT_LT(shift, 0);
    EXPECT_EQ(shift % kSpace, 0);
}

}  // namespace
}  // namespace zt::test
