// A picture of two staves with their clefs, key and time signatures and a tempo mark, for a
// person to look at: A major in 6/8, then G major with its cancelling naturals in common
// time.

#include <gtest/gtest.h>

#include <memory>

#include "core/displaysettings.h"
#include "notation/keysig.h"
#include "notation/tempo.h"
#include "notation/timesig.h"
#include "support/notation_canvas.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

TEST(SignaturesPicture, DrawsSignaturesOnTrebleAndBassStaves) {
    NotationWorld world;
    world.context.GetDisplaySettings()->CancelKeySignatures = 1;
    constexpr int s = 100;
    auto treble = world.ListedStave("Treble", {.staveType = 0}, 0);
    auto bass = world.ListedStave("Bass", {.staveType = 1}, 1);
    auto* c = &world.context;
    auto song = world.model.song;
    auto* n = &world.model.notifier;
    auto* u = &world.model.manager;
    NotationCanvas picture(4200, 3200, s, 4);
    const struct {
        std::shared_ptr<Stave> stave;
        int y;
    } rows[] = {{treble, 1000}, {bass, 2400}};
    auto sixEight = CreateTimeSig(zt::ModelServices{c, song, n, u}, 0, 6, 8, false);
    auto common = CreateTimeSig(zt::ModelServices{c, song, n, u}, 960, 4, 4, true);
    for (const auto& row : rows) {
        auto aMajor = CreateKeySig(zt::ModelServices{c, song, n, u}, row.stave, 0, {3, 0, 0});
        auto gMajor = CreateKeySig(zt::ModelServices{c, song, n, u}, row.stave, 960, {1, 0, 0});
        aMajor->AddToSongList(0);
        gMajor->AddToSongList(0);
        picture.Draw(*row.stave,
                     {.kind = 0, .position = {100, row.y}, .rect = {100, row.y - 2 * s, 4100, row.y + 2 * s}});
        picture.Draw(*row.stave, {.kind = 2020, .position = {200, row.y + 2 * s}});
        picture.Draw(*aMajor, {.kind = 61, .position = {700, row.y}, .index = -1});
        picture.Draw(*sixEight, {.kind = 60, .position = {1300, row.y}});
        picture.Draw(*gMajor, {.kind = 61, .position = {2300, row.y}, .index = -1});
        picture.Draw(*common, {.kind = 60, .position = {2900, row.y}});
    }
    auto tempo = CreateTempo(zt::ModelServices{c, song, n, u}, 0, 120);
    picture.Draw(*tempo, {.kind = 120, .position = {1300, 400}});
    EXPECT_TRUE(picture.Save("signatures.png"));
    // Every sign stays between the staves' outer spaces, clear of the neighbouring stave.
    EXPECT_TRUE(picture.InkIn({2300, 700, 2800, 1100})) << "naturals and the sharp of G major";
    EXPECT_FALSE(picture.InkIn({600, 1700, 4100, 1900})) << "nothing between the staves";
}

}  // namespace
}  // namespace zt::test
