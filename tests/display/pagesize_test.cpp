// The page size keeps the dialog's hundredths of a millimetre and shows page units.

#include <gtest/gtest.h>

#include "display/pagesize.h"

namespace zt::test {
namespace {

TEST(PageSizeTest, PageUnitsAreHalfTheStoredValues) {
    PageSize size;
    size.SetPaperSize({10500, 14850});
    EXPECT_EQ(size.GetPaperSizeRaw(), owl::TSize(21000, 29700));
    EXPECT_EQ(size.GetPaperSize(), owl::TSize(10500, 14850));
    size.SetMargins({100, 200, 300, 401});
    EXPECT_EQ(size.GetMarginsRaw(), owl::TRect(200, 400, 600, 802));
    EXPECT_EQ(size.GetMargins(), owl::TRect(100, 200, 300, 401));
}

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

}  // namespace
}  // namespace zt::test
