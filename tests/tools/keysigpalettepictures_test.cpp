// The pictures of the key signature, clef, time signature, MIDI and play mark palettes: every
// id the buttons name is drawn, with ink inside its frame and none on the frame's edge (a
// clipped glyph would touch it); the key signatures put their accidentals where a treble
// stave has them. Each set is also written four times enlarged, to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/gdi/bitmapresource.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/memorydc.h"
#include "tools/keysigpalettepictures.h"
#include "tools/midieventpalettepictures.h"

namespace zt::test {
// Named: the tests are compiled in batches.
namespace stave_pictures_test {

constexpr int kPictureWidth = 30;
constexpr int kPictureHeight = 20;
constexpr int kZoom = 4;

bool IsInk(const owl::TColor& colour) {
    return colour.Red() < 100 && colour.Green() < 100 && colour.Blue() < 100;
}

struct PictureSet {
    const char* name;
    void (*add)();
    std::vector<int> ids;  // up, down, up, down, ...
};

const PictureSet kSets[] = {
    {"keysigpalette", pictures::AddKeySigPalettePictures, {2082, 2083, 2064, 2065, 2076, 2077, 2060, 2061, 2072, 2073,
                                                           2084, 2085, 2068, 2069, 2086, 2087, 2074, 2075, 2062, 2063,
                                                           2078, 2079, 2066, 2067, 2080, 2081, 2070, 2071}},
    {"clefpalette", pictures::AddClefPalettePictures, {2267, 2268, 2015, 2016, 2012, 2013, 2255, 2256}},
    {"timesigpalette", pictures::AddTimeSigPalettePictures, {2271, 2272, 2273, 2274, 2275, 2276, 2277, 2278,
                                                             2279, 2280, 2281, 2282, 2283, 2284, 2285, 2286,
                                                             2287, 2288, 2296, 2299, 2297, 2300, 2298, 2301}},
    {"midieventpalette",
     pictures::AddMidiEventPalettePictures,
     {2097, 2098, 2099, 2100, 2095, 2096, 2101, 2102, 2253, 2254}},
    {"playerpalette", pictures::AddPlayerPalettePictures, {2183, 2184, 2181, 2182, 2193, 2194, 2191, 2192}},
};

// Every picture of the set side by side, each pixel as a square of kZoom.
void SaveEnlarged(const PictureSet& set) {
    constexpr int kColumns = 4;
    constexpr int kCell = (kPictureWidth + 2) * kZoom;
    const int count = static_cast<int>(set.ids.size());
    owl::TBitmap sheet(kColumns * kCell, ((count + kColumns - 1) / kColumns) * (kPictureHeight + 2) * kZoom);
    owl::TMemoryDC dc(sheet);
    dc.FillRect(owl::TRect(0, 0, sheet.Width(), sheet.Height()), owl::TBrush(owl::TColor(255, 255, 255)));
    for (int i = 0; i < count; ++i) {
        const auto picture = owl::LoadBitmapResource(set.ids[static_cast<std::size_t>(i)]);
        if (!picture) continue;
        const int left = (i % kColumns) * kCell + kZoom;
        const int top = (i / kColumns) * (kPictureHeight + 2) * kZoom + kZoom;
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x)
                dc.FillRect(
                    owl::TRect(left + x * kZoom, top + y * kZoom, left + (x + 1) * kZoom, top + (y + 1) * kZoom),
                    owl::TBrush(picture->GetPixel(x, y)));
    }
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(sheet.SaveAsPng("pictures/" + std::string(set.name) + "-pictures-x4.png"));
}

TEST(StavePalettePictures, EveryPictureHasInkAndNoneOnItsEdge) {
    for (const PictureSet& set : kSets) {
        SCOPED_TRACE(set.name);
        set.add();
        for (int id : set.ids) {
            SCOPED_TRACE(id);
            const auto picture = owl::LoadBitmapResource(id);
            ASSERT_NE(picture, nullptr);
            ASSERT_EQ(picture->Width(), kPictureWidth);
            ASSERT_EQ(picture->Height(), kPictureHeight);
            int ink = 0;
            int edge = 0;
            for (int y = 0; y < kPictureHeight; ++y)
                for (int x = 0; x < kPictureWidth; ++x) {
                    if (!IsInk(picture->GetPixel(x, y))) continue;
                    ++ink;
                    if (x == 0 || y == 0 || x == kPictureWidth - 1 || y == kPictureHeight - 1) ++edge;
                }
            EXPECT_GT(ink, 4);
            EXPECT_EQ(edge, 0);
        }
        SaveEnlarged(set);
    }
}

// The dark rows of a picture: the first and the last that hold ink.
std::pair<int, int> InkRows(const owl::TBitmap& picture) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (IsInk(picture.GetPixel(x, y))) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

// The key signature's stave has its lines at rows 6, 9, 12, 15 and 18: the one sharp (F) is
// centred on the top line, the one flat's bowl (B) ends on the middle line.
TEST(StavePalettePictures, TheAccidentalsStandOnTheTrebleStavesSteps) {
    pictures::AddKeySigPalettePictures();
    const auto sharp = InkRows(*owl::LoadBitmapResource(2086));
    EXPECT_NEAR((sharp.first + sharp.second) / 2.0, 6, 1);
    const auto flat = InkRows(*owl::LoadBitmapResource(2082));
    EXPECT_NEAR(flat.second, 12, 1);
    EXPECT_LT(flat.first, 9) << "the flat's stem reaches above the bowl";
    // Seven sharps end on B (middle line); seven flats reach down to F (the first space).
    const auto sharps = InkRows(*owl::LoadBitmapResource(2070));
    const auto flats = InkRows(*owl::LoadBitmapResource(2068));
    EXPECT_LT(sharps.first, 6) << "G above the stave";
    EXPECT_GT(flats.second, sharp.second + 3);
}

}  // namespace stave_pictures_test
}  // namespace zt::test
