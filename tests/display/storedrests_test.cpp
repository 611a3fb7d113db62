// The rests of a stored song, drawn on the page: each stands where a printed rest stands. The
// song holds the rests as songs have always stored them: the semibreve at display pitch 37 (it
// hangs from the fourth line), the minim at 35 (it sits on the middle line) and every shorter
// one, plain or dotted, at 31, drawn across the middle line.

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <vector>

#include "display/displaylist.h"
#include "io/zt2file.h"
#include "notation/ornament.h"
#include "page_window_fixture.h"
#include "platform/gdi/clientdc.h"
#include "support/canvas.h"
#include "support/page_song.h"
#include "support/source_tree.h"

namespace zt::test {
namespace {

constexpr int kPixelsPerSpace = 16;

struct ShownRest {
    std::shared_ptr<Ornament> rest;
    owl::TPoint at;  // device pixels
};

// The page window's picture, pixel by pixel.
struct Picture {
    int width = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int x, int y) const {
        const auto i = static_cast<std::size_t>(y) * width + x;
        return x >= 0 && x < width && i < pixels.size() ? pixels[i] : COLORREF{0xFFFFFF};
    }
    bool InkAt(int x, int y) const { return IsInk(owl::TColor(At(x, y))); }
};

// Ink of one rest measured from the stave's middle line, in spacings, up positive.
struct Reach {
    double top, bottom;
};

class StoredRests : public PageWindowFixture {
protected:
    ~StoredRests() override { window.reset(); }

    PageLayoutScope layout{world.context};

    void Open(const char* name) {
        std::ifstream in(SourceTree() / "tests/display/data" / name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty()) << name;
        zt::io::ZT2File file(&world.context, "Zentavo");
        file.LoadBytes(bytes, 0, 0, false, false, nullptr);
        ASSERT_TRUE(world.context.GetSong());
        world.context.SetPageCount(1);
        ShowWithClient(1700, 450);
        world.context.SetZoom(static_cast<double>(kPixelsPerSpace) * 2540 / (2 * 96 * world.context.GetWidth()));
    }

    Picture Paint() {
        window->GetDisplayList()->SetNeedsRebuild(true);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
        const owl::TRect client = window->GetClientRect();
        Canvas shown(client.Width(), client.Height());
        owl::TClientDC dc(*window);
        shown.Dc().BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0);
        Picture picture{client.Width(), {}};
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) picture.pixels.push_back(shown.Dc().GetPixel(x, y));
        return picture;
    }

    std::vector<ShownRest> Rests() const {
        std::vector<ShownRest> rests;
        owl::TClientDC dc(*window);
        window->SetWorld(dc);
        window->GetDisplayList()->ForEach([&](const zt::IDisplayable& item) {
            auto rest = std::dynamic_pointer_cast<Ornament>(item.GetMusicObject());
            if (!rest || !IsRestGlyph(rest->GetGlyph())) return;
            owl::TPoint at = item.GetPosition();
            dc.LPtoDP(&at, 1);
            rests.push_back({rest, at});
        });
        return rests;
    }

    static void ShowOnly(const std::vector<ShownRest>& rests, const Ornament* shown) {
        for (const auto& r : rests) r.rest->SetHidden(r.rest.get() != shown);
    }

    // The stave's middle line near the rest: the third of the five lines crossing a column of
    // the picture without rests.
    static std::optional<int> MiddleLine(const Picture& bare, const owl::TPoint& at) {
        for (int x = at.x + 1; x < at.x + 2 * kPixelsPerSpace; ++x) {
            std::vector<std::pair<int, int>> runs;
            for (int y = at.y - 6 * kPixelsPerSpace; y < at.y + 6 * kPixelsPerSpace; ++y) {
                if (!bare.InkAt(x, y)) continue;
                if (!runs.empty() && runs.back().second == y - 1)
                    runs.back().second = y;
                else
                    runs.emplace_back(y, y);
            }
            // Lines are thin; a longer run is a bar line or a word.
            std::erase_if(runs, [](const auto& run) { return run.second - run.first > 2; });
            if (runs.size() == 5) return (runs[2].first + runs[2].second) / 2;
        }
        return std::nullopt;
    }

    // The rows where the picture with the rest differs from the picture without.
    static std::optional<Reach> InkOf(const Picture& with, const Picture& bare, const owl::TPoint& at, int middle) {
        int top = INT_MAX, bottom = INT_MIN;
        for (int y = at.y - 8 * kPixelsPerSpace; y < at.y + 8 * kPixelsPerSpace; ++y)
            for (int x = at.x - kPixelsPerSpace; x < at.x + 3 * kPixelsPerSpace; ++x) {
                if (with.At(x, y) == bare.At(x, y) || !with.InkAt(x, y))
                    continue;
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        if (top == INT_MAX) return std::nullopt;
        const double s = kPixelsPerSpace;
        return Reach{(middle - top) / s, (middle - bottom) / s};
    }
};

TEST_F(StoredRests, EveryRestStandsWhereAPrintedRestStands) {
    Open("rests-where-they-are-printed.ztw");
    Paint();
    const auto rests = Rests();
    ASSERT_EQ(rests.size(), 12u);
    ShowOnly(rests, nullptr);
    const Picture bare = Paint();
    for (const auto& shown : rests) {
        const int glyph = shown.rest->GetGlyph();
        const int pitch = shown.rest->GetTone();
        SCOPED_TRACE(testing::Message() << "glyph " << glyph << " at display pitch " << pitch);
        ShowOnly(rests, shown.rest.get());
        const Picture with = Paint();
        const auto middle = MiddleLine(bare, shown.at);
        ASSERT_TRUE(middle) << "five stave lines beside the rest";
        const auto ink = InkOf(with, bare, shown.at, *middle);
        ASSERT_TRUE(ink) << "the rest is drawn";
        const double slack = 0.25;
        if (glyph == 115) {
            EXPECT_EQ(pitch, 37);
            EXPECT_NEAR(ink->top, 1.0, slack) << "hangs from the fourth line";
            EXPECT_NEAR(ink->bottom, 0.5, slack);
        } else if (glyph == 114) {
            EXPECT_EQ(pitch, 35);
            EXPECT_NEAR(ink->bottom, 0.0, slack) << "sits on the middle line";
            EXPECT_NEAR(ink->top, 0.5, slack);
        } else {
            EXPECT_EQ(pitch, 31);
            EXPECT_GE(ink->top, 0.5) << "the middle line runs through it";
            EXPECT_LE(ink->bottom, -0.5) << "the middle line runs through it";
            EXPECT_LE(ink->top, 2.0 + slack) << "never above the stave";
        }
    }
}

}  // namespace
}  // namespace zt::test
