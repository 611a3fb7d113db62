// Splitting a note into tied halves, snapping it to a grid, and the audio and visual
// quantising of the automatic layout.
#include <gtest/gtest.h>

#include <vector>

#include "core/quantiserequest.h"
#include "notes/tie.h"
#include "song/globallist.h"
#include "song/iconnector.h"
#include "song/notelist.h"
#include "support/list_objects.h"
#include "support/note_world.h"

namespace zt::test {
namespace notequantise_test {

// A crotchet of 480 in song and settings, as the layout passes it.
constexpr const char* kCrotchet480 = "Limits\n{\n    CrotchetDuration 480\n}\n";

class NoteQuantiseTest : public ::testing::Test {
protected:
    NoteWorld world{kCrotchet480, 480};

    std::shared_ptr<Note> Listed(int tick, int duration, int playStart = 0, int durationOffset = 0) {
        auto note = world.Listed({.tick = tick, .duration = duration});
        note->SetPlayStartOffset(playStart);
        note->SetDurationOffset(durationOffset);
        world.NextOperation();
        return note;
    }
    // The song's notes in list order.
    std::vector<std::shared_ptr<Note>> Notes() const { return ObjectsOf<Note>(*world.song->GetNoteList()); }
    static std::shared_ptr<ITieable> FromOf(const std::shared_ptr<ITieable>& tie) {
        return dynamic_cast<IConnector&>(*tie).GetFromNote();
    }
    static std::shared_ptr<ITieable> ToOf(const std::shared_ptr<ITieable>& tie) {
        return dynamic_cast<IConnector&>(*tie).GetToNote();
    }
};

TEST_F(NoteQuantiseTest, SplitAtTheNotesOwnEndsChangesNothing) {
    auto note = Listed(480, 960);
    EXPECT_EQ(note->SplitAt(480, false), nullptr);
    EXPECT_EQ(note->SplitAt(1440, false), nullptr);
    EXPECT_EQ(note->SplitAt(2000, false), nullptr);
    EXPECT_EQ(note->GetDuration(), 960);
    EXPECT_EQ(world.song->GetNoteList()->size(), 1);
    EXPECT_EQ(world.song->GetExtrasList()->size(), 0);
}

TEST_F(NoteQuantiseTest, SplitAtHandsTheOldTieToTheSecondHalf) {
    auto note = Listed(0, 960);
    auto later = Listed(960, 480);
    ASSERT_EQ(note->TieTo(later), 0);
    const auto oldTie = note->GetTieRight();
    world.NextOperation();

    auto second = note->SplitAt(480, false);

    ASSERT_NE(second, nullptr);
    EXPECT_EQ(note->GetDuration(), 480);
    EXPECT_EQ(second->GetTick(), 480);
    EXPECT_EQ(second->GetDuration(), 480);
    EXPECT_TRUE(second->IsInSongList());
    const auto newTie = note->GetTieRight();
    ASSERT_NE(newTie, nullptr);
    EXPECT_NE(newTie, oldTie);
    EXPECT_EQ(FromOf(newTie), note);
    EXPECT_EQ(ToOf(newTie), second);
    EXPECT_EQ(second->GetTieLeft(), newTie);
    EXPECT_EQ(second->GetTieRight(), oldTie);
    EXPECT_EQ(FromOf(oldTie), second);
    EXPECT_EQ(ToOf(oldTie), later);
    EXPECT_EQ(world.song->GetExtrasList()->size(), 2);
    EXPECT_EQ(second->GetMarkWord() & 1u, 1u);
}

TEST_F(NoteQuantiseTest, SplitAtKeepsWhatIsHeard) {
    auto note = Listed(0, 960, 20, 10);
    auto second = note->SplitAt(480, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(note->GetPlayStartOffset(), 20);
    EXPECT_EQ(note->GetDurationOffset(), -20);
    EXPECT_EQ(second->GetPlayStartOffset(), 0);
    EXPECT_EQ(second->GetDurationOffset(), 30);
    // The copy carries the note's own values but none of its after-touch or links.
    EXPECT_EQ(second->GetVelocity(), note->GetVelocity());
    EXPECT_EQ(second->GetTone(), note->GetTone());
    EXPECT_EQ(second->GetTrack(), note->GetTrack());
    EXPECT_EQ(second->GetSlurLeft(), nullptr);
    EXPECT_EQ(second->GetBeam(), nullptr);
}

// A note written past a bar line is cut at each bar line it crosses (4/4, bars of 1920) and
// the pieces tied in a chain; one that ends on the bar line, and a grace note, stay whole.
TEST_F(NoteQuantiseTest, TieOverBarLinesCutsAtEachBarLineItCrosses) {
    struct Case {
        int tick;
        int duration;
        int graceNote;
        std::vector<std::pair<int, int>> pieces;
    } const cases[] = {
        {1440, 960, 0, {{1440, 480}, {1920, 480}}},
        {1440, 4320, 0, {{1440, 480}, {1920, 1920}, {3840, 1920}}},
        {960, 960, 0, {{960, 960}}},
        {1440, 960, 1, {{1440, 960}}},
    };
    for (const auto& c : cases) {
        NoteWorld fresh{kCrotchet480, 480};
        auto note = fresh.Listed({.tick = c.tick, .duration = c.duration, .graceNote = c.graceNote});
        fresh.NextOperation();
        const auto pieces = note->TieOverBarLines();
        std::vector<std::pair<int, int>> spans;
        for (const auto& piece : pieces) spans.emplace_back(piece->GetTick(), piece->GetDuration());
        EXPECT_EQ(spans, c.pieces) << c.tick << " + " << c.duration;
        EXPECT_EQ(fresh.song->GetExtrasList()->size(), c.pieces.size() - 1) << "a tie between each two";
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            ASSERT_NE(pieces[i]->GetTieRight(), nullptr);
            EXPECT_EQ(ToOf(pieces[i]->GetTieRight()), pieces[i + 1]);
        }
    }
}

// A note without a sign of its own sounds the sign written before it on its step in its bar: an
// F sharp cut at the bar line takes its sharp into the next bar, and an F played later in that
// bar keeps its pitch with a natural shown. An F that sounds sharp by an earlier sign keeps the
// sharp in its piece past the bar line. (F is step 38 in C major.)
TEST_F(NoteQuantiseTest, NotesKeepTheirPitchWhenAPieceCrossesIntoTheirBar) {
    NoteWorld fresh{kCrotchet480, 480};
    auto sharp = fresh.Listed({.tick = 960, .tone = 38, .sharpOrFlat = kSharpKind, .duration = 480});
    auto held = fresh.Listed({.tick = 1440, .tone = 38, .sharpOrFlat = kNoAccidentalKind, .duration = 960});
    auto later = fresh.Listed({.tick = 2400, .tone = 38, .sharpOrFlat = kNoAccidentalKind, .duration = 480});
    ASSERT_EQ(held->GetPitch(), 66);
    ASSERT_EQ(later->GetPitch(), 65);
    fresh.NextOperation();
    const auto pieces = held->TieOverBarLines();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1]->GetPitch(), 66);
    EXPECT_EQ(later->GetPitch(), 65);
    EXPECT_EQ(later->GetSharpOrFlat(), kNaturalKind);
    EXPECT_TRUE(later->GetShowAccidental());
}

TEST_F(NoteQuantiseTest, QuantiseSnapsToTheGrid) {
    struct Case {
        int tick, duration;
        QuantiseRequest request;
        int wantTick, wantDuration;
    };
    const Case cases[] = {
        {170, 100, {120, true, kQuantiseLeaveLength}, 120, 100},
        {180, 100, {120, true, kQuantiseLeaveLength}, 240, 100},  // the half rounds up
        {170, 50, {120, false, kQuantiseToGrid}, 170, 120},       // rounds to 0, then the grid
        {170, 170, {120, false, kQuantiseToGrid}, 170, 120},
        {170, 180, {120, true, kQuantiseToGrid}, 120, 240},
        {0, 500, {0, false, kQuantiseToNearestNote}, 0, 480},  // the crotchet is 480
        {0, 500, {0, true, kQuantiseToGrid}, 0, 500},          // no grid: nothing
        {170, 170, {120, false, kQuantiseLeaveLength}, 170, 170},
    };
    for (const auto& c : cases) {
        auto note = Listed(c.tick, c.duration);
        note->Quantise(c.request, false);
        EXPECT_EQ(note->GetTick(), c.wantTick) << c.tick << " " << c.duration;
        EXPECT_EQ(note->GetDuration(), c.wantDuration) << c.tick << " " << c.duration;
    }
}

TEST_F(NoteQuantiseTest, QuantiseThatChangesNothingStillTakesItsSnapshot) {
    auto note = Listed(170, 170);
    const int records = world.Store().GetUndoCount();
    note->Quantise({120, false, kQuantiseLeaveLength}, false);
    EXPECT_EQ(world.Store().GetUndoCount(), records + 1);
}

TEST_F(NoteQuantiseTest, AudioQuantiseChoosesTheGridFromTheLength) {
    // With R = 480 the automatic grid starts at 60 and stops at 240; the length rounds to it.
    struct Case {
        int duration, staccato, wantDuration;
    };
    const Case cases[] = {
        {100, 0, 120},   // grid 120
        {100, 1, 240},   // slack 30: 130 needs grid 240, where 100 rounds to 0 and becomes 240
        {80, 1, 120},    // 110 still fits 120
        {100, 2, 240},   // slack 60
        {1000, 0, 960},  // the grid never passes 240
    };
    for (const auto& c : cases) {
        auto note = Listed(250, c.duration);
        note->AudioQuantise({true, 0, 0, c.staccato}, 480);
        EXPECT_EQ(note->GetDuration(), c.wantDuration) << c.duration << " " << c.staccato;
    }
    auto fixed = Listed(250, 100);
    fixed->AudioQuantise({false, 480, 0, 0}, 480);
    EXPECT_EQ(fixed->GetTick(), 480);
    EXPECT_EQ(fixed->GetDuration(), 480);
}

struct Piece {
    Piece(int t, int d, int p, int o) : tick(t), duration(d), playStart(p), durationOffset(o) {}
    int tick, duration, playStart, durationOffset;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p) {
    return out << "{" << p.tick << ", " << p.duration << ", " << p.playStart << ", " << p.durationOffset << "}";
}

TEST_F(NoteQuantiseTest, VisualQuantiseWritesTiedPiecesThatCrossNoBarLine) {
    struct Case {
        int tick, duration, playStart, dotsOrTies;
        std::vector<Piece> want;
    };
    const Case cases[] = {
        {0, 1440, 0, 0, {{0, 1440, 0, 0}}},                         // one dotted minim
        {0, 1440, 0, 1, {{0, 960, 0, 0}, {960, 480, 0, 0}}},        // minim tied to crotchet
        {1440, 960, 0, 1, {{1440, 480, 0, 0}, {1920, 480, 0, 0}}},  // split at the bar line
        {1440, 960, 0, 0, {{1440, 480, 0, 0}, {1920, 480, 0, 0}}},
        // Heard 15 late: written on the grid, the offsets keep what is heard (255 to 735 below).
        {0, 480, 15, 1, {{0, 480, 15, 0}}},
        // One value writes it, so one note, though it starts off the beat.
        {240, 480, 15, 1, {{240, 480, 15, 0}}},
        {1680, 480, 15, 1, {{1680, 240, 15, -15}, {1920, 240, 0, 15}}},  // but never over the bar line
        // A semiquaver into the third beat, held to the bar line: a dotted quaver to the beat,
        // tied to the fourth beat's crotchet; with ties chosen, semiquaver, quaver, crotchet.
        {1080, 840, 0, 0, {{1080, 360, 0, 0}, {1440, 480, 0, 0}}},
        {1080, 840, 0, 1, {{1080, 120, 0, 0}, {1200, 240, 0, 0}, {1440, 480, 0, 0}}},
        // A quaver into the bar, held to the bar line: up to the second beat, then a dotted
        // minim; with ties chosen, crotchet and minim.
        {240, 1680, 0, 0, {{240, 240, 0, 0}, {480, 1440, 0, 0}}},
        {240, 1680, 0, 1, {{240, 240, 0, 0}, {480, 480, 0, 0}, {960, 960, 0, 0}}},
    };
    for (const auto& c : cases) {
        NoteWorld fresh{kCrotchet480, 480};
        auto note = fresh.Listed({.tick = c.tick, .duration = c.duration});
        note->SetPlayStartOffset(c.playStart);
        fresh.NextOperation();
        note->VisualQuantise({false, 120, c.dotsOrTies, 2}, 480);

        // A note already written as its one piece stays itself, links and all.
        const bool whole = c.want.size() == 1 && c.want[0].tick == c.tick && c.want[0].duration == c.duration;
        EXPECT_EQ(note->IsInSongList(), whole);
        std::vector<Piece> pieces;
        std::shared_ptr<ITieable> previous;
        for (const auto& [key, entry] : *fresh.song->GetNoteList()) {
            auto piece = std::dynamic_pointer_cast<Note>(entry);
            pieces.push_back(
                {piece->GetTick(), piece->GetDuration(), piece->GetPlayStartOffset(), piece->GetDurationOffset()});
            if (previous) {
                ASSERT_NE(piece->GetTieLeft(), nullptr);
                EXPECT_EQ(FromOf(piece->GetTieLeft()), previous);
            }
            previous = piece;
        }
        EXPECT_EQ(pieces, c.want) << c.tick << " " << c.duration << " " << c.dotsOrTies;
        EXPECT_EQ(fresh.song->GetExtrasList()->size(), static_cast<int>(c.want.size()) - 1);
    }
}

TEST_F(NoteQuantiseTest, VisualQuantiseGivesTheLastPieceTheLengthOffset) {
    // Sounds from 0 for 1100: written 1080 as 960 tied to 120, the last playing 20 longer.
    auto note = Listed(0, 1100);
    note->VisualQuantise({false, 120, 1, 2}, 480);
    const auto notes = Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(Piece(notes[0]->GetTick(), notes[0]->GetDuration(), notes[0]->GetPlayStartOffset(),
                    notes[0]->GetDurationOffset()),
              Piece(0, 960, 0, 0));
    EXPECT_EQ(Piece(notes[1]->GetTick(), notes[1]->GetDuration(), notes[1]->GetPlayStartOffset(),
                    notes[1]->GetDurationOffset()),
              Piece(960, 120, 0, 20));
}

}  // namespace notequantise_test
}  // namespace zt::test
