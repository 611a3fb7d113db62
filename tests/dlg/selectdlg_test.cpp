// The Select dialog: the lists the command fills, the criteria it reads from the record, the
// beat validators, and the pitch controls of each side following the MIDI value and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/appsettings.h"
#include "core/notelengths.h"
#include "dlg/selectdlg.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "song/tracklist.h"
#include "support/message_boxes.h"
#include "support/note_world.h"

namespace selectdlg_test {

namespace dlg = zt::dlg;
using Dlg = dlg::SelectDlg;

// Tests the record without opening a dialog. FillSelectLists puts the choices into args, a test
// selects among them, and MakeSelectCriteria turns the selections into ticks, pitches and objects.
class SelectRecord : public ::testing::Test {
protected:
    SelectRecord() {
        // The names must be in the support lists before FillSelectLists runs, because the patch
        // list is built from them.
        for (int i = 0; i < 4; ++i) world.context.GetSupportLists().patchNames.push_back("Patch " + std::to_string(i));
        dlg::FillSelectLists(args, *world.song, world.context);
    }
    // The range 10 to 75 is a fallback that shows only when no pitch is chosen on either side. Its
    // values are unlike the other expected bounds, so a wrong use of it stands out.
    dlg::SelectCriteria Criteria() { return dlg::MakeSelectCriteria(args, *world.song, world.context, 10, 75); }

    zt::test::NoteWorld world;
    dlg::SelectArgs args;
};

TEST_F(SelectRecord, TheCommandFillsEveryListEndingInAllAndKeepsTheLastTrackWhileItExists) {
    EXPECT_EQ(args.tracks.GetStrings(), (std::vector<std::string>{"Piano", "[all]"}));
    EXPECT_EQ(args.staves.GetStrings(), (std::vector<std::string>{"Treble", "[all]"}));
    EXPECT_EQ(args.patch.GetStrings(), (std::vector<std::string>{"Patch 0", "Patch 1", "Patch 2", "Patch 3",
                                                                 "[Use Patch from Layer]", "[all]"}));
    EXPECT_EQ(args.patch.GetSelString(), "[all]");
    // One entry more than the table of lengths, for the closing "[all]".
    EXPECT_EQ(args.duration.GetStrings().size(), world.context.GetDurationNames()->GetEntries().size() + 1);
    EXPECT_EQ(args.lowOctave.GetStrings().front(), "1");
    // Ten octaves, 1 to 10, and "[all]", so the entry at index i is octave i + 1 and index 10 is
    // "[all]".
    EXPECT_EQ(args.lowOctave.GetStrings().size(), 11u);
    EXPECT_EQ(args.highPitch.GetStrings(), (std::vector<std::string>{"C", "D", "E", "F", "G", "A", "B", "[all]"}));
    EXPECT_EQ(args.lowMidi.GetStrings(), std::vector<std::string>{"[all]"});
    // Accidentals are button indices: 0 is flat, 1 sharp, 2 natural, 3 double flat and 4 the other
    // double. A new record starts at natural.
    EXPECT_EQ(args.lowAccidental, 2);
    EXPECT_EQ(args.highAccidental, 2);

    // The next run keeps the chosen track and what the user left in the other lists.
    args.tracks.SelectString("Piano");
    args.patch.SelectString("Patch 2");
    args.lowAccidental = 1;
    dlg::FillSelectLists(args, *world.song, world.context);
    EXPECT_EQ(args.tracks.GetSelString(), "Piano");
    EXPECT_EQ(args.patch.GetSelString(), "Patch 2");
    EXPECT_EQ(args.lowAccidental, 1);

    // A track deleted since is no longer listed, and "[all]" stands in its place.
    world.song->GetTrackList()->RemoveTrack(world.track);
    // The refill must drop the selection of "Piano" along with its entry. Index 0 is now "[all]",
    // the sole entry left.
    dlg::FillSelectLists(args, *world.song, world.context);
    EXPECT_EQ(args.tracks.GetStrings(), std::vector<std::string>{"[all]"});
    EXPECT_EQ(args.tracks.GetSelIndex(), 0);
}

// With 960 ticks to a bar and 240 to a beat, "5:2" is 4 * 960 + 240 = 4080 and "2:1:120" is 960 +
// 0 + 120 = 1080. An empty low beat means 0, an empty high beat the largest int.
TEST_F(SelectRecord, EmptyBeatsSpanTheWholeSongAndPositionsCountBarsAndBeatsFromOne) {
    struct Case {
        const char* low;
        const char* high;
        int first;
        int last;
    } const cases[] = {
        {"", "", 0, 2147483647},
        {"3", "", 1920, 2147483647},
        {"1", "5:2", 0, 4080},
        {"2:1:120", "2:4", 1080, 1680},
        // A bar far past any tick an int holds reaches to the end, not round to before the start.
        {"5", "99999999", 3840, 2147483647},
        {"5", "5:99999999", 3840, 2147483647},
    };
    for (const Case& c : cases) {
        args.lowBeat = c.low;
        args.highBeat = c.high;
        const dlg::SelectCriteria criteria = Criteria();
        EXPECT_EQ(criteria.firstTick, c.first) << c.low;
        EXPECT_EQ(criteria.lastTick, c.last) << c.high;
    }
    // Unlike 99999999, which fits an int and overflows only once multiplied into ticks, this
    // number cannot be read as an int at all. It throws instead of being held to the end, so
    // callers have to validate the text first.
    args.lowBeat = "99999999999";
    EXPECT_THROW((void)Criteria(), std::out_of_range);
}

// Steps count seven to an octave and ignore the accidental: E in octave 5 is 5 * 7 + 2 = 37. MIDI
// pitches count twelve and apply it: E flat is 5 * 12 + 4 - 1 = 63. An "[all]" falls to the outer
// end of its side, so a low D without octave is 2 and a high octave 6 without letter is 6 * 12 +
// 11 = 83.
TEST_F(SelectRecord, PitchBoundsAreStaveStepsOrMidiPitchesSpelledWithTheSidesAccidental) {
    struct Case {
        bool byMidi;
        const char* lowOctave;
        const char* lowLetter;
        int lowAccidental;
        const char* highOctave;
        const char* highLetter;
        int highAccidental;
        int lowest;
        int highest;
    } const cases[] = {
        {false, "[all]", "[all]", 2, "[all]", "[all]", 2, 0, 76},
        {false, "4", "C", 1, "5", "E", 2, 28, 37},
        {true, "[all]", "[all]", 2, "[all]", "[all]", 2, 0, 131},
        {true, "4", "C", 1, "5", "E", 0, 49, 63},  // C sharp 4 .. E flat 5
        {true, "4", "C", 4, "5", "E", 3, 48, 64},  // the double accidentals count as natural
        {true, "[all]", "D", 2, "6", "[all]", 2, 2, 83},
    };
    // The cases share one args, so each sets both sides in full and nothing carries over from the
    // case before.
    for (const Case& c : cases) {
        world.context.GetAppSettings()->compareNotesByMidiPitch = c.byMidi;
        args.lowOctave.SelectString(c.lowOctave);
        args.lowPitch.SelectString(c.lowLetter);
        args.lowAccidental = c.lowAccidental;
        args.highOctave.SelectString(c.highOctave);
        args.highPitch.SelectString(c.highLetter);
        args.highAccidental = c.highAccidental;
        const dlg::SelectCriteria criteria = Criteria();
        EXPECT_EQ(criteria.lowest, c.lowest) << c.lowOctave << c.lowLetter << " midi " << c.byMidi;
        EXPECT_EQ(criteria.highest, c.highest) << c.highOctave << c.highLetter << " midi " << c.byMidi;
    }
    // With no pitch chosen on either side the loaders' range stands.
    for (auto* data : {&args.lowOctave, &args.lowPitch, &args.highOctave, &args.highPitch}) data->Clear();
    // A cleared list is not the same as "[all]": with "[all]" chosen throughout the bounds were 0
    // and 131, while with nothing chosen the range passed in is returned.
    const dlg::SelectCriteria criteria = Criteria();
    EXPECT_EQ(criteria.lowest, 10);
    EXPECT_EQ(criteria.highest, 75);
}

TEST_F(SelectRecord, TrackStaveLengthAndPatchAreLookedUpByName) {
    const dlg::SelectCriteria any = Criteria();
    EXPECT_EQ(any.track, nullptr);
    EXPECT_EQ(any.stave, nullptr);
    EXPECT_EQ(any.duration, 0);
    // Patch uses two values above the real indices: 0xFFFE for "[all]" and 0xFFFF for "[Use Patch
    // from Layer]". Length 0 and null pointers play the part of "[all]" for the other criteria.
    EXPECT_EQ(any.patch, 0xFFFE);

    args.tracks.SelectString("Piano");
    args.staves.SelectString("Treble");
    // Takes the name from the table itself, so the lookup is tested in both directions without
    // fixing the wording here.
    args.duration.SelectString(world.context.GetDurationNames()->GetName(480));
    args.patch.SelectString("Patch 2");
    dlg::SelectCriteria chosen = Criteria();
    EXPECT_EQ(chosen.track, world.track);
    EXPECT_EQ(chosen.stave, world.stave);
    EXPECT_EQ(chosen.duration, 480);
    EXPECT_EQ(chosen.patch, 2);
    args.patch.SelectString("[Use Patch from Layer]");
    EXPECT_EQ(Criteria().patch, 0xFFFF);
}

class SelectDialog : public SelectRecord {
protected:
    // Opens a dialog on the shared args, lets act work on it and presses the button. If a
    // validator refuses, the dialog is still open and Cancel ends it, since Execute would not
    // return otherwise. A result of IDCANCEL after OK therefore means the input was refused.
    int Run(const std::function<void(owl::TDialogTester&)>& act, int button = IDOK) {
        owl::TDialogDriverScope driver([&](owl::TDialog& dialog) {
            owl::TDialogTester tester(dialog);
            act(tester);
            if (!dialog.IsEnded()) tester.Press(button);
            if (!dialog.IsEnded()) tester.Press(IDCANCEL);
        });
        return Dlg(nullptr, args, world.context).Execute();
    }

    // Keeps its boxes for the whole test, so tests that run several dialogs compare against the
    // count taken beforehand.
    zt::test::MessageBoxRecorder boxes;
};

// Two stages are at work. Typing drops characters that cannot belong to a position, so "1x:2"
// becomes "1:2" and passes; OK then refuses what is incomplete, like "3:", or too large to be read
// as a number.
TEST_F(SelectDialog, BeatTextsAreRefusedAtOkUnlessTheyAreBarBeatTick) {
    struct Case {
        int id;
        const char* typed;
        const char* shown;  // what the edit holds after typing
        bool accepted;
        const char* error;
    } const cases[] = {
        {Dlg::kLowBeatId, "3", "3", true, ""},
        {Dlg::kHighBeatId, "5:2", "5:2", true, ""},
        {Dlg::kLowBeatId, "", "", true, ""},
        {Dlg::kLowBeatId, "3:", "3:", false, "Invalid low beat value"},
        {Dlg::kHighBeatId, "2:1:", "2:1:", false, "Invalid high beat value"},
        {Dlg::kHighBeatId, "1x:2", "1:2", true, ""},
        // Of the pattern, but no number a position holds.
        {Dlg::kLowBeatId, "99999999999", "99999999999", false, "Invalid low beat value"},
        {Dlg::kHighBeatId, "2:1:99999999999", "2:1:99999999999", false, "Invalid high beat value"},
    };
    for (const Case& c : cases) {
        const std::size_t before = boxes.Count();
        const int result = Run([&](owl::TDialogTester& t) { EXPECT_EQ(t.Type(c.id, c.typed), c.shown) << c.typed; });
        EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL) << c.typed;
        if (c.accepted) {
            // The record receives the text as the edit held it, after filtering, and not as it was
            // typed.
            EXPECT_EQ(c.id == Dlg::kLowBeatId ? args.lowBeat : args.highBeat, c.shown);
            EXPECT_EQ(boxes.Count(), before);
        } else {
            ASSERT_EQ(boxes.Count(), before + 1) << c.typed;
            EXPECT_EQ(boxes.Shown().back().text, c.error);
        }
    }
}

// The low side starts at G in octave 4, 4 * 12 + 7 = 55. Sharp makes it 56 and double flat 53,
// both counted from the natural note and not from the value shown before.
TEST_F(SelectDialog, AnOctaveOfAllDisablesItsSideAndAPitchShowsItsMidiValue) {
    args.lowOctave.SelectString("4");
    args.lowPitch.SelectString("G");
    Run([](owl::TDialogTester& t) {
        EXPECT_EQ(t.Caption(), "Select");
        EXPECT_EQ(t.Text(Dlg::kLowMidiId), "55");
        EXPECT_EQ(t.Text(Dlg::kHighMidiId), "[all]");
        for (int id : {Dlg::kHighPitchId, Dlg::kHighPitchLabelId, Dlg::kHighFlatId, Dlg::kHighFlatId + 4}) {
            EXPECT_FALSE(t.IsEnabled(id)) << id;
        }
        EXPECT_TRUE(t.IsEnabled(Dlg::kLowPitchId));
        EXPECT_TRUE(t.IsEnabled(Dlg::kLowFlatId + 1));
        // The accidental buttons and the lists move the MIDI value.
        t.Click(Dlg::kLowFlatId + 1);
        EXPECT_EQ(t.Text(Dlg::kLowMidiId), "56");
        t.Click(Dlg::kLowFlatId + 3);
        EXPECT_EQ(t.Text(Dlg::kLowMidiId), "53");
        // Index 5 is octave 6. Choosing an octave enables the side, and C then gives 6 * 12 = 72.
        t.Select(Dlg::kHighOctaveId, 5);
        EXPECT_TRUE(t.IsEnabled(Dlg::kHighPitchId));
        t.Select(Dlg::kHighPitchId, 0);
        EXPECT_EQ(t.Text(Dlg::kHighMidiId), "72");
        t.Select(Dlg::kLowOctaveId, 10);
        EXPECT_EQ(t.Text(Dlg::kLowMidiId), "[all]");
        EXPECT_FALSE(t.IsEnabled(Dlg::kLowFlatId));
    });
    EXPECT_EQ(args.lowOctave.GetSelString(), "[all]");
    EXPECT_EQ(args.lowAccidental, -1);  // disabled buttons transfer as none
    EXPECT_EQ(args.highOctave.GetSelString(), "6");
    EXPECT_EQ(args.highPitch.GetSelString(), "C");
    EXPECT_EQ(args.highAccidental, 2);
}

// The value splits into octave and letter by twelves: 70 is 5 * 12 + 10, spelled as A sharp. Black
// keys come out as sharps, as 61 does with C sharp.
TEST_F(SelectDialog, ATypedMidiValueSpellsTheSideWhenTheFieldIsLeft) {
    struct Case {
        const char* typed;
        const char* octave;
        const char* letter;
        int button;  // -1: the side stays as it was
    } const cases[] = {
        {"60", "5", "C", 2},           {"61", "5", "C", 1}, {"70", "5", "A", 1}, {"[all]", "[all]", "[all]", -1},
        {"129", "[all]", "[all]", -1},  // refused: the lists stay as they were
    };
    for (const Case& c : cases) {
        // Every run ends with Cancel, so args stays unchanged and each case starts from lists
        // standing at "[all]".
        Run(
            [&](owl::TDialogTester& t) {
                t.Type(Dlg::kLowMidiId, c.typed);
                // Typing alone does not move the lists; the value is taken when the field loses
                // focus, so focus has to leave before they are read.
                t.Focus(Dlg::kLowBeatId);
                EXPECT_EQ(t.Text(Dlg::kLowOctaveId), c.octave) << c.typed;
                EXPECT_EQ(t.Text(Dlg::kLowPitchId), c.letter) << c.typed;
                for (int i = 0; i < Dlg::kAccidentalButtons && c.button >= 0; ++i) {
                    EXPECT_EQ(t.Check(Dlg::kLowFlatId + i), i == c.button ? BF_CHECKED : BF_UNCHECKED) << c.typed << i;
                }
            },
            IDCANCEL);
    }
    // A refused value keeps the dialog open at OK.
    const std::size_t before = boxes.Count();
    // Here focus stays in the field, so OK itself has to catch the bad value. Run then falls back
    // to Cancel, which is the result expected.
    EXPECT_EQ(Run([](owl::TDialogTester& t) { t.Type(Dlg::kHighMidiId, "129"); }), IDCANCEL);
    EXPECT_GT(boxes.Count(), before);
}

TEST_F(SelectDialog, OkHandsBackEveryControlAndCancelNothing) {
    Run([](owl::TDialogTester& t) {
        t.Type(Dlg::kLowBeatId, "2");
        t.Select(Dlg::kTracksId, 0);
        // Index 4 follows the four patches of the fixture, which makes it "[Use Patch from
        // Layer]".
        t.Select(Dlg::kPatchId, 4);
        t.Click(Dlg::kAddToSelectionId);
    });
    EXPECT_EQ(args.lowBeat, "2");
    EXPECT_EQ(args.tracks.GetSelString(), "Piano");
    EXPECT_EQ(args.patch.GetSelString(), "[Use Patch from Layer]");
    EXPECT_TRUE(args.addToSelection);

    dlg::SelectArgs before;
    // A copy taken after the accepted run. The cancelled run types another beat and clicks the box
    // again, so a transfer on Cancel would make both comparisons fail.
    before.Assign(args);
    Run(
        [](owl::TDialogTester& t) {
            t.Type(Dlg::kLowBeatId, "7");
            t.Click(Dlg::kAddToSelectionId);
        },
        IDCANCEL);
    EXPECT_EQ(args.lowBeat, before.lowBeat);
    EXPECT_EQ(args.addToSelection, before.addToSelection);
}

}  // namespace selectdlg_test
