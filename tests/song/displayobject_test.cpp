// Display kinds and the maker through which the model makes display objects.
#include <gtest/gtest.h>

#include "song/displayobject.h"
#include "song/displayobjecttype.h"

namespace {

TEST(DisplayObjectType, NamedKindsStandForThemselvesAndOthersForZero) {
    for (int named : {2, 10, 45, 131, 900, 1100, 1141, 2035, 2100}) EXPECT_EQ(zt::ToDisplayObjectType(named), named);
    for (int unnamed : {0, 1, 132, 133, 134, 999, 2101, 2105, -10}) EXPECT_EQ(zt::ToDisplayObjectType(unnamed), 0);
}

class Marked : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
};

TEST(CreateDisplayObject, MakesAPlainObjectUntilAMakerIsInstalled) {
    auto plain = CreateDisplayObject({1, 2}, {0, 0, 5, 6}, nullptr, 2033, nullptr, -1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetKind(), 2033);
    EXPECT_EQ(plain->GetPosition(), (owl::TPoint{1, 2}));
    EXPECT_EQ(plain->GetRect(), (owl::TRect{0, 0, 5, 6}));
    EXPECT_EQ(plain->GetIndex(), -1);
    EXPECT_FALSE(dynamic_cast<Marked*>(plain.get()));

    int kindSeen = 0;
    zt::InstallDisplayObjectMaker([&kindSeen](const owl::TPoint& p, const owl::TRect& r,
                                              const std::shared_ptr<MusicObjectImpl>& o, int kind,
                                              const std::shared_ptr<zt::IPageLine>& line, int index) {
        kindSeen = kind;
        return std::make_shared<Marked>(p, r, o, kind, line, index);
    });
    auto made = CreateDisplayObject({1, 2}, {0, 0, 5, 6}, nullptr, 10, nullptr, 3);
    zt::InstallDisplayObjectMaker({});
    EXPECT_EQ(kindSeen, 10);
    EXPECT_TRUE(dynamic_cast<Marked*>(made.get()));
    EXPECT_EQ(made->GetIndex(), 3);
    EXPECT_FALSE(dynamic_cast<Marked*>(CreateDisplayObject({}, {}, nullptr, 10, nullptr, -1).get()));
}

}  // namespace
