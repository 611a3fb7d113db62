// The small dialogs of the operations on the selection (Compress/Expand, Shift, Quantise,
// Transpose, Replicate), driven as a person would; each is also saved as a picture
// (screenshots/dialog-<id>.png) for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "dlg/compressdlg.h"
#include "dlg/quantisedlg.h"
#include "dlg/replicatedlg.h"
#include "dlg/shiftdlg.h"
#include "dlg/transposedlg.h"
#include "notation/keysig.h"
#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "support/message_boxes.h"

namespace zt::test {
namespace {

using Act = std::function<void(owl::TDialogTester&)>;

// Runs the dialog with the person's actions; the picture is taken before them.
int RunDialog(owl::TDialog& dialog, const Act& act) {
    // Execute does not return until the dialog has ended, so the driver is set up first and the
    // actions run while the dialog is open.
    owl::TDialogDriverScope driver([&](owl::TDialog& d) {
        owl::TDialogTester t(d);
        owl::TDialogTester::Pump();
        // An existing folder is no error here, so each run can ask for it again.
        std::filesystem::create_directories("screenshots");
        // The name holds only the template id, so tests and loop passes that open the same dialog
        // share one picture path.
        EXPECT_TRUE(t.SaveImage("screenshots/dialog-" + std::to_string(d.GetTemplateId()) + ".png"));
        act(t);
        // Actions that leave the dialog open are ended here, and Execute then gives IDCANCEL. A
        // failed ASSERT inside the actions returns only from their lambda, so this line is still
        // reached and the test does not hang.
        if (!d.IsEnded()) t.Press(IDCANCEL);
    });
    return dialog.Execute();
}

// The record is left at its defaults, 100 percent twice with all three adjust flags on. The edits
// change both numbers and one flag, so a value that fails to come back, or a flag that changes
// along with another, is noticed.
TEST(CompressDlgTest, OpensWithTheRecordAndReturnsWhatWasTyped) {
    data::CompressArgs args;
    dlg::CompressDlg dialog(nullptr, args);
    const int result = RunDialog(dialog, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(dlg::CompressDlg::kBeatPercentId), "100");
        EXPECT_EQ(t.Text(dlg::CompressDlg::kPitchPercentId), "100");
        for (int id : {dlg::CompressDlg::kAdjustStartBeatId, dlg::CompressDlg::kAdjustLengthId,
                       dlg::CompressDlg::kAdjustPitchId}) {
            EXPECT_EQ(t.Check(id), static_cast<UINT>(BF_CHECKED)) << id;
        }
        // Digits only: the minus sign is not taken.
        EXPECT_EQ(t.Type(dlg::CompressDlg::kBeatPercentId, "-50"), "50");
        t.Type(dlg::CompressDlg::kPitchPercentId, "200");
        // The box was checked on opening, so a single click clears it; adjustLength is the one
        // flag expected false below.
        t.Click(dlg::CompressDlg::kAdjustLengthId);
        t.Press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The typed "-50" lost its sign in the box, so the record gets 50.
    EXPECT_EQ(args.beatPercent, 50);
    EXPECT_EQ(args.pitchPercent, 200);
    EXPECT_TRUE(args.adjustStartBeat);
    EXPECT_FALSE(args.adjustLength);
    EXPECT_TRUE(args.adjustPitch);
}

TEST(ShiftAndReplicateDlgTest, NumbersComeBackAndLettersCannotBeTyped) {
    dlg::ShiftArgs shift;
    dlg::ShiftDlg shiftDialog(nullptr, shift);
    // RunDialog's result is compared directly, so the record is read only after Execute has
    // returned and OK has written to it.
    EXPECT_EQ(RunDialog(shiftDialog,
                        [](owl::TDialogTester& t) {
                            EXPECT_EQ(t.Text(dlg::ShiftDlg::kBarsId), "0");
                            t.Type(dlg::ShiftDlg::kBarsId, "2");
                            t.Type(dlg::ShiftDlg::kBeatsId, "120");
                            t.Press(IDOK);
                        }),
              IDOK);
    EXPECT_EQ(shift.bars, 2);
    EXPECT_EQ(shift.beats, 120);

    // Three different numbers, so a box tied to the wrong member of the record would show the
    // wrong one.
    dlg::ReplicateArgs replicate{1, 2, 3};
    dlg::ReplicateDlg replicateDialog(nullptr, replicate);
    RunDialog(replicateDialog, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Text(dlg::ReplicateDlg::kBarsId), "1");
        EXPECT_EQ(t.Text(dlg::ReplicateDlg::kBeatsId), "2");
        EXPECT_EQ(t.Text(dlg::ReplicateDlg::kCountId), "3");
        // Type returns what the box holds afterwards: the letter of "4x" is dropped, the 4 stays,
        // and OK stores 4.
        EXPECT_EQ(t.Type(dlg::ReplicateDlg::kCountId, "4x"), "4");
        t.Press(IDOK);
    });
    EXPECT_EQ(replicate.count, 4);
}

TEST(QuantiseDlgTest, TakesTheAdjustFlagTheLengthModeAndTheValue) {
    dlg::QuantiseArgs args;
    // The record carries the list itself as well as the choice, so the names must be added before
    // the dialog is run.
    for (const char* name : {"Crotchet", "Quaver", "Semiquaver"}) args.quantiseValue.AddString(name);
    dlg::QuantiseDlg dialog(nullptr, args);
    RunDialog(dialog, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Check(dlg::QuantiseDlg::kLeaveAloneId), static_cast<UINT>(BF_CHECKED));
        // Names were added but none selected, which the box shows as index -1.
        EXPECT_EQ(t.SelIndex(dlg::QuantiseDlg::kQuantiseValueId), -1);
        t.Click(dlg::QuantiseDlg::kAdjustPositionId);
        // The length modes are radio buttons with consecutive ids starting at "leave alone", and
        // the record stores the offset: the button one further on gives noteLengths 1. Renumbering
        // these ids would break that.
        t.Click(dlg::QuantiseDlg::kLeaveAloneId + 1);
        t.Select(dlg::QuantiseDlg::kQuantiseValueId, 1);
        t.Press(IDOK);
    });
    EXPECT_TRUE(args.adjustPosition);
    EXPECT_EQ(args.noteLengths, 1);
    // Index 1 of Crotchet, Quaver, Semiquaver is the second name, and the record gives the choice
    // back as text.
    EXPECT_EQ(args.quantiseValue.GetSelString(), "Quaver");
}

TEST(TransposeDlgTest, OpensDiatonicAndSharpAndChromaticClearsTheDiatonicFlag) {
    dlg::TransposeArgs args;
    args.transposeKeySignatures = true;
    dlg::TransposeDlg dialog(nullptr, args);
    RunDialog(dialog, [](owl::TDialogTester& t) {
        EXPECT_EQ(t.Check(dlg::TransposeDlg::kDiatonicId), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(dlg::TransposeDlg::kChromaticId), static_cast<UINT>(BF_UNCHECKED));
        EXPECT_EQ(t.Check(dlg::TransposeDlg::kSharpId), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Check(dlg::TransposeDlg::kTransposeKeySignaturesId), static_cast<UINT>(BF_CHECKED));
        EXPECT_EQ(t.Text(dlg::TransposeDlg::kOctavesId), "0");
        const auto keys = t.Items(dlg::TransposeDlg::kKeySignatureId);
        // Fifteen keys: C, seven with sharps and seven with flats. ASSERT guards front(), which
        // must not be called on an empty list.
        ASSERT_EQ(keys.size(), 15u);
        EXPECT_EQ(keys.front(), "C Major/A Minor");
        t.Click(dlg::TransposeDlg::kChromaticId);
        t.Type(dlg::TransposeDlg::kOctavesId, "1");
        t.Type(dlg::TransposeDlg::kSemitonesId, "-12");
        t.Press(IDOK);
    });
    // With Chromatic chosen the record holds -1, not 0, so code that tests diatonic as a plain
    // truth value would take it for set.
    EXPECT_EQ(args.diatonic, -1);
    EXPECT_EQ(args.octaves, 1);
    EXPECT_EQ(args.semitones, -12);
    // One octave up and twelve semitones down cancel out, -12 + 12 * 1 = 0, yet both numbers are
    // accepted and stored separately.
    EXPECT_EQ(args.semitones + 12 * args.octaves, 0);
}

TEST(TransposeDlgTest, ChoosingAKeyFillsTheIntervalFromTheKeyInForceAndItsAccidentals) {
    // currentKey counts sharps as positive and flats as negative. In the last case 3 is A major; C
    // flat sounds as B, two semitones above A, and is written with 7 flats, hence 2, true and "7".
    // The semitones are the shorter way round: from C to B is 11 up or 1 down, so -1.
    struct Case {
        int currentKey;
        const char* chosen;
        int semitones;
        bool flats;
        const char* accidentals;
    } const cases[] = {
        {-4, "B flat Major/G Minor", 2, true, "2"},  // F minor up a tone to G minor
        {0, "B Major/G# Minor", -1, false, "5"},     // the shorter way: down a semitone
        {0, "F# Major/D# Minor", 6, false, "6"},     // a tritone goes up
        {0, "G flat Major/E flat Minor", 6, true, "6"},
        {2, "D Major/B Minor", 0, false, "2"},       // the key in force: no move
        {3, "C flat Major/A flat Minor", 2, true, "7"},
    };
    for (const Case& c : cases) {
        dlg::TransposeArgs args;
        args.currentKey = c.currentKey;
        dlg::TransposeDlg dialog(nullptr, args);
        RunDialog(dialog, [&](owl::TDialogTester& t) {
            const auto keys = t.Items(dlg::TransposeDlg::kKeySignatureId);
            // The dialog opens on the key in force. KeyIndexToName counts from kCMajorIndex while
            // the box lists C major first, so the two orders differ and keys are compared by name.
            // With nothing selected, -1 becomes a huge index and at() throws.
            EXPECT_EQ(keys.at(static_cast<std::size_t>(t.SelIndex(dlg::TransposeDlg::kKeySignatureId))),
                      KeyIndexToName(c.currentKey + kCMajorIndex));
            // An octave is typed before the key is chosen so that the choice has something to
            // overwrite: octaves must be 0 afterwards.
            t.Type(dlg::TransposeDlg::kOctavesId, "1");
            const auto at = std::find(keys.begin(), keys.end(), std::string(c.chosen));
            ASSERT_NE(at, keys.end()) << c.chosen;
            // In the D major case this selects the key already shown, and the typed octave must go
            // back to 0 all the same.
            t.Select(dlg::TransposeDlg::kKeySignatureId, static_cast<int>(at - keys.begin()));
            EXPECT_EQ(t.Text(dlg::TransposeDlg::kAccidentalCountId), c.accidentals) << c.chosen;
            t.Press(IDOK);
        });
        EXPECT_EQ(args.octaves, 0) << c.chosen;
        EXPECT_EQ(args.semitones, c.semitones) << c.chosen;
        // The record stores the kind of accidental, 1 for flats and 0 for sharps; how many there
        // are is checked in the dialog's own text above. F sharp and G flat from C share 6
        // semitones and differ only here and in the name.
        EXPECT_EQ(args.accidentals, c.flats ? 1 : 0) << c.chosen;
        EXPECT_EQ(args.keySignature, c.chosen);
    }
}

// Each box is tried alone with the other left at its default, one with a number too high and one
// with a number too low, so both checks are seen to refuse by themselves.
TEST(TransposeDlgTest, AnIntervalOutOfRangeKeepsTheDialogOpen) {
    struct Case {
        int id;
        const char* text;
    };
    for (const Case& c : {Case{dlg::TransposeDlg::kOctavesId, "11"}, Case{dlg::TransposeDlg::kSemitonesId, "-101"}}) {
        // A new recorder for each case lets the test demand exactly one message from that case.
        MessageBoxRecorder boxes;
        dlg::TransposeArgs args;
        dlg::TransposeDlg dialog(nullptr, args);
        bool stayedOpen = false;
        const int result = RunDialog(dialog, [&](owl::TDialogTester& t) {
            t.Type(c.id, c.text);
            t.Press(IDOK);
            // Noted here because RunDialog cancels a dialog that is still open as soon as these
            // actions return. That cancel is also where the IDCANCEL expected below comes from.
            stayedOpen = !t.Dialog().IsEnded();
        });
        EXPECT_TRUE(stayedOpen) << c.text;
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(boxes.Count(), 1u) << c.text;
        // Only the word "range" is looked for, so the rest of the message may be reworded freely.
        EXPECT_NE(boxes.Shown()[0].text.find("range"), std::string::npos) << boxes.Shown()[0].text;
    }
}

}  // namespace
}  // namespace zt::test
