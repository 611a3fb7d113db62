// A rest between the notes of a beamed group stays in its stave, across or near the middle line;
// the beam moves away from it, its stems growing, until its lines pass clear of the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "notation/ornament.h"
#include "notation/restplacement.h"
#include "notes/beam.h"
#include "notes/note.h"
#include "page_window_fixture.h"
#include "song/ibeam.h"
#include "song/notelist.h"
#include "song/track.h"
#include "song/tracklist.h"
#include "support/page_song.h"

namespace zt::test {
namespace {

constexpr int kDemisemiquaverRest = 119;
constexpr int kSemiquaverRest = 118;
constexpr int kQuaverRest = 117;
// Where songs store a rest shorter than a minim: its middle on the stave's middle line.
constexpr int kRestPitch = 31;

class BeamedRests : public PageWindowFixture {
protected:
    ~BeamedRests() override { window.reset(); }

    std::shared_ptr<Track> AddTrack(const char* name) {
        auto track = MakeTrack(zt::ModelServices{&world.context, {}, &world.notifier, &world.Manager()}, name, 0, 0,
                               name, 0, 0, 100, 0, TrackFlags(1, true, true, true));
        world.song->GetTrackList()->AddTrack(track);
        return track;
    }

    void ShowPage() {
        world.context.SetPageCount(1);
        ShowWithClient(840, 1188);
        window->Invalidate(true);
        window->UpdateWindow();
        owl::TDialogTester::Pump();
    }

    PageLayoutScope layout{world.context};
};

// Four notes beamed as Auto Layout beams them, their second place a rest. On the beam's own
// track the beam clears a rest under it: the stems grow and the rest keeps its place, or moves
// towards the heads as far as the stave's lines let it. A rest beyond the line brings the line
// towards the heads as far as the shortest stems allow, and moves itself the rest of the way,
// away from the beam. A rest of another track on the stave is another voice's, and gives way
// to the beam by itself.
TEST_F(BeamedRests, TheBeamClearsARestBetweenItsNotes) {
    enum Line { kAway, kKept, kTowardTheHeads };
    const struct Case {
        const char* name;
        int staveType;  // 0 treble, 1 bass
        int stem;
        int tone;    // of the notes at the group's ends
        int length;  // of each note and of the rest, in ticks
        int glyph;
        bool ownTrack;
        Line line;
        int restMoves;  // spacings down (up when negative); 0 when it keeps its place
    } cases[] = {
        // Low timpani notes in demisemiquavers, stems up: their default beam runs through
        // the rest.
        {"stems up under a bass clef", 1, Note::kStemUp, 24, 30, kDemisemiquaverRest, true, kAway, 0},
        {"stems up under a treble clef", 0, Note::kStemUp, 36, 30, kDemisemiquaverRest, true, kAway, 0},
        {"stems down under a treble clef", 0, Note::kStemDown, 47, 30, kDemisemiquaverRest, true, kAway, 0},
        {"stems down under a bass clef", 1, Note::kStemDown, 34, 30, kDemisemiquaverRest, true, kAway, 0},
        // A semiquaver rest moves a spacing towards the heads, within the stave, and the stems
        // grow the less.
        {"a rest moved towards the heads", 0, Note::kStemDown, 47, 60, kSemiquaverRest, true, kAway, -1},
        // Notes on the middle line: their quaver beam passes over a quaver rest as it stands.
        {"a beam already clear", 0, Note::kStemUp, 41, 120, kQuaverRest, true, kKept, 0},
        // Notes high over the stave, stems down: the beam ends just over the rest.
        {"a rest beyond the line", 0, Note::kStemDown, 51, 30, kDemisemiquaverRest, true, kTowardTheHeads, 1},
        {"another voice's rest", 1, Note::kStemUp, 24, 30, kDemisemiquaverRest, false, kKept, 3},
    };
    struct Built {
        const Case* c;
        std::vector<std::shared_ptr<Note>> notes;
        std::shared_ptr<Beam> beam;
        std::shared_ptr<Ornament> rest;
    };
    std::vector<Built> built;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case on a stave and tracks of its own.
        auto staff = AppendStave(world.context, world.song, c.name, c.staveType);
        auto track = AddTrack("Voice");
        auto other = AddTrack("Other voice");
        std::vector<std::shared_ptr<Note>> notes;
        for (const int place : {0, 2, 3}) {
            // The inner note lies nearer the line than the ends, which keep it flat.
            const int tone = place == 2 ? c.tone + (c.stem == Note::kStemUp ? -1 : 1) : c.tone;
            auto note = CreateNote(world.Services(), track, staff, {.tick = place * c.length, .tone = tone},
                                   {.duration = c.length, .velocity = 100, .stemDirection = c.stem});
            world.song->GetNoteList()->Attach(note);
            notes.push_back(note);
        }
        ASSERT_EQ(notes[1]->BeamTo(notes[0], false), 0);
        ASSERT_EQ(notes[2]->BeamTo(notes[1], false), 0);
        auto beam = std::dynamic_pointer_cast<Beam>(notes[0]->GetBeam());
        ASSERT_TRUE(beam);
        beam->SetStemDirection(c.stem);
        beam->ComputeGeometry();
        const int bare = beam->GetLeftEnd();
        ASSERT_EQ(beam->GetRightEnd(), bare) << "a flat line";

        auto rest = CreateOrnament(world.Services(), c.ownTrack ? track : other, staff, c.length, kRestPitch,
                                   c.glyph, 0);
        world.song->GetNoteList()->Attach(rest);
        beam->ComputeGeometry();
        const int moved = (beam->GetLeftEnd() - bare) * (c.stem == Note::kStemUp ? 1 : -1);
        if (c.line == kAway) {
            EXPECT_GT(moved, 0) << "the stems grow, away from the heads";
        } else {
            // The default stems are two steps longer than the shortest allowed.
            EXPECT_EQ(moved, c.line == kKept ? 0 : -2);
        }
        EXPECT_EQ(beam->GetRightEnd(), beam->GetLeftEnd()) << "the line keeps its slope";
        built.push_back({&c, notes, beam, rest});
    }

    ShowPage();
    const int space = world.context.GetWidth();
    for (const auto& [c, notes, beam, rest] : built) {
        SCOPED_TRACE(c->name);
        const auto shown = rest->Placements();
        ASSERT_EQ(shown.size(), 1u);
        const auto ink = notation::RestInk(c->glyph, shown[0].anchor, space);
        ASSERT_TRUE(ink);
        // The beam's lines over the rest reach from the line towards the heads.
        const int line = beam->GetYAtTick(rest->GetTick());
        const int depth = BeamDepth(notes[0]->GetBeamCount(1)) * space / 100;
        const int top = c->stem == Note::kStemUp ? line : line - depth;
        const int bottom = c->stem == Note::kStemUp ? line + depth : line;
        const int gap = std::max(ink->top - bottom, top - ink->bottom);
        EXPECT_GE(gap, space / 5) << "the rest clear of the beam's lines";
        if (c->line == kAway) {
            EXPECT_LT(gap, space) << "the beam no farther off than clearing the rest takes";
        }
        EXPECT_EQ(shown[0].anchor.y - rest->GetY(), c->restMoves * space);
    }
}

// The rest that opens the upper voice's bar stands over the lower voice's dotted note, whose
// dot lies right of its head: a left hand's bass held for the bar under its chords on beats
// two and three. The rest keeps clear of the dot as it does of the head.
TEST_F(BeamedRests, ARestOfTheUpperVoiceKeepsClearOfTheLowerVoicesDot) {
    constexpr int kCrotchetRest = 116;
    const int crotchet = world.song->GetCrotchetDuration();
    auto staff = AppendStave(world.context, world.song, "Left hand", 1);
    auto lower = AddTrack("Bass");
    auto upper = AddTrack("Chords");
    const struct {
        const char* what;
        int tone;
    } cases[] = {{"on the bottom line", 25}, {"in the lowest space", 26}, {"on the second line", 27}};
    std::vector<std::pair<std::shared_ptr<Note>, std::shared_ptr<Ornament>>> built;
    int tick = 0;
    for (const auto& c : cases) {
        auto bass = CreateNote(world.Services(), lower, staff, {.tick = tick, .tone = c.tone},
                               {.duration = 3 * crotchet, .velocity = 100, .stemDirection = Note::kStemDown});
        world.song->GetNoteList()->Attach(bass);
        auto rest = CreateOrnament(world.Services(), upper, staff, tick, kRestPitch, kCrotchetRest, 0);
        world.song->GetNoteList()->Attach(rest);
        built.emplace_back(bass, rest);
        tick += 3 * crotchet;
    }
    ShowPage();
    const int space = world.context.GetWidth();
    for (std::size_t i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto& [bass, rest] = built[i];
        const auto dots = bass->GetDotsInk();
        ASSERT_TRUE(dots) << "a dotted minim";
        const auto shown = rest->Placements();
        ASSERT_EQ(shown.size(), 1u);
        const auto ink = notation::RestInk(kCrotchetRest, shown[0].anchor, space);
        ASSERT_TRUE(ink);
        const bool apart = ink->right <= dots->left || dots->right <= ink->left || ink->bottom <= dots->top ||
                           dots->bottom <= ink->top;
        EXPECT_TRUE(apart) << "rest " << ink->left << "," << ink->top << " " << ink->right << "," << ink->bottom
                           << " dot " << dots->left << "," << dots->top << " " << dots->right << "," << dots->bottom;
    }
}

}  // namespace
}  // namespace zt::test
