// The gap between two staves of a line grows where the music of one reaches towards the
// other: a low note's stem and a dynamic under the upper stave, a high note over the lower one
// keep a spacing of clear paper between them. Spaces a stave stores are the least it gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "display/printout.h"
#include "display/ruler.h"
#include "display/rulerlist.h"
#include "display/staveroom.h"
#include "notation/endofsong.h"
#include "notation/ornament.h"
#include "notation/pedalregion.h"
#include "notation/restplacement.h"
#include "notes/note.h"
#include "notes/tieimpl.h"
#include "page_window_fixture.h"
#include "platform/kit/dialogtester.h"
#include "platform/print/printer.h"
#include "song/displayobjecttype.h"
#include "song/iglyphobject.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/page_song.h"

namespace zt::test {
namespace {

constexpr int kRoomPianoGlyph = 161;
constexpr int kCrotchetRestGlyph = 116;
constexpr int kQuaverRestGlyph = 117;

class StaveRoomTest : public PageWindowFixture {
protected:
    StaveRoomTest() {
        upper = AppendStave(world.context, world.song, "Upper", 0, 1);
        lower = AppendStave(world.context, world.song, "Lower", 0, 1);
        track = MakeTrack(ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Voice", 0, 0, "Voice", 0,
                          0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        world.song->AddToList(CreateEndOfSong(world.Services(), 8 * 960));
        world.context.SetPageCount(1);
        // Titles over the staves of the first line would ask for room of their own.
        world.context.SetStaveTitlePosition(3);
    }
    ~StaveRoomTest() override { window.reset(); }

    std::shared_ptr<Note> AddNote(const std::shared_ptr<Stave>& stave, int tick, int tone, int stem) {
        auto note = CreateNote(world.Services(), track, stave, {.tick = tick, .tone = tone},
                               {.duration = 240, .velocity = 100, .stemDirection = stem});
        world.song->GetNoteList()->Attach(note);
        return note;
    }
    void LayOut() {
        if (!shown) ShowWithClient(840, 1188);
        shown = true;
        window->GetDisplayList()->SetNeedsRebuild(true);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    int Spacing() const { return world.context.GetWidth(); }
    // The y of the stave's top and bottom line on the page's first line.
    int TopLine(const Stave& stave) const { return FirstLine().DisplayPitchToY(stave, 35, -1) - 5 * Spacing(); }
    int BottomLine(const Stave& stave) const { return TopLine(stave) + 4 * Spacing(); }
    const Ruler& FirstLine() const { return *world.context.GetPageLayout()->GetLines().front(); }

    bool shown = false;
    PageLayoutScope layout{world.context};
    StaveTitleFontScope titleFont{world.context};
    std::shared_ptr<Stave> upper;
    std::shared_ptr<Stave> lower;
    std::shared_ptr<Track> track;
};

// Empty staves stored one spacing under the upper and one over the lower would put their clefs
// on each other: the clefs keep four spacings between the staves.
TEST_F(StaveRoomTest, EmptyStavesStandAsFarApartAsTheirClefsNeed) {
    LayOut();
    EXPECT_EQ(TopLine(*lower) - BottomLine(*upper), 4 * Spacing());
}

// A low note of the upper stave with its stem down and a dynamic under it, over a high note
// of the lower stave with its stem up: all were drawn into the other stave.
TEST_F(StaveRoomTest, StemsAndDynamicsBetweenTwoStavesGetRoom) {
    // Notes on a treble stave: the bottom line is 37, the top line 45.
    auto low = AddNote(upper, 0, 27, Note::kStemDown);
    auto dynamic = CreateOrnament(world.Services(), track, upper, 0, 25, kRoomPianoGlyph, 0);
    world.song->GetNoteList()->Attach(dynamic);
    auto high = AddNote(lower, 480, 53, Note::kStemUp);
    LayOut();
    const int s = Spacing();
    const int upperInk = std::max(low->GetStemEndY(false), dynamic->GetY() + s / 2);
    EXPECT_GT(upperInk, BottomLine(*upper) + 2 * s) << "the upper stave's music reaches well below it";
    EXPECT_GE(high->GetStemEndY(false) - upperInk, s) << "a spacing of paper between the stem and the dynamic";
    EXPECT_GE(TopLine(*lower) - upperInk, s) << "the lower stave starts under the dynamic";
}

// A pedal mark under the upper stave pushes the lower one down.
TEST_F(StaveRoomTest, APedalMarkUnderAStaveGetsRoom) {
    // Regions go by display pitch alone: the bottom line is 31.
    auto pedal = CreatePedalRegion(world.Services(), track, upper, 0, 960, 19);
    world.song->GetNoteList()->Attach(pedal);
    LayOut();
    const int s = Spacing();
    ASSERT_GT(pedal->GetY(), BottomLine(*upper) + 5 * s);
    EXPECT_GE(TopLine(*lower) - (pedal->GetY() + 3 * s / 2), s) << "a spacing of paper under the pedal line";
}

// A rest that gives way below a low head of its stave hangs under the stave: the gap holds the
// rest where it is drawn, not only the head.
TEST_F(StaveRoomTest, ARestPushedUnderItsStaveGetsRoom) {
    // A head well under the stave, its stem up; a crotchet rest placed on it gives way
    // downwards below it. Rests go by display pitch, the bottom line at 31.
    auto low = AddNote(upper, 0, 27, Note::kStemUp);
    LayOut();
    const int s = Spacing();
    const int stepsUnder = 2 * (low->GetY() - BottomLine(*upper)) / s;
    ASSERT_GE(stepsUnder, 4) << "the head stands under the stave";
    auto rest = CreateOrnament(world.Services(), track, upper, 0, 31 - stepsUnder, kCrotchetRestGlyph, 0);
    world.song->GetNoteList()->Attach(rest);
    LayOut();
    const auto placed = rest->Placements();
    ASSERT_EQ(placed.size(), 1u);
    const auto ink = notation::RestInk(kCrotchetRestGlyph, placed.front().anchor, s);
    ASSERT_TRUE(ink);
    ASSERT_GT(ink->top, low->GetY()) << "the rest stands below the head";
    EXPECT_GE(TopLine(*lower) - ink->bottom, s) << "a spacing of paper under the rest";
}

// A triplet of high notes on the lower stave, stems up, has its mark over the stems: the gap
// makes room for the bracket and its number too, not for the stems alone, or the number stands
// in the upper stave's music. So too when the triplet opens with a rest (rest, note, note).
TEST_F(StaveRoomTest, ATupletMarkOverTheLowerStaveGetsRoom) {
    // The rest first, while no other mark makes room.
    for (const bool opensWithRest : {true, false}) {
        SCOPED_TRACE(opensWithRest ? "opening with a rest" : "opening with a note");
        // A bar of its own for each; the top line of a treble stave is 45, and rests go by
        // display pitch, the middle line at 35.
        const int bar = opensWithRest ? 960 : 0;
        std::shared_ptr<MusicObjectImpl> first;
        if (opensWithRest) {
            first = CreateOrnament(world.Services(), track, lower, bar, 35, kQuaverRestGlyph, 0);
            world.song->GetNoteList()->Attach(first);
        } else {
            first = AddNote(lower, bar, 47, Note::kStemUp);
        }
        auto second = AddNote(lower, bar + 160, 47, Note::kStemUp);
        auto last = AddNote(lower, bar + 320, 47, Note::kStemUp);
        ASSERT_EQ(first->TupletTo(last, 3), 0);
        const auto mark = std::dynamic_pointer_cast<TieImpl>(first->GetTripletRight());
        ASSERT_TRUE(mark);
        // A rest has no stem to take the side from: the mark is turned over the notes.
        mark->SetFlip(1);
        LayOut();
        const int s = Spacing();
        std::optional<owl::TPoint> crown;
        window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
            const int x = item.GetPosition().x;
            if (item.GetKind() == DisplayObjectType::Triplet && x > FirstLine().TickToX(bar, 0) &&
                x < FirstLine().TickToX(bar + 480, 0))
                crown = item.GetPosition();
        });
        ASSERT_TRUE(crown) << "the mark is drawn";
        ASSERT_LT(crown->y, second->GetStemEndY(false)) << "the mark over the stems";
        // The number stands on the crown, its top about a spacing over it.
        EXPECT_GE(crown->y - s - BottomLine(*upper), s / 2) << "paper between the upper stave and the number";
    }
}

// A beamed triplet low in the upper stave, stems down, has its mark under the beam: the printed
// page gives the mark the room the screen gives it. A print job lays its pages out afresh, on a
// table that holds none of their ranges yet, and a page's ties and tuplet marks show only on it.
TEST_F(StaveRoomTest, APrintedPageGivesATupletMarkUnderTheUpperStaveTheScreensRoom) {
    // The bottom line of a treble stave is 37. Quavers three to a crotchet, as Auto Layout
    // writes a triplet: written quavers a third of a crotchet apart, under one beam placed from
    // their stems.
    std::vector<std::shared_ptr<Note>> notes;
    for (const auto& [tick, tone] : {std::pair{0, 38}, {80, 40}, {160, 39}}) {
        auto note = CreateNote(world.Services(), track, upper, {.tick = tick, .tone = tone},
                               {.duration = 120, .velocity = 100, .stemDirection = Note::kStemDown});
        world.song->GetNoteList()->Attach(note);
        notes.push_back(note);
    }
    for (std::size_t i = 1; i < notes.size(); ++i) notes.front()->BeamTo(notes[i], i + 1 == notes.size());
    ASSERT_EQ(notes.front()->TupletTo(notes.back(), 3), 0);
    const auto mark = std::dynamic_pointer_cast<TieImpl>(notes.front()->GetTripletRight());
    ASSERT_TRUE(mark);
    mark->SetFlip(0);
    // The tuplet's crown and the lower stave's middle line, as the page in the display list
    // shows them.
    const auto drawn = [&] {
        std::optional<int> crown;
        std::optional<int> lowerMiddle;
        window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
            if (item.GetKind() == DisplayObjectType::Triplet) crown = item.GetPosition().y;
            // The first line's, which holds the triplet.
            if (item.GetKind() == DisplayObjectType::Stave && item.GetMusicObject().get() == lower.get())
                lowerMiddle = std::min(lowerMiddle.value_or(item.GetPosition().y), item.GetPosition().y);
        });
        return std::pair{crown, lowerMiddle};
    };
    LayOut();
    const int s = Spacing();
    const auto [screenCrown, screenLower] = drawn();
    ASSERT_TRUE(screenCrown && screenLower) << "the screen shows the mark and the lower stave";
    ASSERT_GT(*screenCrown, notes[1]->GetStemEndY(false)) << "the mark under the beam";

    Printout printout("Score", &world.context);
    owl::TPrintDialog::TData a4;
    a4.PaperSize = owl::TSize(21000, 29700);
    const auto picture = std::filesystem::temp_directory_path() / "staveroom-printed-page.png";
    ASSERT_TRUE(owl::PrintPageToPng(printout, 1, a4, 100, picture.string()));
    std::filesystem::remove(picture);
    // The printed page's objects stay in the list until the screen's page is painted again.
    const auto [printedCrown, printedLower] = drawn();
    ASSERT_TRUE(printedCrown && printedLower) << "the page printed the mark and the lower stave";
    EXPECT_EQ(*printedLower - *printedCrown, *screenLower - *screenCrown) << "the same room as on the screen";
    // The number stands under the crown, reaching a spacing and a half over it: the lower
    // stave's top line, two spacings over its middle line, stays clear of it.
    EXPECT_GE(*printedLower - 2 * s - *printedCrown, s) << "paper between the number and the lower stave";
}

// A rest of a second voice that gives way to a head of the lower stave, and the tie from that
// head, stand as far from their stave's middle line on the printed page as on the screen: the
// print job measures their line with the staves where their stored spaces put them, then
// draws it with the lower stave moved down under the long stem of the upper one, and both move
// with their stave.
TEST_F(StaveRoomTest, APrintedRestAndTieMoveWithTheirStave) {
    auto other = MakeTrack(ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Other", 0, 0, "Other",
                           0, 0, 100, 0, TrackFlags(1, true, true, true));
    world.song->GetTrackList()->AddTrack(other);
    // A low head of the upper stave, stem down, reaching towards the lower stave.
    AddNote(upper, 0, 27, Note::kStemDown);
    // A head on the lower stave's middle line (41 on a treble stave) tied to the next, and the
    // other voice's crotchet rest stored across the middle line (rests go by display pitch,
    // the middle at 35).
    auto held = AddNote(lower, 960, 41, Note::kStemUp);
    ASSERT_EQ(held->TieTo(AddNote(lower, 1200, 41, Note::kStemUp)), 0);
    auto rest = CreateOrnament(world.Services(), other, lower, 960, 31, kCrotchetRestGlyph, 0);
    world.song->GetNoteList()->Attach(rest);
    // The rest's and the tie's places over the lower stave's middle line, as the display list
    // holds them.
    const auto drawn = [&] {
        std::optional<int> restY;
        std::optional<int> tieY;
        std::optional<int> lowerMiddle;
        window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
            if (item.GetMusicObject().get() == rest.get()) restY = item.GetPosition().y;
            if (item.GetKind() == DisplayObjectType::Tie) tieY = item.GetPosition().y;
            if (item.GetKind() == DisplayObjectType::Stave && item.GetMusicObject().get() == lower.get())
                lowerMiddle = std::min(lowerMiddle.value_or(item.GetPosition().y), item.GetPosition().y);
        });
        EXPECT_TRUE(restY && tieY && lowerMiddle) << "the rest, the tie and the lower stave are shown";
        return std::pair{restY.value_or(0) - lowerMiddle.value_or(0), tieY.value_or(0) - lowerMiddle.value_or(0)};
    };
    LayOut();
    const auto screen = drawn();
    ASSERT_NE(rest->Placements().front().anchor.y, rest->GetY()) << "the rest gives way to the head";
    ASSERT_GT(TopLine(*lower) - BottomLine(*upper), 4 * Spacing()) << "the stem moves the lower stave down";

    Printout printout("Score", &world.context);
    owl::TPrintDialog::TData a4;
    a4.PaperSize = owl::TSize(21000, 29700);
    const auto picture = std::filesystem::temp_directory_path() / "staveroom-printed-rest.png";
    ASSERT_TRUE(owl::PrintPageToPng(printout, 1, a4, 100, picture.string()));
    std::filesystem::remove(picture);
    const auto printed = drawn();
    EXPECT_EQ(printed.first, screen.first) << "the rest where the screen shows it";
    EXPECT_EQ(printed.second, screen.second) << "the tie where the screen shows it";
}

// A line too tall for the page gives up its clear paper before any gap shrinks below what its
// ink needs: a wide gap shrinks no more than a narrow one, in spacings.
TEST_F(StaveRoomTest, ALineTooTallForThePageKeepsTheInkOfItsStavesApart) {
    const int s = Spacing();
    StaveRoom room(world.context, {upper, lower}, 0);
    // Four spacings of ink under the upper stave and over the lower one; a spacing and a half
    // under the lower one. Each gap asks for a spacing of clear paper more than its ink.
    const StaveRoom::Needs needs{{0, 4 * s}, {4 * s, 3 * s / 2}, {}};
    const int between = 4 * s + 4 * s - s * (upper->GetSpaceBelow() + lower->GetSpaceAbove());
    const int under = 3 * s / 2 - s * lower->GetSpaceBelow();
    ASSERT_GT(under, 0);
    // The page has room for the ink alone, not for the clear paper too.
    const int most = room.StoredHeight() + between + under;
    const auto offsets = room.Offsets(needs, most);
    ASSERT_EQ(offsets.size(), 2u);
    const int upperBottom = offsets[0].offset + s * (upper->GetSpaceAbove() + 4);
    const int lowerTop = offsets[1].offset + s * lower->GetSpaceAbove();
    EXPECT_GE(lowerTop - upperBottom, 8 * s) << "the two staves' ink does not meet";
}

// A line too tall for the page with wide stored gaps closes the gaps its ink leaves empty
// before any ink moves closer: a full score's quiet staves stand nearer, its busy ones keep
// their clear paper. A closed gap keeps room for the clefs at the line's start.
TEST_F(StaveRoomTest, ALineTooTallForThePageClosesItsEmptyGapsFirst) {
    const int s = Spacing();
    auto third = AppendStave(world.context, world.song, "Third", 0, 1);
    for (const auto& stave : {upper, lower, third}) {
        stave->SetSpaceAbove(4);
        stave->SetSpaceBelow(4);
    }
    StaveRoom room(world.context, {upper, lower, third}, 0);
    // Six spacings of ink under the upper stave and over the lower one; none between the lower
    // and the third.
    const StaveRoom::Needs needs{{0, 6 * s, 0}, {6 * s, 0, 0}, {}};
    // The ink and its clear paper need five spacings more than the stored eight; the page has one.
    const int most = room.StoredHeight() + s;
    const auto offsets = room.Offsets(needs, most);
    ASSERT_EQ(offsets.size(), 3u);
    // Each stave's lines stand four spacings under its offset.
    const auto gap = [&](std::size_t i) { return offsets[i + 1].offset - offsets[i].offset - 4 * s; };
    EXPECT_GE(gap(0), (12 + StaveRoom::kClearSpacings) * s) << "the ink keeps its clear paper";
    EXPECT_GE(gap(1), 4 * s) << "the quiet gap keeps room for its clefs";
    EXPECT_LE(room.HeightWith(needs, most), most);
}

// A line that cannot even hold its staves' ink apart lets the ink of two staves share a gap
// where both reach into it, but keeps each stave's ink out of the other stave's lines while the
// page has room for that: a gap that one stave's long stems fill alone does not shrink.
TEST_F(StaveRoomTest, ALineTooTallForItsInkKeepsEachStavesInkOutOfTheOthersLines) {
    const int s = Spacing();
    auto third = AppendStave(world.context, world.song, "Third", 0, 1);
    StaveRoom room(world.context, {upper, lower, third}, 0);
    // Six spacings of ink under the upper stave; three under the lower and three over the third.
    const StaveRoom::Needs needs{{0, 0, 3 * s}, {6 * s, 3 * s, 0}, {}};
    const auto stored = [&](const Stave& a, const Stave& b) { return s * (a.GetSpaceBelow() + b.GetSpaceAbove()); };
    // Room for the long ink of the first gap and one spacing more than the longer of the second.
    const int most = room.StoredHeight() + (6 * s - stored(*upper, *lower)) + (4 * s - stored(*lower, *third));
    const auto offsets = room.Offsets(needs, most);
    ASSERT_EQ(offsets.size(), 3u);
    const auto top = [&](std::size_t i, const Stave& stave) { return offsets[i].offset + s * stave.GetSpaceAbove(); };
    EXPECT_GE(top(1, *lower) - (top(0, *upper) + 4 * s), 6 * s) << "the upper stave's stems end over the lower stave";
    const int second = top(2, *third) - (top(1, *lower) + 4 * s);
    EXPECT_GE(second, 3 * s) << "neither stave's ink runs into the other's lines";
    EXPECT_LT(second, 6 * s) << "the page has no room for the inks apart";
    EXPECT_LE(room.HeightWith(needs, most), most);
}

// A bar number stands over the high notes at its bar line, clear of their heads and stems, and
// the room over the line grows with it; a number with nothing under it keeps its place a
// spacing and a half over the top line.
TEST_F(StaveRoomTest, ABarNumberClearsTheHighNotesAtItsBarLine) {
    const auto numberAt = [this](int tick) {
        std::optional<int> baseline;
        window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
            if (item.GetKind() == DisplayObjectType::BarNumber && item.GetIndex() == tick) baseline = item.GetPosition().y;
        });
        return baseline;
    };
    LayOut();
    const auto plain = numberAt(960);
    ASSERT_TRUE(plain);
    const int plainRoom = *plain - FirstLine().GetTop();

    // The last note of bar 1 and the first of bar 2, on ledger lines high over the stave.
    auto before = AddNote(upper, 720, 57, Note::kStemUp);
    auto after = AddNote(upper, 960, 55, Note::kStemUp);
    // Bar 4 opens with a second whose stem goes down: one of its heads stands on the far side
    // of the stem, towards the bar line.
    AddNote(upper, 3 * 960, 53, Note::kStemDown);
    AddNote(upper, 3 * 960, 52, Note::kStemDown);
    LayOut();
    const int s = Spacing();
    const auto raised = numberAt(960);
    ASSERT_TRUE(raised);
    for (const auto& note : {before, after}) {
        EXPECT_LE(*raised, note->GetStemEndY(false) - s / 2) << "clear of the stem of the note at " << note->GetTick();
        EXPECT_LE(*raised, note->GetY() - s) << "clear of the head of the note at " << note->GetTick();
    }
    EXPECT_GE(*raised - FirstLine().GetTop(), plainRoom) << "the line's room grows as the number rises";
    // Whichever way the chord's heads stand, one within a spacing of the bar line has the
    // number over it.
    const auto overSecond = numberAt(3 * 960);
    ASSERT_TRUE(overSecond);
    const int barX = FirstLine().TickToX(3 * 960, static_cast<int>(MarkType::Bar));
    int heads = 0;
    window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
        const auto object = item.GetMusicObject();
        if (item.GetKind() != DisplayObjectType::Note || !object || object->GetTick() != 3 * 960) return;
        ++heads;
        const auto head = item.GetRect();
        if (head.left - barX >= s) return;
        EXPECT_LE(*overSecond, head.top - s / 2) << "a head " << head.left - barX << " right of the bar line";
    });
    EXPECT_EQ(heads, 2);
    const auto far = numberAt(2 * 960);
    ASSERT_TRUE(far);
    EXPECT_EQ(*far, TopLine(*upper) - 3 * s / 2) << "a bar line with no music near it";
}

// A trill placed over the first note of a bar stands where the bar's number would: the number
// rises over the sign, as it does over high notes. A sign placed high over the number's place
// leaves it there.
TEST_F(StaveRoomTest, ABarNumberClearsATrillAtItsBarLine) {
    const auto numberAt = [this](int tick) {
        std::optional<int> baseline;
        window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
            if (item.GetKind() == DisplayObjectType::BarNumber && item.GetIndex() == tick) baseline = item.GetPosition().y;
        });
        return baseline;
    };
    AddNote(upper, 960, 38, Note::kStemDown);
    auto trill = CreateOrnament(world.Services(), track, upper, 960, 44, kTrillGlyph, 0);
    trill->AddToSongList(0);
    CreateOrnament(world.Services(), track, upper, 1920, 60, kTrillGlyph, 0)->AddToSongList(0);
    LayOut();
    const auto number = numberAt(960);
    ASSERT_TRUE(number);
    const auto placed = trill->Placements();
    ASSERT_FALSE(placed.empty());
    const int s = Spacing();
    EXPECT_LE(*number, placed.front().anchor.y - 3 * s / 2 - s / 2) << "the number stands clear over the sign";
    const auto underHighSign = numberAt(1920);
    ASSERT_TRUE(underHighSign);
    EXPECT_EQ(*underHighSign, TopLine(*upper) - 3 * s / 2);
}

// A gap larger than the music needs is the user's and stays as it is.
TEST_F(StaveRoomTest, AWideStoredGapDoesNotGrow) {
    upper->SetSpaceBelow(10);
    AddNote(upper, 0, 27, Note::kStemDown);
    LayOut();
    EXPECT_EQ(TopLine(*lower) - BottomLine(*upper), 11 * Spacing());
}

// Lines of a page stand one under the other without overlapping, however far the music of
// the last stave reaches down.
TEST_F(StaveRoomTest, LinesOfAPageDoNotOverlap) {
    world.song->AddToList(CreateEndOfSong(world.Services(), 32 * 960));
    for (int bar = 0; bar < 32; ++bar) AddNote(lower, bar * 960, 21, Note::kStemDown);
    LayOut();
    const auto& lines = world.context.GetPageLayout()->GetLines();
    ASSERT_GE(lines.size(), 2u);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i]->GetTop(), lines[i - 1]->GetBottom());
    const int s = Spacing();
    const int lowest = lines[0]->DisplayPitchToY(*lower, 21, 0) + s / 2;
    EXPECT_LT(lowest, lines[1]->DisplayPitchToY(*upper, 35, -1) - 5 * s - 2 * s)
        << "the next line's bar numbers and stave start below the low note";
}

// The title over the song's first stave takes room over the first line alone: the other lines
// of the page stand as close as they do without titles, so the page loses at most a line.
TEST_F(StaveRoomTest, ATitleTakesRoomOverTheFirstLineAlone) {
    world.song->GetStaveList()->RemoveStave(lower);
    world.song->AddToList(CreateEndOfSong(world.Services(), 64 * 960));
    // Stems down: stems up would raise the bar numbers into the title's room.
    for (int bar = 0; bar < 64; ++bar) AddNote(upper, bar * 960, 40, Note::kStemDown);
    struct Span {
        int top;
        int bottom;
    };
    const auto layOut = [&](int titles) {
        world.context.SetStaveTitlePosition(titles);
        LayOut();
        std::vector<Span> spans;
        for (const auto& line : world.context.GetPageLayout()->GetLines())
            spans.push_back({line->GetTop(), line->GetBottom()});
        return spans;
    };
    const auto plain = layOut(3);
    const auto titled = layOut(0);
    ASSERT_GE(plain.size(), 3u);
    EXPECT_GE(titled.size() + 1, plain.size());
    EXPECT_GT(titled[0].top, plain[0].top) << "the first line stands under its title";
    for (std::size_t i = 0; i < titled.size(); ++i) {
        EXPECT_EQ(titled[i].bottom - titled[i].top, plain[0].bottom - plain[0].top) << "line " << i;
    }
}

// Titles over the staves stand in the gaps between them on the song's first line only: the
// lines under it keep the gaps their music needs, and every object stands on the staves of
// its own line, however far apart the titled line sets them.
TEST_F(StaveRoomTest, TitlesBetweenStavesWidenTheTitledLineAlone) {
    world.song->AddToList(CreateEndOfSong(world.Services(), 64 * 960));
    std::vector<std::shared_ptr<Note>> notes;
    for (int bar = 0; bar < 64; ++bar) notes.push_back(AddNote(lower, bar * 960, 40, Note::kStemUp));
    const auto gapsOf = [&](int titles) {
        world.context.SetStaveTitlePosition(titles);
        LayOut();
        std::vector<int> gaps;
        for (const auto& line : world.context.GetPageLayout()->GetLines())
            gaps.push_back(line->DisplayPitchToY(*lower, 35, -1) - line->DisplayPitchToY(*upper, 35, -1));
        return gaps;
    };
    const auto plain = gapsOf(3);
    const auto titled = gapsOf(0);
    ASSERT_GE(titled.size(), 3u);
    EXPECT_GT(titled[0], plain[0]) << "the lower stave's title stands between the staves";
    for (std::size_t i = 1; i < titled.size(); ++i) EXPECT_EQ(titled[i], plain[i]) << "line " << i;
    EXPECT_GE(titled.size() + 1, plain.size()) << "the titles cost the page a line at most";

    // The lower stave's title stands clear of the upper stave's clef and lines.
    const auto& first = world.context.GetPageLayout()->GetLines().front();
    const auto rectOf = [&](int kind, const std::shared_ptr<Stave>& stave) {
        for (const auto& entry : window->GetDisplayList()->GetObjects()) {
            if (entry->GetKind() == kind && entry->GetMusicObject() == stave && entry->GetLineRuler() == first)
                return std::optional<owl::TRect>(entry->GetRect());
        }
        return std::optional<owl::TRect>();
    };
    const auto title = rectOf(zt::DisplayObjectType::StaveTitle, lower);
    const auto clef = rectOf(zt::DisplayObjectType::StaveClef, upper);
    ASSERT_TRUE(title && clef);
    EXPECT_GE(title->top, clef->bottom) << "the title under the clef";
    EXPECT_GE(title->top, BottomLine(*upper) + Spacing());

    // The notes are drawn where their own line puts their stave, not where another line does.
    const auto& lines = world.context.GetPageLayout()->GetLines();
    for (const auto* line : {lines.front().get(), lines.back().get()}) {
        const auto note = notes.at(static_cast<std::size_t>(line->GetStartTick() / 960));
        bool drawn = false;
        for (const auto& entry : window->GetDisplayList()->GetObjects()) {
            if (entry->GetMusicObject() != note || entry->GetKind() != zt::DisplayObjectType::Note) continue;
            drawn = true;
            EXPECT_EQ(entry->GetPosition().y, line->DisplayPitchToY(*lower, 40, line->GetStartTick()))
                << "the note of the line starting at " << line->GetStartTick();
        }
        EXPECT_TRUE(drawn);
    }
}

// Each line takes the room of its own music: a low note under the upper stave of one line
// pushes that line's lower stave down, not the lower staves of the other lines, and the page
// holds as many lines as their own room lets it.
TEST_F(StaveRoomTest, EachLineTakesTheRoomOfItsOwnMusic) {
    world.song->AddToList(CreateEndOfSong(world.Services(), 64 * 960));
    for (int bar = 0; bar < 64; ++bar) AddNote(upper, bar * 960, 40, Note::kStemUp);
    LayOut();
    const auto& plain = world.context.GetPageLayout()->GetLines();
    ASSERT_GE(plain.size(), 3u);
    const auto plainCount = plain.size();
    const auto gap = [](const Ruler& line, const Stave& top, const Stave& bottom) {
        return line.DisplayPitchToY(bottom, 35, -1) - line.DisplayPitchToY(top, 35, -1);
    };
    const int plainGap = gap(*plain.back(), *upper, *lower);

    // A low note with its stem down under the upper stave of the first line alone.
    AddNote(upper, 240, 21, Note::kStemDown);
    LayOut();
    const auto& lines = world.context.GetPageLayout()->GetLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_GT(gap(*lines.front(), *upper, *lower), plainGap) << "the first line makes room for the low note";
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(gap(*lines[i], *upper, *lower), plainGap) << "line " << i;
    EXPECT_GE(lines.size() + 1, plainCount);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_GE(lines[i]->GetTop(), lines[i - 1]->GetBottom());
}

// Selecting or deselecting every object changes how the objects are drawn, not where: the
// page draws them again on the lines it has instead of measuring its music once more.
TEST_F(StaveRoomTest, SelectingEverythingKeepsThePageLines) {
    world.song->AddToList(CreateEndOfSong(world.Services(), 32 * 960));
    for (int beat = 0; beat < 4 * 24; ++beat) AddNote(upper, beat * 240, 40, Note::kStemUp);
    LayOut();
    const auto lines = world.context.GetPageLayout()->GetLines();
    ASSERT_GE(lines.size(), 2u);
    const auto paint = [&] {
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    };
    world.song->SelectAll();
    paint();
    EXPECT_EQ(world.context.GetPageLayout()->GetLines(), lines) << "selected";
    EXPECT_FALSE(window->GetDisplayList()->NeedsRebuild()) << "the objects were made again";
    world.song->DeselectAll();
    paint();
    EXPECT_EQ(world.context.GetPageLayout()->GetLines(), lines) << "deselected";
    EXPECT_FALSE(window->GetDisplayList()->NeedsRebuild());

    LayOut();
    EXPECT_NE(world.context.GetPageLayout()->GetLines().front(), lines.front()) << "a full rebuild lays lines out";
}

}  // namespace
}  // namespace zt::test
