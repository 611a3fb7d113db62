// Display kinds, their names, and the factories through which display objects are made.
#include <gtest/gtest.h>

#include "song/displayobject.h"
#include "song/displayobjecttype.h"

namespace {

// Checks how a display object's integer kind leads to a type code, a diagnostic name and a drawing
// class, and which factories let that class choose the object built. The first three tests are
// tables over free functions. The fixture tests register a maker for the tie class; the
// registration outlives the fixture object, so it is undone after each test. A marker subclass
// shows through dynamic_cast whether that maker ran.
TEST(DisplayObjectType, NamedKindsStandForThemselvesAndOthersForZero) {
    for (int named : {2, 10, 45, 131, 900, 1100, 1141, 2035, 2100}) EXPECT_EQ(zt::ToDisplayObjectType(named), named);
    // 132, 133 and 134 become 0 here, yet each has a drawing class of its own: a kind turned into
    // 0 first would be classed as plain.
    for (int unnamed : {0, 1, 132, 133, 134, 999, 2022, 2032, 2101, 2105, -10}) {
        EXPECT_EQ(zt::ToDisplayObjectType(unnamed), 0) << unnamed;
    }
}

TEST(DisplayObjectType, NamesForDiagnostics) {
    // Names are looked up from the raw code: 132 gives "Invalid", where its converted value 0
    // would give "Stave".
    const std::pair<int, const char*> cases[] = {
        {0, "Stave"},         {10, "Note"},     {20, "Tie"},       {1100, "NoteAccident"}, {2024, "BarNumber"},
        {2100, "RegionThru"}, {132, "Invalid"}, {2022, "Invalid"}, {-1, "Invalid"},
    };
    for (const auto& [code, name] : cases) EXPECT_STREQ(zt::DisplayObjectTypeName(code), name) << code;
}

TEST(DisplayObjectFactory, EachKindGetsItsDrawingClass) {
    using C = zt::DisplayClass;
    const std::pair<int, C> cases[] = {
        {20, C::Tie},
        {1011, C::Tie},
        {2050, C::Tie},
        {45, C::Triplet},
        {2070, C::Triplet},
        {30, C::Beam},
        {1021, C::Beam},
        {10, C::Note},
        {1100, C::Note},
        {2035, C::Note},
        {70, C::Event},
        {132, C::ChannelPressure},
        {133, C::PitchWheel},
        {134, C::SysEx},
        {80, C::GuitarTab},
        {2090, C::GuitarTab},
        // The slur names and the gap between stem and dot are drawn by the plain object.
        {40, C::Plain},
        {1030, C::Plain},
        {1031, C::Plain},
        {2060, C::Plain},
        {2032, C::Plain},
        {0, C::Plain},
        {-5, C::Plain},
    };
    for (const auto& [kind, expected] : cases) EXPECT_EQ(zt::DisplayClassOfKind(kind), expected) << kind;
}

// Differs from its base in dynamic type alone; the inherited constructors let the maker hand its
// six arguments straight on.
class Marked : public DisplayObject {
public:
    using DisplayObject::DisplayObject;
};

class InstalledMaker : public ::testing::Test {
protected:
    void SetUp() override {
        zt::InstallDisplayObjectMaker(zt::DisplayClass::Tie, [](const owl::TPoint& p, const owl::TRect& r,
                                                                const std::shared_ptr<MusicObjectImpl>& o, int kind,
                                                                const std::shared_ptr<zt::IPageLine>& line, int index) {
            return std::make_shared<Marked>(p, r, o, kind, line, index);
        });
    }
    // An empty maker ends the registration; otherwise later tests in the same process would still
    // get Marked ties.
    void TearDown() override { zt::InstallDisplayObjectMaker(zt::DisplayClass::Tie, {}); }
};

TEST_F(InstalledMaker, CreateMakesTheClassOfTheKindWithTheValuesPassed) {
    // 1010 is missing from the table above, so a Marked result also shows that it counts as a tie.
    auto tie = CreateDisplayObject({1, 2}, {0, 0, 5, 6}, nullptr, 1010, nullptr, 3);
    ASSERT_TRUE(dynamic_cast<Marked*>(tie.get()));
    EXPECT_EQ(tie->GetKind(), 1010);
    EXPECT_EQ(tie->GetPosition(), (owl::TPoint{1, 2}));
    EXPECT_EQ(tie->GetRect(), (owl::TRect{0, 0, 5, 6}));
    EXPECT_EQ(tie->GetIndex(), 3);

    // Kinds of other classes, and slur names, stay plain.
    for (int kind : {10, 40, 2060})
        EXPECT_FALSE(dynamic_cast<Marked*>(CreateDisplayObject({}, {}, nullptr, kind, nullptr, -1).get()));
}

TEST_F(InstalledMaker, DragObjectsHaveNoLineAndNoExtent) {
    // The caller gives just the object and the kind; the factory fills in the zero position and
    // rectangle, the null line and index -1.
    auto dragged = CreateDragDisplayObject(nullptr, 20);
    ASSERT_TRUE(dynamic_cast<Marked*>(dragged.get()));
    EXPECT_EQ(dragged->GetRuler(), nullptr);
    EXPECT_EQ(dragged->GetRect(), (owl::TRect{0, 0, 0, 0}));
    EXPECT_EQ(dragged->GetPosition(), (owl::TPoint{0, 0}));
    EXPECT_EQ(dragged->GetIndex(), -1);
}

TEST_F(InstalledMaker, MakeIsAlwaysPlainEvenForTheTieKind) {
    // Kind 20 is a tie and the maker is installed, so a result that is not Marked proves this
    // factory bypasses makers. Arguments three to six are the rectangle.
    auto made = MakeDisplayObject(1, 2, 3, 4, 5, 6, nullptr, 20, nullptr, 7);
    EXPECT_FALSE(dynamic_cast<Marked*>(made.get()));
    EXPECT_EQ(made->GetRect(), (owl::TRect{3, 4, 5, 6}));
    EXPECT_EQ(made->GetIndex(), 7);
}

}  // namespace
