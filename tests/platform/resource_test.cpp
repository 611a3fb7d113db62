/*
 * Checks the lookups that dialogs are built from against fixed values: texts by id, a dialog
 * template by id, and the units that turn template coordinates into pixels. A failed lookup shows
 * as an empty text or a null template. The base units come from a font's face and point size, and
 * the mapping then scales a template rectangle by them, so a wrong font would shift the whole
 * layout.
 */
#include <gtest/gtest.h>

#include "platform/kit/resource.h"

namespace {

TEST(StringTable, LoadsTextsByIdAndCutsToTheBuffer) {
    EXPECT_EQ(owl::LoadString(453), "Zentavo");
    EXPECT_EQ(owl::LoadString(453, 4), "Zen");  // three characters and the terminator
    EXPECT_EQ(owl::LoadString(453, 1), "");
    EXPECT_EQ(owl::LoadString(452), "");  // no text under this id
}

TEST(DialogTemplates, MultiBarRestHasItsGeometry) {
    const owl::TDialogTemplate* t = owl::FindDialogTemplate(4070);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->caption, "Multi-bar Rest");
    EXPECT_EQ(owl::TRect(t->x, t->y, t->cx, t->cy), owl::TRect(18, 16, 97, 58));
    EXPECT_STREQ(t->fontName, "MS Shell Dlg");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_TRUE(t->style & DS_MODALFRAME);
    EXPECT_TRUE(t->style & WS_CAPTION);
    EXPECT_TRUE(t->style & WS_SYSMENU);
    // The checks below index up to control 3, so a wrong count has to end the test here.
    ASSERT_EQ(t->controls.size(), 4u);
    const owl::TControlTemplate& edit = t->controls[1];
    EXPECT_EQ(edit.id, 3000);
    EXPECT_EQ(edit.cls, owl::TControlClass::Edit);
    EXPECT_EQ(edit.style & (WS_BORDER | WS_TABSTOP | ES_NUMBER), WS_BORDER | WS_TABSTOP | ES_NUMBER);
    // The button type is a number in the low style bits, not a flag. BS_PUSHBUTTON is 0, so only
    // masking and comparing can recognise it.
    EXPECT_EQ(t->controls[2].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(t->controls[3].style & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(owl::FindDialogTemplate(1), nullptr);
}

// Dialog units depend on the font, so the faces the resources name must resolve to the
// metric-compatible fonts on every machine.
TEST(DialogUnits, ResourceFacesResolveToTheirMetricTwins) {
    EXPECT_EQ(owl::GetDialogBaseUnits("MS Shell Dlg", 8), owl::GetDialogBaseUnits("Liberation Sans", 8));
    EXPECT_EQ(owl::GetDialogBaseUnits("Arial", 10), owl::GetDialogBaseUnits("Liberation Sans", 10));
    EXPECT_EQ(owl::GetDialogBaseUnits("Times New Roman", 10), owl::GetDialogBaseUnits("Liberation Serif", 10));
    // Without this, the equalities above would also hold if all the faces fell back to one font.
    EXPECT_NE(owl::GetDialogBaseUnits("Liberation Serif", 10), owl::GetDialogBaseUnits("Liberation Sans", 10));
    // The usual 8-point dialog font at 96 pixels per inch.
    EXPECT_EQ(owl::GetDialogBaseUnits("MS Shell Dlg", 8), owl::TSize(6, 13));
}

TEST(DialogUnits, MapToPixelsRoundingHalvesUp) {
    struct Case {
        owl::TRect du;
        owl::TSize base;
        owl::TRect px;
    };
    // Horizontal units are quarters of the base width, vertical ones eighths of its height: 28 *
    // 13 / 8 = 45.5 gives 46. Below zero a half moves away from zero: -4 * 13 / 8 = -6.5 gives -7.
    const Case cases[] = {
        {{0, 0, 4, 8}, {6, 13}, {0, 0, 6, 13}},
        {{4, 16, 44, 28}, {6, 13}, {6, 26, 66, 46}},      // 45.5 rounds to 46
        {{97, 58, 97, 58}, {6, 13}, {146, 94, 146, 94}},  // 145.5 -> 146, 94.25 -> 94
        {{1, 1, 2, 3}, {7, 15}, {2, 2, 4, 6}},
        {{-2, -4, 0, 0}, {6, 13}, {-3, -7, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(owl::MapDialogRect(c.du, c.base), c.px) << c.du.left << "," << c.du.top;
}

}  // namespace
