// The time signature palette: its buttons set the tool properties' time signature and light
// from its announcements, also when only the common or cut time form changes; while current
// it hands the note tool a time signature made from it; another palette made current drops
// its buttons and subscriptions, and the choice comes back when it is current again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/timesig.h"
#include "support/palette_desk.h"
#include "tools/keysigpalette.h"
#include "tools/timesigpalette.h"

namespace zt::test {
// Named: the tests are compiled in batches.
namespace time_sig_palette_test {

const std::vector<int> kIds = {2300, 2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311};

class TimeSigPaletteTest : public PaletteDeskTest {
protected:
    std::vector<int> LitIds() const { return Lit(*times, kIds); }
    // The prototype as numerator/denominator, with "C" for the alternate display.
    std::string Prototype() const {
        const auto& p = times->GetPrototype();
        if (!p) return "none";
        return std::to_string(p->GetNumerator()) + "/" + std::to_string(p->GetDenominator()) +
               (p->IsAlternateDisplay() ? " C" : "");
    }

    TimeSigPalette* times = Add<TimeSigPalette>();
    KeySigPalette* keys = Add<KeySigPalette>();
};

TEST_F(TimeSigPaletteTest, BeforeAnyChoiceThePrototypeHoldsTheToolPropertiesDefaults) {
    score.context.SetMusicTool(1);
    desk.SetCurrentPalette(times);
    EXPECT_EQ(ToolType(), 2);
    EXPECT_EQ(Prototype(), "-1/-1");
    EXPECT_EQ(Carried(), times->GetPrototype());
    EXPECT_TRUE(LitIds().empty());
}

// Each row: clicks from nothing chosen, then the lit button and the prototype.
TEST_F(TimeSigPaletteTest, ClicksSetTheTimeSignatureAndTheLightFollows) {
    const struct {
        const char* what;
        std::vector<int> clicks;
        int lit;
        const char* prototype;
    } cases[] = {
        {"three four", {2304}, 2304, "3/4"},
        {"common time after three four", {2304, 2310}, 2310, "4/4 C"},
        {"four four after common time: only the form changes", {2310, 2307}, 2307, "4/4"},
        {"common time after four four", {2307, 2310}, 2310, "4/4 C"},
        {"three four after cut time", {2311, 2304}, 2304, "3/4"},
        {"two eight", {2302}, 2302, "2/8"},
        {"the signature asked as it is placed", {2309}, 2309, "0/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        desk.SetCurrentPalette(nullptr);
        Properties().SetTimeSig(-1, -1, false);
        for (int id : c.clicks) times->EvCommand(id, 0);
        EXPECT_EQ(desk.GetCurrentPalette(), times);
        EXPECT_EQ(LitIds(), std::vector<int>{c.lit});
        EXPECT_EQ(Prototype(), c.prototype);
        EXPECT_EQ(Carried(), times->GetPrototype());
    }
    EXPECT_EQ(Properties().TimeSig, (ToolTimeSig{0, 0, false}));
}

TEST_F(TimeSigPaletteTest, AnotherPaletteDropsTheLightAndTheChoiceComesBack) {
    times->EvCommand(2305, 0);
    keys->EvCommand(2207, 0);
    EXPECT_TRUE(LitIds().empty());
    EXPECT_EQ(Properties().TimeSig, (ToolTimeSig{3, 8, false})) << "the choice stays in the tool properties";
    // No subscriptions while not current.
    Properties().SetTimeSig(4, 4, true);
    EXPECT_TRUE(LitIds().empty());
    EXPECT_EQ(Prototype(), "3/8");
    desk.SetCurrentPalette(times);
    EXPECT_EQ(LitIds(), std::vector<int>{2310});
    EXPECT_EQ(Prototype(), "4/4 C");
    EXPECT_EQ(Carried(), times->GetPrototype());
    // A signature without a button changes neither the light nor the prototype.
    Properties().SetTimeSig(5, 4, true);
    EXPECT_EQ(LitIds(), std::vector<int>{2310});
    EXPECT_EQ(Prototype(), "4/4 C");
}

TEST_F(TimeSigPaletteTest, AnIdOutsideThePaletteOnlyMakesItCurrent) {
    times->EvCommand(2304, 0);
    desk.SetCurrentPalette(nullptr);
    times->EvCommand(2312, 0);
    EXPECT_EQ(desk.GetCurrentPalette(), times);
    EXPECT_EQ(LitIds(), std::vector<int>{2304});
    EXPECT_EQ(Properties().TimeSig, (ToolTimeSig{3, 4, false}));
}

}  // namespace time_sig_palette_test
}  // namespace zt::test
