// The key signature and clef in force at a tick on a stave, and the next changes after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "notation/clef.h"
#include "notation/keysig.h"
#include "song/keysiglist.h"
#include "song/stave.h"
#include "support/song_world.h"

namespace zt::test {
namespace {

class KeySigListTest : public ::testing::Test {
protected:
    explicit KeySigListTest(const std::string& settings = "") : world(settings) {
        upper = MakeStave(world.Services(), {}, "Upper", 0);
        lower = MakeStave(world.Services(), {}, "Lower", 1);
    }

    KeySigList& List() { return *world.song->GetKeySigList(); }
    std::shared_ptr<KeySig> AddKey(const std::shared_ptr<Stave>& stave, int tick, int key) {
        auto keySig = CreateKeySig(world.Services(), stave, tick, KeyRecord{key, 0, 0});
        world.song->AddToList(keySig);
        return keySig;
    }
    std::shared_ptr<CClef> AddClef(const std::shared_ptr<Stave>& stave, int tick, int type) {
        auto clef = CreateClef(world.Services(), stave, tick, type);
        world.song->AddToList(clef);
        return clef;
    }

    SongWorld world;
    std::shared_ptr<Stave> upper;
    std::shared_ptr<Stave> lower;
};

TEST_F(KeySigListTest, NothingInForceGivesEmptyResultsAndZeroRecords) {
    EXPECT_EQ(List().GetKeySigAt(500, upper), nullptr);
    EXPECT_EQ(List().GetClefAt(500, nullptr), nullptr);
    const KeySigInfo info = List().GetKeySigInfoAt(500, upper);
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.tick, 0);
    EXPECT_EQ(info.width, 0);
    EXPECT_FALSE(List().GetNextClef(0, nullptr).valid);
}

TEST_F(KeySigListTest, TheStaveFilterDecidesWhichKeyIsInForce) {
    auto upperKey = AddKey(upper, 480, -3);
    auto lowerKey = AddKey(lower, 960, 2);
    EXPECT_EQ(List().GetKeySigAt(479, upper), nullptr);
    EXPECT_EQ(List().GetKeySigAt(480, upper), upperKey);  // at the tick is in force
    EXPECT_EQ(List().GetKeySigAt(2000, upper), upperKey);
    EXPECT_EQ(List().GetKeySigAt(2000, nullptr), lowerKey);
    EXPECT_EQ(List().GetKeySigAt(700, lower), nullptr);

    const KeySigInfo info = List().GetKeySigInfoAt(600, upper);
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.tick, 480);
    EXPECT_EQ(info.width, 3);
    // At the tick is not after it.
    EXPECT_EQ(List().GetNextKeySigInfo(480, nullptr).tick, 960);
    EXPECT_FALSE(List().GetNextKeySigInfo(480, upper).valid);
}

TEST_F(KeySigListTest, AKeyWithoutAccidentalsStillNeedsRoom) {
    AddKey(upper, 0, 0);
    EXPECT_EQ(List().GetKeySigInfoAt(10, upper).width, 1);
    EXPECT_EQ(List().GetNextKeySigInfo(-1, upper).width, 1);
}

class CancellingKeySigListTest : public KeySigListTest {
protected:
    CancellingKeySigListTest() : KeySigListTest("Display { CancelKeySignatures 1 }") {}
};

TEST_F(CancellingKeySigListTest, TheNextKeyMakesRoomForTheNaturalsOfTheKeyInForce) {
    AddKey(upper, 0, 3);
    AddKey(upper, 960, -1);
    EXPECT_EQ(List().GetNextKeySigInfo(100, upper).width, 4);
}

TEST_F(KeySigListTest, WithoutCancellingTheNextKeyNeedsOnlyItsOwnRoom) {
    AddKey(upper, 0, 3);
    AddKey(upper, 960, -1);
    EXPECT_EQ(List().GetNextKeySigInfo(100, upper).width, 1);
}

// A key of no signs draws the naturals of the key before it whatever the setting: room for them
// mid-line, and at the start of a line where it stands at the line's tick (not where it is
// carried on to a later line).
TEST_F(KeySigListTest, AKeyOfNoSignsMakesRoomForTheNaturalsItDraws) {
    AddKey(upper, 0, 3);
    AddKey(upper, 960, 0);
    EXPECT_EQ(List().GetNextKeySigInfo(100, upper).width, 4);
    EXPECT_EQ(List().GetKeySigInfoAt(960, upper).width, 4);
    EXPECT_EQ(List().GetKeySigInfoAt(1920, upper).width, 1);
    EXPECT_EQ(List().GetKeySigInfoAt(0, upper).width, 3);
}

TEST_F(KeySigListTest, ClefsAreFoundBesideKeysAndTheLaterKeyWinsAtOneTick) {
    AddKey(upper, 0, 1);
    auto first = AddClef(upper, 480, 1);
    auto second = AddClef(upper, 480, 2);
    EXPECT_EQ(List().GetClefAt(480, upper), second);
    EXPECT_EQ(List().GetClefAt(479, upper), nullptr);
    const ClefInfo next = List().GetNextClef(0, upper);
    EXPECT_TRUE(next.valid);
    EXPECT_EQ(next.tick, 480);
    EXPECT_EQ(next.width, 1);
    EXPECT_NE(first, nullptr);
}

// The clef's code alone answers as the clef itself does: by stave, and none before it.
TEST_F(KeySigListTest, TheClefTypeInForceIsTheClefsOwn) {
    AddKey(upper, 0, 1);
    AddClef(upper, 480, 1);
    AddClef(upper, 480, 2);
    AddClef(lower, 960, 3);
    EXPECT_EQ(List().GetClefTypeAt(479, upper), std::nullopt);
    EXPECT_EQ(List().GetClefTypeAt(480, upper), 2);
    EXPECT_EQ(List().GetClefTypeAt(5000, upper), 2);
    EXPECT_EQ(List().GetClefTypeAt(900, lower), std::nullopt);
    EXPECT_EQ(List().GetClefTypeAt(960, lower), 3);
    EXPECT_EQ(List().GetClefTypeAt(5000, nullptr), 3);
}

// The clef in force at a tick holds for every tick of the span given with it, up to the next
// clef of the stave, also after clefs moved to ticks out of the order they were listed in.
TEST_F(KeySigListTest, AClefsSpanHoldsUpToTheNextClef) {
    AddClef(upper, 100, 1);
    auto second = AddClef(upper, 200, 2);
    auto third = AddClef(upper, 300, 3);
    AddClef(lower, 400, 4);
    const auto holds = [&](const char* name) {
        SCOPED_TRACE(name);
        for (int tick = 0; tick < 1200; tick += 25) {
            const auto span = List().GetClefSpanAt(tick, upper);
            EXPECT_EQ(span.type, List().GetClefTypeAt(tick, upper)) << tick;
            ASSERT_LE(span.from, tick);
            ASSERT_GT(span.to, tick);
            for (const int within : {span.from, std::min(span.to - 1, 5000), (tick + std::min(span.to, 5000)) / 2}) {
                if (within >= 0) {
                    EXPECT_EQ(List().GetClefTypeAt(within, upper), span.type) << tick << " at " << within;
                }
            }
            if (span.to < 5000) {
                EXPECT_NE(List().GetClefTypeAt(span.to, upper), span.type) << tick;
            }
        }
    };
    holds("listed in tick order");
    second->SetTick(900);
    third->SetTick(650);
    holds("moved out of order");
}

// The answers are kept by stave between lookups: each change to the list or to a listed
// object's stave or tick must show in the next answer.
TEST_F(KeySigListTest, AnswersFollowEachChangeOfTheListAndItsObjects) {
    auto key = AddKey(upper, 480, 2);
    auto clef = AddClef(upper, 960, 1);
    ASSERT_EQ(List().GetKeySigAt(1000, upper), key);
    ASSERT_EQ(List().GetNextClef(0, upper).tick, 960);

    world.song->StartNewOperation("Move");
    key->SetStave(lower);
    EXPECT_EQ(List().GetKeySigAt(1000, lower), key);
    EXPECT_EQ(List().GetKeySigAt(1000, upper), nullptr);
    EXPECT_EQ(List().GetKeySigAt(1000, nullptr), key);

    world.song->Undo();
    EXPECT_EQ(List().GetKeySigAt(1000, upper), key);
    EXPECT_EQ(List().GetKeySigAt(1000, lower), nullptr);

    clef->SetTick(240);
    EXPECT_EQ(List().GetNextClef(0, upper).tick, 240);
    EXPECT_EQ(List().GetClefAt(300, upper), clef);

    ASSERT_EQ(List().Detach(clef, 1), 1);
    EXPECT_FALSE(List().GetNextClef(0, upper).valid);
    EXPECT_EQ(List().GetClefAt(2000, upper), nullptr);

    auto later = AddKey(upper, 1920, -4);
    EXPECT_EQ(List().GetKeySigAt(1919, upper), key);
    EXPECT_EQ(List().GetKeySigAt(1920, upper), later);
    EXPECT_EQ(List().GetNextKeySigInfo(480, upper).width, 4);
}

TEST_F(KeySigListTest, AKeyBeforeTheSongStartIsFoundAtItsTick) {
    // Below tick -1 an object's key wraps and it lies last in the list.
    auto early = AddKey(upper, -5, 1);
    AddKey(upper, 480, 2);
    EXPECT_EQ(List().GetKeySigAt(-3, upper), early);
    EXPECT_EQ(List().GetKeySigAt(-6, upper), nullptr);
}

}  // namespace
}  // namespace zt::test
