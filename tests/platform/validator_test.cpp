// Validators on their own, and in a dialog: typing is filtered, and a finished text that
// fails keeps the dialog open with the focus on its control.
#include <gtest/gtest.h>

#include "platform/dialogs/messagebox.h"
#include "platform/kit/combobox.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/edit.h"
#include "platform/kit/filtervalidator.h"
#include "platform/kit/rangevalidator.h"
#include "platform/kit/stringlookupvalidator.h"
#include "platform/kit/transfer.h"
#include "support/message_boxes.h"

namespace {

using namespace owl;

// Exercises validators directly, then through a modal dialog run by a scripted user. A validator
// answers two questions, whether a text may stand while being typed and whether it is acceptable
// when finished, and the table pairs both answers for each text. In the dialog tests the driver is
// installed before Execute and acts while the dialog runs, and a recorder collects the message
// boxes. Arguments flow into the controls at the start and come back only after OK succeeds.
TEST(Validators, FinishedAndPartialTextTests) {
    struct Case {
        const char* name;
        std::shared_ptr<TValidator> validator;
        std::string text;
        bool partial;
        bool finished;
    };
    auto range = std::make_shared<TRangeValidator>(-5, 120);
    // With a lower bound of 1 a minus sign can never lead to a valid number, so "-1" is refused
    // while typing. The range from -5 lets "-6" be typed and refuses it only when finished.
    auto positive = std::make_shared<TRangeValidator>(1, 16);
    auto names = std::make_shared<TStringLookupValidator>(
        std::make_unique<TSortedStringArray>(std::vector<std::string>{"Tenor", "Alto", "Bass"}));
    // "a-c" stands for a, b and c, while the dash at the end is a plain character. "abX-c"
    // therefore passes and "abd" fails on its d.
    auto filter = std::make_shared<TFilterValidator>("a-cX-");
    const Case cases[] = {
        {"range inside", range, "120", true, true},
        {"range low bound", range, "-5", true, true},
        {"range below", range, "-6", true, false},
        {"range above", range, "121", true, false},
        {"range plus sign", range, "+7", true, true},
        {"range lone sign", range, "-", true, false},
        {"range empty", range, "", true, false},
        {"range letters refused while typing", range, "1e3", false, false},
        {"range double sign", range, "--1", true, false},
        {"positive range refuses minus", positive, "-1", false, false},
        {"lookup listed", names, "Alto", true, true},
        {"lookup is exact about case", names, "alto", true, false},
        {"lookup unlisted", names, "Soprano", true, false},
        {"filter range and trailing dash", filter, "abX-c", true, true},
        {"filter outside the set", filter, "abd", false, false},
    };
    for (const Case& c : cases) {
        // The table row is const, so the typing test gets a copy of its own.
        std::string typed = c.text;
        EXPECT_EQ(c.validator->IsValidInput(typed, false), c.partial) << c.name;
        EXPECT_EQ(c.validator->IsValid(c.text), c.finished) << c.name;
    }
}

TEST(Validators, RangeTransfersTheNumberOnlyWithTheTransferOption) {
    TRangeValidator range(0, 100);
    std::string text = "42";
    TValidatorData data;
    // Without voTransfer the validator reports 0 bytes and leaves the transfer alone.
    EXPECT_EQ(range.Transfer(text, data, tdGetData), 0u);
    range.SetOption(voTransfer);
    // 4 is the size of the std::int32_t that now holds the number.
    EXPECT_EQ(range.Transfer(text, data, tdGetData), 4u);
    EXPECT_EQ(std::get<std::int32_t>(data), 42);
    data = std::int32_t{7};
    EXPECT_EQ(range.Transfer(text, data, tdSetData), 4u);
    EXPECT_EQ(text, "7");
}

TEST(Validators, SortedStringArrayKeepsOrder) {
    TSortedStringArray array({"b", "C", "a"});
    array.Add("B");
    // Order is by character code, capitals before small letters: B (66), C (67), a (97), b (98).
    // "B" therefore goes in at the front and "a" ends at index 2.
    EXPECT_EQ(array.Texts(), (std::vector<std::string>{"B", "C", "a", "b"}));
    EXPECT_EQ(array.Find("a"), 2);
    EXPECT_EQ(array.Find("x"), -1);
}

// The number is kept as text, so a test can also start from something that is not a number.
struct NumberArgs {
    std::string number;
    std::string name;
};

constexpr TControlTemplate kNumberControls[] = {
    EditText(3000, 4, 4, 40, 12),
    ComboBox(3001, 4, 20, 60, 50, CBS_DROPDOWN),
    DefPushButton("OK", IDOK, 4, 40, 38, 14),
    PushButton("Cancel", IDCANCEL, 50, 40, 38, 14),
};
constexpr TDialogTemplate kNumberDialog{901, "Number", 0, 0, 100, 60, "MS Shell Dlg", 8, WS_CAPTION, kNumberControls};

class NumberDlg : public TTransferDialog<NumberArgs> {
public:
    NumberDlg(NumberArgs& args) : TTransferDialog(nullptr, kNumberDialog, args) {
        number.SetValidator(std::make_shared<TRangeValidator>(1, 999));
    }
    TEdit number{this, 3000};

protected:
    void SetupWindow() override {
        // The base class runs first because the combo box and its inner edit are looked up right
        // after it.
        TTransferDialog::SetupWindow();
        auto* names = GetControl<TComboBox>(3001);
        names->GetEdit()->SetValidator(std::make_shared<TStringLookupValidator>(
            std::make_unique<TSortedStringArray>(std::vector<std::string>{"Alto", "Bass"})));
    }
    // One method serves both directions; info says whether the fields are read from the controls
    // or written to them.
    void DoTransferData(const TTransferInfo& info, NumberArgs& a) override {
        TransferEditData(info, number, a.number);
        TransferComboBoxData(info, 3001, a.name);
    }
};

TEST(ValidatedDialog, FailingTextKeepsItOpenWithFocusOnItsControl) {
    NumberArgs args{"5", "Alto"};
    NumberDlg dialog(args);
    zt::test::MessageBoxRecorder recorder;
    // A reference, not a copy, so the driver sees each box as soon as it is recorded.
    const std::vector<TMessageBoxRequest>& boxes = recorder.Shown();
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // Letters never reach the text: the range validator's characters are digits and signs.
        EXPECT_EQ(t.Type(3000, "1x00y0"), "1000");
        // 1000 has only allowed characters but is above 999, so OK must refuse it. The focus moves
        // away first, so finding it on 3000 afterwards shows that the failed check put it there.
        t.Focus(3001);
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(t.FocusedId(), 3000);
        // An assertion that stops the driver, since the lines below index the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, &d);
        EXPECT_EQ(boxes[0].text, "Value is not in the range 1 to 999.");
        EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);

        // The second validator fails next, on the combo box's edit.
        t.Type(3000, "999");
        t.Type(3001, "Tenor");
        // Again the focus starts on the other control, so only the failed lookup of "Tenor" can
        // bring it to 3001.
        t.Focus(3000);
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(t.FocusedId(), 3001);
        EXPECT_EQ(boxes.size(), 2u);

        t.Type(3001, "Bass");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.number, "999");
    EXPECT_EQ(args.name, "Bass");
    // Still two boxes: the OK that closed the dialog raised none.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(ValidatedDialog, CancelSkipsTheValidators) {
    NumberArgs args{"5", "Alto"};
    NumberDlg dialog(args);
    zt::test::MessageBoxRecorder boxes;
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        // 0 is below the range and would be refused on OK. Cancel must close without a box and
        // leave the caller's "5" as it was.
        t.Type(3000, "0");
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(args.number, "5");
}

TEST(ValidatedDialog, DisabledControlsAreNotChecked) {
    NumberArgs args{"5", "Alto"};
    NumberDlg dialog(args);
    zt::test::MessageBoxRecorder boxes;
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        t.Type(3000, "0");
        t.Type(3001, "Tenor");
        // Both texts are invalid by now. Disabling the controls takes them out of the check but
        // not out of the transfer, so "0" and "Tenor" still reach the arguments.
        d.GetControl(3000)->EnableWindow(false);
        d.GetControl(3001)->EnableWindow(false);
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(boxes.Count(), 0u);
    EXPECT_EQ(args.number, "0");
    EXPECT_EQ(args.name, "Tenor");
}

TEST(ValidatedDialog, ProgramTextIsNotFilteredButStillCheckedOnOk) {
    // "abc" comes in through the transfer rather than the keyboard, so the character filter does
    // not touch it.
    NumberArgs args{"abc", "Alto"};
    NumberDlg dialog(args);
    zt::test::MessageBoxRecorder boxes;
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        EXPECT_EQ(t.Text(3000), "abc");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        // The refused OK left the dialog open, so Cancel is needed for Execute to return.
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(boxes.Count(), 1u);
}

}  // namespace
