// A note added to a page already shown gets the room its line gives it at once: the line is
// spaced again for it, so that its head never lands on a neighbour's head at an old mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "display/displaylist.h"
#include "display/pagewindow.h"
#include "notation/endofsong.h"
#include "notation/ornament.h"
#include "notes/note.h"
#include "page_window_fixture.h"
#include "platform/kit/dialogtester.h"
#include "song/displayobjecttype.h"
#include "song/notelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/page_song.h"

namespace zt::test {
namespace {

constexpr int kCrotchet = 240;
constexpr int kTripletQuaver = kCrotchet / 3;

class AddedNote : public PageWindowFixture {
protected:
    AddedNote() {
        stave = AppendStave(world.context, world.song, "Voice", 0, 2);
        track = MakeTrack(ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, "Voice", 0, 0, "Voice", 0,
                          0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        world.song->AddToList(CreateEndOfSong(world.Services(), 4 * 960));
        world.context.SetPageCount(1);
    }
    ~AddedNote() override { window.reset(); }

    std::shared_ptr<Note> AddNote(int tick, int tone, int duration) {
        auto note = CreateNote(world.Services(), track, stave, {.tick = tick, .tone = tone},
                               {.duration = duration, .velocity = 100});
        world.song->GetNoteList()->Attach(note);
        return note;
    }
    void LayOut() {
        ShowWithClient(840, 1188);
        window->GetDisplayList()->SetNeedsRebuild(true);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    // As the main window shows an object the tool has just added.
    void Show(const std::shared_ptr<MusicObjectImpl>& object) {
        window->GetDisplayList()->AddObjectToDisplay(object->GetId());
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }
    std::optional<int> HeadX(const std::shared_ptr<MusicObjectImpl>& object,
                             int kind = DisplayObjectType::Note) const {
        std::optional<int> x;
        window->GetDisplayList()->ForEach([&](const IDisplayable& item) {
            if (item.GetMusicObject() == object && item.GetKind() == kind) x = item.GetPosition().x;
        });
        return x;
    }
    int HeadWidth() const { return world.context.GetWidth() * 13 / 10; }

    std::shared_ptr<Stave> stave;
    std::shared_ptr<Track> track;
    PageLayoutScope layout{world.context};
    StaveTitleFontScope titleFont{world.context};
};

// Triplet quavers written one by one on the triplet marks of a bar of crotchets: each lands
// on a mark the line already had, between heads spaced for crotchets.
TEST_F(AddedNote, ANoteOnAnOldMarkBetweenTwoHeadsGetsARoomOfItsOwn) {
    auto first = AddNote(0, 43, kTripletQuaver);
    auto next = AddNote(kCrotchet, 40, kCrotchet);
    AddNote(2 * kCrotchet, 39, 2 * kCrotchet);
    LayOut();
    auto second = AddNote(kTripletQuaver, 42, kTripletQuaver);
    Show(second);
    auto third = AddNote(2 * kTripletQuaver, 41, kTripletQuaver);
    Show(third);
    const auto a = HeadX(first), b = HeadX(second), c = HeadX(third), d = HeadX(next);
    ASSERT_TRUE(a && b && c && d);
    EXPECT_GE(*b - *a, HeadWidth());
    EXPECT_GE(*c - *b, HeadWidth());
    EXPECT_GE(*d - *c, HeadWidth());
}

// A rest written after a semiquaver, before the next beat's note, stands clear of both.
TEST_F(AddedNote, ARestAddedBetweenTwoHeadsGetsARoomOfItsOwn) {
    constexpr int kSemiquaverRest = 118;
    auto first = AddNote(0, 41, kCrotchet / 4);
    auto next = AddNote(kCrotchet, 41, kCrotchet);
    AddNote(2 * kCrotchet, 39, 2 * kCrotchet);
    LayOut();
    auto rest = CreateOrnament(world.Services(), track, stave, kCrotchet / 4, 35, kSemiquaverRest, 0);
    world.song->GetNoteList()->Attach(rest);
    Show(rest);
    const auto a = HeadX(first), r = HeadX(rest, DisplayObjectType::Ornament), b = HeadX(next);
    ASSERT_TRUE(a && r && b);
    EXPECT_GE(*r - *a, HeadWidth());
    EXPECT_GE(*b - *r, HeadWidth());
}

}  // namespace
}  // namespace zt::test
