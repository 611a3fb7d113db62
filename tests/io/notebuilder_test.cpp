// Pairing note-ons with note-offs into notes of the song.

#include <gtest/gtest.h>

#include "io/notebuilder.h"
#include "notes/note.h"
#include "song/notelist.h"
#include "song/stave.h"
#include "song/track.h"
#include "support/song_world.h"

namespace {

using zt::io::NoteBuilder;

struct BuilderWorld : zt::test::SongWorld {
    explicit BuilderWorld(const std::string& settings = "", int trackChannel = 255) : SongWorld(settings) {
        tracks[0] = MakeTrack(zt::ModelServices{&context, {}, &notifier, &Manager()}, "T", trackChannel, 0, "", 0, 0,
                              127, 0, TrackFlags(1, true, true, true));
        staves[0] = MakeStave(Services(), Stave::Layout{}, "S", 0);
        builder.Init(&context, tracks, staves);
    }

    bool On(int tick, int key, int velocity = 100, int channel = 0) {
        return builder.AddNote(tick, key, 40, velocity, 0, channel, 0x90, 0, 1, counter, false, false, true);
    }
    bool Off(int tick, int key, int velocity = 0, int channel = 0) {
        return builder.AddNote(tick, key, 40, velocity, 0, channel, 0x80, 0, 1, counter, false, false, true);
    }
    // The notes in the song, as {tick, duration, velocity}.
    std::vector<std::array<int, 3>> Notes() const {
        std::vector<std::array<int, 3>> found;
        for (const auto& entry : *song->GetNoteList())
            if (auto note = std::dynamic_pointer_cast<Note>(entry.second))
                found.push_back({note->GetTick(), note->GetDuration(), note->GetVelocity()});
        return found;
    }

    std::array<std::shared_ptr<Track>, 1> tracks;
    std::array<std::shared_ptr<Stave>, 1> staves;
    NoteBuilder builder;
    int counter = 0;
};

using NoteList3 = std::vector<std::array<int, 3>>;

TEST(NoteBuilderTest, NotesPairFirstInFirstOutPreferringEqualVelocity) {
    {
        BuilderWorld world;
        world.On(0, 60);
        world.On(240, 60);
        EXPECT_TRUE(world.Off(480, 60));
        EXPECT_TRUE(world.Off(720, 60));
        EXPECT_EQ(world.Notes(), (NoteList3{{0, 480, 100}, {240, 480, 100}}));
        EXPECT_EQ(world.counter, 2);
        EXPECT_EQ(world.builder.GetPendingCount(), 0);
    }
    {
        BuilderWorld world;
        world.On(0, 60, 90);
        world.On(10, 60, 60);
        world.Off(20, 60, 60);
        EXPECT_EQ(world.Notes(), (NoteList3{{10, 10, 60}}));
        EXPECT_EQ(world.builder.GetPendingCount(), 1);
    }
    {
        // A note-on of velocity 0 ends a note like a note-off.
        BuilderWorld world;
        world.On(0, 64);
        EXPECT_TRUE(world.On(120, 64, 0));
        EXPECT_EQ(world.Notes(), (NoteList3{{0, 120, 100}}));
    }
}

// A key sounds once on its channel: two voices of a one-channel file meeting on a unison give
// two note-ons at one tick, which make one note lasting to the later note-off, whichever of
// the two comes first.
TEST(NoteBuilderTest, TwoNoteOnsOfAKeyAtOneTickMakeOneNote) {
    struct Case {
        const char* what;
        std::vector<std::array<int, 4>> events;  // {tick, key, velocity, status}
        NoteList3 notes;
        int pending;
    };
    const Case cases[] = {
        {"shorter ends first", {{0, 60, 80, 0x90}, {0, 60, 100, 0x90}, {240, 60, 0, 0x80}, {960, 60, 0, 0x80}},
         {{0, 960, 100}}, 0},
        {"ended by note-ons of velocity 0", {{0, 60, 80, 0x90}, {0, 60, 80, 0x90}, {480, 60, 0, 0x90},
                                              {480, 60, 0, 0x90}}, {{0, 480, 80}}, 0},
        {"one note-off leaves it sounding", {{0, 60, 80, 0x90}, {0, 60, 80, 0x90}, {240, 60, 0, 0x80}}, {}, 1},
        {"other keys and ticks stay apart", {{0, 60, 80, 0x90}, {0, 62, 80, 0x90}, {120, 60, 80, 0x90},
                                              {240, 60, 0, 0x80}, {240, 62, 0, 0x80}, {480, 60, 0, 0x80}},
         {{0, 240, 80}, {0, 240, 80}, {120, 360, 80}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuilderWorld world;
        for (const auto& [tick, key, velocity, status] : c.events)
            EXPECT_TRUE(status == 0x80 ? world.Off(tick, key, velocity) : world.On(tick, key, velocity));
        EXPECT_EQ(world.Notes(), c.notes);
        EXPECT_EQ(world.counter, static_cast<int>(c.notes.size()));
        EXPECT_EQ(world.builder.GetPendingCount(), c.pending);
    }
    {
        // On two channels the key sounds twice.
        BuilderWorld world;
        world.On(0, 60, 100, 0);
        world.On(0, 60, 100, 1);
        world.Off(480, 60, 0, 0);
        world.Off(240, 60, 0, 1);
        EXPECT_EQ(world.counter, 2);
    }
}

TEST(NoteBuilderTest, UnmatchedMessagesLeaveNoTrace) {
    BuilderWorld world;
    // A note-off on another channel, or with nothing pending, ends nothing.
    world.On(0, 60, 100, 1);
    EXPECT_FALSE(world.Off(100, 60, 0, 2));
    EXPECT_FALSE(world.Off(100, 62));
    EXPECT_TRUE(world.Notes().empty());
    // A silent note-on with nothing to end is a stray note-off: no note was played.
    EXPECT_FALSE(world.On(100, 70, 0));
    EXPECT_EQ(world.builder.GetPendingCount(), 1);
    // A tone out of range is refused outright; its note-off later finds nothing.
    EXPECT_FALSE(world.builder.AddNote(0, 20, 5, 100, 0, 0, 0x90, 0, 1, world.counter, false, false, true));
    EXPECT_EQ(world.builder.GetPendingCount(), 1);
    world.builder.Release();
    EXPECT_EQ(world.builder.GetPendingCount(), 0);
    EXPECT_TRUE(world.Notes().empty());
}

TEST(NoteBuilderTest, OnAndOffAtOneTickMakeANoteOfLengthZero) {
    BuilderWorld world;
    world.On(50, 60);
    EXPECT_TRUE(world.Off(50, 60));
    EXPECT_EQ(world.Notes(), (NoteList3{{50, 0, 100}}));
}

TEST(NoteBuilderTest, PendingNotesEndAtTheEndOfTheirTrack) {
    BuilderWorld world;
    world.On(0, 60);
    world.On(100, 62);
    EXPECT_EQ(world.builder.EndAllPending(960, world.counter, false, true), 2);
    EXPECT_EQ(world.Notes(), (NoteList3{{0, 960, 100}, {100, 860, 100}}));
    EXPECT_EQ(world.builder.GetPendingCount(), 0);
}

TEST(NoteBuilderTest, AfterTouchGoesToThePendingNoteAsItsLowByte) {
    BuilderWorld world;
    world.builder.AddAfterTouch(&world.context, 0, 60, 40, 0, 50);  // before the note-on: dropped
    world.On(100, 60);
    world.builder.AddAfterTouch(&world.context, 130, 60, 40, 0, 300);
    world.builder.AddAfterTouch(&world.context, 140, 60, 40, 1, 20);  // other channel
    world.Off(200, 60);
    world.builder.AddAfterTouch(&world.context, 210, 60, 40, 0, 20);  // after the note-off
    auto note = std::dynamic_pointer_cast<Note>(world.song->GetNoteList()->begin()->second);
    ASSERT_TRUE(note);
    ASSERT_EQ(note->GetAfterTouches().size(), 1u);
    EXPECT_EQ(note->GetAfterTouches()[0].GetOffset(), 30);
    EXPECT_EQ(note->GetAfterTouches()[0].GetValue(), 44);
}

TEST(NoteBuilderTest, ChannelPatchAndSpellingOfTheFinishedNote) {
    // The first note of a fresh track keeps its channel and gives the track that channel; a
    // track on channel 0 plays its notes on the track's channel (255).
    BuilderWorld world;
    world.builder.AddNote(0, 60, 40, 100, 5, 3, 0x90, 0, 2, world.counter, false, false, true);
    world.Off(10, 60, 0, 3);
    auto first = std::dynamic_pointer_cast<Note>(world.song->GetNoteList()->begin()->second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetChannel(), 3);
    EXPECT_EQ(first->GetPatch(), 5);
    EXPECT_EQ(first->GetSharpOrFlat(), 2);
    EXPECT_EQ(first->GetTrack(), world.tracks[0]);
    EXPECT_EQ(first->GetStave(), world.staves[0]);
    EXPECT_EQ(world.tracks[0]->GetChannel(), 3);

    BuilderWorld zero("", 0);
    zero.builder.AddNote(0, 60, 40, 100, 0, 0, 0x90, 0, 1, zero.counter, false, false, true);
    zero.Off(10, 60);
    auto note = std::dynamic_pointer_cast<Note>(zero.song->GetNoteList()->begin()->second);
    EXPECT_EQ(note->GetChannel(), 255);
    EXPECT_EQ(note->GetPatch(), Note::kTrackPatch) << "the track's own patch is not repeated";
}

}  // namespace
