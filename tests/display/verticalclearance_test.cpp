// Dynamics, lyrics and texts on a laid-out page keep clear of the notes, stems, slurs and ties of
// their stave, the way an engraver stacks them: the dynamic under the lowest note, the lyric
// under the dynamic, a text placed over the stave above its highest note. A place already
// clear stays where the user put it, and a slur ends at its notes' heads.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "notation/endofsong.h"
#include "notation/lyric.h"
#include "notation/ornament.h"
#include "notation/text.h"
#include "notes/note.h"
#include "notes/tie.h"
#include "page_window_fixture.h"
#include "platform/kit/dialogtester.h"
#include "core/settingkeys.h"
#include "song/displayobjecttype.h"
#include "song/notelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/page_song.h"

namespace zt::test {
namespace {

constexpr int kPianoGlyph = 161;
constexpr int kCentred = 6;
// Notes on a treble stave: the bottom line is 37, the middle line (B4) 41, the top line 45.
// Lyrics and dynamics go by display pitch alone: the middle line is 35, the bottom line 31.

class VerticalClearance : public PageWindowFixture {
protected:
    VerticalClearance() {
        stave = AppendStave(world.context, world.song, "Voice", 0, 6);
        track = MakeTrack(ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Voice", 0, 0, "Voice", 0,
                          0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        world.song->AddToList(CreateEndOfSong(world.Services(), 4 * 960));
        world.context.SetPageCount(1);
    }
    ~VerticalClearance() override { window.reset(); }

    std::shared_ptr<Note> AddNote(int tick, int tone, int stem = Note::kStemUp) {
        auto note = CreateNote(world.Services(), track, stave, {.tick = tick, .tone = tone},
                               {.duration = 240, .velocity = 100, .stemDirection = stem});
        world.song->GetNoteList()->Attach(note);
        return note;
    }
    std::shared_ptr<Ornament> AddDynamic(int tick, int displayPitch) {
        auto dynamic = CreateOrnament(world.Services(), track, stave, tick, displayPitch, kPianoGlyph, 0);
        world.song->GetNoteList()->Attach(dynamic);
        return dynamic;
    }
    std::shared_ptr<Lyric> AddLyric(int tick, int displayPitch, const std::string& text) {
        auto lyric = CreateLyric(world.Services(), track, stave, tick, displayPitch, 0, text, SharedFont{}, kCentred);
        world.song->GetNoteList()->Attach(lyric);
        return lyric;
    }

    void LayOut() {
        ShowWithClient(840, 1188);
        window->GetDisplayList()->SetNeedsRebuild(true);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    // The anchor of the object's display object of the kind on the page.
    std::optional<owl::TPoint> Drawn(const std::shared_ptr<MusicObjectImpl>& object, int kind) const {
        std::optional<owl::TPoint> at;
        window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
            if (item.GetMusicObject() == object && item.GetKind() == kind) at = item.GetPosition();
        });
        return at;
    }
    int Spacing() const { return world.context.GetWidth(); }
    // The lowest ink of a note: its head's lower edge or its stem's end.
    int Bottom(const Note& note) const { return std::max(note.GetY() + Spacing() / 2, note.GetStemEndY(false)); }
    int Top(const Note& note) const { return std::min(note.GetY() - Spacing() / 2, note.GetStemEndY(false)); }
    // How far the text's capitals reach above its baseline: three fifths of the font's cell.
    int Ascent(const Lyric& lyric) const { return -lyric.GetBoundingRect().top * 3 / 5; }

    PageLayoutScope layout{world.context};
    StaveTitleFontScope titleFont{world.context};
    std::shared_ptr<Stave> stave;
    std::shared_ptr<Track> track;
};

// A low note with its stem down, the dynamic clicked just under the stave and the lyric at
// the import's lyric pitch: all three were drawn over each other.
TEST_F(VerticalClearance, DynamicGoesUnderTheLowNoteAndTheLyricUnderTheDynamic) {
    auto note = AddNote(0, 33, Note::kStemDown);
    auto dynamic = AddDynamic(0, 29);
    auto lyric = AddLyric(0, 25, "Love");
    LayOut();
    const auto p = Drawn(dynamic, Ornament::kDisplayKind);
    const auto l = Drawn(lyric, Lyric::kDisplayKind);
    ASSERT_TRUE(p && l);
    const int s = Spacing();
    EXPECT_GT(p->y - 3 * s / 2, Bottom(*note)) << "the dynamic's letters below the note's stem";
    EXPECT_GT(l->y - Ascent(*lyric), p->y + s / 2) << "the syllable below the dynamic";
    EXPECT_EQ(lyric->GetTone(), 25) << "the stored place is the user's";
    EXPECT_EQ(dynamic->GetTone(), 29);
}

// Signs already clear of the music stay where they were put, on both sides of the stave.
TEST_F(VerticalClearance, PlacesClearOfTheMusicAreKept) {
    AddNote(0, 41);
    auto dynamic = AddDynamic(0, 21);
    auto under = AddLyric(0, 13, "far");
    auto over = AddLyric(0, 57, "Allegro");
    LayOut();
    for (const auto& [object, kind, y] :
         {std::tuple{std::static_pointer_cast<MusicObjectImpl>(dynamic), Ornament::kDisplayKind, dynamic->GetY()},
          std::tuple{std::static_pointer_cast<MusicObjectImpl>(under), Lyric::kDisplayKind, under->GetY()},
          std::tuple{std::static_pointer_cast<MusicObjectImpl>(over), Lyric::kDisplayKind, over->GetY()}}) {
        const auto at = Drawn(object, kind);
        ASSERT_TRUE(at);
        EXPECT_EQ(at->y, y) << "kind " << kind;
    }
}

// A text placed over the stave (an imported tempo word, a marker) goes above a high note
// and its stem instead of through them.
TEST_F(VerticalClearance, TextOverTheStaveGoesAboveTheHighNote) {
    auto note = AddNote(240, 51);
    auto text = AddLyric(240, 41, "Andante tres expressif");
    LayOut();
    const auto at = Drawn(text, Lyric::kDisplayKind);
    ASSERT_TRUE(at);
    EXPECT_LT(at->y + Spacing() / 2, Top(*note)) << "the text's descenders above the stem";
}

// A marker of a MIDI file comes in at the import's marker pitch. It stands above the stave,
// where a player looks for a tempo word, and above the high note and stem of the first beat
// that it spans, not under the stave where it met the lyrics and the next stave.
TEST_F(VerticalClearance, ImportedMarkerGoesAboveTheStaveAndItsHighNote) {
    const int markerTone = setting::kMidiFileDefaultMarkerPitch.fallback;
    auto high = AddNote(0, 51);
    auto topLine = AddNote(960, 45, Note::kStemDown);
    auto words = AddLyric(0, setting::kMidiFileDefaultLyricPitch.fallback, "Love");
    auto marker = CreateLyric(world.Services(), track, stave, 0, markerTone, 0, "Andante tres expressif", SharedFont{}, 0);
    world.song->GetNoteList()->Attach(marker);
    LayOut();
    const auto at = Drawn(marker, Lyric::kDisplayKind);
    const auto under = Drawn(words, Lyric::kDisplayKind);
    ASSERT_TRUE(at && under);
    EXPECT_LT(at->y + Spacing() / 2, Top(*high)) << "the marker's descenders above the stem";
    EXPECT_LT(at->y, topLine->GetY() - Spacing()) << "the marker above the top line";
    EXPECT_GT(under->y, at->y) << "the lyrics stay under the stave";
    EXPECT_EQ(marker->GetTone(), markerTone) << "the stored place is kept";
}

// A text at a page point laid over notes is drawn in the free space above or below them,
// clear of the stave's lines among the notes; a text clear of the music stays at its point.
// Either way the stored point is the user's.
TEST_F(VerticalClearance, PageTextOverTheNotesMovesOffThemAndKeepsItsPoint) {
    auto high = AddNote(0, 51);
    auto low = AddNote(240, 33, Note::kStemDown);
    auto middleB = AddNote(480, 41);
    LayOut();
    const int s = Spacing();
    const int middle = (high->GetY() + low->GetY()) / 2;
    const struct {
        const char* name;
        std::pair<int, int> point;
        bool moves;
    } cases[] = {{"on the middle line", {high->GetX(), middle}, true},
                 {"on the high head", {high->GetX() - s, high->GetY()}, true},
                 {"far below the stave", {high->GetX(), low->GetY() + 30 * s}, false}};
    for (const auto& c : cases) {
        auto text = CreateText(world.Services(), track, c.point, AllPages, "dolce", SharedFont{}, text::kAlignLeft);
        world.song->AddToList(text);
        window->GetDisplayList()->SetNeedsRebuild(true);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
        const auto at = Drawn(text, Text::kDisplayKind);
        ASSERT_TRUE(at) << c.name;
        EXPECT_EQ(text->GetPosition(), c.point) << c.name << ": the stored point stays";
        EXPECT_EQ(at->x, c.point.first) << c.name;
        if (!c.moves) {
            EXPECT_EQ(at->y, c.point.second) << c.name;
        } else {
            // The text's ink clears both heads with their stems, and the stave's lines among them.
            const int cell = -text->GetBoundingRect().top;
            const int top = at->y - cell * 3 / 5;
            const int bottom = at->y + cell / 4;
            const auto clear = [&](int inkTop, int inkBottom) { return bottom < inkTop || top > inkBottom; };
            EXPECT_TRUE(clear(Top(*high), high->GetY() + s / 2)) << c.name << ": drawn at " << at->y;
            EXPECT_TRUE(clear(low->GetY() - s / 2, Bottom(*low))) << c.name << ": drawn at " << at->y;
            EXPECT_TRUE(clear(middleB->GetY() - 2 * s, middleB->GetY() + 2 * s)) << c.name << ": drawn at " << at->y;
        }
        text->RemoveFromSongList(0);
    }
}

// The syllables of one row share one baseline: the row goes as far down as its lowest note
// needs, and a second row keeps under the first.
TEST_F(VerticalClearance, ARowOfSyllablesMovesTogetherAndTheNextRowStaysUnderIt) {
    auto low = AddNote(0, 30, Note::kStemDown);
    AddNote(480, 44, Note::kStemDown);
    auto first = AddLyric(0, 25, "Hap");
    auto second = AddLyric(480, 25, "py");
    auto verse = AddLyric(480, 21, "day");
    LayOut();
    const auto a = Drawn(first, Lyric::kDisplayKind);
    const auto b = Drawn(second, Lyric::kDisplayKind);
    const auto c = Drawn(verse, Lyric::kDisplayKind);
    ASSERT_TRUE(a && b && c);
    EXPECT_GT(a->y - Ascent(*first), Bottom(*low));
    EXPECT_EQ(a->y, b->y);
    EXPECT_GT(c->y - Ascent(*verse), b->y) << "the second row below the first";
}

// Typed one after another, the syllables of a row still share its baseline: a syllable
// under a low note added later moves the ones already shown, and so does a low note added
// under a row already shown.
TEST_F(VerticalClearance, ASyllableOrNoteAddedLaterMovesTheRowAlreadyShown) {
    AddNote(0, 44, Note::kStemDown);
    auto first = AddLyric(0, 25, "Hap");
    LayOut();
    const int before = Drawn(first, Lyric::kDisplayKind)->y;
    auto low = AddNote(480, 30, Note::kStemDown);
    auto second = AddLyric(480, 25, "py");
    for (const auto& added : {std::static_pointer_cast<MusicObjectImpl>(low), std::static_pointer_cast<MusicObjectImpl>(second)}) {
        window->GetDisplayList()->AddObjectToDisplay(added->GetId());
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    const auto a = Drawn(first, Lyric::kDisplayKind);
    const auto b = Drawn(second, Lyric::kDisplayKind);
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->y, before) << "the first syllable went down with the row";
    EXPECT_EQ(a->y, b->y);
}

// Ties under low notes bend down below their heads: the row of syllables and a dynamic under
// them keep clear of the ties' arcs, not only of the heads.
TEST_F(VerticalClearance, LyricsAndDynamicsKeepClearOfTiesUnderTheNotes) {
    auto a = AddNote(0, 33);
    auto b = AddNote(240, 33);
    ASSERT_EQ(a->TieTo(b), 0);
    auto tie = std::dynamic_pointer_cast<Tie>(a->GetTieRight());
    ASSERT_TRUE(tie);
    tie->SetFlip(0);
    auto word = AddLyric(0, 25, "wind");
    auto dynamic = AddDynamic(0, 29);
    LayOut();
    const auto crown = Drawn(tie, DisplayObjectType::Tie);
    const auto l = Drawn(word, Lyric::kDisplayKind);
    const auto p = Drawn(dynamic, Ornament::kDisplayKind);
    ASSERT_TRUE(crown && l && p);
    ASSERT_GT(crown->y, a->GetY() + Spacing() / 2) << "the tie bends down below the heads";
    EXPECT_GT(p->y - 3 * Spacing() / 2, crown->y) << "the dynamic's letters below the tie";
    EXPECT_GT(l->y - Ascent(*word), p->y + Spacing() / 2) << "the syllable below the dynamic";
}

// A slur from B4 to D5, stems up, lies under the heads and ends at them, not two spacings
// away near the bottom line.
TEST_F(VerticalClearance, SlurEndsAtTheHeadsAwayFromTheStems) {
    auto b = AddNote(0, 41);
    auto d = AddNote(240, 43);
    ASSERT_EQ(b->SlurTo(d), 0);
    LayOut();
    const auto start = Drawn(std::dynamic_pointer_cast<MusicObjectImpl>(b->GetSlurRight()), DisplayObjectType::TieLeft);
    const auto end = Drawn(std::dynamic_pointer_cast<MusicObjectImpl>(b->GetSlurRight()), DisplayObjectType::TieRight);
    ASSERT_TRUE(start && end);
    const int s = Spacing();
    for (const auto& [at, note] : {std::pair{*start, b}, std::pair{*end, d}}) {
        EXPECT_GT(at.y, note->GetY() + s / 2) << "below the head, away from the stem";
        EXPECT_LE(at.y, note->GetY() + s) << "at the head";
    }
}

}  // namespace
}  // namespace zt::test
