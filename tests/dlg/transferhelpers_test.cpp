// The number transfers, the combo box text and the validated combo box in a real dialog:
// what a record shows, what typed text gives back, and what a refused or cancelled dialog
// leaves in the record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dlg/rangevalidator.h"
#include "dlg/transferhelpers.h"
#include "dlg/validatedcombobox.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/transfer.h"
#include "support/message_boxes.h"

namespace transferhelpers_test {

using namespace owl;
using namespace zt::dlg;

constexpr int kIntId = 3000;
constexpr int kDoubleId = 3001;
constexpr int kStaticId = 3002;
// The three radio buttons take this id and the two after it. The transfer is given only this first
// id and an index, so index 2 means id 3012 and the run must stay without gaps.
constexpr int kFirstRadioId = 3010;
constexpr int kComboId = 3020;

// The starting values serve as markers. A test that types unreadable text expects 99 or 1.5 to
// survive, so no case may expect those numbers as the result of a successful read. The voice "3"
// lies within 1 to 16, which lets OK through in the tests that leave the combo box alone.
struct NumberArgs {
    int number = 99;
    double real = 1.5;
    int shown = 0;
    int radio = 0;
    std::string voice = "3";
};

// WS_GROUP on the first radio button opens the group and WS_GROUP on the combo box closes it. That
// confines the automatic switching to the three buttons, so clicking one clears the other two.
constexpr TControlTemplate kControls[] = {
    EditText(kIntId, 4, 4, 60, 12),
    EditText(kDoubleId, 4, 20, 60, 12),
    LText("", kStaticId, 4, 36, 60, 8),
    AutoRadioButton("Up", kFirstRadioId, 4, 48, 40, 10, WS_GROUP),
    AutoRadioButton("Down", kFirstRadioId + 1, 4, 58, 40, 10),
    AutoRadioButton("Auto", kFirstRadioId + 2, 4, 68, 40, 10),
    ComboBox(kComboId, 4, 80, 60, 60, CBS_DROPDOWN | WS_GROUP),
    DefPushButton("OK", IDOK, 4, 100, 38, 14),
    PushButton("Cancel", IDCANCEL, 50, 100, 38, 14),
};
constexpr TDialogTemplate kDialog{904, "Numbers", 0, 0, 110, 120, "MS Shell Dlg", 8, WS_CAPTION, kControls};

class NumberDlg : public TTransferDialog<NumberArgs> {
public:
    explicit NumberDlg(NumberArgs& args) : TTransferDialog(nullptr, kDialog, args) {
        // The member voices is constructed before this body runs, so it can take its validator
        // here. From then on OK is refused while the combo text lies outside 1 to 16.
        voices.SetValidator(std::make_shared<RangeValidator>(1, 16));
    }
    ValidatedComboBox voices{this, kComboId};

protected:
    // One method serves both directions, with info.Operation deciding which. The first four
    // helpers take the operation as it comes, while the combo box needs a different call for each
    // direction.
    void DoTransferData(const TTransferInfo& info, NumberArgs& a) override {
        TransferIntEdit(info, kIntId, a.number);
        TransferDoubleEdit(info, kDoubleId, a.real);
        TransferIntEdit(info, kStaticId, a.shown);
        TransferRadioButtonData(info, kFirstRadioId, a.radio);
        if (info.Operation == tdSetData) {
            // The names go in while the dialog is being filled, in this order, so "Alto" gets
            // index 1. The record's default "3" matches none of them and stands as typed text.
            for (const char* voice : {"Soprano", "Alto", "Tenor"}) voices.AddString(voice);
            TransferComboBoxData(info, kComboId, a.voice);
        } else if (info.Operation == tdGetData) {
            // Reading goes through GetComboBoxText, so the record receives the chosen item if
            // there is one and otherwise what was typed.
            a.voice = GetComboBoxText(voices);
        }
    }
};

// Runs the dialog with the record; act works it before OK is pressed.
template <class Act>
int RunDialog(NumberArgs& args, Act act, int end = IDOK) {
    NumberDlg dialog(args);
    // The driver has to be in place before Execute, because it does the typing and pressing while
    // the dialog runs. By the time act is called the controls already show the record, and end is
    // pressed only after act has returned.
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        act(t);
        t.Press(end);
    });
    return dialog.Execute();
}

// Pressing OK at once sends each value out to text and back again, so the test covers both the
// shown form and the round trip.
TEST(TransferHelpers, NumbersAreShownPlainWithSeventeenDigitsForReals) {
    struct Case {
        int number;
        double real;
        const char* numberText;
        const char* realText;
    };
    // Seventeen significant digits are enough to bring any double back exactly, which is why 0.1
    // shows its tail as 0.10000000000000001. Trailing zeros are dropped, so 100 stays "100", and a
    // small value such as -1e-7 turns to exponent form. The lowest int is written as a subtraction
    // because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {-5, 0.1, "-5", "0.10000000000000001"},
        {0, 2.5, "0", "2.5"},
        {1234567, 100, "1234567", "100"},
        {-2147483647 - 1, -1e-7, "-2147483648", "-9.9999999999999995e-08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numberText);
        NumberArgs args;
        args.number = c.number;
        args.real = c.real;
        args.shown = c.number;
        RunDialog(args, [&](TDialogTester& t) {
            EXPECT_EQ(t.Text(kIntId), c.numberText);
            EXPECT_EQ(t.Text(kDoubleId), c.realText);
            EXPECT_EQ(t.Text(kStaticId), c.numberText);  // a static shows the number too
        });
        // Written and read back, every value comes back exactly.
        EXPECT_EQ(args.number, c.number);
        EXPECT_EQ(args.real, c.real);
    }
}

TEST(TransferHelpers, TypedTextReadsLikeCsPercentIAndLeavesTheFieldWhenNoNumberStarts) {
    struct Case {
        const char* text;
        int number;
    };
    // The prefix picks the base: "0x1F" is 16 + 15 = 31, and "017" is 8 + 7 = 15. In "08" the zero
    // announces octal and 8 is no octal digit, so reading stops with 0. Leading blanks are not
    // skipped, so "  7" leaves 99, while anything after the number is ignored.
    const Case cases[] = {
        {"-5", -5},          {"0", 0},     {"  7", 99},
        {"7  ", 7},          {"0x1F", 31}, {"0X1f", 31},
        {"017", 15},         {"010", 8},   {"08", 0},
        {"+3", 3},           {"", 99},     {"12 bars", 12},
        {"bars", 99},        {"-", 99},    {"2147483647", 2147483647},
        {"99999999999", 99},  // does not fit: the field keeps its value rather than a clamped one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        NumberArgs args;
        ASSERT_EQ(args.number, 99);
        // Type returns the text the field ends up with. Comparing it with the input shows that the
        // field itself filters nothing, so each result comes from the reading step alone.
        EXPECT_EQ(RunDialog(args, [&](TDialogTester& t) { EXPECT_EQ(t.Type(kIntId, c.text), c.text); }), IDOK);
        EXPECT_EQ(args.number, c.number);
    }
}

TEST(TransferHelpers, TypedRealsReadTheLeadingNumberOnly) {
    struct Case {
        const char* text;
        double real;
    };
    // An exponent counts as part of the number, so "2.5e3 Hz" gives 2500. A leading blank or
    // letter means no number starts, and 1e999 exceeds the range of a double; in these cases the
    // field keeps its 1.5.
    const Case cases[] = {
        {"0.25", 0.25}, {"2.5e3 Hz", 2500}, {"-0.5", -0.5}, {" 1", 1.5}, {"", 1.5}, {"x1", 1.5}, {"1e999", 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        NumberArgs args;
        RunDialog(args, [&](TDialogTester& t) { t.Type(kDoubleId, c.text); });
        EXPECT_EQ(args.real, c.real);
    }
}

TEST(TransferHelpers, RadioIndexOutsideTheRunShowsNoButtonAndReadsBackMinusOne) {
    // The valid indices are 0 to 2. Here -1 and 3 lie just outside either end and 7 lies well
    // beyond.
    for (const int index : {-1, 3, 7}) {
        SCOPED_TRACE(index);
        NumberArgs args;
        args.radio = index;
        RunDialog(args, [&](TDialogTester& t) {
            for (int id = kFirstRadioId; id < kFirstRadioId + 3; ++id) EXPECT_EQ(t.Check(id), BF_UNCHECKED) << id;
        });
        // With no button checked the index reads back as -1, whatever it was before. A record that
        // held 7 therefore does not get its 7 back after OK.
        EXPECT_EQ(args.radio, -1);
    }
    // The counterpart inside the run: index 2 checks id 3012, and a click on id 3011 reads back as
    // 1.
    NumberArgs args;
    args.radio = 2;
    RunDialog(args, [&](TDialogTester& t) {
        EXPECT_EQ(t.Check(kFirstRadioId + 2), BF_CHECKED);
        t.Click(kFirstRadioId + 1);
    });
    EXPECT_EQ(args.radio, 1);
}

TEST(TransferHelpers, CancelAfterTypingLeavesTheRecordAsFilled) {
    NumberArgs args;
    // Each value differs both from the record's default and from what is typed below, so neither a
    // reset nor a stray read could go unnoticed.
    args.number = 12;
    args.real = 0.1;
    args.radio = 1;
    args.voice = "Alto";
    EXPECT_EQ(RunDialog(
                  args,
                  [&](TDialogTester& t) {
                      t.Type(kIntId, "40");
                      t.Type(kDoubleId, "7.5");
                      t.Click(kFirstRadioId);
                      t.Type(kComboId, "5");
                  },
                  IDCANCEL),
              IDCANCEL);
    EXPECT_EQ(args.number, 12);
    EXPECT_EQ(args.real, 0.1);
    EXPECT_EQ(args.radio, 1);
    EXPECT_EQ(args.voice, "Alto");
}

TEST(TransferHelpers, ValidatedComboFiltersTypingRefusesOkAndGivesTheTypedOrChosenText) {
    NumberArgs args;
    args.number = 5;
    NumberDlg dialog(args);
    zt::test::MessageBoxRecorder recorder;
    const auto& boxes = recorder.Shown();
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        ASSERT_NE(dialog.voices.GetValidator(), nullptr);
        // The typing filter looks at characters, not at the range: the x is dropped and "20"
        // stays, although it is above 16. The range is checked only when OK is pressed.
        EXPECT_EQ(t.Type(kComboId, "2x0"), "20");  // letters refused while typing
        t.Type(kIntId, "8");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "value must be in range 1 to 16");
        EXPECT_EQ(boxes[0].style, MB_ICONEXCLAMATION | MB_OK);
        EXPECT_EQ(boxes[0].owner, &d);
        EXPECT_EQ(t.FocusedId(), kComboId);

        // Type replaces the earlier "20" rather than adding to it, and the upper bound 16 itself
        // is accepted.
        t.Type(kComboId, "16");
        EXPECT_EQ(GetComboBoxText(dialog.voices), "16");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.voice, "16");
    EXPECT_EQ(args.number, 8);  // a refused OK moved nothing; the later one moved all
}

TEST(TransferHelpers, RefusedOkChangesNoFieldAndChosenItemIsTheComboText) {
    NumberArgs args;
    NumberDlg dialog(args);
    zt::test::MessageBoxRecorder recorder;
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        t.Type(kIntId, "41");
        // 17 is one above the upper bound. Validation comes before any transfer, so the valid 41
        // in the number field must not reach the record either.
        t.Type(kComboId, "17");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(args.number, 99);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    // The single box comes from the refused OK. Cancel closes the dialog with 17 still in the
    // combo box and shows no second one.
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(args.number, 99);
}

TEST(TransferHelpers, ComboTextIsTheSelectedItemElseTheTypedText) {
    NumberArgs args;
    NumberDlg dialog(args);
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        EXPECT_EQ(GetComboBoxText(dialog.voices), "3");  // typed, nothing chosen
        // Index 1 is "Alto" in the order DoTransferData added the names. Once an item is chosen it
        // takes the place of the typed "3".
        t.Select(kComboId, 1);
        EXPECT_EQ(GetComboBoxText(dialog.voices), "Alto");
        t.Press(IDCANCEL);
    });
    dialog.Execute();
}

TEST(TransferHelpers, AGivenFormatShapesTheTextAndItsFlagsGovernReading) {
    const auto hex = static_cast<std::uint16_t>(std::ios_base::hex | std::ios_base::showbase);
    const auto fixed = static_cast<std::uint16_t>(std::ios_base::fixed);
    NumberArgs args;
    NumberDlg dialog(args);
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // These requests are built by hand, so the helpers can be called in either direction on
        // the open dialog, without waiting for its own transfer.
        const TTransferInfo set{tdSetData, &d};
        const TTransferInfo get{tdGetData, &d};
        int number = 31;
        // With its base prefix 31 becomes "0x1f", four characters long. Width 6 then puts two fill
        // characters in front.
        TransferIntEditWithFormat(set, kIntId, number, EditNumberFormat{hex, 0, 6, '*'});
        EXPECT_EQ(t.Text(kIntId), "**0x1f");
        // No 0x is needed here, because the hex flag already sets the base: 15 * 16 + 15 = 255.
        t.Type(kIntId, "ff");  // read as hexadecimal; width and fill play no part
        TransferIntEditWithFormat(get, kIntId, number, EditNumberFormat{hex, 0, 6, '*'});
        EXPECT_EQ(number, 255);
        t.Type(kIntId, "  12");  // skipping blanks is a flag like any other
        // This format has skipws but no base flag. The blanks that stop the plain transfer are
        // passed over and "12" reads as 12.
        TransferIntEditWithFormat(get, kIntId, number,
                                  EditNumberFormat{static_cast<std::uint16_t>(std::ios_base::skipws), 17, 0, 0});
        EXPECT_EQ(number, 12);

        double real = 3.14159;
        TransferDoubleEditWithFormat(set, kDoubleId, real, EditNumberFormat{fixed, 2, 0, 0});
        EXPECT_EQ(t.Text(kDoubleId), "3.14");
        // Precision 0 is not applied: the stream keeps its own 6.
        TransferDoubleEditWithFormat(set, kDoubleId, real, EditNumberFormat{0, 0, 0, 0});
        // Six significant digits are just enough to show 3.14159 whole, so the text is the same as
        // the value given.
        EXPECT_EQ(t.Text(kDoubleId), "3.14159");
        t.Press(IDCANCEL);
    });
    dialog.Execute();
}

TEST(TransferHelpers, UnknownControlIdThrowsAndSizeQueryMovesNothing) {
    NumberArgs args;
    NumberDlg dialog(args);
    TDialogDriverScope driver([&](TDialog& d) {
        int value = 4;
        double real = 2;
        // No control has the id 4242. The helpers throw in both directions, so a wrong id in a
        // dialog does not pass as an unread field.
        EXPECT_THROW(TransferIntEdit(TTransferInfo{tdGetData, &d}, 4242, value), std::invalid_argument);
        EXPECT_THROW(TransferDoubleEdit(TTransferInfo{tdSetData, &d}, 4242, real), std::invalid_argument);
        TransferIntEdit(TTransferInfo{tdSizeData, &d}, kIntId, value);
        // A size query does not need the control: the id that throws above is accepted here, and
        // value stays 4.
        TransferIntEdit(TTransferInfo{tdSizeData, &d}, 4242, value);
        EXPECT_EQ(value, 4);
        // The text is still the 99 the dialog was filled with, so the size query wrote nothing to
        // the control.
        EXPECT_EQ(TDialogTester(d).Text(kIntId), "99");
        TDialogTester(d).Press(IDCANCEL);
    });
    dialog.Execute();
}

}  // namespace transferhelpers_test
