// The hymn of a user's session: its bass fermata of bar 13 (beat 3) was written under the bass
// stave of the page's last line, in the gap above the next line, and went to that next line,
// bars later, where the end-of-song mark then hid it. A point under a line's lowest stave is
// that line's while it lies nearer those staves than the next line's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/context.h"
#include "display/displaylist.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "io/zt2file.h"
#include "notation/endofsong.h"
#include "page_window_fixture.h"
#include "song/globallist.h"
#include "song/stave.h"
#include "support/list_objects.h"
#include "support/page_song.h"
#include "support/source_tree.h"

namespace zt::test {
namespace {

class HymnFermata : public PageWindowFixture {
protected:
    ~HymnFermata() override { window.reset(); }
    PageLayoutScope layout{world.context};

    void Paint() {
        window->GetDisplayList()->SetNeedsRebuild(true);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
};

TEST_F(HymnFermata, AMarkUnderTheLastLinesBassStaysOnThatLine) {
    std::ifstream in(SourceTree() / "tests/display/data/hymn.ztw", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    zt::io::ZT2File file(&world.context, "Zentavo");
    file.LoadBytes(bytes, 0, 0, false, false, nullptr);
    const auto song = world.context.GetSong();
    ASSERT_TRUE(song);
    world.context.SetPageCount(1);
    ShowWithClient(1700, 1200);
    // Without its end-of-song mark the page goes on past bar 13, as it did while the hymn
    // was written.
    for (const auto& mark : ObjectsOf<EndOfSong>(*song->GetGlobalList())) mark->RemoveFromSongList(0);
    Paint();

    auto* lines = world.context.GetPageLayout();
    const int beat3OfBar13 = 11280;
    const auto last = lines->FindRuler(beat3OfBar13);
    ASSERT_TRUE(last);
    const auto after = lines->FindRuler(last->GetEndTick());
    ASSERT_TRUE(after) << "a line follows on the page";
    const auto bass = last->GetLastStave();
    ASSERT_TRUE(bass);
    const int s = world.context.GetWidth();
    const int bassBottom = last->GetTop() + StaveOffsetOn(*last, *bass) + s * (bass->GetSpaceAbove() + 4);
    // Where the hymn's other bass fermatas stand, and a little lower: past this line's band.
    const int y = last->GetBottom() + s / 2;
    ASSERT_GT(y, bassBottom);

    lines->RestoreCurrentRuler(after);
    lines->SetCurrentRuler(y);
    EXPECT_EQ(lines->GetCurrentRuler(), last) << "nearer the bass stave above than the treble stave below";
}

}  // namespace
}  // namespace zt::test
