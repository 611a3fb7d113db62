// The page size keeps the dialog's hundredths of a millimetre and shows page units.

#include <gtest/gtest.h>

#include "core/context.h"
#include "display/pagesize.h"
#include "platform/kit/windefs.h"

namespace zt::test {
namespace {

// Setters without Raw take page units and store twice the number, and the matching getters halve
// it: 10500 x 14850 is held as 21000 x 29700. The odd margin 401 is held as 802 and comes back
// whole, so page units survive the round trip.
TEST(PageSizeTest, PageUnitsAreHalfTheStoredValues) {
    PageSize size;
    size.SetPaperSize({10500, 14850});
    EXPECT_EQ(size.GetPaperSizeRaw(), owl::TSize(21000, 29700));
    EXPECT_EQ(size.GetPaperSize(), owl::TSize(10500, 14850));
    size.SetMargins({100, 200, 300, 401});
    EXPECT_EQ(size.GetMarginsRaw(), owl::TRect(200, 400, 600, 802));
    EXPECT_EQ(size.GetMargins(), owl::TRect(100, 200, 300, 401));
}

// Halving drops the remainder, so 2501 reads as 1250, 3 as 1 and 1 as 0. Writing such a reading
// back would not restore an odd stored value.
TEST(PageSizeTest, AnOddStoredValueLosesItsLastHalfUnit) {
    PageSize size;
    size.SetPaperSizeRaw({21001, 29700});
    EXPECT_EQ(size.GetPaperSize(), owl::TSize(10500, 14850));
    size.SetMarginsRaw({2501, 3, 1, 0});
    EXPECT_EQ(size.GetMargins(), owl::TRect(1250, 1, 0, 0));
}

TEST(PageSizeTest, ANewPageSizeIsEmpty) {
    PageSize size;
    EXPECT_EQ(size.GetPaperSize(), owl::TSize(0, 0));
    EXPECT_EQ(size.GetMargins(), owl::TRect());
    EXPECT_FALSE(size.GetDoPageSetup());
}

TEST(PageSizeTest, ThePageSetupDialogEditsTheStoredRecordInPlace) {
    PageSize size;
    size.SetPaperSize({10500, 14850});
    // PD_PRINTSETUP is set too, yet the dialog must still come up as page setup.
    size.SetFlags(owl::PD_PRINTSETUP);
    size.SetPageSetupFlags(owl::PSD_MARGINS);
    size.SetDoPageSetup(true);
    // The driver answers in the user's place while Execute runs, so it has to be in scope by then;
    // its IDOK becomes Execute's result.
    owl::TPrintDialogDriverScope driver([](owl::TPrintDialog::TData& data) {
        EXPECT_EQ(data.Kind(), owl::TPrintDialogKind::PageSetup);
        EXPECT_EQ(data.PaperSize, owl::TSize(21000, 29700));
        data.PaperSize = {14800, 21000};
        // The odd 1001 shows that the dialog's values are halved on reading as well, to 500.
        data.Margin = {1000, 2000, 1000, 1001};
        return IDOK;
    });
    EXPECT_EQ(owl::TPrintDialog(nullptr, size.GetData()).Execute(), IDOK);
    EXPECT_EQ(size.GetPaperSize(), owl::TSize(7400, 10500));
    EXPECT_EQ(size.GetMargins(), owl::TRect(500, 1000, 500, 500));
}

TEST(PageSizeTest, TheContextStartsWithAnA4PageAndMarginsOf25Millimetres) {
    Context context;
    // The cast checks that the concrete PageSize stands behind the context's pointer, and the
    // assert stops the test before a null is read.
    const auto* size = dynamic_cast<const PageSize*>(context.GetPageSize());
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->GetPaperSize(), owl::TSize(10500, 14850));
    EXPECT_EQ(size->GetMargins(), owl::TRect(1250, 1250, 1250, 1250));
    EXPECT_EQ(size->GetPaperSizeRaw(), owl::TSize(21000, 29700));
}

}  // namespace
}  // namespace zt::test
