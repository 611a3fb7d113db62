// The dialog validators and the three-state transfer at work in a real dialog: what the user
// can type, which boxes a refused text shows, and what reaches the record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dlg/compositevalidator.h"
#include "dlg/doublerangevalidator.h"
#include "dlg/rangevalidator.h"
#include "dlg/stringlookupvalidator.h"
#include "dlg/transfertristatebutton.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/edit.h"
#include "platform/kit/transfer.h"
#include "support/message_boxes.h"

namespace validateddialog_test {

using namespace owl;
using namespace zt::dlg;

constexpr int kVoiceId = 3000;   // a number 1..16 or a voice name
constexpr int kOffsetId = 3001;  // a real number 0..10, moved as a double
constexpr int kMixedId = 3002;   // a real -1..1, a number 100..200 or a voice name
constexpr int kTriStateId = 3003;

// The default texts and the offset all pass their validators, so a test can change one field and
// press OK without the others refusing. The three-state box has separate fields for the value
// shown and the value read, and -1 in triOut is a value the box does not return.
struct VoiceArgs {
    std::string voice = "Alto";
    double offset = 2.5;
    std::string mixed = "Bass";
    int triIn = 0;
    int triOut = -1;
};

constexpr TControlTemplate kControls[] = {
    EditText(kVoiceId, 4, 4, 60, 12),         EditText(kOffsetId, 4, 20, 60, 12),
    EditText(kMixedId, 4, 36, 60, 12),        Auto3State("Stem down", kTriStateId, 4, 52, 60, 10),
    DefPushButton("OK", IDOK, 4, 70, 38, 14), PushButton("Cancel", IDCANCEL, 50, 70, 38, 14),
};
constexpr TDialogTemplate kDialog{902, "Voice", 0, 0, 110, 90, "MS Shell Dlg", 8, WS_CAPTION, kControls};

std::shared_ptr<StringLookupValidator> Voices() {
    // The names are given out of order, and MakeSortedStringArray puts them in order for the
    // lookup.
    return std::make_shared<StringLookupValidator>(MakeSortedStringArray({"Tenor", "Alto", "Bass"}));
}

class VoiceDlg : public TTransferDialog<VoiceArgs> {
public:
    explicit VoiceDlg(VoiceArgs& args) : TTransferDialog(nullptr, kDialog, args) {
        // The order of the members decides the order of the joined error text: the range comes
        // first, then the names.
        voice.SetValidator(std::make_shared<CompositeValidator>(
            std::vector<std::shared_ptr<TValidator>>{std::make_shared<RangeValidator>(1, 16), Voices()}));
        // The bounds are given high to low, and the validator puts them in order as 0 to 10.
        auto real = std::make_shared<DoubleRangeValidator>(10, 0);
        // Without voTransfer the validator's Transfer returns 0 and moves nothing, so the offset
        // would not travel as a double between the record and the field.
        real->SetOption(voTransfer);
        offset.SetValidator(real);
        mixed.SetValidator(std::make_shared<CompositeValidator>(std::vector<std::shared_ptr<TValidator>>{
            std::make_shared<DoubleRangeValidator>(-1, 1), std::make_shared<RangeValidator>(100, 200), Voices()}));
    }
    TEdit voice{this, kVoiceId};
    TEdit offset{this, kOffsetId};
    TEdit mixed{this, kMixedId};

protected:
    // This runs for filling and for reading alike. The two text fields move as plain strings, the
    // offset goes through its validator, and the three-state box shows triIn but writes its answer
    // to triOut.
    void DoTransferData(const TTransferInfo& info, VoiceArgs& a) override {
        TransferEditData(info, voice, a.voice);
        EXPECT_TRUE(TransferValidatorData(info, kOffsetId, a.offset));
        TransferEditData(info, mixed, a.mixed);
        TransferTriStateButton(info, kTriStateId, a.triIn, a.triOut);
    }
};

constexpr UINT kErrorStyle = MB_ICONEXCLAMATION | MB_OK;

TEST(ValidatedDialog, CompositeTakesANumberOrANameAndJoinsBothTextsInOneBox) {
    VoiceArgs args;
    VoiceDlg dialog(args);
    zt::test::MessageBoxRecorder recorder;
    const auto& boxes = recorder.Shown();
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // Letters pass while typing: the name list accepts any partial text.
        EXPECT_EQ(t.Type(kVoiceId, "Sopran"), "Sopran");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "value must be in range 1 to 16 or\nvalue must be selected from dropdown");
        EXPECT_EQ(boxes[0].owner, &d);
        EXPECT_EQ(boxes[0].caption, "Error");  // no caption of its own: the kit's default
        EXPECT_EQ(boxes[0].style, kErrorStyle);
        EXPECT_EQ(t.FocusedId(), kVoiceId);

        // 17 can be typed but is neither in the range nor a listed name, so a second box appears
        // and the dialog stays open.
        t.Type(kVoiceId, "17");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(boxes.size(), 2u);

        t.Type(kVoiceId, "16");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.voice, "16");
    // The count is still two, so accepting "16" showed nothing, although the name list on its own
    // would have refused it.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(ValidatedDialog, RealRangeFiltersTypingAndMovesADouble) {
    VoiceArgs args;
    args.offset = 0.1;
    VoiceDlg dialog(args);
    zt::test::MessageBoxRecorder recorder;
    const auto& boxes = recorder.Shown();
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // The validator writes reals with six decimals, unlike the seventeen digits of
        // TransferDoubleEdit.
        EXPECT_EQ(t.Text(kOffsetId), "0.100000");
        // Made with (10, 0): no minus, and never the letter e.
        EXPECT_EQ(t.Type(kOffsetId, "-1e3.5"), "13.5");
        // Dropping the minus and the e has left 13.5, which is made of allowed characters but is
        // above 10, so only OK catches it.
        t.Press(IDOK);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "value must be in range 0.000000 to 10.000000");
        EXPECT_EQ(boxes[0].owner, &d);
        EXPECT_EQ(boxes[0].style, kErrorStyle);

        // The value 5 would be in range, but a point with no digit after it is not a finished
        // number. The text ".25" below is accepted because its digits follow the point.
        t.Type(kOffsetId, "5.");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(boxes.size(), 2u);

        t.Type(kOffsetId, ".25");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    // An exact comparison works because 0.25 has an exact binary form.
    EXPECT_EQ(args.offset, 0.25);
}

TEST(ValidatedDialog, CompositeWithARealMemberShowsThatMembersBoxFirst) {
    VoiceArgs args;
    VoiceDlg dialog(args);
    zt::test::MessageBoxRecorder recorder;
    const auto& boxes = recorder.Shown();
    TDialogDriverScope driver([&](TDialog& d) {
        TDialogTester t(d);
        // The letters can be typed because the name list accepts them, although both number
        // members would refuse them. On OK all three members reject the finished text.
        t.Type(kMixedId, "Soprano");
        t.Press(IDOK);
        EXPECT_FALSE(d.IsEnded());
        ASSERT_EQ(boxes.size(), 2u);
        // The real range reports in a box of its own, while the other two share one joined text.
        // One refused OK thus gives two boxes, and the joined text leaves out the real range.
        EXPECT_EQ(boxes[0].text, "value must be in range -1.000000 to 1.000000");
        EXPECT_EQ(boxes[1].text, "value must be in range 100 to 200 or\nvalue must be selected from dropdown");
        for (const auto& box : boxes) {
            EXPECT_EQ(box.owner, &d);
            EXPECT_EQ(box.style, kErrorStyle);
        }

        // A text that only the real member accepts is enough.
        t.Type(kMixedId, "-0.5");
        t.Press(IDOK);
        EXPECT_TRUE(d.IsEnded());
    });
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(args.mixed, "-0.5");
    // No box was added for "-0.5": members that refuse a text stay silent once another member
    // accepts it.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST(ValidatedDialog, TriStateBoxShowsTheValueAndReadsBackZeroOneOrTwo) {
    struct Case {
        const char* name;
        int in;
        bool click;
        UINT shown;
        int out;
    };
    // Anything other than 0 or 1 is shown as indeterminate and reads back as 2, so 5 and -3 do not
    // survive. A click moves the box on from 0 to 1 to 2 and back to 0, which takes ticked to 2
    // and indeterminate to 0. The shown column is the state before the click.
    const Case cases[] = {
        {"clear", 0, false, BF_UNCHECKED, 0},
        {"ticked", 1, false, BF_CHECKED, 1},
        {"two", 2, false, BF_INDETERMINATE, 2},
        {"five is indeterminate", 5, false, BF_INDETERMINATE, 2},
        {"negative is indeterminate", -3, false, BF_INDETERMINATE, 2},
        {"ticked then clicked", 1, true, BF_CHECKED, 2},
        {"indeterminate then clicked", 5, true, BF_INDETERMINATE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceArgs args;
        args.triIn = c.in;
        VoiceDlg dialog(args);
        TDialogDriverScope driver([&](TDialog& d) {
            TDialogTester t(d);
            EXPECT_EQ(t.Check(kTriStateId), c.shown);
            if (c.click) t.Click(kTriStateId);
            t.Press(IDOK);
        });
        EXPECT_EQ(dialog.Execute(), IDOK);
        EXPECT_EQ(args.triOut, c.out);
        // The value shown is input only, so triIn keeps even an unusual number such as 5 after OK.
        EXPECT_EQ(args.triIn, c.in);
    }
}

TEST(ValidatedDialog, TriStateValueOutIsUntouchedUnlessTheBoxIsRead) {
    VoiceArgs args;
    args.triIn = 1;
    VoiceDlg dialog(args);
    TDialogDriverScope driver([](TDialog& d) {
        TDialogTester t(d);
        // The click takes the box from ticked to indeterminate, so a read would have put 2 into
        // triOut. Cancel must leave the -1.
        t.Click(kTriStateId);
        t.Press(IDCANCEL);
    });
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(args.triOut, -1);
}

}  // namespace validateddialog_test
