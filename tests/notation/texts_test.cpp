// Free texts and lyrics: the shared font in their setters and undo, the pages a text shows
// on, its field codes, its drop, and where lyrics stand on their stave.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "core/ipagesize.h"
#include "core/songlayoutsettings.h"
#include "core/undo.h"
#include "notation/lyric.h"
#include "notation/ornament.h"
#include "notation/text.h"
#include "platform/gdi/memorydc.h"
#include "song/notelist.h"
#include "support/log_capture.h"
#include "support/notation_world.h"

namespace zt::test {
namespace {

// Checks free texts and lyrics, and for a missing song also ornaments. The fixture sets a spacing
// of 100 and puts a track and a stave into the song; MakeText and MakeLyric then build unlisted
// objects, and Listed puts one into the song for tests that edit, drop or undo. Where an object
// shows is read from Placements, or from CreateDisplayObjects when hit testing matters. Font tests
// follow the share count of a SharedFont block, because the object, its undo snapshot and the test
// may all hold the same block.
LOGFONTA Face(const char* face, LONG height = -12) {
    LOGFONTA font;
    font.lfHeight = height;
    SetFaceName(font, face);
    return font;
}

class TextsTest : public ::testing::Test {
protected:
    // The track and stave must exist before the helpers run, since these pass them to every object
    // they create.
    TextsTest() {
        world.context.SetWidth(100);
        track = world.Listed("Piano");
        stave = world.ListedStave("Treble");
    }
    // The default font is built anew on each call, so texts made without a font argument do not
    // share a block with each other.
    std::shared_ptr<Text> MakeText(const std::string& text, std::pair<int, int> position = {100, 200},
                                   int placement = AllPages, const SharedFont& font = SharedFont(Face("Arial"))) {
        return CreateText(world.Services(), track, position, placement, text, font, zt::text::kAlignLeft);
    }
    std::shared_ptr<Lyric> MakeLyric(int tick, int tone, int offset = 0,
                                     const SharedFont& font = SharedFont(Face("Arial"))) {
        return CreateLyric(world.Services(), track, stave, tick, tone, offset, "la", font, zt::text::kAlignCentre);
    }
    template <typename T>
    std::shared_ptr<T> Listed(std::shared_ptr<T> object) {
        // Forget follows the add, so what a test records afterwards starts from its own actions.
        object->AddToSongList(0);
        world.Forget();
        return object;
    }

    NotationWorld world;
    std::shared_ptr<Track> track;
    std::shared_ptr<Stave> stave;
};

TEST_F(TextsTest, SetFontChangesNothingForTheSameBlockOrAFaceInOtherLetterCase) {
    const SharedFont font(Face("Times New Roman"));
    auto lyric = Listed(MakeLyric(0, 35, 0, font));
    // One holder is the local variable, the other the lyric. A deep copy in the constructor or
    // setter would leave the count at 1.
    EXPECT_EQ(font.GetCount(), 2) << "the lyric shares the block";
    // The operation is opened first, so that a snapshot taken by SetFont has a step to go into and
    // its absence can be counted.
    world.model.song->StartNewOperation("Edit Lyric");
    const auto records = world.Store().GetUndoList().size();
    lyric->SetFont(font);
    // This is a different block with an equal font, so comparing blocks alone is not enough; the
    // faces must be compared without regard to letter case.
    lyric->SetFont(SharedFont(Face("TIMES NEW ROMAN")));
    EXPECT_TRUE(world.model.notifier.actions.empty());
    EXPECT_EQ(world.Store().GetUndoList().size(), records) << "no snapshot";

    lyric->SetFont(SharedFont(Face("Arial")));
    // The lyric has let go of the old block but its snapshot still holds it, so the count is again
    // 2. Undo then gives back that very block and not an equal copy.
    EXPECT_EQ(font.GetCount(), 2) << "the snapshot keeps the old block";
    EXPECT_EQ(world.model.notifier.actions.size(), 1u);
    world.model.song->Undo();
    EXPECT_TRUE(lyric->GetFont().SharesBlockWith(font));
}

TEST_F(TextsTest, AnObjectMadeWithoutAFontCopiesTheContextsTemplate) {
    // An empty SharedFont has no block, yet the finished lyric must have one, as later code reads
    // its LOGFONT.
    auto lyric = MakeLyric(0, 35, 0, SharedFont());
    ASSERT_TRUE(lyric->GetFont().HasBlock());
    EXPECT_TRUE(SameLogFont(lyric->GetFont().GetLogFont(), world.context.GetFontTemplate()));
}

TEST_F(TextsTest, PlacementsChooseThePages) {
    const struct {
        int placement;
        std::vector<int> shownOn;  // of pages 1 to 4
    } cases[] = {{AllPages, {1, 2, 3, 4}}, {AllButFirst, {2, 3, 4}}, {OddPages, {1, 3}}, {EvenPages, {2, 4}}, {4, {4}},
                 {CurrentPage, {}}};
    // A positive placement is a page number, so 4 shows on page 4 alone. CurrentPage shows nowhere
    // until adding the text turns it into a number.
    for (const auto& c : cases) {
        auto text = MakeText("x", {100, 200}, c.placement);
        std::vector<int> shown;
        for (int page = 1; page <= 4; ++page) {
            world.context.SetCurrentPage(page);
            if (!text->Placements().empty()) shown.push_back(page);
        }
        EXPECT_EQ(shown, c.shownOn) << "placement " << c.placement;
    }
    // For a text a negative coordinate on either axis is enough to hide it, unlike the x of a
    // lyric.
    EXPECT_TRUE(MakeText("x", {-1, 200})->Placements().empty());
    EXPECT_TRUE(MakeText("x", {100, -1})->Placements().empty());
    const auto one = MakeText("x", {100, 200})->Placements();
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].kind, 51);
    EXPECT_EQ(one[0].anchor, (owl::TPoint{100, 200}));
}

// A click on the words takes a text or a lyric, not only one on the handle at their start; a
// click beside them does not.
TEST_F(TextsTest, TextsAndLyricsAreTakenWhereTheirWordsAreDrawn) {
    const std::shared_ptr<MusicObjectImpl> objects[] = {MakeText("Tempo rubato", {1000, 2000}),
                                                        MakeLyric(100, 35, 500)};
    for (const auto& object : objects) {
        const auto shown = object->CreateDisplayObjects();
        ASSERT_EQ(shown.size(), 1u);
        const auto& entry = *shown[0];
        const owl::TPoint anchor = entry.GetPosition();
        // The bounding rectangle is relative to the anchor, so it has to be moved there before its
        // points can be used for hits on the page.
        const owl::TRect words = object->GetBoundingRect().OffsetBy(anchor.x, anchor.y);
        ASSERT_GT(words.Width(), 50) << "the words are wider than the handle";
        const int middle = (words.left + words.right) / 2;
        const int line = (words.top + words.bottom) / 2;
        EXPECT_TRUE(entry.HitTest({anchor.x, anchor.y, 3})) << "the handle";
        EXPECT_TRUE(entry.HitTest({middle, line, 3})) << "the middle of the words";
        EXPECT_TRUE(entry.HitTest({words.right - 10, line, 3})) << "their end";
        EXPECT_FALSE(entry.HitTest({words.right + 200, line, 3})) << "beside them";
        EXPECT_FALSE(entry.HitTest({middle, words.top - 200, 3})) << "over them";
    }
}

// The page window, the layout and printing move through the pages by the context's page number.
TEST_F(TextsTest, TheTextsOfAPageFollowThePageInView) {
    const auto first = MakeText("&p", {100, 200}, 1);
    // SetPageCount also moves the page in view: the placement test and the &p code both read 2
    // afterwards, with no call to SetCurrentPage.
    world.context.SetPageCount(2);
    EXPECT_TRUE(first->Placements().empty()) << "a text of page 1 is not on page 2";
    EXPECT_EQ(first->ExpandFields("&p"), "2");
    world.context.SetPageCount(1);
    EXPECT_EQ(first->Placements().size(), 1u);
}

TEST_F(TextsTest, FieldCodesAreReplacedInOrderAndTheResultCutTo256Characters) {
    world.model.song->GetLayoutSettings()->startPageNumber = 5;
    world.context.SetCurrentPage(1);
    // The printed number is the start number plus the page less one: page 1 gives 5, and page 3
    // below gives 5 + 3 - 1 = 7.
    EXPECT_EQ(MakeText("")->ExpandFields("&p"), "5");
    world.context.SetCurrentPage(3);
    world.context.SetSongTitle("Song &p");
    world.context.SetComposer("&p");
    world.context.SetUserString1("one");
    // The title brings in a new &p and the composer is nothing but &p; both become 7 because the
    // page code is handled after them. Codes match in either letter case.
    EXPECT_EQ(MakeText("")->ExpandFields("&1: &T by &c, page &P"), "one: Song 7 by 7, page 7")
        << "later codes are replaced inside earlier replacements";
    world.context.SetSongTitle("&t&t");
    // Searching the inserted text again would never end here, as each &t would bring two more.
    EXPECT_EQ(MakeText("")->ExpandFields("&t"), "&t&t") << "a replacement is not searched again for its code";
    EXPECT_EQ(MakeText("")->ExpandFields(std::string(300, 'a')), std::string(256, 'a'));
}

TEST_F(TextsTest, TheTextToolsTextTakesThePageShownWhenAdded) {
    world.context.SetCurrentPage(3);
    // The prototype carries CurrentPage; the added text must store 3, or it would show on no page.
    MakeText("Title", {400, 300}, CurrentPage)->Incorporate(0, nullptr, track, 0, 0);
    const auto* texts = world.model.song->GetTextList();
    ASSERT_EQ(texts->size(), 1u);
    auto added = std::dynamic_pointer_cast<Text>(texts->front());
    EXPECT_EQ(added->GetPlacement(), 3);
    EXPECT_EQ(added->GetPosition(), (std::pair{400, 300}));
    EXPECT_TRUE(added->IsInSongList());
    EXPECT_EQ(world.Store().GetUndoDescription(), "Add Text");
}

TEST_F(TextsTest, ADropMovesByTheDragAndStopsAtThePapersEdge) {
    auto text = Listed(MakeText("x", {100, 200}));
    const auto paper = world.context.GetPageSize()->GetPaperSize();
    // The move is the difference of the two points: 100 + 50 = 150 and 200 - 300 = -100. The
    // negative y is kept, and so the text disappears from the page.
    text->DropAt({0, 0}, {50, -300}, nullptr, 0, 0, 0);
    EXPECT_EQ(text->GetPosition(), (std::pair{150, -100})) << "no lower limit";
    EXPECT_TRUE(text->Placements().empty());
    // Both sums pass the paper's size, and each axis is cut to it separately.
    text->DropAt({0, 0}, {paper.cx, paper.cy * 2}, nullptr, 0, 0, 0);
    EXPECT_EQ(text->GetPosition(), (std::pair{paper.cx, paper.cy}));
}

TEST(TextFonts, TheStoredHeightBecomesPageUnits) {
    // The sign is reversed and the size grows by about 17.6: 12 becomes 212 and 10 becomes 176.
    EXPECT_EQ(zt::text::PageFontOf(Face("Arial", -12)).lfHeight, 212);
    EXPECT_EQ(zt::text::PageFontOf(Face("Arial", 10)).lfHeight, -176);
    EXPECT_STREQ(zt::text::PageFontOf(Face("Arial", 10)).lfFaceName, "Arial");
}

TEST_F(TextsTest, DrawingOnTheScreenHidesTheKeyboardMarkerAndShowsItAgain) {
    owl::TMemoryDC dc;
    const DisplayItem item(Item{.kind = 51});
    world.context.SetDrawTarget(zt::kScreenTarget);
    // The marker has to be showing beforehand, since the test expects one call to take it away and
    // a second to bring it back.
    world.page.markerShown = true;
    MakeText("")->Draw(dc, 100, 200, item);
    EXPECT_THAT(world.page.calls, ::testing::ElementsAre("DrawMarker", "DrawMarker")) << "also for an empty text";
    EXPECT_TRUE(world.page.markerShown);
    world.page.calls.clear();
    world.context.SetDrawTarget(zt::kPrinterTarget);
    MakeLyric(0, 35)->Draw(dc, 100, 200, item);
    EXPECT_TRUE(world.page.calls.empty()) << "not on paper";
}

// Each operation of a text, lyric or ornament whose song is gone logs its file and the line
// that names the operation, one error record each.
TEST_F(TextsTest, OperationsWithoutTheSongLogTheirFileAndLine) {
    auto text = MakeText("Title");
    auto lyric = MakeLyric(0, 30);
    auto ornament = CreateOrnament(world.Services(), track, stave, 0, 35, 148, 0);
    // Both owners let go of the song, so that the objects, which were created while it existed,
    // can no longer lock it.
    world.context.song.reset();
    world.model.song.reset();
    owl::TMemoryDC dc;
    // Capturing starts after the setup, so the lines compared below come from the operations
    // alone.
    LogCapture log;
    text->MoveTo({}, 0);
    text->Incorporate(0, stave, track, 0, 0);
    EXPECT_FALSE(text->IsInSongList());
    text->AddToSongList(0);
    text->RemoveFromSongList(0);
    lyric->DrawDragImage(dc, {}, 0, 0, stave, false);
    lyric->MoveTo({}, 0);
    lyric->DropAt({}, {}, stave, 0, 0, 0);
    lyric->Incorporate(0, stave, track, 0, 0);
    EXPECT_FALSE(lyric->IsInSongList());
    lyric->AddToSongList(0);
    lyric->RemoveFromSongList(0);
    ornament->DrawDragImage(dc, {}, 0, 0, stave, false);
    ornament->MoveTo({}, 0);
    ornament->DropAt({}, {}, stave, 0, 0, 0);
    ornament->Incorporate(0, stave, track, 0, 0);
    EXPECT_FALSE(ornament->IsInSongList());
    ornament->AddToSongList(0);
    ornament->RemoveFromSongList(0);
    // The lists follow the order of the calls above, one number per call: five for the text and
    // seven each for the lyric and ornament. The numbers are compared literally, so a logged line
    // that moves in one of those sources must be changed here too, and a new call needs its number
    // at the same place.
    std::vector<std::string> expected;
    for (const auto& [file, lines] : {std::pair{"text.cpp", std::vector{219, 249, 447, 458, 469}},
                                      std::pair{"lyric.cpp", std::vector{178, 214, 232, 257, 387, 398, 409}},
                                      std::pair{"ornament.cpp", std::vector{214, 262, 277, 300, 411, 422, 433}}}) {
        for (int line : lines)
            expected.push_back(std::string(file) + " " + std::to_string(line) + " attempting to lock song");
    }
    EXPECT_EQ(log.Lines(), expected);
    for (const auto& record : log.Records()) EXPECT_EQ(record.severity, "error") << record.message;
}

TEST_F(TextsTest, DumpLines) {
    std::ostringstream out;
    MakeText("Hi")->Dump(out);
    MakeLyric(480, 35)->Dump(out);
    // A text has no tick and dumps -1; a lyric dumps its own.
    EXPECT_EQ(out.str(), "    -1\tText\tlen\t2\tHi\n   480\tLyric\tlen\t2\tla\n");
}

TEST_F(TextsTest, LyricsStandHalfASpacingAStepFromTheReferenceLine) {
    const int reference = MakeLyric(100, 35)->GetY();
    EXPECT_EQ(reference, (stave->GetSpaceAbove() + 2) * 100);
    // Tone 27 is eight steps below 35, and 8 * 50 = 400; y grows downwards, so a higher tone has
    // the smaller y.
    EXPECT_EQ(MakeLyric(100, 27)->GetY(), reference + 400);
    EXPECT_EQ(MakeLyric(100, 36)->GetY(), reference - 50);
    // Tick 100 now lies beyond the line's end. The offset is added only to a place that was found,
    // so it cannot bring the lyric back.
    world.page.lineEnd = 50;
    EXPECT_TRUE(MakeLyric(100, 35)->Placements().empty()) << "not on the page";
    EXPECT_TRUE(MakeLyric(100, 35, 300)->Placements().empty()) << "an offset from no line places nothing";
    world.page.lineEnd = 1 << 20;
    const auto left = MakeLyric(100, 35, -300)->Placements();
    ASSERT_EQ(left.size(), 1u) << "a negative x alone still shows";
    // Tick 100 stands at x 100, and the offset of -300 moves it to -200.
    EXPECT_EQ(left[0].anchor.x, -200);
}

TEST_F(TextsTest, DroppingALyricKeepsItsOffsetAndTakesTickStaveAndPitch) {
    auto lyric = Listed(MakeLyric(100, 35, 30));
    auto other = world.ListedStave("Bass", NotationWorld::BassLayout());
    world.model.song->StartNewOperation("Move Lyric");
    // Drawn without a clef: the tone is the display pitch read without one, less six.
    lyric->DropAt({0, 0}, {0, 1000 - 50 * (30 + 6)}, other, 480, 0, 0);
    EXPECT_EQ(lyric->GetTick(), 480);
    EXPECT_EQ(lyric->GetTone(), 30);
    EXPECT_EQ(lyric->GetStave(), other);
    EXPECT_EQ(lyric->GetXOffset(), 30);
}

TEST_F(TextsTest, UndoingATrackChangeMovesTheLyricBackIntoTheList) {
    auto lyric = Listed(MakeLyric(100, 35));
    auto other = world.Listed("Violin");
    world.model.song->StartNewOperation("Edit Lyric");
    // The track is changed on a listed lyric; Undo must restore the track and leave the lyric in
    // the list, not merely reset the field.
    lyric->SetTrack(other);
    world.model.song->Undo();
    EXPECT_EQ(lyric->GetTrack(), track);
    EXPECT_TRUE(lyric->IsInSongList());
}

}  // namespace
}  // namespace zt::test
