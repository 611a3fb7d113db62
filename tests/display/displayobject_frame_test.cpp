// What every display object does whatever it shows: it draws through its object in the track's
// colour on the context it is handed, is hit only within the pick square about its position,
// and shows its handle.
#include <gtest/gtest.h>

#include "platform/gdi/brush.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/pen.h"
#include "song/displayobject.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/page_world.h"

namespace zt::test {
namespace displayobject_frame_test {

// Builds single display entries by hand and checks what each does with its object, without a
// display list or window. The fixture makes one coloured track and a recording object, and wraps
// that object in an entry at a fixed position. Draw calls are checked through what the object
// recorded and through canvas pixels, handles and outlines through the calls the test page logged.
constexpr COLORREF kTrackColour = RGB(200, 30, 40);

// Fills its rectangle with the brush it finds, writes a letter in the text colour it finds,
// and keeps the context it was given.
class Painted : public TestObject {
public:
    using TestObject::TestObject;
    // Paints with whatever pen, brush and text colour are already selected, so the recorded colour
    // and the filled pixels show what the entry set up before calling the object.
    void Draw(owl::TDC& dc, int, int, const IDisplayItem& item) override {
        drawnOn = dc.GetHDC();
        textColour = dc.GetTextColor();
        dc.Rectangle(item.GetRect());
    }
    // Stays null until Draw runs, so a null here means the object was never asked to draw.
    HDC drawnOn = nullptr;
    owl::TColor textColour;
};

class DisplayObjectFrame : public ::testing::Test {
protected:
    DisplayObjectFrame() {
        // The song slot of the services is left empty here; the track joins the song through the
        // track list below.
        track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Piano", 3, 0,
                          "Grand Piano", kTrackColour, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
    }

    // With onTrack false the track field keeps its default, which gives the trackless object that
    // several tests compare against.
    std::shared_ptr<Painted> MakeObject(bool onTrack = true) {
        TestObject::Fields fields;
        fields.context = &world.context;
        if (onTrack) fields.track = track;
        return std::make_shared<Painted>(world.song, &world.notifier, &world.Manager(), fields);
    }
    // Each call makes a fresh entry over the same object, always at (1000, 1000). The default
    // rectangle reaches 100 units each way, so the position is also its centre.
    std::shared_ptr<zt::IDisplayable> At(const std::shared_ptr<MusicObjectImpl>& object, int kind,
                                         owl::TRect rect = {900, 900, 1100, 1100}) {
        return CreateDisplayObject({1000, 1000}, rect, object, kind, nullptr, -1);
    }

    // Declared before the track pointer, so it is destroyed after it; the track was made with
    // pointers into this world.
    PageWorld world;
    std::shared_ptr<Track> track;
};

TEST_F(DisplayObjectFrame, HitOnlyWithinTheToleranceSquareAboutThePosition) {
    // The page view converts the 5-pixel pick area to 5 units: the square reaches 4 each way.
    const auto entry = At(MakeObject(), 10, {0, 0, 5000, 5000});
    // The rectangle covers all these points, so only distance decides: x 1004 is 4 away, under 5,
    // and hits, while x 1005 is exactly 5 away and misses.
    const struct {
        int x, y;
        bool hit;
    } cases[] = {
        {1000, 1000, true},
        {1004, 996, true},
        {996, 1004, true},
        {1005, 1000, false},
        {1000, 995, false},
        // Inside the rectangle, far from the position.
        {100, 100, false},
    };
    for (const auto& c : cases) EXPECT_EQ(entry->HitTest({c.x, c.y, 5}), c.hit) << c.x << "," << c.y;
    // A tolerance of 1 leaves the point itself.
    EXPECT_TRUE(entry->HitTest({1000, 1000, 1}));
    EXPECT_FALSE(entry->HitTest({1001, 1000, 1}));
}

TEST_F(DisplayObjectFrame, KindsTracksAndVisibilityDecideWhatCanBeHit) {
    const auto object = MakeObject();
    EXPECT_TRUE(At(object, 1100)->HitTest({1000, 1000, 5})) << "parts are hit";
    EXPECT_TRUE(At(object, 2101)->HitTest({1000, 1000, 5})) << "unnamed kinds count as whole objects";
    EXPECT_FALSE(At(object, 2031)->HitTest({1000, 1000, 5})) << "decorations never";

    object->SetHidden(true);
    EXPECT_TRUE(At(object, 10)->HitTest({1000, 1000, 5})) << "a hidden object still hit-tests";
    // Shown again, so that the miss below can only come from the track being locked.
    object->SetHidden(false);

    track->SetEditable(false);
    EXPECT_FALSE(At(object, 10)->HitTest({1000, 1000, 5}));
    EXPECT_TRUE(At(MakeObject(false), 10)->HitTest({1000, 1000, 5})) << "objects without a track always can be";
}

TEST_F(DisplayObjectFrame, DrawsOnTheGivenContextInTheTrackColourAndPutsItBack) {
    Canvas canvas(1200, 1200);
    owl::TPen pen(owl::TColor(0, 0, 255), 1, PS_SOLID);
    owl::TBrush brush(owl::TColor(0, 0, 255));
    canvas.Dc().SelectObject(static_cast<HPEN>(pen));
    canvas.Dc().SelectObject(static_cast<HBRUSH>(brush));
    canvas.Dc().SetTextColor(owl::TColor(0, 255, 0));

    const auto object = MakeObject();
    At(object, 10)->Draw(canvas.Dc());
    EXPECT_EQ(object->drawnOn, canvas.Dc().GetHDC());
    EXPECT_EQ(object->textColour, owl::TColor(kTrackColour));
    // The centre of the default rectangle, so this reads the brush fill and not the pen's border.
    EXPECT_EQ(canvas.Bitmap().GetPixel(1000, 1000), owl::TColor(kTrackColour));
    EXPECT_EQ(canvas.Dc().GetTextColor(), owl::TColor(0, 255, 0));
    // Drawn with whatever brush is selected now; blue at (5, 5) shows that the entry restored it.
    canvas.Dc().Rectangle(0, 0, 10, 10);
    EXPECT_EQ(canvas.Bitmap().GetPixel(5, 5), owl::TColor(0, 0, 255)) << "the caller's brush is back";

    const auto trackless = MakeObject(false);
    At(trackless, 10)->Draw(canvas.Dc());
    EXPECT_EQ(trackless->textColour, owl::TColor(0, 255, 0)) << "without a track the caller's colours";
}

TEST_F(DisplayObjectFrame, AHiddenObjectDrawsNothing) {
    Canvas canvas(1200, 1200);
    const auto object = MakeObject();
    object->SetHidden(true);
    At(object, 10)->Draw(canvas.Dc());
    // Checks the call itself, while the ink count also rules out marks made by the entry.
    EXPECT_EQ(object->drawnOn, nullptr);
    EXPECT_EQ(canvas.CountInk(), 0);
}

TEST_F(DisplayObjectFrame, HandlesForWholeObjectsAndPartsOnly) {
    Canvas canvas(1200, 1200);
    const auto object = MakeObject();
    object->MarkSelected();
    // A whole object, a part and a decoration: three rounds, but only the first two log a draw and
    // an invalidate.
    for (int kind : {10, 1100, 2031}) {
        const auto entry = At(object, kind);
        entry->ShowHandle(canvas.Dc());
        entry->HideHandle(canvas.Dc());
    }
    EXPECT_EQ(world.page.calls, (std::vector<std::string>{"DrawHandle+(1000,1000)", "InvalidateAround(1000,1000)",
                                                          "DrawHandle+(1000,1000)", "InvalidateAround(1000,1000)"}));
}

TEST_F(DisplayObjectFrame, OutlineIsAHeadWideBoxAtTheTicksXOnlyOnTheLines) {
    Canvas canvas(100, 100);
    const auto entry = At(MakeObject(), 10);
    // The box is centred on x 480, from the tick, and y 700, from the point: 65 each way gives 415
    // to 545, and 50 each way gives 650 to 750. The point's own x of 0 plays no part.
    entry->DrawOutline(canvas.Dc(), {0, 700}, 480, 35, nullptr, 10);
    // Tick 5000 is off the page's lines, so this call adds nothing to the log.
    entry->DrawOutline(canvas.Dc(), {0, 700}, 5000, 35, nullptr, 10);
    EXPECT_EQ(world.page.calls, (std::vector<std::string>{"XorRect(415,650)(545,750)"}));
}

TEST_F(DisplayObjectFrame, ExtentsLabelUnknownKindsZero) {
    Canvas canvas(1200, 1200);
    At(MakeObject(), 2101)->DrawExtents(canvas.Dc());
    At(MakeObject(), 1100, {100, 100, 600, 600})->DrawExtents(canvas.Dc());
    // One box round all pixels of the frame colour: the left edge 100 comes from the part's
    // rectangle and the right edge 1100 from the unnamed kind's, so both must have been framed.
    const auto frame = canvas.BoxOf([](owl::TColor c) { return c == owl::TColor(207, 96, 6); });
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->left, 100);
    EXPECT_EQ(frame->right, 1100);
}

}  // namespace displayobject_frame_test
}  // namespace zt::test
