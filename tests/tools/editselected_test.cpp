// Edit Selected Notes: the lists built from the selected notes' values, the dialog's pitch
// fields following each other, its validators, and the command applying the texts to every
// selected note as one undo operation.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/sharedtexts.h"
#include "core/undo.h"
#include "dlg/editselecteddlg.h"
#include "notation/highoctaveregion.h"
#include "notation/lowoctaveregion.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/octavelines.h"
#include "support/message_boxes.h"
#include "support/note_world.h"
#include "tools/editselected.h"

namespace zt::test {
namespace {

using dlg::EditSelectedDlg;
using Act = std::function<void(owl::TDialogTester&)>;

class EditSelectedTest : public ::testing::Test {
protected:
    std::shared_ptr<Note> Selected(const NoteSpec& spec) { return world.Selected(spec); }
    // Runs the command with the person's actions; the dialog is cancelled unless they end it.
    bool RunCommand(const Act& act, const std::string& picture = "") {
        owl::TDialogDriverScope driver([&](owl::TDialog& d) {
            EXPECT_EQ(d.GetTemplateId(), EditSelectedDlg::kResourceId);
            owl::TDialogTester t(d);
            if (!picture.empty()) {
                owl::TDialogTester::Pump();
                std::filesystem::create_directories("screenshots");
                EXPECT_TRUE(t.SaveImage("screenshots/dialog-4016" + picture + ".png"));
            }
            act(t);
            if (!d.IsEnded()) t.Press(IDCANCEL);
        });
        return EditSelectedNotes(world.context, nullptr);
    }

    NoteWorld world;
};

TEST_F(EditSelectedTest, ListsShowTheCommonValueOrMultiple) {
    for (int velocity : {64, 64, 80}) Selected({.tick = 0, .duration = 240, .velocity = velocity});
    const auto args =
        BuildEditSelectedArgs(world.song->GetSelectList()->GetSelectionValues(), world.context.GetDurationNames(), {},
                              {"Piano", "Organ"}, {"Piano"}, {"Treble"});
    EXPECT_EQ(args.velocity.GetStrings(), std::vector<std::string>{kMultipleText});
    EXPECT_EQ(args.velocity.GetSelString(), kMultipleText);
    EXPECT_EQ(args.beat.GetStrings(), std::vector<std::string>{"1:1:0"});
    EXPECT_EQ(args.duration.GetSelString(), world.context.GetDurationNames()->GetName(240));
    EXPECT_EQ(args.patch.GetStrings().back(), kUsePatchFromLayerText);
    EXPECT_EQ(args.patch.GetSelString(), kUsePatchFromLayerText);
    EXPECT_EQ(args.channel.GetStrings().size(), 17u);
    EXPECT_EQ(args.track.GetSelString(), "Piano");
    EXPECT_EQ(args.texts.track, "Piano");
    EXPECT_EQ(args.accent.GetStrings().size(), 6u);
    EXPECT_EQ(args.midi.GetSelString(), "60");
    EXPECT_EQ(args.drum.GetSelIndex(), 60);
    EXPECT_EQ(args.texts.stemDown, 0);  // all stems up
    EXPECT_EQ(args.texts.graceNote, 0);
}

TEST_F(EditSelectedTest, DifferentPitchesAndFlagsShowMultiple) {
    Selected({.tick = 0, .tone = 35, .stemDirection = Note::kStemUp});
    Selected({.tick = 240, .tone = 36, .stemDirection = Note::kStemDown, .headKind = Note::kDrumHead});
    const auto args = BuildEditSelectedArgs(world.song->GetSelectList()->GetSelectionValues(),
                                            world.context.GetDurationNames(), {}, {}, {"Piano"}, {"Treble"});
    for (const auto* list : {&args.octave, &args.note, &args.midi, &args.drum, &args.beat}) {
        EXPECT_EQ(list->GetStrings().back(), kMultipleText);
        EXPECT_EQ(list->GetSelString(), kMultipleText);
    }
    EXPECT_EQ(args.octave.GetStrings().size(), 11u);
    EXPECT_EQ(args.texts.stemDown, 2);
    RunCommand(
        [](owl::TDialogTester& t) {
            EXPECT_EQ(t.Text(EditSelectedDlg::kOctaveId), kMultipleText);
            EXPECT_EQ(t.Check(EditSelectedDlg::kStemDownId), static_cast<UINT>(BF_INDETERMINATE));
            // A mixed drum head still offers the drum list.
            EXPECT_TRUE(t.IsEnabled(EditSelectedDlg::kDrumId));
            EXPECT_FALSE(t.IsEnabled(EditSelectedDlg::kNoneId));
        },
        "-mixed");
}

TEST_F(EditSelectedTest, LeavingMultipleChangesNothingAndATypedValueChangesEveryNoteInOneOperation) {
    std::vector<std::shared_ptr<Note>> notes;
    for (int velocity : {64, 64, 80}) notes.push_back(Selected({.tick = 0, .velocity = velocity}));
    EXPECT_TRUE(RunCommand(
        [](owl::TDialogTester& t) {
            EXPECT_EQ(t.Text(EditSelectedDlg::kVelocityId), kMultipleText);
            t.Press(IDOK);
        },
        "-multiple"));
    EXPECT_EQ(notes[0]->GetVelocity(), 64);
    EXPECT_EQ(notes[2]->GetVelocity(), 80);

    world.Forget();
    EXPECT_TRUE(RunCommand([](owl::TDialogTester& t) {
        t.Type(EditSelectedDlg::kVelocityId, "+5");
        t.Press(IDOK);
    }));
    EXPECT_EQ(notes[0]->GetVelocity(), 69);
    EXPECT_EQ(notes[2]->GetVelocity(), 85);
    EXPECT_EQ(world.Store().GetUndoDescription(), "Edit Selected");
}

// While the whole selection changes, a note's beam is left whole even where a line break now
// falls inside it.
TEST_F(EditSelectedTest, TheEditRunsWithTheReservedFlagSet) {
    Selected({.tick = 0, .velocity = 64});
    world.Forget();
    std::vector<bool> flags;
    world.notifier.ConnectAction([&](ActionType, auto) { flags.push_back(world.context.GetReservedFlag()); });
    EXPECT_TRUE(RunCommand([](owl::TDialogTester& t) {
        t.Type(EditSelectedDlg::kVelocityId, "70");
        t.Press(IDOK);
    }));
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(std::count(flags.begin(), flags.end(), false), 0);
    EXPECT_FALSE(world.context.GetReservedFlag());
}

TEST_F(EditSelectedTest, SelectAttachedNotesAreEditedWithTheSelection) {
    auto note = Selected({.tick = 0, .velocity = 64});
    auto tied = world.Listed({.tick = 240, .velocity = 64});
    ASSERT_EQ(note->TieTo(tied), 0);
    world.Forget();
    EXPECT_TRUE(RunCommand([](owl::TDialogTester& t) {
        t.Click(EditSelectedDlg::kSelectAttachedId);
        t.Type(EditSelectedDlg::kVelocityId, "90");
        t.Press(IDOK);
    }));
    EXPECT_TRUE(tied->IsSelected());
    EXPECT_EQ(tied->GetVelocity(), 90);
    EXPECT_EQ(note->GetVelocity(), 90);
}

TEST_F(EditSelectedTest, CancelChangesNothing) {
    auto note = Selected({.tick = 0, .velocity = 64});
    EXPECT_FALSE(RunCommand([](owl::TDialogTester& t) {
        t.Type(EditSelectedDlg::kVelocityId, "99");
        t.Press(IDCANCEL);
    }));
    EXPECT_EQ(note->GetVelocity(), 64);
    EXPECT_EQ(world.Store().GetUndoCount(), 0);
}

TEST_F(EditSelectedTest, ACommonPitchIsSpelledInCWithItsAccidentalAndDrum) {
    Selected({.tick = 0, .tone = 35, .sharpOrFlat = 3});  // C sharp, 61
    Selected({.tick = 240, .tone = 35, .sharpOrFlat = 3});
    RunCommand(
        [](owl::TDialogTester& t) {
            EXPECT_EQ(t.Text(EditSelectedDlg::kMidiId), "61");
            EXPECT_EQ(t.Text(EditSelectedDlg::kOctaveId), "5");
            EXPECT_EQ(t.Text(EditSelectedDlg::kNoteId), "C");
            EXPECT_EQ(t.Check(EditSelectedDlg::kNoneId + 1), static_cast<UINT>(BF_CHECKED));
            EXPECT_EQ(t.SelIndex(EditSelectedDlg::kDrumId), 61);
            // The drum list is for drum heads only.
            EXPECT_FALSE(t.IsEnabled(EditSelectedDlg::kDrumId));
            t.Click(EditSelectedDlg::kDrumHeadId);
            EXPECT_TRUE(t.IsEnabled(EditSelectedDlg::kDrumId));
        },
        "");
}

TEST_F(EditSelectedTest, PitchFieldsFollowEachOther) {
    Selected({.tick = 0, .tone = 35});
    RunCommand([](owl::TDialogTester& t) {
        // A relative MIDI change: octave and letter become signed moves, accidentals go grey.
        t.Type(EditSelectedDlg::kMidiId, "+14");
        t.Focus(EditSelectedDlg::kVelocityId);
        EXPECT_EQ(t.Text(EditSelectedDlg::kOctaveId), "+1");
        EXPECT_EQ(t.Text(EditSelectedDlg::kNoteId), "+2");
        EXPECT_FALSE(t.IsEnabled(EditSelectedDlg::kNoneId + 1));
        // An absolute letter and octave give the MIDI number and the drum.
        t.Type(EditSelectedDlg::kOctaveId, "4");
        t.Focus(EditSelectedDlg::kVelocityId);
        t.Select(EditSelectedDlg::kNoteId, 4);  // G
        EXPECT_EQ(t.Text(EditSelectedDlg::kMidiId), "55");
        EXPECT_EQ(t.SelIndex(EditSelectedDlg::kDrumId), 55);
        EXPECT_TRUE(t.IsEnabled(EditSelectedDlg::kNoneId + 1));
        t.Click(EditSelectedDlg::kNoneId + 2);  // flat
        EXPECT_EQ(t.Text(EditSelectedDlg::kMidiId), "54");
        // Choosing a drum sets the MIDI number and spells it.
        t.Click(EditSelectedDlg::kDrumHeadId);
        t.Select(EditSelectedDlg::kDrumId, 62);
        EXPECT_EQ(t.Text(EditSelectedDlg::kMidiId), "62");
        EXPECT_EQ(t.Text(EditSelectedDlg::kNoteId), "D");
    });
}

// Notes of different pitches show "[multiple]" in both pitch fields; a signed change typed in
// one of them moves every note by it, whether the field was left before OK or not.
TEST_F(EditSelectedTest, ASignedOctaveOrSemitoneAloneMovesNotesOfDifferentPitches) {
    const struct {
        int field;
        const char* typed;
        bool leaveField;
        std::vector<int> pitches;
        const char* otherField;  // the other pitch field once the typed one is left
    } cases[] = {
        {EditSelectedDlg::kOctaveId, "+1", true, {72, 76}, "+0"},
        {EditSelectedDlg::kOctaveId, "-1", false, {48, 52}, nullptr},
        {EditSelectedDlg::kNoteId, "+2", true, {62, 66}, "+0"},
    };
    int tick = 0;
    for (const auto& c : cases) {
        world.song->GetSelectList()->Clear();
        const std::vector<std::shared_ptr<Note>> notes = {Selected({.tick = tick, .tone = 35}),
                                                          Selected({.tick = tick + 240, .tone = 37})};  // C and E
        tick += 960;
        EXPECT_TRUE(RunCommand([&](owl::TDialogTester& t) {
            t.Type(c.field, c.typed);
            if (c.leaveField) {
                t.Focus(EditSelectedDlg::kVelocityId);
                const int other = c.field == EditSelectedDlg::kOctaveId ? EditSelectedDlg::kNoteId
                                                                       : EditSelectedDlg::kOctaveId;
                EXPECT_EQ(t.Text(other), c.otherField) << c.typed;
                EXPECT_EQ(t.Text(EditSelectedDlg::kMidiId), c.field == EditSelectedDlg::kOctaveId
                                                                ? std::string(c.typed) + "2"
                                                                : std::string(c.typed))
                    << c.typed;
            }
            t.Press(IDOK);
        })) << c.typed;
        EXPECT_EQ((std::vector<int>{notes[0]->GetPitch(), notes[1]->GetPitch()}), c.pitches) << c.typed;
    }
}

// Under an octave line the MIDI number is the pitch the notes sound, the spelling an octave
// nearer the stave; a number typed writes each note so that it sounds that number, whatever
// line lies over it, also in a selection under different lines.
TEST_F(EditSelectedTest, UnderAnOctaveLineTheMidiNumberIsThePitchTheNotesSound) {
    CreateHighOctaveRegion(world.Services(), world.track, world.stave, 0, 960, 45)->AddToSongList(0);
    CreateLowOctaveRegion(world.Services(), world.track, world.stave, 960, 1920, 28)->AddToSongList(0);
    const struct {
        std::vector<int> ticks;
        const char* shown;
        std::vector<int> tones;  // each note's step once it sounds 74
    } cases[] = {
        {{240}, "72", {36}}, {{1200}, "48", {50}}, {{2160}, "60", {43}}, {{240, 2160}, kMultipleText, {36, 43}}};
    for (const auto& c : cases) {
        world.song->GetSelectList()->Clear();
        std::vector<std::shared_ptr<Note>> notes;
        for (const int tick : c.ticks) notes.push_back(Selected({.tick = tick}));
        EXPECT_TRUE(RunCommand([&](owl::TDialogTester& t) {
            EXPECT_EQ(t.Text(EditSelectedDlg::kMidiId), c.shown);
            if (notes.size() == 1) {
                EXPECT_EQ(t.Text(EditSelectedDlg::kOctaveId), "5") << "the written C";
                t.Select(EditSelectedDlg::kNoteId, 1);  // D
                EXPECT_EQ(t.Text(EditSelectedDlg::kMidiId), std::to_string(std::stoi(c.shown) + 2));
            }
            t.Type(EditSelectedDlg::kMidiId, "74");
            t.Focus(EditSelectedDlg::kVelocityId);
            t.Press(IDOK);
        })) << c.shown;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i]->GetTone(), c.tones[i]) << c.shown << " note " << i;
            EXPECT_EQ(SoundingPitch(*world.song, *notes[i]), 74) << c.shown << " note " << i;
        }
    }
}

TEST_F(EditSelectedTest, TheBeatAndDurationAreValidated) {
    Selected({.tick = 0});
    RunCommand([](owl::TDialogTester& t) {
        // The letter is refused; the text stays as it was.
        EXPECT_EQ(t.Type(EditSelectedDlg::kBeatId, "x"), "1:1:0");
        EXPECT_EQ(t.Type(EditSelectedDlg::kBeatId, "1:+2"), "1:+2");
        EXPECT_EQ(t.Type(EditSelectedDlg::kBeatId, "[multiple]"), "[multiple]");
    });
    // Unfinished or out of range, each keeps the dialog open with its message.
    struct Case {
        int id;
        std::string text;
        std::string message;
    };
    for (const Case& c : {Case{EditSelectedDlg::kBeatId, "1:", "Invalid beat value"},
                          Case{EditSelectedDlg::kDurationId, std::to_string(16 * 240 + 1), "range"}}) {
        MessageBoxRecorder boxes;
        bool stayedOpen = false;
        RunCommand([&](owl::TDialogTester& t) {
            t.Type(c.id, c.text);
            t.Press(IDOK);
            stayedOpen = !t.Dialog().IsEnded();
        });
        EXPECT_TRUE(stayedOpen) << c.text;
        ASSERT_EQ(boxes.Count(), 1u) << c.text;
        EXPECT_NE(boxes.Shown()[0].text.find(c.message), std::string::npos) << boxes.Shown()[0].text;
    }
}

}  // namespace
}  // namespace zt::test
