// The hymn of a user's session. Its bass fermata of bar 13 (beat 3, tick 11280) was written two
// and a half spacings under the bass stave of the page's third line while the fourth line, below,
// was current (the song had no end-of-song mark yet): that line's band reaches four spacings up
// into the third's, so the fermata went to the fourth line's treble stave, bars later (14640), far
// above it. The end-of-song mark then left it where no line showed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/actiontype.h"
#include "core/context.h"
#include "core/ipersistable.h"
#include "core/iselectlist.h"
#include "core/iundomanager.h"
#include "display/displaylist.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "io/zt2file.h"
#include "notation/endofsong.h"
#include "notation/ornament.h"
#include "page_window_fixture.h"
#include "song/globallist.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "support/list_objects.h"
#include "support/page_song.h"
#include "support/source_tree.h"

namespace zt::test {
namespace {

constexpr int kBeat3OfBar13 = 11280;
constexpr int kStrayTick = 14640;

class HymnFermata : public PageWindowFixture {
protected:
    HymnFermata() {
        std::ifstream in(SourceTree() / "tests/display/data/hymn.ztw", std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        zt::io::ZT2File file(&world.context, "Zentavo");
        file.LoadBytes(bytes, 0, 0, false, false, nullptr);
        song = world.context.GetSong();
        // What the main frame does with an object's coming and going, at once.
        world.notifier.ConnectAction([this](ActionType action, const std::shared_ptr<const IPersistable>& object) {
            if (!routing || !object || !window) return;
            auto* list = window->GetDisplayList();
            if (action == ActionType::Removed) list->ClearObjectFromDisplay(object->GetId());
            if (action == ActionType::Added) list->AddObjectToDisplay(object->GetId());
        });
    }
    ~HymnFermata() override {
        routing = false;
        window.reset();
    }

    void Show() {
        world.context.SetPageCount(1);
        ShowWithClient(1700, 1200);
        Paint();
    }
    void Paint() {
        window->GetDisplayList()->SetNeedsRebuild(true);
        Repaint();
    }
    // Paints what the list asks for: laid out again only when a change asked for it.
    void Repaint() {
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    std::shared_ptr<Ornament> Stray() const {
        for (const auto& ornament : ObjectsOf<Ornament>(*song->GetNoteList()))
            if (ornament->GetTick() == kStrayTick) return ornament;
        return nullptr;
    }
    bool Shown(const std::shared_ptr<Ornament>& ornament) const {
        const auto& shown = window->GetDisplayList()->GetObjects();
        return std::any_of(shown.begin(), shown.end(),
                           [&](const auto& entry) { return entry->GetMusicObject() == ornament; });
    }
    int LastLineEnd() const { return world.context.GetPageLayout()->GetLines().back()->GetEndTick(); }

    PageLayoutScope layout{world.context};
    std::shared_ptr<ISong> song;
    bool routing = true;
};

TEST_F(HymnFermata, APointUnderTheBassStaveIsThatLinesWhicheverLineWasCurrent) {
    {
        // As while the hymn was written: no end-of-song mark, a fourth line below the third.
        const bool recording = world.context.GetUndoManager()->IsEnabled();
        world.context.GetUndoManager()->Enable(false);
        for (const auto& mark : ObjectsOf<EndOfSong>(*song->GetGlobalList())) mark->RemoveFromSongList(0);
        world.context.GetUndoManager()->Enable(recording);
    }
    Show();
    auto* lines = world.context.GetPageLayout();
    const auto third = lines->FindRuler(kBeat3OfBar13);
    ASSERT_TRUE(third);
    const auto fourth = lines->FindRuler(third->GetEndTick());
    ASSERT_TRUE(fourth) << "a line follows on the page";
    const auto bass = third->GetLastStave();
    ASSERT_TRUE(bass);
    const int s = world.context.GetWidth();
    const int bassBottom = third->GetTop() + StaveOffsetOn(*third, *bass) + s * (bass->GetSpaceAbove() + 4);
    // Where the stray fermata was drawn, as the user saw it placed.
    const int y = bassBottom + 5 * s / 2;
    ASSERT_LT(y, third->GetBottom()) << "within the third line's own band";

    lines->RestoreCurrentRuler(fourth);
    lines->SetCurrentRuler(y);
    EXPECT_EQ(lines->GetCurrentRuler(), third) << "the mouse came up from the fourth line";
    lines->SetCurrentRuler(y);
    EXPECT_EQ(lines->GetCurrentRuler(), third);
}

// The stored song keeps the stray fermata after its end-of-song mark. The page goes on to the
// bar that holds it, so that it is drawn where the user sees, selects and deletes it; then the
// page ends at the mark again, and Undo brings it back in view.
TEST_F(HymnFermata, AMarkLeftAfterTheEndOfSongIsShownUntilDeleted) {
    const int end = song->GetGlobalList()->GetEndOfSongTime();
    ASSERT_GT(end, kBeat3OfBar13);
    ASSERT_LT(end, kStrayTick);
    const auto stray = Stray();
    ASSERT_TRUE(stray);
    Show();
    EXPECT_GT(LastLineEnd(), kStrayTick);
    EXPECT_TRUE(Shown(stray));

    song->DeselectAll();
    stray->Select();
    song->StartNewOperation("Delete");
    song->GetSelectList()->DeleteObjects();
    Repaint();
    EXPECT_FALSE(Stray());
    EXPECT_EQ(LastLineEnd(), end);

    song->Undo();
    Repaint();
    ASSERT_TRUE(Stray());
    EXPECT_TRUE(Shown(Stray()));
}

}  // namespace
}  // namespace zt::test
