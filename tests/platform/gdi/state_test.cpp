// Selecting objects, saving and restoring the state, and the scope guards.
#include <gtest/gtest.h>

#include "platform/gdi/dcguards.h"
#include "platform/gdi/region.h"
#include "support/canvas.h"

#include <type_traits>

using owl::TColor;
using owl::TPoint;
using owl::TRect;
using zt::test::Canvas;

// SelectObject hands back the object it displaced, so the returned handles trace the chain from
// the stock pen to red to blue. The font's return is compared with the stock font, not with a pen,
// which shows that each kind has its own slot.
TEST(Selection, SelectingReturnsThePreviousObjectOfItsKind) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    const HPEN stockPen = dc.GetCurrentPen();
    EXPECT_EQ(stockPen, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
    owl::TPen red(TColor(255, 0, 0));
    owl::TPen blue(TColor(0, 0, 255));
    EXPECT_EQ(dc.SelectObject(static_cast<HPEN>(red)), stockPen);
    EXPECT_EQ(dc.SelectObject(static_cast<HPEN>(blue)), static_cast<HPEN>(red));
    owl::TFont font("Arial", -20);
    EXPECT_EQ(dc.SelectObject(static_cast<HFONT>(font)), reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    EXPECT_EQ(dc.GetCurrentPen(), static_cast<HPEN>(blue));  // a font leaves the pen alone
    // Brings back the stock pen the context began with, not red, the pen that blue displaced.
    dc.RestoreObjects();
    EXPECT_EQ(dc.GetCurrentPen(), stockPen);
}

// A second context on the same handle shares the state, and puts back what it replaced when
// it goes: the pattern of drawing one object in its track's colour.
TEST(Selection, SecondContextOnTheSameHandlePutsBackWhatItSelected) {
    Canvas canvas(30, 10);
    auto& dc = canvas.Dc();
    owl::TPen callers(TColor(0, 128, 0), 0);
    dc.SelectObject(callers);
    {
        // Locals go in reverse order: trackBrush and track are destroyed while still selected, and
        // second, declared first, goes last and puts back the caller's pen and the white brush.
        owl::TDC second(dc.GetHDC());
        owl::TPen track(TColor(255, 0, 0), 0);
        owl::TBrush trackBrush(TColor(255, 0, 0));
        second.SelectObject(track);
        second.SelectObject(trackBrush);
        // Selected through second but read through dc, so this holds only if both contexts share
        // one state.
        EXPECT_EQ(dc.GetCurrentPen(), static_cast<HPEN>(track));
        second.MoveTo(0, 2);
        second.LineTo(30, 2);
    }
    EXPECT_EQ(dc.GetCurrentPen(), static_cast<HPEN>(callers));
    EXPECT_EQ(dc.GetCurrentBrush(), reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    dc.MoveTo(0, 6);
    dc.LineTo(30, 6);
    EXPECT_EQ(dc.GetPixel(5, 2), TColor(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 6), TColor(0, 128, 0));
}

TEST(Selection, DeletedObjectsAreRefusedAndASelectedOneKeepsDrawing) {
    Canvas canvas(30, 10);
    auto& dc = canvas.Dc();
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 255));
    dc.SelectObject(pen);
    // Deleting succeeds even though the pen is selected, but the handle is dead from here on: a
    // second delete fails and selecting it returns null.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(dc.SelectObject(pen), nullptr);
    dc.MoveTo(0, 5);
    // The refused selection displaced nothing, so the line is still drawn with the deleted blue
    // pen.
    dc.LineTo(30, 5);
    EXPECT_EQ(dc.GetPixel(10, 5), TColor(0, 0, 255));
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
}

TEST(SaveDC, RestoreGoesBackToTheSavedState) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    const int first = dc.SaveDC();
    dc.SetROP2(R2_NOTXORPEN);
    dc.SetTextColor(TColor(1, 2, 3));
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(TPoint(5, 5));
    // This save already holds the raster operation, text colour and mapping set above; only the
    // background mode and the clip change after it.
    const int second = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.IntersectClipRect(TRect(0, 0, 2, 2));
    EXPECT_EQ(second, first + 1);

    // Without an argument the latest save is restored, so R2_NOTXORPEN, set before that save,
    // stays.
    ASSERT_TRUE(dc.RestoreDC());
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    // With the window origin at (5, 5), the clip (0, 0)-(2, 2) lay at device (-5, -5)-(-3, -3),
    // off the canvas. The point can be visible only if that clip is gone.
    EXPECT_TRUE(dc.PtVisible(TPoint(8, 8)));  // device (3, 3)
    EXPECT_EQ(dc.GetROP2(), R2_NOTXORPEN);

    dc.SaveDC();
    ASSERT_TRUE(dc.RestoreDC(first));  // drops the later save too
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetTextColor(), TColor::Black);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetWindowOrg(), TPoint(0, 0));
    // Restoring the first save used it up along with the one above it, so nothing is left to
    // restore, and 7 names no save.
    EXPECT_FALSE(dc.RestoreDC());
    EXPECT_FALSE(dc.RestoreDC(7));
}

TEST(Guards, PutBackWhatTheyChangedOnEveryWayOut) {
    Canvas canvas(10, 10);
    auto& dc = canvas.Dc();
    owl::TFont font("Arial", -12);
    // The guards are locals, so they are undone in reverse order on a normal return and on a throw
    // alike.
    auto draw = [&](bool leaveEarly) {
        owl::TRop2Guard rop(dc, R2_NOTXORPEN);
        owl::TBkModeGuard background(dc, TRANSPARENT);
        owl::TTextAlignGuard align(dc, TA_BASELINE | TA_CENTER);
        owl::TTextColorGuard colour(dc, TColor(200, 0, 0));
        owl::TSelectGuard<HFONT> selected(dc, static_cast<HFONT>(font));
        owl::TJustificationGuard justification(dc);
        // "a b c" has two breaks, so a leftover justification would widen it by 10, which the
        // extent check after the call would catch.
        dc.SetTextJustification(10, 2);
        if (leaveEarly) throw std::runtime_error("early");
    };
    // Measured with the stock font, before any guard exists; the later comparison therefore needs
    // both the font and the justification put back.
    const owl::TSize plain = dc.GetTextExtent("a b c");
    for (bool early : {false, true}) {
        try {
            draw(early);
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
        EXPECT_EQ(dc.GetBkMode(), OPAQUE);
        EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
        EXPECT_EQ(dc.GetTextColor(), TColor::Black);
        EXPECT_EQ(dc.GetCurrentFont(), reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
        EXPECT_EQ(dc.GetTextExtent("a b c"), plain);  // no justification left
    }
}

// Objects move: the handle goes with the object, the one that was overwritten is released,
// and the last owner releases the handle once.
namespace state_test {

// Whether a handle still names a live object: a context takes only live ones.
template <class Handle>
bool IsLive(Handle handle) {
    // A new context for each call, so no earlier probe can affect the answer and the handle does
    // not stay selected afterwards.
    owl::TMemoryDC dc;
    if constexpr (std::is_same_v<Handle, HRGN>) {
        return dc.SelectClipRgn(handle) != RGN_ERROR;
    } else if constexpr (std::is_same_v<Handle, HBITMAP>) {
        // The return value is not used here; the width tells instead. The probe works only for
        // bitmaps wider than one pixel, which Make ensures: Make(1) is 5 wide.
        dc.SelectObject(handle);
        return dc.GetDeviceCaps(HORZRES) > 1;  // a bitmap taken gives its size
    } else {
        return dc.SelectObject(handle) != nullptr;
    }
}

// Declared without a body, so a type listed in ObjectTypes without its own specialization fails to
// compile. Each specialization names the raw handle type and builds a different object for each
// small i.
template <class Object>
struct ObjectKind;
template <>
struct ObjectKind<owl::TPen> {
    using Handle = HPEN;
    static owl::TPen Make(int i) { return owl::TPen(TColor(i, 0, 0)); }
};
template <>
struct ObjectKind<owl::TBrush> {
    using Handle = HBRUSH;
    static owl::TBrush Make(int i) { return owl::TBrush(TColor(0, i, 0)); }
};
template <>
struct ObjectKind<owl::TFont> {
    using Handle = HFONT;
    // The height stays negative for the values used: Make(1) asks for -11 and Make(2) for -12.
    static owl::TFont Make(int i) { return owl::TFont("Arial", -10 - i); }
};
template <>
struct ObjectKind<owl::TBitmap> {
    using Handle = HBITMAP;
    static owl::TBitmap Make(int i) { return owl::TBitmap(4 + i, 4); }
};
template <>
struct ObjectKind<owl::TRegion> {
    using Handle = HRGN;
    static owl::TRegion Make(int i) { return owl::TRegion(TRect(0, 0, 5 + i, 5)); }
};

template <class Object>
class MovedObjects : public ::testing::Test {};
using ObjectTypes = ::testing::Types<owl::TPen, owl::TBrush, owl::TFont, owl::TBitmap, owl::TRegion>;
// Runs the test below once per listed type; a new type needs an ObjectKind specialization and a
// branch in IsLive that suits its handle.
TYPED_TEST_SUITE(MovedObjects, ObjectTypes);

// One handle travels from first to second to third to last, and is checked for life along the way.
TYPED_TEST(MovedObjects, HandOverTheirHandleAndReleaseItOnce) {
    using Kind = ObjectKind<TypeParam>;
    using Handle = typename Kind::Handle;
    TypeParam first = Kind::Make(1);
    // Kept as a raw value, because first gives null once it has been moved from.
    const Handle handle = first;
    TypeParam second(std::move(first));
    EXPECT_EQ(static_cast<Handle>(second), handle);
    EXPECT_EQ(static_cast<Handle>(first), nullptr);  // NOLINT: checking the moved-from state

    TypeParam third = Kind::Make(2);
    const Handle overwritten = third;
    // Assignment has two effects to check: third's old handle is released, and the one taken from
    // second stays alive.
    third = std::move(second);
    EXPECT_FALSE(IsLive(overwritten));
    EXPECT_TRUE(IsLive(handle));
    { TypeParam last(std::move(third)); }
    // The end of last's scope released the handle while third still exists, so third must have
    // given up ownership in the move.
    EXPECT_FALSE(IsLive(handle));
}

}  // namespace state_test
