// The picture button: what it shows in each state, and how clicks reach its parent.
#include <gtest/gtest.h>

#include <vector>

#include "display/qrbbitbutton.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/memorydc.h"
#include "platform/kit/window.h"
#include "platform/kit/windowtester.h"

namespace {

using owl::TColor;

constexpr int kButtonId = 2103;
constexpr int kWidth = 24;
constexpr int kHeight = 20;
// The shared pictures are 24 - 6 = 18 wide and 20 - 6 = 14 high, so they exactly fill the space
// inside this border.
constexpr int kBorder = 3;

// Bitmap ids of the test's own pictures.
constexpr std::uint16_t kUp = 9101;
constexpr std::uint16_t kDown = 9102;
constexpr int kAlternate = 9103;
// No test registers this id, so a button given it finds no picture.
constexpr std::uint16_t kMissing = 9199;

const TColor kUpColour(0, 0, 200);
const TColor kDownColour(0, 160, 0);
const TColor kAlternateColour(200, 0, 0);
const TColor kMarkColour(255, 255, 255);  // the top left pixel of every picture
// No test picture contains this colour or the next two, so a pixel showing one of them does not
// come from a picture.
const TColor kBackground(207, 214, 229);
const TColor kOrange(252, 196, 115);
const TColor kEdge(207, 96, 6);

// A picture of one colour with a white top left pixel, so that its placement shows.
void AddPicture(int id, TColor colour, int width, int height) {
    owl::TBitmap picture(width, height);
    owl::TMemoryDC dc(picture);
    dc.FillRect(owl::TRect(0, 0, width, height), owl::TBrush(colour));
    // Drawn after the fill, which would otherwise cover it.
    dc.FillRect(owl::TRect(0, 0, 1, 1), owl::TBrush(kMarkColour));
    // The DC lets go of the picture before it is handed on as a resource.
    dc.RestoreBitmap();
    owl::AddBitmapResource(id, picture);
}

// Counts its paintings and otherwise draws as the base class does, so a test can tell a repaint
// from a look that merely stayed the same.
class CountingButton : public zt::QRBBitButton {
public:
    using zt::QRBBitButton::QRBBitButton;
    void Paint(owl::TDC& dc, bool erase, owl::TRect& rect) override {
        ++paints;
        zt::QRBBitButton::Paint(dc, erase, rect);
    }
    int paints = 0;
};

class BitButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddPicture(kUp, kUpColour, kWidth - 2 * kBorder, kHeight - 2 * kBorder);
        AddPicture(kDown, kDownColour, kWidth - 2 * kBorder, kHeight - 2 * kBorder);
        AddPicture(kAlternate, kAlternateColour, kWidth - 2 * kBorder, kHeight - 2 * kBorder);
        // The handler sits on the parent, so clicks counts the commands that arrive there and not
        // the mouse events on the button.
        frame.SetCommandHandler(kButtonId, [this] { ++clicks; });
    }
    void TearDown() override {
        // Takes back just what SetUp registered; a test that adds further pictures removes them
        // itself.
        for (int id : {int(kUp), int(kDown), kAlternate}) owl::RemoveBitmapResource(id);
    }

    // Makes the frame and its button and shows them.
    void Open() {
        // The tests add their buttons before this call, so these are created together with the
        // frame.
        ASSERT_TRUE(frame.Create());
        frame.Show(SW_SHOW);
    }

    // The button lives on the heap, so the returned reference stays good when a later call makes
    // the vector grow. An id of 0 means no such picture.
    CountingButton& AddButton(std::uint16_t up, std::uint16_t down, int alternate) {
        buttons.push_back(
            std::make_unique<CountingButton>(&frame, kButtonId, 10, 5, kWidth, kHeight, up, down, alternate, 0));
        return *buttons.back();
    }

    owl::TWindow frame{nullptr, "palette"};
    // Declared after frame, so the buttons are destroyed while their parent still exists.
    std::vector<std::unique_ptr<CountingButton>> buttons;
    int clicks = 0;
};

TEST_F(BitButtonTest, EachStateShowsItsPictureOnTheRightBackground) {
    struct Case {
        const char* name;
        int state;
        std::uint16_t down;
        int alternate;
        TColor picture;
        bool lit;
    };
    // State 0 alone is unlit. A state whose own picture is absent, or an unknown one such as 7,
    // falls back to the up picture but keeps the highlight.
    const Case cases[] = {
        {"up", 0, kDown, kAlternate, kUpColour, false},
        {"pressed", 1, kDown, kAlternate, kDownColour, true},
        {"pressed without a down picture", 1, 0, kAlternate, kUpColour, true},
        {"alternate", 2, kDown, kAlternate, kAlternateColour, true},
        {"alternate without its picture", 2, kDown, 0, kUpColour, true},
        {"any other state", 7, kDown, kAlternate, kUpColour, true},
    };
    // The state is written before the window exists, so the first painting already shows it and no
    // Invalidate is needed. Buttons are added in the order of the cases, which lets one index
    // serve both below.
    for (const Case& c : cases) AddButton(kUp, c.down, c.alternate).state = c.state;
    Open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        owl::TWindowTester shown(*buttons[i]);
        // The white mark is the picture's top left pixel, so finding it at (3, 3) proves where the
        // picture starts.
        EXPECT_EQ(shown.ShownPixel(kBorder, kBorder), kMarkColour) << c.name;
        EXPECT_EQ(shown.ShownPixel(kBorder + 1, kBorder + 1), c.picture) << c.name;
        // This is (20, 16), the last pixel of an 18 by 14 picture placed at (3, 3).
        EXPECT_EQ(shown.ShownPixel(kWidth - kBorder - 1, kHeight - kBorder - 1), c.picture) << c.name;
        // Outside the picture: the plain background, or the orange highlight in its frame.
        const TColor around = c.lit ? kOrange : kBackground;
        // Columns 0, 2 and 23 lie on either side of the frame line, which runs one pixel in from
        // the edge: columns 1 and 22, rows 1 and 18.
        EXPECT_EQ(shown.ShownPixel(0, kHeight / 2), around) << c.name;
        EXPECT_EQ(shown.ShownPixel(kBorder - 1, kHeight / 2), around) << c.name;
        EXPECT_EQ(shown.ShownPixel(kWidth - 1, kHeight / 2), around) << c.name;
        const TColor frameLine = c.lit ? kEdge : kBackground;
        EXPECT_EQ(shown.ShownPixel(kBorder - 2, kHeight / 2), frameLine) << c.name;
        EXPECT_EQ(shown.ShownPixel(kWidth - kBorder + 1, kHeight / 2), frameLine) << c.name;
        EXPECT_EQ(shown.ShownPixel(kWidth / 2, kBorder - 2), frameLine) << c.name;
        EXPECT_EQ(shown.ShownPixel(kWidth / 2, kHeight - kBorder + 1), frameLine) << c.name;
    }
}

TEST_F(BitButtonTest, OwnersChangeTheLookByWritingTheStateAndInvalidating) {
    auto& button = AddButton(kUp, kDown, kAlternate);
    Open();
    owl::TWindowTester shown(button);
    ASSERT_EQ(shown.ShownPixel(kBorder + 1, kBorder + 1), kUpColour);

    // The qualified name is the state; plain kAlternate in this file is a picture's id.
    button.state = zt::QRBBitButton::kAlternate;
    button.Invalidate(false);
    EXPECT_EQ(shown.ShownPixel(kBorder + 1, kBorder + 1), kAlternateColour);
    EXPECT_EQ(shown.ShownPixel(0, 0), kOrange);

    button.state = zt::QRBBitButton::kUp;
    // False asks for no erasing, so the button's own painting has to cover the orange left from
    // before.
    button.Invalidate(false);
    EXPECT_EQ(shown.ShownPixel(kBorder + 1, kBorder + 1), kUpColour);
    EXPECT_EQ(shown.ShownPixel(0, 0), kBackground);
}

TEST_F(BitButtonTest, SetPressedLightsTheButtonOnceAndRepaintsOnlyOnTheChange) {
    auto& button = AddButton(kUp, kDown, 0);
    Open();
    owl::TWindowTester shown(button);
    ASSERT_EQ(shown.ShownPixel(0, 0), kBackground);  // what is invalid gets painted as it shows
    // Only the difference counts, however often the button was painted while opening.
    const int before = button.paints;

    button.SetPressed();
    EXPECT_EQ(button.state, zt::QRBBitButton::kPressed);
    EXPECT_EQ(shown.ShownPixel(kBorder + 1, kBorder + 1), kDownColour);
    EXPECT_EQ(shown.ShownPixel(0, 0), kOrange);
    // One change gives one painting, although two pixels were read: reading paints only what is
    // invalid.
    EXPECT_EQ(button.paints, before + 1);

    button.SetPressed();
    EXPECT_EQ(shown.ShownPixel(kBorder + 1, kBorder + 1), kDownColour);
    // The button was already pressed, so the second call left nothing invalid and the read above
    // caused no painting.
    EXPECT_EQ(button.paints, before + 1);
}

TEST_F(BitButtonTest, AClickSendsTheCommandButLeavesTheLookToTheOwner) {
    auto& button = AddButton(kUp, kDown, 0);
    Open();
    owl::TWindowTester mouse(button);
    const owl::TPoint middle(kWidth / 2, kHeight / 2);

    mouse.PressMouse(middle);
    // Held down: still drawn as up, with no toolkit pressed look over it.
    EXPECT_EQ(mouse.ShownPixel(kBorder + 1, kBorder + 1), kUpColour);
    EXPECT_EQ(mouse.ShownPixel(0, 0), kBackground);
    EXPECT_EQ(mouse.ShownPixel(kWidth - 1, kHeight - 1), kBackground);
    // The command goes out on release, not on the press.
    EXPECT_EQ(clicks, 0);

    mouse.ReleaseMouse(middle);
    EXPECT_EQ(clicks, 1);
    // The click itself does not touch the state; a lasting pressed look is for the owner to set.
    EXPECT_EQ(button.state, zt::QRBBitButton::kUp);
    EXPECT_EQ(mouse.ShownPixel(kBorder + 1, kBorder + 1), kUpColour);
}

TEST_F(BitButtonTest, ADisabledButtonSendsNothing) {
    auto& button = AddButton(kUp, kDown, 0);
    Open();
    button.EnableWindow(false);
    owl::TWindowTester mouse(button);
    mouse.PressMouse(owl::TPoint(5, 5));
    mouse.ReleaseMouse(owl::TPoint(5, 5));
    EXPECT_EQ(clicks, 0);

    // The same gesture now counts once, which shows that the zero above came from disabling and
    // not from a click that missed.
    button.EnableWindow(true);
    mouse.PressMouse(owl::TPoint(5, 5));
    mouse.ReleaseMouse(owl::TPoint(5, 5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(BitButtonTest, PicturesOfAnySizeStayInsideTheButton) {
    constexpr std::uint16_t kLarge = 9104;
    constexpr std::uint16_t kSmall = 9105;
    // At 72 by 60 this overruns the 24 by 20 button on the right and at the bottom.
    AddPicture(kLarge, kUpColour, 3 * kWidth, 3 * kHeight);
    AddPicture(kSmall, kDownColour, 4, 4);
    auto& large = AddButton(kLarge, 0, 0);
    auto& small = AddButton(kSmall, 0, 0);
    auto& missing = AddButton(kMissing, 0, 0);
    Open();

    owl::TWindowTester largeShown(large);
    EXPECT_EQ(largeShown.ShownPixel(kWidth - 1, kHeight - 1), kUpColour);  // cut at the edge
    // A large picture still starts at (3, 3), so it covers the border to the right and below but
    // not above or to the left.
    EXPECT_EQ(largeShown.ShownPixel(kBorder - 1, kBorder - 1), kBackground);

    // Past a small picture the background stays, not black.
    owl::TWindowTester smallShown(small);
    // Four pixels from 3 on reach 6, so (6, 6) is the picture's last pixel and (7, 7) the first of
    // the background.
    EXPECT_EQ(smallShown.ShownPixel(kBorder + 3, kBorder + 3), kDownColour);
    EXPECT_EQ(smallShown.ShownPixel(kBorder + 4, kBorder + 4), kBackground);
    EXPECT_EQ(smallShown.ShownPixel(kWidth - 1, kHeight - 1), kBackground);

    // A picture the program lacks leaves the button plain but working.
    missing.state = zt::QRBBitButton::kPressed;
    missing.Invalidate(false);
    owl::TWindowTester missingShown(missing);
    // With neither a down nor an up picture to draw, the highlight fills the middle too.
    EXPECT_EQ(missingShown.ShownPixel(kWidth / 2, kHeight / 2), kOrange);

    // TearDown does not know these two ids. The checks above are EXPECTs, which do not end the
    // test, so this is reached even when one fails.
    owl::RemoveBitmapResource(kLarge);
    owl::RemoveBitmapResource(kSmall);
}

}  // namespace
