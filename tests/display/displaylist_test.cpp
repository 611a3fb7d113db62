// The display list: it follows the song's object changes by id, paints what meets the clip,
// answers clicks with the first entry hit, and selects with a rubber band.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/appsettings.h"
#include "core/iselectlist.h"
#include "core/notifier.h"
#include "display/displaylist.h"
#include "song/displayobject.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/stavelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/canvas.h"
#include "support/page_world.h"

namespace zt::test {
namespace displaylist_test {

// On the page while its tick is below the page's end: a whole-object entry at (tick, y) and a
// part 10 units to its right. Draws a filled box over its rectangle.
class Placed : public TestObject {
public:
    using TestObject::TestObject;
    // The end itself is off the page: tick 1919 still gives entries, 1920 gives none.
    static constexpr int kPageEnd = 1920;

    // The tick serves directly as x. Both entries share one rectangle and differ in position and
    // kind: for tick 100 the rectangle runs from 80 to 120, and the positions are 100 and 110.
    DisplayObjectList CreateDisplayObjects() override {
        if (GetTick() >= kPageEnd) return {};
        const int x = GetTick();
        return {CreateDisplayObject({x, y}, {x - 20, y - 20, x + 20, y + 20}, GetSelf(), wholeKind, nullptr, -1),
                CreateDisplayObject({x + 10, y}, {x - 20, y - 20, x + 20, y + 20}, GetSelf(), 1100, nullptr, -1)};
    }
    // Called once for each entry, so one full paint of an object adds 2 to draws. The spill box
    // lies outside the rectangle the entry reports, so the list can learn of it only by watching
    // the drawing.
    void Draw(owl::TDC& dc, int, int, const IDisplayItem& item) override {
        ++draws;
        const owl::TRect rect = item.GetRect();
        dc.Rectangle(rect);
        if (spill > 0) dc.Rectangle(rect.left - spill, rect.top, rect.left, rect.bottom);
    }
    int y = 500;
    int spill = 0;  // a mark this far left of the rectangle
    int wholeKind = 10;
    int draws = 0;
};

class DisplayListTest : public ::testing::Test {
protected:
    DisplayListTest() {
        track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Piano", 3, 0,
                          "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
    }

    // Listed in the song, so that its id finds it.
    std::shared_ptr<Placed> Make(int tick, std::shared_ptr<Track> on = nullptr) {
        TestObject::Fields fields;
        fields.context = &world.context;
        fields.tick = tick;
        fields.track = on ? on : track;
        auto object = std::make_shared<Placed>(world.song, &world.notifier, &world.Manager(), fields);
        object->AddToSongList(0);
        return object;
    }
    // Hands over the entries the object makes, without a lookup by id. An object past the page's
    // end adds nothing.
    void Show(const std::shared_ptr<MusicObjectImpl>& object) { list.AddObjects(object->CreateDisplayObjects()); }
    // Gives one id for each entry in list order, so an object on the page appears twice in a row
    // and the result shows both order and duplicates.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& entry : list.GetObjects()) ids.push_back(entry->GetMusicObject()->GetId());
        return ids;
    }

    PageWorld world;
    std::shared_ptr<Track> track;
    // This list has no notifier, so the cases call its methods themselves; the case on the handles
    // setting makes a second list that listens to one.
    DisplayList list{&world.context, nullptr};
};

TEST_F(DisplayListTest, RefreshReplacesTheEntriesAtTheEndOfPaintAndHitOrder) {
    // Both objects have the same tick and y, so their rectangles coincide and only list order can
    // decide the hit.
    auto a = Make(100);
    auto b = Make(100);
    Show(a);
    Show(b);
    ASSERT_NE(a->GetId(), 0);
    EXPECT_EQ(list.ProbeObjectAt(100, 500)->GetMusicObject(), a) << "the earlier entry wins";

    // The old entries of the first object go and its new ones are appended, which turns a a b b
    // into b b a a and lets the second object win the hit.
    list.RefreshObject(a->GetId());
    EXPECT_EQ(Ids(), (std::vector<int>{b->GetId(), b->GetId(), a->GetId(), a->GetId()}));
    EXPECT_EQ(list.ProbeObjectAt(100, 500)->GetMusicObject(), b);
}

TEST_F(DisplayListTest, RefreshAddsNothingForObjectsOffThePageOrOnAnEmptyList) {
    auto onPage = Make(100);
    list.RefreshObject(onPage->GetId());
    EXPECT_TRUE(list.GetObjects().empty()) << "an empty list takes nothing";

    Show(onPage);
    auto offPage = Make(5000);
    // Tick 5000 lies past the page's end, so the object makes no entries. Refreshing it twice
    // checks that a repeat leaves the list alone too.
    list.RefreshObject(offPage->GetId());
    list.RefreshObject(offPage->GetId());
    EXPECT_EQ(Ids(), (std::vector<int>{onPage->GetId(), onPage->GetId()}));

    auto later = Make(300);
    list.RefreshObject(later->GetId());
    EXPECT_EQ(list.GetObjects().size(), 4u) << "an object of the page with no entries yet is added";
}

TEST_F(DisplayListTest, AddAndClearById) {
    auto a = Make(100);
    auto b = Make(200);
    list.AddObjectToDisplay(a->GetId());
    // Adding an object already shown must not double its entries: it keeps two, not four. The
    // unknown id 99999 below is passed over, both when adding and when clearing.
    list.AddObjectToDisplay(a->GetId());
    list.AddObjectToDisplay(99999);
    list.AddObjectToDisplay(b->GetId());
    EXPECT_EQ(Ids(), (std::vector<int>{a->GetId(), a->GetId(), b->GetId(), b->GetId()}));

    list.ClearObjectFromDisplay(a->GetId());
    list.ClearObjectFromDisplay(99999);
    EXPECT_EQ(Ids(), (std::vector<int>{b->GetId(), b->GetId()}));
    list.ClearObjectFromDisplayByObject(b);
    EXPECT_TRUE(list.GetObjects().empty());
}

TEST_F(DisplayListTest, ObjectsBesideAChangedOneOnItsStaveAreLaidOutAgain) {
    // Notes of a chord and rests place themselves by their neighbours: an added, changed or
    // removed head lays out again what stands beside it on its stave, and nothing else.
    auto stave = MakeStave(world.Services(), {}, "Treble", 0);
    world.song->GetStaveList()->AddStave(stave);
    auto other = MakeStave(world.Services(), {}, "Bass", 0);
    world.song->GetStaveList()->AddStave(other);
    const auto on = [&](int tick, const std::shared_ptr<Stave>& where) {
        auto object = Make(tick);
        object->SetStave(where);
        return object;
    };
    auto chordMate = on(100, stave);
    auto farAway = on(1000, stave);
    auto otherStave = on(100, other);
    for (const auto& object : {chordMate, farAway, otherStave}) Show(object);
    // Objects laid out again move to the end, but the order of the last two is left open. Entries
    // come in pairs, so the last index belongs to the last object and size - 3 to the one before
    // it: with 8 entries, indexes 7 and 5.
    const auto laidOut = [this](const std::shared_ptr<Placed>& object) {
        const auto& entries = list.GetObjects();
        return entries.back()->GetMusicObject() == object || entries[entries.size() - 3]->GetMusicObject() == object;
    };

    auto added = on(100, stave);
    list.AddObjectToDisplay(added->GetId());
    EXPECT_TRUE(laidOut(chordMate));
    const auto ids = Ids();
    // The far object and the one on the other stave keep their order and now fill indexes 0 to 3,
    // as the chord mate that stood before them has moved behind them.
    EXPECT_EQ(ids.front(), farAway->GetId()) << "the far one is not touched";
    EXPECT_EQ(ids[2], otherStave->GetId()) << "nor the one on another stave";

    // This also puts the far object last. The chord mate can then be at the back after the removal
    // below only if it was laid out again.
    list.RefreshObject(farAway->GetId());
    EXPECT_EQ(list.GetObjects().back()->GetMusicObject(), farAway) << "nothing beside it";

    list.ClearObjectFromDisplay(added->GetId());
    EXPECT_EQ(list.GetObjects().back()->GetMusicObject(), chordMate);
    // Three objects remain, with two entries each.
    EXPECT_EQ(list.GetObjects().size(), 6u);
}

TEST_F(DisplayListTest, HitsTakeTheFirstEntryAndPassItsKind) {
    auto a = Make(100);
    Show(a);
    int kindSeen = 0;
    // Position 110 is that of the part, and its entry is the one expected. The callback must
    // receive the kind of the same entry that is returned.
    EXPECT_EQ(list.FindObjectAt(110, 500, [&](const auto&, int kind) { kindSeen = kind; })->GetKind(), 1100);
    EXPECT_EQ(kindSeen, 1100);
    kindSeen = 0;
    EXPECT_EQ(list.FindObjectAt(300, 500, [&](const auto&, int kind) { kindSeen = kind; }), nullptr);
    EXPECT_EQ(kindSeen, 0) << "no hit, no call";
}

// What an entry inks may reach beyond its rectangle: the first paint draws every entry it has
// not seen drawn and answers what they inked; later ones draw what may ink their clip.
TEST_F(DisplayListTest, PaintsWhatMayInkTheClipOnceItHasSeenItDrawn) {
    auto left = Make(100);
    auto right = Make(1000);
    right->spill = 300;  // inks from 680, its rectangles from 980
    Show(left);
    Show(right);
    Canvas canvas(1200, 700);
    // The right object's ink starts at 680, outside this clip, yet it is drawn: until an entry has
    // been seen drawn, its rectangle cannot tell how far it inks. The answer has one rectangle for
    // each entry in list order, so indexes 0 and 1 are the left object's and 2 and 3 the right
    // one's.
    const auto inked = list.ShowObjects(canvas.Dc(), {0, 0, 500, 700});
    EXPECT_EQ(left->draws, 2);
    EXPECT_EQ(right->draws, 2);
    ASSERT_EQ(inked.size(), 4u);
    EXPECT_TRUE(inked[0].left <= 80 && inked[0].right >= 120) << inked[0].left << " " << inked[0].right;
    EXPECT_TRUE(inked[2].left <= 680 && inked[2].right >= 1020) << inked[2].left << " " << inked[2].right;

    // The extents are known now, so the clip decides: the left object is painted again and the
    // right one skipped. With no entry seen for the first time, the answer is empty.
    EXPECT_TRUE(list.ShowObjects(canvas.Dc(), {0, 0, 500, 700}).empty()) << "nothing new inked";
    EXPECT_EQ(left->draws, 4);
    EXPECT_EQ(right->draws, 2);
    // This clip lies between the rectangles of both objects. It meets the spill from 680 to 980
    // but nothing of the left object, whose ink ends near 120.
    list.ShowObjects(canvas.Dc(), {600, 0, 700, 700});
    EXPECT_EQ(left->draws, 4);
    EXPECT_EQ(right->draws, 4) << "the clip meets only what it inks left of its rectangles";
    // Takes no clip, so the right object is drawn whatever the last paint covered.
    list.DrawAll(canvas.Dc());
    EXPECT_EQ(right->draws, 6);
}

TEST_F(DisplayListTest, AnAbortedPrintStopsThePaintWalkOnlyWhenPrinting) {
    auto shown = Make(100);
    Show(shown);
    Canvas canvas(500, 700);
    // Abort flag and draw target are varied in turn: abort on the screen draws, abort on the
    // printer adds nothing, and the printer without abort draws again. The count goes 2, 2, 4.
    world.context.SetPrintAbort(true);
    list.ShowObjects(canvas.Dc(), {0, 0, 500, 700});
    EXPECT_EQ(shown->draws, 2) << "the screen is drawn whatever the flag";
    world.context.SetDrawTarget(zt::kPrinterTarget);
    list.ShowObjects(canvas.Dc(), {0, 0, 500, 700});
    EXPECT_EQ(shown->draws, 2);
    world.context.SetPrintAbort(false);
    list.ShowObjects(canvas.Dc(), {0, 0, 500, 700});
    EXPECT_EQ(shown->draws, 4);
    world.context.SetDrawTarget(zt::kScreenTarget);
}

TEST_F(DisplayListTest, ExtentsSettingOneDrawsEveryEntryASecondTime) {
    auto outside = Make(1000);
    Show(outside);
    Canvas canvas(100, 100);
    // An entry not yet seen drawn is painted whatever the clip. This first pass uses that up, so
    // that the draws counted below come from the setting alone.
    list.ShowObjects(canvas.Dc(), {0, 0, 500, 700});  // seen drawn once
    outside->draws = 0;
    world.context.GetAppSettings()->showObjectExtents = 1;
    list.ShowObjects(canvas.Dc(), {0, 0, 500, 700});
    // The rectangles start at 980, outside the clip that ends at 500, so the normal pass adds
    // nothing and both draws come from the second pass.
    EXPECT_EQ(outside->draws, 2) << "the second pass skips the clip test";
    world.context.GetAppSettings()->showObjectExtents = 0;
}

TEST_F(DisplayListTest, AStaveIsNotRefreshed) {
    auto stave = MakeStave(world.Services(), {}, "Solo", 0);
    world.song->GetStaveList()->AppendStave(stave);
    const auto entry = CreateDisplayObject({10, 10}, {0, 0, 20, 20}, stave, 0, nullptr, -1);
    list.AddObjects({entry});
    // The entries behind the stave's make a refresh visible: a re-made entry would go to the end
    // and no longer be the first.
    list.AddObjects(Make(100)->CreateDisplayObjects());
    list.RefreshObject(stave->GetId());
    EXPECT_EQ(list.GetObjects().front(), entry) << "kept in its place, not re-made";
}

TEST_F(DisplayListTest, TheBandTogglesWholeObjectsStrictlyInsideOnEditableTracks) {
    auto locked = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Locked", 4, 0,
                            "Grand Piano", 0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(locked);
    auto inside = Make(100);
    auto selectedBefore = Make(200);
    auto onEdge = Make(300);
    auto onLocked = Make(150, locked);
    locked->SetEditable(false);
    for (const auto& object : {inside, selectedBefore, onEdge, onLocked}) Show(object);
    auto* selection = world.song->GetSelectList();
    // Selected before the band is drawn, so that the toggle has one object to switch on and one to
    // switch off.
    selection->Add(selectedBefore, false);
    ASSERT_TRUE(selectedBefore->IsSelected());

    Canvas canvas(100, 100);
    // The band's right edge runs through the third object's position; the parts lie 10 to
    // the right of their objects and do not count.
    list.SelectObjectsInRect(canvas.Dc(), 300, 600, 50, 400);
    EXPECT_TRUE(inside->IsSelected());
    EXPECT_FALSE(selectedBefore->IsSelected()) << "a selected object is toggled off";
    EXPECT_FALSE(onEdge->IsSelected());
    EXPECT_FALSE(onLocked->IsSelected());
    // The first object came in and the second went out, so one remains.
    EXPECT_EQ(selection->size(), 1);

    list.SelectObjectsInRect(canvas.Dc(), 0, 0, 0, 0);
    EXPECT_EQ(selection->size(), 1) << "an empty band only redraws the handles";
}

TEST_F(DisplayListTest, TheHandlesSettingShowsOrHidesEveryHandle) {
    // Declared before the list that subscribes to it, so it is destroyed after that list. It is
    // separate from the world's notifier, which the objects use.
    Notifier notifier;
    DisplayList subscribed(&world.context, &notifier);
    Canvas canvas(100, 100);
    // Gives the page view a target to draw on when the notification, and not a paint call with its
    // own device context, sets off the drawing.
    world.page.clientTarget = &canvas.Dc();
    auto selected = Make(100);
    auto other = Make(300);
    world.song->GetSelectList()->Add(selected, false);
    for (const auto& object : {selected, other}) subscribed.AddObjects(object->CreateDisplayObjects());
    // Counts the calls that start with the prefix; searching backwards from position 0 can match
    // only there. The opening bracket in the prefixes keeps DrawHandle( and DrawHandle+( apart.
    const auto count = [this](const std::string& prefix) {
        return std::count_if(world.page.calls.begin(), world.page.calls.end(),
                             [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    };

    world.page.calls.clear();
    notifier.Notify("Context.ShowHandles", "true");
    EXPECT_EQ(count("DrawHandle+("), 3) << "the selected object's two entries, then its handle";
    // The unselected object has two entries and no handle of its own, which makes two calls
    // against the selected one's three.
    EXPECT_EQ(count("DrawHandle("), 2);
    EXPECT_TRUE(selected->IsHandleShown());

    world.page.calls.clear();
    notifier.Notify("Context.ShowHandles", "True");
    // The capital letter is enough to make the value count as hiding. Two objects with two entries
    // each give four areas to repaint.
    EXPECT_EQ(count("InvalidateAround("), 4) << "anything but exactly true hides them";
}

}  // namespace displaylist_test
}  // namespace zt::test
