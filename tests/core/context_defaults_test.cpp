// What a context holds as soon as it stands: an A4 page with 25 mm margins and the
// note-length names in the configured wording and crotchet length.

#include <gtest/gtest.h>

#include <memory>

#include "core/context.h"
#include "core/ipagesize.h"
#include "core/notelengths.h"
#include "support/config_text.h"

namespace zt::test {
namespace {

void ExpectA4(const Context& context) {
    ASSERT_NE(context.GetPageSize(), nullptr);
    EXPECT_EQ(context.GetPageSize()->GetPaperSize(), owl::TSize(10500, 14850));
    EXPECT_EQ(context.GetPageSize()->GetMargins(), owl::TRect(1250, 1250, 1250, 1250));
}

TEST(ContextDefaultsTest, ABareContextHasAnA4PageAndNoteLengthNames) {
    Context context;
    ExpectA4(context);
    ASSERT_NE(context.GetDurationNames(), nullptr);
    EXPECT_EQ(context.GetDurationNames()->GetName(360), "Dotted Crotchet");
}

TEST(ContextDefaultsTest, TheNamesFollowTheConfiguredCrotchetAndLanguage) {
    Context context(nullptr, ConfigFromText("Limits { CrotchetDuration 480 } Preferences { Language ztwusa }"));
    ExpectA4(context);
    ASSERT_NE(context.GetDurationNames(), nullptr);
    EXPECT_EQ(context.GetDurationNames()->GetName(720), "Dotted Quarter Note");
    EXPECT_EQ(context.GetDurationNames()->FindDuration("Sixty-fourth Note"), 30);
}

TEST(ContextDefaultsTest, ResettingThePageSizeGivesTheDialogDefaults) {
    Context context;
    context.ResetPageSize();
    ASSERT_NE(context.GetPageSize(), nullptr);
    EXPECT_EQ(context.GetPageSize()->GetPaperSize(), owl::TSize(0, 0));
    EXPECT_EQ(context.GetPageSize()->GetMargins(), owl::TRect());
}

}  // namespace
}  // namespace zt::test
