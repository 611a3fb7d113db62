// The Edit Note dialog, opened from its launcher on a note of a real song and worked as a
// person would: the record shown, the pitch controls kept in step through the key, the
// checks of what is typed, and the note changed in one undo operation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/articulationnames.h"
#include "core/notelengths.h"
#include "core/sharedtexts.h"
#include "dlg/editnotedlg.h"
#include "dlg/noteeditor.h"
#include "notation/highoctaveregion.h"
#include "notation/keysig.h"
#include "notation/lowoctaveregion.h"
#include "notes/beam.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/octavelines.h"
#include "support/dialog_person.h"
#include "support/layout_world.h"
#include "support/message_boxes.h"
#include "support/note_world.h"
#include "support/song_state.h"
#include "support/written_notes.h"

namespace editnotedlg_test {

using namespace owl;
using zt::dlg::EditNoteDlg;
using D = EditNoteDlg;

class EditNoteDlgTest : public ::testing::Test {
protected:
    EditNoteDlgTest() {
        for (int i = 0; i < 128; ++i)
            world.context.GetSupportLists().patchNames.push_back("Patch " + std::to_string(i));
        world.context.GetSupportLists().drumNames.assign(128, "");
        world.context.GetSupportLists().drumNames[61] = "Low Bongo";
        world.context.SetNoteEditor(&editor);
        note = world.Listed();
    }

    void InKey(int key) {
        auto signature = CreateKeySig(world.Services(), world.stave, 0, KeyRecord{key, 0, 0});
        signature->AddToSongList(0);
        world.Forget();
    }

    TDialogDriverScope Person(zt::test::DialogStep act) {
        return zt::test::AnswerDialogs(shown, {std::move(act)}, D::kResourceId);
    }

    // The person opens the note's dialog from the page.
    void OpenNote() { note->EditPart(0, 0, 0); }
    // A minim at 1:2 tied from the crotchet at 1:1; none when the tie is refused.
    std::shared_ptr<Note> TiedMinim() {
        auto tied = world.Listed({.tick = 240, .duration = 480});
        if (note->TieTo(tied) != 0) return nullptr;
        world.Forget();
        return tied;
    }

    zt::test::NoteWorld world;
    zt::dlg::NoteEditor editor{world.context};
    std::shared_ptr<Note> note;
    int shown = 0;
};

TEST_F(EditNoteDlgTest, ShowsTheNoteAndAppliesTheChangesInOneOperation) {
    const std::string crotchet = world.context.GetDurationNames()->GetName(240);
    const std::string minim = world.context.GetDurationNames()->GetName(480);
    auto person = Person([&](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Edit Note");
        EXPECT_EQ(t.Text(D::kVelocityId), "100");
        EXPECT_EQ(t.Text(D::kChannelId), "[Use Channel from Layer]");
        EXPECT_EQ(t.Items(D::kChannelId).front(), "1") << "one-based by default";
        EXPECT_EQ(t.Text(D::kDurationId), crotchet);
        EXPECT_EQ(t.Text(D::kPatchId), "[Use Patch from Layer]");
        EXPECT_EQ(t.Text(D::kTrackId), "Piano");
        EXPECT_EQ(t.Text(D::kStaveId), "Treble");
        EXPECT_EQ(t.Text(D::kOctaveId), "5");
        EXPECT_EQ(t.Text(D::kNoteId), "C");
        EXPECT_EQ(t.Text(D::kMidiId), "60");
        EXPECT_EQ(t.Check(D::kNoneId), BF_CHECKED);
        EXPECT_EQ(t.SelIndex(D::kDrumId), 60);
        EXPECT_EQ(t.Items(D::kDrumId).size(), 128u);
        EXPECT_EQ(t.Items(D::kDrumId)[61], "Low Bongo");
        EXPECT_EQ(t.Items(D::kDrumId)[60], "60") << "unnamed drums by number";
        EXPECT_EQ(t.Text(D::kAccentId), "None");
        EXPECT_FALSE(t.IsEnabled(D::kDetachBeamId)) << "the note has no beam";
        t.Type(D::kVelocityId, "80");
        t.Select(D::kChannelId, 15);  // shown "16"
        t.Type(D::kDurationId, minim);
        t.Select(D::kPatchId, 5);
        t.Select(D::kOctaveId, 3);  // "4"
        t.Select(D::kNoteId, 2);    // "E"
        EXPECT_EQ(t.Text(D::kMidiId), "52");
        t.Click(D::kStemDownId);
        t.Select(D::kAccentId, 1);  // "Staccato"
        t.Type(D::kAfterTouchId, "0010:40 ");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    OpenNote();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(note->GetVelocity(), 80);
    EXPECT_EQ(note->GetChannel(), 15) << "shown 16, stored 15";
    EXPECT_EQ(note->GetDuration(), 480);
    EXPECT_EQ(note->GetPatch(), 5);
    EXPECT_EQ(note->GetTone(), 4 * 7 + 2);
    EXPECT_EQ(note->GetPitch(), 52);
    EXPECT_EQ(note->GetStemDirection(), Note::kStemDown);
    EXPECT_EQ(note->GetArticulation(), Note::kStaccato);
    ASSERT_EQ(note->GetAfterTouches().size(), 1u);
    EXPECT_EQ(note->GetAfterTouches()[0].GetValue(), 0x40);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Note");
    EXPECT_EQ(world.context.GetEditMode(), 0);
    world.song->Undo();
    EXPECT_EQ(note->GetVelocity(), 100);
    EXPECT_EQ(note->GetTone(), 35);
    EXPECT_EQ(note->GetChannel(), 255);
    EXPECT_EQ(note->GetPatch(), Note::kTrackPatch);
}

TEST_F(EditNoteDlgTest, ChannelsFollowTheOneBasedPreferenceBothWays) {
    struct Case {
        bool oneBased;
        int stored;
        const char* shown;
        int chosen;
        int stored_after;
    };
    for (const Case c : {Case{true, 3, "4", 0, 0}, Case{false, 3, "3", 15, 15}, Case{true, 3, "4", 16, 255}}) {
        world.context.GetAppSettings()->oneBasedChannels = c.oneBased;
        note = world.Listed({.tick = 960 * (shown + 1), .channel = c.stored});
        auto person = Person([&](TDialog&, TDialogTester& t) {
            EXPECT_EQ(t.Text(D::kChannelId), c.shown);
            t.Select(D::kChannelId, c.chosen);
            t.Press(IDOK);
        });
        OpenNote();
        EXPECT_EQ(note->GetChannel(), c.stored_after) << "one-based " << c.oneBased;
    }
}

// The pitch controls spelled through the key in force at the note.
TEST_F(EditNoteDlgTest, OctaveLetterAndAccidentalGiveTheMidiNumberInTheKey) {
    InKey(1);  // G major
    auto person = Person([](TDialog&, TDialogTester& t) {
        t.Select(D::kOctaveId, 4);  // "5"
        t.Select(D::kNoteId, 3);    // "F"
        t.Click(D::kNoneId);
        EXPECT_EQ(t.Text(D::kMidiId), "66");
        EXPECT_EQ(t.SelIndex(D::kDrumId), 66);
        t.Click(D::kNaturalId);
        EXPECT_EQ(t.Text(D::kMidiId), "65");
        EXPECT_EQ(t.SelIndex(D::kDrumId), 65);
        t.Press(IDOK);
    });
    OpenNote();
    EXPECT_EQ(note->GetPitch(), 65);
}

TEST_F(EditNoteDlgTest, ADrumEntryIsSpelledInTheKey) {
    struct Case {
        int key;
        const char* letter;
        int checked;
    };
    for (const Case c : {Case{0, "C", D::kSharpId}, Case{-1, "D", D::kFlatId}}) {
        zt::test::NoteWorld local;
        local.context.GetSupportLists().drumNames.assign(128, "");
        auto signature = CreateKeySig(local.Services(), local.stave, 0, KeyRecord{c.key, 0, 0});
        signature->AddToSongList(0);
        auto drum = local.Listed({.headKind = Note::kDrumHead});
        auto person = Person([&](TDialog&, TDialogTester& t) {
            EXPECT_EQ(t.Check(D::kDrumHeadId), BF_CHECKED);
            EXPECT_TRUE(t.IsVisible(D::kDrumId));
            EXPECT_FALSE(t.IsVisible(D::kMidiId));
            t.Select(D::kDrumId, 61);
            EXPECT_EQ(t.Text(D::kOctaveId), "5");
            EXPECT_EQ(t.Text(D::kNoteId), c.letter);
            EXPECT_EQ(t.Check(c.checked), BF_CHECKED);
            EXPECT_EQ(t.Text(D::kMidiId), "61");
            t.Press(IDOK);
        });
        EXPECT_TRUE(zt::dlg::EditNote(local.context, drum));
        EXPECT_EQ(drum->GetPitch(), 61) << "key " << c.key;
    }
}

// A position past the last page the song can show would hide the note where only Undo finds
// it: the note stays and the user is told; a position on the song's pages is taken.
TEST_F(EditNoteDlgTest, APositionBeyondTheSongsPagesIsRefusedAndSaysSo) {
    zt::test::PageLayoutScope lists{world.context};
    RulerBuilder builder{&world.context, {}};
    zt::test::CountingPageBuilder pages{builder};
    auto& table = *world.context.GetBarLayoutTable();
    table.SetPageBuilder(&pages);
    for (const auto& [position, tick] : {std::pair{"99999:1:0", 0}, {"3:1:0", 1920}}) {
        auto person = Person([&](TDialog&, TDialogTester& t) {
            t.Type(D::kBeatId, position);
            t.Press(IDOK);
        });
        zt::test::MessageBoxRecorder boxes;
        OpenNote();
        EXPECT_EQ(note->GetTick(), tick) << position;
        if (tick == 0) {
            ASSERT_EQ(boxes.Count(), 1u) << position;
            EXPECT_EQ(boxes.Shown()[0].text, "That position lies beyond the end of the song's pages. The note was not moved.");
        } else {
            EXPECT_EQ(boxes.Count(), 0u) << position;
        }
    }
    table.SetPageBuilder(nullptr);
}

TEST_F(EditNoteDlgTest, TypingAMidiNumberAndLeavingSetsThePitchControls) {
    auto person = Person([](TDialog&, TDialogTester& t) {
        t.Select(D::kOctaveId, 2);
        t.Click(D::kSharpId);
        t.Type(D::kMidiId, "60");
        t.Focus(D::kVelocityId);
        EXPECT_EQ(t.Text(D::kOctaveId), "5");
        EXPECT_EQ(t.Text(D::kNoteId), "C");
        EXPECT_EQ(t.Check(D::kNoneId), BF_CHECKED);
        EXPECT_EQ(t.SelIndex(D::kDrumId), 60);
        EXPECT_EQ(t.Type(D::kMidiId, "128"), "128");
        t.Press(IDOK);
    });
    zt::test::MessageBoxRecorder boxes;
    OpenNote();
    EXPECT_EQ(boxes.Count(), 1u) << "128 is no MIDI number";
}

// Under an octave line the MIDI number is the pitch the note sounds: it shows the written
// pitch an octave up under the 8va and down under the 8vb, the spelling follows a number typed
// an octave nearer the stave, and the note is written so that it sounds the number.
TEST_F(EditNoteDlgTest, UnderAnOctaveLineTheMidiNumberIsThePitchTheNoteSounds) {
    CreateHighOctaveRegion(world.Services(), world.track, world.stave, 0, 960, 45)->AddToSongList(0);
    CreateLowOctaveRegion(world.Services(), world.track, world.stave, 960, 1920, 28)->AddToSongList(0);
    const struct {
        int tick;
        const char* shown;
    } cases[] = {{240, "72"}, {1200, "48"}, {2160, "60"}};
    for (const auto& c : cases) {
        auto placed = world.Listed({.tick = c.tick});
        auto person = Person([&](TDialog&, TDialogTester& t) {
            EXPECT_EQ(t.Text(D::kMidiId), c.shown) << c.tick;
            EXPECT_EQ(t.SelIndex(D::kDrumId), std::stoi(c.shown)) << c.tick;
            EXPECT_EQ(t.Text(D::kOctaveId), "5") << "the written C";
            // The octave above: the number follows the spelling, the shift kept.
            t.Select(D::kOctaveId, 5);  // "6"
            EXPECT_EQ(t.Text(D::kMidiId), std::to_string(std::stoi(c.shown) + 12)) << c.tick;
            t.Type(D::kMidiId, std::to_string(std::stoi(c.shown) + 2));
            t.Focus(D::kVelocityId);
            EXPECT_EQ(t.Text(D::kOctaveId), "5") << c.tick;
            EXPECT_EQ(t.Text(D::kNoteId), "D") << c.tick;
            t.Press(IDOK);
        });
        EXPECT_TRUE(zt::dlg::EditNote(world.context, placed));
        EXPECT_EQ(placed->GetTone(), 36) << c.tick;
        EXPECT_EQ(zt::SoundingPitch(*world.song, *placed), std::stoi(c.shown) + 2) << c.tick;
    }
}

TEST_F(EditNoteDlgTest, DrumHeadSwapsTheMidiNumberForTheDrumListAndKeepsThePitch) {
    auto person = Person([](TDialog&, TDialogTester& t) {
        EXPECT_TRUE(t.IsVisible(D::kMidiId));
        EXPECT_TRUE(t.IsVisible(D::kMidiLabelId));
        EXPECT_FALSE(t.IsVisible(D::kDrumId));
        EXPECT_FALSE(t.IsVisible(D::kDrumLabelId));
        t.Click(D::kDrumHeadId);
        EXPECT_FALSE(t.IsVisible(D::kMidiId));
        EXPECT_TRUE(t.IsVisible(D::kDrumId));
        EXPECT_TRUE(t.IsVisible(D::kDrumLabelId));
        EXPECT_EQ(t.SelIndex(D::kDrumId), 60);
        t.Click(D::kDrumHeadId);
        EXPECT_TRUE(t.IsVisible(D::kMidiId));
        EXPECT_FALSE(t.IsVisible(D::kDrumId));
        EXPECT_EQ(t.Text(D::kMidiId), "60");
        t.Press(IDOK);
    });
    OpenNote();
    EXPECT_EQ(note->GetPitch(), 60);
    EXPECT_EQ(note->GetHeadKind(), Note::kNormalHead);
}

TEST_F(EditNoteDlgTest, OutOfRangeOffsetsAndUnreadableBeatKeepTheDialogOpen) {
    zt::test::MessageBoxRecorder boxes;
    auto person = Person([&](TDialog& d, TDialogTester& t) {
        t.Type(D::kHorizontalOffsetId, "150");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(D::kHorizontalOffsetId, "1");
        t.Type(D::kPlayStartOffsetId, "101");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(D::kPlayStartOffsetId, "-100");
        t.Type(D::kBeatId, "first");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(D::kBeatId, "1:1:0");
        t.Type(D::kDurationId, "Longa");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded()) << "neither a number nor a listed name";
        t.Type(D::kDurationId, "120");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    OpenNote();
    ASSERT_EQ(boxes.Count(), 4u);
    EXPECT_EQ(boxes.Shown()[0].text, "value must be in range -100.000000 to 100.000000");
    EXPECT_EQ(boxes.Shown()[1].text, "value must be in range -100 to 100");
    EXPECT_EQ(note->GetPlayStartOffset(), -100);
    EXPECT_EQ(note->GetDuration(), 120);
}

// A note may hold more than the typed range (a tuplet at a fine resolution, a note of an exported
// score written at its value): OK on the fields as they stand keeps it, a new value is held to
// the range.
TEST_F(EditNoteDlgTest, ANotesOwnOffsetBeyondTheTypedRangeIsKeptOnOK) {
    note->SetDurationOffset(-192);
    zt::test::MessageBoxRecorder boxes;
    auto person = Person([&](TDialog& d, TDialogTester& t) {
        EXPECT_EQ(t.Text(D::kDurationOffsetId), "-192");
        t.Type(D::kPlayStartOffsetId, "-150");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(D::kPlayStartOffsetId, "0");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    OpenNote();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "value must be in range -100 to 100");
    EXPECT_EQ(note->GetDurationOffset(), -192);
}

// The song file keeps the sideways offset in 16 bits: in inches the range ends where the page
// units would no longer fit.
TEST_F(EditNoteDlgTest, HorizontalOffsetInALargeUnitIsRefusedBeyondWhatTheSongFileKeeps) {
    world.context.SetUnitsFactor(1270.0);
    world.context.SetUnitsName("inches");
    zt::test::MessageBoxRecorder boxes;
    auto person = Person([&](TDialog& d, TDialogTester& t) {
        t.Type(D::kHorizontalOffsetId, "30");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        t.Type(D::kHorizontalOffsetId, "25");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    OpenNote();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "value must be in range -25.800787 to 25.800787");
    EXPECT_EQ(note->GetXOffset(), 31750);
}

TEST_F(EditNoteDlgTest, SelectAttachedSelectsTheTiedNotesAndDetachBeamIsOfferedOnlyWithABeam) {
    auto tied = world.Listed({.tick = 240});
    ASSERT_EQ(note->TieTo(tied), 0);
    ASSERT_NE(note->GetTieRight(), nullptr);
    world.Forget();
    auto person = Person([](TDialog&, TDialogTester& t) {
        EXPECT_FALSE(t.IsEnabled(D::kDetachBeamId));
        t.Click(D::kSelectAttachedId);
        t.Press(IDOK);
    });
    OpenNote();
    EXPECT_TRUE(note->IsSelected());
    EXPECT_TRUE(tied->IsSelected());
}

TEST_F(EditNoteDlgTest, AnUnselectedBeamedNoteMovedAnOctaveTakesItsBeamAlong) {
    auto next = world.Listed({.tick = 120, .duration = 120});
    note->SetDuration(120, 0);
    ASSERT_EQ(note->BeamTo(next, false), 0);
    auto beam = std::dynamic_pointer_cast<Beam>(note->GetBeam());
    ASSERT_NE(beam, nullptr);
    world.Forget();
    ASSERT_FALSE(note->IsSelected());
    auto person = Person([](TDialog&, TDialogTester& t) {
        t.Select(D::kOctaveId, 5);
        t.Press(IDOK);
    });
    OpenNote();
    ASSERT_EQ(note->GetTone(), 42);
    const int left = beam->GetLeftEnd();
    const int right = beam->GetRightEnd();
    beam->ComputeGeometry();
    EXPECT_EQ(beam->GetLeftEnd(), left) << "the line clears the raised head";
    EXPECT_EQ(beam->GetRightEnd(), right);
}

// A crotchet at 1:1 given a later beat or a longer value so that it lasts past the bar line
// (4/4, 960 a bar) is written tied over it; one Undo takes the edit back whole.
TEST_F(EditNoteDlgTest, ANoteMovedOrLengthenedPastTheBarLineIsTiedOverIt) {
    using zt::test::Written;
    const std::string minim = world.context.GetDurationNames()->GetName(480);
    struct Case {
        const char* beat;
        std::string duration;
        std::vector<Written> after;
    };
    const Case cases[] = {
        {"1:4:120", "", {{840, 120, true}, {960, 120, false}}},
        {"1:4:0", minim, {{720, 240, true}, {960, 240, false}}},
        {"1:3:0", minim, {{480, 480, false}}},
    };
    world.song->StartNewOperation("Before");
    const std::string before = zt::test::DumpSongState(*world.song);
    for (const Case& c : cases) {
        auto person = Person([&c](TDialog&, TDialogTester& t) {
            t.Type(D::kBeatId, c.beat);
            if (!c.duration.empty()) t.Type(D::kDurationId, c.duration);
            t.Press(IDOK);
        });
        OpenNote();
        EXPECT_EQ(zt::test::WrittenNotes(*world.song), c.after) << c.beat;
        world.song->Undo();
        EXPECT_EQ(zt::test::DumpSongState(*world.song), before) << c.beat;
    }
}

// A crotchet at 1:1 tied to a minim at 1:2, lengthened or shortened: the tied partner
// starts where the first now ends, never sounding one pitch over it nor leaving a gap in the
// tie, and is itself tied over a bar line it comes to cross; one Undo takes it all back.
TEST_F(EditNoteDlgTest, ATiedPartnerFollowsTheEndOfTheNoteEditedBeforeIt) {
    using zt::test::Written;
    const auto tied = TiedMinim();
    ASSERT_TRUE(tied);
    const auto names = world.context.GetDurationNames();
    struct Case {
        int duration;
        std::vector<Written> after;
    };
    const Case cases[] = {
        {480, {{0, 480, true}, {480, 480, false}}},
        {720, {{0, 720, true}, {720, 240, true}, {960, 240, false}}},
        {120, {{0, 120, true}, {120, 480, false}}},
    };
    world.song->StartNewOperation("Before");
    const std::string before = zt::test::DumpSongState(*world.song);
    for (const Case& c : cases) {
        const std::string name = names->GetName(c.duration);
        auto person = Person([&name](TDialog&, TDialogTester& t) {
            t.Type(D::kDurationId, name);
            t.Press(IDOK);
        });
        OpenNote();
        EXPECT_EQ(zt::test::WrittenNotes(*world.song), c.after) << name;
        world.song->Undo();
        EXPECT_EQ(zt::test::DumpSongState(*world.song), before) << name;
    }
}

// A crotchet at 1:1 tied to a minim at 1:2, either note given a later beat and perhaps a
// longer value: the chain stays whole, the notes tied before the edited one following its
// start and those after it its end, each tied over a bar line it comes to cross. One Undo
// takes it all back.
TEST_F(EditNoteDlgTest, ATiedChainStaysWholeWhenANoteOfItIsMovedAndLengthened) {
    using zt::test::Written;
    const auto tied = TiedMinim();
    ASSERT_TRUE(tied);
    const auto names = world.context.GetDurationNames();
    struct Case {
        bool first;
        const char* beat;
        int duration;
        std::vector<Written> after;
    };
    const Case cases[] = {
        {true, "1:2:0", 480, {{240, 480, true}, {720, 240, true}, {960, 240, false}}},
        {true, "1:3:0", 240, {{480, 240, true}, {720, 240, true}, {960, 240, false}}},
        {true, "1:4:0", 120, {{720, 120, true}, {840, 120, true}, {960, 360, false}}},
        {false, "1:3:0", 480, {{240, 240, true}, {480, 480, false}}},
        {false, "1:4:0", 720, {{480, 240, true}, {720, 240, true}, {960, 480, false}}},
    };
    world.song->StartNewOperation("Before");
    const std::string before = zt::test::DumpSongState(*world.song);
    for (const Case& c : cases) {
        const std::string name = names->GetName(c.duration);
        auto person = Person([&](TDialog&, TDialogTester& t) {
            t.Type(D::kBeatId, c.beat);
            t.Type(D::kDurationId, name);
            t.Press(IDOK);
        });
        (c.first ? note : tied)->EditPart(0, 0, 0);
        EXPECT_EQ(zt::test::WrittenNotes(*world.song), c.after) << (c.first ? "first " : "second ") << c.beat;
        world.song->Undo();
        EXPECT_EQ(zt::test::DumpSongState(*world.song), before) << c.beat;
    }
}

// The minim tied after a crotchet at 1:1 given an earlier beat would take the crotchet before
// the song's start: the user is told why, and the song and its undo steps stay as they were.
TEST_F(EditNoteDlgTest, AMoveTakingATiedChainBeforeTheSongIsRefusedAndSaysSo) {
    const auto tied = TiedMinim();
    ASSERT_TRUE(tied);
    world.song->StartNewOperation("Before");
    const std::string before = zt::test::DumpSongState(*world.song);
    const int undoSteps = world.Store().GetUndoCount();
    for (const char* beat : {"1:1:120", "1:1:0"}) {
        auto person = Person([beat](TDialog&, TDialogTester& t) {
            t.Type(D::kBeatId, beat);
            t.Press(IDOK);
        });
        zt::test::MessageBoxRecorder boxes;
        tied->EditPart(0, 0, 0);
        ASSERT_EQ(boxes.Count(), 1u) << beat;
        EXPECT_EQ(boxes.Shown()[0].text,
                  "The notes tied before this one would have to start before the beginning of the song. The note "
                  "was not moved.");
        EXPECT_EQ(zt::test::DumpSongState(*world.song), before) << beat;
        EXPECT_EQ(world.Store().GetUndoCount(), undoSteps) << beat;
    }
}

TEST_F(EditNoteDlgTest, CancelOrPlayingChangesNothing) {
    auto person = Person([](TDialog&, TDialogTester& t) {
        t.Type(D::kVelocityId, "5");
        t.Select(D::kOctaveId, 1);
        t.Press(IDCANCEL);
    });
    OpenNote();
    world.context.SetPlayBusy(true);
    OpenNote();
    EXPECT_EQ(shown, 1) << "no dialog while playing";
    EXPECT_EQ(note->GetVelocity(), 100);
    EXPECT_EQ(note->GetTone(), 35);
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
    EXPECT_TRUE(world.notifier.actions.empty());
}

TEST_F(EditNoteDlgTest, ARecordShowsItsExtraDurationAndTheNotesOwnSelections) {
    auto odd = world.Listed({.tick = 960, .tone = 3, .duration = 250, .velocity = 70});
    const zt::dlg::EditNoteArgs args = zt::dlg::NoteArgsOf(world.context, *odd);
    EXPECT_EQ(zt::dlg::SelectedText(args.durations), "250") << "no name fits 250 ticks";
    EXPECT_EQ(args.octaves.selection, -1) << "octave 0 is not listed";
    EXPECT_EQ(zt::dlg::SelectedText(args.notes), "F");
    EXPECT_EQ(args.drums.selection, -1);
    EXPECT_EQ(args.drums.items.size(), 128u);
    EXPECT_EQ(zt::dlg::SelectedText(args.patches), kUsePatchFromLayerText);
}

TEST(EditNotePitchFields, SpellingAndKeyNumbers) {
    EXPECT_EQ(zt::dlg::DialogKey(0x1FF).key, -1) << "the low byte, signed";
    EXPECT_EQ(zt::dlg::DialogKey(9).key, 0) << "no such key";
    const auto fields = zt::dlg::PitchToPitchFields(61, zt::dlg::DialogKey(-1));
    EXPECT_EQ(fields.octaveText, "5");
    EXPECT_EQ(fields.noteIndex, 1);
    EXPECT_EQ(fields.kind, 2);
    const auto relative = zt::dlg::MidiTextToPitchFields("+13", {});
    EXPECT_TRUE(relative.relative);
    EXPECT_EQ(relative.octaveText, "+1");
    EXPECT_EQ(relative.relativeText, "+13");
    EXPECT_EQ(zt::dlg::MidiTextToPitchFields("-0", {}).octaveText, "+0");
}

}  // namespace editnotedlg_test
