// A notation object's links: set, read, copied and assigned as seven shared references,
// whether or not any curved one was ever set.
#include <gtest/gtest.h>

#include <memory>

#include "song/linkset.h"
#include "support/model_fakes.h"

namespace {

using Link = std::shared_ptr<zt::ITieable>;

TEST(LinkSetTest, LinksReadAsSetAndCopiesShareThem) {
    zt::test::ModelWorld world;
    const Link tie = world.Make({}), beam = world.Make({});
    LinkSet::Links given{};
    given[1] = tie;
    given[6] = beam;
    LinkSet links(given);
    for (int index = 0; index < LinkSet::kCount; ++index) EXPECT_EQ(links[index], given[index]) << index;

    LinkSet copy(links);
    copy.Set(1, nullptr);
    EXPECT_EQ(links[1], tie) << "the copy keeps links of its own";
    EXPECT_EQ(copy[6], beam);

    LinkSet beamOnly;
    beamOnly.Set(6, beam);
    EXPECT_EQ(beamOnly[0], nullptr);
    links = beamOnly;
    EXPECT_EQ(links[1], nullptr) << "assigning a set without curved links clears them";
    EXPECT_EQ(links[6], beam);
    beamOnly = copy;
    EXPECT_EQ(beamOnly[1], nullptr);
    copy.Set(2, tie);
    beamOnly = copy;
    EXPECT_EQ(beamOnly[2], tie);
    EXPECT_EQ(tie.use_count(), 4) << "held by the test, given, copy and beamOnly";
}

}  // namespace
